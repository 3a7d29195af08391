// Names the quest table gives that nothing built today provides: the NPCs,
// story events, main quests and maps of the chapters whose maps are built by
// others, each with where it belongs. The data tests accept a name listed here.
#pragma once
#include <string>

namespace laterchapters {

// A name a row gives that nothing built today provides, and where it belongs.
struct Later {
    const char* name;
    const char* where;
};

inline constexpr Later laterNPCs[] = {
    {"Parisa", "restaurant (Zuhal)"},
    {"Hethie-2", "zuhal-market"},
    {"side-quest-19-1", "new-rabab-center"},
    {"side-quest-29", "zuhal-market"},
    {"side-quest-30", "new-rabab-market"},
    {"side-quest-31", "zuhal"},
    {"side-quest-32-1", "hadjara-temple"},
    {"side-quest-33-1", "hadjara-residential"},
    {"side-quest-34-1", "zuhal"},
    {"side-quest-36-1", "hadjara-temple"},
    {"side-quest-39-1", "rebellion-HQ"},
    {"Test", "no map: side-quest-40 can be taken only where a map places it"},
};

inline constexpr Later laterEvents[] = {
    {"Azalea-End", "chapter 1, Azalea's chain"},
    {"Inn-Back", "the Zuhal chain"},
    {"Circus-Lady-First", "the circus chain"},
    {"Hadjara-Capture", "the Hadjara chain"},
    {"Hadjara-End", "the Hadjara chain"},
    {"Camel-Race-On", "no event provides it: side-quest-40 cannot be finished"},
};

inline constexpr Later laterMaps[] = {
    {"DungeonWolf", "Zuhal"},        {"DungeonHamid", "Zuhal"},    {"DungeonFlies", "Zuhal"},
    {"DungeonDarkness", "Hadjara"}, {"DungeonSilence", "Hadjara"},
    {"DungeonArxa", "Hadjara"},      {"DungeonDeath", "Hadjara"},
    {"Dungeon3", "no map: RandomQuest4 cannot be done"},
};

template <size_t N>
inline bool listed(const Later (&table)[N], const std::string& name) {
    for (const auto& l : table)
        if (name == l.name) return true;
    return false;
}

} // namespace laterchapters
