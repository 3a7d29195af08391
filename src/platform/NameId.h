#pragma once
// Names a frame compares many times (sprite sequences, creature states) are
// turned into small numbers where they are set, so a comparison inside a
// frame is one integer; the names themselves stay at the edges (data, logs,
// the probe). Used on the game's own thread.
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

using NameId = std::uint32_t;

// The states every creature asks about, with ids fixed before any other name.
namespace names {
constexpr NameId none = 0; // ""
constexpr NameId idle = 1, walk = 2, run = 3, die = 4;
} // namespace names

// The same id for the same name for the whole run.
NameId nameId(std::string_view name);
const std::string& nameOf(NameId id);

} // namespace platform
