// The hostile djinn fights at range with three elements, each an effect of
// its own that strikes through the hit checker at its atlas's attack frames:
// a fire that burns in front of it, a cyclone that crosses the screen and a
// thunderbolt that falls where its target stood.
#include <map>

#include "platform/JsonReader.h"
#include "platform/Log.h"
#include "platform/Renderer.h"
#include "Script/Game/Creatures/Component/DisplayEffect.h"
#include "Script/Game/Creatures/Enemies/DefaultState.h"
#include "Script/Game/Creatures/Enemies/KindTools.h"
#include "Script/Game/Creatures/Enemies/SpecialStates.h"
#include "Script/Game/Fields/World.h"
#include "Script/Scene.h"

namespace Script::Game::Creatures::Enemies::djinn {

namespace {
// The strike table and every effect are loaded under this one name, so a sequence means the same
// in both.
constexpr const char* ATLAS = "djinn-element";

// The atlas's attack steps (each with its knock-back) and boxes, read once.
struct ElementStrikes {
    std::map<std::string, std::map<int, double>> frames;
    std::map<std::string, nlohmann::json> boxes;
    static const ElementStrikes& get() {
        // Built on the first call and kept for the rest of the program. If the atlas cannot be
        // read, the empty table is kept as well, and no element strikes.
        static const ElementStrikes strikes = [] {
            ElementStrikes s;
            auto atlas = Component::EffectAtlas::load(ATLAS);
            if (!atlas || !atlas->sprite || !atlas->sprite->source) return s;
            platform::JsonReader in(*atlas->sprite->source, "Image.DisplayEffect.djinn-element.sprite");
            in["attackFrames"].forEachMember([&](const std::string& seq, const auto& steps) {
                steps.forEachMember([&](const std::string& step, const auto& dash) {
                    // A key that is not a number becomes 0 and is dropped by the test for n above
                    // 0; "3" becomes step 3.
                    const int n = std::atoi(step.c_str());
                    if (n > 0 && dash.isNumber()) s.frames[seq][n] = dash.number(0);
                });
            });
            in["attackBoundaries"].forEachMember([&](const std::string& seq, const auto& box) {
                if (box.isObject())
                    s.boxes[seq] = {{"x", box["x"].number(0)}, {"y", box["y"].number(0)},
                                    {"width", box["width"].number(0)}, {"height", box["height"].number(0)}};
            });
            return s;
        }();
        return strikes;
    }
    // An empty result means the step does not strike. A knock-back of 0 is a different answer:
    // that step still strikes, without a push.
    std::optional<double> isAttackFrame(const std::string& seq, int step) const {
        auto it = frames.find(seq);
        if (it == frames.end()) return std::nullopt;
        auto f = it->second.find(step);
        if (f == it->second.end()) return std::nullopt;
        return f->second;
    }
};

// Heading, accuracy and attack are copied when the element is made, so a strike uses the djinn's
// values at the cast even if they change while the element is under way.
struct Element {
    std::shared_ptr<Component::DisplayEffect> effect;
    bool isHeadingLeft = true;
    double acc = 0, atk = 0;
    // Its "began", which comes before it is listed, kept whole (an event names
    // its sequence in the sheet, not in a copy of its own).
    struct Early {
        std::string phase;
        int frame = 1;
        std::string sequence;
    };
    std::optional<Early> early;
};

// Works as a chain: attack() picks a sequence, spriteEvent throws an element at a set frame, and
// from there the element's own sprite events carry it on through onElement, which starts the next
// stage, removes it or sends a strike.
class SpecialState final : public DefaultState {
public:
    // Holds the lasting ownership of each element, keyed by its group. Listeners keep weak
    // references, so an element taken out of this map stops reacting to its events.
    std::map<platform::DisplayObject*, std::shared_ptr<Element>> elements;
    // Set when the hand attack starts, read when the bolt is thrown, and emptied once the part on
    // the ground has been made.
    std::optional<platform::Point> targetThunder;
    // One timer and two transitions serve all elements, so a later chain can take over a handle
    // that an earlier one was using.
    platform::TimerHandle timer;
    platform::TransitionHandle transition1, transition2;
    OwnClock clock;
    int strikes = 0; // strike checks sent, for the probe

