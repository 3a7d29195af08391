// The kardinal fights with the ice djinn Zima floating at his back: his breath
// lays a trail of ten ice shards ahead of him and, at its end, makes his hits
// freeze for a moment; hit, he may call gargoyles out of the section's portal.
// Story scenes show and hide the djinn through a stats field.
#include <array>
#include <cmath>
#include <map>
#include <numbers>

#include "platform/Random.h"
#include "Script/Game/Creatures/Component/DisplayEffect.h"
#include "Script/Game/Creatures/Component/Stats.h"
#include "Script/Game/Creatures/Component/Status.h"
#include "Script/Game/Creatures/Enemies/DefaultState.h"
#include "Script/Game/Creatures/Enemies/KindTools.h"
#include "Script/Game/Creatures/Enemies/PlacedSheet.h"
#include "Script/Game/Creatures/Enemies/SpecialStates.h"
#include "Script/Game/Field.h"
#include "Script/Game/Fields/BuildingManager.h"
#include "Script/Game/Fields/World.h"
#include "Script/Game/Portal.h"
#include "Script/Scene.h"

namespace Script::Game::Creatures::Enemies::kardinal {

namespace {
const char* const DJINN_SOURCE = "Image.Enemy.kardinal.djinn";
const char* const DJINN_SPRITE = "Image/Enemy/kardinal/djinn.png";
const char* const ICE = "zima-ice";
constexpr int MAX_GARGOYLE = 6;
constexpr int SHARDS = 10;
struct Offset {
    double x, y;
};
// Offsets in laying order: shard 1 takes {30, -10}, shard 10 takes {150, -10}. The size is tied to
// SHARDS, so raising SHARDS without adding entries would compile and lay the extra shards at
// offset 0, 0.
constexpr std::array<Offset, SHARDS> ICE_POSITION = {{{30, -10}, {30, -50}, {60, -10}, {80, -25}, {60, -35},
                                                      {90, -60}, {110, -50}, {120, -20}, {160, -45}, {150, -10}}};

// The value written to the "possBuffs" field. The same shape serves to switch the freezing on
// (chance 100) and off (chance 0); only the chance differs, the duration stays.
nlohmann::json freezing(double chance) { return {{"freezed", {{"chance", chance}, {"duration", 8000}}}}; }

// Body sprite events drive everything here: attack() picks a sequence, spriteEvent() answers its
// beginning and end, and the breath then runs by itself on timer_. The callbacks hold raw pointers
// to this object and to the enemy, so remove() has to cancel them before either goes away.
class SpecialState final : public DefaultState {
public:
    // The sheet may be null. Then reset() builds no djinn, and the code that moves, plays or fades
    // him has to cope with an empty djinn_.
    explicit SpecialState(std::shared_ptr<const PlacedSheet> djinnSheet) : djinnSheet_(std::move(djinnSheet)) {}

    void reset(Enemy& enemy) override {
        DefaultState::reset(enemy);
        if (djinnSheet_) {
            behindFigure(enemy, djinn_, *djinnSheet_->descriptor, DJINN_SPRITE, "idle");
            // The listener is stored in the sprite itself, so it holds a weak pointer: a shared
            // one would make the sprite own itself and never be freed.
            std::weak_ptr<platform::Sprite> self = djinn_;
            if (djinn_)
                djinn_->onSprite = [self](const platform::SpriteEvent& ev) {
                    // Its breath held on: the attack goes into its loop.
                    if (ev.sequence == "attack" && ev.phase == "ended")
                        if (auto d = self.lock()) {
                            // The loop holds until spriteEvent() sees the body's "freeze" end and
                            // sets the djinn back to "idle".
                            d->setSequence("attack-loop");
                            d->play();
                        }
                };
            // Gives the djinn his place for frame 1 at once, before the first body event arrives.
            place(1);
        }
        effect_.clear();
        gargoyles_ = 0;
    }

    void attack(Enemy& enemy) override {
        // The flag is lowered below with each attack chosen, and spriteEvent() asks for the next
        // wait when "attack" or "freeze" ends.
        if (!enemy.readyAttack) return;
        faceTarget(enemy);
        Creature* p = enemy.world.player();
        const bool frozen = p && p->status && p->status->is("freezed");
        // Rolls 1 to 3 give the breath, a 4 the plain attack. A player who is already frozen gets
        // the plain attack whatever the roll; with no player or no status to ask, he counts as not
        // frozen.
        enemy.attack(roll(1, 4) <= 3 && !frozen ? "freeze" : "attack");
        enemy.readyAttack = false;
    }

