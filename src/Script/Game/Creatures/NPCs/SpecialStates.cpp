// The NPC kinds that have a behaviour of their own; the others use the default.
#include "Script/Game/Creatures/NPCs/DefaultState.h"
#include "Script/Game/Creatures/NPCs/SpecialStates.h"

namespace Script::Game::Creatures::NPCs {

// Maps a kind to the function that makes its behaviour; DefaultState::make gives every kind not
// found here the default. The values are plain function pointers, so filling the table builds no
// behaviour, and one is made only when make calls the entry. Keys are compared exactly: "kid-5" is
// found, "kid5" is not. A new kind needs its factory declared in SpecialStates.h and a row here
// with a key of its own, since a map keeps only one of two equal keys.
const std::map<std::string, DefaultState::Factory>& DefaultState::specialStates() {
    static const std::map<std::string, Factory> table = {
        {"achmed", achmed::makeSpecialState},
        {"aslan", aslan::makeSpecialState},
        {"avatar", avatar::makeSpecialState},
        {"ayn", aslan::makeAyn},
        {"balir-sword", aliaspose::balirSword},
        {"band", band::makeSpecialState},
        {"behran", behran::makeSpecialState},
        {"champion", champion::makeSpecialState},
        {"cloth-tenda", aliaspose::clothTenda},
        {"crying-npc-1", crying_npc_1::makeSpecialState},
        {"dunia-city", dunia_city::makeSpecialState},
        {"exotic", exotic::makeSpecialState},
        {"final-boss", final_boss::makeSpecialState},
        {"golem", golem::makeSpecialState},
        {"goltas", goltas::makeSpecialState},
        {"guru", guru::makeSpecialState},
        {"hamid", hamid::makeSpecialState},
        {"hunter", hunter::makeSpecialState},
        {"invi-ziv", invi_ziv::makeSpecialState},
        {"jafar", aliaspose::jafar},
        {"jameel", jameel::makeSpecialState},
        {"jareth", jareth::makeSpecialState},
        {"kid-5", aliaspose::kid5},
        {"kid-6", aliaspose::kid6},
        {"kid-7", aliaspose::kid7},
        {"lila", aliaspose::lila},
        {"lizard", lizard::makeSpecialState},
        {"magdalene", magdalene::makeSpecialState},
        {"manasseh", aliaspose::manasseh},
        {"misha", misha::makeSpecialState},
        {"performer-1", performer_1::makeSpecialState},
        {"raees", raees::makeSpecialState},
        {"rebel-army", rebel_army::makeSpecialState},
        {"sanaz", sanaz::makeSpecialState},
        {"smoker", smoker::makeSpecialState},
        {"soldier-corpse", aliaspose::soldierCorpse},
        {"soldier-stand", aliaspose::soldierStand},
        {"spy", spy::makeSpecialState},
        {"weaver", aliaspose::weaver},
        {"ziba", aliaspose::ziba},
    };
    // The table is built on the first call and lasts until the program ends, so callers may keep
    // the reference.
    return table;
}

} // namespace Script::Game::Creatures::NPCs
