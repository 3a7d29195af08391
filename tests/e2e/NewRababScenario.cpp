// Chapter 2 in New Rabab, played from a slot the game saved in ruined Tariq
// with chapter 1 behind the hero, by taps and keys only: the walk to the ruined
// market's door starts the chapter's opening, which leaves the hero in the
// rebels' hall with New Rabab open. Each event is named in the log as it starts
// and ends, the quests move task by task with the next step on the task panel,
// and the slot saved through the HUD loads back where the chain ended.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "ChainState.h"
#include "GreatSandman.h"
#include "StoryLog.h"
#include "StoryRun.h"

namespace {

using e2e::beatsOf;
using e2e::brokenTexts;
using e2e::upTo;
using Json = nlohmann::json;
using OJson = nlohmann::ordered_json;
namespace fs = std::filesystem;

const char* const kChapterOneQuests[] = {
    "1stTutorial", "nightjar", "to-room", "find-toad-tongue", "armadillo", "coop-jameel", "to-room-2", "abnormality",
    "ghost-at-tariq", "find-brother", "dunia-request", "evil-shaman", "to-encampment", "azalea-owner", "second-djinn",
    "quake-cave", "black-market", "scripture-get", "scripture-appraise", "see-egg", "look-egg", "night-scorpion",
    "dunia-tonight", "rescue-dunia", "to-zuhal", "eat-minigame", "hamid-search", "inn-search", "owner-search",
    "jameel-found", "back-to-tariq", "ask-sanaz", "queen-flies", "ziv-search", "aslan-get", "pre-golem", "golem"};

const char* const kChapterOnePlaces[] = {"tariq",       "DungeonToad", "DungeonDillo", "DungeonSnake", "DungeonEvilShaman",
                                        "DungeonQuake", "DungeonAyn",  "zuhal",        "DungeonFlies", "DungeonHamid",
                                        "DungeonWolf",  "DungeonAslan"};

class NewRabab : public e2e::StoryRun {
protected:
    void SetUp() override {
        StoryRun::SetUp();
        writeFile(docs() / "appSave", R"({"EulaManager": {"Agree": true}})");
        saveInRuinedTariq();
    }

    // The game saves slot 1 in ruined Tariq at noon with chapter 1 behind the
    // hero; its last quest, back to Tariq, is then the one under way.
    void saveInRuinedTariq() {
        OJson started = OJson::object();
        for (const char* e : e2e::chapterOneStory()) started[e] = true;
        OJson finished = OJson::array();
        for (const char* q : kChapterOneQuests) finished.push_back(q);
        OJson places = OJson::object();
        for (const char* p : kChapterOnePlaces) places[p] = true;
        writeFile(file("save.txt"), "100 event saveAll {\"slot\": 1}\n");
        auto r = run({"--headless", "--frames", "110", "--set", "isSplashScreen=false", "--set", "gameMode=default",
                      "--set", "sceneCurrent=tariq2", "--set", "sceneType=City", "--set", "period=noon",
                      "--set", "startedEvent=" + OJson{{"default", started}}.dump(),
                      "--set", "questFinished=" + OJson{{"default", finished}}.dump(),
                      "--set", "openedPlaces=" + OJson{{"default", places}}.dump(),
                      "--set", R"(baseStats={"level": 30, "str": 60, "dex": 30, "int": 30, "vit": 60})",
                      "--input", file("save.txt").string()});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        auto rec = OJson::parse(e2e::slurp(docs() / "saveSlot1"));
        ASSERT_EQ(rec["QuestManager"]["active"].size(), 1u) << rec["QuestManager"]["active"].dump();
        ASSERT_TRUE(rec["QuestManager"]["active"].contains("destroyed-tariq"));
        ruinsSlot = e2e::slurp(docs() / "saveSlot1");
    }
    std::string ruinsSlot; // each language's run starts from it again

    // From the ruins' gate up the street and left to the market's door: the opening plays.
    void playTheOpening() {
        continueSlot1();
        hold(400, {{"Up", 500}, {"Left", 570}, {"Up", 594}});
        act(600);
    }

    // The opening played and saved through the HUD: slot 1 then holds the hero in the rebels' hall.
    void saveInTheHall() {
        playTheOpening();
        saveToSlot1(4300);
        play("1", 4500, {4490});
        in.str("");
        const auto hall = Json::parse(e2e::slurp(docs() / "saveSlot1"));
        ASSERT_TRUE(hall["EventManager"].dump().find("Chapter2-Start") != std::string::npos) << "the opening is saved";
    }
    // From the hall: the husband beside the hero, out through the hall and the square to his
    // wife by the river, back to his friend in the hall, out of town to the world map, the map
    // dragged to the overgrown cave in the west, the cave tapped and entered once the walker is there.
    void playTheLetterToTheCave() {
        continueSlot1();
        hold(400, {{"Right", 422}});
        act(425);
        hold(700, {{"Up", 765}, {"Left", 850}});
        act(855);
        hold(1200, {{"Down", 1395}, {"Left", 1496}, {"Down", 1510}});
        act(1512);
        hold(1900, {{"Down", 2000}, {"Left", 2090}});
        act(2092);
        hold(2500, {{"Down", 2660}, {"Right", 2708}});
        act(2710);
        hold(3000, {{"Left", 3048}, {"Up", 3215}});
        act(3217);
        hold(3600, {{"Right", 3682}, {"Up", 3790}});
        act(3792);
        hold(4200, {{"Right", 4213}, {"Up", 4360}, {"Left", 4364}});
        act(4366);
        for (long f = 4450; f <= 4468; f += 6) at(f, "tap 240 290"); // the friend's line read and closed
        hold(4800, {{"Left", 4810}, {"Down", 4960}});
        act(4962);
        hold(5300, {{"Right", 5620}, {"Down", 5838}});
        act(5842);
        for (long f : {6400, 6450, 6500}) drag(f, 60, 160, 500, 160);
        for (long f : {6550, 6600}) drag(f, 300, 90, 300, 290);
        at(6720, "tap 170 248");
        at(9000, "tap 113 297");
    }

    // Rooms of a cave one after the other: the steps into each room's pack, the fight, and
    // the steps to its far door, found from the walls (a wall stops the hero wherever he stood).
    using Steps = std::vector<std::pair<std::string, long>>;
    struct Room {
        Steps in, out;
    };
    void rooms(long fightFor, const std::vector<Room>& cave) {
        for (const auto& r : cave) {
            for (const auto& [key, n] : r.in) keys(key, n);
            fight(fightFor);
            for (const auto& [key, n] : r.out) keys(key, n);
            throughTheDoor();
        }
    }
    void dragHere(int x0, int y0, int x1, int y1) {
        drag(frame, x0, y0, x1, y1);
        frame += 18;
    }
    // The clear screen's steps: the chest, its prize, the bonus counted and shown whole, back to the map.
    void clearScreen(long from) {
        for (long f : {from, from + 200, from + 230, from + 260, from + 290}) at(f, "tap 284 200");
    }
    // Room by room through the cave, each met where the hero walks in and left by its far door,
    // found from the walls; the last room's pack with its leader, the clear and the father's scene.
    // Then back across the world map to New Rabab, the walker's two ambushes fought on the way,
    // out to the riverside and to the wife with her son: the reunion.
    void playTheCaveAndTheWayHome() {
        frame = 9500;
        rooms(600, {{{{"Right", 60}}, {{"Up", 100}, {"Down", 48}, {"Right", 200}}},
                    {{{"Right", 60}}, {{"Up", 100}, {"Down", 48}, {"Right", 250}}},
                    {{{"Right", 60}}, {{"Up", 100}, {"Down", 48}, {"Right", 250}}},
                    {{{"Right", 60}}, {{"Left", 250}, {"Right", 88}, {"Down", 150}}},
                    {{{"Down", 40}}, {{"Up", 150}, {"Down", 60}, {"Left", 250}}},
                    {{{"Left", 40}}, {{"Up", 150}, {"Right", 250}, {"Left", 90}, {"Down", 200}}},
                    {{{"Down", 40}}, {{"Up", 150}, {"Down", 52}, {"Right", 250}}}});
        keys("Right", 40), fight(1500), keys("Right", 20), fight(1500), keys("Right", 20), fight(1500);
        clearScreen(23700);
        frame = 24700;
        // The cave lies by the map's west edge, where the view stands east of the walker.
        dragHere(500, 160, 174, 160), frame = 24750, dragHere(500, 160, 60, 160), frame = 24800;
        dragHere(300, 290, 300, 90);
        at(24900, "tap 534 217"); // New Rabab
        frame = 26100, fight(1200);
        clearScreen(28100);
        frame = 29100, dragHere(300, 90, 300, 290), frame = 29150, dragHere(300, 90, 300, 290);
        at(29200, "tap 384 217"); // New Rabab again, from where the first ambush left the walker
        frame = 31500, fight(1000);
        frame = 32600, keys("Right", 60), fight(900); // the archers keep their distance
        clearScreen(35500);
        at(36500, "tap 113 403"); // "Enter"
        frame = 37000, keys("Up", 96), keys("Left", 360), act(frame);
        frame = 37800, keys("Down", 171), keys("Right", 56), act(frame);
    }