    void spriteEvent(Enemy& enemy, const platform::SpriteEvent& ev) override {
        const std::string& seq = ev.sequence;
        const bool began = ev.phase == "began", ended = ev.phase == "ended";
        // The djinn follows the body's frame number but is looked up under "idle" whatever the
        // body plays. This runs before the early return below, so he keeps his place even while
        // unseen.
        place(ev.frame);
        // A field that is absent or holds something other than a string counts as "visible".
        const std::string zima = enemy.stats->other("zimaOnEvent").is_string()
                                     ? enemy.stats->other("zimaOnEvent").get<std::string>()
                                     : "visible";
        // While the story keeps the djinn away, the event ends here: no breath, no summoning and
        // no wait for the next attack is started from it.
        if (zima == "invisible") {
            if (djinn_ && djinn_->alpha > 0) djinn_->alpha = 0;
            return;
        }
        // "appear" and "disappear" are requests for one fade. Each is replaced at once by its
        // resting state, so the next event does not start the fade again. The local copy keeps the
        // old word, so the event that carries "disappear" is still handled below.
        if (zima == "appear") {
            fadeDjinn(1, 600);
            enemy.stats->setOther("zimaOnEvent", "visible");
        } else if (zima == "disappear") {
            fadeDjinn(0, 1000);
            enemy.stats->setOther("zimaOnEvent", "invisible");
        }
        if (seq == "freeze") {
            enemy.stats->unaffected = true;
            if (began) {
                enemy.setStateAfterFinish("freeze", "idle");
                playDjinn("attack");
                iceBreath(enemy);
            }
            // The roll is made on the first event of the hit sequence, so one hit gives one chance
            // in two and not one per frame.
            if (ended) playDjinn("idle");
        } else if (seq == "hit" && began && roll(1, 2) == 1) {
            summonEnemies(enemy);
        }
        if (ended && (seq == "attack" || seq == "freeze")) enemy.waitToAttack();
    }

    // A breath does not outlast him: no shard is laid by a dead or removed kardinal.
    void ondie(Enemy&) override { OwnClock::cancel(timer_); }
    // The breath timer, the djinn's fade and the melting shards are separate handles, and each
    // must stop here and start again in resume(). One left out would run on through the pause.
    void pause(const std::string&) override {
        OwnClock::pause(timer_);
        OwnClock::pause(djinnFade_);
        for (auto& [i, t] : trans_) OwnClock::pause(t);
        if (djinn_) djinn_->pause();
    }
    void resume() override {
        OwnClock::resume(timer_);
        OwnClock::resume(djinnFade_);
        for (auto& [i, t] : trans_) OwnClock::resume(t);
        if (djinn_) djinn_->play();
    }
    // Handles are cancelled first, while the objects their callbacks point to still exist; then
    // the shard references and the djinn are dropped, and the base class clears up last.
    void remove() override {
        OwnClock::cancel(timer_);
        OwnClock::cancel(djinnFade_);
        for (auto& [i, t] : trans_) OwnClock::cancel(t);
        trans_.clear();
        effect_.clear();
        if (djinn_) djinn_->removeSelf();
        djinn_.reset();
        DefaultState::remove();
    }

    // Reads state without changing it. "breathing" stays true from the start of a breath until its
    // shards begin to melt, because timer_ is held for that whole time.
    nlohmann::json probe(const Enemy& enemy) const override {
        nlohmann::json shards = nlohmann::json::array();
        for (auto& [i, e] : effect_)
            if (e && e->group) shards.push_back({{"x", e->group->x}, {"y", e->group->y}, {"alpha", e->group->alpha}});
        return {{"zimaOnEvent", enemy.stats->other("zimaOnEvent")},
                {"djinn", djinn_ ? nlohmann::json{{"name", "zima"}, {"alpha", djinn_->alpha}, {"sequence", djinn_->sequence()},
                                                  {"x", djinn_->x}, {"y", djinn_->y}}
                                 : nlohmann::json()},
                {"breathing", static_cast<bool>(timer_)},
                {"breaths", breaths_},
                {"shards", shards},
                {"possBuffs", enemy.stats->other("possBuffs")},
                {"gargoylesCalled", gargoyles_}};
    }

private:
    void place(int frame) {
        if (!djinn_ || !djinnSheet_) return;
        // A frame without a position in the sheet leaves the djinn where he was.
        if (auto p = djinnSheet_->getPosition("idle", frame)) {
            djinn_->x = p->x;
            djinn_->y = p->y;
        }
    }
    void playDjinn(const char* sequence) {
        if (!djinn_) return;
        djinn_->setSequence(sequence);
        djinn_->play();
    }
    // The fade's handle lives in djinnFade_, which is how pause(), resume() and remove() reach it.
    void fadeDjinn(double alpha, double ms) { clock_.fade(djinnFade_, djinn_, alpha, ms, "inQuart"); }

