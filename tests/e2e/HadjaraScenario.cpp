// Chapter 2's end in Hadjara, played from the slot the game saved in New
// Rabab after the circus, with taps and keys only: the waiting spot's second
// choice starts the night road through the frozen tunnel to Hadjara's valley,
// the hero walks up to the ledge and the climb plays, then along its top into
// the temple, where the teacher meets him, and asks him for a bed: the first
// night, after which the teacher shoos him out at noon. Each event is named in
// the log as it starts and ends, the quests move task by task with the next
// step on the task panel, the Book opens the town, and the slot saved through
// the HUD loads back where the chain ended.
#include <gtest/gtest.h>

#include <algorithm>

#include "StoryLog.h"
#include "StoryRun.h"

namespace {

using e2e::beatsOf;
using e2e::brokenTexts;
using e2e::upTo;
using OJson = nlohmann::ordered_json;

class Hadjara : public e2e::StoryRun {
protected:
    void SetUp() override {
        e2e::StoryRun::SetUp();
        writeFile(docs() / "appSave", R"({"EulaManager": {"Agree": true}})");
        saveAfterTheCircus();
    }

    // The story behind the hero up to the circus's end, New Rabab at night, and
    // slot 1 saved there by the game; the quests the story has left behind are finished.
    void saveAfterTheCircus() {
        OJson started = OJson::object();
        for (const char* e : e2e::chapterOneStory()) started[e] = true;
        for (const char* e : {"Chapter2-Start", "Rebel-Join", "Get-Camel", "Hadjara-Clue", "Circus-Start",
                              "Circus-Lady-First", "Circus-Lady-Second", "Circus-Solution", "Circus-End"})
            started[e] = true;
        // The circus's end hands the hero the quest of the night departure.
        writeFile(file("save.txt"), "100 event availableQuestTrigger {\"event\": \"Circus-End\"}\n"
                                    "400 event saveAll {\"slot\": 1}\n");
        auto r = run({"--headless", "--frames", "420", "--set", "isSplashScreen=false", "--set", "gameMode=default",
                      "--set", "sceneCurrent=new-rabab", "--set", "sceneType=City", "--set", "period=night",
                      "--set", "startedEvent=" + OJson{{"default", started}}.dump(), "--input", file("save.txt").string()});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        auto rec = OJson::parse(e2e::slurp(docs() / "saveSlot1"));
        ASSERT_TRUE(rec["QuestManager"]["active"].contains("meet-lila")) << "the circus's end sends the hero to wait for Lila";
        finishQuestsBut(rec, {"meet-lila"});
        writeFile(docs() / "saveSlot1", rec.dump());
        circusSlot = e2e::slurp(docs() / "saveSlot1");
    }
    std::string circusSlot; // each language's run starts from it again

    // The dialog box tapped on, to finish each line's typing and close it, through a scene.
    void tapThrough(long from, long to) {
        for (long f = from; f < to; f += 8) at(f, "tap 240 290");
    }
    void playTheChain() {
        continueSlot1();
        hold(450, {{"Up", 486}});
        hold(491, {{"Left", 536}}); // onto Lila's waiting spot, round the young man of the square
        act(545);
        at(600, "tap 240 290");
        at(620, "tap 240 290");
        at(670, "tap 264 96"); // "Wait for Lila": the night road
        tapThrough(700, 6800);
        hold(6900, {{"Left", 6972}});
        hold(6980, {{"Down", 7040}}); // down to the valley's wall, then onto the way up, facing it
        hold(7045, {{"Up", 7053}});
        hold(7060, {{"Down", 7064}});
        act(7068);
        hold(7400, {{"Down", 7415}}); // the foot of the ledge: the climb
        tapThrough(7430, 8950);
        hold(9000, {{"Right", 9040}}); // along the ledge's top into the temple
        hold(9420, {{"Up", 9455}});    // inside its gate: the teacher
        tapThrough(9470, 10250);
        hold(10320, {{"Up", 10350}});
        hold(10355, {{"Left", 10385}}); // up to the teacher, to ask for a bed
        act(10390);
        at(10440, "tap 240 290");
        at(10460, "tap 240 290");
        at(10510, "tap 350 96"); // "Rest": the first night
        tapThrough(10540, 11600);
    }

    // The first night played and saved through the HUD: slot 1 then holds the
    // hero inside the temple's gate at noon, the town next.
    void saveAfterTheFirstNight() {
        putSlot("saveSlot1", circusSlot);
        playTheChain();
        saveToSlot1(11700);
        play("1", 11900, {11850});
        in.str("");
        const auto slot = Json::parse(e2e::slurp(docs() / "saveSlot1"));
        ASSERT_TRUE(slot["EventManager"].dump().find("Hadjara-First-Sleep") != std::string::npos) << "the first night is saved";
    }

    // From the temple's gate out through the countryside to the town's door, and a step in.
    void playTheTask() {
        continueSlot1();
        hold(450, {{"Right", 479}, {"Down", 560}}); // the temple's way out
        hold(900, {{"Left", 950}, {"Down", 969}});
        act(972); // down to the countryside's lower path
        hold(1360, {{"Up", 1426}, {"Right", 1602}});
        act(1605); // the town's door
        hold(1960, {{"Left", 1990}});
        tapThrough(2010, 3000);
    }

    // Lila's task played and saved through the HUD: slot 1 then holds the hero in the town, the ruins next.
    void saveAfterTheTask() {
        saveAfterTheFirstNight();
        playTheTask();
        saveToSlot1(3100);
        play("1", 3300, {3250});
        in.str("");
        const auto slot = Json::parse(e2e::slurp(docs() / "saveSlot1"));
        ASSERT_TRUE(slot["EventManager"].dump().find("Hadjara-Task") != std::string::npos) << "the task is saved";
    }
    // The fixture's hero is chapter 1's first level with the first blade; a player comes
    // to the ruins' mummies some thirty levels on, his points spent and a better blade bought.
    void armForTheRuins() {
        auto slot = OJson::parse(e2e::slurp(docs() / "saveSlot1"));
        slot["Player"]["equipments"]["weapon"] = {{"name", "damascus"}, {"time", 0}, {"num", 1}};
        slot["Player"]["level"] = 36;
        for (const char* stat : {"str", "vit"}) slot["Player"][stat] = 120;
        writeFile(docs() / "saveSlot1", slot.dump());
    }
    // From the town's square down to its gate and out onto the world map, the ruins tapped
    // and entered once the walker is there. Hall by hall behind the entrance, each pack met
    // where the hero walks in and its far door found from the walls, and back the same way
    // to the fallen trunk by the entrance: the way down. In the hall below, a step to the
    // right: the talk, and the world map again.
    void playTheSilentRuins() {
        continueSlot1();
        hold(450, {{"Down", 490}, {"Left", 620}});
        act(624); // the square's lower half
        hold(1000, {{"Down", 1036}, {"Left", 1222}});
        act(1226); // the town's gate
        at(1600, "tap 504 22"); // the ruins, on the map's top edge
        at(2150, "tap 113 297"); // "Enter"
        frame = 2250, keys("Right", 110), throughTheDoor();
        frame = 2800, keys("Right", 40), fight(600);
        keys("Right", 27), keys("Down", 40), throughTheDoor();
        keys("Down", 30), fight(800);
        keys("Right", 75), throughTheDoor();
        keys("Right", 40), fight(900);
        keys("Left", 55), throughTheDoor();
        keys("Up", 55), keys("Left", 68), throughTheDoor();
        keys("Up", 40), keys("Left", 75), throughTheDoor();
        keys("Up", 22), keys("Left", 50); // onto the trunk
        tapThrough(frame, frame + 1400);
        frame = kLanded + 10, keys("Right", 12); // the talk's spot beside the landing
        tapThrough(frame + 20, frame + 1300);
    }