    // The letter quest played to its end and saved in the hall: slot 1 then holds the reunion.
    void saveAtTheReunion() {
        saveInTheHall();
        playTheLetterToTheCave();
        playTheCaveAndTheWayHome();
        saveToSlot1(38900);
        play("1", 39200, {39190});
        in.str("");
        const auto slot = Json::parse(e2e::slurp(docs() / "saveSlot1"));
        ASSERT_TRUE(slot["EventManager"].dump().find("Letter-Quest-End") != std::string::npos) << "the reunion is saved";
    }
    // Room by room through a cave of eight whose rooms lie as the swarm's hollow lays them out.
    void playTheHollow() {
        frame = 12000;
        rooms(1200, {{{{"Right", 40}}, {{"Up", 100}, {"Down", 48}, {"Right", 200}}},
                     {{{"Right", 60}}, {{"Up", 100}, {"Down", 48}, {"Right", 250}}},
                     {{{"Right", 60}}, {{"Up", 100}, {"Down", 48}, {"Right", 250}}},
                     {{{"Right", 60}}, {{"Left", 250}, {"Right", 88}, {"Down", 150}}},
                     {{{"Down", 40}}, {{"Up", 150}, {"Down", 45}, {"Left", 250}}},
                     {{{"Left", 40}}, {{"Right", 250}, {"Left", 130}, {"Down", 200}}},
                     {{{"Down", 40}}, {{"Up", 150}, {"Down", 50}, {"Left", 250}}}});
        keys("Left", 40), fight(1500), keys("Left", 20), fight(1500); // the swarm's leader and his last two
        clearScreen(28800);
    }
    // From the hall: out to the square and the young man there; by the gate and the market
    // to the bar, whose back room's door plays the swarm's tale; out of town to the world map
    // and the hollow (an ambush on the way), through it, back to town (another ambush) and to
    // the young man in the bar's back room, who takes the quest in.
    void playTheTalksAndTheSwarm() {
        continueSlot1();
        frame = 400, keys("Right", 40), keys("Down", 200), act(frame);
        frame = 1150, keys("Down", 180), keys("Right", 212), act(frame); // the young man of the square
        frame = 2000, keys("Down", 40), keys("Right", 54), act(frame);    // to the gate
        frame = 2500, keys("Up", 85), keys("Left", 135), act(frame);      // to the market
        frame = 3100, keys("Right", 28), keys("Up", 15), act(frame);      // to the bar
        frame = 3600, keys("Right", 53), keys("Down", 15), act(frame);    // the back room's door
        frame = 5000, keys("Left", 16), keys("Up", 32), act(frame);       // and back out through the bar,
        frame = 5400, keys("Left", 54), act(frame);
        frame = 5900, keys("Down", 15), keys("Left", 30), act(frame);     // the market,
        frame = 6400, keys("Right", 126), keys("Down", 84), act(frame);   // the gate,
        frame = 7000, keys("Right", 55), act(frame);                      // the square's road out
        drag(7600, 500, 160, 100, 160);
        drag(7650, 300, 300, 300, 100);
        at(7700, "tap 424 268"); // the hollow
        frame = 9300, fight(600);
        clearScreen(10500);
        at(11500, "tap 113 403"); // "Enter"
        playTheHollow();
        drag(29800, 100, 160, 376, 160); // the hollow lies by the east edge, where the view stands west of the walker
        drag(29850, 300, 90, 300, 290);
        drag(29900, 300, 90, 300, 190);
        drag(29950, 100, 200, 220, 200);
        at(30000, "tap 264 140"); // New Rabab
        frame = 32000, fight(600);
        frame = 32640, keys("Right", 120); // the ambush's last soldier, on his round at the far end
        frame = 32770, fight(600);
        clearScreen(34000);
        at(34800, "tap 113 403");
        frame = 35300, keys("Down", 20), act(frame);
        frame = 35800, keys("Up", 85), keys("Left", 135), act(frame);
        frame = 36400, keys("Right", 28), keys("Up", 15), act(frame);
        frame = 36900, keys("Right", 53), keys("Down", 15), act(frame);
        frame = 37400, keys("Down", 28), keys("Right", 30), act(frame); // the young man in the back room
        for (long f = 37550; f < 37700; f += 6) at(f, "tap 240 290");
    }

    // The swarm's quest handed in and saved in the bar's back room.
    void saveInTheBar() {
        saveAtTheReunion();
        playTheTalksAndTheSwarm();
        saveToSlot1(37800);
        play("1", 38000, {37990});
        in.str("");
    }
    // From the bar's back room by the market, the gate and the square into the hall, to Lila's table.
    void playToLilasTable() {
        continueSlot1();
        frame = 400, keys("Left", 29), keys("Up", 28), act(frame);
        frame = 900, keys("Left", 54), act(frame);
        frame = 1400, keys("Down", 15), keys("Left", 30), act(frame);
        frame = 1900, keys("Right", 126), keys("Down", 84), act(frame);
        frame = 2500, keys("Up", 216), keys("Left", 265), act(frame);
        frame = 3400, keys("Up", 177), keys("Left", 98);
    }
    // Lila's talk played and saved through the HUD at her table.
    void saveAtLilasTable() {
        saveInTheBar();
        playToLilasTable();
        saveToSlot1(5000);
        play("1", 5300, {5290});
        in.str("");
        const auto slot = Json::parse(e2e::slurp(docs() / "saveSlot1"));
        ASSERT_TRUE(slot["EventManager"].dump().find("Living-Desert-Start") != std::string::npos) << "Lila's talk is saved";
    }
    // The fixture's hero is chapter 1's stats with the first blade; a player comes to the
    // desert's boss with a better one bought and the points of his levels spent, without
    // which its ten thousand hit points outlast him.
    void armForTheDesert() {
        auto slot = OJson::parse(e2e::slurp(docs() / "saveSlot1"));
        slot["Player"]["equipments"]["weapon"] = {{"name", "damascus"}, {"time", 0}, {"num", 1}};
        slot["Player"]["str"] = 80;
        slot["Player"]["vit"] = 90;
        writeFile(docs() / "saveSlot1", slot.dump());
    }
    // From Lila's table out of the hall, across the square and out of town; the world map
    // dragged to its north-west corner and the desert tapped, entered once the walker is there.
    // Dune by dune, each pack met where the hero walks in and its far door found from the walls;
    // ziv's talk on the third dune, the great sandman rising on the eighth and fought to its
    // fall, the clear screen's steps, and the hero waking on the tenth.
    void playTheLivingDesert() {
        continueSlot1();
        frame = 400, keys("Right", 100), keys("Down", 200), act(frame);
        frame = 1100, keys("Down", 40), keys("Right", 320), keys("Down", 210), act(frame);
        for (long f : {2200, 2250, 2300}) drag(f, 60, 160, 500, 160);
        for (long f : {2350, 2400}) drag(f, 300, 90, 300, 290);
        at(2500, "tap 400 188"); // the desert
        at(3700, "tap 113 297"); // "Enter"
        frame = 3900;
        rooms(1200, {{{{"Right", 20}}, {{"Right", 180}}}, {{{"Right", 60}}, {{"Up", 100}, {"Down", 48}, {"Right", 170}}}});
        keys("Right", 60); // ziv's talk
        frame += 900;
        const Room dune{{{"Right", 60}}, {{"Up", 100}, {"Down", 48}, {"Right", 250}}};
        rooms(1200, {{{}, {{"Down", 10}, {"Right", 50}}}, dune, dune, dune, dune});
        keys("Left", 40); // the great sandman rises
        frame += 600, fight(6000);
        clearScreen(frame + 900);
    }


    // From the tenth dune west into the storm; the run and the camp play. Down through the
    // camp's lower door to the fire, where the camel is named: the pop-up's field touched,
    // the name typed and OK. Saved there, then east out of the camp to the world map.
    void playTheStormAndTheCamel() {
        frame = 28000, keys("Left", 90);
        frame = 36000, keys("Down", 50), throughTheDoor();
        frame = 36500, keys("Right", 40);
        at(36800, "touch-began 284 160");
        at(36801, "touch-ended 284 160");
        at(36806, "text Saadi");
        at(36808, "key return");
        at(36815, "tap 284 205");
        saveToSlot1(37600);
        frame = 38000, keys("Right", 300), act(frame);
    }

    // The camel named by the fire and saved there: slot 1 then holds the hero in the camp.
    void saveAtTheCamel() {
        saveAtLilasTable();
        armForTheDesert();
        const std::string tableSlot = e2e::slurp(docs() / "saveSlot1");
        playTheLivingDesert();
        playTheStormAndTheCamel();
        putSlot("saveSlot1", tableSlot);
        play("1", 37800, {37790});
        in.str("");
        const auto slot = Json::parse(e2e::slurp(docs() / "saveSlot1"));
        ASSERT_EQ(slot["Player"]["camelName"], "Saadi") << "the camel is saved";
    }
    // From the fire east out of the camp to the world map, the walker at New Rabab; "Enter",
    // up the square and left to the rebels' door, and a few steps into the hall: the briefing.
    void playTheBriefing() {
        continueSlot1();
        frame = 400, keys("Right", 300), act(frame);
        at(1500, "tap 113 403"); // "Enter"
        frame = 2200, keys("Up", 197), keys("Left", 265), act(frame);
        frame = 3400, keys("Up", 40);
    }

    // The briefing played and saved through the HUD: slot 1 then holds the hero in the back room.
    void saveInTheBackRoom() {
        saveAtTheCamel();
        playTheBriefing();
        saveToSlot1(7200);
        play("1", 7500, {7490});
        in.str("");
        const auto slot = Json::parse(e2e::slurp(docs() / "saveSlot1"));
        ASSERT_EQ(slot["EventManager"]["startedEvent"]["Hadjara-Clue"], true) << "the briefing is saved";
    }
    // From the back room out through the room behind the hall and the hall to the square,
    // down and along the square to the carnival's gate, and a few steps in.
    void playToTheCarnival() {
        continueSlot1();
        frame = 400, keys("Right", 115), act(frame);
        frame = 900, keys("Up", 87), keys("Left", 75), act(frame);
        frame = 1500, keys("Left", 102), keys("Down", 210), act(frame);
        frame = 2400, keys("Down", 81), keys("Right", 350), act(frame);
        frame = 3300, keys("Up", 13);
    }

