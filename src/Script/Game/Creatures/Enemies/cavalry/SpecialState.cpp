// The camel cavalry: a dash now and then, and a fall of rider, glaive and camel
// that leaves the rider on foot to fight on.
#include "Script/Game/Creatures/Enemies/DefaultState.h"
#include "Script/Game/Creatures/Enemies/KindTools.h"
#include "Script/Game/Creatures/Enemies/SpecialStates.h"

namespace Script::Game::Creatures::Enemies::cavalry {

namespace {
// Pairs one frame of a sequence with the effect to drop there; spriteEvent hands the offsets,
// relativeY and mirrored to fieldEffect unchanged.
struct Piece {
    const char* sequence;
    int frame;
    const char* effect;
    double dx, dy;
    std::optional<double> relativeY;
    bool mirrored;
};
// Rows may share a frame: frame 6 of "die" drops both "die-riderA" and "die-glaiveA", so the
// search in spriteEvent must run through the whole table and not stop at the first match.
constexpr Piece pieces[] = {
    {"attack-2", 12, "dash", -60, -10, std::nullopt, true},
    {"attack-2", 24, "stop", 2, 2, std::nullopt, true},
    {"die", 6, "die-riderA", -5, -40, 100, true},
    {"die", 6, "die-glaiveA", -5, -20, 100, true},
    {"die", 9, "die-camel", 0, 0, 100, false},
    {"die", 14, "die-riderB", -26, 6, 120, true},
    {"die", 16, "die-glaiveB", -22, -46, 120, true},
    {"die", 20, "die-riderC", -22, 5, 120, true},
};

class SpecialState final : public DefaultState {
public:
    OwnClock clock;
    platform::TimerHandle riderTimer;

    void attack(Enemy& enemy) override {
        if (!enemy.readyAttack) return;
        faceTarget(enemy);
        // One value in seven picks the dash, whose two effects hang on frames 12 and 24 of
        // "attack-2".
        enemy.attack(roll(1, 7) == 1 ? "attack-2" : "attack");
        enemy.waitToAttack();
    }
    void spriteEvent(Enemy& enemy, const platform::SpriteEvent& event) override {
        for (const auto& p : pieces)
            if (p.frame == event.frame && event.sequence == p.sequence)
                fieldEffect(enemy, "cavalry", p.effect, p.dx, p.dy, p.relativeY, p.mirrored);
        if (event.sequence == "die" && event.frame == 11) {
            enemy.removeBody();
            // The delayed call holds this state and the enemy by address, which is why remove()
            // and a "dispose" pause have to cancel it. With dontRespawnOther set, no timer starts
            // and no rider follows.
            if (!enemy.dontRespawnOther) riderTimer = clock.after(10, [this, &enemy] { dismount(enemy); });
        }
    }
    void pause(const std::string& caller) override {
        // Back to its pool: the rider it was about to leave never comes.
        if (caller == "dispose") OwnClock::cancel(riderTimer);
        else OwnClock::pause(riderTimer);
    }
    void resume() override { OwnClock::resume(riderTimer); }
    void remove() override {
        OwnClock::cancel(riderTimer);
        DefaultState::remove();
    }

private:
    void dismount(Enemy& enemy) {
        // The timer has fired, so its handle is dropped before a later pause or resume can act on
        // it.
        riderTimer.reset();
        callEnemy(enemy, "rider", enemy.getX() + forwardX(enemy, -13), enemy.getY() + 6, enemy.level, enemy.level,
                  enemy.isDungeonBoss);
    }
};
} // namespace

std::unique_ptr<DefaultState> makeSpecialState(const std::string&) { return std::make_unique<SpecialState>(); }

} // namespace Script::Game::Creatures::Enemies::cavalry