    // The trial of silence played after the task: the game saves the automatic slot on the world map.
    void saveAfterTheTrialOfSilence() {
        saveAfterTheTask();
        armForTheRuins();
        playTheSilentRuins();
        play("1", kRuinsEnd, {kRuinsEnd - 10});
        in.str("");
        const auto slot = Json::parse(e2e::slurp(docs() / "saveSlot0"));
        ASSERT_TRUE(slot["EventManager"].dump().find("Hadjara-Temple-Silence") != std::string::npos) << "the trial is saved";
    }
    // From the world map at the ruins back to the town and into its upper half: Lila. Then
    // out by the countryside's door, down its path, up to the temple, through its hall
    // to the grounds' door, and up to the foot of the aisle: the ceremony.
    void playTheCeremony() {
        continueSlot0();
        at(460, "tap 128 247"); // the town
        at(805, "tap 113 297"); // "Enter"
        hold(900, {{"Down", 922}, {"Right", 1099}});
        act(1102); // the square's upper half
        hold(1460, {{"Right", 1472}});
        tapThrough(1490, 2250);
        hold(2300, {{"Up", 2320}, {"Right", 2440}});
        act(2443); // the countryside's door
        hold(2820, {{"Left", 2996}, {"Down", 3062}});
        act(3065);
        hold(3460, {{"Up", 3479}, {"Right", 3523}});
        act(3526); // the temple's door
        hold(3960, {{"Up", 4133}, {"Left", 4346}});
        act(4349); // the grounds' door
        hold(4780, {{"Left", 4800}, {"Up", 4825}});
        tapThrough(4840, 6350);
    }

    // The ceremony played and saved through the HUD: slot 1 then holds the hero on the temple's grounds.
    void saveAfterTheCeremony() {
        saveAfterTheTrialOfSilence();
        playTheCeremony();
        saveToSlot1(6450);
        play("1", 6650, {6600});
        in.str("");
        const auto slot = Json::parse(e2e::slurp(docs() / "saveSlot1"));
        ASSERT_TRUE(slot["EventManager"].dump().find("Hadjara-Temple-Clue-2") != std::string::npos) << "the ceremony is saved";
    }

    // From the grounds back through the temple, down the countryside and through the
    // town to its gate; on the world map the cave, off the screen's left edge, dragged
    // into view, tapped and entered once the walker is there. The first hall crossed to
    // the drowned hall, its pack fought, and up to the window: the swim. On the far bank
    // its pack fought, then its door at the right wall, and a step down: the talk.
    struct DarknessFrames {
        long inside = 0, swimming = 0, farBank = 0, bottom = 0, end = 0;
    } darkness;
    void playTheDarkness() {
        continueSlot1();
        hold(450, {{"Right", 509}, {"Down", 581}});
        act(584); // the grounds' door
        hold(880, {{"Right", 1093}, {"Down", 1266}});
        act(1269); // the temple's door
        hold(1560, {{"Left", 1602}, {"Down", 1621}});
        act(1624); // the countryside's lower path
        hold(2000, {{"Up", 2066}, {"Right", 2242}});
        act(2245); // the town's door
        hold(2600, {{"Down", 2640}, {"Left", 2812}});
        act(2815); // the square's lower half
        hold(3200, {{"Down", 3236}, {"Left", 3422}});
        act(3425); // the town's gate
        drag(3760, 240, 200, 440, 200);
        at(3790, "tap 184 88"); // the cave
        at(4100, "tap 113 297"); // "Enter", before the soldier on the walker's heels
        darkness.inside = 4150;
        frame = 4200, keys("Right", 125), throughTheDoor();
        keys("Right", 40), fight(800);
        keys("Right", 14), keys("Up", 55); // the window
        darkness.swimming = frame + 150;
        tapThrough(frame, frame + 1400);
        frame += 1400;
        darkness.farBank = frame - 10;
        fight(900);
        keys("Right", 52), keys("Up", 10), throughTheDoor();
        darkness.bottom = frame;
        frame += 40, keys("Down", 20); // the cave's bottom
        tapThrough(frame, frame + 1500);
        darkness.end = frame + 1500;
    }
    static constexpr long kOnTheMap = 3750;
    // The trial of darkness played after the ceremony: the game saves the automatic slot
    // on the world map. The fixture's story was set by its flags, so the places a player
    // has walked through on the way north (New Rabab, Wolf Ridge) are opened as he has them:
    // the road to the valley runs through them.
    void saveAfterTheDarkness() {
        saveAfterTheCeremony();
        playTheDarkness();
        play("1", darkness.end, {darkness.end - 10});
        in.str("");
        auto slot = OJson::parse(e2e::slurp(docs() / "saveSlot0"));
        ASSERT_TRUE(slot["EventManager"].dump().find("Hadjara-Enlightment") != std::string::npos) << "the trial is saved";
        for (const char* place : {"new-rabab", "DungeonWolf"}) slot["PlaceManager"]["openedPlaces"][place] = true;
        writeFile(docs() / "saveSlot0", slot.dump());
    }
    // From the world map at the cave the town dragged into view, tapped and entered on
    // arrival; up from the square's foot to the residential quarter's door, along its street
    // to the inventor's house and in. Behind the shelf the hidden button's second choice:
    // the rebuilt house shows the secret door, and through it the workshop, where a step
    // toward the bench starts the old man's talk; it ends outside in the street.
    struct InventorFrames {
        long town = 1050, quarter = 1590, house = 2290, pressing = 2450, pressed = 3050, workshop = 3400,
             talk = 3560, end = 7100;
    } inventor;
    void playTheInventor() {
        continueSlot0();
        drag(470, 400, 200, 200, 200);
        at(520, "tap 384 180"); // the town
        at(920, "tap 113 297"); // "Enter"
        hold(1100, {{"Right", 1144}, {"Up", 1190}});
        act(1193); // the residential quarter's door
        hold(1600, {{"Left", 1898}, {"Up", 1970}});
        act(1973); // the inventor's door
        hold(2300, {{"Up", 2312}}); // the shelf
        frame = 2320, chooseSecond(); // "Press it"
        tapThrough(2460, 3050);
        hold(3100, {{"Left", 3105}, {"Up", 3117}}); // round the shelf onto the secret door
        act(3120);
        hold(3500, {{"Down", 3512}, {"Right", 3532}}); // toward the bench
        tapThrough(3540, inventor.end);
    }
    // The inventor's talk played after the trial of darkness and saved through the HUD:
    // slot 1 then holds the hero in the residential quarter, the valley next.
    void saveAfterTheInventor() {
        saveAfterTheDarkness();
        playTheInventor();
        saveToSlot1(inventor.end + 100);
        play("1", inventor.end + 300, {inventor.end + 250});
        in.str("");
        const auto slot = Json::parse(e2e::slurp(docs() / "saveSlot1"));
        ASSERT_TRUE(slot["EventManager"].dump().find("Hadjara-Inventor") != std::string::npos) << "the talk is saved";
    }

    // From the residential quarter's street out to the town, down to its gate and onto the
    // world map, the valley dragged into view and tapped; the walker goes round by Wolf
    // Ridge and New Rabab and the valley is entered on arrival, before the soldier on his
    // heels. Down into the long hall, its stone mummies woken one by one, and the handle
    // lying there taken; in the hall the pick-up leaves him in, its pack, and on into the
    // vent room, where the third vent's valve is turned: the pipe. Beyond it the hall's
    // pack, the passage, the last hall's pack, and the tank.
    struct ValleyFrames {
        long inside = 0, handle = 0, ventRoom = 0, beyond = 0, lastHall = 0, end = 0;
    } valley;
    // The dialog at the hero's feet read and its second answer chosen.
    void chooseSecond() {
        act(frame + 10);
        at(frame + 60, "tap 240 290");
        at(frame + 80, "tap 240 290");
        at(frame + 120, "tap 264 96");
    }
    static constexpr long kOnTheMapAgain = 1690;
    void playTheValley() {
        continueSlot1();
        hold(450, {{"Down", 475}, {"Right", 765}});
        act(768); // the street's end: the town
        hold(1150, {{"Down", 1256}, {"Left", 1306}});
        act(1309); // the town's gate
        drag(1700, 300, 300, 300, 50);
        drag(1730, 300, 300, 300, 50);
        at(1780, "tap 384 160"); // the valley
        at(2700, "tap 113 297"); // "Enter"
        valley.inside = 2780;
        frame = 2830, keys("Right", 54), keys("Down", 40), throughTheDoor();
        keys("Down", 40), fight(300);
        keys("Down", 36), fight(300); // the stone ones wake when he comes near
        keys("Right", 48), fight(300);
        keys("Right", 40), keys("Up", 22), fight(300);
        keys("Right", 37), keys("Up", 26); // the handle
        chooseSecond(); // "Take it"
        tapThrough(frame + 160, frame + 700);
        frame += 750;
        valley.handle = frame - 10;
        keys("Right", 40), keys("Up", 20), fight(300);
        keys("Up", 25), keys("Left", 15), fight(300);
        keys("Right", 56), fight(300);
        keys("Right", 90), keys("Down", 8), throughTheDoor(); // on into the vent room
        keys("Up", 33), keys("Right", 71); // the third vent's valve
        valley.ventRoom = frame;
        chooseSecond(); // "Turn it"
        frame += 3300;
        valley.beyond = frame - 10;
        fight(300); // the hall beyond the pipe, its pack waking round him
        keys("Up", 20), keys("Left", 18), fight(300);
        keys("Right", 48), fight(300);
        keys("Left", 24), keys("Down", 50), throughTheDoor(); // down to the long passage
        keys("Left", 70), keys("Up", 10), throughTheDoor(); // up into the last hall
        valley.lastHall = frame;
        keys("Up", 76), fight(300);
        keys("Left", 54), keys("Down", 12), fight(300);
        keys("Up", 70), keys("Right", 14), fight(300);
        keys("Right", 81), keys("Down", 12), fight(300);
        keys("Left", 23), keys("Down", 69); // the tank
        tapThrough(frame, frame + 2200);
        valley.end = frame + 2200;
    }

