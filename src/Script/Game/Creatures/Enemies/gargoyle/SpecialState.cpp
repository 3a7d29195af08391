// The gargoyle crumbles away when it dies: a second soul orb, then it fades
// from its last frame and asks for its own drop.
#include "Script/Game/Creatures/Enemies/DefaultState.h"
#include "Script/Game/Creatures/Enemies/SpecialStates.h"
#include "Script/Game/Fields/World.h"
#include "Script/Scene.h"

namespace Script::Game::Creatures::Enemies::gargoyle {

namespace {
// Takes over the death once the "die" sequence ends. crumble() claims it by moving deathStep from
// "A" to "crumbling", fades the group, and hands the enemy back through willRemoved() when the
// fade completes.
class SpecialState final : public DefaultState {
public:
    void spriteEvent(Enemy& enemy, const platform::SpriteEvent& event) override {
        if (event.sequence != "die") return;
        // Leaving out "ended" keeps the orb single should frame 5 also be the one that reports the
        // end.
        if (event.frame == 5 && event.phase != "ended")
            scene.dispatchEvent("addOrb", {{"config", {{"x", enemy.getX()}, {"y", enemy.getY() - enemy.shadowHeight / 2}}}});
        if (event.phase == "ended") crumble(enemy);
    }

private:
    void crumble(Enemy& enemy) {
        if (enemy.sprite) enemy.sprite->pause();
        // Once out of play: when the enemy's own removal has begun already, it finishes the death.
        if (enemy.deathStep != "A") return;
        enemy.removeBody();
        // The enemy's pending timer and transition are dropped so that neither acts during the
        // fade, and the transition handle is free for it.
        if (enemy.timer) platform::timers().cancel(enemy.timer);
        enemy.timer.reset();
        enemy.deathStep = "crumbling";
        if (enemy.transition) platform::transitions().cancel(enemy.transition);
        platform::TransitionParams fade;
        fade.to = {{"alpha", 0}};
        fade.time = 625;
        Enemy* e = &enemy;
        // The callback holds the enemy as a raw pointer. The weak token expires with this state,
        // so a fade completing after that returns before touching the enemy.
        fade.onComplete = [e, life = std::weak_ptr<int>(life_)](platform::DisplayObject*) {
            if (!life.lock()) return;
            e->transition.reset();
            e->setColorOverlay(1, 1, 1, 1);
            // Set before willRemoved(), so that call already finds the death marked as released.
            e->deathStep = "released";
            e->willRemoved(true);
            scene.dispatchEvent("somethingRemoved", nlohmann::json::object());
        };
        enemy.transition = platform::transitions().to(enemy.group, fade);
        // Without a value for the skill the multiplier is 1, which leaves the chance as it is. The
        // item is requested as the fade starts, not when it ends.
        const double chance = enemy.world.djinn().skillValue("vabette", 3).value_or(1);
        scene.dispatchEvent("requestItem", {{"object", enemy.name},
                                            {"x", enemy.getX()},
                                            {"y", enemy.getY()},
                                            {"level", enemy.level},
                                            {"chanceMultiplier", chance}});
    }
    // Carries no data; only its lifetime matters, as the sign that this state still exists.
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
};
} // namespace

std::unique_ptr<DefaultState> makeSpecialState(const std::string&) { return std::make_unique<SpecialState>(); }

} // namespace Script::Game::Creatures::Enemies::gargoyle
