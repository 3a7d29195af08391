// The story playthrough's checks for chapter 2: the road to ruined Tariq, the market's door
// and the opening that wakes the hero in the rebels' hall with New Rabab open. Each chain's
// end and its slot loaded from "Continue".
#include "StoryPlaythrough.h"

namespace e2e {

void StoryPlaythrough::newRababOpeningEnd(const Dumps& d, const std::string& l) {
    // Tariq from the world map is the ruined town now, its way back on the task panel.
    const Json& ruins = d.at("ruins");
    ASSERT_TRUE(gameLoaded(ruins, "tariq2"));
    EXPECT_EQ(ruins["scene"]["field"]["section"], "1");
    EXPECT_NEAR(ruins["scene"]["field"]["player"]["x"].get<double>(), 1214, 1);
    EXPECT_NEAR(ruins["scene"]["field"]["player"]["y"].get<double>(), 1044.5, 1);
    EXPECT_EQ(eventLog(ruins), (std::vector<std::pair<std::string, std::string>>{}));
    EXPECT_EQ(ruins["scene"]["QuestManager"]["active"]["destroyed-tariq"]["currentTask"], "destroyed-tariq");
    EXPECT_EQ(ruins["scene"]["HUD"]["RecentTask"]["taskName"], "destroyed-tariq");
    EXPECT_EQ(ruins["scene"]["HUD"]["RecentTask"]["visible"], true);

    const Json& end = d.at("end");
    EXPECT_EQ(eventLog(end), startedAndEnded({"Chapter2-Start"}));
    EXPECT_EQ(beatsOf(end, "Chapter2-Start"), upTo(11));
    const auto& towns = end["scene"]["HUD"]["PauseMenu"]["pages"]["Book"]["record"]["bookListTown"];
    EXPECT_TRUE(std::any_of(towns.begin(), towns.end(), [](const Json& e) { return e["id"] == "new-rabab"; })) << towns.dump();
    newRababOpeningLoaded(end, l);
    expectSaved(2, "Chapter2-Start", "rebellion-HQ");
}

void StoryPlaythrough::newRababOpeningLoaded(const Json& loaded, const std::string& l) {
    // In the rebels' hall at noon, Tariq's ruin behind the hero and New Rabab open; the husband
    // whose letter starts the town's story stands beside him.
    ASSERT_TRUE(gameLoaded(loaded, "rebellion-HQ"));
    EXPECT_EQ(loaded["scene"]["field"]["section"], "2");
    EXPECT_EQ(loaded["scene"]["EventManager"]["running"], nullptr);
    EXPECT_NEAR(loaded["scene"]["field"]["player"]["x"].get<double>(), 2537, 1);
    EXPECT_NEAR(loaded["scene"]["field"]["player"]["y"].get<double>(), 725, 1);
    EXPECT_EQ(loaded["scene"]["DayTime"]["noonOrNight"], "noon");
    EXPECT_TRUE(started(loaded, "Chapter2-Start"));
    const auto& quests = loaded["scene"]["QuestManager"];
    EXPECT_FALSE(quests["active"].contains("destroyed-tariq"));
    EXPECT_EQ(quests["finished"]["destroyed-tariq"]["status"], "finished");
    EXPECT_TRUE(holds(loaded["scene"]["field"]["worldMap"]["openedPlaces"], "new-rabab"));
    const auto& npcs = loaded["scene"]["field"]["npcs"];
    EXPECT_TRUE(std::any_of(npcs.begin(), npcs.end(), [](const Json& n) { return n["alias"] == "Rebel-Husband"; }))
        << npcs.dump();
    EXPECT_EQ(missingTexts(loaded), std::vector<std::string>{}) << "language " << l;
}

} // namespace e2e
