// The rebels' briefing opens the road to Hadjara, whose start opens the circus
// at night: both main quests take and hand in themselves, and each task waits
// for the circus chain's scene that does it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/DataModules.h"

namespace {

using Json = nlohmann::ordered_json;

TEST(CircusQuests, TheBriefingOpensTheRoadAndTheRoadOpensTheCircus) {
    const auto& rows = *platform::data().get("Text.Quests");
    const struct {
        const char *id, *opener, *by;
        std::vector<std::string> tasks;
    } cases[] = {{"hadjara-path", "event", "Hadjara-Clue", {"Circus-Solution", "Circus-End"}},
                 {"circus-clue", "questStarted", "hadjara-path", {"Circus-Start", "Circus-Solution"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        ASSERT_TRUE(rows.contains(c.id));
        const Json& row = rows[c.id];
        EXPECT_EQ(row["isMainQuest"], true);
        EXPECT_EQ(row["canBoast"], false);
        EXPECT_EQ(row["activeTrigger"]["auto"], true);
        EXPECT_EQ(row["finishedTrigger"]["auto"], true);
        EXPECT_EQ(row["availableTrigger"][c.opener], c.by);
        std::vector<std::string> events;
        for (const auto& t : row["tasks"]) {
            EXPECT_EQ(t["category"], "event");
            events.push_back(t.value("eventName", ""));
        }
        EXPECT_EQ(events, c.tasks);
    }
}

// The night visit to Magdalene opens her quest: her talk by day, then the clears of
// the vultures' nest and of the circus ground, each a dungeon the world map opens.
TEST(CircusQuests, MagdalenesQuestRunsFromHerTalkToTheTwoFights) {
    const auto& rows = *platform::data().get("Text.Quests");
    ASSERT_TRUE(rows.contains("free-magdalene"));
    const Json& row = rows["free-magdalene"];
    EXPECT_EQ(row["isMainQuest"], true);
    EXPECT_EQ(row["availableTrigger"]["event"], "Circus-Lady-First");
    EXPECT_EQ(row["activeTrigger"]["auto"], true);
    EXPECT_EQ(row["finishedTrigger"]["auto"], true);
    std::vector<std::string> tasks;
    for (const auto& t : row["tasks"])
        tasks.push_back(t.value("name", "") + " " + t.value("category", "") + " " + t.value("eventName", t.value("dungeon", "")));
    EXPECT_EQ(tasks, (std::vector<std::string>{"free-magdalene1 event Circus-Lady-Second", "free-magdalene2 clear DungeonVulture",
                                               "free-magdalene3 clear DungeonCarnival"}));
    EXPECT_EQ(rows["side-quest-29"]["availableTrigger"]["event"], "Circus-Lady-First");
}

} // namespace
