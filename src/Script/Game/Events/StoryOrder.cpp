/*
 * Holds a fixed table that pairs story events with the event that must come before them, and
 * answers two questions from it. One lookup goes from an event to its direct predecessor; the
 * other holds the table against a set of started events and picks those whose predecessor is not
 * in the set. Both read the rows from top to bottom and match names as exact text, so a name
 * spelled differently from its row is not found. The table is constant, so the two functions share
 * no changing state and may be called in any order.
 */
#include "Script/Game/Events/StoryOrder.h"

#include <utility>

namespace Script::Game::Events {

namespace {
// Each story event and the one the game makes a player see first.
const std::pair<const char*, const char*> kAfter[] = {
    {"Tutorial-Fight", "Tutorial-Walk"},
    {"Tutorial-Fight-End", "Tutorial-Fight"},
    {"Tutorial-Potion", "Tutorial-Fight-End"},
    {"Tutorial-Potion-End", "Tutorial-Potion"},
    {"Tutorial-Split-Tutorial-Dagger", "Tutorial-Potion-End"},
    {"Get-Dagger", "Tutorial-Split-Tutorial-Dagger"},
    {"Zared-Wakeup", "Get-Dagger"},
    {"Jameel-Nightjar", "Zared-Wakeup"},
    {"Dunia-Shaman", "Jameel-Nightjar"},
    {"Kareem-Quest", "Dunia-Shaman"},
    {"Get-Tongue", "Kareem-Quest"},
    {"Tutorial-Wanted", "Get-Tongue"},
    {"Tutorial-Djinn", "Tutorial-Wanted"},
    {"Kareem-Quest-End", "Tutorial-Djinn"},
    {"Armadillo-Meeting", "Tutorial-Djinn"},
    {"Armadillo-Meeting-End", "Armadillo-Meeting"},
    {"Armadillo-Meeting-End-2", "Armadillo-Meeting-End"},
    {"Meet-In-House", "Armadillo-Meeting-End-2"},
    {"Ghost-Start", "Meet-In-House"},
    {"Ghost-Start-2", "Meet-In-House"},
    {"Ghost-End", "Ghost-Start"},
    {"Masha-Kick", "Ghost-End"},
    {"Brother-Scarf", "Masha-Kick"},
    {"Scarf-Back", "Brother-Scarf"},
    {"Dunia-Request", "Scarf-Back"},
    {"EvilShaman-Clue", "Dunia-Request"},
    {"EvilShaman-Meeting", "EvilShaman-Clue"},
    {"Azalea-Invite", "EvilShaman-Meeting"},
    {"Azalea-Meet", "Azalea-Invite"},
    {"Azalea-Quest", "Azalea-Meet"},
    {"Azalea-Fight", "Azalea-Quest"},
    {"Azalea-End", "Azalea-Fight"},
    {"Misha-Clue", "Azalea-End"},
    {"Quake-Clue", "Azalea-End"},
    {"Quake-Meet-End", "Quake-Clue"},
    {"BM-Quest", "Quake-Meet-End"},
    {"BM-Fight", "BM-Quest"},
    {"BM-Found", "BM-Fight"},
    {"BM-Tutorial", "BM-Found"},
    {"Scripture-Binder", "BM-Tutorial"},
    {"Zuhal-Start", "Mayor-End"},
    {"Dunia-Tired", "Zuhal-Start"},
    {"Restaurant-Champ", "Dunia-Tired"},
    {"Restaurant-Flashback", "Restaurant-Champ"},
    {"Hamid-Search", "Restaurant-Flashback"},
    {"Inn-Clue", "Hamid-Search"},
    {"Inn-Found", "Inn-Clue"},
    {"Inn-Fight", "Inn-Found"},
    {"Inn-Back", "Inn-Fight"},
    {"Highland-Split", "Inn-Back"},
    {"Highland-Djinn", "Highland-Split"},
    {"Highland-Fight", "Highland-Djinn"},
    {"Eggs-Clue", "Scripture-Binder"},
    {"Eggs-Room", "Eggs-Clue"},
    {"Eggs-Thief", "Eggs-Room"},
    {"Eggs-Auction", "Eggs-Thief"},
    {"Eggs-Morning", "Eggs-Auction"},
    {"Eggs-Antique", "Eggs-Morning"},
    {"Eggs-Exotic", "Eggs-Morning"},
    {"Eggs-Check", "Eggs-Exotic"},
    {"Eggs-End", "Eggs-Check"},
    {"NightScorpion-Start", "Eggs-End"},
    {"NightScorpion-Mid", "NightScorpion-Start"},
    {"NightScorpion-Shaman", "NightScorpion-Start"},
    {"NightScorpion-End", "NightScorpion-Shaman"},
    {"Scorpion-Clue", "NightScorpion-End"},
    {"Scorpion-Catch", "Scorpion-Clue"},
    {"Scorpion-Shaman", "Scorpion-Catch"},
    {"Mayor-Clue", "Scorpion-Shaman"},
    {"Mayor-Rescue", "Mayor-Clue"},
    {"Mayor-Sanaz", "Mayor-Rescue"},
    {"Mayor-Fight", "Mayor-Sanaz"},
    {"Mayor-End", "Mayor-Fight"},
    {"Shaman-Mayor", "Kareem-Anger"},
    {"Hadjara-Start", "Circus-End"},
    {"Hadjara-Start-2", "Hadjara-Start"},
    {"Hadjara-Teacher", "Hadjara-Start-2"},
    {"Hadjara-First-Sleep", "Hadjara-Teacher"},
    {"Chapter2-Start", "Golem-End"},
    {"Letter-Quest-Start", "Chapter2-Start"},
    {"Easy-One", "Letter-Quest-Start"},
    {"Mini-Boss", "Letter-Quest-Start"},
    {"Letter-Quest-Wife", "Letter-Quest-Start"},
    {"Letter-Quest-Husband", "Letter-Quest-Wife"},
    {"Letter-Quest-End", "Letter-Quest-Husband"},
    {"Living-Desert-Start", "Letter-Quest-End"},
    {"Living-Desert-Mid", "Living-Desert-Start"},
    {"GreatSandman-Meeting", "Living-Desert-Mid"},
    {"GreatSandman-End", "GreatSandman-Meeting"},
    {"GreatSandman-End-2", "GreatSandman-End"},
    {"Get-Camel", "GreatSandman-End-2"},
    {"Hadjara-Again", "Hadjara-End"},
    {"Shammas-Invasion-Recurrent", "Hadjara-Again"},
    {"Shammas-Invasion-1-Recurrent", "Shammas-Invasion-Recurrent"},
    {"Shammas-Invasion-2-Recurrent", "Shammas-Invasion-1-Recurrent"},
    {"Shammas-Invasion-3-Recurrent", "Shammas-Invasion-2-Recurrent"},
    {"Shammas-Invasion-4-Recurrent", "Shammas-Invasion-3-Recurrent"},
    {"Shammas-Invasion-5-Recurrent", "Shammas-Invasion-4-Recurrent"},
    {"Shammas-Invasion-6-Recurrent", "Shammas-Invasion-5-Recurrent"},
    {"Shammas-Invasion-7-Recurrent", "Shammas-Invasion-6-Recurrent"},
    {"Shammas-Invasion-Zima-Recurrent", "Shammas-Invasion-7-Recurrent"},
    {"Shammas-Invasion-8-Recurrent", "Shammas-Invasion-Zima-Recurrent"},
    {"Shammas-Invasion-9-Recurrent", "Shammas-Invasion-8-Recurrent"},
};
} // namespace

// A name that stands only on the right side of the table, such as Tutorial-Walk or Golem-End, has
// no row of its own and gives nothing, just like a name the table does not hold at all.
std::optional<std::string> storyPredecessor(const std::string& event) {
    // The left-hand names are unique, so the first match is the one match: Ghost-Start-2 gives
    // Meet-In-House. Right-hand names do repeat, as Ghost-Start has the same predecessor. A second
    // row for the same event would never be reached here, though the loop in aheadOfTheStory would
    // test both.
    for (const auto& [e, before] : kAfter)
        if (event == e) return std::string(before);
    return std::nullopt;
}

// Looks one link back and no further. With Tutorial-Walk, Tutorial-Fight-End and Tutorial-Potion
// started, Tutorial-Fight-End is listed because Tutorial-Fight is missing, but Tutorial-Potion is
// not, since its own predecessor has started. A gap is reported where it opens, not again further
// down the chain.
std::vector<std::string> aheadOfTheStory(const std::set<std::string>& started) {
    std::vector<std::string> out;
    // The loop runs over the table and not over the set, so the result keeps the order of the
    // rows, and started events without a row are passed over. An empty set gives an empty result.
    for (const auto& [e, before] : kAfter)
        if (started.count(e) && !started.count(before)) out.push_back(e);
    return out;
}

} // namespace Script::Game::Events
