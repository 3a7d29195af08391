// The side-quest and random-quest rows of the quest table: every title, story
// text and dialog line is there in each language, and everything a row names
// (NPC placed by a town's map, item, place, map, story event, quest) exists, or
// is one of the two names nothing provides (listed with what follows from it).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>

#include "Script/Game/Events/EventList.h"
#include "Script/Globals.h"
#include "Text/Localized.h"
#include "Text/Quests.h"
#include "platform/DataModules.h"
#include "platform/Files.h"
#include "LaterChapters.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;
using namespace laterchapters;

// Gives 45 ids: side-quest-1 to side-quest-40, then RandomQuest1 to RandomQuest5, with no zero
// padding. The tests below look rows up by these exact strings, and the last one uses the same
// list to leave these rows out, so a new side quest is covered here only once the upper bound is
// raised.
std::vector<std::string> sideQuestIds() {
    std::vector<std::string> ids;
    for (int n = 1; n <= 40; ++n) ids.push_back("side-quest-" + std::to_string(n));
    for (int n = 1; n <= 5; ++n) ids.push_back("RandomQuest" + std::to_string(n));
    return ids;
}

// An unknown module gives an empty object instead of a null pointer, so callers can go straight to
// contains() and report a plain failure. The fallback is static because the function returns a
// reference.
const Json& module(const char* name) {
    auto m = platform::data().get(name);
    static const Json empty = Json::object();
    return m ? *m : empty;
}

// Every NPC alias a map places (the sprite name stands for a missing alias).
std::set<std::string> placedAliases() {
    std::set<std::string> out;
    for (const char* folder : {"City", "Battle"}) {
        const fs::path root = fs::path(MIRAGE_DATA_DIR) / "Image" / folder;
        if (!fs::exists(root)) continue;
        // The walk is recursive because a map's file sits in a folder of its own below City or
        // Battle.
        for (auto& e : fs::recursive_directory_iterator(root)) {
            if (e.path().extension() != ".json") continue;
            auto r = platform::readJsonFile(e.path());
            // Files that don't parse, or whose top level is no object, are passed over; an NPC
            // placed only in such a file then shows up later as one that no map places.
            if (!r.value || !r.value->is_object()) continue;
            // A map without an npc list yields an empty array here, so it adds nothing.
            for (const auto& n : r.value->value("npc", nlohmann::json::array()))
                out.insert(n.value("alias", n.value("name", std::string())));
        }
    }
    return out;
}

// A map counts as present when its folder holds a file of the same name, for instance
// City/tariq/tariq.json; a folder alone is not enough.
bool mapExists(const std::string& name) {
    for (const char* folder : {"City", "Battle"})
        if (fs::exists(fs::path(MIRAGE_DATA_DIR) / "Image" / folder / name / (name + ".json"))) return true;
    return false;
}

// A row's names by kind, read from the raw table.
struct Names {
    // Sets, so a name that several tasks of one row repeat is checked and reported once per row.
    std::set<std::string> npcs, items, places, maps, events, quests;
};

// Gathers by kind what one row refers to, without judging whether it exists; the test below does
// that. The row is const, and operator[] on a const object must not be given a missing key, so
// optional keys are tested with contains() first. The keys read without that test (the triggers,
// reward, tasks, and the three in availableTrigger) have to be in every row, though those three
// may be null.
Names namesOf(const Json& row) {
    Names n;
    const Json& at = row["availableTrigger"];
    for (const char* k : {"questStarted", "questFinished"})
        if (at[k].is_string()) n.quests.insert(at[k].get<std::string>());
    if (at["event"].is_string()) n.events.insert(at["event"].get<std::string>());
    for (const char* t : {"activeTrigger", "finishedTrigger"})
        if (row[t].contains("npc") && row[t]["npc"].is_string()) n.npcs.insert(row[t]["npc"].get<std::string>());
    if (row["finishedTrigger"].contains("place") && row["finishedTrigger"]["place"].is_string())
        n.places.insert(row["finishedTrigger"]["place"].get<std::string>());
    // The item names are the keys; the counts are not looked at.
    for (const auto& [item, count] : row["reward"]["items"].items()) n.items.insert(item);
    for (const auto& task : row["tasks"]) {
        if (task.contains("items") && task["items"].is_object())
            for (const auto& [item, count] : task["items"].items()) n.items.insert(item);
        for (const char* k : {"dungeon", "map"})
            if (task.contains(k) && task[k].is_string()) {
                // The name goes into both sets unless the task is a buy task: a dungeon must then
                // have a row in the town list and also a map, while a buy task's town needs the
                // row alone.
                n.places.insert(task[k].get<std::string>());
                // A buy task's dungeon has no reader and names a town.
                if (task.value("category", "") != "buy") n.maps.insert(task[k].get<std::string>());
            }
        if (task.contains("eventName") && task["eventName"].is_string()) n.events.insert(task["eventName"].get<std::string>());
        // Talk targets are keyed by NPC alias, so each key must match an alias that
        // placedAliases() found.
        if (task.contains("talkto") && task["talkto"].is_object())
            for (const auto& [alias, flag] : task["talkto"].items()) n.npcs.insert(alias);
    }
    return n;
}