    void reset(Enemy& enemy) override {
        DefaultState::reset(enemy);
        // Timers and fades go before the elements, because their callbacks look elements up in the
        // map.
        cancelTimer();
        elements.clear();
        targetThunder.reset();
    }
    void attack(Enemy& enemy) override {
        if (!enemy.readyAttack) return;
        faceTarget(enemy);
        // Rolls 67 to 100 give the thunder, 34 in 100; the other 66 lead to fire or cyclone.
        const bool hand = roll(1, 100) >= 67;
        // The place is fixed as the attack begins, so a target that moves on during the sequence
        // can escape the bolt.
        if (hand && enemy.selectedTarget) targetThunder = platform::Point{enemy.selectedTarget->getX(), enemy.selectedTarget->getY()};
        enemy.attack(hand ? "attack-hand" : "attack-spit");
        // Not ready again for now; the wait itself begins in spriteEvent when the sequence has
        // ended.
        enemy.setReadyAttack(false);
    }
    void spriteEvent(Enemy& enemy, const platform::SpriteEvent& event) override {
        if (event.sequence == "attack-spit" && event.frame == 6) {
            if (roll(1, 100) <= 50) prepareElement(enemy, 79, -24, "fire-start");
            else prepareElement(enemy, 84, -22, "cyclone-start");
        } else if (event.sequence == "attack-hand" && event.frame == 11 && targetThunder) {
            if (auto* e = prepareElement(enemy, 119, -66, "thunder-start")) {
                // The bolt is made beside the djinn and then moved to the target. Its first event
                // is handled after the move, since a strike sends the group's position and would
                // otherwise hit beside the djinn.
                e->effect->group->x = targetThunder->x - forwardX(enemy, 7);
                e->effect->group->y = targetThunder->y - 68;
                afterBegan(enemy, *e);
            }
        }
        if (event.phase == "ended" && (event.sequence == "attack-spit" || event.sequence == "attack-hand"))
            enemy.waitToAttack();
    }
    void pause(const std::string& caller) override {
        DefaultState::pause(caller);
        if (caller == "dispose") {
            // Back to its pool: its elements went back to theirs with its other effects.
            cancelTimer();
            elements.clear();
            return;
        }
        OwnClock::pause(timer);
        OwnClock::pause(transition1);
        OwnClock::pause(transition2);
    }
    void resume() override {
        DefaultState::resume();
        OwnClock::resume(timer);
        OwnClock::resume(transition1);
        OwnClock::resume(transition2);
    }
    void remove() override {
        cancelTimer();
        elements.clear();
        targetThunder.reset();
        DefaultState::remove();
    }
    nlohmann::json probe(const Enemy&) const override {
        // Reports the place and alpha of each listed element, the pending thunder target and the
        // number of checks sent.
        nlohmann::json list = nlohmann::json::array();
        for (auto& [g, e] : elements)
            list.push_back({{"sequence", e->effect->sprite->sequence()}, {"x", g->x}, {"y", g->y}, {"alpha", g->alpha}});
        nlohmann::json thunder;
        if (targetThunder) thunder = {{"x", targetThunder->x}, {"y", targetThunder->y}};
        return {{"elements", list}, {"targetThunder", thunder}, {"strikes", strikes}};
    }

private:
    void cancelTimer() {
        OwnClock::cancel(timer);
        OwnClock::cancel(transition1);
        OwnClock::cancel(transition2);
    }
    // Returns null when the effect cannot be made. Otherwise the pointer belongs to the elements
    // map and is good until the element is disposed of or the map is cleared.
    Element* prepareElement(Enemy& enemy, double dx, double dy, const std::string& sequence) {
        auto element = std::make_shared<Element>();
        element->isHeadingLeft = enemy.isHeadingLeft;
        element->acc = enemy.stats->get(Component::StatId::Acc);
        element->atk = enemy.stats->get(Component::StatId::Atk);
        Component::EffectConfig config;
        config.sequence = sequence;
        config.x = enemy.getX() + forwardX(enemy, dx);
        config.y = enemy.getY() + dy;
        // A negative scale mirrors the sheet for a djinn facing right.
        config.xScale = enemy.isHeadingLeft ? 0.5 : -0.5;
        config.yScale = 0.5;
        // The element owns its effect, and the listener is given to that effect; a strong
        // reference here could make the two keep each other alive.
        std::weak_ptr<Element> slot = element;
        Enemy* e = &enemy;
        config.listener = [this, e, slot](const platform::SpriteEvent& ev) {
            auto el = slot.lock();
            if (!el) return;
            // While displayEffect is still running the element has no effect yet, so an event
            // arriving then is stored instead of handled.
            if (!el->effect) el->early = Element::Early{ev.phase, ev.frame, ev.sequence};
            else onElement(*e, *el, ev);
        };
        element->effect = enemy.displayEffect(ATLAS, config);
        if (!element->effect) return nullptr;
        enemy.world.somethingAdded("sorted", element->effect->group);
        elements[element->effect->group.get()] = element;
        return element.get();
    }
    // Its first event came while it was made: it is handled once it stands where it belongs.
    void afterBegan(Enemy& enemy, Element& element) {
        if (!element.early) return;
        // Taken out and cleared before it is handled, so the same event cannot run twice.
        const auto early = std::move(*element.early);
        element.early.reset();
        onElement(enemy, element, platform::SpriteEvent{early.phase, early.frame, early.sequence});
    }
    void disposeElement(Enemy& enemy, platform::DisplayObject* group) {
        auto it = elements.find(group);
        if (it == elements.end()) return;
        // Holds the element over the erase, because its effect is still needed for removeEffect. A
        // second call for the same group finds nothing and returns.
        auto keep = it->second;
        elements.erase(it);
        enemy.removeEffect(*keep->effect);
    }
    void positionElement(Enemy& enemy, Element& element, double dx, double dy) {
        element.effect->group->x += forwardX(enemy, dx);
        element.effect->group->y += dy;
    }
    // The starting alpha is applied at once, before the transition's first step. The caller has to
    // store the handle, or pause and remove cannot reach the fade.
    platform::TransitionHandle fade(Element& element, double from, double to, double ms, std::function<void()> done) {
        element.effect->group->alpha = from;
        platform::TransitionParams p;
        p.time = ms;
        p.to = {{"alpha", to}};
        if (done) p.onComplete = [done = std::move(done)](platform::DisplayObject*) { done(); };
        return clock.to(element.effect->group, p);
    }
    // An "ended" event moves the element to its next stage, and certain frames start further
    // elements. Every event that has not disposed of its element then goes on to the strike check.
    void onElement(Enemy& enemy, Element& element, const platform::SpriteEvent& ev) {
        auto* group = element.effect->group.get();
        const std::string seq = ev.sequence;
        if (ev.phase == "ended") {
            if (seq == "fire-start") {
                element.effect->setState("fire-loop");
                positionElement(enemy, element, 16, 1);
                // A later chain may take the slot: this hold still ends its own fire, if that fire still burns.
                std::weak_ptr<Element> burning = elements.count(group) ? elements[group] : nullptr;
                timer = clock.after(1000, [this, &enemy, burning] {
                    timer.reset();
                    auto el = burning.lock();
                    // The element must still exist, still be listed, and be the very one stored
                    // under that group, as a later element could come to stand at the same
                    // address.
                    if (!el || !elements.count(el->effect->group.get()) || elements[el->effect->group.get()] != el) return;
                    positionElement(enemy, *el, 0, 8);
                    el->effect->setState("fire-end");
                });
            } else if (seq == "fire-end" || seq == "cyclone-start" || seq == "cyclone-end" || seq == "cyclone-bottom-end") {
                disposeElement(enemy, group);
                // Without this return, strike would send a check for an element that has just been
                // removed.
                return;
            } else if (seq == "thunder-start") {
                // The bolt fades from its present alpha over 700 ms and is disposed of when the
                // fade completes, not here.
                transition2 = fade(element, group->alpha, 0, 700, [this, &enemy, group] { disposeElement(enemy, group); });
            }
        } else if (seq == "thunder-start" && ev.frame == 4 && targetThunder) {
            if (auto* bottom = prepareElement(enemy, 126, 2, "thunder-bottom")) {
                // Moved to the stored place, which overrides the offset given above. Emptying the
                // target keeps a repeated frame 4 from making a second one.
                bottom->effect->group->x = targetThunder->x;
                bottom->effect->group->y = targetThunder->y;
                targetThunder.reset();
                auto* g = bottom->effect->group.get();
                transition1 = fade(*bottom, 1, 0, 1200, [this, &enemy, g] { disposeElement(enemy, g); });
                afterBegan(enemy, *bottom);
            }
        } else if (seq == "cyclone-start" && ev.frame == 6) {
            // The cyclone proper starts while "cyclone-start" is still playing; that opening
            // element removes itself when its sequence ends.
            cyclone(enemy);
        }
        strike(enemy, element, seq, ev.frame);
    }
    void cyclone(Enemy& enemy) {
        auto* top = prepareElement(enemy, 92, -57, "cyclone-loop");
        auto* bottom = prepareElement(enemy, 101, 0, "cyclone-bottom-loop");
        // Both parts are needed, as the fades and the travel below use them as a pair.
        if (!top || !bottom) return;
        auto* tg = top->effect->group.get();
        auto* bg = bottom->effect->group.get();
        transition1 = fade(*top, 0.3, 1, 300, nullptr);
        // Both fades last 300 ms, and the completion of this one starts the journey for the two
        // parts together.
        transition2 = fade(*bottom, 0.3, 1, 300, [this, &enemy, tg, bg] {
            const double distance = platform::renderer().contentWidth() / 2;
            // Time grows with distance, so the speed is the same at any width: for a content width
            // of 1280 the cyclone covers 640 in 3200 ms.
            const double travel = 5 * distance;
            const double dx = forwardX(enemy, distance);
            // The finished fades hand their slots to the journeys, so pause and remove now act on
            // the movement. A part no longer listed is skipped.
            for (auto [g, slot] : {std::pair{tg, &transition1}, std::pair{bg, &transition2}}) {
                auto it = elements.find(g);
                if (it == elements.end()) continue;
                platform::TransitionParams p;
                p.delay = 250;
                p.time = travel;
                // Each part gets its own end point from where it stands, and the shared dx keeps
                // top and bottom at the same offset.
                p.to = {{"x", g->x + dx}};
                *slot = clock.to(it->second->effect->group, p);
            }
            // Includes the 250 ms delay of the journeys, so in the example above it fires after
            // 3450 ms. The closing sequences set here lead to disposal in onElement when they end.
            timer = clock.after(travel + 250, [this, tg, bg] {
                timer.reset();
                transition1.reset();
                transition2.reset();
                if (auto it = elements.find(tg); it != elements.end()) it->second->effect->setState("cyclone-end");
                if (auto it = elements.find(bg); it != elements.end()) it->second->effect->setState("cyclone-bottom-end");
            });
        });
        afterBegan(enemy, *top);
        afterBegan(enemy, *bottom);
    }
    void strike(Enemy& enemy, Element& element, const std::string& seq, int step) {
        const auto& atlas = ElementStrikes::get();
        auto dash = atlas.isAttackFrame(seq, step);
        if (!dash) return;
        // One roll per strike decides the status: the cyclone freezes on 1 to 80, fire burns on 1
        // to 50, and "thunder-start" stuns whatever the roll. The parts on the ground carry no
        // status.
        const long r = roll(1, 100);
        std::string buff;
        if (seq == "cyclone-loop" && r <= 80) buff = "freezed";
        else if (seq == "thunder-start") buff = "stunned";
        else if ((seq == "fire-start" || seq == "fire-loop" || seq == "fire-end") && r <= 50) buff = "burned";
        auto box = atlas.boxes.find(seq);
        // An attack step without a box sends nothing.
        if (box == atlas.boxes.end()) return;
        const auto* g = element.effect->group.get();
        // The source is a set of plain values taken from the element, not the djinn himself, so
        // the check is made where the effect stands.
        nlohmann::json e{{"source",
                          {{"x", g->x},
                           {"y", g->y},
                           {"isHeadingLeft", element.isHeadingLeft},
                           {"atk", element.atk},
                           {"acc", element.acc},
                           {"attackBoundary", box->second}}},
                         {"type", enemy.getType()},
                         {"dashVal", *dash}};
        // The key is left out altogether when no status was rolled.
        if (!buff.empty()) e["buff"] = {{"name", buff}};
        ++strikes;
        scene.dispatchEvent("checkEffectCollision", e);
    }
};
} // namespace

std::unique_ptr<DefaultState> makeSpecialState(const std::string&) { return std::make_unique<SpecialState>(); }

} // namespace Script::Game::Creatures::Enemies::djinn
