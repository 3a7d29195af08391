// A step a player must take where nothing else points to it is named by the task
// panel's words: the place whose trigger starts the task's scene, by the word its
// name on the map adds to the town's, in each language.
#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "Script/Globals.h"
#include "Text/Dictionary.h"
#include "Text/Localized.h"
#include "Text/TownList.h"
#include "platform/DataModules.h"

namespace {

using Json = nlohmann::json;

Json read(const std::string& rel) {
    std::ifstream in(platform::data().root() / rel);
    return Json::parse(in, nullptr, false);
}

// Whether the map, section by section, has a trigger or a door that starts `event`.
bool startsThere(const Json& map, const std::string& event) {
    const auto names = [&](const Json& r) { return r.is_object() && r.contains("eventTrigger") && r["eventTrigger"] == event; };
    for (const char* list : {"eventTrigger", "npc"})
        if (map.contains(list) && map[list].is_array())
            for (const auto& r : map[list])
                if (names(r)) return true;
    if (!map.contains("portal") || !map["portal"].is_object()) return false;
    for (const auto& byKey : map["portal"])
        for (const auto& byId : byKey)
            for (const auto& p : byId)
                if (names(p)) return true;
    return false;
}

TEST(StepWords, TheTaskOfAStepFoundOnlyByWalkingNamesThePlaceThatStartsIt) {
    const struct {
        const char *quest, *event, *map, *town;
        int task;
    } cases[] = {
        // Dunia tires once the hero comes back out of the bazaar to the square.
        {"to-zuhal", "Dunia-Tired", "zuhal-market", "zuhal", 1},
        // The champion is met by walking into the restaurant's room, past its door.
        {"eat-minigame", "Restaurant-Champ", "restaurant", "zuhal", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.quest);
        const Json quest = read("Text/Quests.json")[c.quest];
        ASSERT_TRUE(quest.is_object());
        ASSERT_EQ(quest["tasks"][c.task].value("eventName", ""), c.event) << "the task waits on the scene";
        ASSERT_TRUE(startsThere(read(std::string("Image/City/") + c.map + "/" + c.map + ".json"), c.event));
        for (const char* lang : {"EN", "ID", "JP"}) {
            SCOPED_TRACE(lang);
            std::string lower = lang;
            for (auto& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
            const Json towns = read(std::string("Text/") + lang + "/TownList-Localized-" + lower + ".json");
            const Json words = read(std::string("Text/") + lang + "/Quests-Localized-" + lower + ".json");
            std::string place = towns[c.map].value("displayName", "");
            const std::string town = towns[c.town].value("displayName", "");
            ASSERT_FALSE(place.empty());
            // The place's own word: its name less the town's name and the joins around it.
            for (const std::string& cut : {town, std::string("の"), std::string(" ")})
                for (auto at = place.find(cut); !cut.empty() && at != std::string::npos; at = place.find(cut)) place.erase(at, cut.size());
            std::string task = words[c.quest]["tasks"][c.task].value("description", "");
            auto fold = [](std::string s) {
                for (auto& ch : s) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
                return s;
            };
            EXPECT_NE(fold(task).find(fold(place)), std::string::npos) << "\"" << task << "\" does not name " << place;
        }
    }
}

// Where one main quest ends and the next scene is found only by walking, the quest goes on
// with a task that waits on that scene, so the panel always says where to go: home to Tariq
// after the cave of flies, out of the inventor's house after the cardinal.
TEST(StepWords, AMainQuestWaitsOnTheSceneThatFollowsTheEndOfTheLast) {
    const Json quests = read("Text/Quests.json");
    ASSERT_TRUE(quests.is_object());
    const struct {
        const char *after, *next;
    } gaps[] = {{"QueenFlies-End", "Ziv-Stolen"}, {"Hadjara-End", "Hadjara-Again"}};
    for (const auto& g : gaps) {
        SCOPED_TRACE(g.next);
        bool waits = false;
        for (const auto& [id, q] : quests.items()) {
            if (!q.value("isMainQuest", false)) continue;
            const Json& tasks = q["tasks"];
            for (size_t i = 0; i < tasks.size(); ++i) {
                if (tasks[i].value("eventName", "") != g.next) continue;
                const bool afterTask = i > 0 && tasks[i - 1].value("eventName", "") == g.after;
                const bool takenThen = i == 0 && q["availableTrigger"].value("event", "") == g.after;
                waits = waits || afterTask || takenThen;
            }
        }
        EXPECT_TRUE(waits) << "no main quest is under way between " << g.after << " and " << g.next;
    }
}

} // namespace

// A task's place that the world map shows inside another (the co-op's burrow under Tariq, a
// quarter of Zuhal) is named with that place's label; a place of its own on the map, alone.
TEST(StepWords, ATaskNamesAPlaceReachedThroughAnotherWithTheWorldMapsLabel) {
    const struct {
        const char* place;
        const char* lang;
        const char* named;
    } cases[] = {
        {"DungeonCoop", "0", "Sarang Kalajengking, Tariq"}, {"DungeonCoop", "1", "Scorpion Nest, Tariq"}, {"DungeonCoop", "2", "タリクのサソリの巣"},
        {"DungeonToad", "1", "Toad Marsh"},           {"tariq-market", "1", "Tariq Market"},        {"zuhal-oasis", "2", "ズハルのオアシス"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.place) + " in language " + c.lang);
        Script::lang = c.lang;
        Text::Dictionary::reset();
        Text::resetTextSelectors();
        Text::TownList::instance().reload();
        EXPECT_EQ(Text::TownList::instance().taskPlaceName(c.place), c.named);
    }
    Script::lang = "1";
    Text::Dictionary::reset();
    Text::resetTextSelectors();
    Text::TownList::instance().reload();
}
