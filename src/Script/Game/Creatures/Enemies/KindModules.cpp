/*
 * Maps the name of an enemy kind to the factory of its behaviour. DefaultState::make looks a kind
 * up here first and asks runsDefaultBehaviour only when there is no row for it. A new kind
 * therefore needs either a row in the table or a place in the second list, or it is logged as
 * unknown.
 */
#include "Script/Game/Creatures/Enemies/KindModules.h"

#include <algorithm>
#include <array>

#include "Script/Game/Creatures/Enemies/DefaultState.h"
#include "Script/Game/Creatures/Enemies/SpecialStates.h"

namespace Script::Game::Creatures::Enemies {

namespace {
// Bog and vulture have modules that change nothing that takes effect.
std::unique_ptr<DefaultState> plain(const std::string&) { return std::make_unique<DefaultState>(); }
} // namespace

// Built once, on the first call, and constant after that, so the pointers kindModule returns into
// it stay valid. Several kinds may share a factory, as the four mummies with plain weapons do;
// make passes the kind's name, so a factory can tell them apart.
const std::vector<KindModule>& kindModules() {
    // The bosses' modules (a null factory) keep the default behaviour until their own is built.
    static const std::vector<KindModule> table = {
        {"alev", alev::makeSpecialState},
        {"archer", archer::makeSpecialState},
        {"armadillo", armadillo::makeSpecialState},
        {"arxa", arxa::makeSpecialState},
        {"ayn-arrow", ayn_arrow::makeSpecialState},
        {"ayn", ayn::makeSpecialState},
        {"baby-dillo", baby_dillo::makeSpecialState},
        {"bog", plain},
        {"cavalry", cavalry::makeSpecialState},
        {"circus", circus::makeSpecialState},
        {"djinn", djinn::makeSpecialState},
        {"evil-shaman", shaman::makeSpecialState},
        {"final-boss-clone", final_boss_clone::makeSpecialState},
        {"final-boss", final_boss::makeSpecialState},
        {"flies", flies::makeSpecialState},
        {"gargoyle", gargoyle::makeSpecialState},
        {"ghost", ghost::makeSpecialState},
        {"golem", golem::makeSpecialState},
        {"great-sandman", great_sandman::makeSpecialState},
        {"hashiba", hashiba::makeSpecialState},
        {"kardinal", kardinal::makeSpecialState},
        {"king-scorpion", king_scorpion::makeSpecialState},
        {"legion", swarm::makeSpecialState},
        {"mayor", mayor::makeSpecialState},
        {"mummy-axe", mummy::makeSpecialState},
        {"mummy-axeshield", mummy::makeSpecialState},
        {"mummy-osiris", mummy_osiris::makeSpecialState},
        {"mummy-sword", mummy::makeSpecialState},
        {"mummy-swordshield", mummy::makeSpecialState},
        {"mysteryman", mysteryman::makeSpecialState},
        {"night-scorpion", scorpion::makeSpecialState},
        {"old-snake", old_snake::makeSpecialState},
        {"pikeman", pikeman::makeSpecialState},
        {"queen-flies", flies::makeSpecialState},
        {"rider", rider::makeSpecialState},
        {"scorpion", scorpion::makeSpecialState},
        {"shaman", shaman::makeSpecialState},
        {"swarm", swarm::makeSpecialState},
        {"toad", toad::makeSpecialState},
        {"vulture", plain},
    };
    return table;
}

const KindModule* kindModule(const std::string& kind) {
    // The whole name must match: "mummy" finds nothing, although "mummy-axe" does. If a name stood
    // twice, the first row would win.
    for (const auto& m : kindModules())
        if (m.kind == kind) return &m;
    return nullptr;
}

bool runsDefaultBehaviour(const std::string& kind) {
    // These kinds have no row in the table. Being listed only keeps the warning away; they get the
    // same default object as an unknown kind. Once a kind has a row, make no longer consults this
    // list for it.
    static constexpr std::array<std::string_view, 8> kinds = {"jafar", "sandman", "snake", "swordman",
                                                              "wolf",  "bandit",  "soldier", "sandmaker"};
    return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
}

} // namespace Script::Game::Creatures::Enemies
