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

} // namespace
