// The flies hover: while they idle their body bobs around its rest height,
// and in their two lunges the shadow slides along the ground under them. The
// queen picks her lunge by where the target stands.
#include <cmath>
#include <vector>

#include "Script/Game/Creatures/Enemies/DefaultState.h"
#include "Script/Game/Creatures/Enemies/KindTools.h"
#include "Script/Game/Creatures/Enemies/SpecialStates.h"

namespace Script::Game::Creatures::Enemies::flies {

namespace {
constexpr double HOVER_STEP = 3;
// A full swing from one side to the other covers 6 units and so takes 540 ms; the first one, from
// the rest height, covers 3 and takes 270 ms.
constexpr double HOVER_PACE = 90; // ms per unit

// Shadow x for each frame of a lunge, with entry 0 belonging to frame 1.
struct Shadows {
    std::vector<double> attack1, attack2;
};
const Shadows& shadowsOf(bool queen) {
    static const Shadows fly{{0, 44, 51, 51, 29, 17, 17}, {0, 6, 28, 48, 55, 55, 55, 55, 55, 55, 24, 0}};
    static const Shadows q{{45, 66, 66, 15, 0, 0}, {0, 5, 71, 88, 104, 104, 104, 104, 104, 104, 49, 49}};
    return queen ? q : fly;
}

// Sprite events drive both effects: they place the shadow from the tables and start or stop the
// hover. The hover is one transition that restarts itself the other way; a set handle means that
// it is running, so whatever ends it must go through cancel().
class SpecialState final : public DefaultState {
public:
    explicit SpecialState(bool queen) : queen_(queen) {}
    platform::TransitionHandle transition;
    OwnClock clock;

    void reset(Enemy& enemy) override {
        cancel();
        DefaultState::reset(enemy);
    }
    void spriteEvent(Enemy& enemy, const platform::SpriteEvent& event) override {
        if (enemy.shadow) {
            const auto& table = shadowsOf(queen_);
            const auto* row = event.sequence == "attack1" ? &table.attack1 : event.sequence == "attack2" ? &table.attack2 : nullptr;
            // Frames count from 1, so frame 3 of a fly's "attack1" reads entry 2, which is 51.
            // Other sequences, and frames beyond the table, put the shadow back at 0.
            enemy.shadow->x = row && event.frame >= 1 && static_cast<size_t>(event.frame) <= row->size()
                                  ? (*row)[static_cast<size_t>(event.frame - 1)]
                                  : 0;
        }
        if (event.sequence == "idle") {
            // Idle sends many events; without this check each of them would restart the swing.
            if (!transition) move(enemy, +1);
        } else if (transition) {
            cancel();
        }
    }
    void attack(Enemy& enemy) override {
        if (!enemy.readyAttack) return;
        faceTarget(enemy);
        std::string lunge;
        if (queen_) {
            const auto* t = enemy.selectedTarget;
            const double dx = t ? t->getX() - enemy.getX() : 0, dy = t ? t->getY() - enemy.getY() : 0;
            // The queen uses "attack2" for a target more than 75 away sideways and nearly level:
            // dx 100 with dy -10 qualifies, dx 75 does not. Without a target both distances are 0,
            // which gives "attack1".
            lunge = std::abs(dx) > 75 && dy > -30 && dy < 5 ? "attack2" : "attack1";
        } else {
            lunge = roll(1, 2) == 1 ? "attack1" : "attack2";
        }
        enemy.attack(lunge);
        enemy.waitToAttack();
    }
    void pause(const std::string&) override { OwnClock::pause(transition); }
    void resume() override { OwnClock::resume(transition); }
    void remove() override {
        cancel();
        DefaultState::remove();
    }
    nlohmann::json probe(const Enemy& enemy) const override {
        return {{"hovering", transition != nullptr},
                {"spriteY", enemy.sprite ? enemy.sprite->y : 0},
                {"shadowX", enemy.shadow ? enemy.shadow->x : 0}};
    }

private:
    void cancel() { OwnClock::cancel(transition); }
    // Rise (+1) or sink (-1) a hover step around the rest height, then the other way.
    void move(Enemy& enemy, int way) {
        if (!enemy.sprite) return;
        // Measured from the sheet's offset for the current sequence, not from the present y, so
        // repeated or interrupted swings don't drift.
        const double target = enemy.sheet->offsetY(enemy.sprite->sequence()) + way * HOVER_STEP;
        cancel();
        platform::TransitionParams p;
        // Time follows the distance left, so a swing starting part way keeps the same average
        // pace.
        p.time = std::abs(enemy.sprite->y - target) * HOVER_PACE;
        p.easing = "outQuad";
        p.to = {{"y", target}};
        Enemy* e = &enemy;
        // Keeps raw pointers to this state and its enemy, so the transition has to be cancelled
        // before either goes away; remove() does that.
        p.onComplete = [this, e, way](platform::DisplayObject*) {
            transition.reset();
            move(*e, -way);
        };
        transition = clock.to(enemy.sprite, p);
    }
    bool queen_;
};
} // namespace

std::unique_ptr<DefaultState> makeSpecialState(const std::string& kind) {
    return std::make_unique<SpecialState>(kind == "queen-flies");
}

} // namespace Script::Game::Creatures::Enemies::flies
