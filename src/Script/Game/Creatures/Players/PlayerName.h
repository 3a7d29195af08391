#pragma once
// The rule of a name the player gives (the hero's, the camel's): what the name
// field takes when it is typed is all a load or a save card takes from a file.
#include <cstddef>
#include <optional>
#include <string>

namespace Script::Game::Creatures::Players {

// The characters the name field takes (a multi-byte character counts once).
constexpr std::size_t kNameLength = 8;

// Spaces at both ends trimmed.
std::string trimName(const std::string& name);
// Why a name is not one the field takes ("is longer than 8 characters", ...);
// nothing for 1 to 8 printable characters without "/".
std::optional<std::string> nameProblem(const std::string& name);
inline bool acceptableName(const std::string& name) { return !nameProblem(name); }

} // namespace Script::Game::Creatures::Players