    // Saved at the carnival by day, a few steps in.
    void saveAtTheCarnivalByDay() {
        saveInTheBackRoom();
        playToTheCarnival();
        saveToSlot1(3700);
        const auto d = play("1", 4000, {3990});
        in.str("");
        ASSERT_TRUE(e2e::gameLoaded(d[0], "carnival"));
    }
    // From the carnival by day back to the square and into the hall, through the room
    // behind it to the bedroom, where the hero sleeps until dark; back out through the
    // rooms and the square to the carnival, whose first steps by night play its night.
    // Then out again and across the square to the hall, whose first steps play the talk.
    void playTheCarnivalsNight() {
        continueSlot1();
        frame = 400, keys("Down", 16), act(frame);
        frame = 900, keys("Left", 343), keys("Up", 81), act(frame);
        frame = 1900, keys("Up", 207), keys("Right", 101), act(frame);
        frame = 2800, keys("Right", 107), keys("Down", 87), act(frame);
        frame = 3700, keys("Up", 58), keys("Left", 58), takeTheSecondAnswer();
        frame = 4400, keys("Right", 12), keys("Down", 40), act(frame);
        frame = 4900, keys("Up", 87), keys("Left", 107), act(frame);
        frame = 5500, keys("Left", 102), keys("Down", 210), act(frame);
        frame = 6300, keys("Down", 81), keys("Right", 350), act(frame);
        frame = 7200, keys("Up", 30);
        frame = 9200, keys("Left", 33), keys("Down", 40), act(frame);
        frame = 9800, keys("Left", 343), keys("Up", 81), act(frame);
        frame = 10800, keys("Up", 40);
    }

    // The carnival's night and the hall's talk played and saved in the hall: slot 1 then
    // holds the hero there at night, the woman inside the circus the road's next step.
    void saveAfterTheHallsTalk() {
        saveAtTheCarnivalByDay();
        playTheCarnivalsNight();
        saveToSlot1(13000);
        play("1", 13300, {13290});
        in.str("");
        const auto slot = Json::parse(e2e::slurp(docs() / "saveSlot1"));
        ASSERT_EQ(slot["EventManager"]["startedEvent"]["Circus-Solution"], true) << "the hall's talk is saved";
    }

    // From the hall after its talk out across the square to the carnival by night, whose first
    // steps play the night behind the tents; up to the performers' yard, where Magdalene's night
    // plays and leaves the hero in the hall's bedroom; asleep there until noon, then back out by
    // the rooms and the square to the carnival and the yard, where her talk by day plays.
    void playMagdalenesNightAndDay() {
        continueSlot1();
        frame = 400, keys("Down", 195), act(frame);
        frame = 1100, keys("Down", 81), keys("Right", 343), act(frame);
        frame = 2100, keys("Up", 30);
        frame = 4500, keys("Up", 45), keys("Right", 90), act(frame);
        frame = 5300, keys("Right", 20);
        frame = 7100, keys("Up", 21), keys("Left", 50), takeTheSecondAnswer();
        frame = 7700, keys("Right", 12), keys("Down", 40), act(frame);
        frame = 8200, keys("Up", 87), keys("Left", 107), act(frame);
        frame = 8800, keys("Left", 102), keys("Down", 210), act(frame);
        frame = 9600, keys("Down", 81), keys("Right", 350), act(frame);
        frame = 10500, keys("Up", 72), keys("Right", 127), act(frame);
        frame = 11300, keys("Right", 20);
    }
    // From the yard back through the ground and the gate, down the square and out of town.
    void playOutToTheWorldMap(long from) {
        frame = from, keys("Left", 145), act(frame);
        frame = from + 500, keys("Down", 72), keys("Left", 127), act(frame);
        frame = from + 1300, keys("Left", 16), keys("Down", 140), act(frame);
    }

    // Magdalene's talk by day played and saved in the yard: slot 1 then holds the nest as the next step.
    void saveInTheYard() {
        saveAfterTheHallsTalk();
        playMagdalenesNightAndDay();
        saveToSlot1(13550);
        play("1", 13800, {13790});
        in.str("");
        const auto slot = Json::parse(e2e::slurp(docs() / "saveSlot1"));
        ASSERT_EQ(slot["EventManager"]["startedEvent"]["Circus-Lady-Second"], true) << "her talk by day is saved";
    }
    // From the yard out of town; the world map dragged to its north-west corner and Vulture Peak
    // tapped, entered once the walker is there. Room by room up the canyon, each pack fought where
    // the hero walks in and the far door found from the walls; the nest's flock fought, the clear
    // screen's steps and the talk at the edge, which ends on the world map. Back across the map to
    // New Rabab, up the square to the carnival, whose first steps bring the master; his fight on the
    // circus ground, the clear screen's steps, and the circus's end in the rebels' hall.
    void playTheNestAndTheMaster() {
        continueSlot1();
        playOutToTheWorldMap(400);
        for (long f : {2600, 2650, 2700}) drag(f, 60, 160, 500, 160);
        for (long f : {2750, 2800, 2850, 2900}) drag(f, 300, 90, 300, 290);
        at(3000, "tap 520 180"); // Vulture Peak
        at(4100, "tap 113 297"); // "Enter"
        frame = 4500;
        const struct {
            Steps in;
            long fightFor;
            Steps out;
        } canyon[] = {{{}, 600, {{"Right", 40}, {"Up", 80}}},
                      {{{"Up", 20}}, 700, {{"Up", 150}}},
                      {{{"Up", 20}}, 700, {{"Up", 150}}},
                      {{{"Up", 20}}, 700, {{"Up", 20}, {"Left", 140}}},
                      {{{"Left", 40}}, 700, {{"Left", 260}}},
                      {{{"Left", 40}}, 700, {{"Down", 80}, {"Left", 300}, {"Right", 24}}},
                      {{{"Down", 20}}, 700, {{"Left", 300}, {"Right", 130}, {"Down", 150}}},
                      {{{"Down", 20}}, 700, {{"Left", 300}, {"Right", 130}, {"Down", 150}}},
                      {{{"Down", 20}}, 700, {{"Down", 150}, {"Up", 70}, {"Right", 150}}},
                      {{{"Right", 40}}, 800, {{"Down", 250}, {"Left", 300}, {"Right", 190}, {"Down", 10}}}};
        for (const auto& r : canyon) {
            for (const auto& [key, n] : r.in) keys(key, n);
            fight(r.fightFor);
            for (const auto& [key, n] : r.out) keys(key, n);
            throughTheDoor();
        }
        fight(1500); // the nest's flock
        clearScreen(frame + 900);
        const long map = frame + 900 + 290 + 1200;
        for (long f : {map, map + 50}) drag(f, 500, 160, 60, 160);
        for (long f : {map + 100, map + 150, map + 200}) drag(f, 300, 290, 300, 90);
        at(map + 450, "tap 184 177");  // New Rabab
        at(map + 1400, "tap 113 297"); // "Enter"
        frame = map + 2000, keys("Right", 90), keys("Up", 120), act(frame);
        frame += 1200, keys("Up", 30);
        frame += 300, keys("Left", 67);
        const long master = frame += 5;
        fight(2400); // the master, and a potion from the first quick slot each time his blows tell
        for (long f : {1165, 1565, 1915}) at(master + f, "key 1");
        clearScreen(frame + 600);
    }

    std::vector<Json> play(const std::string& lang, long frames, const std::vector<long>& dumps, const std::string& more = "") {
        return playFromTitle(lang, frames, dumps,
                             "log,scene.isGameLoaded,scene.field.current,scene.field.section,scene.field.type,"
                             "scene.field.player,scene.EventManager,scene.QuestManager,scene.DayTime,"
                             "scene.HUD.RecentTask,scene.HUD.PauseMenu.pages.Book.record,scene.field.npcs,"
                             "scene.field.worldMap.openedPlaces,scene.HUD.PlaceHUD.panel" + (more.empty() ? "" : "," + more));
    }

