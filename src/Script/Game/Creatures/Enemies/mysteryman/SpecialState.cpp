// The mystery man plans one move ahead: a close strike that may bleed, a
// volley of shots from farther off that may stun, or calling three djinn to
// his side. Between moves he checks his pocket watch, and five seconds after
// his death he asks for the opening story event.
#include <map>

#include "Script/Game/Creatures/Component/DisplayEffect.h"
#include "Script/Game/Creatures/Component/Stats.h"
#include "Script/Game/Creatures/Enemies/DefaultState.h"
#include "Script/Game/Creatures/Enemies/KindTools.h"
#include "Script/Game/Creatures/Enemies/SpecialStates.h"
#include "Script/Game/Fields/World.h"
#include "Script/Scene.h"

namespace Script::Game::Creatures::Enemies::mysteryman {

namespace {
// Keeps one planned move in nextMove_ and shapes the enemy's reach to suit it. attack() carries
// out a strike or volley and plans the next at once, while a summon is started and finished by
// sprite events and holds back chase() and attack() meanwhile. Sprite frames also drive the
// overlays, whose fades run on the state's own clock so that pause, resume and removal reach them.
// reset() has to run first, since it stores the reach box and retaliation flag that later steps
// build on.
const char* const EVENT_TRIGGER = "Tutorial-Walk";
constexpr double EVENT_DELAY = 5000;
const char* const EFFECT = "mysteryman-effect";

class SpecialState final : public DefaultState {
public:
    void reset(Enemy& enemy) override {
        DefaultState::reset(enemy);
        defaultRadius_ = enemy.reachBox;
        initialRetaliate_ = enemy.canRetaliate;
        summoned_ = 0;
        // The opening move is fixed, not rolled. It comes after the lines above because the
        // volley's box is computed from defaultRadius_.
        determineNextMove(enemy, "shot");
    }

    void determineNextMove(Enemy& enemy, const std::string& move = "") {
        nextMove_ = move;
        if (nextMove_.empty()) {
            const long r = roll(1, 6);
            // A roll of 1 to 3 gives the close strike, 4 or 5 the volley, and 6 the summon.
            nextMove_ = r <= 3 ? "attack" : r <= 5 ? "shot" : "summon";
        }
        // No second summon is planned while the battle still counts a djinn. This stands before
        // the reach is set, so the replacement strike gets the close box.
        if (nextMove_ == "summon" && djinn(enemy) > 0) nextMove_ = "attack";
        // The volley's box is always made from the default one.
        enemy.reachBox = defaultRadius_;
        // With a default box of 40 by 20 the volley reaches 120 by 30. Scaling the current box
        // instead would make a second volley in a row grow to 360 by 45.
        if (nextMove_ == "shot") enemy.reachBox = {3 * defaultRadius_.x, 1.5 * defaultRadius_.y};
        // The minRadius stat is kept equal to the reach box, so the two have to change together.
        enemy.stats->setOther("minRadius", {{"x", enemy.reachBox.x}, {"y", enemy.reachBox.y}});
    }

    void chase(Enemy& enemy) override {
        if (nextMove_ != "summon") DefaultState::chase(enemy);
    }

    void attack(Enemy& enemy) override {
        // A planned summon is not launched from here; spriteEvent() starts it at the next idle or
        // walk event.
        if (nextMove_ == "summon" || !enemy.readyAttack) return;
        faceTarget(enemy);
        // A copy is needed because determineNextMove() below overwrites nextMove_ while this move
        // is still being counted.
        const std::string move = nextMove_.empty() ? "attack" : nextMove_;
        const char* buff = move == "shot" ? "stunned" : "bleeded";
        // Written before the attack starts and replaced for each move, so a volley does not keep
        // the strike's bleeding, nor a strike the volley's stun.
        enemy.stats->setOther("possBuffs", {{buff, {{"chance", 40}}}});
        enemy.attack(move);
        enemy.readyAttack = false;
        ++moves_[move];
        // From here on nextMove_ and the reach box belong to the following move, although the
        // present sequence is still playing. The wait for the next attack starts only when that
        // sequence ends, in spriteEvent().
        determineNextMove(enemy);
    }

    void spriteEvent(Enemy& enemy, const platform::SpriteEvent& ev) override {
        const std::string& seq = ev.sequence;
        const bool ended = ev.phase == "ended";
        effects(enemy, ev);
        if (nextMove_ == "summon") {
            if (seq == "summon") {
                // Frames after the sixth also pass, so a skipped frame 6 does not lose the summon.
                // Once a djinn stands, the count stops the later frames from calling three more.
                if (ev.frame >= 6 && !ended && djinn(enemy) == 0) summon(enemy);
                if (ended) {
                    enemy.stats->unaffected = false;
                    enemy.canRetaliate = initialRetaliate_;
                    // Replacing the plan here matters: were it still "summon", the next idle event
                    // would start another one.
                    determineNextMove(enemy);
                    enemy.waitToAttack();
                }
            } else if (seq == "idle" || seq == "walk" || (ended && (seq == "attack" || seq == "shot"))) {
                // Reached from standing or walking, or straight from the end of a strike or
                // volley, in which case waitToAttack() is put off until the summon has ended.
                enemy.setState("summon");
                enemy.stopMove(true);
                enemy.canRetaliate = false;
                // Both changes last until the summon sequence ends, where this flag is cleared and
                // retaliation returns to the value saved by reset().
                enemy.stats->unaffected = true;
                ++moves_["summon"];
            }
        } else if (ended && (seq == "attack" || seq == "shot")) {
            enemy.waitToAttack();
        }
    }

