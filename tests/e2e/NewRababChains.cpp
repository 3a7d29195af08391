// The story playthrough's checks for chapter 2: the road to ruined Tariq, the market's door
// and the opening that wakes the hero in the rebels' hall with New Rabab open; the husband's
// letter, his wife by the river, his friend in the hall and the road to the overgrown cave;
// the cave fought through to the father's scene; the way home through a road patrol to the
// reunion in the hall; the young man of the square, the swarm's tale in the bar, the hollow
// fought through and the quest handed in, with the rewards taken and the market's blade
// bought on the way; Lila's talk of the living desert; the desert fought through to the great
// sandman's fall, the storm on the last dune and the rebels' camp; the camel named by the camp's
// fire and ridden out onto the world map. Each chain's end and its slot loaded from "Continue".
#include <cmath>

#include "ChainState.h"
#include "GreatSandman.h"
#include "StoryPlaythrough.h"

namespace e2e {

namespace {

// The letter quest's current task, or "not active": a chain that fell short reads as a failure, not a throw.
std::string letterTask(const Json& d) {
    const auto& active = d["scene"]["QuestManager"]["active"];
    return active.contains("letter-quest") ? active["letter-quest"].value("currentTask", "") : "not active";
}

} // namespace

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
    ASSERT_TRUE(standingIn(loaded, "rebellion-HQ", "2", 2537, 725, "noon"));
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

void StoryPlaythrough::letterToTheCaveEnd(const Dumps& d, const std::string& l) {
    // His letter given, the quest is on the panel and his wife is marked by the river.
    const Json& river = d.at("river");
    ASSERT_TRUE(gameLoaded(river, "new-rabab-riverside"));
    EXPECT_EQ(eventLog(river), startedAndEnded({"Letter-Quest-Start"}));
    EXPECT_EQ(letterTask(river), "letter-quest1");
    EXPECT_EQ(river["scene"]["HUD"]["RecentTask"]["taskName"], "letter-quest1");
    EXPECT_EQ(markOf(river, "Letter-Wife"), "quest-progress");
    // She reads it: his friend in the hall is the next step, marked there; he names the cave.
    const Json& read = d.at("read");
    EXPECT_EQ(eventLog(read), startedAndEnded({"Letter-Quest-Start", "Letter-Quest-Wife"}));
    EXPECT_EQ(letterTask(read), "letter-quest2");
    EXPECT_EQ(read["scene"]["HUD"]["RecentTask"]["taskName"], "letter-quest2");
    const Json& friendHall = d.at("friend");
    ASSERT_TRUE(gameLoaded(friendHall, "rebellion-HQ"));
    EXPECT_EQ(markOf(friendHall, "Letter-Friend"), "quest-progress");
    const Json& told = d.at("told");
    EXPECT_EQ(letterTask(told), "letter-quest3");
    EXPECT_EQ(told["scene"]["HUD"]["RecentTask"]["taskName"], "letter-quest3");

    const Json& end = d.at("end");
    EXPECT_EQ(eventLog(end), startedAndEnded({"Letter-Quest-Start", "Letter-Quest-Wife"}));
    EXPECT_EQ(beatsOf(end, "Letter-Quest-Start"), upTo(1));
    EXPECT_EQ(beatsOf(end, "Letter-Quest-Wife"), upTo(1));
    EXPECT_EQ(end["scene"]["HUD"]["PlaceHUD"]["panel"]["place"], "DungeonLetter") << "the walker is at the cave";
    letterToTheCaveLoaded(end, l);
    expectSaved(3, "Letter-Quest-Wife", "Dulshara");
}

void StoryPlaythrough::letterToTheCaveLoaded(const Json& loaded, const std::string& l) {
    // On the world map at the overgrown cave, open now, its search the step on the panel.
    ASSERT_TRUE(gameLoaded(loaded, "Dulshara"));
    EXPECT_EQ(loaded["scene"]["EventManager"]["running"], nullptr);
    EXPECT_EQ(loaded["scene"]["field"]["worldMap"]["marker"]["lastPlace"], "DungeonLetter");
    EXPECT_TRUE(holds(loaded["scene"]["field"]["worldMap"]["openedPlaces"], "DungeonLetter"));
    for (const char* e : {"Chapter2-Start", "Letter-Quest-Start", "Letter-Quest-Wife"}) EXPECT_TRUE(started(loaded, e)) << e;
    EXPECT_EQ(letterTask(loaded), "letter-quest3");
    EXPECT_EQ(loaded["scene"]["HUD"]["RecentTask"]["taskName"], "letter-quest3");
    EXPECT_EQ(missingTexts(loaded), std::vector<std::string>{}) << "language " << l;
}

void StoryPlaythrough::letterCaveEnd(const Dumps& d, const std::string& l) {
    // Into the overgrown cave from the world map, its search still the step.
    const Json& cave = d.at("cave");
    ASSERT_TRUE(gameLoaded(cave, "DungeonLetter"));
    EXPECT_EQ(cave["scene"]["field"]["section"], "1");
    EXPECT_EQ(letterTask(cave), "letter-quest3");
    // The last room: the swarm's pack with its leader, the biggest of them a wolf.
    const Json& leader = d.at("leader");
    ASSERT_TRUE(gameLoaded(leader, "DungeonLetter"));
    EXPECT_EQ(leader["scene"]["field"]["section"], "8");
    const auto& pack = leader["scene"]["field"]["enemies"];
    ASSERT_FALSE(pack.empty());
    const auto biggest = std::max_element(pack.begin(), pack.end(), [](const Json& a, const Json& b) {
        return a["fullhp"].get<double>() < b["fullhp"].get<double>();
    });
    EXPECT_EQ((*biggest)["kind"], "wolf") << pack.dump();
    // Every room cleared; the prize shown is the one the bag gains.
    const Json& cleared = d.at("cleared");
    const auto& screen = cleared["scene"]["HUD"]["ClearDungeon"];
    EXPECT_EQ(screen["visible"], true);
    EXPECT_EQ(screen.value("calculation", Json::object()).value("room", ""), "8/8");
    ASSERT_TRUE(screen["prize"].is_object()) << screen.dump();
    EXPECT_EQ(eventLog(cleared), (std::vector<std::pair<std::string, std::string>>{})) << "the father's scene waits for the clear";

    const Json& end = d.at("end");
    EXPECT_EQ(eventLog(end), startedAndEnded({"Letter-Quest-Husband"}));
    EXPECT_EQ(beatsOf(end, "Letter-Quest-Husband"), upTo(2));
    const std::string prize = screen["prize"]["name"];
    EXPECT_EQ(bagOf(end)[prize], bagOf(cave)[prize] + screen["prize"]["num"].get<double>()) << prize;
    EXPECT_GT(end["scene"]["ItemManager"]["gold"].get<double>(), cave["scene"]["ItemManager"]["gold"].get<double>())
        << "the swarm's gold picked up";
    EXPECT_EQ(end["scene"]["HUD"]["PlaceHUD"]["panel"]["place"], "DungeonLetter");
    EXPECT_TRUE(end["scene"]["field"]["worldMap"]["ranks"].contains("DungeonLetter")) << "the cave's rank recorded";
    letterCaveLoaded(end, l);
    expectSaved(1, "Letter-Quest-Husband", "Dulshara");
}

void StoryPlaythrough::letterCaveLoaded(const Json& loaded, const std::string& l) {
    // Back on the world map at the cave, the way home to the wife the step on the panel.
    ASSERT_TRUE(gameLoaded(loaded, "Dulshara"));
    EXPECT_EQ(loaded["scene"]["EventManager"]["running"], nullptr);
    EXPECT_EQ(loaded["scene"]["field"]["worldMap"]["marker"]["lastPlace"], "DungeonLetter");
    for (const char* e : {"Letter-Quest-Start", "Letter-Quest-Wife", "Letter-Quest-Husband"}) EXPECT_TRUE(started(loaded, e)) << e;
    EXPECT_EQ(letterTask(loaded), "letter-quest4");
    EXPECT_EQ(loaded["scene"]["HUD"]["RecentTask"]["taskName"], "letter-quest4");
    EXPECT_EQ(loaded["scene"]["HUD"]["RecentTask"]["visible"], true);
    EXPECT_EQ(missingTexts(loaded), std::vector<std::string>{}) << "language " << l;
}

void StoryPlaythrough::letterHomeEnd(const Dumps& d, const std::string& l) {
    // A road patrol catches the walker at the town: its soldiers and pikemen on the field.
    const Json& patrol = d.at("patrol");
    ASSERT_TRUE(gameLoaded(patrol, "RandomSoldierDungeon5"));
    std::set<std::string> kinds;
    for (const auto& e : patrol["scene"]["field"]["enemies"]) kinds.insert(e["kind"]);
    EXPECT_EQ(kinds, (std::set<std::string>{"pikeman", "soldier"})) << patrol["scene"]["field"]["enemies"].dump();
    EXPECT_EQ(letterTask(patrol), "letter-quest4");
    // Fought clear, archers and all; then on the world map at New Rabab.
    const auto& screen = d.at("cleared")["scene"]["HUD"]["ClearDungeon"];
    EXPECT_EQ(screen["visible"], true);
    EXPECT_EQ(screen.value("calculation", Json::object()).value("room", ""), "1/1");
    const Json& town = d.at("town");
    ASSERT_TRUE(gameLoaded(town, "Dulshara"));
    EXPECT_EQ(town["scene"]["field"]["worldMap"]["marker"]["lastPlace"], "new-rabab");
    EXPECT_EQ(town["scene"]["HUD"]["PlaceHUD"]["panel"]["place"], "new-rabab");
    // By the river the wife is marked, the last task the step; talking to her starts the reunion there.
    const Json& river = d.at("river");
    ASSERT_TRUE(gameLoaded(river, "new-rabab-riverside"));
    EXPECT_EQ(markOf(river, "Letter-Wife-2"), "quest-progress");
    EXPECT_EQ(river["scene"]["HUD"]["RecentTask"]["taskName"], "letter-quest4");
    EXPECT_EQ(eventLog(river), (std::vector<std::pair<std::string, std::string>>{}));
    const Json& reunion = d.at("reunion");
    ASSERT_TRUE(gameLoaded(reunion, "new-rabab-riverside"));
    EXPECT_EQ(reunion["scene"]["EventManager"]["running"]["name"], "Letter-Quest-End");

    const Json& end = d.at("end");
    EXPECT_EQ(eventLog(end), startedAndEnded({"Letter-Quest-End"}));
    EXPECT_EQ(beatsOf(end, "Letter-Quest-End"), upTo(2));
    // Its reward waits on the quest page.
    EXPECT_TRUE(end["scene"]["QuestManager"]["completed"].contains("letter-quest"));
    letterHomeLoaded(end, l);
    expectSaved(2, "Letter-Quest-End", "rebellion-HQ");
}

void StoryPlaythrough::letterHomeLoaded(const Json& loaded, const std::string& l) {
    // In the hall where the family was reunited, at noon, the letter quest done.
    ASSERT_TRUE(standingIn(loaded, "rebellion-HQ", "1", 480, 500, "noon"));
    for (const char* e : {"Letter-Quest-Start", "Letter-Quest-Wife", "Letter-Quest-Husband", "Letter-Quest-End"})
        EXPECT_TRUE(started(loaded, e)) << e;
    const auto& quests = loaded["scene"]["QuestManager"];
    EXPECT_EQ(letterTask(loaded), "not active");
    EXPECT_EQ(quests["finished"]["letter-quest"]["status"], "finished");
    EXPECT_EQ(missingTexts(loaded), std::vector<std::string>{}) << "language " << l;
}

void StoryPlaythrough::townTalksEnd(const Dumps& d, const std::string& l) {
    // Every reward the chapters behind him left waiting is taken on the quest page: the gold
    // and the levels it brings, and the points of those levels spent on the status page.
    const Json &start = d.at("start"), &claimed = d.at("claimed"), &spent = d.at("spent");
    ASSERT_TRUE(gameLoaded(start, "rebellion-HQ"));
    EXPECT_GE(start["scene"]["QuestManager"]["completed"].size(), 30u) << "chapter 1's rewards wait";
    EXPECT_EQ(claimed["scene"]["QuestManager"]["completed"], Json::object()) << "each one taken";
    const double goldAtStart = start["scene"]["ItemManager"]["gold"], gold = claimed["scene"]["ItemManager"]["gold"];
    EXPECT_GT(gold, goldAtStart + 4500 + 900) << "enough for the blade and the boots";
    EXPECT_GT(claimed["scene"]["field"]["player"]["level"].get<int>(), start["scene"]["field"]["player"]["level"].get<int>());
    const auto& status = spent["scene"]["HUD"]["PauseMenu"]["pages"]["Status"];
    EXPECT_EQ(status["statPoints"], "0");
    EXPECT_EQ(status["baseStats"]["str"]["text"], "33");
    EXPECT_EQ(status["baseStats"]["vit"]["text"], "31");
    // The market's stalls: the blacksmith's word opens his shop with the damascus blade, his
    // farewell kept until it closes; the blade bought there and the armourer's iron boots, both
    // put on, with the ring in the bag.
    const Json& shop = d.at("shop");
    ASSERT_TRUE(gameLoaded(shop, "new-rabab-market"));
    EXPECT_EQ(shop["scene"]["field"]["section"], "2");
    EXPECT_FALSE(shop["scene"]["HUD"]["Dialog"].value("shown", true)) << "no line under the shop";
    ASSERT_EQ(shop["scene"]["HUD"]["PauseMenu"]["currentTab"], "ItemShop");
    EXPECT_EQ(shop["scene"]["HUD"]["PauseMenu"]["shopSlot"]["slots"][0]["item"]["name"], "damascus");
    const Json& equipped = d.at("equipped");
    const auto& worn = equipped["scene"]["HUD"]["PauseMenu"]["pages"]["Equip"]["slots"];
    EXPECT_EQ(worn["weapon"]["item"]["name"], "damascus");
    EXPECT_EQ(worn["footwear"]["item"]["name"], "Iron-boots");
    EXPECT_EQ(worn["ring-1"]["item"]["name"], "stone-ring");
    EXPECT_EQ(equipped["scene"]["ItemManager"]["gold"].get<double>(), gold - 4500 - 900);
    // The young man of the square talks where the hero stands.
    const Json& square = d.at("square");
    ASSERT_TRUE(gameLoaded(square, "new-rabab"));
    EXPECT_EQ(eventLog(square), startedAndEnded({"Easy-One"}));
    // The back room's door plays the swarm's tale: the quest under way, its young man marked.
    const Json& bar = d.at("bar");
    ASSERT_TRUE(gameLoaded(bar, "new-rabab-bar"));
    EXPECT_EQ(bar["scene"]["field"]["section"], "2");
    EXPECT_EQ(eventLog(bar), startedAndEnded({"Easy-One", "Mini-Boss"}));
    EXPECT_EQ(bar["scene"]["QuestManager"]["active"]["mini-boss"]["currentTask"], "mini-boss");
    EXPECT_EQ(bar["scene"]["HUD"]["RecentTask"]["taskName"], "mini-boss");
    EXPECT_EQ(markOf(bar, "Mini-Boss-NR"), "quest-progress");
    // The hollow open on the world map, entered, fought to the leader's room and cleared.
    const Json& map = d.at("map");
    ASSERT_TRUE(gameLoaded(map, "Dulshara"));
    EXPECT_TRUE(holds(map["scene"]["field"]["worldMap"]["openedPlaces"], "DungeonBigSwarm"));
    const Json& hollow = d.at("hollow");
    ASSERT_TRUE(gameLoaded(hollow, "DungeonBigSwarm"));
    EXPECT_EQ(hollow["scene"]["field"]["section"], "1");
    const Json& leader = d.at("leader");
    ASSERT_TRUE(gameLoaded(leader, "DungeonBigSwarm"));
    EXPECT_EQ(leader["scene"]["field"]["section"], "8");
    const auto& pack = leader["scene"]["field"]["enemies"];
    ASSERT_FALSE(pack.empty());
    const auto bosses = std::count_if(pack.begin(), pack.end(), [](const Json& e) { return e["isDungeonBoss"] == true; });
    EXPECT_EQ(bosses, 1) << "the swarm's leader among his pack: " << pack.dump();
    const auto& screen = d.at("cleared")["scene"]["HUD"]["ClearDungeon"];
    EXPECT_EQ(screen["visible"], true);
    EXPECT_EQ(screen.value("calculation", Json::object()).value("room", ""), "8/8");
    // Back in the bar the young man is marked to take the quest in.
    const Json& backRoom = d.at("backRoom");
    ASSERT_TRUE(gameLoaded(backRoom, "new-rabab-bar"));
    EXPECT_EQ(backRoom["scene"]["QuestManager"]["active"]["mini-boss"]["taskFinished"], true);
    EXPECT_EQ(markOf(backRoom, "Mini-Boss-NR"), "quest-available");

    const Json& end = d.at("end");
    EXPECT_EQ(eventLog(end), startedAndEnded({"Easy-One", "Mini-Boss"}));
    EXPECT_EQ(beatsOf(end, "Easy-One"), upTo(1));
    EXPECT_EQ(beatsOf(end, "Mini-Boss"), upTo(2));
    EXPECT_TRUE(end["scene"]["QuestManager"]["completed"].contains("mini-boss")) << "its reward waits on the quest page";
    townTalksLoaded(end, l);
    expectSaved(3, "Mini-Boss", "new-rabab-bar");
}

void StoryPlaythrough::townTalksLoaded(const Json& loaded, const std::string& l) {
    // In the bar's back room by the young man, the swarm's quest handed in: with the letter's
    // reunion and the square's talk behind him, the town's errands are done.
    ASSERT_TRUE(standingIn(loaded, "new-rabab-bar", "2", 1045, 1356, "noon"));
    for (const char* e : {"Letter-Quest-End", "Easy-One", "Mini-Boss"}) EXPECT_TRUE(started(loaded, e)) << e;
    const auto& quests = loaded["scene"]["QuestManager"];
    EXPECT_FALSE(quests["active"].contains("mini-boss"));
    EXPECT_EQ(quests["finished"]["mini-boss"]["status"], "finished");
    EXPECT_EQ(loaded["scene"]["field"]["player"]["equipments"]["weapon"]["name"], "damascus") << "the blade kept in the slot";
    EXPECT_EQ(missingTexts(loaded), std::vector<std::string>{}) << "language " << l;
}

void StoryPlaythrough::lilaTableEnd(const Dumps& d, const std::string& l) {
    // Back in the hall with the town's errands done: no talk yet at the door, Lila's at her table.
    const Json& hall = d.at("hall");
    ASSERT_TRUE(gameLoaded(hall, "rebellion-HQ"));
    EXPECT_EQ(eventLog(hall), (std::vector<std::pair<std::string, std::string>>{}));
    const Json& talk = d.at("talk");
    ASSERT_TRUE(gameLoaded(talk, "rebellion-HQ"));
    EXPECT_EQ(talk["scene"]["EventManager"]["running"]["name"], "Living-Desert-Start");

    const Json& end = d.at("end");
    EXPECT_EQ(eventLog(end), startedAndEnded({"Living-Desert-Start"}));
    EXPECT_EQ(beatsOf(end, "Living-Desert-Start"), upTo(4));
    lilaTableLoaded(end, l);
    expectSaved(1, "Living-Desert-Start", "rebellion-HQ");
}

void StoryPlaythrough::lilaTableLoaded(const Json& loaded, const std::string& l) {
    // By Lila's table at noon, the living desert open on the world map: the road's next step.
    ASSERT_TRUE(standingIn(loaded, "rebellion-HQ", "1", 165, 550, "noon"));
    EXPECT_TRUE(started(loaded, "Living-Desert-Start"));
    EXPECT_TRUE(holds(loaded["scene"]["field"]["worldMap"]["openedPlaces"], "DungeonSandman"));
    EXPECT_EQ(missingTexts(loaded), std::vector<std::string>{}) << "language " << l;
}

void StoryPlaythrough::livingDesertEnd(const Dumps& d, const std::string& l) {
    // The world map drawn to the desert, open since Lila's talk; the walker brought there.
    const Json& map = d.at("map");
    ASSERT_TRUE(gameLoaded(map, "Dulshara"));
    EXPECT_TRUE(holds(map["scene"]["field"]["worldMap"]["openedPlaces"], "DungeonSandman"));
    const Json& arrived = d.at("arrived");
    EXPECT_EQ(arrived["scene"]["HUD"]["PlaceHUD"]["panel"]["place"], "DungeonSandman") << "the walker is at the desert";
    const Json& desert = d.at("desert");
    ASSERT_TRUE(gameLoaded(desert, "DungeonSandman"));
    EXPECT_EQ(desert["scene"]["field"]["section"], "1");
    // Ziv's talk on the third dune.
    const Json& talked = d.at("talked");
    EXPECT_EQ(talked["scene"]["field"]["section"], "3");
    EXPECT_EQ(eventLog(talked), startedAndEnded({"Living-Desert-Mid"}));
    EXPECT_EQ(beatsOf(talked, "Living-Desert-Mid"), upTo(4));
    // The great sandman risen on the eighth: the map's boss, not the scene's figure.
    const Json& risen = d.at("risen");
    EXPECT_EQ(risen["scene"]["field"]["section"], "8");
    EXPECT_EQ(eventLog(risen), startedAndEnded({"Living-Desert-Mid", "GreatSandman-Meeting"}));
    const auto& pack = risen["scene"]["field"]["enemies"];
    ASSERT_EQ(pack.size(), 1u) << pack.dump();
    EXPECT_EQ(pack[0]["kind"], "great-sandman");
    EXPECT_EQ(pack[0]["isDungeonBoss"], true);
    EXPECT_EQ(pack[0]["level"], 32);
    // Fought with its own ways, sinking under the sand and calling its sandmen, by a hero
    // with the market's blade.
    const Json& fight = d.at("fight");
    EXPECT_TRUE(greatSandmanFoughtItsWay(fight));
    EXPECT_EQ(fight["scene"]["field"]["player"]["equipments"]["weapon"]["name"], "damascus");
    // Its fall clears the desert and wakes the hero on the tenth dune.
    EXPECT_EQ(d.at("cleared")["scene"]["HUD"]["ClearDungeon"]["visible"], true);
    const Json& woken = d.at("woken");
    EXPECT_EQ(woken["scene"]["field"]["section"], "10");
    EXPECT_DOUBLE_EQ(woken["scene"]["field"]["player"]["x"].get<double>(), 820);
    EXPECT_DOUBLE_EQ(woken["scene"]["field"]["player"]["y"].get<double>(), 3750);
    EXPECT_EQ(woken["scene"]["EventManager"]["running"], nullptr);
    EXPECT_EQ(eventLog(woken), startedAndEnded({"Living-Desert-Mid", "GreatSandman-Meeting", "GreatSandman-End"}));
    EXPECT_EQ(beatsOf(woken, "GreatSandman-End"), upTo(3));
    // West off it the storm: the last dune's run.
    const Json& storm = d.at("storm");
    EXPECT_EQ(storm["scene"]["field"]["section"], "11");
    EXPECT_EQ(storm["scene"]["EventManager"]["running"]["name"], "GreatSandman-End-2");

    const Json& end = d.at("end");
    EXPECT_EQ(eventLog(end), startedAndEnded({"Living-Desert-Mid", "GreatSandman-Meeting", "GreatSandman-End", "GreatSandman-End-2"}));
    EXPECT_EQ(beatsOf(end, "GreatSandman-End-2"), upTo(6));
    livingDesertLoaded(end, l);
    expectSaved(2, "GreatSandman-End-2", "alliance-camp");
    const auto slot = Json::parse(slurp(docs() / "saveSlot2"));
    EXPECT_EQ(slot["AchievementsProgress"]["data"]["STY_5_CLEAR_RABAB"]["percentComplete"], 100.0);
}

void StoryPlaythrough::livingDesertLoaded(const Json& loaded, const std::string& l) {
    // Awake in the rebels' camp at noon where the talk left him; the door down to the fire shown.
    ASSERT_TRUE(standingIn(loaded, "alliance-camp", "2", 580, 600, "noon"));
    for (const char* e : {"Living-Desert-Mid", "GreatSandman-Meeting", "GreatSandman-End", "GreatSandman-End-2"})
        EXPECT_TRUE(started(loaded, e)) << e;
    bool door = false;
    for (const auto& p : loaded["scene"]["HUD"]["MiniMap"]["portals"]) door |= p["key"] == "2/1/pintu1" && p["shown"] == true;
    EXPECT_TRUE(door) << loaded["scene"]["HUD"]["MiniMap"]["portals"].dump();
    EXPECT_EQ(missingTexts(loaded), std::vector<std::string>{}) << "language " << l;
}

void StoryPlaythrough::sandstormCamelEnd(const Dumps& d, const std::string& l) {
    // By the fire the camel's talk asks its name, the camel's own name offered.
    const Json& asked = d.at("asked");
    ASSERT_TRUE(gameLoaded(asked, "alliance-camp"));
    EXPECT_EQ(asked["scene"]["field"]["section"], "1");
    EXPECT_EQ(asked["scene"]["EventManager"]["running"]["name"], "Get-Camel");
    EXPECT_EQ(asked["scene"]["HUD"]["PopUp"]["kind"], "input-field");
    EXPECT_FALSE(asked["scene"]["HUD"]["PopUp"]["inputField"]["entry"].get<std::string>().empty());
    // The name typed is the camel's.
    const Json& named = d.at("named");
    EXPECT_EQ(named["scene"]["EventManager"]["running"], nullptr);
    EXPECT_EQ(eventLog(named), startedAndEnded({"Get-Camel"}));
    EXPECT_EQ(beatsOf(named, "Get-Camel"), upTo(2));
    EXPECT_EQ(named["scene"]["field"]["player"]["camel"], "Saadi");

    const Json& end = d.at("end");
    EXPECT_EQ(eventLog(end), startedAndEnded({"Get-Camel"}));
    sandstormCamelLoaded(end, l);
    expectSaved(3, "Get-Camel", "Dulshara");
    EXPECT_EQ(Json::parse(slurp(docs() / "saveSlot3"))["Player"]["camelName"], "Saadi");
}

void StoryPlaythrough::sandstormCamelLoaded(const Json& loaded, const std::string& l) {
    // Out of the camp's east road on the world map at New Rabab, the walker riding the camel
    // named by the fire.
    ASSERT_TRUE(gameLoaded(loaded, "Dulshara"));
    EXPECT_EQ(loaded["scene"]["HUD"]["PlaceHUD"]["panel"]["place"], "new-rabab");
    EXPECT_EQ(loaded["scene"]["field"]["worldMap"]["marker"]["sequence"], "camel-idle");
    EXPECT_EQ(loaded["scene"]["field"]["player"]["camel"], "Saadi");
    for (const char* e : {"GreatSandman-End-2", "Get-Camel"}) EXPECT_TRUE(started(loaded, e)) << e;
    EXPECT_EQ(missingTexts(loaded), std::vector<std::string>{}) << "language " << l;
}

} // namespace e2e