    // The trial of death played after the inventor's talk: the game saves the automatic
    // slot on the world map at the valley.
    void saveAfterTheValley() {
        saveAfterTheInventor();
        playTheValley();
        play("1", valley.end, {valley.end - 10});
        in.str("");
        const auto slot = Json::parse(e2e::slurp(docs() / "saveSlot0"));
        ASSERT_TRUE(slot["EventManager"].dump().find("Hadjara-Gas") != std::string::npos) << "the tank is saved broken";
    }
    // From the world map at the valley the town dragged into view and tapped; on the way
    // the soldier on the walker's heels catches him, his squad is fought in the ambush's
    // yard and its clear screen tapped through, the walker left at the town, which is
    // entered. Down the square to its upper half, along it to the countryside's door,
    // down its path and up to the temple's door; a step inside the gate: the teacher's talk.
    struct TempleFrames {
        long ambush = 1590, backOnTheMap = 3390, town = 3550, gate = 6290, talk = 6400, end = 8100;
    } temple;
    void playThePayment() {
        continueSlot0();
        drag(470, 300, 100, 300, 300);
        drag(500, 300, 100, 300, 300);
        drag(530, 300, 100, 300, 300);
        at(600, "tap 184 210"); // the town
        frame = 1600, keys("Right", 40), fight(900); // the ambush
        for (long f = 2900; f < 3260; f += 30) at(f, "tap 284 200"); // its clear screen, back to the map
        at(3350, "tap 284 130"); // the town, where the walker stands
        at(3500, "tap 113 297"); // "Enter"
        hold(3700, {{"Down", 3722}, {"Right", 3899}});
        act(3902); // the square's upper half
        hold(4400, {{"Up", 4440}, {"Right", 4612}});
        act(4615); // the countryside's door
        hold(5100, {{"Left", 5276}, {"Down", 5342}});
        act(5345); // the countryside's lower path
        hold(5740, {{"Up", 5759}, {"Right", 5803}});
        act(5806); // the temple's door
        hold(6300, {{"Up", 6340}}); // inside its gate
        tapThrough(6360, temple.end);
    }

    // The temple's payment played after the trial of death and saved through the HUD:
    // slot 1 then holds the hero in the temple's hall, the inventor's house next.
    void saveAfterThePayment() {
        saveAfterTheValley();
        playThePayment();
        saveToSlot1(temple.end + 100);
        play("1", temple.end + 300, {temple.end + 250});
        in.str("");
        const auto slot = Json::parse(e2e::slurp(docs() / "saveSlot1"));
        ASSERT_TRUE(slot["EventManager"].dump().find("Hadjara-Temple-Payment") != std::string::npos) << "the payment is saved";
    }
    // The fixture's hero came to the temple at the ruins' level; a player meets the
    // cardinal's guard on the temple top at the top level, his points spent.
    void armForTheTempleTop() {
        auto slot = OJson::parse(e2e::slurp(docs() / "saveSlot1"));
        slot["Player"]["level"] = 50;
        for (const char* stat : {"str", "vit"}) slot["Player"][stat] = 300;
        writeFile(docs() / "saveSlot1", slot.dump());
    }
    // From the temple's hall out by its gate, down the countryside to the town, across
    // its upper square to the lower one and into the residential quarter; along its
    // street and up toward the inventor's door, where the talk with Lila plays, then in:
    // a step inside, the cardinal is there first. The house, the summit and the flight
    // read through, the machine sets the hero down at the foot of the temple top; to
    // its right edge and up to the hall's door, and a step into the hall: the cardinal's
    // scene, which hands him to the fight on the temple top.
    struct CaptureFrames {
        long rural = 1000, town = 2050, lowerSquare = 2600, quarter = 3200, talk = 3600, talked = 3790, house = 4100,
             capture = 0, top = 0, hall = 0, fight = 0, dungeon = 0, cleared = 0, end = 0;
    } capture;
    void playTheCapture() {
        continueSlot1();
        hold(450, {{"Right", 565}, {"Down", 640}});
        act(645); // the temple's gate
        hold(985, {{"Left", 1035}, {"Down", 1054}});
        act(1057); // the countryside's lower path
        hold(1445, {{"Up", 1511}, {"Right", 1687}});
        act(1690); // the town's door
        hold(2060, {{"Down", 2100}, {"Left", 2272}});
        act(2275); // down to the lower square
        hold(2620, {{"Left", 2754}, {"Up", 2823}});
        act(2826); // the residential quarter's door
        hold(3210, {{"Left", 3508}, {"Up", 3570}}); // toward the inventor's door: the talk
        tapThrough(3580, 3780);
        hold(3800, {{"Up", 3816}});
        act(3819); // the inventor's door
        hold(4110, {{"Up", 4122}}); // a step inside: the cardinal
        tapThrough(4130, 8300);
        frame = 8460, keys("Up", 40); // the foot of the temple top: its guard comes down
        frame += 5, fight(900);
        frame = 9408, keys("Right", 30), keys("Up", 40), fight(240); // the archer hanging back
        frame = 9724, keys("Down", 150), keys("Right", 150); // down to the foot's wall and along it to the right
        keys("Up", 144), keys("Right", 5), throughTheDoor(); // up the right wall to the hall's door
        frame = 10450, keys("Up", 30); // a step into the hall: the cardinal's scene
        tapThrough(10490, 13560);
        frame = 13690, fight(1000); // the cardinal, at the start point
        keys("Down", 150), fight(400); // the gargoyles he called, patrolling by the way in
        for (long f : {15750L, 15950L, 16120L, 16150L, 16180L}) at(f, "tap 284 200"); // the clear screen's steps
    }
    // Saved through the HUD where a chain ended (the run starting from `slot0`), slot 1
    // loads back there from the title with the chain's events behind the hero and its
    // quest at `currentTask`.
    struct Place {
        const char *map, *section;
        double x, y;
    };
    void expectSavedAndLoadedBack(long from, const std::string& slot0, const Place& where,
                                  std::initializer_list<const char*> events, const char* quest, const char* currentTask) {
        putSlot("saveSlot0", slot0);
        saveToSlot1(from);
        play("1", from + 200, {from + 150});
        in.str("");
        continueSlot1();
        const auto d = play("1", 460, {450});
        expectAt(d[0], where.map, where.section, where.x, where.y);
        const auto& started = d[0]["scene"]["EventManager"]["startedEvent"];
        for (const char* e : events) EXPECT_NE(std::find(started.begin(), started.end(), e), started.end()) << e;
        EXPECT_EQ(active(d[0])[quest]["currentTask"], currentTask);
    }

    // Played with every line shown, as a player reads them.
    std::vector<Json> play(const std::string& lang, long frames, const std::vector<long>& dumps,
                           const std::string& more = "") {
        return playFromTitle(lang, frames, dumps,
                             "log,scene.isGameLoaded,scene.field.current,scene.field.section,scene.field.type,"
                             "scene.field.player,scene.EventManager,scene.QuestManager,scene.DayTime,"
                             "scene.HUD.RecentTask,scene.HUD.PauseMenu.pages.Book.record" + more,
                             false);
    }
    // The trial's timeline: the trunk reached, the landing below, the world map again.
    static constexpr long kAtTheTrunk = 7000, kLanded = 8520, kRuinsEnd = 10080;