    void iceBreath(Enemy& enemy) {
        // A held timer_ means a breath is still under way, its last wait included, so a "freeze"
        // that begins meanwhile starts no second chain. Two chains would share one timer and one
        // set of shard numbers.
        if (!timer_) {
            ++breaths_;
            lay(enemy, 1);
        }
        enemy.stats->unaffected = false;
    }
    // The i-th shard, a tenth of a second after the last.
    void lay(Enemy& enemy, int i) {
        // Each call sets one timer and its callback calls lay() for the next number, so timer_
        // always names the step being waited for. Shard 1 lands at 100 ms, shard 10 at 1000 ms,
        // and the melting starts at 1250 ms.
        timer_ = clock_.after(100, [this, e = &enemy, i] {
            // The freezing is switched on with the last shard and off again 250 ms later, when the
            // melting starts. It does not depend on whether the shard's effect could be made.
            if (i == SHARDS) e->stats->setOther("possBuffs", freezing(100));
            // Shards are numbered from 1, the array from 0.
            const Offset o = ICE_POSITION[static_cast<size_t>(i - 1)];
            for (const char* s : {"small-ice", "dust-ice"}) {
                auto fx = fieldEffect(*e, ICE, s, o.x, o.y);
                if (!fx) continue;
                // Sorted by its own height, as a thing standing on the ground.
                if (fx->sprite) fx->group->relativeY = fx->sprite->height();
                // Kept by number so it can be melted later. The "dust-ice" effect is not kept, so
                // the melting below does not touch it.
                if (std::string(s) == "small-ice") effect_[i] = fx;
            }
            e->stats->unaffected = false;
            if (i < SHARDS) return lay(*e, i + 1);
            timer_ = clock_.after(250, [this, e] {
                for (auto& [k, fx] : effect_) {
                    if (!fx || !fx->group) continue;
                    platform::TransitionParams p;
                    p.to = {{"alpha", 0}};
                    p.time = 300;
                    // Melted: the shard goes back to its pool.
                    p.onComplete = [this, e, key = k, shard = fx](platform::DisplayObject*) {
                        e->removeEffect(*shard);
                        // A later breath may have laid its own shard under this number meanwhile.
                        if (auto it = effect_.find(key); it != effect_.end() && it->second == shard) effect_.erase(it);
                    };
                    // Stored under the shard's number so that a pause, resume or removal also
                    // reaches a shard that is half melted.
                    trans_[k] = clock_.to(fx->group, p);
                }
                e->stats->setOther("possBuffs", freezing(0));
                // Letting go of the handle is what allows iceBreath() to start the next breath.
                timer_.reset();
            });
        });
    }

    void summonEnemies(Enemy& enemy) {
        // The limit counts the gargoyles already in the battle. With 4 there, the loop below runs
        // for 4 and 5 and calls two more; with 6 it calls none. A call that yields nothing still
        // uses up its turn.
        const int there = enemy.world.battle().countEnemies({{"name", "gargoyle"}});
        if (there >= MAX_GARGOYLE) return;
        // The search does not stop at a match, so if several portals lead to this section the last
        // one is taken.
        const Portal* portal = nullptr;
        if (scene.Field && scene.Field->BuildingManager)
            for (auto& p : scene.Field->BuildingManager->portals)
                if (p && p->source == enemy.section) portal = p.get();
        // A section without its portal gives the call no place.
        if (!portal) return;
        for (int n = there; n < MAX_GARGOYLE; ++n) {
            // The two axes use separate draws, so each offset ranges from -50 to 50 by itself: u =
            // 0 and v = 0.25 give a point 50 to the right and 50 up the y axis from the portal.
            const double u = platform::rng().random(), v = platform::rng().random();
            const double x = portal->getX() + 50 * std::cos(2 * std::numbers::pi * u);
            const double y = portal->getY() + 50 * std::sin(2 * std::numbers::pi * v);
            // For a kardinal of level 20 the two level arguments are 18 and 21. The counter takes
            // in successful calls and not attempts.
            if (callEnemy(enemy, "gargoyle", x, y, enemy.level - 2, enemy.level + 1, false)) ++gargoyles_;
        }
    }

    std::shared_ptr<const PlacedSheet> djinnSheet_;
    std::shared_ptr<platform::Sprite> djinn_;
    platform::TimerHandle timer_;
    platform::TransitionHandle djinnFade_;
    // Shards laid and not yet melted, keyed 1 to SHARDS, the same keys as in trans_.
    std::map<int, std::shared_ptr<Component::DisplayEffect>> effect_;
    std::map<int, platform::TransitionHandle> trans_;
    // gargoyles_ starts again from zero at each reset(), while breaths_ keeps counting.
    int breaths_ = 0, gargoyles_ = 0;
    // Declared last, so it is destroyed first, while the handles and the djinn above still exist.
    OwnClock clock_;
};
} // namespace

// A null sheet is passed on and not refused: the kardinal still gets his state and fights without
// the djinn.
std::unique_ptr<DefaultState> makeSpecialState(const std::string& kind) {
    return std::make_unique<SpecialState>(PlacedSheet::load(DJINN_SOURCE, kind, "without its djinn to show"));
}

} // namespace Script::Game::Creatures::Enemies::kardinal
