// The story playthrough's checks for chapter 3 and the end: Hadjara entered once more, the
// opening that sets the siege of Shammas and leaves the hero in the quarter at night; the
// siege fought from the wall through the tower and the lever dungeon to the palace park and
// the final battle, the aftermath leaving him in the park by day, saved by the game; the
// park's door, which before the ending plays it: the game marked finished, the roll, the
// world map unsaved and the load of the park's slot; the door once more, the throne room's
// talk below Hamid's old house and zelen; the two talks there after the credits. Each
// chain's end and its slot loaded from "Continue".
#include <cmath>

#include "ChainState.h"
#include "StoryPlaythrough.h"

namespace e2e {

namespace {

// The slots the chapter's chains leave. The siege's aftermath saves to the automatic slot (the
// park refuses a save by hand) and the ending writes none: its load takes that slot back.
constexpr int kHadjaraAgainSlot = 1, kParkSlot = 0, kThroneSlot = 2, kOutsideSlot = 3;

// Every scene of the siege in its turn, from the wall's gate to the final battle's aftermath.
const std::vector<std::string> kSiege{
    "Shammas-Invasion-Recurrent",    "Shammas-Invasion-1-Recurrent", "Shammas-Invasion-2-Recurrent",
    "Shammas-Invasion-3-Recurrent",  "Shammas-Invasion-4-Recurrent", "Shammas-Invasion-5-Recurrent",
    "Shammas-Invasion-6-Recurrent",  "Shammas-Invasion-7-Recurrent", "Shammas-Invasion-Zima-Recurrent",
    "Shammas-Invasion-8-Recurrent",  "Shammas-Invasion-9-Recurrent", "Shammas-Invasion-10-Recurrent",
    "After-Battle-Recurrent"};
// The six the aftermath adds to the journal.
const char* const kMetAtThePalace[] = {"balir", "lila", "manase", "mysteryman", "veiledman", "jafar"};

bool hasDjinn(const Json& d, const std::string& djinn) {
    const auto& djinns = d["scene"]["field"]["player"]["djinn"]["djinns"];
    return std::find(djinns.begin(), djinns.end(), djinn) != djinns.end();
}
nlohmann::ordered_json savedSlot(const std::filesystem::path& docs, int slot) {
    return nlohmann::ordered_json::parse(slurp(docs / ("saveSlot" + std::to_string(slot))));
}

// The hero in the park by day where the aftermath puts him, beside the palace door, which
// the minimap shows: the way on.
::testing::AssertionResult inTheParkByTheDoor(const Json& d) {
    if (auto loaded = gameLoaded(d, "palace-park-noon"); !loaded) return loaded;
    const auto& p = d["scene"]["field"]["player"];
    if (!d["scene"]["EventManager"]["running"].is_null() || std::abs(p["x"].get<double>() - 2400) > 1 ||
        std::abs(p["y"].get<double>() - 595) > 1 || d["scene"]["DayTime"]["noonOrNight"] != "noon")
        return ::testing::AssertionFailure() << "at " << p["x"] << ", " << p["y"] << " by " << d["scene"]["DayTime"]["noonOrNight"]
                                             << ", running " << d["scene"]["EventManager"]["running"];
    const auto& portals = d["scene"]["HUD"]["MiniMap"]["portals"];
    if (!std::any_of(portals.begin(), portals.end(), [](const Json& q) { return q["key"] == "1/1/pintu1" && q["shown"] == true; }))
        return ::testing::AssertionFailure() << "the palace door is not on the minimap: " << portals.dump();
    return ::testing::AssertionSuccess();
}

// On the world map at Hamid's old house, no scene running.
::testing::AssertionResult onTheMapAtHamidsHouse(const Json& d) {
    if (auto loaded = gameLoaded(d, "Dulshara"); !loaded) return loaded;
    if (!d["scene"]["EventManager"]["running"].is_null()) return ::testing::AssertionFailure() << "a scene runs";
    if (d["scene"]["field"]["worldMap"]["marker"]["lastPlace"] != "DungeonHamid")
        return ::testing::AssertionFailure() << "the walker is at " << d["scene"]["field"]["worldMap"]["marker"]["lastPlace"];
    return ::testing::AssertionSuccess();
}

} // namespace

void StoryPlaythrough::hadjaraAgainEnd(const Dumps& d, const std::string& l) {
    const Json& end = d.at("end");
    EXPECT_EQ(eventLog(end), startedAndEnded({"Hadjara-Again"}));
    EXPECT_EQ(beatsOf(end, "Hadjara-Again"), upTo(16));
    hadjaraAgainLoaded(end, l);
    expectSaved(kHadjaraAgainSlot, "Hadjara-Again", "hadjara-residential");
}

void StoryPlaythrough::hadjaraAgainLoaded(const Json& loaded, const std::string& l) {
    // In the residential quarter at night, the siege taken on: its first task on the panel.
    ASSERT_TRUE(gameLoaded(loaded, "hadjara-residential"));
    EXPECT_EQ(loaded["scene"]["EventManager"]["running"], nullptr);
    EXPECT_EQ(loaded["scene"]["DayTime"]["noonOrNight"], "night");
    EXPECT_TRUE(started(loaded, "Hadjara-Again"));
    EXPECT_EQ(taskOf(loaded, "shammas"), "shammas1");
    EXPECT_EQ(panelTask(loaded), "shammas1");
    EXPECT_EQ(missingTexts(loaded), std::vector<std::string>{}) << "language " << l;
}

void StoryPlaythrough::siegeEnd(const Dumps& d, const std::string& l) {
    // The final battle: the boss before the hero in the throne room at night.
    const Json& battle = d.at("battle");
    ASSERT_TRUE(gameLoaded(battle, "Throne-Room"));
    EXPECT_EQ(battle["scene"]["DayTime"]["noonOrNight"], "night");
    const auto& foes = battle["scene"]["field"]["enemies"];
    EXPECT_TRUE(std::any_of(foes.begin(), foes.end(), [](const Json& e) { return e["kind"] == "final-boss"; }))
        << foes.dump().substr(0, 400);
    EXPECT_EQ(panelTask(battle), "shammas4");
    // Won: the clear screen, the aftermath waiting for it.
    const Json& cleared = d.at("cleared");
    EXPECT_EQ(cleared["scene"]["HUD"]["ClearDungeon"]["visible"], true);
    EXPECT_EQ(cleared["scene"]["field"]["current"], "Throne-Room");

    const Json& end = d.at("end");
    EXPECT_EQ(eventLog(end), startedAndEnded(kSiege));
    EXPECT_EQ(beatsOf(end, "Shammas-Invasion-9-Recurrent"), upTo(6));
    EXPECT_EQ(beatsOf(end, "Shammas-Invasion-10-Recurrent"), upTo(12));
    siegeLoaded(end, l);
    // The aftermath's save, the only one the park allows; each map of the siege ranked.
    expectSaved(kParkSlot, "After-Battle-Recurrent", "palace-park-noon");
    const auto slot = savedSlot(docs(), kParkSlot);
    for (const char* map : {"DungeonWall", "DungeonTower", "DungeonLever", "Throne-Room"})
        EXPECT_TRUE(slot["PlaceManager"]["ranks"].contains(map)) << map;
}

void StoryPlaythrough::siegeLoaded(const Json& loaded, const std::string& l) {
    // In the park by day beside the palace door, the siege behind the hero: its quest done
    // with the reward waiting, the six met at the palace in the journal.
    ASSERT_TRUE(inTheParkByTheDoor(loaded));
    for (const auto& e : kSiege) EXPECT_TRUE(started(loaded, e)) << e;
    const auto& quests = loaded["scene"]["QuestManager"];
    EXPECT_EQ(taskOf(loaded, "shammas"), "not active");
    ASSERT_TRUE(quests["completed"].contains("shammas")) << quests["completed"].dump();
    EXPECT_EQ(quests["completed"]["shammas"]["currentTaskIndex"], 4);
    const auto met = bookChars(loaded);
    for (const char* who : kMetAtThePalace) EXPECT_TRUE(holds(met, who)) << who;
    EXPECT_FALSE(hasDjinn(loaded, "zelen"));
    EXPECT_EQ(missingTexts(loaded), std::vector<std::string>{}) << "language " << l;
}

void StoryPlaythrough::endingEnd(const Dumps& d, const std::string& l) {
    // The door plays the ending, not the throne's talk; the game is marked finished before
    // the roll, and the world map after the last words saves nothing and offers a load.
    EXPECT_EQ(d.at("farewell")["scene"]["EventManager"]["running"]["name"], "Ending-Credit-Recurrent");
    EXPECT_EQ(d.at("farewell")["scene"]["field"]["current"], "palace-park-noon");
    const Json& prompt = d.at("prompt");
    ASSERT_TRUE(gameLoaded(prompt, "Dulshara"));
    EXPECT_EQ(prompt["scene"]["HUD"]["PopUp"]["kind"], "confirmation-ending");
    EXPECT_EQ(prompt["scene"]["alreadyEnding"], false) << "spent by the arrival";
    EXPECT_TRUE(CreditRoll::finishedGameWritten(docs()));

    const Json& end = d.at("end");
    EXPECT_EQ(eventLog(end), startedAndEnded({"Ending-Credit-Recurrent"}));
    EXPECT_EQ(end["scene"]["fromEnding"], false) << "normal play on the loaded slot";
    endingLoaded(end, l);
    const auto slot = savedSlot(docs(), kParkSlot);
    EXPECT_EQ(slot["Player"]["lastPosition"]["map"], "palace-park-noon") << "the ending writes no slot";
    EXPECT_FALSE(slot["EventManager"]["startedEvent"].contains("Ending-Credit-Recurrent"));
}

void StoryPlaythrough::endingLoaded(const Json& loaded, const std::string& l) {
    // The park's slot again, the game finished: the door leads on now.
    ASSERT_TRUE(inTheParkByTheDoor(loaded));
    EXPECT_TRUE(started(loaded, "After-Battle-Recurrent"));
    EXPECT_FALSE(started(loaded, "The-Throne"));
    EXPECT_TRUE(CreditRoll::finishedGameWritten(docs()));
    EXPECT_EQ(missingTexts(loaded), std::vector<std::string>{}) << "language " << l;
}

void StoryPlaythrough::theThroneEnd(const Dumps& d, const std::string& l) {
    const Json& end = d.at("end");
    EXPECT_EQ(eventLog(end), startedAndEnded({"The-Throne"}));
    EXPECT_EQ(beatsOf(end, "The-Throne"), upTo(1));
    theThroneLoaded(end, l);
    expectSaved(0, "The-Throne", "Dulshara"); // the arrival's save
    expectSaved(kThroneSlot, "The-Throne", "Dulshara");
}

void StoryPlaythrough::theThroneLoaded(const Json& loaded, const std::string& l) {
    // On the world map at Hamid's old house, zelen the hero's; below the house Lila waits.
    ASSERT_TRUE(onTheMapAtHamidsHouse(loaded));
    EXPECT_TRUE(started(loaded, "The-Throne"));
    EXPECT_TRUE(hasDjinn(loaded, "zelen"));
    EXPECT_EQ(loaded["scene"]["HUD"]["PlaceHUD"]["panel"]["place"], "DungeonHamid");
    EXPECT_EQ(missingTexts(loaded), std::vector<std::string>{}) << "language " << l;
}

void StoryPlaythrough::outsideThePalaceEnd(const Dumps& d, const std::string& l) {
    // Below the house Lila waits marked in the sixth room; the talk with her, and on the next
    // visit the talk outside the palace.
    const Json& room = d.at("room");
    ASSERT_TRUE(gameLoaded(room, "DungeonHamid"));
    EXPECT_EQ(room["scene"]["field"]["section"], "6");
    EXPECT_EQ(markOf(room, "Lila-Cellar"), "quest-available");
    EXPECT_EQ(d.at("withLila")["scene"]["EventManager"]["running"]["name"], "After-Credits");
    EXPECT_EQ(d.at("withLila")["scene"]["field"]["section"], "6");
    const Json& end = d.at("end");
    EXPECT_EQ(eventLog(end), startedAndEnded({"After-Credits", "Outside-the-Palace"}));
    EXPECT_EQ(beatsOf(end, "After-Credits"), upTo(1));
    EXPECT_EQ(beatsOf(end, "Outside-the-Palace"), upTo(1));
    outsideThePalaceLoaded(end, l);
    expectSaved(kOutsideSlot, "Outside-the-Palace", "Dulshara");
}

void StoryPlaythrough::outsideThePalaceLoaded(const Json& loaded, const std::string& l) {
    // The story's end: on the world map at Hamid's old house with both talks behind the hero,
    // zelen and ziv his, the siege's reward still his to take.
    ASSERT_TRUE(onTheMapAtHamidsHouse(loaded));
    for (const char* e : {"The-Throne", "After-Credits", "Outside-the-Palace"}) EXPECT_TRUE(started(loaded, e)) << e;
    EXPECT_TRUE(hasDjinn(loaded, "zelen"));
    EXPECT_TRUE(hasDjinn(loaded, "ziv"));
    EXPECT_EQ(taskOf(loaded, "shammas"), "not active");
    EXPECT_TRUE(CreditRoll::finishedGameWritten(docs()));
    EXPECT_EQ(missingTexts(loaded), std::vector<std::string>{}) << "language " << l;
}

} // namespace e2e
