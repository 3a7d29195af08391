#pragma once
// Stat names as fixed ids: the frame reads a creature's stats by index, and
// the names are only read or written at the edges (data, saves, events, the
// probe).
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace Script::Game::Creatures::Component {

enum class StatId : uint8_t {
    // base
    Level, Str, Dex, Int, Vit,
    // extended
    FullHP, FullSP, RegenSP, RegenHP, Atk, Def, Sty, Acc, Eva, Cri, CriDmg,
    // variable
    HP, SP,
    // modifier only: the player's movement and attack speed
    Mov, Spd,
};
inline constexpr size_t kStatCount = 20;

inline constexpr std::array<StatId, 5> BASE_STAT_IDS = {StatId::Level, StatId::Str, StatId::Dex, StatId::Int,
                                                        StatId::Vit};
inline constexpr std::array<StatId, 11> EXTENDED_STAT_IDS = {
    StatId::FullHP, StatId::FullSP, StatId::RegenSP, StatId::RegenHP, StatId::Atk,   StatId::Def,
    StatId::Sty,    StatId::Acc,    StatId::Eva,     StatId::Cri,     StatId::CriDmg};

constexpr size_t index(StatId id) { return static_cast<size_t>(id); }

// The name as data and saves spell it ("fullhp", "criDmg" ...).
const char* statName(StatId id);
// The id of a name; none for a name that is no stat.
std::optional<StatId> statIdOf(std::string_view name);

} // namespace Script::Game::Creatures::Component