namespace e2e {

namespace {

// The slots the circus chains save in, each another than the one it loaded.
constexpr int kBriefingSlot = 1, kCarnivalByDaySlot = 2, kCarnivalNightSlot = 3, kMagdaleneSlot = 1, kVultureNestSlot = 2,
              kCircusEndSlot = 3;

} // namespace

void StoryPlaythrough::rebelsBriefingEnd(const Dumps& d, const std::string& l) {
    // In from the camp by the world map and the square: nothing before the hall's first steps, which start it.
    const Json& hall = d.at("hall");
    ASSERT_TRUE(gameLoaded(hall, "rebellion-HQ"));
    EXPECT_EQ(eventLog(hall), (std::vector<std::pair<std::string, std::string>>{}));
    EXPECT_EQ(taskOf(hall, "recruitment"), "recruitment") << "still winning the rebels' trust";
    EXPECT_EQ(runningEvent(d.at("briefing")), "Hadjara-Clue");

    const Json& end = d.at("end");
    EXPECT_EQ(eventLog(end), startedAndEnded({"Hadjara-Clue"}));
    EXPECT_EQ(beatsOf(end, "Hadjara-Clue"), upTo(6));
    EXPECT_EQ(taskOf(end, "recruitment"), "not active") << "the briefing is the rebels' trust";
    rebelsBriefingLoaded(end, l);
    expectSaved(kBriefingSlot, "Hadjara-Clue", "rebellion-HQ");
}

void StoryPlaythrough::rebelsBriefingLoaded(const Json& loaded, const std::string& l) {
    // In the back room where Dunia's talk left him, at noon: both circus quests under way,
    // the carnival by night the step on the panel.
    ASSERT_TRUE(standingIn(loaded, "rebellion-HQ", "3", 650, 1775, "noon"));
    EXPECT_TRUE(started(loaded, "Hadjara-Clue"));
    EXPECT_EQ(taskOf(loaded, "hadjara-path"), "hadjara-path1");
    EXPECT_EQ(taskOf(loaded, "circus-clue"), "circus-clue1");
    EXPECT_EQ(panelTask(loaded), "circus-clue1");
    EXPECT_EQ(missingTexts(loaded), std::vector<std::string>{}) << "language " << l;
}

void StoryPlaythrough::carnivalByDayEnd(const Dumps& d, const std::string& l) {
    // The carnival by day: nothing at its gate, nothing a few steps in where the night's visit
    // starts; Dunia's bedtime talk stays in the back room that heard it.
    const Json& gate = d.at("gate");
    ASSERT_TRUE(standingIn(gate, "carnival", "1", 1020, 1360, "noon"));
    EXPECT_EQ(eventLog(gate), (std::vector<std::pair<std::string, std::string>>{}));
    const Json& inside = d.at("inside");
    ASSERT_TRUE(standingIn(inside, "carnival", "1", 1020, 1295, "noon"));
    EXPECT_EQ(runningEvent(inside), "none");

    const Json& end = d.at("end");
    EXPECT_EQ(eventLog(end), (std::vector<std::pair<std::string, std::string>>{}));
    carnivalByDayLoaded(end, l);
    expectSaved(kCarnivalByDaySlot, "Hadjara-Clue", "carnival");
}

void StoryPlaythrough::carnivalByDayLoaded(const Json& loaded, const std::string& l) {
    // Inside the carnival's gate at noon: the circus still waits for the night, on the panel.
    ASSERT_TRUE(standingIn(loaded, "carnival", "1", 1020, 1295, "noon"));
    EXPECT_FALSE(started(loaded, "Circus-Clue")) << "the bedtime talk is not played again";
    EXPECT_FALSE(started(loaded, "Circus-Start"));
    EXPECT_EQ(taskOf(loaded, "circus-clue"), "circus-clue1");
    EXPECT_EQ(panelTask(loaded), "circus-clue1");
    EXPECT_EQ(missingTexts(loaded), std::vector<std::string>{}) << "language " << l;
}

void StoryPlaythrough::carnivalNightEnd(const Dumps& d, const std::string& l) {
    // Into the hall's bedroom by day, awake there after dark.
    ASSERT_TRUE(standingIn(d.at("bedroom"), "rebellion-HQ", "4", 2788, 1988, "noon"));
    ASSERT_TRUE(standingIn(d.at("woken"), "rebellion-HQ", "4", 2730, 1800, "night"));
    // The carnival by night: nothing at its gate, its first steps play its night.
    const Json& gate = d.at("gate");
    ASSERT_TRUE(standingIn(gate, "carnival", "1", 1020, 1360, "night"));
    EXPECT_EQ(eventLog(gate), (std::vector<std::pair<std::string, std::string>>{}));
    EXPECT_EQ(runningEvent(d.at("night")), "Circus-Start");
    // Left on the ground at night with its blocker in place, the talk to Behran the next step.
    const Json& afterNight = d.at("afterNight");
    ASSERT_TRUE(standingIn(afterNight, "carnival", "1", 1186, 1164, "night"));
    EXPECT_EQ(eventLog(afterNight), startedAndEnded({"Circus-Start"}));
    EXPECT_EQ(taskOf(afterNight, "circus-clue"), "circus-clue2");
    EXPECT_EQ(panelTask(afterNight), "circus-clue2");
    EXPECT_NE(markOf(afterNight, "NPC-BLOCKCS-NIGHT"), "not placed");
    // The hall's first steps play the talk, at the night it found.
    ASSERT_TRUE(standingIn(d.at("hall"), "rebellion-HQ", "1", 677, 1434, "night"));
    EXPECT_EQ(runningEvent(d.at("talk")), "Circus-Solution");

    const Json& end = d.at("end");
    EXPECT_EQ(eventLog(end), startedAndEnded({"Circus-Start", "Circus-Solution"}));
    EXPECT_EQ(beatsOf(end, "Circus-Start"), upTo(4));
    EXPECT_EQ(beatsOf(end, "Circus-Solution"), upTo(3));
    EXPECT_TRUE(end["scene"]["QuestManager"]["completed"].contains("circus-clue")) << "its reward waits on the quest page";
    carnivalNightLoaded(end, l);
    expectSaved(kCarnivalNightSlot, "Circus-Solution", "rebellion-HQ");
}

void StoryPlaythrough::carnivalNightLoaded(const Json& loaded, const std::string& l) {
    // In the hall at night after its talk: the night's quest done, the circus's end the road's step.
    ASSERT_TRUE(standingIn(loaded, "rebellion-HQ", "1", 687, 480, "night"));
    for (const char* e : {"Circus-Start", "Circus-Solution"}) EXPECT_TRUE(started(loaded, e)) << e;
    EXPECT_EQ(taskOf(loaded, "circus-clue"), "not active");
    EXPECT_EQ(loaded["scene"]["QuestManager"]["finished"]["circus-clue"]["status"], "finished");
    EXPECT_EQ(taskOf(loaded, "hadjara-path"), "hadjara-path2");
    EXPECT_EQ(panelTask(loaded), "hadjara-path2");
    EXPECT_EQ(missingTexts(loaded), std::vector<std::string>{}) << "language " << l;
}

void StoryPlaythrough::magdaleneEnd(const Dumps& d, const std::string& l) {
    // The carnival by night: behind the tents, then back on the ground, the master's end still the step.
    EXPECT_EQ(runningEvent(d.at("tents")), "Circus-Second");
    const Json& afterTents = d.at("afterTents");
    ASSERT_TRUE(standingIn(afterTents, "carnival", "1", 1231, 1225, "night"));
    EXPECT_EQ(eventLog(afterTents), startedAndEnded({"Circus-Second"}));
    EXPECT_EQ(panelTask(afterTents), "hadjara-path2");
    // The yard's first steps: her night, ended in the hall's bedroom with her quest on the panel
    // and the market's old woman's offer open.
    EXPECT_EQ(runningEvent(d.at("lady")), "Circus-Lady-First");
    const Json& bedroom = d.at("bedroom");
    ASSERT_TRUE(standingIn(bedroom, "rebellion-HQ", "4", 2738, 1803, "night"));
    EXPECT_EQ(eventLog(bedroom), startedAndEnded({"Circus-Second", "Circus-Lady-First"}));
    EXPECT_EQ(taskOf(bedroom, "free-magdalene"), "free-magdalene1");
    EXPECT_EQ(panelTask(bedroom), "free-magdalene1");
    EXPECT_TRUE(bedroom["scene"]["QuestManager"]["available"].contains("side-quest-29"));
    // Asleep until noon; her talk by day in the yard.
    ASSERT_TRUE(standingIn(d.at("woken"), "rebellion-HQ", "4", 2730, 1800, "noon"));
    EXPECT_EQ(runningEvent(d.at("byDay")), "Circus-Lady-Second");

    const Json& end = d.at("end");
    EXPECT_EQ(eventLog(end), startedAndEnded({"Circus-Second", "Circus-Lady-First", "Circus-Lady-Second"}));
    EXPECT_EQ(beatsOf(end, "Circus-Second"), upTo(3));
    EXPECT_EQ(beatsOf(end, "Circus-Lady-First"), upTo(3));
    EXPECT_EQ(beatsOf(end, "Circus-Lady-Second"), upTo(2));
    magdaleneLoaded(end, l);
    expectSaved(kMagdaleneSlot, "Circus-Lady-Second", "carnival");
}

void StoryPlaythrough::magdaleneLoaded(const Json& loaded, const std::string& l) {
    // In the performers' yard at noon where her talk left him: the vultures' nest is her quest's
    // next task on the panel.
    ASSERT_TRUE(standingIn(loaded, "carnival", "2", 2460, 1041, "noon"));
    for (const char* e : {"Circus-Second", "Circus-Lady-First", "Circus-Lady-Second"}) EXPECT_TRUE(started(loaded, e)) << e;
    EXPECT_EQ(taskOf(loaded, "free-magdalene"), "free-magdalene2");
    EXPECT_EQ(panelTask(loaded), "free-magdalene2");
    EXPECT_EQ(missingTexts(loaded), std::vector<std::string>{}) << "language " << l;
}

void StoryPlaythrough::vultureNestEnd(const Dumps& d, const std::string& l) {
    // Into Vulture Peak from the world map, the nest her quest's step.
    const Json& peak = d.at("peak");
    ASSERT_TRUE(gameLoaded(peak, "DungeonVulture"));
    EXPECT_EQ(peak["scene"]["field"]["section"], "1");
    EXPECT_EQ(panelTask(peak), "free-magdalene2");
    // The nest: seven vultures of 38 or 39 rise around the boss of 44.
    const Json& nest = d.at("nest");
    ASSERT_TRUE(gameLoaded(nest, "DungeonVulture"));
    EXPECT_EQ(nest["scene"]["field"]["section"], "12");
    std::multiset<int> levels;
    for (const auto& e : nest["scene"]["field"]["enemies"])
        if (e["kind"] == "vulture" && e["section"] == "12") levels.insert(e["isDungeonBoss"] == true ? -e["level"].get<int>() : e["level"].get<int>());
    EXPECT_EQ(levels.count(-44), 1u) << nest["scene"]["field"]["enemies"].dump();
    EXPECT_EQ(levels.size(), 8u);
    EXPECT_EQ(std::count_if(levels.begin(), levels.end(), [](int v) { return v == 38 || v == 39; }), 7);
    // Cleared, the talk at the edge plays and ends on the world map at the peak.
    EXPECT_EQ(d.at("cleared")["scene"]["HUD"]["ClearDungeon"]["visible"], true);
    EXPECT_EQ(eventLog(d.at("cleared")), (std::vector<std::pair<std::string, std::string>>{})) << "the talk waits for the clear";
    EXPECT_EQ(runningEvent(d.at("edge")), "Circus-Lady-Fight");

    const Json& end = d.at("end");
    EXPECT_EQ(eventLog(end), startedAndEnded({"Circus-Lady-Fight"}));
    EXPECT_EQ(beatsOf(end, "Circus-Lady-Fight"), upTo(3));
    vultureNestLoaded(end, l);
    expectSaved(0, "Circus-Lady-Fight", "Dulshara"); // arriving on the world map saves to the automatic slot
    expectSaved(kVultureNestSlot, "Circus-Lady-Fight", "Dulshara");
}

void StoryPlaythrough::vultureNestLoaded(const Json& loaded, const std::string& l) {
    // On the world map at Vulture Peak, the master the quest's last task on the panel.
    ASSERT_TRUE(gameLoaded(loaded, "Dulshara"));
    EXPECT_EQ(loaded["scene"]["EventManager"]["running"], nullptr);
    EXPECT_EQ(loaded["scene"]["field"]["worldMap"]["marker"]["lastPlace"], "DungeonVulture");
    EXPECT_TRUE(holds(loaded["scene"]["field"]["worldMap"]["openedPlaces"], "DungeonVulture"));
    EXPECT_TRUE(started(loaded, "Circus-Lady-Fight"));
    EXPECT_EQ(taskOf(loaded, "free-magdalene"), "free-magdalene3");
    EXPECT_EQ(panelTask(loaded), "free-magdalene3");
    EXPECT_EQ(missingTexts(loaded), std::vector<std::string>{}) << "language " << l;
}

void StoryPlaythrough::circusEndEnd(const Dumps& d, const std::string& l) {
    // Back in New Rabab, the carnival's first steps bring the master; his fight is on the circus ground.
    ASSERT_TRUE(gameLoaded(d.at("town"), "new-rabab"));
    EXPECT_EQ(runningEvent(d.at("siraj")), "Circus-Siraj");
    const Json& ground = d.at("ground");
    ASSERT_TRUE(gameLoaded(ground, "DungeonCarnival"));
    EXPECT_EQ(ground["scene"]["type"], "Battle");
    EXPECT_EQ(eventLog(ground), startedAndEnded({"Circus-Siraj"}));
    const auto& foes = ground["scene"]["field"]["enemies"];
    ASSERT_EQ(foes.size(), 1u) << foes.dump();
    EXPECT_EQ(foes[0]["kind"], "circus");
    EXPECT_EQ(foes[0]["isDungeonBoss"], true);
    EXPECT_EQ(foes[0]["behaviour"]["sirajOnEvent"], "visible") << "his djinn shows behind him";
    // His fall plays the circus's end, from the carnival at night to the hall at noon.
    const Json& circusEnd = d.at("circusEnd");
    EXPECT_EQ(runningEvent(circusEnd), "Circus-End");
    EXPECT_EQ(circusEnd["scene"]["DayTime"]["noonOrNight"], "night");

    const Json& end = d.at("end");
    EXPECT_EQ(eventLog(end), startedAndEnded({"Circus-Siraj", "Circus-End"}));
    EXPECT_EQ(beatsOf(end, "Circus-End"), upTo(5));
    for (const char* q : {"free-magdalene", "hadjara-path"})
        EXPECT_TRUE(end["scene"]["QuestManager"]["completed"].contains(q)) << q << ": its reward waits on the quest page";
    EXPECT_TRUE(holds(bookChars(end), "circus-master"));
    circusEndLoaded(end, l);
    expectSaved(kCircusEndSlot, "Circus-End", "rebellion-HQ");
}

void StoryPlaythrough::circusEndLoaded(const Json& loaded, const std::string& l) {
    // In the rebels' hall at noon, the circus behind him: Siraj is his, both quests done.
    ASSERT_TRUE(standingIn(loaded, "rebellion-HQ", "1", 687, 480, "noon"));
    for (const char* e : {"Circus-Siraj", "Circus-End"}) EXPECT_TRUE(started(loaded, e)) << e;
    for (const char* q : {"free-magdalene", "hadjara-path"}) {
        EXPECT_EQ(taskOf(loaded, q), "not active") << q;
        EXPECT_EQ(loaded["scene"]["QuestManager"]["finished"][q]["status"], "finished") << q;
    }
    EXPECT_TRUE(holds(loaded["scene"]["field"]["player"]["djinn"]["djinns"], "siraj"));
    EXPECT_EQ(missingTexts(loaded), std::vector<std::string>{}) << "language " << l;
}

} // namespace e2e
