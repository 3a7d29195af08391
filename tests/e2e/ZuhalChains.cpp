// The story playthrough's checks for Zuhal: the road there from Tariq, the first walk,
// Dunia's rest, the meal, the eating contest and the flashback. Each chain's end and
// its slot loaded from "Continue".
#include "StoryPlaythrough.h"

namespace e2e {

namespace {

const Json& activeOf(const Json& d) { return d["scene"]["QuestManager"]["active"]; }

} // namespace

void StoryPlaythrough::zuhalArrivalEnd(const Dumps& d, const std::string& l) {
    // The road from Tariq ends at Zuhal, whose panel offers "Enter" with the journey's quest on.
    const Json& map = d.at("map");
    ASSERT_TRUE(gameLoaded(map, "Dulshara"));
    EXPECT_EQ(map["scene"]["field"]["worldMap"]["marker"]["lastPlace"], "zuhal");
    EXPECT_EQ(map["scene"]["HUD"]["PlaceHUD"]["panel"]["place"], "zuhal");
    EXPECT_EQ(map["scene"]["HUD"]["PlaceHUD"]["panel"]["button"], "enter");
    EXPECT_EQ(activeOf(map)["to-zuhal"]["currentTask"], "to-zuhal1");
    // The first walk: the square at the gate, the town's page open, a look round with Dunia next.
    const Json& gate = d.at("gate");
    EXPECT_EQ(gate["scene"]["field"]["map"]["name"], "zuhal");
    EXPECT_EQ(gate["scene"]["EventManager"]["running"], nullptr);
    EXPECT_EQ(gate["scene"]["field"]["player"]["x"], 252);
    EXPECT_EQ(gate["scene"]["field"]["player"]["y"], 688);
    EXPECT_EQ(gate["scene"]["HUD"]["RecentTask"]["taskName"], "to-zuhal2");
    bool town = false;
    for (const auto& e : gate["scene"]["HUD"]["PauseMenu"]["pages"]["Book"]["record"]["bookListTown"]) town |= e["id"] == "zuhal";
    EXPECT_TRUE(town);
    // Back from the market Dunia wants a meal: the journey done, the restaurant the next step.
    const Json& square = d.at("square");
    EXPECT_EQ(square["scene"]["field"]["map"]["name"], "zuhal");
    EXPECT_FALSE(activeOf(square).contains("to-zuhal"));
    EXPECT_EQ(square["scene"]["HUD"]["RecentTask"]["taskName"], "eat-minigame1");
    // The champion's challenge: the contest counts down at the table, and is won by taps.
    const Json& table = d.at("table");
    EXPECT_EQ(table["scene"]["field"]["map"]["name"], "restaurant");
    EXPECT_EQ(table["scene"]["HUD"]["MiniGame"]["EatingContest"]["screen"]["phase"], "countdown");
    EXPECT_EQ(table["scene"]["HUD"]["RecentTask"]["taskName"], "eat-minigame2");
    EXPECT_EQ(d.at("won")["scene"]["HUD"]["MiniGame"]["EatingContest"]["screen"]["result"], "win");

    const Json& end = d.at("end");
    EXPECT_EQ(eventLog(end), startedAndEnded({"Zuhal-Start", "Dunia-Tired", "Restaurant-Champ", "Restaurant-Flashback"}));
    EXPECT_EQ(beatsOf(end, "Zuhal-Start"), upTo(6));
    EXPECT_EQ(beatsOf(end, "Dunia-Tired"), upTo(4));
    EXPECT_EQ(beatsOf(end, "Restaurant-Champ"), upTo(11));
    EXPECT_EQ(beatsOf(end, "Restaurant-Flashback"), upTo(8));
    EXPECT_EQ(end["scene"]["ItemManager"]["gold"], d.at("start")["scene"]["ItemManager"]["gold"]) << "the meal is the champion's";
    zuhalArrivalLoaded(end, l);
    expectSaved(1, "Restaurant-Flashback", "restaurant");
}

void StoryPlaythrough::zuhalArrivalLoaded(const Json& loaded, const std::string& l) {
    // At the restaurant's table after the flashback: the journey and the contest done, Hamid's search next.
    EXPECT_EQ(loaded["scene"]["field"]["map"]["name"], "restaurant");
    EXPECT_EQ(loaded["scene"]["field"]["player"]["x"], 790);
    EXPECT_EQ(loaded["scene"]["field"]["player"]["y"], 502);
    EXPECT_EQ(loaded["scene"]["DayTime"]["noonOrNight"], "noon");
    EXPECT_EQ(loaded["scene"]["EventManager"]["running"], nullptr);
    for (const char* e : {"Zuhal-Start", "Dunia-Tired", "Restaurant-Champ", "Restaurant-Flashback"}) EXPECT_TRUE(started(loaded, e)) << e;
    const auto& quests = loaded["scene"]["QuestManager"];
    for (const char* q : {"to-zuhal", "eat-minigame"})
        EXPECT_TRUE(quests["completed"].contains(q) || quests["finished"].contains(q)) << q << " " << quests.dump();
    EXPECT_EQ(quests["active"]["hamid-search"]["currentTask"], "hamid-search");
    EXPECT_EQ(loaded["scene"]["HUD"]["RecentTask"]["taskName"], "hamid-search");
    EXPECT_TRUE(holds(bookChars(loaded), "champion"));
    EXPECT_TRUE(holds(loaded["scene"]["field"]["player"]["djinn"]["djinns"], "fuj"));
    EXPECT_EQ(missingTexts(loaded), std::vector<std::string>{}) << "language " << l;
}

} // namespace e2e
