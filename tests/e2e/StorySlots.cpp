// The story slots' checks: what counts as the same slot, and the pieces that
// together play the whole file.
#include <gtest/gtest.h>

#include <functional>

#include "StorySlots.h"

namespace {

using Json = nlohmann::json;

// A slot and app-wide save in small: the wall clock's fields beside the story's.
Json smallSlot() {
    return Json::parse(R"({
        "PlayTimer": {"timeStamp": "2026/12/30 02:59:15", "totalElapsedTime": 5},
        "QuestManager": {"active": {"nightjar": {"activeTimeStamp": 1798599555.0, "currentTaskIndex": 2}}},
        "ItemManager": {"items": [{"name": "Potion", "num": 3, "time": 10.0}]},
        "Player": {"gold": 50, "time": 1},
        "IndependentSave": {"rubyDispenserLastUpdateDays": 754074}})");
}

TEST(StorySlots, AWrittenSlotDiffersFromTheKeptOneInTheStorysFieldsNotInTheWallClocks) {
    const struct {
        const char* what;
        std::function<void(Json&)> edit;
        std::vector<std::string> told;
    } cases[] = {
        {"another run's clock", [](Json& s) {
             s["PlayTimer"] = {{"timeStamp", "2026/12/31 08:00:00"}, {"totalElapsedTime", 9}};
             s["QuestManager"]["active"]["nightjar"]["activeTimeStamp"] = 1798700000.0;
             s["ItemManager"]["items"][0]["time"] = 12.0;
             s["IndependentSave"]["rubyDispenserLastUpdateDays"] = 754075;
         }, {}},
        {"more gold", [](Json& s) { s["Player"]["gold"] = 60; }, {"/Player/gold: kept 50, written 60"}},
        {"a field of the story's named like the clock's", [](Json& s) { s["Player"]["time"] = 2; }, {"/Player/time: kept 1, written 2"}},
        {"a task further", [](Json& s) { s["QuestManager"]["active"]["nightjar"]["currentTaskIndex"] = 3; },
         {"/QuestManager/active/nightjar/currentTaskIndex: kept 2, written 3"}},
        {"an item more", [](Json& s) { s["ItemManager"]["items"].push_back({{"name", "Dagger"}, {"num", 1}, {"time", 11.0}}); },
         {"/ItemManager/items: kept 1 entries, written 2"}},
        {"a quest dropped and another taken", [](Json& s) {
             s["QuestManager"]["active"].erase("nightjar");
             s["QuestManager"]["active"]["armadillo"] = {{"currentTaskIndex", 0}};
         }, {R"(/QuestManager/active/nightjar: kept {"activeTimeStamp":1798599555.0,"currentTaskIndex":2}, not written)",
             R"(/QuestManager/active/armadillo: not kept, written {"currentTaskIndex":0})"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Json written = smallSlot();
        c.edit(written);
        EXPECT_EQ(e2e::documentDifferences(smallSlot(), written), c.told);
    }
}

// In each language the pieces play every chain of the file once, in order, each
// piece but the last ending at a kept chain, whose slot the next one starts from.
TEST(StorySlots, ThePiecesPlayEveryChainOfTheFileOnceInEachLanguage) {
    const auto chains = e2e::readPlaythrough(std::string(MIRAGE_SOURCE_DIR) + "/tests/e2e/Playthrough.txt");
    const auto pieces = e2e::playthroughPieces();
    for (const char* lang : {"0", "1", "2"}) {
        SCOPED_TRACE(lang);
        size_t next = 0;
        for (const auto& p : pieces) {
            if (p.lang != lang) continue;
            EXPECT_EQ(p.error, "");
            EXPECT_EQ(p.first, next);
            EXPECT_EQ(p.name, chains.at(p.first).name);
            if (p.last + 1 < chains.size()) {
                EXPECT_TRUE(chains[p.last].kept) << chains[p.last].name;
            }
            next = p.last + 1;
        }
        EXPECT_EQ(next, chains.size());
    }
}

} // namespace
