// Mummy-osiris: where it falls the ground stays poisoned.
#include "Script/Game/Creatures/Enemies/DefaultState.h"
#include "Script/Game/Creatures/Enemies/SpecialStates.h"
#include "Script/Scene.h"

namespace Script::Game::Creatures::Enemies::mummy_osiris {

namespace {
// Leaves a patch of poisoned land where the enemy died: the end of its die sequence becomes an
// addFieldObject event carrying the enemy's position.
class SpecialState final : public DefaultState {
public:
    void spriteEvent(Enemy& enemy, const platform::SpriteEvent& event) override {
        // Earlier events of the same die sequence stop here, so the land is asked for at its end,
        // at the position held then.
        if (event.sequence != "die" || event.phase != "ended") return;
        scene.dispatchEvent("addFieldObject", {{"type", "obstacle"},
                                               {"object", "poisoned-land"},
                                               {"config", {{"order", "center"}, {"x", enemy.getX()}, {"y", enemy.getY()}}}});
    }
};
} // namespace

std::unique_ptr<DefaultState> makeSpecialState(const std::string&) { return std::make_unique<SpecialState>(); }

} // namespace Script::Game::Creatures::Enemies::mummy_osiris
