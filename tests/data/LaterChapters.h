// Names the quest table gives that nothing in the game provides, each with why.
// The data tests accept a name listed here, and only while it stays missing.
#pragma once
#include <string>

namespace laterchapters {

// A name a row gives that nothing provides, and what follows from it.
struct Later {
    const char* name;
    const char* why;
};

inline constexpr Later laterEvents[] = {
    {"Camel-Race-On", "no story event provides it: side-quest-40 cannot be finished"},
};

inline constexpr Later laterMaps[] = {
    {"Dungeon3", "no map: RandomQuest4 cannot be done"},
};

template <size_t N>
inline bool listed(const Later (&table)[N], const std::string& name) {
    for (const auto& l : table)
        if (name == l.name) return true;
    return false;
}

} // namespace laterchapters
