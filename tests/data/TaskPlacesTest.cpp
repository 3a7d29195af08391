// Every task leads to a place the player can find: the place it is done in is a
// world-map place or a town's area (or, off the map, named by the quest's own
// words), and a task that gathers goods or asks people says where they are, by
// the names the maps show, in each language.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <fstream>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/DataModules.h"

namespace taskplaces {

using Json = nlohmann::json;

Json jsonAt(const std::filesystem::path& path) {
    std::ifstream in(path);
    return Json::parse(in, nullptr, false);
}

Json taskJson(const std::string& rel) { return jsonAt(platform::data().root() / rel); }

std::string lowered(std::string s) {
    for (auto& ch : s) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return s;
}

// A text field, empty where the row leaves it out or null.
std::string textOf(const Json& row, const char* key) {
    const auto it = row.is_object() ? row.find(key) : row.end();
    return it != row.end() && it->is_string() ? it->get<std::string>() : std::string();
}

bool namesOneOf(const std::string& text, const std::set<std::string>& labels) {
    for (const auto& l : labels)
        if (text.find(lowered(l)) != std::string::npos) return true;
    return false;
}

// A member of `j`, or an empty record where it has none.
const Json& memberOf(const Json& j, const char* key) {
    static const Json none = Json::object();
    const auto it = j.is_object() ? j.find(key) : j.end();
    return it != j.end() ? *it : none;
}

// The world-map places (and town areas) where each item can be had: the dungeons whose foes
// drop or yield it, the towns and areas whose shopkeepers sell it.
std::map<std::string, std::set<std::string>> goodsPlaces(const std::set<std::string>& onWorldMap) {
    const Json enemies = taskJson("Text/EnemyList.json"), shops = taskJson("Text/ShopList.json"), towns = taskJson("Text/TownList.json");
    const auto townOf = [&](std::string area) {
        for (int step = 0; step < 4 && towns.contains(area); ++step) {
            const std::string up = textOf(towns[area], "onMapName");
            if (up.empty() || up == area) break;
            area = up;
        }
        return area;
    };
    std::map<std::string, std::set<std::string>> out;
    const auto root = platform::data().root() / "Image";
    for (const auto& d : std::filesystem::directory_iterator(root / "Battle")) {
        const std::string map = d.path().filename().string();
        if (!onWorldMap.count(map)) continue;
        const Json j = jsonAt(d.path() / (map + ".json"));
        if (!j.is_object()) continue;
        std::set<std::string> foes;
        for (const auto& e : memberOf(j, "enemy")) foes.insert(textOf(e, "name"));
        for (const auto& t : memberOf(j, "enemyTrigger"))
            for (const auto& e : memberOf(t, "enemies")) foes.insert(textOf(e, "name"));
        for (const auto& foe : foes) {
            if (!enemies.contains(foe)) continue;
            for (const char* list : {"droppedItem", "stealableItem", "questGoods"})
                if (enemies[foe].contains(list) && enemies[foe][list].is_object())
                    for (const auto& [item, rate] : enemies[foe][list].items())
                        if (rate.is_number() && rate.get<double>() > 0) out[item].insert(map);
        }
    }
    const Json& keepers = memberOf(shops, "npcs");
    const Json& rows = memberOf(shops, "shops");
    for (const auto& d : std::filesystem::directory_iterator(root / "City")) {
        const std::string area = d.path().filename().string();
        const Json j = jsonAt(d.path() / (area + ".json"));
        if (!j.is_object()) continue;
        for (const auto& n : memberOf(j, "npc")) {
            const std::string alias = textOf(n, "alias");
            if (!keepers.contains(alias)) continue;
            const std::string shop = textOf(keepers[alias], "shop");
            if (!rows.contains(shop)) continue;
            for (const auto& i : memberOf(rows[shop], "items")) {
                out[textOf(i, "name")].insert(area);
                out[textOf(i, "name")].insert(townOf(area));
            }
        }
    }
    return out;
}

class TaskPlaces : public ::testing::TestWithParam<const char*> {};

TEST_P(TaskPlaces, EachTaskIsDoneAtAPlaceTheMapsNameAndAGatherTaskSaysWhere) {
    const std::string lang = GetParam(), lower = lowered(lang);
    const Json quests = taskJson("Text/Quests.json");
    const Json towns = taskJson("Text/" + lang + "/TownList-Localized-" + lower + ".json");
    const Json words = taskJson("Text/" + lang + "/Quests-Localized-" + lower + ".json");
    ASSERT_TRUE(quests.is_object() && towns.is_object() && words.is_object());
    const auto label = [&](const std::string& place) {
        return towns.contains(place) ? textOf(towns[place], "displayName") : std::string();
    };
    std::set<std::string> onWorldMap, worldLabels, areaLabels;
    const auto worldMap = platform::data().get("Image.Places.Maps.Dulshara");
    ASSERT_TRUE(worldMap && worldMap->contains("place"));
    for (const auto& p : (*worldMap)["place"]) {
        onWorldMap.insert(textOf(p, "name"));
        worldLabels.insert(label(textOf(p, "name")));
    }
    std::set<std::string> areas;
    for (const auto& d : std::filesystem::directory_iterator(platform::data().root() / "Image" / "City")) {
        areas.insert(d.path().filename().string());
        areaLabels.insert(label(d.path().filename().string()));
    }
    worldLabels.erase("");
    areaLabels.erase("");
    ASSERT_GT(worldLabels.size(), 10u);
    std::set<std::string> anyLabel = worldLabels;
    anyLabel.insert(areaLabels.begin(), areaLabels.end());

    auto sources = goodsPlaces(onWorldMap);
    int checked = 0;
    std::string failing;
    for (const auto& [id, quest] : quests.items()) {
        const Json& said = words.contains(id) ? words[id] : Json::object();
        std::string questWords = lowered(textOf(said, "description"));
        const Json saidTasks = said.contains("tasks") && said["tasks"].is_array() ? said["tasks"] : Json::array();
        for (const auto& t : saidTasks) questWords += " " + lowered(textOf(t, "description"));
        const Json& tasks = quest["tasks"];
        for (size_t i = 0; i < tasks.size(); ++i) {
            const std::string category = textOf(tasks[i], "category");
            std::string place = textOf(tasks[i], "dungeon");
            if (place.empty()) place = textOf(tasks[i], "map");
            const std::string line = i < saidTasks.size() ? lowered(textOf(saidTasks[i], "description")) : "";
            const std::string task = id + " task " + std::to_string(i);
            ++checked;
            // Goods are named with where they are had, by the maps' labels: the task's own place,
            // or where a foe drops them or a shopkeeper sells them.
            if (category == "get" || category == "buy") {
                std::set<std::string> where;
                if (!label(place).empty()) where.insert(label(place));
                for (const auto& [item, n] : memberOf(tasks[i], "items").items())
                    for (const auto& p : sources[item])
                        if (!label(p).empty()) where.insert(label(p));
                if (!namesOneOf(line + " " + questWords, where.empty() ? worldLabels : where)) {
                    std::string had;
                    for (const auto& w : where) had += (had.empty() ? "" : ", ") + w;
                    failing += "\n  " + task + ": gathers goods and names no place of the world map" +
                               (had.empty() ? std::string() : " they are had at (" + had + ")");
                }
            }
            if (!place.empty()) {
                const bool shown = onWorldMap.count(place) || areas.count(place);
                if (label(place).empty()) failing += "\n  " + task + ": " + place + " has no name";
                else if (!shown && questWords.find(lowered(label(place))) == std::string::npos)
                    failing += "\n  " + task + ": \"" + label(place) + "\" is on no map and its quest never names it";
                continue;
            }
            // People stand in a town or one of its areas.
            if (category == "talk" && !namesOneOf(line + " " + questWords, anyLabel))
                failing += "\n  " + task + ": asks people and names no place they are in";
        }
    }
    RecordProperty("tasksChecked", checked);
    EXPECT_GT(checked, 100);
    EXPECT_TRUE(failing.empty()) << checked << " tasks checked, failing:" << failing;
}

INSTANTIATE_TEST_SUITE_P(Languages, TaskPlaces, ::testing::Values("EN", "ID", "JP"));

// The goods a task asks the hero to gather can be had: a foe drops or yields them, a shop
// sells them or the auction offers them (the shell shields and the far-off customer's order
// asked for carapaces, stingers and fangs that nothing gave).
TEST(TaskGoods, EveryItemAGatherTaskAsksForHasASource) {
    const Json quests = taskJson("Text/Quests.json"), enemies = taskJson("Text/EnemyList.json");
    const Json shops = taskJson("Text/ShopList.json"), auction = taskJson("Text/AuctionList.json");
    ASSERT_TRUE(quests.is_object() && enemies.is_object() && shops.is_object() && auction.is_object());
    std::set<std::string> had;
    for (const auto& [kind, row] : enemies.items())
        for (const char* list : {"droppedItem", "stealableItem", "questGoods"})
            if (row.contains(list) && row[list].is_object())
                for (const auto& [item, rate] : row[list].items())
                    if (rate.is_number() && rate.get<double>() > 0) had.insert(item);
    const Json shopRows = shops.contains("shops") ? shops["shops"] : Json::object();
    for (const auto& [id, shop] : shopRows.items())
        if (shop.contains("items"))
            for (const auto& i : shop["items"]) had.insert(textOf(i, "name"));
    if (auction.contains("item"))
        for (const auto& i : auction["item"]) had.insert(textOf(i, "name"));
    ASSERT_GT(had.size(), 20u);
    int checked = 0;
    std::string failing;
    for (const auto& [id, quest] : quests.items())
        for (const auto& t : quest["tasks"]) {
            const std::string category = textOf(t, "category");
            if ((category != "get" && category != "buy") || !t.contains("items") || !t["items"].is_object()) continue;
            for (const auto& [item, n] : t["items"].items()) {
                ++checked;
                if (!had.count(item)) failing += "\n  " + id + ": " + item;
            }
        }
    EXPECT_GT(checked, 20);
    EXPECT_TRUE(failing.empty()) << checked << " goods checked; no foe, shop or auction gives:" << failing;
}

} // namespace taskplaces
