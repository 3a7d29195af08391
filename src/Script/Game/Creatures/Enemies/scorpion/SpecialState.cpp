// Scorpion and night-scorpion: the default fight with a hop in their death.
#include "Script/Game/Creatures/Enemies/DefaultState.h"
#include "Script/Game/Creatures/Enemies/SpecialStates.h"
#include "Script/Game/Creatures/Enemies/scorpion/DieHop.h"

namespace Script::Game::Creatures::Enemies::scorpion {

namespace {
class SpecialState final : public DefaultState {
public:
    void spriteEvent(Enemy& enemy, const platform::SpriteEvent& event) override { dieHop(enemy, event); }
};
} // namespace

std::unique_ptr<DefaultState> makeSpecialState(const std::string&) { return std::make_unique<SpecialState>(); }

} // namespace Script::Game::Creatures::Enemies::scorpion