    static const Json& active(const Json& d) { return d["scene"]["QuestManager"]["active"]; }
    static void expectAt(const Json& d, const std::string& map, const std::string& section, double x, double y) {
        ASSERT_TRUE(e2e::gameLoaded(d, map));
        EXPECT_EQ(d["scene"]["field"]["type"], "City");
        EXPECT_EQ(d["scene"]["field"]["section"], section);
        EXPECT_EQ(d["scene"]["EventManager"]["running"], nullptr);
        EXPECT_NEAR(d["scene"]["field"]["player"]["x"].get<double>(), x, 1);
        EXPECT_NEAR(d["scene"]["field"]["player"]["y"].get<double>(), y, 1);
        EXPECT_EQ(d["scene"]["DayTime"]["noonOrNight"], "noon");
    }
};

TEST_F(Hadjara, TheNightRoadTheClimbTheTeacherAndTheFirstNightPlayFromTheCircusSlotInEachLanguage) {
    playTheChain();
    saveToSlot1(11700);
    for (const std::string lang : {"1", "0", "2"}) {
        SCOPED_TRACE("lang " + lang);
        putSlot("saveSlot1", circusSlot);
        const auto d = play(lang, 11900, {440, 6890, 8990, 10300, 11650});
        const Json &rabab = d[0], &valley = d[1], &ledge = d[2], &temple = d[3], &woken = d[4];

        // New Rabab after the circus: waiting for Lila is the step the panel shows.
        ASSERT_TRUE(e2e::gameLoaded(rabab, "new-rabab"));
        EXPECT_EQ(active(rabab)["meet-lila"]["currentTask"], "meet-lila1");
        EXPECT_EQ(task(rabab)["taskName"], "meet-lila1");
        EXPECT_TRUE(eventLog(rabab).empty());

        // The road ends in the valley at noon, Hadjara in the Book, the ledge next.
        expectAt(valley, "hadjara-rural", "2", 1460, 700);
        EXPECT_EQ(eventLog(valley), (std::vector<std::string>{"Hadjara-Start start", "Hadjara-Start end"}));
        EXPECT_EQ(beatsOf(valley, "Hadjara-Start"), upTo(16));
        EXPECT_EQ(bookIds(valley, "bookListTown"), std::vector<std::string>{"hadjara"});
        EXPECT_EQ(active(valley)["meet-lila"]["currentTask"], "meet-lila2");
        EXPECT_EQ(task(valley)["taskName"], "meet-lila2") << "the climb is the step the panel shows";

        // The climb leaves the hero alone on the ledge's top, the temple next.
        expectAt(ledge, "hadjara-rural", "1", 700, 625);
        EXPECT_EQ(eventLog(ledge), (std::vector<std::string>{"Hadjara-Start start", "Hadjara-Start end",
                                                             "Hadjara-Start-2 start", "Hadjara-Start-2 end"}));
        EXPECT_EQ(beatsOf(ledge, "Hadjara-Start-2"), upTo(7));
        EXPECT_FALSE(active(ledge).contains("meet-lila"));
        EXPECT_EQ(active(ledge)["follow-lila"]["currentTask"], "follow-lila1");
        EXPECT_EQ(task(ledge)["taskName"], "follow-lila1") << "the temple is the step the panel shows";

        // Inside the temple's gate the teacher meets the hero; the rest he needs is next.
        expectAt(temple, "hadjara-temple", "1", 1380, 1420);
        EXPECT_EQ(eventLog(temple).back(), "Hadjara-Teacher end");
        EXPECT_EQ(beatsOf(temple, "Hadjara-Teacher"), upTo(6));
        EXPECT_EQ(active(temple)["follow-lila"]["currentTask"], "follow-lila2");
        EXPECT_EQ(task(temple)["taskName"], "follow-lila2");

        // The teacher's "Rest": the first night, woken at noon and shooed out, the town next.
        expectAt(woken, "hadjara-temple", "1", 1300, 1300);
        EXPECT_EQ(eventLog(woken).back(), "Hadjara-First-Sleep end");
        EXPECT_EQ(beatsOf(woken, "Hadjara-First-Sleep"), upTo(6));
        EXPECT_EQ(active(woken)["follow-lila"]["currentTask"], "follow-lila3");
        EXPECT_EQ(task(woken)["taskName"], "follow-lila3");
        EXPECT_TRUE(e2e::errorLines(woken).empty()) << woken["log"].dump(1);
        EXPECT_EQ(brokenTexts(woken), std::vector<std::string>{});
    }

    // The slot saved at the chain's end loads back in the temple with the same story.
    in.str("");
    continueSlot1();
    const auto d = play("1", 460, {450});
    expectAt(d[0], "hadjara-temple", "1", 1300, 1300);
    std::vector<std::string> started;
    for (auto& e : d[0]["scene"]["EventManager"]["startedEvent"]) started.push_back(e);
    for (const char* e : {"Hadjara-Start", "Hadjara-Start-2", "Hadjara-Teacher", "Hadjara-First-Sleep"})
        EXPECT_NE(std::find(started.begin(), started.end(), e), started.end()) << e;
    EXPECT_EQ(active(d[0])["follow-lila"]["currentTask"], "follow-lila3");
    EXPECT_EQ(bookIds(d[0], "bookListTown"), std::vector<std::string>{"hadjara"});
}

// From the temple's gate down the countryside into the town, where Lila sets
// the hero his task: the temple's three trials, the first in the silent ruins.
// The town is opened on the world map, the trials' quest takes over with the
// ruins as the next step, and the slot saved there loads back with it.
TEST_F(Hadjara, LilasTaskPlaysFromTheFirstNightsSlotInTheTownInEachLanguage) {
    saveAfterTheFirstNight();
    const std::string nightSlot = e2e::slurp(docs() / "saveSlot1");
    playTheTask();
    saveToSlot1(3100);
    for (const std::string lang : {"1", "0", "2"}) {
        SCOPED_TRACE("lang " + lang);
        putSlot("saveSlot1", nightSlot);
        const auto d = play(lang, 3300, {440, 1940, 3050});
        const Json &gate = d[0], &town = d[1], &told = d[2];

        expectAt(gate, "hadjara-temple", "1", 1300, 1300);
        EXPECT_EQ(task(gate)["taskName"], "follow-lila3") << "the town is the step the panel shows";
        EXPECT_TRUE(eventLog(gate).empty());

        // Through the countryside's door the town, Lila not yet met.
        expectAt(town, "hadjara", "2", 2380, 1100);
        EXPECT_TRUE(eventLog(town).empty());

        // A step into the town: her task, the trials' quest begun with the ruins next.
        expectAt(told, "hadjara", "2", 2168, 1109);
        EXPECT_EQ(eventLog(told), (std::vector<std::string>{"Hadjara-Task start", "Hadjara-Task end"}));
        EXPECT_EQ(beatsOf(told, "Hadjara-Task"), upTo(6));
        EXPECT_FALSE(active(told).contains("follow-lila"));
        EXPECT_EQ(active(told)["dungeon-temple"]["currentTask"], "dungeon-temple1");
        EXPECT_EQ(task(told)["taskName"], "dungeon-temple1") << "the silent ruins are the step the panel shows";
        EXPECT_TRUE(e2e::errorLines(told).empty()) << told["log"].dump(1);
        EXPECT_EQ(brokenTexts(told), std::vector<std::string>{});
    }
    const auto slot = Json::parse(e2e::slurp(docs() / "saveSlot1"));
    EXPECT_EQ(slot["PlaceManager"]["openedPlaces"]["hadjara"], true) << slot["PlaceManager"].dump();

    // The slot saved at the chain's end loads back in the town with the trials ahead.
    in.str("");
    continueSlot1();
    const auto d = play("1", 460, {450});
    expectAt(d[0], "hadjara", "2", 2168, 1109);
    const auto& started = d[0]["scene"]["EventManager"]["startedEvent"];
    EXPECT_NE(std::find(started.begin(), started.end(), "Hadjara-Task"), started.end());
    EXPECT_EQ(active(d[0])["dungeon-temple"]["currentTask"], "dungeon-temple1");
}

// The trial of silence, played from the task's slot: out of the town onto the
// world map, where the quest has opened the ruins; the three halls behind the
// entrance fought clear, then back to the fallen trunk, where the way down plays
// and leaves the hero in the hall below, the rooms above left out; a step on, the
// talk at the bottom, and the world map again with the next step on the panel.
// The game saved on arriving there loads back from the title with the trial behind.
TEST_F(Hadjara, TheTrialOfSilencePlaysFromTheTasksSlotInEachLanguage) {
    saveAfterTheTask();
    armForTheRuins();
    const std::string taskSlot = e2e::slurp(docs() / "saveSlot1");
    playTheSilentRuins();
    for (const std::string lang : {"1", "0", "2"}) {
        SCOPED_TRACE("lang " + lang);
        putSlot("saveSlot1", taskSlot);
        std::filesystem::remove(docs() / "saveSlot0");
        const auto d = play(lang, kRuinsEnd, {1590, 2240, kAtTheTrunk, kLanded, kRuinsEnd - 10},
                            ",scene.field.worldMap.openedPlaces,scene.field.enemies");
        const Json &map = d[0], &entrance = d[1], &trunk = d[2], &below = d[3], &after = d[4];

        ASSERT_TRUE(e2e::gameLoaded(map, "Dulshara"));
        const auto& opened = map["scene"]["field"]["worldMap"]["openedPlaces"];
        EXPECT_NE(std::find(opened.begin(), opened.end(), "DungeonSilence"), opened.end()) << "the quest opens the ruins";
        EXPECT_EQ(task(map)["taskName"], "dungeon-temple1");

        ASSERT_TRUE(e2e::gameLoaded(entrance, "DungeonSilence"));
        EXPECT_EQ(entrance["scene"]["field"]["section"], "1");
        EXPECT_TRUE(eventLog(entrance).empty());

        // The halls cleared and the trunk reached: the way down under way.
        EXPECT_EQ(trunk["scene"]["EventManager"]["running"]["name"], "Silence-Recurrent");
        EXPECT_TRUE(trunk["scene"]["field"]["enemies"].empty()) << trunk["scene"]["field"]["enemies"].dump();

        // Landed in the hall below with the rooms above left out.
        ASSERT_TRUE(e2e::gameLoaded(below, "DungeonSilence"));
        EXPECT_EQ(below["scene"]["field"]["section"], "6");
        EXPECT_EQ(eventLog(below), (std::vector<std::string>{"Silence-Recurrent start", "Silence-Recurrent end"}));
        EXPECT_EQ(beatsOf(below, "Silence-Recurrent"), upTo(10));
        EXPECT_NEAR(below["scene"]["field"]["player"]["x"].get<double>(), 2125, 1);
        EXPECT_NEAR(below["scene"]["field"]["player"]["y"].get<double>(), 2763, 1);

        // The talk at the bottom, then the world map at the ruins, the town next.
        ASSERT_TRUE(e2e::gameLoaded(after, "Dulshara"));
        EXPECT_EQ(eventLog(after), (std::vector<std::string>{"Silence-Recurrent start", "Silence-Recurrent end",
                                                             "Hadjara-Temple-Silence start", "Hadjara-Temple-Silence end"}));
        EXPECT_EQ(beatsOf(after, "Hadjara-Temple-Silence"), upTo(5));
        EXPECT_EQ(active(after)["dungeon-temple"]["currentTask"], "dungeon-temple2");
        EXPECT_EQ(task(after)["taskName"], "dungeon-temple2") << "finding Lila in town is the step the panel shows";
        EXPECT_TRUE(e2e::errorLines(after).empty()) << after["log"].dump(1);
        EXPECT_EQ(brokenTexts(after), std::vector<std::string>{});
        EXPECT_TRUE(std::filesystem::exists(docs() / "saveSlot0")) << "the arrival saved the game";
    }

    // The automatic slot loads back on the world map with the trial behind the hero.
    in.str("");
    continueSlot0();
    const auto d = play("1", 460, {450});
    ASSERT_TRUE(e2e::gameLoaded(d[0], "Dulshara"));
    const auto& started = d[0]["scene"]["EventManager"]["startedEvent"];
    for (const char* e : {"Silence-Recurrent", "Hadjara-Temple-Silence"})
        EXPECT_NE(std::find(started.begin(), started.end(), e), started.end()) << e;
    EXPECT_EQ(active(d[0])["dungeon-temple"]["currentTask"], "dungeon-temple2");
}

// Lila in town and the ceremony, played from the automatic slot the trial of
// silence left on the world map: back into the town, where she meets the hero and
// the dagger stirs; through the countryside and the temple to its grounds, where
// among the townsfolk they watch the cardinal's procession, the teacher last, and
// she names the trial of darkness as the next step. The slot saved on the grounds
// loads back with the ceremony behind the hero.
TEST_F(Hadjara, LilaAndTheCeremonyPlayFromTheTrialsSlotInEachLanguage) {
    saveAfterTheTrialOfSilence();
    const std::string trialSlot = e2e::slurp(docs() / "saveSlot0");
    playTheCeremony();
    saveToSlot1(6450);
    for (const std::string lang : {"1", "0", "2"}) {
        SCOPED_TRACE("lang " + lang);
        putSlot("saveSlot0", trialSlot);
        const auto d = play(lang, 6650, {450, 2300, 4760, 6400});
        const Json &map = d[0], &met = d[1], &grounds = d[2], &watched = d[3];

        ASSERT_TRUE(e2e::gameLoaded(map, "Dulshara"));
        EXPECT_EQ(task(map)["taskName"], "dungeon-temple2") << "finding Lila in town is the step the panel shows";

        expectAt(met, "hadjara", "2", 1800, 1200);
        EXPECT_EQ(eventLog(met), (std::vector<std::string>{"Hadjara-Temple-Clue start", "Hadjara-Temple-Clue end"}));
        EXPECT_EQ(beatsOf(met, "Hadjara-Temple-Clue"), upTo(8));
        EXPECT_EQ(task(met)["taskName"], "dungeon-temple3") << "the ceremony is the step the panel shows";

        ASSERT_TRUE(e2e::gameLoaded(grounds, "hadjara-temple2"));
        EXPECT_EQ(eventLog(grounds).size(), 2u) << "the ceremony waits for the aisle";

        expectAt(watched, "hadjara-temple2", "1", 2518, 1269);
        EXPECT_EQ(eventLog(watched).back(), "Hadjara-Temple-Clue-2 end");
        EXPECT_EQ(beatsOf(watched, "Hadjara-Temple-Clue-2"), upTo(8));
        EXPECT_EQ(active(watched)["dungeon-temple"]["currentTask"], "dungeon-temple4");
        EXPECT_EQ(task(watched)["taskName"], "dungeon-temple4") << "the trial of darkness is the step the panel shows";
        EXPECT_TRUE(e2e::errorLines(watched).empty()) << watched["log"].dump(1);
        EXPECT_EQ(brokenTexts(watched), std::vector<std::string>{});
    }

    // The slot saved on the grounds loads back there with the ceremony behind the hero.
    in.str("");
    continueSlot1();
    const auto d = play("1", 460, {450});
    expectAt(d[0], "hadjara-temple2", "1", 2518, 1269);
    const auto& started = d[0]["scene"]["EventManager"]["startedEvent"];
    for (const char* e : {"Hadjara-Temple-Clue", "Hadjara-Temple-Clue-2"})
        EXPECT_NE(std::find(started.begin(), started.end(), e), started.end()) << e;
    EXPECT_EQ(active(d[0])["dungeon-temple"]["currentTask"], "dungeon-temple4");
}

// The trial of darkness, played from the slot saved on the temple's grounds:
// back through the temple, the countryside and the town onto the world map,
// where the quest has opened the lightless cave; its first halls fought clear,
// the window of the drowned hall starts the swim, which leaves the hero on the
// far bank with the packs behind him left out; the bank's pack fought, its door
// (too dark to pass on foot) takes the swimmer down to the cave's bottom, where
// the dark holds no fear and Ziv comes out; the world map follows, the inventor's
// house the next step, and the game saved there loads back with the trial behind.
TEST_F(Hadjara, TheTrialOfDarknessPlaysFromTheCeremonysSlotInEachLanguage) {
    saveAfterTheCeremony();
    const std::string groundsSlot = e2e::slurp(docs() / "saveSlot1");
    playTheDarkness();
    for (const std::string lang : {"1", "0", "2"}) {
        SCOPED_TRACE("lang " + lang);
        putSlot("saveSlot1", groundsSlot);
        std::filesystem::remove(docs() / "saveSlot0");
        const auto d = play(lang, darkness.end, {kOnTheMap, darkness.inside, darkness.swimming, darkness.farBank,
                                                 darkness.bottom, darkness.end - 10},
                            ",scene.field.worldMap.openedPlaces,scene.field.enemies");
        const Json &map = d[0], &inside = d[1], &swimming = d[2], &bank = d[3], &bottom = d[4], &after = d[5];

        ASSERT_TRUE(e2e::gameLoaded(map, "Dulshara"));
        const auto& opened = map["scene"]["field"]["worldMap"]["openedPlaces"];
        EXPECT_NE(std::find(opened.begin(), opened.end(), "DungeonDarkness"), opened.end()) << "the quest opens the cave";
        EXPECT_EQ(task(map)["taskName"], "dungeon-temple4");
        EXPECT_TRUE(eventLog(map).empty());

        ASSERT_TRUE(e2e::gameLoaded(inside, "DungeonDarkness"));
        EXPECT_EQ(inside["scene"]["field"]["section"], "1");

        // The drowned hall's pack fought, the window reached: the swim under way.
        EXPECT_EQ(swimming["scene"]["EventManager"]["running"]["name"], "Hadjara-Swim-Recurrent");
        EXPECT_EQ(eventLog(swimming), std::vector<std::string>{"Hadjara-Swim-Recurrent start"});

        // On the far bank, the packs behind him left out and the bank's own waiting.
        ASSERT_TRUE(e2e::gameLoaded(bank, "DungeonDarkness"));
        EXPECT_EQ(bank["scene"]["field"]["section"], "5");
        EXPECT_EQ(bank["scene"]["EventManager"]["running"], nullptr);
        EXPECT_EQ(eventLog(bank), (std::vector<std::string>{"Hadjara-Swim-Recurrent start", "Hadjara-Swim-Recurrent end"}));
        EXPECT_EQ(beatsOf(bank, "Hadjara-Swim-Recurrent"), upTo(5));
        EXPECT_NEAR(bank["scene"]["field"]["player"]["x"].get<double>(), 3540, 1);
        EXPECT_NEAR(bank["scene"]["field"]["player"]["y"].get<double>(), 1050, 1);
        EXPECT_EQ(task(bank)["taskName"], "dungeon-temple4");

        // The bank's door takes the swimmer on to the cave's bottom.
        ASSERT_TRUE(e2e::gameLoaded(bottom, "DungeonDarkness"));
        EXPECT_EQ(bottom["scene"]["field"]["section"], "9") << "the far bank's door takes the hero";
        EXPECT_EQ(eventLog(bottom).size(), 2u);

        // The talk at the bottom, then the world map at the cave, the last trial next.
        ASSERT_TRUE(e2e::gameLoaded(after, "Dulshara"));
        EXPECT_EQ(eventLog(after), (std::vector<std::string>{"Hadjara-Swim-Recurrent start", "Hadjara-Swim-Recurrent end",
                                                             "Hadjara-Enlightment start", "Hadjara-Enlightment end"}));
        EXPECT_EQ(beatsOf(after, "Hadjara-Enlightment"), upTo(6));
        EXPECT_FALSE(active(after).contains("dungeon-temple")) << "two trials passed, the teacher's quest is done";
        EXPECT_EQ(active(after)["inventor-start"]["currentTask"], "inventor-start1");
        EXPECT_EQ(task(after)["taskName"], "inventor-start1") << "the inventor's house is the step the panel shows";
        const auto& nowOpen = after["scene"]["field"]["worldMap"]["openedPlaces"];
        EXPECT_EQ(std::find(nowOpen.begin(), nowOpen.end(), "DungeonDeath"), nowOpen.end())
            << "the valley waits for the inventor's word";
        EXPECT_TRUE(e2e::errorLines(after).empty()) << after["log"].dump(1);
        EXPECT_EQ(brokenTexts(after), std::vector<std::string>{});
        EXPECT_TRUE(std::filesystem::exists(docs() / "saveSlot0")) << "the arrival saved the game";
    }

    // The automatic slot loads back on the world map with the trial behind the hero.
    in.str("");
    continueSlot0();
    const auto d = play("1", 460, {450});
    ASSERT_TRUE(e2e::gameLoaded(d[0], "Dulshara"));
    const auto& started = d[0]["scene"]["EventManager"]["startedEvent"];
    for (const char* e : {"Hadjara-Swim-Recurrent", "Hadjara-Enlightment"})
        EXPECT_NE(std::find(started.begin(), started.end(), e), started.end()) << e;
    EXPECT_EQ(active(d[0])["inventor-start"]["currentTask"], "inventor-start1");
}

// The inventor's house, played from the automatic slot the trial of darkness left on
// the world map: into the town and its residential quarter, where a townsman spoke of
// the old man, and into his house; the hidden button pressed against Ziv's advice, the
// secret door it shows, and the workshop behind it, where the inventor's talk plays
// through to the street outside, his door now guarded and the valley the next step. The
// game saved there through the HUD loads back from the title with the talk behind.
TEST_F(Hadjara, TheInventorsHousePlaysFromTheDarknesssSlotInEachLanguage) {
    saveAfterTheDarkness();
    const std::string caveSlot = e2e::slurp(docs() / "saveSlot0");
    playTheInventor();
    for (const std::string lang : {"1", "0", "2"}) {
        SCOPED_TRACE("lang " + lang);
        putSlot("saveSlot0", caveSlot);
        const auto d = play(lang, inventor.end, {450, inventor.quarter, inventor.house, inventor.pressing,
                                                 inventor.pressed, inventor.workshop, inventor.talk, inventor.end - 10},
                            ",scene.field.worldMap.openedPlaces,scene.field.npcs");
        const Json &map = d[0], &quarter = d[1], &house = d[2], &pressing = d[3], &pressed = d[4], &workshop = d[5],
                   &talk = d[6], &after = d[7];

        ASSERT_TRUE(e2e::gameLoaded(map, "Dulshara"));
        EXPECT_EQ(task(map)["taskName"], "inventor-start1") << "the inventor's house is the step the panel shows";

        ASSERT_TRUE(e2e::gameLoaded(quarter, "hadjara-residential"));
        EXPECT_TRUE(quarter["scene"]["field"]["npcs"].dump().find("Guard-Inventor") == std::string::npos)
            << "nobody guards his door before the talk";
        ASSERT_TRUE(e2e::gameLoaded(house, "hadjara-inventor"));
        EXPECT_EQ(house["scene"]["field"]["section"], "1");
        EXPECT_TRUE(eventLog(house).empty());

        // The button pressed: the house rumbles, and the rebuilt room shows the secret door.
        EXPECT_EQ(pressing["scene"]["EventManager"]["running"]["name"], "Button-Inventor");
        EXPECT_EQ(eventLog(pressed), (std::vector<std::string>{"Button-Inventor start", "Button-Inventor end"}));
        EXPECT_EQ(beatsOf(pressed, "Button-Inventor"), upTo(3));
        EXPECT_EQ(active(pressed)["inventor-start"]["currentTask"], "inventor-start2");
        EXPECT_EQ(task(pressed)["taskName"], "inventor-start2") << "the old man himself is the next step";

        // Through the secret door into the workshop, and a step toward the bench: his talk.
        EXPECT_EQ(workshop["scene"]["field"]["section"], "3");
        EXPECT_EQ(talk["scene"]["EventManager"]["running"]["name"], "Hadjara-Inventor");

        // Outside in the street: the cardinal's two men at his door, the valley next.
        expectAt(after, "hadjara-residential", "1", 340, 520);
        EXPECT_EQ(eventLog(after), (std::vector<std::string>{"Button-Inventor start", "Button-Inventor end",
                                                             "Hadjara-Inventor start", "Hadjara-Inventor end"}));
        EXPECT_EQ(beatsOf(after, "Hadjara-Inventor"), upTo(8));
        int guards = 0;
        for (const auto& n : after["scene"]["field"]["npcs"]) guards += n["alias"] == "Guard-Inventor";
        EXPECT_EQ(guards, 2) << "two soldiers posted at the inventor's door";
        EXPECT_FALSE(active(after).contains("inventor-start"));
        EXPECT_EQ(active(after)["inventor-gas"]["currentTask"], "inventor-gas1");
        EXPECT_EQ(task(after)["taskName"], "inventor-gas1") << "the valley's tank is the step the panel shows";
        EXPECT_TRUE(e2e::errorLines(after).empty()) << after["log"].dump(1);
        EXPECT_EQ(brokenTexts(after), std::vector<std::string>{});
    }

    // Saved through the HUD in the street, the slot loads back there with the talk behind.
    expectSavedAndLoadedBack(inventor.end + 100, caveSlot, {"hadjara-residential", "1", 340, 520},
                             {"Button-Inventor", "Hadjara-Inventor"}, "inventor-gas", "inventor-gas1");
}

// The trial of death, played from the slot saved in the street after the inventor's
// talk: out of the quarter, through the town to its gate and onto the world map, where
// the inventor's errand has opened the Valley of Death; the walker goes round to it, and
// its long hall's handle, once its mummies are woken and fought, is taken and leaves the
// hero in the hall beyond; in the vent room the empty socket of the third vent now takes
// a valve, and turning it carries him up the steam and down the pipe into the halls past
// the vent room; at the bottom he strikes the tank and the world map follows, the trials
// behind him and the temple the next step. The game saved on arriving there loads back
// from the title with the trial behind.
TEST_F(Hadjara, TheTrialOfDeathPlaysFromTheInventorsSlotInEachLanguage) {
    saveAfterTheInventor();
    const std::string streetSlot = e2e::slurp(docs() / "saveSlot1");
    playTheValley();
    for (const std::string lang : {"1", "0", "2"}) {
        SCOPED_TRACE("lang " + lang);
        putSlot("saveSlot1", streetSlot);
        std::filesystem::remove(docs() / "saveSlot0");
        const auto d = play(lang, valley.end, {kOnTheMapAgain, valley.inside, valley.handle, valley.ventRoom, valley.beyond,
                                               valley.lastHall, valley.end - 10},
                            ",scene.field.worldMap.openedPlaces,scene.field.player.actionIndicator");
        const Json &map = d[0], &inside = d[1], &handle = d[2], &ventRoom = d[3], &beyond = d[4], &lastHall = d[5],
                   &after = d[6];

        ASSERT_TRUE(e2e::gameLoaded(map, "Dulshara"));
        const auto& opened = map["scene"]["field"]["worldMap"]["openedPlaces"];
        EXPECT_NE(std::find(opened.begin(), opened.end(), "DungeonDeath"), opened.end()) << "the errand opens the valley";
        EXPECT_EQ(task(map)["taskName"], "inventor-gas1") << "the valley's tank is the step the panel shows";

        ASSERT_TRUE(e2e::gameLoaded(inside, "DungeonDeath"));
        EXPECT_EQ(inside["scene"]["field"]["section"], "1");
        EXPECT_TRUE(eventLog(inside).empty());

        // The handle taken in the long hall: the pick-up leaves him in the hall beyond it.
        ASSERT_TRUE(e2e::gameLoaded(handle, "DungeonDeath"));
        EXPECT_EQ(handle["scene"]["field"]["section"], "6");
        EXPECT_EQ(eventLog(handle), (std::vector<std::string>{"DungeonDeath3-Pick start", "DungeonDeath3-Pick end"}));
        EXPECT_EQ(beatsOf(handle, "DungeonDeath3-Pick"), upTo(1));
        EXPECT_NEAR(handle["scene"]["field"]["player"]["x"].get<double>(), 2143, 1);
        EXPECT_NEAR(handle["scene"]["field"]["player"]["y"].get<double>(), 1936, 1);

        // At the third vent the socket has its valve now.
        EXPECT_EQ(ventRoom["scene"]["field"]["section"], "7");
        EXPECT_EQ(ventRoom["scene"]["field"]["player"]["actionIndicator"], "hidden-Death3-valve");

        // The pipe's end: the hall past the vent room, the halls before it left out.
        ASSERT_TRUE(e2e::gameLoaded(beyond, "DungeonDeath"));
        EXPECT_EQ(beyond["scene"]["field"]["section"], "8");
        EXPECT_EQ(beyond["scene"]["EventManager"]["running"], nullptr);
        EXPECT_EQ(eventLog(beyond).back(), "DungeonDeath3-Recurrent end");
        EXPECT_EQ(beatsOf(beyond, "DungeonDeath3-Recurrent"), upTo(4));
        EXPECT_NEAR(beyond["scene"]["field"]["player"]["x"].get<double>(), 4770, 1);
        EXPECT_NEAR(beyond["scene"]["field"]["player"]["y"].get<double>(), 2138, 1);

        // The passage's door takes him up into the last hall.
        EXPECT_EQ(lastHall["scene"]["field"]["section"], "11") << "the passage's door takes the hero";

        // The tank struck, then the world map at the valley, the temple next.
        ASSERT_TRUE(e2e::gameLoaded(after, "Dulshara"));
        EXPECT_EQ(eventLog(after), (std::vector<std::string>{"DungeonDeath3-Pick start", "DungeonDeath3-Pick end",
                                                             "DungeonDeath3-Recurrent start", "DungeonDeath3-Recurrent end",
                                                             "Hadjara-Gas start", "Hadjara-Gas end"}));
        EXPECT_EQ(beatsOf(after, "Hadjara-Gas"), upTo(8));
        EXPECT_FALSE(active(after).contains("inventor-gas")) << "the tank is broken";
        EXPECT_EQ(active(after)["stop-blizzard"]["currentTask"], "stop-blizzard1");
        EXPECT_EQ(task(after)["taskName"], "stop-blizzard1") << "the temple is the step the panel shows";
        EXPECT_TRUE(std::filesystem::exists(docs() / "saveSlot0")) << "the arrival saved the game";
        EXPECT_TRUE(e2e::errorLines(after).empty()) << after["log"].dump(1);
        EXPECT_EQ(brokenTexts(after), std::vector<std::string>{});
    }

    // The automatic slot loads back on the world map with the trials behind the hero.
    in.str("");
    continueSlot0();
    const auto d = play("1", 460, {450});
    ASSERT_TRUE(e2e::gameLoaded(d[0], "Dulshara"));
    const auto& started = d[0]["scene"]["EventManager"]["startedEvent"];
    for (const char* e : {"DungeonDeath3-Pick", "DungeonDeath3-Recurrent", "Hadjara-Gas"})
        EXPECT_NE(std::find(started.begin(), started.end(), e), started.end()) << e;
    EXPECT_EQ(active(d[0])["stop-blizzard"]["currentTask"], "stop-blizzard1");
}

// The temple's payment, played from the automatic slot the trial of death left on the
// world map: the walk to the town, ambushed on the way by the soldier on the walker's
// heels and fought clear, then through the town and the countryside to the temple;
// a step inside its gate starts the teacher's talk in the back room, which leaves the
// hero in the hall with the inventor's house the next step. The game saved there
// through the HUD loads back from the title with the talk behind.
TEST_F(Hadjara, TheTemplesPaymentPlaysFromTheValleysSlotInEachLanguage) {
    saveAfterTheValley();
    const std::string valleySlot = e2e::slurp(docs() / "saveSlot0");
    playThePayment();
    for (const std::string lang : {"1", "0", "2"}) {
        SCOPED_TRACE("lang " + lang);
        putSlot("saveSlot0", valleySlot);
        const auto d = play(lang, temple.end, {450, temple.ambush, temple.backOnTheMap, temple.town, temple.gate,
                                               temple.talk, temple.end - 10},
                            ",scene.field.worldMap.marker.lastPlace");
        const Json &map = d[0], &ambush = d[1], &back = d[2], &town = d[3], &gate = d[4], &talk = d[5], &after = d[6];

        ASSERT_TRUE(e2e::gameLoaded(map, "Dulshara"));
        EXPECT_EQ(task(map)["taskName"], "stop-blizzard1") << "the temple is the step the panel shows";
        ASSERT_TRUE(e2e::gameLoaded(ambush, "RandomSoldierDungeon2")) << "the soldier catches the walker";
        ASSERT_TRUE(e2e::gameLoaded(back, "Dulshara"));
        EXPECT_EQ(back["scene"]["field"]["worldMap"]["marker"]["lastPlace"], "hadjara") << "the ambush fought, at the town";
        ASSERT_TRUE(e2e::gameLoaded(town, "hadjara"));

        ASSERT_TRUE(e2e::gameLoaded(gate, "hadjara-temple"));
        EXPECT_EQ(gate["scene"]["field"]["section"], "1");
        EXPECT_TRUE(eventLog(gate).empty());
        EXPECT_EQ(talk["scene"]["EventManager"]["running"]["name"], "Hadjara-Temple-Payment");
        EXPECT_EQ(talk["scene"]["field"]["section"], "3") << "the talk plays in the back room";

        // In the hall again, the inventor's house next.
        expectAt(after, "hadjara-temple", "1", 850, 1212);
        EXPECT_EQ(eventLog(after), (std::vector<std::string>{"Hadjara-Temple-Payment start", "Hadjara-Temple-Payment end"}));
        EXPECT_EQ(beatsOf(after, "Hadjara-Temple-Payment"), upTo(8));
        EXPECT_EQ(active(after)["stop-blizzard"]["currentTask"], "stop-blizzard2");
        EXPECT_EQ(task(after)["taskName"], "stop-blizzard2") << "Lila at the inventor's house is the step the panel shows";
        EXPECT_TRUE(e2e::errorLines(after).empty()) << after["log"].dump(1);
        EXPECT_EQ(brokenTexts(after), std::vector<std::string>{});
    }

    // Saved through the HUD in the hall, the slot loads back there with the talk behind.
    expectSavedAndLoadedBack(temple.end + 100, valleySlot, {"hadjara-temple", "1", 850, 1212}, {"Hadjara-Temple-Payment"},
                             "stop-blizzard", "stop-blizzard2");
}

// Hadjara's capture and the cardinal's fight, played from the slot saved in the
// temple's hall after the payment: through the town to the inventor's street, where
// the talk with Lila plays, and into his house, where the cardinal is there first;
// the summit at night and the flight leave the hero at the foot of the temple top,
// the Book showing the inventor and the hall the next step. He fights its guard to
// the door into the hall, where the cardinal's scene plays and hands him to the fight
// on the temple top, the cardinal the next step; the cardinal falls with his gargoyles,
// the dungeon is cleared and its clear screen starts Hadjara's end. Each event is
// named in the log in its turn.
TEST_F(Hadjara, TheCaptureAndTheCardinalsFightPlayFromThePaymentsSlotInEachLanguage) {
    saveAfterThePayment();
    armForTheTempleTop();
    const std::string hallSlot = e2e::slurp(docs() / "saveSlot1");
    playTheCapture();
    for (const std::string lang : {"1", "0", "2"}) {
        SCOPED_TRACE("lang " + lang);
        putSlot("saveSlot1", hallSlot);
        const auto d = play(lang, 16500, {450, 3600, 3790, 4100, 4300, 6000, 7600, 8400, 10440, 10600, 13700, 15320, 16400},
                            ",scene.field.enemies,scene.field.dungeon,scene.Camera");
        const Json &hall = d[0], &talk = d[1], &talked = d[2], &house = d[3], &caught = d[4], &summit = d[5],
                   &flight = d[6], &foot = d[7], &hallTop = d[8], &inHall = d[9], &fight = d[10], &cleared = d[11],
                   &after = d[12];

        // In the temple's hall after the payment: the inventor's house is the step the panel shows.
        expectAt(hall, "hadjara-temple", "1", 850, 1212);
        EXPECT_EQ(task(hall)["taskName"], "stop-blizzard2");
        EXPECT_TRUE(eventLog(hall).empty());
        EXPECT_FALSE(hall["scene"]["QuestManager"]["available"].contains("side-quest-32"));
        EXPECT_EQ(hall["scene"]["Camera"]["weather"], nullptr) << "no storm indoors";

        // Below the inventor's door, with no guards at it: the talk with Lila, where the hero stands.
        ASSERT_TRUE(e2e::gameLoaded(talk, "hadjara-residential"));
        EXPECT_EQ(talk["scene"]["EventManager"]["running"]["name"], "Hadjara-Into-Capture");
        EXPECT_EQ(talk["scene"]["Camera"]["weather"], "snowstorm") << "the town's streets lie under the storm";
        EXPECT_EQ(eventLog(talked), playedInTurn({"Hadjara-Into-Capture"}));
        EXPECT_EQ(task(talked)["taskName"], "stop-blizzard2") << "the talk ends on the door it points to";

        // A step inside his house: the cardinal is there first.
        ASSERT_TRUE(e2e::gameLoaded(house, "hadjara-inventor"));
        EXPECT_EQ(house["scene"]["field"]["section"], "1");
        EXPECT_EQ(caught["scene"]["EventManager"]["running"]["name"], "Hadjara-Capture");
        EXPECT_EQ(summit["scene"]["field"]["current"], "hadjara-summit");
        EXPECT_EQ(summit["scene"]["field"]["section"], "2") << "the execution ground";
        EXPECT_EQ(summit["scene"]["DayTime"]["noonOrNight"], "night");
        EXPECT_EQ(summit["scene"]["Camera"]["weather"], "snowstorm");
        EXPECT_EQ(flight["scene"]["field"]["current"], "balloon-inventor");

        // Set down at the foot of the temple top at night, the inventor in the Book, the hall next.
        ASSERT_TRUE(e2e::gameLoaded(foot, "hadjara-top"));
        EXPECT_EQ(foot["scene"]["field"]["type"], "Battle");
        EXPECT_EQ(foot["scene"]["field"]["section"], "1");
        EXPECT_NEAR(foot["scene"]["field"]["player"]["x"].get<double>(), 543, 1);
        EXPECT_NEAR(foot["scene"]["field"]["player"]["y"].get<double>(), 1408, 1);
        EXPECT_EQ(foot["scene"]["DayTime"]["noonOrNight"], "night");
        EXPECT_EQ(eventLog(foot), playedInTurn({"Hadjara-Into-Capture", "Hadjara-Capture"}));
        EXPECT_EQ(beatsOf(foot, "Hadjara-Capture"), upTo(9));
        const auto chars = bookIds(foot, "bookListChar");
        EXPECT_NE(std::find(chars.begin(), chars.end(), "inventor"), chars.end()) << "the inventor's page is open";
        EXPECT_EQ(active(foot)["stop-blizzard"]["currentTask"], "stop-blizzard3");
        EXPECT_EQ(task(foot)["taskName"], "stop-blizzard3") << "the temple top is the step the panel shows";
        EXPECT_TRUE(foot["scene"]["QuestManager"]["available"].contains("side-quest-32")) << "the capture opens the side quest";

        // The guard fought, through the door into the hall; a step in starts the cardinal's scene.
        EXPECT_EQ(hallTop["scene"]["field"]["section"], "2");
        EXPECT_EQ(inHall["scene"]["EventManager"]["running"]["name"], "Hadjara-Fight");

        // The fight on the temple top: the cardinal its boss, the cardinal the step the panel shows.
        ASSERT_TRUE(e2e::gameLoaded(fight, "DungeonEnlightment"));
        EXPECT_EQ(fight["scene"]["field"]["section"], "1");
        EXPECT_EQ(eventLog(fight), playedInTurn({"Hadjara-Into-Capture", "Hadjara-Capture", "Hadjara-Fight"}));
        EXPECT_EQ(beatsOf(fight, "Hadjara-Fight"), upTo(7));
        bool boss = false;
        for (const auto& e : fight["scene"]["field"]["enemies"]) boss = boss || (e["kind"] == "kardinal" && e["isDungeonBoss"] == true);
        EXPECT_TRUE(boss) << "the cardinal stands as the temple top's boss";
        EXPECT_EQ(active(fight)["stop-blizzard"]["currentTask"], "stop-blizzard4");
        EXPECT_EQ(task(fight)["taskName"], "stop-blizzard4") << "the cardinal is the step the panel shows";
        EXPECT_EQ(fight["scene"]["Camera"]["weather"], nullptr) << "the storm is over";

        // The cardinal and his gargoyles down: the temple top is cleared.
        EXPECT_TRUE(cleared["scene"]["field"]["enemies"].empty());
        EXPECT_EQ(cleared["scene"]["field"]["dungeon"]["isFinished"], true);
        // Its clear screen tapped through, Hadjara's end begins.
        const auto log = eventLog(after);
        ASSERT_GE(log.size(), 7u);
        EXPECT_EQ(log[6], "Hadjara-End start") << "the clear screen hands on to Hadjara's end";
        EXPECT_TRUE(e2e::errorLines(after).empty()) << after["log"].dump(1);
        EXPECT_EQ(brokenTexts(after), std::vector<std::string>{});
    }
}

} // namespace
