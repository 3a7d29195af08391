// The archer keeps to its range and looses one of two volleys; the arrows are
// the throw frames of its descriptor.
#include "Script/Game/Creatures/Enemies/DefaultState.h"
#include "Script/Game/Creatures/Enemies/KindTools.h"
#include "Script/Game/Creatures/Enemies/SpecialStates.h"

namespace Script::Game::Creatures::Enemies::archer {

namespace {
class SpecialState final : public DefaultState {
public:
    void attack(Enemy& enemy) override {
        if (!enemy.readyAttack) return;
        faceTarget(enemy);
        enemy.attack(roll(1, 3) == 1 ? "double-arrow" : "soldier-arrow");
        enemy.waitToAttack();
    }
};
} // namespace

std::unique_ptr<DefaultState> makeSpecialState(const std::string&) { return std::make_unique<SpecialState>(); }

} // namespace Script::Game::Creatures::Enemies::archer
