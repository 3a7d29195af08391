#pragma once
// What decides a townsperson's talk besides the NPC itself: the shopkeeper
// rows of the shop table, the mini-game hosts, and the aliases that stand in
// for others (the djinn cheats by the first open side quest, Hethie before
// her quest is done).
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace Script::Game::Fields {
class World;
}

namespace Script::Game::Creatures::NPCs::TalkRules {

struct ShopRow {
    nlohmann::json shop;         // the shop's row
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
