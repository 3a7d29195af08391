// What a save slot's card shows, read from the record without loading it.
#include <gtest/gtest.h>

#include "Script/Game/SaveSlotCard.h"

namespace {

using Script::Game::SaveSlotCard;
using json = nlohmann::ordered_json;

TEST(TitleLoadPage, PlayTimeShowsMinutesThenHoursThenACap) {
    struct Case {
        double seconds;
        const char* text;
    } cases[] = {{0, "0m"}, {59, "0m"}, {3599, "59m"}, {3600, "1h"}, {98 * 3600 + 59 * 60, "98h"}, {99 * 3600, "99+"}, {1e9, "99+"}};
    for (auto& c : cases) EXPECT_EQ(SaveSlotCard::playTimeText(c.seconds), c.text) << c.seconds;
}

json completeRecord() {
    return json::parse(R"({"PlayTimer": {"totalElapsedTime": 4000, "timeStamp": "27.12.2026 18:00"},
        "ItemManager": {"gold": 1234},
        "Player": {"displayName": "Rayan", "level": 7, "lastPosition": {"map": "dulshara", "type": "City"},
                   "activeDjinns": ["ziv", "", "", "", "", "azalea"]}})");
}

TEST(TitleLoadPage, ACompleteRecordGivesTheCardItsValues) {
    auto s = SaveSlotCard::summaryOf(completeRecord());
    ASSERT_TRUE(s);
    EXPECT_EQ(s->displayName, "Rayan");
    EXPECT_EQ(s->level, 7);
    EXPECT_EQ(s->gold, 1234);
    EXPECT_EQ(s->timeStamp, "27.12.2026 18:00");
    EXPECT_EQ(s->place, "Dulshara");
    EXPECT_EQ(s->activeDjinns, (std::vector<std::string>{"ziv", "", "", "", "", "azalea"}));
}

TEST(TitleLoadPage, ARecordMissingAnyValueACardShowsIsIncomplete) {
    const std::vector<std::vector<std::string>> paths = {
        {"PlayTimer"}, {"PlayTimer", "totalElapsedTime"}, {"PlayTimer", "timeStamp"}, {"ItemManager", "gold"},
        {"Player", "displayName"}, {"Player", "lastPosition"}, {"Player", "lastPosition", "map"},
        {"Player", "lastPosition", "type"}, {"Player", "level"}, {"Player", "activeDjinns"}};
    for (auto& path : paths) {
        json r = completeRecord();
        json* at = &r;
        for (size_t i = 0; i + 1 < path.size(); ++i) at = &(*at)[path[i]];
        at->erase(path.back());
        EXPECT_TRUE(SaveSlotCard::isNotCompleteState(r)) << path.back();
        json wrong = completeRecord();
        at = &wrong;
        for (size_t i = 0; i + 1 < path.size(); ++i) at = &(*at)[path[i]];
        (*at)[path.back()] = true;
        EXPECT_TRUE(SaveSlotCard::isNotCompleteState(wrong)) << path.back() << " of the wrong kind";
    }
    json noPlace = completeRecord();
    noPlace["Player"]["lastPosition"]["map"] = "../appSave";
    EXPECT_TRUE(SaveSlotCard::isNotCompleteState(noPlace)) << "a map without a place row";
    EXPECT_FALSE(SaveSlotCard::isNotCompleteState(completeRecord()));
}

} // namespace