TEST(SideQuestRows, EveryNameARowGivesExistsOrIsListedAsProvidedByNothing) {
    const Json& quests = module("Text.Quests");
    const Json& items = module("Text.ItemList");
    const Json& places = module("Text.TownList");
    const auto aliases = placedAliases();
    // Pools the NPC, map, event and quest names of all rows for the two closing loops, which catch
    // list entries that no row mentions any more.
    std::set<std::string> used;
    for (const auto& id : sideQuestIds()) {
        SCOPED_TRACE(id);
        // Must stop the test here, since indexing the const table with a missing id is not
        // allowed.
        ASSERT_TRUE(quests.contains(id));
        const Names n = namesOf(quests[id]);
        for (const auto& a : n.npcs) {
            used.insert(a);
            EXPECT_TRUE(aliases.count(a)) << "no map places the NPC " << a;
        }
        for (const auto& i : n.items) EXPECT_TRUE(items.contains(i)) << "no item " << i;
        for (const auto& p : n.places) EXPECT_TRUE(places.contains(p)) << "no place " << p;
        for (const auto& m : n.maps) {
            used.insert(m);
            // Comparing two bools for inequality demands exactly one of them. Present and unlisted
            // passes, absent and listed passes; absent and unlisted is a broken name, and present
            // and listed is a stale entry. Adding a listed map therefore means taking it off
            // laterMaps in the same change.
            EXPECT_NE(mapExists(m), listed(laterMaps, m)) << "a map " << m << " exists or is listed as missing, not both";
        }
        for (const auto& e : n.events) {
            used.insert(e);
            // The same either-or rule as for maps. The cast turns the lookup's result into a bool
            // so that it compares with listed().
            EXPECT_NE(static_cast<bool>(Script::Game::Events::findEventModule(e)), listed(laterEvents, e))
                << "a story event " << e << " exists or is listed as missing, not both";
        }
        for (const auto& q : n.quests) {
            used.insert(q);
            EXPECT_TRUE(quests.contains(q)) << "no quest " << q;
        }
    }
    // The lists above only hold what the rows name.
    for (const auto& l : laterEvents) EXPECT_TRUE(used.count(l.name)) << l.name;
    for (const auto& l : laterMaps) EXPECT_TRUE(used.count(l.name)) << l.name;
}

// Kana and kanji are three-byte UTF-8 sequences led by 0xE3 to 0xE9.
bool hasJapanese(const std::string& s) {
    // The loop variable has to be unsigned: where char is signed, a byte such as 0xE3 would be
    // negative and the range test would never hold. One lead byte is enough, so あ (E3 81 82) gives
    // true, while é (C3 A9) gives false.
    for (unsigned char c : s)
        if (c >= 0xE3 && c <= 0xE9) return true;
    return false;
}

