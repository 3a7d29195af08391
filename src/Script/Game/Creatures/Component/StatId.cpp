/*
 * Translates between stat ids and their spelling by position in one table, with exact,
 * case-sensitive matches.
 */
#include "Script/Game/Creatures/Component/StatId.h"

namespace Script::Game::Creatures::Component {

namespace {
// Must follow the order of StatId; a missing entry would be a null pointer, which statIdOf cannot
// compare.
constexpr std::array<const char*, kStatCount> kNames = {
    "level", "str", "dex", "int", "vit", "fullhp", "fullsp", "regensp", "regenhp", "atk",
    "def",   "sty", "acc", "eva", "cri", "criDmg", "hp",     "sp",      "mov",     "spd"};
}

const char* statName(StatId id) { return index(id) < kStatCount ? kNames[index(id)] : ""; }

std::optional<StatId> statIdOf(std::string_view name) {
    for (size_t i = 0; i < kStatCount; ++i)
        if (name == kNames[i]) return static_cast<StatId>(i);
    return std::nullopt;
}

} // namespace Script::Game::Creatures::Component
