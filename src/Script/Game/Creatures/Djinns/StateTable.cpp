// The djinn that script an attack of their own; the others use the default state.
#include "Script/Game/Creatures/Djinns/SpecialStates.h"

namespace Script::Game::Creatures::Djinns {

// The table is built on the first call and then shared, so the returned reference stays valid and
// no caller depends on the start-up order of globals. A new attack needs its declaration in
// SpecialStates.h and a row here; with the row left out the code still compiles, but make() finds
// no entry and the djinn gets the default state.
const std::map<std::string, StateFactory>& specialStates() {
    static const std::map<std::string, StateFactory> table = {
        {"alev", alev::makeSpecialState},
        {"arxa", arxa::makeSpecialState},
        {"aslan", aslan::makeSpecialState},
        {"ayn", ayn::makeSpecialState},
        {"azalea", azalea::makeSpecialState},
        {"estel", estel::makeSpecialState},
        {"fuj", fuj::makeSpecialState},
        {"hashiba", hashiba::makeSpecialState},
        {"izliv", izliv::makeSpecialState},
        {"levant", levant::makeSpecialState},
        {"odgovor", odgovor::makeSpecialState},
        {"shiqq", shiqq::makeSpecialState},
        {"siraj", siraj::makeSpecialState},
        {"temiz", temiz::makeSpecialState},
        {"torbar", torbar::makeSpecialState},
        {"usta", usta::makeSpecialState},
        {"vabette", vabette::makeSpecialState},
        {"vazdiin", vazdiin::makeSpecialState},
        {"zelen", zelen::makeSpecialState},
        {"zima", zima::makeSpecialState},
        {"ziv", ziv::makeSpecialState},
    };
    return table;
}

} // namespace Script::Game::Creatures::Djinns
