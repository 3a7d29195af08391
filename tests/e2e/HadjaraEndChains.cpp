// The story playthrough's checks for Hadjara's last chains: the inventor's hidden button and
// his talk in the workshop, with the cardinal's men at his door after it; the Valley of Death's
// handle, vent and pipe down to the gas tank; the ambush on the road back and the teacher's
// price in the temple; and the night of the capture: the rewards taken, the market's armour
// and potions bought, the talk with Lila, the cardinal in the house, the summit and the flight,
// the temple top fought up to the cardinal, his fall and the rebels' council. Each chain's end
// and its slot loaded from "Continue".
#include "ChainState.h"
#include "StoryPlaythrough.h"

namespace e2e {

namespace {

// The slots the chains save in, each another than the one it loaded.
constexpr int kInventorSlot = 3, kValleySlot = 1, kPaymentSlot = 2, kCaptureSlot = 3;

using Log = std::vector<std::pair<std::string, std::string>>;

int guardsAtTheDoor(const Json& d) {
    int n = 0;
    for (const auto& npc : d["scene"]["field"]["npcs"]) n += npc["alias"] == "Guard-Inventor";
    return n;
}

// A quest whose last task is done with its reward waiting on the quest page.
bool rewardWaits(const Json& d, const std::string& quest) { return d["scene"]["QuestManager"]["completed"].contains(quest); }

} // namespace

void StoryPlaythrough::inventorEnd(const Dumps& d, const std::string& l) {
    // From the cave into the town and up to the quarter: nobody guards the inventor's door yet.
    const Json& quarter = d.at("quarter");
    ASSERT_TRUE(gameLoaded(quarter, "hadjara-residential"));
    EXPECT_EQ(guardsAtTheDoor(quarter), 0) << "nobody guards his door before the talk";
    EXPECT_EQ(panelTask(quarter), "inventor-start1") << "the inventor's house is the step the panel shows";
    const Json& house = d.at("house");
    ASSERT_TRUE(gameLoaded(house, "hadjara-inventor"));
    EXPECT_EQ(house["scene"]["field"]["section"], "1");
    EXPECT_EQ(eventLog(house), Log{});
    // What he must use is drawn and marked: the loose board over the hidden button, the quest mark over it.
    for (const char* shown : {"decor-highland-hatch-0", "storyMark"})
        EXPECT_TRUE(findNode(house["display"], [&](const Json& o) { return o.value("name", "") == shown && o.value("visible", false); }))
            << shown;
    // The button under the loose board pressed: the house rumbles, and the old man is the next step.
    EXPECT_EQ(runningEvent(d.at("pressing")), "Button-Inventor");
    const Json& pressed = d.at("pressed");
    EXPECT_EQ(eventLog(pressed), startedAndEnded({"Button-Inventor"}));
    EXPECT_EQ(beatsOf(pressed, "Button-Inventor"), upTo(3));
    EXPECT_EQ(taskOf(pressed, "inventor-start"), "inventor-start2");
    EXPECT_EQ(panelTask(pressed), "inventor-start2");
    // Through the secret door into the workshop, and a step toward the bench: his talk.
    const Json& workshop = d.at("workshop");
    ASSERT_TRUE(gameLoaded(workshop, "hadjara-inventor"));
    EXPECT_EQ(workshop["scene"]["field"]["section"], "3");
    EXPECT_EQ(runningEvent(d.at("talk")), "Hadjara-Inventor");

    const Json& end = d.at("end");
    EXPECT_EQ(eventLog(end), startedAndEnded({"Button-Inventor", "Hadjara-Inventor"}));
    EXPECT_EQ(beatsOf(end, "Hadjara-Inventor"), upTo(8));
    EXPECT_TRUE(rewardWaits(end, "inventor-start"));
    EXPECT_EQ(guardsAtTheDoor(end), 2) << "two soldiers posted at the inventor's door";
    inventorLoaded(end, l);
    expectSaved(kInventorSlot, "Hadjara-Inventor", "hadjara-residential");
}

void StoryPlaythrough::inventorLoaded(const Json& loaded, const std::string& l) {
    // In the quarter's street after his talk, the valley open and its tank the step on the panel.
    ASSERT_TRUE(gameLoaded(loaded, "hadjara-residential"));
    EXPECT_EQ(loaded["scene"]["field"]["section"], "1");
    EXPECT_EQ(runningEvent(loaded), "none");
    for (const char* e : {"Button-Inventor", "Hadjara-Inventor"}) EXPECT_TRUE(started(loaded, e)) << e;
    EXPECT_EQ(taskOf(loaded, "inventor-start"), "not active");
    EXPECT_EQ(taskOf(loaded, "inventor-gas"), "inventor-gas1");
    EXPECT_EQ(panelTask(loaded), "inventor-gas1") << "the valley's tank is the step the panel shows";
    EXPECT_EQ(missingTexts(loaded), std::vector<std::string>{}) << "language " << l;
}

void StoryPlaythrough::valleyOfDeathEnd(const Dumps& d, const std::string& l) {
    // Out of the town onto the world map: the inventor's errand has opened the valley.
    const Json& map = d.at("map");
    ASSERT_TRUE(gameLoaded(map, "Dulshara"));
    EXPECT_TRUE(holds(map["scene"]["field"]["worldMap"]["openedPlaces"], "DungeonDeath")) << "the errand opens the valley";
    EXPECT_EQ(panelTask(map), "inventor-gas1") << "the valley's tank is the step the panel shows";
    const Json& inside = d.at("inside");
    ASSERT_TRUE(gameLoaded(inside, "DungeonDeath"));
    EXPECT_EQ(inside["scene"]["field"]["section"], "1");
    EXPECT_EQ(eventLog(inside), Log{});
    EXPECT_EQ(taskOf(inside, "inventor-gas"), "inventor-gas1");
    // The handle taken in the long hall: the pick-up leaves him in the hall beyond it.
    const Json& handle = d.at("handle");
    ASSERT_TRUE(gameLoaded(handle, "DungeonDeath"));
    EXPECT_EQ(handle["scene"]["field"]["section"], "6");
    EXPECT_EQ(eventLog(handle), startedAndEnded({"DungeonDeath3-Pick"}));
    EXPECT_EQ(beatsOf(handle, "DungeonDeath3-Pick"), upTo(1));
    // At the third vent the socket takes the valve now.
    const Json& vent = d.at("ventRoom");
    EXPECT_EQ(vent["scene"]["field"]["section"], "7");
    EXPECT_EQ(vent["scene"]["field"]["player"]["actionIndicator"], "hidden-Death3-valve");
    // The pipe's end: the hall past the vent room.
    const Json& beyond = d.at("beyond");
    ASSERT_TRUE(gameLoaded(beyond, "DungeonDeath"));
    EXPECT_EQ(beyond["scene"]["field"]["section"], "8");
    EXPECT_EQ(runningEvent(beyond), "none");
    EXPECT_EQ(eventLog(beyond), startedAndEnded({"DungeonDeath3-Pick", "DungeonDeath3-Recurrent"}));
    EXPECT_EQ(beatsOf(beyond, "DungeonDeath3-Recurrent"), upTo(4));
    EXPECT_EQ(d.at("lastHall")["scene"]["field"]["section"], "11") << "the passage's door takes him to the tank's hall";

    // The tank struck, then the world map at the valley: the temple is the next step.
    const Json& end = d.at("end");
    EXPECT_EQ(eventLog(end), startedAndEnded({"DungeonDeath3-Pick", "DungeonDeath3-Recurrent", "Hadjara-Gas"}));
    EXPECT_EQ(beatsOf(end, "Hadjara-Gas"), upTo(8));
    EXPECT_TRUE(rewardWaits(end, "inventor-gas")) << "the tank is broken";
    valleyOfDeathLoaded(end, l);
    expectSaved(kValleySlot, "Hadjara-Gas", "Dulshara");
}

void StoryPlaythrough::valleyOfDeathLoaded(const Json& loaded, const std::string& l) {
    ASSERT_TRUE(gameLoaded(loaded, "Dulshara"));
    EXPECT_EQ(runningEvent(loaded), "none");
    EXPECT_EQ(loaded["scene"]["field"]["worldMap"]["marker"]["lastPlace"], "DungeonDeath");
    for (const char* e : {"DungeonDeath3-Pick", "DungeonDeath3-Recurrent", "Hadjara-Gas"}) EXPECT_TRUE(started(loaded, e)) << e;
    EXPECT_EQ(taskOf(loaded, "inventor-gas"), "not active");
    EXPECT_EQ(taskOf(loaded, "stop-blizzard"), "stop-blizzard1");
    EXPECT_EQ(panelTask(loaded), "stop-blizzard1") << "the temple is the step the panel shows";
    EXPECT_EQ(missingTexts(loaded), std::vector<std::string>{}) << "language " << l;
}

void StoryPlaythrough::templePaymentEnd(const Dumps& d, const std::string& l) {
    // The soldier on the walker's heels catches him on the way: his squad's yard, fought clear.
    const Json& ambush = d.at("ambush");
    ASSERT_TRUE(gameLoaded(ambush));
    EXPECT_EQ(ambush["scene"]["field"]["current"].get<std::string>().rfind("RandomSoldierDungeon", 0), 0u);
    EXPECT_FALSE(ambush["scene"]["field"]["enemies"].empty());
    const Json& back = d.at("back");
    ASSERT_TRUE(gameLoaded(back, "Dulshara"));
    EXPECT_EQ(back["scene"]["field"]["worldMap"]["marker"]["lastPlace"], "hadjara") << "the ambush fought, at the town";
    ASSERT_TRUE(gameLoaded(d.at("town"), "hadjara"));
    const Json& gate = d.at("gate");
    ASSERT_TRUE(gameLoaded(gate, "hadjara-temple"));
    EXPECT_EQ(gate["scene"]["field"]["section"], "1");
    EXPECT_EQ(eventLog(gate), Log{});
    const Json& talk = d.at("talk");
    EXPECT_EQ(runningEvent(talk), "Hadjara-Temple-Payment");
    EXPECT_EQ(talk["scene"]["field"]["section"], "3") << "the talk plays in the back room";

    const Json& end = d.at("end");
    EXPECT_EQ(eventLog(end), startedAndEnded({"Hadjara-Temple-Payment"}));
    EXPECT_EQ(beatsOf(end, "Hadjara-Temple-Payment"), upTo(8));
    templePaymentLoaded(end, l);
    expectSaved(kPaymentSlot, "Hadjara-Temple-Payment", "hadjara-temple");
}

void StoryPlaythrough::templePaymentLoaded(const Json& loaded, const std::string& l) {
    // In the temple's hall after the teacher's price, Lila at the inventor's house the next step.
    ASSERT_TRUE(gameLoaded(loaded, "hadjara-temple"));
    EXPECT_EQ(loaded["scene"]["field"]["section"], "1");
    EXPECT_EQ(runningEvent(loaded), "none");
    EXPECT_TRUE(started(loaded, "Hadjara-Temple-Payment"));
    EXPECT_EQ(taskOf(loaded, "stop-blizzard"), "stop-blizzard2");
    EXPECT_EQ(panelTask(loaded), "stop-blizzard2") << "Lila at the inventor's house is the step the panel shows";
    EXPECT_FALSE(loaded["scene"]["QuestManager"]["available"].contains("side-quest-32"));
    EXPECT_EQ(missingTexts(loaded), std::vector<std::string>{}) << "language " << l;
}

void StoryPlaythrough::captureAndCardinalEnd(const Dumps& d, const std::string& l) {
    // Before the night a player takes every waiting reward, spends his points and arms himself.
    const Json &hall = d.at("hall"), &claimed = d.at("claimed"), &bought = d.at("bought");
    EXPECT_FALSE(hall["scene"]["QuestManager"]["completed"].empty()) << "rewards wait on the quest page";
    EXPECT_TRUE(claimed["scene"]["QuestManager"]["completed"].empty()) << "every reward taken";
    EXPECT_GT(claimed["scene"]["ItemManager"]["gold"].get<double>(), hall["scene"]["ItemManager"]["gold"].get<double>());
    EXPECT_EQ(claimed["scene"]["field"]["player"]["statPoint"], 0) << "his points spent";
    EXPECT_LT(bought["scene"]["ItemManager"]["gold"].get<double>(), claimed["scene"]["ItemManager"]["gold"].get<double>());
    const auto& worn = bought["scene"]["field"]["player"]["equipments"];
    EXPECT_FALSE(hall["scene"]["field"]["player"]["equipments"].contains("amulet"));
    EXPECT_TRUE(worn.contains("amulet")) << "the armourer's seal worn: " << worn.dump();
    const auto& atHand = bought["scene"]["HUD"]["Actions"]["slotBtns"]["slots"][0]["item"];
    EXPECT_EQ(atHand.is_object() ? atHand.value("name", "") : "", "red-pot5") << "the grocer's potions at hand";

    // Below the inventor's door, with no guards at it since the tank: the talk with Lila.
    const Json& talk = d.at("talk");
    ASSERT_TRUE(gameLoaded(talk, "hadjara-residential"));
    EXPECT_EQ(runningEvent(talk), "Hadjara-Into-Capture");
    EXPECT_EQ(talk["scene"]["Camera"]["weather"], "snowstorm") << "the town's streets lie under the storm";
    const Json& talked = d.at("talked");
    EXPECT_EQ(eventLog(talked), startedAndEnded({"Hadjara-Into-Capture"}));
    EXPECT_EQ(guardsAtTheDoor(talked), 0);
    EXPECT_EQ(panelTask(talked), "stop-blizzard2") << "the talk ends on the door it points to";
    // A step inside his house: the cardinal is there first; the summit at night, the flight.
    const Json& house = d.at("house");
    ASSERT_TRUE(gameLoaded(house, "hadjara-inventor"));
    EXPECT_EQ(house["scene"]["field"]["section"], "1");
    EXPECT_EQ(runningEvent(d.at("caught")), "Hadjara-Capture");
    const Json& summit = d.at("summit");
    EXPECT_EQ(summit["scene"]["field"]["current"], "hadjara-summit");
    EXPECT_EQ(summit["scene"]["DayTime"]["noonOrNight"], "night");
    EXPECT_EQ(d.at("flight")["scene"]["field"]["current"], "balloon-inventor");
    // Set down at the foot of the temple top at night, the inventor in the Book, the hall next.
    const Json& foot = d.at("foot");
    ASSERT_TRUE(gameLoaded(foot, "hadjara-top"));
    EXPECT_EQ(foot["scene"]["field"]["section"], "1");
    EXPECT_EQ(foot["scene"]["DayTime"]["noonOrNight"], "night");
    EXPECT_EQ(eventLog(foot), startedAndEnded({"Hadjara-Into-Capture", "Hadjara-Capture"}));
    EXPECT_EQ(beatsOf(foot, "Hadjara-Capture"), upTo(9));
    EXPECT_TRUE(holds(bookChars(foot), "inventor")) << "the inventor's page is open";
    EXPECT_EQ(taskOf(foot, "stop-blizzard"), "stop-blizzard3");
    EXPECT_EQ(panelTask(foot), "stop-blizzard3") << "the temple top is the step the panel shows";
    EXPECT_TRUE(foot["scene"]["QuestManager"]["available"].contains("side-quest-32")) << "the capture opens the side quest";
    // Its guard fought, through the door into the hall: the cardinal's scene.
    EXPECT_EQ(d.at("hallTop")["scene"]["field"]["section"], "2");
    EXPECT_EQ(runningEvent(d.at("inHall")), "Hadjara-Fight");
    // The fight on the temple top: the cardinal its boss and the step the panel shows.
    const Json& fight = d.at("fight");
    ASSERT_TRUE(gameLoaded(fight, "DungeonEnlightment"));
    EXPECT_EQ(eventLog(fight), startedAndEnded({"Hadjara-Into-Capture", "Hadjara-Capture", "Hadjara-Fight"}));
    EXPECT_EQ(beatsOf(fight, "Hadjara-Fight"), upTo(7));
    const auto& foes = fight["scene"]["field"]["enemies"];
    EXPECT_TRUE(std::any_of(foes.begin(), foes.end(), [](const Json& e) { return e["kind"] == "kardinal" && e["isDungeonBoss"] == true; }))
        << foes.dump();
    EXPECT_EQ(taskOf(fight, "stop-blizzard"), "stop-blizzard4");
    EXPECT_EQ(panelTask(fight), "stop-blizzard4") << "the cardinal is the step the panel shows";
    // The cardinal and his gargoyles down, the temple top cleared; its clear screen starts the end.
    const Json& cleared = d.at("cleared");
    EXPECT_TRUE(cleared["scene"]["field"]["enemies"].empty());
    EXPECT_EQ(cleared["scene"]["HUD"]["ClearDungeon"]["visible"], true);
    EXPECT_EQ(runningEvent(d.at("top")), "Hadjara-End");
    EXPECT_EQ(d.at("top")["scene"]["field"]["current"], "hadjara-top");

    const Json& end = d.at("end");
    EXPECT_EQ(eventLog(end), startedAndEnded({"Hadjara-Into-Capture", "Hadjara-Capture", "Hadjara-Fight", "Hadjara-End"}));
    EXPECT_EQ(beatsOf(end, "Hadjara-End"), upTo(15));
    // The cardinal down, the quest goes on to its last step: out of the house, where chapter 3 begins.
    EXPECT_EQ(taskOf(end, "stop-blizzard"), "stop-blizzard5");
    for (const char* who : {"behran", "cardinal", "guru"}) EXPECT_TRUE(holds(bookChars(end), who)) << who;
    // The only way on is the house's door, shown on the minimap.
    bool door = false;
    for (const auto& p : end["scene"]["HUD"]["MiniMap"]["portals"])
        door = door || (p["key"] == "1/hadjara-residential/pintu1" && p["shown"] == true);
    EXPECT_TRUE(door) << "the house's door to the quarter is marked";
    captureAndCardinalLoaded(end, l);
    expectSaved(kCaptureSlot, "Hadjara-End", "hadjara-inventor");
}

void StoryPlaythrough::captureAndCardinalLoaded(const Json& loaded, const std::string& l) {
    // In the inventor's house at noon after the council: Zima his, the frozen tunnel open, the
    // chapter's quest at its last step and Hadjara's side quests on offer.
    ASSERT_TRUE(gameLoaded(loaded, "hadjara-inventor"));
    EXPECT_EQ(loaded["scene"]["field"]["section"], "1");
    EXPECT_EQ(runningEvent(loaded), "none");
    EXPECT_EQ(loaded["scene"]["DayTime"]["noonOrNight"], "noon");
    for (const char* e : {"Hadjara-Into-Capture", "Hadjara-Capture", "Hadjara-Fight", "Hadjara-End"})
        EXPECT_TRUE(started(loaded, e)) << e;
    EXPECT_TRUE(holds(loaded["scene"]["field"]["player"]["djinn"]["djinns"], "zima"));
    EXPECT_TRUE(holds(loaded["scene"]["field"]["worldMap"]["openedPlaces"], "frozen-tunnel"));
    EXPECT_EQ(taskOf(loaded, "stop-blizzard"), "stop-blizzard5");
    const auto& quests = loaded["scene"]["QuestManager"];
    for (const char* q : {"side-quest-32", "side-quest-34", "side-quest-35", "side-quest-36", "side-quest-38", "side-quest-39"})
        EXPECT_TRUE(quests["available"].contains(q)) << q;
    EXPECT_EQ(missingTexts(loaded), std::vector<std::string>{}) << "language " << l;
}

} // namespace e2e
