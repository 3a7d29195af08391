// The final boss's clone fights as any enemy, in the boss's likeness: its
// afterimages, smoke shadow and counter snakes; when it dies while the boss is
// still on the field it bursts into a brood of snakes.
#include <algorithm>

#include "Script/Game/Creatures/Component/Stats.h"
#include "Script/Game/Creatures/Enemies/DefaultState.h"
#include "Script/Game/Creatures/Enemies/KindTools.h"
#include "Script/Game/Creatures/Enemies/SpecialStates.h"
#include "Script/Game/Creatures/Enemies/final-boss/Shade.h"
#include "Script/Game/Fields/World.h"

namespace Script::Game::Creatures::Enemies::final_boss_clone {

namespace {
// Its counter step keeps to this x range (the boss's own lies elsewhere).
constexpr double VALID_LEFT = 350, VALID_RIGHT = 1050;
struct Brood {
    const char* kind;
    long least, most, cap;
};
constexpr Brood BROOD[] = {{"snake", 4, 6, 15}, {"old-snake", 2, 3, 9}};

class SpecialState final : public DefaultState {
public:
    explicit SpecialState(std::shared_ptr<const SpriteDescriptor> fx) : shade_(std::move(fx)) {}

    void reset(Enemy& enemy) override {
        DefaultState::reset(enemy);
        shade_.reset(enemy);
    }
    void enterFrame(Enemy& enemy, const platform::FrameEvent& ev) override { shade_.enterFrame(enemy, ev.time); }
    void setColorOverlay(Enemy&, double r, double g, double b, double a) override { shade_.setColorOverlay(r, g, b, a); }
    void spriteEvent(Enemy& enemy, const platform::SpriteEvent& ev) override {
        shade_.counter(enemy, ev, VALID_LEFT, VALID_RIGHT);
        if (shade_.shadow && shade_.shadow->isVisible) {
            if (ev.sequence == "die") shade_.shadow->isVisible = false;
            else shade_.followShadow(enemy, ev);
        }
        if (ev.sequence == "die" && ev.phase == "ended") burst(enemy);
    }
    void pause(const std::string&) override { shade_.pause(); }
    void resume() override { shade_.resume(); }
    void remove() override {
        shade_.remove();
        DefaultState::remove();
    }
    nlohmann::json probe(const Enemy&) const override {
        nlohmann::json out = shade_.probe();
        out["brood"] = brood_;
        return out;
    }

private:
    void burst(Enemy& enemy) {
        shade_.hidePhantoms();
        enemy.removeBody();
        auto& battle = enemy.world.battle();
        long counts[2];
        for (size_t i = 0; i < 2; ++i) {
            const Brood& b = BROOD[i];
            const long drawn = roll(b.least, b.most);
            const long there = battle.countEnemies({{"name", b.kind}});
            counts[i] = there + drawn > b.cap ? std::max(0L, b.cap - there) : drawn;
        }
        // The brood comes only while the boss is there to call it.
        if (battle.countEnemies({{"name", "final-boss"}}) == 0) return;
        for (size_t i = 0; i < 2; ++i)
            for (long n = 0; n < counts[i]; ++n) {
                const double x = enemy.getX() + static_cast<double>(roll(0, 40)) - 20;
                const double y = enemy.getY() + static_cast<double>(roll(0, 40)) - 20;
                Creature* c = callEnemy(enemy, BROOD[i].kind, x, y, enemy.level - 15, enemy.level - 10, false);
                if (!c) continue;
                ++brood_;
                if (roll(1, 100) <= 50) c->headingLeft();
                else c->headingRight();
            }
    }

    final_boss::Shade shade_;
    int brood_ = 0;
};
} // namespace

std::unique_ptr<DefaultState> makeSpecialState(const std::string& kind) {
    return std::make_unique<SpecialState>(final_boss::Shade::fxSheet(kind));
}

} // namespace Script::Game::Creatures::Enemies::final_boss_clone
