// The NPC kinds that have a behaviour of their own; the others use the default.
#include "Script/Game/Creatures/NPCs/DefaultState.h"
#include "Script/Game/Creatures/NPCs/SpecialStates.h"

namespace Script::Game::Creatures::NPCs {

const std::map<std::string, DefaultState::Factory>& DefaultState::specialStates() {
    static const std::map<std::string, Factory> table = {
        {"lizard", lizard::makeSpecialState},
    };
    return table;
}

} // namespace Script::Game::Creatures::NPCs
