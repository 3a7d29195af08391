// What a save slot's card shows, read from the record without loading it.
#include <gtest/gtest.h>

#include "Script/Game/SaveSlotCard.h"
#include "Script/Globals.h"
#include "Text/Dictionary.h"

namespace {

using Script::Game::SaveSlotCard;
using json = nlohmann::ordered_json;

// Seconds are cut down, never rounded up: 59 gives "0m" and 3599 gives "59m". From 3600 on the
// minutes are dropped, so 98 hours and 59 minutes read "98h". At 99 hours the text becomes "99+",
// which carries no unit and so reads the same in the languages tried with it.
TEST(TitleLoadPage, PlayTimeShowsMinutesThenHoursThenACapInTheCardsLanguage) {
    struct Case {
        const char* lang;
        double seconds;
        const char* text;
    } cases[] = {{"1", 0, "0m"},     {"1", 59, "0m"},      {"1", 3599, "59m"},    {"1", 3600, "1h"},
                 {"1", 98 * 3600 + 59 * 60, "98h"}, {"1", 99 * 3600, "99+"}, {"1", 1e9, "99+"},
                 {"2", 0, "0分"},    {"2", 3599, "59分"},  {"2", 7200, "2時間"},  {"2", 99 * 3600, "99+"},
                 {"0", 3599, "59m"}, {"0", 3600, "1j"}};
    const std::string before = Script::lang;
    for (auto& c : cases) {
        Script::lang = c.lang;
        // Reset after each change of language, so that the units are not read from a dictionary
        // built for the case before.
        Text::Dictionary::reset();
        EXPECT_EQ(SaveSlotCard::playTimeText(c.seconds), c.text) << c.lang << " " << c.seconds;
    }
    // The language is global and this test has no fixture to restore it; left at "0", it would
    // change the texts later tests read.
    Script::lang = before;
    Text::Dictionary::reset();
}

// Builds a fresh record on each call, so a test may damage its copy freely. The djinn list fills
// the first and the last of six slots, which shows whether the empty ones between them keep their
// place.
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
    // The place is the map's display name, not the raw "dulshara" of the record.
    EXPECT_EQ(s->place, "Dulshara");
    EXPECT_EQ(s->activeDjinns, (std::vector<std::string>{"ziv", "", "", "", "", "azalea"}));
}

// A hostile list of active djinn draws the six slots at most, and a name of no
// djinn an empty slot (each icon it drew would log a missing frame).
TEST(TitleLoadPage, TheCardReadsSixDjinnSlotsAtMostAndOnlyDjinnOfTheTable) {
    json r = completeRecord();
    auto& djinns = r["Player"]["activeDjinns"];
    djinns[1] = "../../x";
    djinns[2] = 7;
    // The list now holds 5006 entries. The bad ones at 1 and 2 must come out as empty slots
    // without moving "azalea" from the sixth.
    for (int i = 0; i < 5000; ++i) djinns.push_back("ziv");
    auto s = SaveSlotCard::summaryOf(r);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->activeDjinns, (std::vector<std::string>{"ziv", "", "", "", "", "azalea"}));
}

// The card shows the name a load would take: one the name field would not
// take (control characters, a direction mark, past its length) is the default.
TEST(TitleLoadPage, TheCardShowsANameAsTheLoadTakesIt) {
    const std::string fallback = Text::D().name("default-player");
    // The NUL name needs its explicit length of 6: built from the bare literal it would end at the
    // NUL and become "Ra", an ordinary name.
    const std::pair<const char*, std::string> names[] = {
        {"a NUL", std::string("Ra\0yan", 6)}, {"an escape", "\x1b[2JRayan"}, {"a newline", "Ra\nyan"},
        {"a right-to-left mark", "\u200FRayan"}, {"10,000 characters", std::string(10000, 'R')}};
    for (auto& [what, name] : names) {
        json r = completeRecord();
        r["Player"]["displayName"] = name;
        auto s = SaveSlotCard::summaryOf(r);
        ASSERT_TRUE(s) << what;
        EXPECT_EQ(s->displayName, fallback) << what;
    }
}

TEST(TitleLoadPage, ARecordMissingAnyValueACardShowsIsIncomplete) {
    const std::vector<std::vector<std::string>> paths = {
        {"PlayTimer"}, {"PlayTimer", "totalElapsedTime"}, {"PlayTimer", "timeStamp"}, {"ItemManager", "gold"},
        {"Player", "displayName"}, {"Player", "lastPosition"}, {"Player", "lastPosition", "map"},
        {"Player", "lastPosition", "type"}, {"Player", "level"}, {"Player", "activeDjinns"}};
    for (auto& path : paths) {
        json r = completeRecord();
        json* at = &r;
        // Stops one key short, so that at is the parent of the value to remove. For Player,
        // lastPosition, map it ends on lastPosition; for the single key PlayTimer it stays on the
        // root.
        for (size_t i = 0; i + 1 < path.size(); ++i) at = &(*at)[path[i]];
        at->erase(path.back());
        EXPECT_TRUE(SaveSlotCard::isNotCompleteState(r)) << path.back();
        // A second, whole record, since r has already lost the key. A boolean is the wrong kind
        // for every path listed, whose values are strings, numbers, objects or a list.
        json wrong = completeRecord();
        at = &wrong;
        for (size_t i = 0; i + 1 < path.size(); ++i) at = &(*at)[path[i]];
        (*at)[path.back()] = true;
        EXPECT_TRUE(SaveSlotCard::isNotCompleteState(wrong)) << path.back() << " of the wrong kind";
    }
    json noPlace = completeRecord();
    noPlace["Player"]["lastPosition"]["map"] = "../appSave";
    EXPECT_TRUE(SaveSlotCard::isNotCompleteState(noPlace)) << "a map without a place row";
    // The untouched record must pass, or a check that refuses everything would satisfy all the
    // expectations above.
    EXPECT_FALSE(SaveSlotCard::isNotCompleteState(completeRecord()));
}

} // namespace
