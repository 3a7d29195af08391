// The NPC kinds that have a behaviour of their own; the others use the default.
#include "Script/Game/Creatures/NPCs/DefaultState.h"
#include "Script/Game/Creatures/NPCs/SpecialStates.h"

namespace Script::Game::Creatures::NPCs {

const std::map<std::string, DefaultState::Factory>& DefaultState::specialStates() {
    static const std::map<std::string, Factory> table = {
        {"band", band::makeSpecialState},
        {"golem", golem::makeSpecialState},
        {"hamid", hamid::makeSpecialState},
        {"kid-5", aliaspose::kid5},
        {"kid-6", aliaspose::kid6},
        {"kid-7", aliaspose::kid7},
        {"lizard", lizard::makeSpecialState},
        {"smoker", smoker::makeSpecialState},
        {"soldier-corpse", aliaspose::soldierCorpse},
        {"soldier-stand", aliaspose::soldierStand},
    };
    return table;
}

} // namespace Script::Game::Creatures::NPCs
