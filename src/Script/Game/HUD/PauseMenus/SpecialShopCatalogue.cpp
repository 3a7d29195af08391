/*
 * Answers lookup questions about shop items from fixed tables that are built on first use and
 * never change afterwards. entriesOf() filters a catalogue for one tab, asking isHot() for "Hot"
 * and category() for the others, so one item can be listed in two tabs. Names missing from a table
 * yield an empty string or a default scale instead of an error, and pictureScale() calls
 * category() to tell a known item without a scale from an unknown id.
 */
#include "Script/Game/HUD/PauseMenus/SpecialShopCatalogue.h"

#include <algorithm>
#include <map>
#include <set>

namespace Script::Game::HUDParts::PauseMenus::SpecialShopCatalogue {

namespace {
// All four ids also have a category, so each is listed under "Hot" and again under its own tab, as
// canaan-seed is under "Potion".
const std::set<std::string>& hot() {
    static const std::set<std::string> ids{"ability-point", "unlock-bag", "vibrant-ring", "canaan-seed"};
    return ids;
}
} // namespace

const std::vector<std::string>& tabs() {
    static const std::vector<std::string> names{"Hot", "Dima", "Upgrade", "Equip", "Potion"};
    return names;
}

std::string tabIcon(const std::string& tab) {
    static const std::map<std::string, std::string> icons{{"Hot", "z. tab/ss-hot"},
                                                          {"Dima", "z. tab/ss-dima"},
                                                          {"Upgrade", "z. tab/ss-upgrade"},
                                                          {"Equip", "z. tab/ss-equip"},
                                                          {"Potion", "z. tab/ss-item"}};
    auto it = icons.find(tab);
    return it != icons.end() ? it->second : "";
}

std::string category(const std::string& itemName) {
    static const std::map<std::string, std::string> tabOf{
        {"gold1", "Dima"},
        {"gold2", "Dima"},
        {"gold3", "Dima"},
        {"stat-point", "Upgrade"},
        {"ability-point", "Upgrade"},
        {"unlock-bag", "Upgrade"},
        {"vibrant-ring", "Equip"},
        {"soul-eater", "Equip"},
        {"ring-of-amun", "Equip"},
        {"eurysaces", "Equip"},
        {"ring-of-the-undead", "Equip"},
        {"ornamental-kris", "Equip"},
        {"ring-of-isis", "Equip"},
        {"dedwen", "Equip"},
        {"ouroboros", "Equip"},
        {"northern-star", "Equip"},
        {"stealth-ring", "Equip"},
        {"seal-of-solomon", "Equip"},
        {"stat-reset-potion", "Potion"},
        {"skill-reset-potion", "Potion"},
        {"remedy", "Potion"},
        {"elixir1", "Potion"},
        {"elixir2", "Potion"},
        {"canaan-seed", "Potion"},
        {"vibrant-light", "Potion"},
    };
    auto it = tabOf.find(itemName);
    return it != tabOf.end() ? it->second : "";
}

bool isHot(const std::string& itemName) { return hot().count(itemName) > 0; }
bool isPopular(const std::string& itemName) { return hot().count(itemName) > 0; }

double pictureScale(const std::string& itemName, bool shortStrip) {
    static const std::map<std::string, double> scales{
        {"gold1", 1.2},        {"gold2", 1.15},       {"ring-of-amun", 0.9},        {"ouroboros", 0.95},
        {"seal-of-solomon", 0.9}, {"stat-reset-potion", 0.85}, {"skill-reset-potion", 0.85}, {"remedy", 0.9},
        {"elixir1", 0.9},      {"elixir2", 0.85},     {"canaan-seed", 0.9},         {"vibrant-light", 0.9},
    };
    auto it = scales.find(itemName);
    // A known item without a scale entry falls through to 1, so stat-point gets 1, or 0.85 on a
    // short strip. An id in neither table gets 1 or 0.8.
    if (it == scales.end() && category(itemName).empty()) return shortStrip ? 0.8 : 1; // an id of no row
    const double scale = it != scales.end() ? it->second : 1;
    return shortStrip ? scale - 0.15 : scale;
}

std::vector<PlatformSpecific::SpecialShopRow> entriesOf(const std::string& tab,
                                                        const std::vector<PlatformSpecific::SpecialShopRow>& catalogue) {
    std::vector<PlatformSpecific::SpecialShopRow> out;
    // Rows are copied in catalogue order. An item without a category compares as "", so it matches
    // none of the tabs named in tabs(), unless it is hot.
    std::copy_if(catalogue.begin(), catalogue.end(), std::back_inserter(out), [&](const auto& row) {
        return tab == "Hot" ? isHot(row.itemName) : category(row.itemName) == tab;
    });
    return out;
}

} // namespace Script::Game::HUDParts::PauseMenus::SpecialShopCatalogue
