// The NPC kinds that have a behaviour of their own; the others use the default.
#include "Script/Game/Creatures/NPCs/DefaultState.h"
#include "Script/Game/Creatures/NPCs/SpecialStates.h"

namespace Script::Game::Creatures::NPCs {

const std::map<std::string, DefaultState::Factory>& DefaultState::specialStates() {
    static const std::map<std::string, Factory> table = {
        {"band", band::makeSpecialState},
        {"golem", golem::makeSpecialState},
        {"hamid", hamid::makeSpecialState},
        {"lizard", lizard::makeSpecialState},
        {"smoker", smoker::makeSpecialState},
    };
    return table;
}

} // namespace Script::Game::Creatures::NPCs