    // The delay runs on the platform's timers and not on clock_, and its callback captures nothing
    // of this object, so pause() and remove() here leave it running.
    void ondie(Enemy&) override {
        dropFades();
        // Asked for whatever has become of him by then: the event manager decides whether it runs.
        platform::timers().performWithDelay(EVENT_DELAY, [](const platform::TimerEvent&) {
            scene.dispatchEvent("startEvent", {{"eventName", EVENT_TRIGGER}});
        });
    }
    void pause(const std::string&) override {
        for (auto& [k, t] : trans_) OwnClock::pause(t);
    }
    void resume() override {
        for (auto& [k, t] : trans_) OwnClock::resume(t);
    }
    void remove() override {
        dropFades();
        effect_.clear();
        DefaultState::remove();
    }

    nlohmann::json probe(const Enemy& enemy) const override {
        return {{"nextMove", nextMove_},
                {"reach", {{"x", enemy.reachBox.x}, {"y", enemy.reachBox.y}}},
                {"possBuffs", enemy.stats->other("possBuffs")},
                {"moves", moves_},
                {"summoned", summoned_}};
    }

private:
    static int djinn(Enemy& enemy) { return enemy.world.battle().countEnemies({{"name", "djinn"}}); }

    void summon(Enemy& enemy) {
        const double x = enemy.getX(), y = enemy.getY();
        // The three are placed at 15 above, 15 below and 45 below his own y; summoned_ counts only
        // the calls that returned a creature.
        for (double dy : {-15.0, 15.0, 45.0})
            if (callEnemy(enemy, "djinn", x, y + dy, enemy.level, enemy.level, false)) ++summoned_;
    }

    std::shared_ptr<Component::DisplayEffect> show(Enemy& enemy, const char* sequence, double x, double y) {
        Component::EffectConfig c;
        c.sequence = sequence;
        c.x = x;
        c.y = y;
        return enemy.displayEffect(EFFECT, c);
    }
    void fadeOut(const std::string& key, double toX) {
        auto it = effect_.find(key);
        if (it == effect_.end() || !it->second || !it->second->group) return;
        platform::TransitionParams p;
        p.to = {{"alpha", 0}};
        // Only the second overlay slides while it fades, so the toX passed for "effect1" is
        // ignored.
        if (key == "effect2") p.to.set("x", toX);
        p.time = 200;
        if (key == "effect2")
            p.onComplete = [this](platform::DisplayObject*) {
                trans_.clear();
                effect_.clear();
            };
        // An earlier fade under the same key is stopped first, so two never work on one entry
        // together.
        OwnClock::cancel(trans_[key]);
        trans_[key] = clock_.to(it->second->group, p);
    }
    void effects(Enemy& enemy, const platform::SpriteEvent& ev) {
        const std::string& seq = ev.sequence;
        const int f = ev.frame;
        if (seq == "idle") {
            // One roll is made when idle reaches frame 1, and 1 to 14 out of 100 brings out the
            // watch.
            if (f == 1 && ev.phase != "ended" && roll(1, 100) < 15) {
                enemy.setState("pocket-watch");
                enemy.setStateAfterFinish("pocket-watch", "idle");
                ++moves_["pocket-watch"];
            }
        } else if (seq == "attack") {
            if (f == 3) show(enemy, "attack-1", 43, -52);
            if (f == 4) effect_["effect1"] = show(enemy, "attack-2", 10, -80);
            if (f == 5) fadeOut("effect1", 0);
            if (f == 7) effect_["effect2"] = show(enemy, "attack-3", 50, -40);
            if (f == 8) fadeOut("effect2", 75);
        } else if (seq == "shot" && (f == 18 || f == 25 || f == 32)) {
            show(enemy, "shot", 58, -53);
        } else if (seq == "bang" && f == 2) {
            show(enemy, "shot", 58, -53);
        }
    }
    void dropFades() {
        for (auto& [k, t] : trans_) OwnClock::cancel(t);
        trans_.clear();
    }

    std::string nextMove_;
    Enemy::HalfBox defaultRadius_;
    bool initialRetaliate_ = true;
    int summoned_ = 0;
    std::map<std::string, int> moves_;
    std::map<std::string, std::shared_ptr<Component::DisplayEffect>> effect_;
    std::map<std::string, platform::TransitionHandle> trans_;
    OwnClock clock_;
};
} // namespace

std::unique_ptr<DefaultState> makeSpecialState(const std::string&) { return std::make_unique<SpecialState>(); }

} // namespace Script::Game::Creatures::Enemies::mysteryman
