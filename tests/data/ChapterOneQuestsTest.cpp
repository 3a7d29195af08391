// The main quests of chapter 1 after the evil shaman: each is in the table,
// taken and handed in by itself, and every story event that only starts while
// one of them is active is a task of it (on the task it asks for), so the
// quest is still active when the player reaches that event.
#include <gtest/gtest.h>

#include <string>

#include "platform/DataModules.h"

namespace {

using Json = nlohmann::ordered_json;

// The journal's order of these quests.
const char* const laterQuests[] = {"to-encampment", "azalea-owner", "second-djinn", "quake-cave", "black-market",
                                   "scripture-get", "scripture-appraise", "see-egg", "look-egg", "night-scorpion",
                                   "dunia-tonight", "rescue-dunia", "to-zuhal", "eat-minigame", "hamid-search",
                                   "inn-search", "owner-search", "jameel-found", "back-to-tariq", "ask-sanaz",
                                   "queen-flies", "ziv-search", "aslan-get", "pre-golem", "golem", "destroyed-tariq"};

TEST(ChapterOneQuests, EachIsAMainQuestTakenAndHandedInByItselfAfterSomethingTheStoryReaches) {
    const auto& rows = *platform::data().get("Text.Quests");
    for (const char* id : laterQuests) {
        SCOPED_TRACE(id);
        ASSERT_TRUE(rows.contains(id));
        const Json& row = rows[id];
        EXPECT_EQ(row["isMainQuest"], true);
        EXPECT_EQ(row["activeTrigger"]["auto"], true);
        EXPECT_EQ(row["finishedTrigger"]["auto"], true);
        const Json& at = row["availableTrigger"];
        const bool opened = at["event"].is_string() || at["questFinished"].is_string() || at["questStarted"].is_string();
        EXPECT_TRUE(opened) << "available from the first check, before its story";
    }
}

TEST(ChapterOneQuests, EventsThatNeedAQuestActiveAreItsTasks) {
    const auto& rows = *platform::data().get("Text.Quests");
    struct Need {
        const char *event, *quest, *task; // task: the current task the event asks for, or null
    };
    const Need needs[] = {{"Eggs-Room", "see-egg", nullptr},           {"Eggs-Thief", "see-egg", "see-egg2"},
                          {"Scripture-Binder", "scripture-appraise", nullptr}, {"Dunia-Tired", "to-zuhal", nullptr},
                          {"Kareem-Anger", "back-to-tariq", nullptr}};
    for (const auto& n : needs) {
        SCOPED_TRACE(n.event);
        std::string found;
        for (const auto& t : rows[n.quest]["tasks"])
            if (t.value("eventName", "") == n.event) found = t.value("name", "");
        EXPECT_FALSE(found.empty()) << n.quest << " has no task for it";
        if (n.task) {
            EXPECT_EQ(found, n.task);
        }
    }
}

// A task that waits for a scene the player may skip, or may have played before
// the task came up, would never be done: the quest would hold the story there.
TEST(ChapterOneQuests, NoTaskWaitsForASceneThatMaySkipOrComeFirst) {
    const auto& rows = *platform::data().get("Text.Quests");
    // Sanaz may stay tied up; the antique talk, the sleep before the scorpions and their catch test nothing first.
    const char* const loose[] = {"Mayor-Sanaz", "Eggs-Antique", "Scorpion-Clue", "Scorpion-Catch"};
    for (const auto& [id, row] : rows.items())
        for (const auto& t : row["tasks"])
            for (const char* e : loose) EXPECT_NE(t.value("eventName", ""), e) << id;
}

} // namespace