    static const Json& quests(const Json& d, const char* list) { return d["scene"]["QuestManager"][list]; }
    // The quest mark over a townsperson of the map ("" for none, or when he is not there).
    static std::string markOf(const Json& d, const std::string& alias) {
        for (const auto& n : d["scene"]["field"]["npcs"])
            if (n["alias"] == alias) return n["questMark"].is_string() && n["questMarkVisible"] == true ? n["questMark"].get<std::string>() : "";
        return "";
    }
    static void expectAt(const Json& d, const std::string& map, const std::string& section, double x, double y,
                         const std::string& period = "noon") {
        ASSERT_TRUE(e2e::gameLoaded(d, map));
        EXPECT_EQ(d["scene"]["field"]["type"], "City");
        EXPECT_EQ(d["scene"]["field"]["section"], section);
        EXPECT_EQ(d["scene"]["EventManager"]["running"], nullptr);
        EXPECT_DOUBLE_EQ(d["scene"]["field"]["player"]["x"].get<double>(), x);
        EXPECT_DOUBLE_EQ(d["scene"]["field"]["player"]["y"].get<double>(), y);
        EXPECT_EQ(d["scene"]["DayTime"]["noonOrNight"], period);
    }
    // The hall as the opening leaves it: New Rabab in the Book, Tariq's last quest done.
    static void expectTheHall(const Json& d) {
        expectAt(d, "rebellion-HQ", "2", 2537, 725);
        EXPECT_EQ(bookIds(d, "bookListTown"), std::vector<std::string>{"new-rabab"});
        EXPECT_FALSE(quests(d, "active").contains("destroyed-tariq"));
        EXPECT_EQ(quests(d, "finished")["destroyed-tariq"]["status"], "finished");
    }
};

TEST_F(NewRabab, TheOpeningPlaysFromTheRuinsByKeysAndOpensNewRababInEachLanguage) {
    playTheOpening();
    saveToSlot1(4300);
    for (const std::string lang : {"1", "0", "2"}) {
        SCOPED_TRACE("lang " + lang);
        putSlot("saveSlot1", ruinsSlot);
        const auto d = play(lang, 4500, {390, 4200, 4490});
        const Json &ruins = d[0], &hall = d[1], &saved = d[2];

        // The ruins at noon, the way back to Tariq on the task panel.
        expectAt(ruins, "tariq2", "1", 1214, 1044.5);
        EXPECT_EQ(eventLog(ruins), std::vector<std::string>{});
        EXPECT_EQ(quests(ruins, "active")["destroyed-tariq"]["currentTask"], "destroyed-tariq");
        EXPECT_EQ(task(ruins)["taskName"], "destroyed-tariq");
        EXPECT_EQ(task(ruins)["visible"], true) << "the step is on the panel";

        // The market's door played the opening whole; the hero stands in the rebels' hall.
        expectTheHall(hall);
        EXPECT_EQ(eventLog(hall), (std::vector<std::string>{"Chapter2-Start start", "Chapter2-Start end"}));
        EXPECT_EQ(beatsOf(hall, "Chapter2-Start"), upTo(11));
        EXPECT_TRUE(e2e::errorLines(hall).empty()) << hall["log"].dump(1);
        EXPECT_EQ(brokenTexts(hall), std::vector<std::string>{});

        // Saved through the HUD: the town is open on the world map.
        expectTheHall(saved);
        const auto slot = Json::parse(e2e::slurp(docs() / "saveSlot1"));
        EXPECT_EQ(slot["PlaceManager"]["openedPlaces"]["new-rabab"], true) << slot["PlaceManager"].dump();
    }

    // The slot saved at the chain's end loads back in the hall with the same story.
    in.str("");
    continueSlot1();
    const auto d = play("1", 460, {450});
    expectTheHall(d[0]);
    const auto& started = d[0]["scene"]["EventManager"]["startedEvent"];
    EXPECT_NE(std::find(started.begin(), started.end(), "Chapter2-Start"), started.end());
}

// The letter quest played whole by keys from the hall, in each language: the
// husband's letter starts it, his wife by the river and his friend in the hall
// move it task by task, each marked on the map while it is the step; the cave
// the friend names opens on the world map, is fought through to its last room,
// where the father's scene plays, and left for the world map, saved there; the
// way home ends at the wife's side and the reunion in the hall finishes the
// quest. The slot saved in the hall loads back with the quest finished.
TEST_F(NewRabab, TheLetterQuestPlaysFromTheHallToTheReunionInEachLanguage) {
    saveInTheHall();
    const std::string hallSlot = e2e::slurp(docs() / "saveSlot1");
    playTheLetterToTheCave();
    playTheCaveAndTheWayHome();
    saveToSlot1(38900);
    for (const std::string lang : {"1", "0", "2"}) {
        SCOPED_TRACE("lang " + lang);
        putSlot("saveSlot1", hallSlot);
        fs::remove(docs() / "saveSlot0");
        const auto d = play(lang, 39200, {390, 2600, 2990, 4440, 4790, 8990, 9390, 24700, 37900, 38790, 39190});
        const Json &hall = d[0], &river = d[1], &read = d[2], &friendHall = d[3], &told = d[4], &map = d[5], &cave = d[6],
                   &back = d[7], &home = d[8], &reunion = d[9], &saved = d[10];
        expectAt(hall, "rebellion-HQ", "2", 2537, 725);
        EXPECT_EQ(quests(hall, "active").size(), 1u);
        EXPECT_EQ(quests(hall, "active")["recruitment"]["currentTask"], "recruitment") << "taken in by the rebels";
        EXPECT_NE(std::find_if(hall["scene"]["field"]["npcs"].begin(), hall["scene"]["field"]["npcs"].end(),
                               [](const Json& n) { return n["alias"] == "Rebel-Husband"; }),
                  hall["scene"]["field"]["npcs"].end()) << "the husband waits beside the hero";

        // His letter given, the quest is on the panel and his wife is marked by the river.
        ASSERT_TRUE(e2e::gameLoaded(river, "new-rabab-riverside"));
        EXPECT_EQ(eventLog(river), (std::vector<std::string>{"Letter-Quest-Start start", "Letter-Quest-Start end"}));
        EXPECT_EQ(quests(river, "active")["letter-quest"]["currentTask"], "letter-quest1");
        EXPECT_EQ(task(river)["taskName"], "letter-quest1");
        EXPECT_EQ(markOf(river, "Letter-Wife"), "quest-progress");

        // She reads it: the next step is his friend in the hall, marked there.
        EXPECT_EQ(eventLog(read).back(), "Letter-Quest-Wife end");
        EXPECT_EQ(quests(read, "active")["letter-quest"]["currentTask"], "letter-quest2");
        EXPECT_EQ(task(read)["taskName"], "letter-quest2");
        ASSERT_TRUE(e2e::gameLoaded(friendHall, "rebellion-HQ"));
        EXPECT_NE(markOf(friendHall, "Letter-Friend"), "");

        // The friend names the cave: open on the world map, the walker brought there, entered.
        EXPECT_EQ(quests(told, "active")["letter-quest"]["currentTask"], "letter-quest3");
        EXPECT_EQ(task(told)["taskName"], "letter-quest3");
        ASSERT_TRUE(e2e::gameLoaded(map, "Dulshara"));
        const auto& opened = map["scene"]["field"]["worldMap"]["openedPlaces"];
        EXPECT_NE(std::find(opened.begin(), opened.end(), "DungeonLetter"), opened.end());
        EXPECT_EQ(map["scene"]["HUD"]["PlaceHUD"]["panel"]["place"], "DungeonLetter") << "the walker is at the cave";
        ASSERT_TRUE(e2e::gameLoaded(cave, "DungeonLetter"));
        EXPECT_EQ(cave["scene"]["field"]["section"], "1");

        // Cleared: the father's scene, then the world map at the cave, saved to the automatic slot.
        ASSERT_TRUE(e2e::gameLoaded(back, "Dulshara"));
        EXPECT_EQ(eventLog(back).back(), "Letter-Quest-Husband end");
        EXPECT_EQ(beatsOf(back, "Letter-Quest-Husband"), upTo(2));
        EXPECT_EQ(back["scene"]["HUD"]["PlaceHUD"]["panel"]["place"], "DungeonLetter");
        EXPECT_EQ(quests(back, "active")["letter-quest"]["currentTask"], "letter-quest4");
        EXPECT_EQ(task(back)["taskName"], "letter-quest4");
        EXPECT_TRUE(fs::exists(docs() / "saveSlot0")) << "the arrival saved the game";

        // Home by the river, the wife marked where the reunion starts.
        ASSERT_TRUE(e2e::gameLoaded(home, "new-rabab-riverside"));
        EXPECT_EQ(markOf(home, "Letter-Wife-2"), "quest-progress");

        // The reunion: the quest finished, the hero in the hall where it left him, at the night
        // that fell on the long way home.
        expectAt(reunion, "rebellion-HQ", "1", 480, 500, "night");
        EXPECT_EQ(eventLog(reunion).back(), "Letter-Quest-End end");
        EXPECT_EQ(beatsOf(reunion, "Letter-Quest-End"), upTo(2));
        EXPECT_FALSE(quests(reunion, "active").contains("letter-quest"));
        EXPECT_EQ(quests(reunion, "finished")["letter-quest"]["status"], "finished");
        EXPECT_TRUE(e2e::errorLines(reunion).empty()) << reunion["log"].dump(1);
        EXPECT_EQ(brokenTexts(reunion), std::vector<std::string>{});
        expectAt(saved, "rebellion-HQ", "1", 480, 500, "night");
    }

    // The slot saved in the hall loads back with the letter's story behind the hero.
    in.str("");
    continueSlot1();
    const auto d = play("1", 460, {450});
    expectAt(d[0], "rebellion-HQ", "1", 480, 500, "night");
    EXPECT_EQ(quests(d[0], "finished")["letter-quest"]["status"], "finished");
    const auto& started = d[0]["scene"]["EventManager"]["startedEvent"];
    for (const char* e : {"Letter-Quest-Start", "Letter-Quest-Wife", "Letter-Quest-Husband", "Letter-Quest-End"})
        EXPECT_NE(std::find(started.begin(), started.end(), e), started.end()) << e;
}

// New Rabab's talks and the swarm's quest, played by keys from the slot saved at
// the letter's reunion, in each language: the young man of the square talks, the
// bar's back room plays the swarm's tale and the quest starts, the hollow opens on
// the world map and is fought through, and the young man in the bar, marked from
// the tale on, takes the quest in. The slot saved there loads back with it finished.
TEST_F(NewRabab, TheTownsTalksAndTheSwarmsQuestPlayFromTheReunionInEachLanguage) {
    saveAtTheReunion();
    const std::string reunionSlot = e2e::slurp(docs() / "saveSlot1");
    playTheTalksAndTheSwarm();
    saveToSlot1(37800);
    for (const std::string lang : {"1", "0", "2"}) {
        SCOPED_TRACE("lang " + lang);
        putSlot("saveSlot1", reunionSlot);
        const auto d = play(lang, 38000, {390, 1990, 4990, 7590, 11990, 29790, 37390, 37790, 37990});
        const Json &hall = d[0], &square = d[1], &bar = d[2], &map = d[3], &hollow = d[4], &cleared = d[5],
                   &backRoom = d[6], &done = d[7], &saved = d[8];
        expectAt(hall, "rebellion-HQ", "1", 480, 500, "night");

        ASSERT_TRUE(e2e::gameLoaded(square, "new-rabab"));
        EXPECT_EQ(eventLog(square), (std::vector<std::string>{"Easy-One start", "Easy-One end"}));

        // The tale in the back room: the quest under way, its young man marked as its giver.
        expectAt(bar, "new-rabab-bar", "2", 980, 1360, "night");
        EXPECT_EQ(eventLog(bar).back(), "Mini-Boss end");
        EXPECT_EQ(beatsOf(bar, "Mini-Boss"), upTo(2));
        EXPECT_EQ(quests(bar, "active")["mini-boss"]["currentTask"], "mini-boss");
        EXPECT_EQ(task(bar)["taskName"], "mini-boss");
        EXPECT_EQ(markOf(bar, "Mini-Boss-NR"), "quest-progress");

        ASSERT_TRUE(e2e::gameLoaded(map, "Dulshara"));
        const auto& opened = map["scene"]["field"]["worldMap"]["openedPlaces"];
        EXPECT_NE(std::find(opened.begin(), opened.end(), "DungeonBigSwarm"), opened.end());
        ASSERT_TRUE(e2e::gameLoaded(hollow, "DungeonBigSwarm"));
        EXPECT_EQ(hollow["scene"]["field"]["section"], "1");

        // Cleared: back on the world map at the hollow, the task done and the quest still to hand in.
        ASSERT_TRUE(e2e::gameLoaded(cleared, "Dulshara"));
        EXPECT_EQ(quests(cleared, "active")["mini-boss"]["taskFinished"], true);
        ASSERT_TRUE(e2e::gameLoaded(backRoom, "new-rabab-bar"));
        EXPECT_EQ(markOf(backRoom, "Mini-Boss-NR"), "quest-available") << "ready to be handed in";

        // Handed in: the quest finished, the talks' names in the story.
        ASSERT_TRUE(e2e::gameLoaded(done, "new-rabab-bar"));
        EXPECT_FALSE(quests(done, "active").contains("mini-boss"));
        EXPECT_EQ(quests(done, "finished")["mini-boss"]["status"], "finished");
        const auto& started = done["scene"]["EventManager"]["startedEvent"];
        for (const char* e : {"Easy-One", "Mini-Boss", "Letter-Quest-End"})
            EXPECT_NE(std::find(started.begin(), started.end(), e), started.end()) << e;
        EXPECT_TRUE(e2e::errorLines(done).empty()) << done["log"].dump(1);
        EXPECT_EQ(brokenTexts(done), std::vector<std::string>{});
        ASSERT_TRUE(e2e::gameLoaded(saved, "new-rabab-bar"));
    }

    in.str("");
    continueSlot1();
    const auto d = play("1", 460, {450});
    ASSERT_TRUE(e2e::gameLoaded(d[0], "new-rabab-bar"));
    EXPECT_EQ(d[0]["scene"]["field"]["section"], "2");
    EXPECT_EQ(quests(d[0], "finished")["mini-boss"]["status"], "finished");
}

// Once the town's errands are done, the walk back into the hall finds Lila at her
// table, and her talk of the living desert plays, in each language.
TEST_F(NewRabab, LilaTalksOfTheLivingDesertOnceTheTownsErrandsAreDoneInEachLanguage) {
    saveInTheBar();
    const std::string barSlot = e2e::slurp(docs() / "saveSlot1");
    playToLilasTable();
    for (const std::string lang : {"1", "0", "2"}) {
        SCOPED_TRACE("lang " + lang);
        putSlot("saveSlot1", barSlot);
        const auto d = play(lang, 5000, {390, 3390, 4990});
        ASSERT_TRUE(e2e::gameLoaded(d[0], "new-rabab-bar"));
        EXPECT_EQ(quests(d[0], "finished")["mini-boss"]["status"], "finished");
        ASSERT_TRUE(e2e::gameLoaded(d[1], "rebellion-HQ"));
        EXPECT_EQ(eventLog(d[1]), std::vector<std::string>{});
        expectAt(d[2], "rebellion-HQ", "1", 165, 550, "night");
        EXPECT_EQ(eventLog(d[2]), (std::vector<std::string>{"Living-Desert-Start start", "Living-Desert-Start end"}));
        EXPECT_EQ(beatsOf(d[2], "Living-Desert-Start"), upTo(4));
        EXPECT_TRUE(e2e::errorLines(d[2]).empty()) << d[2]["log"].dump(1);
        EXPECT_EQ(brokenTexts(d[2]), std::vector<std::string>{});
    }
}

// The living desert played by keys from the slot saved at Lila's table, in each language:
// the desert open on the world map, the dunes fought through, ziv's talk on the third,
// the great sandman rising on the eighth and fought there as the map's boss, with its own
// sinking and summoning, and its fall clearing the desert and waking the hero on the tenth.
TEST_F(NewRabab, TheLivingDesertPlaysFromLilasTableToTheGreatSandmansFallInEachLanguage) {
    saveAtLilasTable();
    armForTheDesert();
    const std::string tableSlot = e2e::slurp(docs() / "saveSlot1");
    playTheLivingDesert();
    for (const std::string lang : {"1", "0", "2"}) {
        SCOPED_TRACE("lang " + lang);
        putSlot("saveSlot1", tableSlot);
        const auto d = play(lang, 28000, {390, 3690, 3800, 8330, 18100, 21100, 27990}, "scene.field.enemies");
        const Json &table = d[0], &map = d[1], &desert = d[2], &talked = d[3], &risen = d[4], &fight = d[5], &woken = d[6];
        expectAt(table, "rebellion-HQ", "1", 165, 550, "night");
        const auto& started = table["scene"]["EventManager"]["startedEvent"];
        EXPECT_NE(std::find(started.begin(), started.end(), "Living-Desert-Start"), started.end());

        // The desert is a place of the world map, the walker brought there.
        ASSERT_TRUE(e2e::gameLoaded(map, "Dulshara"));
        const auto& opened = map["scene"]["field"]["worldMap"]["openedPlaces"];
        EXPECT_NE(std::find(opened.begin(), opened.end(), "DungeonSandman"), opened.end());
        EXPECT_EQ(map["scene"]["HUD"]["PlaceHUD"]["panel"]["place"], "DungeonSandman") << "the walker is at the desert";
        ASSERT_TRUE(e2e::gameLoaded(desert, "DungeonSandman"));
        EXPECT_EQ(desert["scene"]["field"]["section"], "1");

        // Ziv's talk on the third dune, the hero left beside where he stood.
        ASSERT_TRUE(e2e::gameLoaded(talked, "DungeonSandman"));
        EXPECT_EQ(talked["scene"]["field"]["section"], "3");
        EXPECT_EQ(eventLog(talked), (std::vector<std::string>{"Living-Desert-Mid start", "Living-Desert-Mid end"}));
        EXPECT_EQ(beatsOf(talked, "Living-Desert-Mid"), upTo(4));

        // The great sandman risen on the eighth: the scene's figure gone, the map's boss there to fight.
        ASSERT_TRUE(e2e::gameLoaded(risen, "DungeonSandman"));
        EXPECT_EQ(risen["scene"]["field"]["section"], "8");
        EXPECT_EQ(eventLog(risen).back(), "GreatSandman-Meeting end");
        EXPECT_EQ(beatsOf(risen, "GreatSandman-Meeting"), upTo(2));
        ASSERT_EQ(risen["scene"]["field"]["enemies"].size(), 1u) << risen["scene"]["field"]["enemies"].dump();
        const auto& boss = risen["scene"]["field"]["enemies"][0];
        EXPECT_EQ(boss["kind"], "great-sandman");
        EXPECT_EQ(boss["isDungeonBoss"], true);
        EXPECT_EQ(boss["level"], 32) << "the map's boss, not the scene's";

        // Fought with its own ways: it sinks under the sand and calls its sandmen.
        EXPECT_TRUE(e2e::greatSandmanFoughtItsWay(fight));

        // Its fall cleared the desert and handed on to the hero waking on the tenth dune.
        ASSERT_TRUE(e2e::gameLoaded(woken, "DungeonSandman"));
        EXPECT_EQ(woken["scene"]["field"]["section"], "10");
        EXPECT_DOUBLE_EQ(woken["scene"]["field"]["player"]["x"].get<double>(), 820);
        EXPECT_DOUBLE_EQ(woken["scene"]["field"]["player"]["y"].get<double>(), 3750);
        EXPECT_EQ(woken["scene"]["EventManager"]["running"], nullptr);
        EXPECT_EQ(eventLog(woken).back(), "GreatSandman-End end");
        EXPECT_EQ(beatsOf(woken, "GreatSandman-End"), upTo(3));
        const auto& story = woken["scene"]["EventManager"]["startedEvent"];
        for (const char* e : {"Living-Desert-Mid", "GreatSandman-Meeting", "GreatSandman-End"})
            EXPECT_NE(std::find(story.begin(), story.end(), e), story.end()) << e;
        EXPECT_TRUE(e2e::errorLines(woken).empty()) << woken["log"].dump(1);
        EXPECT_EQ(brokenTexts(woken), std::vector<std::string>{});
    }
}

// The sandstorm run and the camel, played by keys on from the desert's tenth dune, in each
// language: the walk west starts the storm on the last dune, the hero wakes in the rebels'
// camp at noon with the chapter's achievement, the camel by the fire gets the name typed,
// the slot saved there keeps it, and the camp's east road leads to the world map, where the
// walker now rides. The slot loads back by the fire with the camel's name.
TEST_F(NewRabab, TheSandstormRunAndTheCamelPlayFromTheLastDuneToTheCampInEachLanguage) {
    saveAtLilasTable();
    armForTheDesert();
    const std::string tableSlot = e2e::slurp(docs() / "saveSlot1");
    playTheLivingDesert();
    playTheStormAndTheCamel();
    for (const std::string lang : {"1", "0", "2"}) {
        SCOPED_TRACE("lang " + lang);
        putSlot("saveSlot1", tableSlot);
        const auto d = play(lang, 38700, {27990, 28500, 35990, 37500, 38600}, "scene.field.worldMap.marker");
        const Json &woken = d[0], &storm = d[1], &camp = d[2], &named = d[3], &map = d[4];
        ASSERT_TRUE(e2e::gameLoaded(woken, "DungeonSandman"));
        EXPECT_EQ(woken["scene"]["field"]["section"], "10");
        EXPECT_EQ(eventLog(woken).back(), "GreatSandman-End end");

        // The storm on the last dune.
        ASSERT_TRUE(e2e::gameLoaded(storm, "DungeonSandman"));
        EXPECT_EQ(storm["scene"]["field"]["section"], "11");
        EXPECT_EQ(storm["scene"]["EventManager"]["running"]["name"], "GreatSandman-End-2");

        // Awake in the camp at noon where the talk left him.
        expectAt(camp, "alliance-camp", "2", 580, 600);
        EXPECT_EQ(eventLog(camp).back(), "GreatSandman-End-2 end");
        EXPECT_EQ(beatsOf(camp, "GreatSandman-End-2"), upTo(6));

        // By the fire the camel is named.
        expectAt(named, "alliance-camp", "1", 1600, 600);
        EXPECT_EQ(eventLog(named).back(), "Get-Camel end");
        EXPECT_EQ(beatsOf(named, "Get-Camel"), upTo(2));
        EXPECT_EQ(named["scene"]["field"]["player"]["camel"], "Saadi");
        EXPECT_TRUE(e2e::errorLines(named).empty()) << named["log"].dump(1);
        EXPECT_EQ(brokenTexts(named), std::vector<std::string>{});

        // Saved there: the story, the camel's name and the achievement.
        const auto slot = Json::parse(e2e::slurp(docs() / "saveSlot1"));
        EXPECT_EQ(slot["Player"]["camelName"], "Saadi");
        EXPECT_EQ(slot["Player"]["lastPosition"]["map"], "alliance-camp");
        EXPECT_EQ(slot["AchievementsProgress"]["data"]["STY_5_CLEAR_RABAB"]["percentComplete"], 100.0);
        for (const char* e : {"GreatSandman-End-2", "Get-Camel"}) EXPECT_EQ(slot["EventManager"]["startedEvent"][e], true) << e;

        // The camp's road east: the world map at New Rabab, the walker on a camel.
        ASSERT_TRUE(e2e::gameLoaded(map, "Dulshara"));
        EXPECT_EQ(map["scene"]["HUD"]["PlaceHUD"]["panel"]["place"], "new-rabab");
        EXPECT_EQ(map["scene"]["field"]["worldMap"]["marker"]["sequence"], "camel-idle");
    }

    in.str("");
    continueSlot1();
    const auto d = play("1", 460, {450});
    expectAt(d[0], "alliance-camp", "1", 1600, 600);
    EXPECT_EQ(d[0]["scene"]["field"]["player"]["camel"], "Saadi");
}

// The rebels' briefing played by keys from the slot saved by the camp's fire, in each
// language: out of the camp to the world map, into New Rabab and up to the rebels' hall,
// whose first steps play the briefing through the hall, the room behind it and the back
// room, where Dunia's talk leaves the hero. The circus's two quests are then under way,
// the carnival by night on the task panel; the slot saved there loads back with them.
TEST_F(NewRabab, TheRebelsBriefingPlaysFromTheCampsFireToTheBackRoomInEachLanguage) {
    saveAtTheCamel();
    const std::string campSlot = e2e::slurp(docs() / "saveSlot1");
    playTheBriefing();
    saveToSlot1(7200);
    for (const std::string lang : {"1", "0", "2"}) {
        SCOPED_TRACE("lang " + lang);
        putSlot("saveSlot1", campSlot);
        const auto d = play(lang, 7500, {390, 2190, 3390, 3460, 7000, 7490});
        const Json &camp = d[0], &town = d[1], &hall = d[2], &briefing = d[3], &backRoom = d[4], &saved = d[5];
        expectAt(camp, "alliance-camp", "1", 1600, 600);
        EXPECT_EQ(quests(camp, "active").size(), 1u);
        EXPECT_TRUE(quests(camp, "active").contains("recruitment")) << "still winning the rebels' trust";

        ASSERT_TRUE(e2e::gameLoaded(town, "new-rabab"));
        ASSERT_TRUE(e2e::gameLoaded(hall, "rebellion-HQ"));
        EXPECT_EQ(eventLog(hall), std::vector<std::string>{}) << "nothing before the hall's first steps";

        // The hall's first steps start it.
        ASSERT_TRUE(e2e::gameLoaded(briefing, "rebellion-HQ"));
        EXPECT_EQ(briefing["scene"]["EventManager"]["running"]["name"], "Hadjara-Clue");

        // Over in the back room, at the noon it was started in: the circus's quests under way.
        expectAt(backRoom, "rebellion-HQ", "3", 650, 1775);
        EXPECT_EQ(eventLog(backRoom), (std::vector<std::string>{"Hadjara-Clue start", "Hadjara-Clue end"}));
        EXPECT_EQ(beatsOf(backRoom, "Hadjara-Clue"), upTo(6));
        EXPECT_EQ(quests(backRoom, "active")["hadjara-path"]["currentTask"], "hadjara-path1");
        EXPECT_EQ(quests(backRoom, "active")["circus-clue"]["currentTask"], "circus-clue1");
        EXPECT_FALSE(quests(backRoom, "active").contains("recruitment")) << "the briefing is the rebels' trust";
        EXPECT_EQ(task(backRoom)["taskName"], "circus-clue1");
        EXPECT_EQ(task(backRoom)["visible"], true) << "the carnival by night is on the panel";
        EXPECT_TRUE(e2e::errorLines(backRoom).empty()) << backRoom["log"].dump(1);
        EXPECT_EQ(brokenTexts(backRoom), std::vector<std::string>{});

        expectAt(saved, "rebellion-HQ", "3", 650, 1775);
        const auto slot = Json::parse(e2e::slurp(docs() / "saveSlot1"));
        EXPECT_EQ(slot["EventManager"]["startedEvent"]["Hadjara-Clue"], true);
        for (const char* q : {"hadjara-path", "circus-clue"}) EXPECT_TRUE(slot["QuestManager"]["active"].contains(q)) << q;
    }

    in.str("");
    continueSlot1();
    const auto d = play("1", 460, {450});
    expectAt(d[0], "rebellion-HQ", "3", 650, 1775);
    EXPECT_EQ(quests(d[0], "active")["circus-clue"]["currentTask"], "circus-clue1");
    EXPECT_EQ(task(d[0])["taskName"], "circus-clue1");
}

// The carnival by day, reached by keys from the slot saved in the back room, in each language:
// out through the hall and the square to its gate and a few steps in, where nothing plays
// (Dunia's bedtime talk stays in the back room that heard it); the circus still waits for
// the night, on the panel, and the slot saved there loads with nothing to play.
TEST_F(NewRabab, TheCarnivalByDayPlaysNothingAndItsNightStaysTheStepInEachLanguage) {
    saveInTheBackRoom();
    const std::string backRoomSlot = e2e::slurp(docs() / "saveSlot1");
    playToTheCarnival();
    saveToSlot1(3700);
    for (const std::string lang : {"1", "0", "2"}) {
        SCOPED_TRACE("lang " + lang);
        putSlot("saveSlot1", backRoomSlot);
        const auto d = play(lang, 4000, {390, 2390, 3290, 3340, 3600, 3990});
        const Json &backRoom = d[0], &square = d[1], &gate = d[2], &inside = d[3], &after = d[4], &saved = d[5];
        expectAt(backRoom, "rebellion-HQ", "3", 650, 1775);
        ASSERT_TRUE(e2e::gameLoaded(square, "new-rabab"));
        expectAt(gate, "carnival", "1", 1020, 1360);
        EXPECT_EQ(eventLog(gate), std::vector<std::string>{});

        // On the night visit's spot by day: no scene.
        EXPECT_TRUE(e2e::standingIn(inside, "carnival", "1", 1020, 1295, "noon"));
        ASSERT_TRUE(e2e::gameLoaded(after, "carnival"));
        EXPECT_EQ(after["scene"]["EventManager"]["running"], nullptr);
        EXPECT_EQ(eventLog(after), std::vector<std::string>{});
        EXPECT_EQ(after["scene"]["DayTime"]["noonOrNight"], "noon");
        EXPECT_EQ(quests(after, "active")["circus-clue"]["currentTask"], "circus-clue1");
        EXPECT_EQ(task(after)["taskName"], "circus-clue1") << "the night visit is still the step";
        EXPECT_TRUE(e2e::errorLines(after).empty()) << after["log"].dump(1);

        ASSERT_TRUE(e2e::gameLoaded(saved, "carnival"));
        const auto slot = Json::parse(e2e::slurp(docs() / "saveSlot1"));
        EXPECT_NE(slot["EventManager"]["startedEvent"]["Circus-Clue"], true) << "the bedtime talk is not played again";
    }

    in.str("");
    continueSlot1();
    const auto d = play("1", 460, {450});
    ASSERT_TRUE(e2e::gameLoaded(d[0], "carnival"));
    EXPECT_EQ(d[0]["scene"]["EventManager"]["running"], nullptr);
    const auto& started = d[0]["scene"]["EventManager"]["startedEvent"];
    EXPECT_EQ(std::find(started.begin(), started.end(), "Circus-Clue"), started.end());
}

// The carnival's night and the hall's talk of it, played by keys from the slot saved at
// the carnival by day, in each language: back to the hall's bedroom and asleep until
// dark, out to the carnival, whose night plays and leaves the hero there with the talk
// to Behran on the panel; across the square to the hall, whose talk finishes the night's
// quest and leaves the woman inside the circus as the road's next step. The slot saved
// in the hall loads back with it.
TEST_F(NewRabab, TheCarnivalsNightAndTheHallsTalkPlayFromTheCarnivalByDayInEachLanguage) {
    saveAtTheCarnivalByDay();
    const std::string daySlot = e2e::slurp(docs() / "saveSlot1");
    playTheCarnivalsNight();
    saveToSlot1(13000);
    for (const std::string lang : {"1", "0", "2"}) {
        SCOPED_TRACE("lang " + lang);
        putSlot("saveSlot1", daySlot);
        const auto d = play(lang, 13300, {390, 3690, 4390, 7190, 7240, 9100, 10790, 10840, 12900, 13290});
        const Json &day = d[0], &bedroom = d[1], &woken = d[2], &gate = d[3], &night = d[4], &afterNight = d[5],
                   &hall = d[6], &talk = d[7], &done = d[8], &saved = d[9];
        ASSERT_TRUE(e2e::gameLoaded(day, "carnival"));
        EXPECT_EQ(day["scene"]["DayTime"]["noonOrNight"], "noon");

        // Into the hall's bedroom by day, and awake there after dark.
        expectAt(bedroom, "rebellion-HQ", "4", 2788, 1988);
        expectAt(woken, "rebellion-HQ", "4", 2730, 1800, "night");

        // The carnival by night: its first steps play it.
        expectAt(gate, "carnival", "1", 1020, 1360, "night");
        EXPECT_EQ(eventLog(gate), std::vector<std::string>{});
        ASSERT_TRUE(e2e::gameLoaded(night, "carnival"));
        EXPECT_EQ(night["scene"]["EventManager"]["running"]["name"], "Circus-Start");

        // Left in the carnival at night, the talk to Behran the next step.
        expectAt(afterNight, "carnival", "1", 1186, 1164, "night");
        EXPECT_EQ(eventLog(afterNight), (std::vector<std::string>{"Circus-Start start", "Circus-Start end"}));
        EXPECT_EQ(beatsOf(afterNight, "Circus-Start"), upTo(4));
        EXPECT_EQ(quests(afterNight, "active")["circus-clue"]["currentTask"], "circus-clue2");
        EXPECT_EQ(task(afterNight)["taskName"], "circus-clue2");
        EXPECT_TRUE(e2e::errorLines(afterNight).empty()) << afterNight["log"].dump(1);
        EXPECT_EQ(brokenTexts(afterNight), std::vector<std::string>{});

        // The hall's first steps play the talk, at the night it found.
        expectAt(hall, "rebellion-HQ", "1", 677, 1434, "night");
        ASSERT_TRUE(e2e::gameLoaded(talk, "rebellion-HQ"));
        EXPECT_EQ(talk["scene"]["EventManager"]["running"]["name"], "Circus-Solution");
        expectAt(done, "rebellion-HQ", "1", 687, 480, "night");
        EXPECT_EQ(eventLog(done), (std::vector<std::string>{"Circus-Start start", "Circus-Start end", "Circus-Solution start",
                                                   "Circus-Solution end"}));
        EXPECT_EQ(beatsOf(done, "Circus-Solution"), upTo(3));
        EXPECT_FALSE(quests(done, "active").contains("circus-clue"));
        EXPECT_EQ(quests(done, "finished")["circus-clue"]["status"], "finished");
        EXPECT_EQ(quests(done, "active")["hadjara-path"]["currentTask"], "hadjara-path2");
        EXPECT_EQ(task(done)["taskName"], "hadjara-path2");
        EXPECT_TRUE(e2e::errorLines(done).empty()) << done["log"].dump(1);
        EXPECT_EQ(brokenTexts(done), std::vector<std::string>{});

        expectAt(saved, "rebellion-HQ", "1", 687, 480, "night");
        const auto slot = Json::parse(e2e::slurp(docs() / "saveSlot1"));
        for (const char* e : {"Circus-Start", "Circus-Solution"}) EXPECT_EQ(slot["EventManager"]["startedEvent"][e], true) << e;
        EXPECT_TRUE(slot["QuestManager"]["finished"].contains("circus-clue"));
    }

    in.str("");
    continueSlot1();
    const auto d = play("1", 460, {450});
    expectAt(d[0], "rebellion-HQ", "1", 687, 480, "night");
    EXPECT_EQ(quests(d[0], "active")["hadjara-path"]["currentTask"], "hadjara-path2");
    EXPECT_EQ(quests(d[0], "finished")["circus-clue"]["status"], "finished");
}

// Magdalene's night and day played by keys from the slot saved after the hall's talk, in
// each language: the carnival's first steps by night play the night behind the tents, the
// performers' yard Magdalene's night, which leaves the hero in the hall's bedroom with her
// quest under way (and the market's old woman's offer open); asleep until noon and back in the
// yard, her talk by day sends him to the vultures' nest, the quest's next task on the panel.
// Saved there; out of town the world map holds Vulture Peak open. The slot loads back in the yard.
TEST_F(NewRabab, MagdalenesNightAndDayPlayFromTheHallsTalkInEachLanguage) {
    saveAfterTheHallsTalk();
    const std::string hallSlot = e2e::slurp(docs() / "saveSlot1");
    playMagdalenesNightAndDay();
    saveToSlot1(13550);
    playOutToTheWorldMap(13800);
    for (const std::string lang : {"1", "0", "2"}) {
        SCOPED_TRACE("lang " + lang);
        putSlot("saveSlot1", hallSlot);
        const auto d = play(lang, 16900, {390, 2200, 4490, 5400, 7000, 7500, 11400, 13490, 13790, 16890});
        const Json &hall = d[0], &tents = d[1], &afterTents = d[2], &yard = d[3], &bedroom = d[4], &woken = d[5],
                   &byDay = d[6], &afterDay = d[7], &saved = d[8], &map = d[9];
        expectAt(hall, "rebellion-HQ", "1", 687, 480, "night");
        EXPECT_EQ(task(hall)["taskName"], "hadjara-path2");

        // The carnival by night: behind the tents, then back on the ground.
        ASSERT_TRUE(e2e::gameLoaded(tents, "carnival"));
        EXPECT_EQ(tents["scene"]["EventManager"]["running"]["name"], "Circus-Second");
        expectAt(afterTents, "carnival", "1", 1231, 1225, "night");
        EXPECT_EQ(eventLog(afterTents), (std::vector<std::string>{"Circus-Second start", "Circus-Second end"}));
        EXPECT_EQ(beatsOf(afterTents, "Circus-Second"), upTo(3));
        EXPECT_EQ(task(afterTents)["taskName"], "hadjara-path2") << "the master's end is still the road's step";

        // The yard's first steps: Magdalene's night, ended in the hall's bedroom with her quest on.
        ASSERT_TRUE(e2e::gameLoaded(yard, "carnival"));
        EXPECT_EQ(yard["scene"]["EventManager"]["running"]["name"], "Circus-Lady-First");
        expectAt(bedroom, "rebellion-HQ", "4", 2738, 1803, "night");
        EXPECT_TRUE(logEndsWith(bedroom, {"Circus-Second", "Circus-Lady-First"}));
        EXPECT_EQ(beatsOf(bedroom, "Circus-Lady-First"), upTo(3));
        EXPECT_EQ(quests(bedroom, "active")["free-magdalene"]["currentTask"], "free-magdalene1");
        EXPECT_EQ(task(bedroom)["taskName"], "free-magdalene1");
        EXPECT_EQ(task(bedroom)["visible"], true);
        EXPECT_TRUE(quests(bedroom, "available").contains("side-quest-29")) << "the market's old woman has work";
        EXPECT_TRUE(e2e::errorLines(bedroom).empty()) << bedroom["log"].dump(1);
        EXPECT_EQ(brokenTexts(bedroom), std::vector<std::string>{});

        // Asleep until noon, and her talk by day in the yard: the nest is the next step.
        expectAt(woken, "rebellion-HQ", "4", 2730, 1800, "noon");
        ASSERT_TRUE(e2e::gameLoaded(byDay, "carnival"));
        EXPECT_EQ(byDay["scene"]["EventManager"]["running"]["name"], "Circus-Lady-Second");
        expectAt(afterDay, "carnival", "2", 2460, 1041, "noon");
        EXPECT_TRUE(logEndsWith(afterDay, {"Circus-Second", "Circus-Lady-First", "Circus-Lady-Second"}));
        EXPECT_EQ(beatsOf(afterDay, "Circus-Lady-Second"), upTo(2));
        EXPECT_EQ(quests(afterDay, "active")["free-magdalene"]["currentTask"], "free-magdalene2");
        EXPECT_EQ(task(afterDay)["taskName"], "free-magdalene2");
        EXPECT_EQ(task(afterDay)["visible"], true);
        EXPECT_TRUE(e2e::errorLines(afterDay).empty()) << afterDay["log"].dump(1);
        EXPECT_EQ(brokenTexts(afterDay), std::vector<std::string>{});

        expectAt(saved, "carnival", "2", 2460, 1041, "noon");
        const auto slot = Json::parse(e2e::slurp(docs() / "saveSlot1"));
        for (const char* e : {"Circus-Second", "Circus-Lady-First", "Circus-Lady-Second"})
            EXPECT_EQ(slot["EventManager"]["startedEvent"][e], true) << e;
        EXPECT_TRUE(slot["QuestManager"]["active"].contains("free-magdalene"));

        // Out of town: Vulture Peak stands open on the world map.
        ASSERT_TRUE(e2e::gameLoaded(map, "Dulshara"));
        const auto& open = map["scene"]["field"]["worldMap"]["openedPlaces"];
        EXPECT_NE(std::find(open.begin(), open.end(), "DungeonVulture"), open.end());
    }

    in.str("");
    continueSlot1();
    const auto d = play("1", 460, {450});
    expectAt(d[0], "carnival", "2", 2460, 1041, "noon");
    EXPECT_EQ(quests(d[0], "active")["free-magdalene"]["currentTask"], "free-magdalene2");
    EXPECT_EQ(task(d[0])["taskName"], "free-magdalene2");
}

// The vultures' nest, the master and the circus's end played by keys from the slot saved in
// the yard, in each language: out of town to Vulture Peak, up its rooms to the nest, whose flock
// rises around its level-44 boss; its clear plays the talk at the edge and leaves the hero on the
// world map with the master the last task. Back in New Rabab the carnival's first steps bring the
// master, whose fight is on the circus ground; its clear plays the circus's end, which leaves the
// hero in the rebels' hall at noon with Siraj his and the master in the Book, both quests done.
// The slot saved there loads back with them.
TEST_F(NewRabab, TheVulturesNestAndTheCircusMasterPlayFromTheYardToTheCircusEndInEachLanguage) {
    saveInTheYard();
    const std::string yardSlot = e2e::slurp(docs() / "saveSlot1");
    playTheNestAndTheMaster();
    saveToSlot1(33000);
    for (const std::string lang : {"1", "0", "2"}) {
        SCOPED_TRACE("lang " + lang);
        putSlot("saveSlot1", yardSlot);
        const auto d = play(lang, 33300, {4400, 17964, 20543, 21543, 25543, 26043, 29143, 32833, 33290},
                            "scene.field.enemies,scene.field.worldMap.marker,scene.field.player.djinn");
        const Json &peak = d[0], &nest = d[1], &edge = d[2], &map = d[3], &siraj = d[4], &ground = d[5], &end = d[6],
                   &hall = d[7], &saved = d[8];
        ASSERT_TRUE(e2e::gameLoaded(peak, "DungeonVulture"));
        EXPECT_EQ(peak["scene"]["field"]["section"], "1");
        EXPECT_EQ(task(peak)["taskName"], "free-magdalene2");

        // The nest: seven vultures of 38 or 39 around the boss of 44.
        ASSERT_TRUE(e2e::gameLoaded(nest, "DungeonVulture"));
        EXPECT_EQ(nest["scene"]["field"]["section"], "12");
        int flock = 0, bosses = 0;
        for (const auto& e : nest["scene"]["field"]["enemies"]) {
            if (e["kind"] != "vulture" || e["section"] != "12") continue;
            ++flock;
            if (e["isDungeonBoss"] == true) {
                ++bosses;
                EXPECT_EQ(e["level"], 44);
            } else {
                EXPECT_GE(e["level"].get<int>(), 38);
                EXPECT_LE(e["level"].get<int>(), 39);
            }
        }
        EXPECT_EQ(flock, 8);
        EXPECT_EQ(bosses, 1);

        // The nest cleared: the talk at the edge, then the world map at the peak.
        ASSERT_TRUE(e2e::gameLoaded(edge, "DungeonVulture"));
        EXPECT_EQ(edge["scene"]["EventManager"]["running"]["name"], "Circus-Lady-Fight");
        ASSERT_TRUE(e2e::gameLoaded(map, "Dulshara"));
        EXPECT_EQ(map["scene"]["field"]["worldMap"]["marker"]["lastPlace"], "DungeonVulture");
        EXPECT_TRUE(logEndsWith(map, {"Circus-Lady-Fight"}));
        EXPECT_EQ(beatsOf(map, "Circus-Lady-Fight"), upTo(3));
        EXPECT_EQ(quests(map, "active")["free-magdalene"]["currentTask"], "free-magdalene3");
        EXPECT_EQ(task(map)["taskName"], "free-magdalene3");
        EXPECT_TRUE(e2e::errorLines(map).empty()) << map["log"].dump(1);
        EXPECT_EQ(brokenTexts(map), std::vector<std::string>{});

        // The carnival's first steps bring the master; the fight is on the circus ground.
        ASSERT_TRUE(e2e::gameLoaded(siraj, "carnival"));
        EXPECT_EQ(siraj["scene"]["EventManager"]["running"]["name"], "Circus-Siraj");
        ASSERT_TRUE(e2e::gameLoaded(ground, "DungeonCarnival"));
        EXPECT_EQ(ground["scene"]["field"]["type"], "Battle");
        EXPECT_TRUE(logEndsWith(ground, {"Circus-Lady-Fight", "Circus-Siraj"}));
        ASSERT_EQ(ground["scene"]["field"]["enemies"].size(), 1u);
        EXPECT_EQ(ground["scene"]["field"]["enemies"][0]["kind"], "circus");
        EXPECT_EQ(ground["scene"]["field"]["enemies"][0]["isDungeonBoss"], true);

        // His clear plays the circus's end, from the carnival at night to the hall at noon.
        ASSERT_TRUE(e2e::gameLoaded(end, "carnival"));
        EXPECT_EQ(end["scene"]["EventManager"]["running"]["name"], "Circus-End");
        EXPECT_EQ(end["scene"]["DayTime"]["noonOrNight"], "night");
        expectAt(hall, "rebellion-HQ", "1", 687, 480, "noon");
        EXPECT_TRUE(logEndsWith(hall, {"Circus-Lady-Fight", "Circus-Siraj", "Circus-End"}));
        EXPECT_EQ(beatsOf(hall, "Circus-End"), upTo(5));
        for (const char* q : {"free-magdalene", "hadjara-path"})
            EXPECT_EQ(quests(hall, "finished")[q]["status"], "finished") << q;
        const auto& djinn = hall["scene"]["field"]["player"]["djinn"]["djinns"];
        EXPECT_NE(std::find(djinn.begin(), djinn.end(), "siraj"), djinn.end());
        EXPECT_EQ(hall["scene"]["HUD"]["PauseMenu"]["pages"]["Book"]["record"]["bookListChar"][0]["id"], "circus-master");
        EXPECT_TRUE(e2e::errorLines(hall).empty()) << hall["log"].dump(1);
        EXPECT_EQ(brokenTexts(hall), std::vector<std::string>{});

        expectAt(saved, "rebellion-HQ", "1", 687, 480, "noon");
        const auto slot = Json::parse(e2e::slurp(docs() / "saveSlot1"));
        for (const char* e : {"Circus-Lady-Fight", "Circus-Siraj", "Circus-End"})
            EXPECT_EQ(slot["EventManager"]["startedEvent"][e], true) << e;
        EXPECT_TRUE(slot["QuestManager"]["finished"].contains("free-magdalene"));
    }

    in.str("");
    continueSlot1();
    const auto d = play("1", 460, {450}, "scene.field.player.djinn");
    expectAt(d[0], "rebellion-HQ", "1", 687, 480, "noon");
    EXPECT_EQ(quests(d[0], "finished")["free-magdalene"]["status"], "finished");
    const auto& djinn = d[0]["scene"]["field"]["player"]["djinn"]["djinns"];
    EXPECT_NE(std::find(djinn.begin(), djinn.end(), "siraj"), djinn.end());
}

// The rebels' talk in Zuhal's hideout has no trigger in the game: started by
// name, it plays its lines and leaves the hero in Zuhal at noon.
TEST_F(NewRabab, TheRebelsTalkStartedByNameEndsInZuhalAtNoon) {
    continueSlot1();
    at(400, "event startEvent {\"eventName\": \"Rebel-Join\"}");
    const auto d = play("0", 2600, {390, 2590});
    expectAt(d[0], "tariq2", "1", 1214, 1044.5);
    expectAt(d[1], "zuhal", "1", 100, 500);
    EXPECT_EQ(eventLog(d[1]), (std::vector<std::string>{"Rebel-Join start", "Rebel-Join end"}));
    EXPECT_EQ(beatsOf(d[1], "Rebel-Join"), upTo(1));
    EXPECT_TRUE(e2e::errorLines(d[1]).empty()) << d[1]["log"].dump(1);
    EXPECT_EQ(brokenTexts(d[1]), std::vector<std::string>{});
    EXPECT_TRUE(quests(d[1], "active").contains("destroyed-tariq")) << "the talk changes no quest";
}

} // namespace