class SideQuestTexts : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        // The language is set before both resets, so that texts fetched after them are chosen for
        // the new value.
        Script::lang = GetParam();
        Text::resetTextSelectors();
        Text::Quests::reset();
    }
    void TearDown() override {
        // The language is a global shared with the other tests of the program, so it goes back to
        // "1" and the texts are reset again.
        Script::lang = "1";
        Text::resetTextSelectors();
        Text::Quests::reset();
    }
    // A text in the script of its language: Japanese only in Japanese.
    void expectText(const Json& v, const std::string& what) const {
        // A failed ASSERT leaves this helper only; the calling test carries on with its next text.
        // It also keeps get() below from throwing on a value that is no string.
        ASSERT_TRUE(v.is_string()) << what;
        const std::string s = v.get<std::string>();
        EXPECT_FALSE(s.empty()) << what;
        EXPECT_EQ(s.find("$QUESTS$"), std::string::npos) << what;
        EXPECT_EQ(s.find("#NAME:"), std::string::npos) << what << ": " << s;
        // Parameter "2" requires at least one Japanese character, and "0" and "1" forbid any, so a
        // text left in the wrong language fails on one side or the other.
        if (std::string(GetParam()) == "2") {
            EXPECT_TRUE(hasJapanese(s)) << what << ": " << s;
        } else {
            EXPECT_FALSE(hasJapanese(s)) << what << ": " << s;
        }
    }
    // Takes an object of line arrays and numbers the lines from 1 in its messages, so index 0
    // under a key is reported as #1.
    void expectLines(const Json& lists, const std::string& what) const {
        for (const auto& [key, list] : lists.items())
            for (size_t i = 0; i < list.size(); ++i) {
                const Json& line = list[i];
                const std::string at = what + " " + key + " #" + std::to_string(i + 1);
                // Six dots hold no Japanese character, so without this skip the line would fail
                // under language "2".
                if (line.value("text", "") == "......") continue; // a placeholder
                expectText(line["text"], at);
                // A speaker's name is optional and is checked only for a leftover marker, not for
                // its script.
                if (line.contains("name") && line["name"].is_string()) {
                    EXPECT_EQ(line["name"].get<std::string>().find("#NAME:"), std::string::npos) << at;
                }
            }
    }
};

TEST_P(SideQuestTexts, EveryTitleStoryAndLineIsWrittenInTheLanguage) {
    const Json& rows = Text::Quests::rows();
    for (const auto& id : sideQuestIds()) {
        SCOPED_TRACE(id);
        ASSERT_TRUE(rows.contains(id));
        const Json& row = rows[id];
        expectText(row["displayName"], "title");
        expectText(row["description"], "story");
        // Searching backwards from position 0 can match only at the start, which makes this a
        // prefix test.
        const bool isRandom = id.rfind("RandomQuest", 0) == 0;
        // Random quests still have their title, story and task descriptions checked above and
        // below; only their dialog lines are exempt.
        for (size_t e = 0; e < row["dialogs"].size(); ++e)
            if (!isRandom) expectLines(row["dialogs"][e], "entry " + std::to_string(e + 1));
        for (const auto& task : row["tasks"]) {
            if (task.contains("description")) expectText(task["description"], task.value("name", "") + " line");
            // The random quest's inline line is the same in every language.
            if (task.contains("dialogs") && !isRandom) expectLines(task["dialogs"], task.value("name", "") + " talk");
        }
        if (row["finishedTrigger"].contains("npcName") && row["finishedTrigger"]["npcName"].is_string()) {
            const std::string name = row["finishedTrigger"]["npcName"].get<std::string>();
            EXPECT_EQ(name.find("#NAME:"), std::string::npos) << name;
        }
    }
}

// The talks of the other quests, the story's and those the side quests name (the
// armadillo, the co-op), are written the same way.
TEST_P(SideQuestTexts, EveryOtherQuestsTalksAreWrittenInTheLanguage) {
    const auto ids = sideQuestIds();
    size_t talks = 0;
    for (const auto& [id, row] : Text::Quests::rows().items()) {
        if (std::find(ids.begin(), ids.end(), id) != ids.end()) continue;
        SCOPED_TRACE(id);
        for (size_t e = 0; e < row["dialogs"].size(); ++e, ++talks) expectLines(row["dialogs"][e], "entry " + std::to_string(e + 1));
        for (const auto& task : row["tasks"])
            if (task.contains("dialogs")) {
                expectLines(task["dialogs"], task.value("name", "") + " talk");
                ++talks;
            }
    }
    // Guards against passing without having checked anything, for example if the filter above
    // skipped every row. Each dialogs entry and each task talk counts as one.
    EXPECT_GT(talks, 10u);
}

INSTANTIATE_TEST_SUITE_P(EachLanguage, SideQuestTexts, ::testing::Values("0", "1", "2"));

} // namespace
