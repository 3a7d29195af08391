// The story playthrough's checks for Zuhal: the road there from Tariq, the first walk,
// Dunia's rest, the meal, the eating contest and the flashback; Hamid's cave and the
// inn's clue; the wolves' den, its pack and the couple's return; the highland to arxa
// and Jameel's leaving; the road home to Kareem's anger and Sanaz's word; the hunter's
// caves, the huntsman's three meetings and the queen of the flies; Ziv stolen and won back;
// the lion's den; the golem's cave and Zuhal's end. Each chain's end and its slot loaded from
// "Continue".
#include "ChainState.h"
#include "StoryPlaythrough.h"

namespace e2e {

namespace {

const Json& activeOf(const Json& d) { return d["scene"]["QuestManager"]["active"]; }

bool done(const Json& d, const std::string& quest) {
    const auto& q = d["scene"]["QuestManager"];
    return q["completed"].contains(quest) || q["finished"].contains(quest);
}

// On the world map at `place` after the road there: its panel is up to be entered.
void expectArrivedAt(const Json& d, const std::string& place) {
    ASSERT_TRUE(gameLoaded(d, "Dulshara"));
    EXPECT_EQ(d["scene"]["field"]["worldMap"]["marker"]["lastPlace"], place);
    EXPECT_EQ(d["scene"]["HUD"]["PlaceHUD"]["panel"]["place"], place);
    EXPECT_EQ(d["scene"]["HUD"]["PlaceHUD"]["panel"]["state"], "select");
}

void expectAt(const Json& d, const std::string& map, const std::string& section, double x, double y) {
    ASSERT_TRUE(gameLoaded(d, map));
    EXPECT_EQ(d["scene"]["field"]["section"], section);
    EXPECT_EQ(d["scene"]["EventManager"]["running"], nullptr);
    EXPECT_NEAR(d["scene"]["field"]["player"]["x"].get<double>(), x, 1);
    EXPECT_NEAR(d["scene"]["field"]["player"]["y"].get<double>(), y, 1);
}

int foesOf(const Json& d, const std::string& kind, const std::string& section) {
    int n = 0;
    for (const auto& e : d["scene"]["field"]["enemies"]) n += e["kind"] == kind && e["section"] == section && e["hp"] > 0;
    return n;
}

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
    for (const char* q : {"to-zuhal", "eat-minigame"}) EXPECT_TRUE(done(loaded, q)) << q << " " << quests.dump();
    EXPECT_EQ(quests["active"]["hamid-search"]["currentTask"], "hamid-search");
    EXPECT_EQ(loaded["scene"]["HUD"]["RecentTask"]["taskName"], "hamid-search");
    EXPECT_TRUE(holds(bookChars(loaded), "champion"));
    EXPECT_TRUE(holds(loaded["scene"]["field"]["player"]["djinn"]["djinns"], "fuj"));
    EXPECT_EQ(missingTexts(loaded), std::vector<std::string>{}) << "language " << l;
}

void StoryPlaythrough::hamidAndInnEnd(const Dumps& d, const std::string& l) {
    // The road north ends at Hamid's cave; found in its first room, he sends the hero to the inn.
    expectArrivedAt(d.at("cave"), "DungeonHamid");
    const Json& found = d.at("found");
    ASSERT_TRUE(gameLoaded(found, "Dulshara"));
    EXPECT_EQ(found["scene"]["field"]["worldMap"]["marker"]["lastPlace"], "DungeonHamid");
    EXPECT_TRUE(done(found, "hamid-search"));
    EXPECT_EQ(activeOf(found)["inn-search"]["currentTask"], "inn-search1");
    EXPECT_EQ(found["scene"]["HUD"]["RecentTask"]["taskName"], "inn-search1");

    const Json& end = d.at("end");
    EXPECT_EQ(eventLog(end), startedAndEnded({"Hamid-Search", "Inn-Clue"}));
    EXPECT_EQ(beatsOf(end, "Hamid-Search"), upTo(5));
    EXPECT_EQ(beatsOf(end, "Inn-Clue"), upTo(11));
    hamidAndInnLoaded(end, l);
    expectSaved(2, "Inn-Clue", "zuhal-oasis");
}

void StoryPlaythrough::hamidAndInnLoaded(const Json& loaded, const std::string& l) {
    // By the inn's guarded door in the oasis at noon: the wolves' den the next step.
    expectAt(loaded, "zuhal-oasis", "1", 1530, 632);
    EXPECT_EQ(loaded["scene"]["DayTime"]["noonOrNight"], "noon");
    for (const char* e : {"Restaurant-Flashback", "Hamid-Search", "Inn-Clue"}) EXPECT_TRUE(started(loaded, e)) << e;
    EXPECT_TRUE(done(loaded, "hamid-search"));
    EXPECT_EQ(activeOf(loaded)["inn-search"]["currentTask"], "inn-search2");
    EXPECT_EQ(loaded["scene"]["HUD"]["RecentTask"]["taskName"], "inn-search2");
    EXPECT_TRUE(holds(loaded["scene"]["field"]["worldMap"]["openedPlaces"], "DungeonHamid"));
    EXPECT_EQ(missingTexts(loaded), std::vector<std::string>{}) << "language " << l;
}

void StoryPlaythrough::wolfDenEnd(const Dumps& d, const std::string& l) {
    // The road east ends at the den; Farzin's voice in its first room hands over to its fourth.
    expectArrivedAt(d.at("den"), "DungeonWolf");
    const Json& farzin = d.at("farzin");
    expectAt(farzin, "DungeonWolf", "4", 4666, 2160);
    EXPECT_TRUE(done(farzin, "inn-search"));
    EXPECT_EQ(farzin["scene"]["HUD"]["RecentTask"]["taskName"], "owner-search");
    // Through the door the pack's hollow at noon: Munnah's fall has woken its five wolves.
    const Json& pack = d.at("pack");
    expectAt(pack, "DungeonWolf", "7", 4444, 3850);
    EXPECT_EQ(pack["scene"]["DayTime"]["noonOrNight"], "noon");
    EXPECT_EQ(foesOf(pack, "wolf", "7"), 5) << pack["scene"]["field"]["enemies"].dump();

    const Json& end = d.at("end");
    EXPECT_EQ(eventLog(end), startedAndEnded({"Inn-Found", "Inn-Fight", "Inn-Back"}));
    EXPECT_EQ(beatsOf(end, "Inn-Found"), upTo(5));
    EXPECT_EQ(beatsOf(end, "Inn-Fight"), upTo(10));
    EXPECT_EQ(beatsOf(end, "Inn-Back"), upTo(10));
    wolfDenLoaded(end, l);
    expectSaved(3, "Inn-Back", "zuhal-oasis");
}

void StoryPlaythrough::wolfDenLoaded(const Json& loaded, const std::string& l) {
    // In the inn's quarter at noon after the couple's return: Jameel's trail the next step.
    expectAt(loaded, "zuhal-oasis", "2", 1010, 1602);
    EXPECT_EQ(loaded["scene"]["DayTime"]["noonOrNight"], "noon");
    for (const char* e : {"Inn-Found", "Inn-Fight", "Inn-Back"}) EXPECT_TRUE(started(loaded, e)) << e;
    for (const char* q : {"inn-search", "owner-search"}) EXPECT_TRUE(done(loaded, q)) << q;
    EXPECT_EQ(activeOf(loaded)["jameel-found"]["currentTask"], "jameel-found");
    EXPECT_EQ(loaded["scene"]["HUD"]["RecentTask"]["taskName"], "jameel-found");
    EXPECT_TRUE(holds(loaded["scene"]["field"]["worldMap"]["openedPlaces"], "DungeonWolf"));
    EXPECT_EQ(missingTexts(loaded), std::vector<std::string>{}) << "language " << l;
}

void StoryPlaythrough::highlandEnd(const Dumps& d, const std::string& l) {
    // The road north ends at the highland.
    expectArrivedAt(d.at("arrived"), "DungeonArxa");
    // The rockslide leaves the hero beside Dunia in the room below, the trail on.
    const Json& split = d.at("split");
    expectAt(split, "DungeonArxa", "7", 4650, 1870);
    EXPECT_EQ(eventLog(split), startedAndEnded({"Highland-Split"}));
    // In the hollow the roar has felled Jameel's wolves and left the djinn to be fought.
    const Json& hollow = d.at("hollow");
    ASSERT_TRUE(gameLoaded(hollow, "DungeonArxa"));
    EXPECT_EQ(hollow["scene"]["field"]["section"], "13");
    EXPECT_EQ(hollow["scene"]["EventManager"]["running"], nullptr);
    EXPECT_EQ(foesOf(hollow, "arxa", "13"), 1) << hollow["scene"]["field"]["enemies"].dump();
    EXPECT_EQ(foesOf(hollow, "wolf", "13"), 0);
    EXPECT_FALSE(holds(hollow["scene"]["field"]["player"]["djinn"]["djinns"], "arxa"));

    const Json& end = d.at("end");
    EXPECT_EQ(eventLog(end), startedAndEnded({"Highland-Split", "Highland-Djinn", "Highland-Fight"}));
    EXPECT_EQ(beatsOf(end, "Highland-Split"), upTo(6));
    EXPECT_EQ(beatsOf(end, "Highland-Djinn"), upTo(3));
    EXPECT_EQ(beatsOf(end, "Highland-Fight"), upTo(12));
    highlandLoaded(end, l);
    expectSaved(1, "Highland-Fight", "Dulshara");
}

void StoryPlaythrough::highlandLoaded(const Json& loaded, const std::string& l) {
    // On the world map at the highland: Jameel's trail done, arxa bound, the way home to Tariq next.
    ASSERT_TRUE(gameLoaded(loaded, "Dulshara"));
    EXPECT_EQ(loaded["scene"]["field"]["worldMap"]["marker"]["lastPlace"], "DungeonArxa");
    EXPECT_EQ(loaded["scene"]["EventManager"]["running"], nullptr);
    for (const char* e : {"Inn-Back", "Highland-Split", "Highland-Djinn", "Highland-Fight"}) EXPECT_TRUE(started(loaded, e)) << e;
    EXPECT_TRUE(done(loaded, "jameel-found"));
    EXPECT_EQ(activeOf(loaded)["back-to-tariq"]["currentTask"], "back-to-tariq");
    EXPECT_EQ(loaded["scene"]["HUD"]["RecentTask"]["taskName"], "back-to-tariq");
    EXPECT_TRUE(holds(loaded["scene"]["field"]["player"]["djinn"]["djinns"], "arxa"));
    EXPECT_TRUE(holds(loaded["scene"]["field"]["worldMap"]["openedPlaces"], "DungeonArxa"));
    EXPECT_EQ(missingTexts(loaded), std::vector<std::string>{}) << "language " << l;
}

void StoryPlaythrough::backToTariqEnd(const Dumps& d, const std::string& l) {
    // Home by the road from the highland: on the way from the gate to the quarter the hero
    // crosses the spot where Sanaz will wait, and nothing plays there before Kareem's anger.
    const Json& square = d.at("square");
    expectAt(square, "tariq", "1", 517, 654);
    EXPECT_EQ(eventLog(square), (std::vector<std::pair<std::string, std::string>>{}));
    EXPECT_EQ(square["scene"]["HUD"]["RecentTask"]["taskName"], "back-to-tariq");
    // Kareem's anger in the quarter ends the way home; Sanaz is the next step.
    const Json& kareem = d.at("kareem");
    expectAt(kareem, "tariq-residential", "1", 760, 386);
    EXPECT_TRUE(done(kareem, "back-to-tariq"));
    EXPECT_EQ(activeOf(kareem)["ask-sanaz"]["currentTask"], "ask-sanaz");
    EXPECT_EQ(kareem["scene"]["HUD"]["RecentTask"]["taskName"], "ask-sanaz");

    const Json& end = d.at("end");
    EXPECT_EQ(eventLog(end), startedAndEnded({"Kareem-Anger", "Shaman-Mayor"}));
    EXPECT_EQ(beatsOf(end, "Kareem-Anger"), upTo(10));
    EXPECT_EQ(beatsOf(end, "Shaman-Mayor"), upTo(5));
    backToTariqLoaded(end, l);
    expectSaved(2, "Shaman-Mayor", "tariq");
}

void StoryPlaythrough::backToTariqLoaded(const Json& loaded, const std::string& l) {
    // In the square where Sanaz talked: the queen of the flies the next step.
    expectAt(loaded, "tariq", "1", 525, 750);
    for (const char* e : {"Highland-Fight", "Kareem-Anger", "Shaman-Mayor"}) EXPECT_TRUE(started(loaded, e)) << e;
    for (const char* q : {"back-to-tariq", "ask-sanaz"}) EXPECT_TRUE(done(loaded, q)) << q;
    EXPECT_EQ(activeOf(loaded)["queen-flies"]["currentTask"], "queen-flies");
    EXPECT_EQ(loaded["scene"]["HUD"]["RecentTask"]["taskName"], "queen-flies");
    EXPECT_TRUE(holds(loaded["scene"]["field"]["player"]["djinn"]["djinns"], "arxa"));
    EXPECT_EQ(missingTexts(loaded), std::vector<std::string>{}) << "language " << l;
}

void StoryPlaythrough::dungeonFliesEnd(const Dumps& d, const std::string& l) {
    // The road from Tariq ends at the fly swamp, the queen's quest on its panel.
    expectArrivedAt(d.at("arrived"), "DungeonFlies");
    // Each of the huntsman's meetings hands its room back where it leaves the hero.
    const Json& first = d.at("first");
    expectAt(first, "DungeonFlies", "1", 350, 577);
    EXPECT_EQ(eventLog(first), startedAndEnded({"Expert-First-Meet"}));
    expectAt(d.at("second"), "DungeonFlies", "3", 3096, 610);
    EXPECT_EQ(eventLog(d.at("second")),
              startedAndEnded({"Expert-First-Meet", "Expert-First-Meet-End", "Expert-Second-Meet"}));
    expectAt(d.at("third"), "DungeonFlies", "7", 212, 2635);
    const Json& talked = d.at("talked");
    expectAt(talked, "DungeonFlies", "7", 178, 2589);
    EXPECT_EQ(talked["scene"]["HUD"]["RecentTask"]["taskName"], "queen-flies");
    // Every beast before her room beaten, the caves are not yet cleared: the queen still waits.
    const Json& room = d.at("room");
    expectAt(room, "DungeonFlies", "12", 12, 4005);
    EXPECT_EQ(room["scene"]["field"]["dungeon"]["isFinished"], false);
    EXPECT_EQ(room["scene"]["HUD"]["ClearDungeon"]["visible"], false);
    // After the meeting she is out in her room against the hero.
    const Json& queen = d.at("queen");
    expectAt(queen, "DungeonFlies", "12", 229, 4180);
    EXPECT_EQ(foesOf(queen, "queen-flies", "12"), 1) << queen["scene"]["field"]["enemies"].dump();

    const Json& end = d.at("end");
    EXPECT_EQ(eventLog(end), startedAndEnded({"Expert-First-Meet", "Expert-First-Meet-End", "Expert-Second-Meet",
                                              "Expert-Second-Meet-End", "Expert-Third-Meet", "Expert-Third-Meet-End",
                                              "QueenFlies-Meeting", "QueenFlies-End"}));
    const std::pair<const char*, int> beats[] = {{"Expert-First-Meet", 5}, {"Expert-First-Meet-End", 6},
                                                 {"Expert-Second-Meet", 2}, {"Expert-Second-Meet-End", 2},
                                                 {"Expert-Third-Meet", 6}, {"Expert-Third-Meet-End", 5},
                                                 {"QueenFlies-Meeting", 3}, {"QueenFlies-End", 7}};
    for (const auto& [event, n] : beats) EXPECT_EQ(beatsOf(end, event), upTo(n)) << event;
    dungeonFliesLoaded(end, l);
    expectSaved(1, "QueenFlies-End", "Dulshara");
}

void StoryPlaythrough::dungeonFliesLoaded(const Json& loaded, const std::string& l) {
    // On the world map at noon after Behran was watched in the last cave: the queen's quest done.
    ASSERT_TRUE(gameLoaded(loaded, "Dulshara"));
    EXPECT_EQ(loaded["scene"]["EventManager"]["running"], nullptr);
    EXPECT_EQ(loaded["scene"]["DayTime"]["noonOrNight"], "noon");
    for (const char* e : {"Coop-End", "Expert-Third-Meet-End", "QueenFlies-Meeting", "QueenFlies-End"})
        EXPECT_TRUE(started(loaded, e)) << e;
    // The flies' quest goes on to its last step: home to Tariq, where Ziv is taken.
    EXPECT_EQ(taskOf(loaded, "queen-flies"), "queen-flies2");
    EXPECT_TRUE(holds(loaded["scene"]["field"]["worldMap"]["openedPlaces"], "DungeonFlies"));
    EXPECT_EQ(missingTexts(loaded), std::vector<std::string>{}) << "language " << l;
}

void StoryPlaythrough::zivStolenEnd(const Dumps& d, const std::string& l) {
    // Home again by the road from the caves: Tariq's square before Sanaz's talk.
    const Json& tariq = d.at("tariq");
    expectAt(tariq, "tariq", "1", 1047, 974);
    EXPECT_EQ(eventLog(tariq), (std::vector<std::pair<std::string, std::string>>{}));

    const Json& end = d.at("end");
    EXPECT_EQ(eventLog(end), startedAndEnded({"Ziv-Stolen"}));
    EXPECT_EQ(beatsOf(end, "Ziv-Stolen"), upTo(12));
    zivStolenLoaded(end, l);
    expectSaved(2, "Ziv-Stolen", "restaurant");
}

void StoryPlaythrough::zivStolenLoaded(const Json& loaded, const std::string& l) {
    // At the restaurant at noon with every slot emptied and ziv among the stolen: the hideout the next step.
    expectAt(loaded, "restaurant", "1", 815, 573);
    EXPECT_EQ(loaded["scene"]["DayTime"]["noonOrNight"], "noon");
    EXPECT_TRUE(started(loaded, "Ziv-Stolen"));
    const auto& djinn = loaded["scene"]["field"]["player"]["djinn"];
    for (const auto& s : djinn["slots"]) EXPECT_EQ(s["djinn"], "") << djinn.dump();
    EXPECT_TRUE(holds(djinn["stolenDjinns"], "ziv")) << djinn.dump();
    EXPECT_TRUE(holds(djinn["djinns"], "arxa")) << "the roster keeps them";
    EXPECT_TRUE(holds(bookChars(loaded), "expert-hunter"));
    EXPECT_EQ(activeOf(loaded)["ziv-search"]["currentTask"], "ziv-search1");
    EXPECT_EQ(loaded["scene"]["HUD"]["RecentTask"]["taskName"], "ziv-search1");
    EXPECT_EQ(missingTexts(loaded), std::vector<std::string>{}) << "language " << l;
}

void StoryPlaythrough::zivFoundEnd(const Dumps& d, const std::string& l) {
    // Through the restaurant's back rooms and the cupboard into the hideout.
    expectAt(d.at("hideout"), "hideout", "1", 62, 300);
    const Json& infiltrated = d.at("infiltrated");
    expectAt(infiltrated, "hideout", "2", 1900, 250);
    EXPECT_EQ(eventLog(infiltrated), startedAndEnded({"Ziv-Infiltrate"}));
    // Ziv found and lost to Behran's men; the storeroom below is the way on.
    const Json& found = d.at("found");
    expectAt(found, "hideout", "2", 2100, 330);
    EXPECT_EQ(eventLog(found), startedAndEnded({"Ziv-Infiltrate", "Ziv-Found"}));
    EXPECT_EQ(found["scene"]["HUD"]["RecentTask"]["taskName"], "ziv-search2");
    EXPECT_EQ(found["scene"]["field"]["player"]["djinn"]["slots"][0]["djinn"], "");

    const Json& end = d.at("end");
    EXPECT_EQ(eventLog(end), startedAndEnded({"Ziv-Infiltrate", "Ziv-Found", "Ziv-End"}));
    EXPECT_EQ(beatsOf(end, "Ziv-Infiltrate"), upTo(1));
    EXPECT_EQ(beatsOf(end, "Ziv-Found"), upTo(10));
    EXPECT_EQ(beatsOf(end, "Ziv-End"), upTo(10));
    zivFoundLoaded(end, l);
    expectSaved(3, "Ziv-End", "hideout");
}

void StoryPlaythrough::zivFoundLoaded(const Json& loaded, const std::string& l) {
    // In the hideout with ziv back in his slot: the search done, the lion's cave open and next.
    expectAt(loaded, "hideout", "2", 1870, 230);
    for (const char* e : {"Ziv-Stolen", "Ziv-Infiltrate", "Ziv-Found", "Ziv-End"}) EXPECT_TRUE(started(loaded, e)) << e;
    EXPECT_EQ(loaded["scene"]["field"]["player"]["djinn"]["slots"][0]["djinn"], "ziv");
    EXPECT_TRUE(done(loaded, "ziv-search"));
    EXPECT_EQ(activeOf(loaded)["aslan-get"]["currentTask"], "aslan-get");
    EXPECT_EQ(loaded["scene"]["HUD"]["RecentTask"]["taskName"], "aslan-get");
    EXPECT_TRUE(holds(loaded["scene"]["field"]["worldMap"]["openedPlaces"], "DungeonAslan"));
    EXPECT_EQ(missingTexts(loaded), std::vector<std::string>{}) << "language " << l;
}

void StoryPlaythrough::aslanDenEnd(const Dumps& d, const std::string& l) {
    // Out of the hideout and the town by their doors, the road to the lion's den: its panel offers "Enter".
    const Json& arrived = d.at("arrived");
    ASSERT_TRUE(gameLoaded(arrived, "Dulshara"));
    EXPECT_EQ(arrived["scene"]["field"]["worldMap"]["marker"]["lastPlace"], "DungeonAslan");
    EXPECT_EQ(arrived["scene"]["HUD"]["PlaceHUD"]["panel"]["place"], "DungeonAslan");
    EXPECT_EQ(arrived["scene"]["HUD"]["PlaceHUD"]["panel"]["button"], "enter");
    // Dunia found fighting in the second cave: the cave's three wolves are out against the two of them.
    const Json& fight = d.at("fight");
    expectAt(fight, "DungeonAslan", "2", 1735, 500);
    EXPECT_EQ(eventLog(fight), startedAndEnded({"Aslan-Clue"}));
    EXPECT_EQ(foesOf(fight, "wolf", "2"), 3) << fight["scene"]["field"]["enemies"].dump();
    // The wolves beaten, the talk sends the hero on after Ziv into the third cave.
    const Json& trail = d.at("trail");
    expectAt(trail, "DungeonAslan", "3", 2650, 577);
    EXPECT_EQ(eventLog(trail), startedAndEnded({"Aslan-Clue", "Aslan-Clue-End"}));

    const Json& end = d.at("end");
    EXPECT_EQ(eventLog(end), startedAndEnded({"Aslan-Clue", "Aslan-Clue-End", "Aslan-Meet"}));
    EXPECT_EQ(beatsOf(end, "Aslan-Clue"), upTo(5));
    EXPECT_EQ(beatsOf(end, "Aslan-Clue-End"), upTo(6));
    EXPECT_EQ(beatsOf(end, "Aslan-Meet"), upTo(11));
    aslanDenLoaded(end, l);
    expectSaved(1, "Aslan-Meet", "Dulshara");
}

void StoryPlaythrough::aslanDenLoaded(const Json& loaded, const std::string& l) {
    // On the world map at the lion's den with aslan joined: the oasis caves are the next step.
    ASSERT_TRUE(gameLoaded(loaded, "Dulshara"));
    EXPECT_EQ(loaded["scene"]["EventManager"]["running"], nullptr);
    EXPECT_EQ(loaded["scene"]["field"]["worldMap"]["marker"]["lastPlace"], "DungeonAslan");
    for (const char* e : {"Aslan-Clue", "Aslan-Clue-End", "Aslan-Meet"}) EXPECT_TRUE(started(loaded, e)) << e;
    EXPECT_FALSE(started(loaded, "Aslan-Action")) << "the den's first cave scene is no part of the chain";
    EXPECT_TRUE(holds(loaded["scene"]["field"]["player"]["djinn"]["djinns"], "aslan"));
    EXPECT_TRUE(done(loaded, "aslan-get"));
    EXPECT_EQ(activeOf(loaded)["pre-golem"]["currentTask"], "pre-golem");
    EXPECT_EQ(loaded["scene"]["HUD"]["RecentTask"]["taskName"], "pre-golem");
    EXPECT_EQ(missingTexts(loaded), std::vector<std::string>{}) << "language " << l;
}

void StoryPlaythrough::golemEnd(const Dumps& d, const std::string& l) {
    // Back on the map at Zuhal after the soldiers of the road: its panel names the trembling oasis.
    const Json& panel = d.at("panel");
    ASSERT_TRUE(gameLoaded(panel, "Dulshara"));
    EXPECT_EQ(panel["scene"]["field"]["worldMap"]["marker"]["lastPlace"], "zuhal");
    const auto& zuhal = panel["scene"]["HUD"]["PlaceHUD"]["panel"];
    EXPECT_EQ(zuhal["place"], "zuhal");
    EXPECT_TRUE(holds(zuhal["quests"], panel["scene"]["HUD"]["RecentTask"]["title"].get<std::string>())) << zuhal.dump();
    // At the spring the way down opens and the hero runs into the cave.
    const Json& oasis = d.at("oasis");
    expectAt(oasis, "DungeonOasis", "1", 1057, 6216.5);
    EXPECT_EQ(eventLog(oasis), startedAndEnded({"Golem-Djinn"}));
    EXPECT_EQ(oasis["scene"]["HUD"]["RecentTask"]["taskName"], "pre-golem");
    // The first stretch's far door plays Jameel's fight alone and leaves the hero in the second stretch.
    const Json& second = d.at("second");
    expectAt(second, "DungeonOasis2", "1", 732, 2660);
    EXPECT_EQ(eventLog(second), startedAndEnded({"Golem-Djinn", "Golem-Djinn-2"}));
    // In the golem's room the veiled man has gone and the golem rises against the hero.
    const Json& golem = d.at("golem");
    expectAt(golem, "DungeonOasis3", "1", 3130, 5900);
    EXPECT_EQ(eventLog(golem), startedAndEnded({"Golem-Djinn", "Golem-Djinn-2", "Golem-Meeting"}));
    EXPECT_TRUE(done(golem, "pre-golem"));
    EXPECT_EQ(activeOf(golem)["golem"]["currentTask"], "golem");
    EXPECT_EQ(golem["scene"]["HUD"]["RecentTask"]["taskName"], "golem");
    EXPECT_EQ(foesOf(golem, "golem", "1"), 1) << golem["scene"]["field"]["enemies"].dump();

    const Json& end = d.at("end");
    EXPECT_EQ(eventLog(end), startedAndEnded({"Golem-Djinn", "Golem-Djinn-2", "Golem-Meeting", "Golem-End"}));
    const std::pair<const char*, int> beats[] = {
        {"Golem-Djinn", 2}, {"Golem-Djinn-2", 4}, {"Golem-Meeting", 6}, {"Golem-End", 14}};
    for (const auto& [event, n] : beats) EXPECT_EQ(beatsOf(end, event), upTo(n)) << event;
    EXPECT_DOUBLE_EQ(end["scene"]["field"]["achievements"]["STY_4_CLEAR_ZUHAL"].get<double>(), 100);
    golemLoaded(end, l);
    expectSaved(1, "Golem-End", "Dulshara");
}

void StoryPlaythrough::golemLoaded(const Json& loaded, const std::string& l) {
    // Zuhal's story over: on the world map at Zuhal at noon, the golem's quests done, Tariq's news next.
    ASSERT_TRUE(gameLoaded(loaded, "Dulshara"));
    EXPECT_EQ(loaded["scene"]["EventManager"]["running"], nullptr);
    EXPECT_EQ(loaded["scene"]["field"]["worldMap"]["marker"]["lastPlace"], "zuhal");
    EXPECT_EQ(loaded["scene"]["DayTime"]["noonOrNight"], "noon");
    for (const char* e : {"Golem-Djinn", "Golem-Djinn-2", "Golem-Meeting", "Golem-End"}) EXPECT_TRUE(started(loaded, e)) << e;
    EXPECT_TRUE(done(loaded, "pre-golem"));
    EXPECT_TRUE(done(loaded, "golem"));
    EXPECT_EQ(activeOf(loaded)["destroyed-tariq"]["currentTask"], "destroyed-tariq");
    EXPECT_EQ(loaded["scene"]["HUD"]["RecentTask"]["taskName"], "destroyed-tariq");
    EXPECT_EQ(missingTexts(loaded), std::vector<std::string>{}) << "language " << l;
}

} // namespace e2e
