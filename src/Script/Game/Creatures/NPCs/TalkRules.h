#pragma once
// What decides a townsperson's talk besides the NPC itself: the shopkeeper
// rows of the shop table, the mini-game hosts, and the aliases that stand in
// for others (the djinn cheats by the first open side quest, Hethie before
// her quest is done).
#include <array>
#include <optional>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

namespace Script::Game::Fields {
class World;
}

namespace Script::Game::Creatures::NPCs::TalkRules {

// The djinn side quests with the guide's hint for each, in the order that
// decides which one he hints at; all of them finished, he says farewell.
inline constexpr std::array<std::pair<const char*, const char*>, 11> DJINN_QUESTS{{
    {"side-quest-5", "Djinn-Cheat-Tariq1"},
    {"side-quest-13", "Djinn-Cheat-Zuhal1"},
    {"side-quest-15", "Djinn-Cheat-Zuhal2"},
    {"side-quest-17", "Djinn-Cheat-Tariq2"},
    {"side-quest-18", "Djinn-Cheat-Zuhal3"},
    {"side-quest-20", "Djinn-Cheat-Rabab1"},
    {"side-quest-21", "Djinn-Cheat-Rabab2"},
    {"side-quest-22", "Djinn-Cheat-Hadjara1"},
    {"side-quest-23", "Djinn-Cheat-Rabab3"},
    {"side-quest-26", "Djinn-Cheat-Rabab4"},
    {"side-quest-24", "Djinn-Cheat-Hadjara2"},
}};

struct ShopRow {
    nlohmann::json shop;         // the shop as the pause menu takes it
    nlohmann::json beforeShop;   // dialog lines before the shop opens
    nlohmann::json afterShop;    // and after it closes
};

// The alias has a shopkeeper row (with or without a shop).
bool isShop(const std::string& alias);
// The row and the shop it names; none without a shop.
std::optional<ShopRow> shopOf(const std::string& alias);
bool isMiniGameHost(const std::string& alias);
// The alias a talk goes out under.
std::string aliasInUse(const std::string& alias, const Fields::World& world);

} // namespace Script::Game::Creatures::NPCs::TalkRules
