// Chapter 3 played from slots the game saved on the world map, with taps and
// keys only. At Hadjara once its story is behind the hero, Enter opens the
// chapter (the morning in the residential quarter, the council in the
// inventor's house, the night talk with Jameel) and leaves the hero in the
// quarter at night; the slot saved there loads back with the opening behind
// him. At the wall, which the siege's quest opens, the siege is fought room by
// room with Jameel, each room's scene played as the hero comes to it and each
// map's clear leading on: the wall, the tower, the lever dungeon, the palace
// park, up to the final battle in the throne room.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <sstream>

#include "ChapterThreeRun.h"
#include "CreditRoll.h"
#include "StoryLog.h"

namespace {

using e2e::ChapterThreeRun;
using e2e::CreditRoll;
using e2e::beatsOf;
using e2e::brokenTexts;
using e2e::upTo;
using OJson = nlohmann::ordered_json;

class Shammas : public ChapterThreeRun {
protected:
    // Hadjara's end behind the hero, at Hadjara's place.
    void SetUp() override {
        ChapterThreeRun::SetUp();
        saveOnTheWorldMapAt("hadjara", {"Tutorial-Walk", "Golem-End", "Chapter2-Start", "Rebel-Join", "Hadjara-Start",
                                        "Hadjara-End"});
    }

    std::vector<Json> play(const std::string& lang, long frames, const std::vector<long>& dumps) {
        return playFromTitle(lang, frames, dumps,
                             "log,scene.isGameLoaded,scene.field.current,scene.field.section,scene.field.type,"
                             "scene.field.player,scene.EventManager,scene.DayTime,scene.HUD.PlaceHUD");
    }
};

// The memory of the quake's cave speaks the first chapter's lines of that cave,
// which its own chain writes; every other line of the chain is this one's.
std::vector<std::string> brokenOwnTexts(const nlohmann::json& d) {
    std::vector<std::string> out;
    for (auto& m : brokenTexts(d))
        if (m.find("Quake-Meet") == std::string::npos) out.push_back(m);
    return out;
}

std::vector<std::string> startedOf(const nlohmann::json& d) {
    std::vector<std::string> out;
    for (auto& e : d["scene"]["EventManager"]["startedEvent"]) out.push_back(e);
    return out;
}

TEST_F(Shammas, EnteringHadjaraOpensTheChapterAndLeavesTheHeroInTheQuarterAtNight) {
    constexpr long kEnter = 470, kMidScene = 2000, kOver = 5000, kSaved = 5250;
    continueSlot1();
    at(kEnter, "tap 113 403"); // "Enter" on Hadjara's panel
    saveToSlot1(kOver + 20);
    const std::string slot = e2e::slurp(docs() / "saveSlot1");
    for (const char* lang : {"0", "1", "2"}) {
        SCOPED_TRACE(std::string("language ") + lang);
        putSlot("saveSlot1", slot);
        const auto d = play(lang, kSaved + 1, {kEnter - 5, kMidScene, kOver, kSaved});
        const Json &before = d[0], &mid = d[1], &over = d[2], &saved = d[3];
        ASSERT_TRUE(e2e::gameLoaded(before));
        ASSERT_EQ(before["scene"]["field"]["type"], "Places");
        ASSERT_EQ(before["scene"]["HUD"]["PlaceHUD"]["panel"]["place"], "hadjara") << "the hero stands at Hadjara";
        EXPECT_EQ(eventLog(before), std::vector<std::string>{});

        EXPECT_EQ(mid["scene"]["EventManager"]["running"]["name"], "Hadjara-Again");

        EXPECT_EQ(over["scene"]["EventManager"]["running"], nullptr);
        EXPECT_EQ(eventLog(over), playedInTurn({"Hadjara-Again"}));
        EXPECT_EQ(beatsOf(over, "Hadjara-Again"), upTo(16));
        EXPECT_EQ(over["scene"]["field"]["current"], "hadjara-residential");
        EXPECT_EQ(over["scene"]["field"]["type"], "City");
        EXPECT_DOUBLE_EQ(over["scene"]["field"]["player"]["x"].get<double>(), 739);
        EXPECT_DOUBLE_EQ(over["scene"]["field"]["player"]["y"].get<double>(), 523);
        EXPECT_EQ(over["scene"]["DayTime"]["lastPeriod"], "night") << "play goes on at night";
        EXPECT_TRUE(e2e::errorLines(saved).empty()) << saved["log"].dump(1);
        EXPECT_EQ(brokenOwnTexts(saved), std::vector<std::string>{});
    }

    // The slot saved in the quarter loads back there, at night, with the opening behind the hero.
    in.str("");
    continueSlot1();
    const auto d = play("1", 460, {450});
    ASSERT_TRUE(e2e::gameLoaded(d[0], "hadjara-residential"));
    const auto started = startedOf(d[0]);
    EXPECT_NE(std::find(started.begin(), started.end(), "Hadjara-Again"), started.end());
    EXPECT_EQ(d[0]["scene"]["DayTime"]["lastPeriod"], "night");
    EXPECT_EQ(eventLog(d[0]), std::vector<std::string>{}) << "it does not play again";
}

// The siege begins at the wall: from the slot saved on the world map at the
// wall once the chapter's opening is behind the hero, Enter on its place and a
// walk towards the gate play the gate's scene; the fight begins from the wall's
// start, and the gate does not call the alarm a second time.
class ShammasWall : public ChapterThreeRun {
protected:
    void SetUp() override {
        ChapterThreeRun::SetUp();
        // The siege's quest, taken at the chapter's opening, is what opens the wall on the world map.
        saveOnTheWorldMapBeforeTheSiege("DungeonWall", {"Tutorial-Walk", "Golem-End", "Chapter2-Start", "Rebel-Join",
                                                        "Hadjara-Start", "Hadjara-End", "Hadjara-Again"});
        const auto slot = OJson::parse(e2e::slurp(docs() / "saveSlot1"));
        ASSERT_TRUE(slot["QuestManager"]["active"].contains("shammas")) << slot["QuestManager"]["active"].dump();
    }
    std::vector<Json> play(long frames, const std::vector<long>& dumps) {
        return playFromTitle("1", frames, dumps,
                             "log,scene.isGameLoaded,scene.field.current,scene.field.section,scene.field.type,"
                             "scene.field.player,scene.EventManager,scene.HUD.PlaceHUD");
    }
};

TEST_F(ShammasWall, TheGateCallsTheAlarmOnceAndTheFightBeginsAtTheWallsStart) {
    continueSlot1();
    at(470, "tap 113 403"); // "Enter" on the wall's panel
    frame = 800;
    keys("Right", 40); // towards the gate
    const long scene = frame + 60, over = 2400;
    frame = over + 10;
    keys("Right", 40); // past the gate's trigger again
    const long again = frame + 200;
    const auto d = play(again + 1, {469, scene, over, again});
    ASSERT_TRUE(e2e::gameLoaded(d[0]));
    ASSERT_EQ(d[0]["scene"]["HUD"]["PlaceHUD"]["panel"]["place"], "DungeonWall");
    EXPECT_EQ(d[1]["scene"]["EventManager"]["running"]["name"], "Shammas-Invasion-Recurrent");
    const Json& o = d[2];
    EXPECT_EQ(o["scene"]["EventManager"]["running"], nullptr);
    EXPECT_EQ(beatsOf(o, "Shammas-Invasion-Recurrent"), upTo(3));
    EXPECT_EQ(o["scene"]["field"]["current"], "DungeonWall");
    EXPECT_EQ(o["scene"]["field"]["section"], "1");
    EXPECT_DOUBLE_EQ(o["scene"]["field"]["player"]["x"].get<double>(), 1257);
    EXPECT_DOUBLE_EQ(o["scene"]["field"]["player"]["y"].get<double>(), 268.5);
    const Json& a = d[3];
    EXPECT_GT(a["scene"]["field"]["player"]["x"].get<double>(), 1340) << "the hero walked past the gate's trigger";
    EXPECT_EQ(eventLog(a), playedInTurn({"Shammas-Invasion-Recurrent"}));
    EXPECT_TRUE(e2e::errorLines(a).empty()) << a["log"].dump(1);
    EXPECT_EQ(brokenTexts(a), std::vector<std::string>{});
}

// The wall taken room by room with Jameel: the gate's scene, its room's two
// packs fought and the door to the second room held, where the riders' scene
// plays; the second room fought and its door, the third room's scene; the third
// fought and its door, the rebels' sign by the square; play goes on in the last
// room with Jameel beside the hero, the siege's first task still the one to do.
class ShammasWallRooms : public ShammasWall {
protected:
    // The steps to a room's door, found from where its fight leaves the hero, and the door held.
    // The walk begins at `from`: the hero stands till then, so that the door acts
    // on the frame the rooms and scenes after it are timed for.
    void toTheDoor(long from, const std::vector<std::pair<std::string, long>>& steps) {
        frame = from;
        for (const auto& [key, n] : steps) keys(key, n);
        keys("J", 60);
    }
    void playTheWall() {
        continueSlot1();
        at(470, "tap 113 403"); // "Enter" on the wall's panel
        frame = 800;
        keys("Right", 40); // the gate's scene
        frame = 2410;
        keys("Right", 60), fight(1500); // the first room's two packs
        toTheDoor(4152, {{"Left", 16}, {"Down", 40}});
        frame = 4650;
        keys("Right", 30), fight(1800);
        toTheDoor(6652, {{"Right", 33}, {"Down", 30}});
        frame = 7200;
        keys("Right", 30), fight(1500);
        toTheDoor(9112, {{"Right", 20}, {"Down", 35}});
    }
    // The clear screen's steps: the chest, its prize, the bonus counted and shown whole, on.
    void clearScreen(long from) {
        for (long f : {from, from + 200, from + 230, from + 260, from + 290}) at(f, "tap 284 200");
    }
    // The wall's last room fought and its clear screen passed: over the last wall
    // into the tower, its three rooms fought and left by their doors, found from
    // the walls, the last door to the top room.
    void playTheWallsEndAndTheTower() {
        playTheWall();
        frame = 10450;
        keys("Right", 40), fight(2400);
        clearScreen(13100);
        frame = 14400;
        keys("Right", 20), fight(1200);
        toTheDoor(15700, {{"Down", 80}, {"Left", 120}, {"Right", 68}});
        frame = 16300;
        keys("Down", 30), fight(1500);
        toTheDoor(18000, {{"Right", 100}, {"Down", 150}, {"Up", 40}});
        frame = 18700;
        keys("Right", 30), fight(1500), keys("Right", 40), fight(900);
        toTheDoor(21300, {{"Up", 80}, {"Left", 120}, {"Right", 53}});
    }
    // The tower's top room fought and its clear screen passed: the tower taken,
    // the lever dungeon's first three rooms fought and left by their doors, its
    // fourth fought and the frozen corner's hidden talk answered "Take a look".
    void playTheTowersEndAndTheLever() {
        playTheWallsEndAndTheTower();
        frame = 22100;
        keys("Up", 30), fight(2400);
        clearScreen(25700);
        frame = 27200;
        keys("Right", 30), fight(1500);
        toTheDoor(28800, {{"Down", 80}, {"Left", 120}, {"Right", 80}});
        frame = 29400;
        keys("Down", 20), fight(1500), keys("Right", 40), fight(900);
        toTheDoor(32000, {{"Down", 100}, {"Left", 120}, {"Right", 80}});
        frame = 32700;
        keys("Down", 20), fight(1500), keys("Right", 40), fight(900);
        toTheDoor(35300, {{"Down", 120}, {"Left", 120}, {"Right", 40}});
        frame = 36300;
        keys("Right", 40), fight(1500), keys("Right", 40), fight(900);
        frame = 38900;
        keys("Right", 300), keys("Down", 150), keys("Up", 30), keys("Left", 25); // to the frozen corner
        act(frame);
        at(39500, "tap 240 290"), at(39530, "tap 240 290"); // the hero's line read
        at(39600, "tap 265 96");                            // "Take a look"
    }
    // Zima's ice behind the hero: the fifth room fought and its door, the sixth
    // fought and its door to the bridge's foot, the man with the watch fought
    // there and the clear screen passed.
    void playTheLeversEnd() {
        playTheTowersEndAndTheLever();
        frame = 40100;
        fight(1000);
        toTheDoor(41200, {{"Up", 100}, {"Left", 200}, {"Right", 80}});
        frame = 41900;
        keys("Up", 20), fight(1500), keys("Right", 40), fight(900), keys("Up", 60), fight(1200);
        toTheDoor(45800, {{"Left", 200}, {"Down", 200}, {"Up", 40}});
        frame = 47200;
        fight(1500);
        clearScreen(48800);
    }
    // Along the park to the palace's door, held.
    void toThePalaceDoor() { toTheDoor(53202, {{"Right", 320}}); }
    // The palace park's door, the final battle won and its clear screen passed:
    // the aftermath leaves the hero in the park by day.
    void playTheFinalBattle() {
        playTheLeversEnd();
        toThePalaceDoor();
        frame = 57850;
        fight(1900); // the final boss and its clone
        clearScreen(60200);
    }
    // The event running at a dump, "" when none.
    static std::string running(const Json& d) {
        const auto& r = d["scene"]["EventManager"]["running"];
        return r.is_object() ? r.value("name", "") : "";
    }
    static long savesIn(const Json& d) {
        return std::count_if(d["log"].begin(), d["log"].end(), [](const Json& l) { return l["message"] == "data is saved"; });
    }
    static double distance(const Json& player, const Json& ally) {
        return std::hypot(player["x"].get<double>() - ally["x"].get<double>(), player["y"].get<double>() - ally["y"].get<double>());
    }
};

TEST_F(ShammasWallRooms, TheWallIsTakenRoomByRoomWithJameelAtTheHerosSide) {
    playTheWall();
    constexpr long kRiders = 4300, kSecond = 4600, kThird = 6850, kSign = 9700, kLast = 10400;
    const auto d = playFromTitle("1", kLast + 1, {469, kRiders, kSecond, kThird, kSign, kLast},
                                 "log,scene.isGameLoaded,scene.field.current,scene.field.section,scene.field.type,"
                                 "scene.field.player,scene.field.allies,scene.EventManager,scene.HUD.PlaceHUD,"
                                 "scene.HUD.RecentTask");
    ASSERT_TRUE(e2e::gameLoaded(d[0]));
    ASSERT_EQ(d[0]["scene"]["HUD"]["PlaceHUD"]["panel"]["place"], "DungeonWall");
    EXPECT_EQ(d[1]["scene"]["EventManager"]["running"]["name"], "Shammas-Invasion-1-Recurrent");
    const Json& second = d[2];
    EXPECT_EQ(second["scene"]["field"]["section"], "2");
    EXPECT_EQ(second["scene"]["field"]["type"], "Battle");
    EXPECT_DOUBLE_EQ(second["scene"]["field"]["player"]["x"].get<double>(), 1293);
    EXPECT_DOUBLE_EQ(second["scene"]["field"]["player"]["y"].get<double>(), 681);
    EXPECT_EQ(d[3]["scene"]["EventManager"]["running"]["name"], "Shammas-Invasion-2-Recurrent");
    EXPECT_EQ(d[4]["scene"]["EventManager"]["running"]["name"], "Shammas-Invasion-3-Recurrent");
    EXPECT_EQ(d[4]["scene"]["field"]["current"], "balir-trap") << "the cut-away to the rebels";

    const Json& last = d[5];
    EXPECT_EQ(last["scene"]["EventManager"]["running"], nullptr);
    EXPECT_EQ(eventLog(last), playedInTurn({"Shammas-Invasion-Recurrent", "Shammas-Invasion-1-Recurrent",
                                            "Shammas-Invasion-2-Recurrent", "Shammas-Invasion-3-Recurrent"}));
    EXPECT_EQ(beatsOf(last, "Shammas-Invasion-3-Recurrent"), upTo(4));
    EXPECT_EQ(last["scene"]["field"]["current"], "DungeonWall");
    EXPECT_EQ(last["scene"]["field"]["section"], "5");
    EXPECT_DOUBLE_EQ(last["scene"]["field"]["player"]["x"].get<double>(), 1275);
    EXPECT_DOUBLE_EQ(last["scene"]["field"]["player"]["y"].get<double>(), 2693);
    for (const Json* at : {&second, &last}) {
        const Json& allies = (*at)["scene"]["field"]["allies"]["allies"];
        ASSERT_EQ(allies.size(), 1u) << "Jameel fights along";
        EXPECT_LT(distance((*at)["scene"]["field"]["player"], allies[0]), 60) << "beside the hero";
    }
    EXPECT_EQ(task(last)["questName"], "shammas");
    EXPECT_EQ(task(last)["taskName"], "shammas1") << "the wall is not taken until its last room is";
    EXPECT_TRUE(e2e::errorLines(last).empty()) << last["log"].dump(1);
    EXPECT_EQ(brokenTexts(last), std::vector<std::string>{});
}

// Once the wall's last room is cleared, leaving its clear screen plays the leap
// over the last wall and the walk among the fallen before the tower, and the
// fight goes on in the tower's first room with the siege's next task; the
// tower's last door plays the archers' scene and the fight goes on in its top room.
TEST_F(ShammasWallRooms, TheWallsClearLeadsOverTheLastWallIntoTheTowerAndItsArchers) {
    playTheWallsEndAndTheTower();
    constexpr long kLeap = 13395, kFallen = 13900, kTower = 14400, kArchers = 21660, kTop = 22100;
    const auto d = playFromTitle("1", kTop + 1, {469, kLeap, kFallen, kTower, kArchers, kTop},
                                 "log,scene.isGameLoaded,scene.field.current,scene.field.section,scene.field.type,"
                                 "scene.field.player,scene.field.allies,scene.field.enemies,scene.EventManager,"
                                 "scene.HUD.PlaceHUD,scene.HUD.RecentTask");
    ASSERT_TRUE(e2e::gameLoaded(d[0]));
    ASSERT_EQ(d[0]["scene"]["HUD"]["PlaceHUD"]["panel"]["place"], "DungeonWall");
    EXPECT_EQ(d[1]["scene"]["EventManager"]["running"]["name"], "Shammas-Invasion-4-Recurrent");
    EXPECT_EQ(d[1]["scene"]["field"]["current"], "DungeonWall") << "the hero stays on the wall for the scene";
    EXPECT_EQ(d[2]["scene"]["field"]["current"], "tower-out");
    const Json& tower = d[3];
    EXPECT_EQ(tower["scene"]["field"]["current"], "DungeonTower");
    EXPECT_EQ(tower["scene"]["field"]["section"], "1");
    EXPECT_EQ(task(tower)["taskName"], "shammas2") << "the wall taken, the tower is next";
    EXPECT_EQ(d[4]["scene"]["EventManager"]["running"]["name"], "Shammas-Invasion-5-Recurrent");

    const Json& top = d[5];
    EXPECT_EQ(top["scene"]["EventManager"]["running"], nullptr);
    EXPECT_TRUE(logEndsWith(top, {"Shammas-Invasion-4-Recurrent", "Shammas-Invasion-5-Recurrent"}));
    EXPECT_EQ(top["scene"]["field"]["current"], "DungeonTower");
    EXPECT_EQ(top["scene"]["field"]["section"], "4");
    EXPECT_DOUBLE_EQ(top["scene"]["field"]["player"]["x"].get<double>(), 1175);
    EXPECT_DOUBLE_EQ(top["scene"]["field"]["player"]["y"].get<double>(), 1384);
    const Json& allies = top["scene"]["field"]["allies"]["allies"];
    ASSERT_EQ(allies.size(), 1u) << "Jameel fights along in the tower";
    // Handed back where the scene left him, untouched, the hero already faces
    // the archers: nothing else in the room would say where the fight is.
    int archers = 0;
    for (const Json& e : top["scene"]["field"]["enemies"])
        if (e["kind"] == "archer" && e["section"] == "4" && !e["willRemoved"].get<bool>()) ++archers;
    EXPECT_EQ(archers, 4) << top["scene"]["field"]["enemies"].dump();
    const Json& target = allies[0]["target"];
    EXPECT_TRUE(target.is_object() && target["name"] == "archer") << allies[0].dump();
    EXPECT_TRUE(e2e::errorLines(top).empty()) << top["log"].dump(1);
    EXPECT_EQ(brokenTexts(top), std::vector<std::string>{});
}

// The tower's clear plays its fall and the rebels' charge and the fight goes on
// in the lever dungeon with the siege's third task; its third door shows the
// side gate opened, and in the fourth room the frozen corner's "Take a look"
// calls Zima, whose ice takes the hero and Jameel on into the fifth.
TEST_F(ShammasWallRooms, TheTowerFallsAndTheLeverDungeonLeadsThroughTheGateToZimasIce) {
    playTheTowersEndAndTheLever();
    constexpr long kFall = 25995, kLever = 27200, kGate = 35700, kFourth = 36200, kIce = 39650, kFifth = 40100;
    const auto d = playFromTitle("1", kFifth + 1, {469, kFall, kLever, kGate, kFourth, kIce, kFifth},
                                 "log,scene.isGameLoaded,scene.field.current,scene.field.section,scene.field.type,"
                                 "scene.field.player,scene.field.allies,scene.EventManager,scene.HUD.PlaceHUD,"
                                 "scene.HUD.RecentTask");
    ASSERT_TRUE(e2e::gameLoaded(d[0]));
    ASSERT_EQ(d[0]["scene"]["HUD"]["PlaceHUD"]["panel"]["place"], "DungeonWall");
    EXPECT_EQ(d[1]["scene"]["EventManager"]["running"]["name"], "Shammas-Invasion-6-Recurrent");
    const Json& lever = d[2];
    EXPECT_EQ(lever["scene"]["field"]["current"], "DungeonLever");
    EXPECT_EQ(lever["scene"]["field"]["section"], "1");
    EXPECT_EQ(task(lever)["taskName"], "shammas3") << "the tower taken, the lever is next";
    EXPECT_EQ(d[3]["scene"]["EventManager"]["running"]["name"], "Shammas-Invasion-7-Recurrent");
    EXPECT_EQ(d[3]["scene"]["field"]["current"], "open-gate");
    const Json& fourth = d[4];
    EXPECT_EQ(fourth["scene"]["field"]["section"], "4");
    EXPECT_DOUBLE_EQ(fourth["scene"]["field"]["player"]["x"].get<double>(), 498);
    EXPECT_DOUBLE_EQ(fourth["scene"]["field"]["player"]["y"].get<double>(), 2393);
    EXPECT_EQ(d[5]["scene"]["EventManager"]["running"]["name"], "Shammas-Invasion-Zima-Recurrent");

    const Json& fifth = d[6];
    EXPECT_EQ(fifth["scene"]["EventManager"]["running"], nullptr);
    EXPECT_TRUE(logEndsWith(fifth, {"Shammas-Invasion-6-Recurrent", "Shammas-Invasion-7-Recurrent",
                                    "Shammas-Invasion-Zima-Recurrent"}));
    EXPECT_EQ(fifth["scene"]["field"]["current"], "DungeonLever");
    EXPECT_EQ(fifth["scene"]["field"]["section"], "5");
    EXPECT_DOUBLE_EQ(fifth["scene"]["field"]["player"]["x"].get<double>(), 2350);
    EXPECT_DOUBLE_EQ(fifth["scene"]["field"]["player"]["y"].get<double>(), 3469);
    EXPECT_EQ(fifth["scene"]["field"]["allies"]["allies"].size(), 1u) << "Jameel fights along in the lever dungeon";
    EXPECT_TRUE(e2e::errorLines(fifth).empty()) << fifth["log"].dump(1);
    EXPECT_EQ(brokenTexts(fifth), std::vector<std::string>{});
}

// The lever dungeon's last door plays the man with the watch at the bridge's
// foot and Balir's stand on the bridge, and the hero and Jameel fight him in
// the last room; its clear plays the burning bridge and the prince taken at
// the meeting point, and the hero goes on alone into the palace park at night,
// the siege's last task before him.
TEST_F(ShammasWallRooms, TheManWithTheWatchFallsAndTheHeroGoesOnAloneIntoThePalaceParkAtNight) {
    playTheLeversEnd();
    constexpr long kFoot = 46400, kBridge = 46800, kFight = 47200, kFallen = 49095, kMeeting = 51100, kPark = 53100;
    const auto d = playFromTitle("1", kPark + 1, {469, kFoot, kBridge, kFight, kFallen, kMeeting, kPark},
                                 "log,scene.isGameLoaded,scene.field.current,scene.field.section,scene.field.type,"
                                 "scene.field.player,scene.field.allies,scene.field.enemies,scene.EventManager,"
                                 "scene.HUD.PlaceHUD,scene.HUD.RecentTask,scene.DayTime");
    ASSERT_TRUE(e2e::gameLoaded(d[0]));
    ASSERT_EQ(d[0]["scene"]["HUD"]["PlaceHUD"]["panel"]["place"], "DungeonWall");
    EXPECT_EQ(d[1]["scene"]["EventManager"]["running"]["name"], "Shammas-Invasion-8-Recurrent");
    EXPECT_EQ(d[2]["scene"]["field"]["current"], "bridge-balir");
    const Json& fight = d[3];
    EXPECT_EQ(fight["scene"]["field"]["section"], "7");
    EXPECT_EQ(fight["scene"]["field"]["type"], "Battle");
    const auto& foes = fight["scene"]["field"]["enemies"];
    EXPECT_TRUE(std::any_of(foes.begin(), foes.end(), [](const Json& e) { return e["kind"] == "mysteryman"; }))
        << "the man with the watch waits in the last room";
    EXPECT_EQ(d[4]["scene"]["EventManager"]["running"]["name"], "Shammas-Invasion-9-Recurrent");
    EXPECT_EQ(d[5]["scene"]["field"]["current"], "meeting-point");

    const Json& park = d[6];
    EXPECT_EQ(park["scene"]["EventManager"]["running"], nullptr);
    EXPECT_TRUE(logEndsWith(park, {"Shammas-Invasion-8-Recurrent", "Shammas-Invasion-9-Recurrent"}));
    EXPECT_EQ(beatsOf(park, "Shammas-Invasion-9-Recurrent"), upTo(6));
    EXPECT_EQ(park["scene"]["field"]["current"], "palace-park");
    EXPECT_EQ(park["scene"]["field"]["type"], "Battle");
    EXPECT_DOUBLE_EQ(park["scene"]["field"]["player"]["x"].get<double>(), 1033);
    EXPECT_DOUBLE_EQ(park["scene"]["field"]["player"]["y"].get<double>(), 586.5);
    EXPECT_EQ(park["scene"]["DayTime"]["lastPeriod"], "night");
    EXPECT_TRUE(park["scene"]["field"]["allies"]["allies"].empty()) << "the hero goes on alone";
    EXPECT_EQ(task(park)["taskName"], "shammas4");
    EXPECT_TRUE(e2e::errorLines(park).empty()) << park["log"].dump(1);
    EXPECT_EQ(brokenTexts(park), std::vector<std::string>{});
}

// The palace park's far door plays the throne room: by day, then, after the
// nightmare, by night; the final battle then begins in the throne room at
// night, the final boss before the hero.
TEST_F(ShammasWallRooms, ThePalaceDoorPlaysTheThroneRoomAndTheFinalBattleBeginsAtNight) {
    playTheLeversEnd();
    toThePalaceDoor();
    constexpr long kFront = 53700, kDay = 54600, kNight = 55600, kBattle = 58590;
    const auto d = playFromTitle("1", kBattle + 1, {469, kFront, kDay, kNight, kBattle},
                                 "log,scene.isGameLoaded,scene.field.current,scene.field.section,scene.field.type,"
                                 "scene.field.enemies,scene.EventManager,scene.HUD.PlaceHUD,scene.DayTime");
    ASSERT_TRUE(e2e::gameLoaded(d[0]));
    ASSERT_EQ(d[0]["scene"]["HUD"]["PlaceHUD"]["panel"]["place"], "DungeonWall");
    EXPECT_EQ(d[1]["scene"]["EventManager"]["running"]["name"], "Shammas-Invasion-10-Recurrent");
    EXPECT_EQ(d[1]["scene"]["field"]["current"], "palace-front");
    EXPECT_EQ(d[2]["scene"]["field"]["current"], "Throne-Room");
    EXPECT_EQ(d[2]["scene"]["field"]["section"], "2") << "the throne by day";
    EXPECT_EQ(d[3]["scene"]["field"]["section"], "1") << "the throne by night";

    const Json& battle = d[4];
    EXPECT_EQ(battle["scene"]["EventManager"]["running"], nullptr);
    EXPECT_TRUE(logEndsWith(battle, {"Shammas-Invasion-10-Recurrent"}));
    EXPECT_EQ(beatsOf(battle, "Shammas-Invasion-10-Recurrent"), upTo(12));
    EXPECT_EQ(battle["scene"]["field"]["current"], "Throne-Room");
    EXPECT_EQ(battle["scene"]["field"]["section"], "1");
    EXPECT_EQ(battle["scene"]["field"]["type"], "Battle");
    EXPECT_EQ(battle["scene"]["DayTime"]["lastPeriod"], "night");
    const auto& foes = battle["scene"]["field"]["enemies"];
    EXPECT_TRUE(std::any_of(foes.begin(), foes.end(), [](const Json& e) { return e["kind"] == "final-boss"; }));
    EXPECT_TRUE(e2e::errorLines(battle).empty()) << battle["log"].dump(1);
    EXPECT_EQ(brokenTexts(battle), std::vector<std::string>{});
}

// The final battle won: its clear plays the aftermath and leaves the hero in
// the park by day; the walk to the companions plays the ending, the game
// marked finished in the app-wide save before the roll; after the cast's
// picture and the last words the world map comes without its arrival save and
// offers the load of a slot, the only way on; the slot loads into normal play
// and the title offers its credits from then on: the roll plays to its end and
// back to the title, and its back button and the back key end it early.
TEST_F(ShammasWallRooms, TheFinalBattleWonPlaysTheEndingAndTheLoadOfASlotGoesOn) {
    playTheFinalBattle();
    frame = 63300;
    keys("Left", 400); // from the palace's door to the companions
    constexpr long kWon = 60100, kAftermath = 60600, kPark = 62800, kEnding = 63700, kRoll = 69300, kPrompt = 91300;
    const std::string parts =
        "log,scene.isGameLoaded,scene.field.current,scene.field.player,scene.field.enemies,scene.EventManager,"
        "scene.HUD.PopUp,scene.HUD.PauseMenu.open,scene.TitleScreen,scene.alreadyEnding,scene.fromEnding";

    // Stopped during the roll: the mark is in the app-wide save already.
    auto d = playFromTitle("1", kRoll + 1, {60, 469, kRoll}, parts);
    EXPECT_EQ(d[0]["scene"]["TitleScreen"]["creditShown"], false) << "not finished yet";
    ASSERT_TRUE(e2e::gameLoaded(d[1]));
    EXPECT_EQ(d[2]["scene"]["EventManager"]["running"]["name"], "Ending-Credit-Recurrent");
    EXPECT_EQ(d[2]["scene"]["EventManager"]["running"]["beat"], 7) << "the credits roll";
    EXPECT_TRUE(CreditRoll::finishedGameWritten(docs()));

    // The last words: the two lights in light over the dialog box, one fading as the other comes.
    constexpr long kLastWords = 89300;
    d = playFromTitle("1", kLastWords + 1, {kLastWords}, "display,scene.field.current,scene.EventManager");
    ASSERT_EQ(d[0]["scene"]["field"]["current"], "post-ending");
    // They hang in the view after the dialog box, so they are drawn over it; the HUD's root,
    // hidden while the scene plays, would hide them.
    std::vector<const Json*> lights;
    std::function<void(const Json&)> find = [&](const Json& n) {
        if (!n.contains("children")) return;
        bool afterDialog = false;
        for (const auto& c : n["children"]) {
            const std::string name = c.value("name", "");
            if (afterDialog && name.rfind("post-credit-bokeh", 0) == 0) lights.push_back(&c);
            afterDialog = afterDialog || name == "Dialog";
            find(c);
        }
    };
    find(d[0]["display"]);
    ASSERT_EQ(lights.size(), 2u) << "both lights in front of the dialog box";
    for (const Json* l : lights) {
        EXPECT_EQ((*l)["blendMode"], "add");
        EXPECT_EQ((*l)["visible"], true);
    }
    EXPECT_NEAR((*lights[0])["alpha"].get<double>() + (*lights[1])["alpha"].get<double>(), 1, 1e-6);

    at(kPrompt + 100, "tap 284 182"); // "Load" on the prompt
    at(kPrompt + 200, "tap 383 141"), at(kPrompt + 230, "tap 329 182"); // slot 1's card, "yes"
    constexpr long kLoadPage = kPrompt + 150, kLoaded = kPrompt + 450;
    d = playFromTitle("1", kLoaded + 1, {60, kWon, kAftermath, kPark, kEnding, kPrompt, kLoadPage, kLoaded}, parts);
    EXPECT_EQ(d[0]["scene"]["TitleScreen"]["creditShown"], true) << "the title offers the credits";
    ASSERT_TRUE(e2e::gameLoaded(d[1]));
    const auto& foes = d[1]["scene"]["field"]["enemies"];
    EXPECT_TRUE(foes.empty()) << foes.dump().substr(0, 300);
    EXPECT_EQ(d[2]["scene"]["EventManager"]["running"]["name"], "After-Battle-Recurrent");
    const Json& park = d[3];
    EXPECT_EQ(park["scene"]["EventManager"]["running"], nullptr);
    EXPECT_EQ(park["scene"]["field"]["current"], "palace-park-noon");
    EXPECT_DOUBLE_EQ(park["scene"]["field"]["player"]["x"].get<double>(), 2400);
    EXPECT_DOUBLE_EQ(park["scene"]["field"]["player"]["y"].get<double>(), 595);
    EXPECT_EQ(d[4]["scene"]["EventManager"]["running"]["name"], "Ending-Credit-Recurrent");

    const Json& prompt = d[5];
    EXPECT_EQ(prompt["scene"]["EventManager"]["running"], nullptr);
    EXPECT_TRUE(logEndsWith(prompt, {"After-Battle-Recurrent", "Ending-Credit-Recurrent"}));
    EXPECT_EQ(beatsOf(prompt, "Ending-Credit-Recurrent"), upTo(9));
    EXPECT_EQ(prompt["scene"]["field"]["current"], "Dulshara");
    EXPECT_EQ(prompt["scene"]["HUD"]["PopUp"]["kind"], "confirmation-ending");
    EXPECT_EQ(prompt["scene"]["alreadyEnding"], false) << "spent by the arrival";
    EXPECT_EQ(savesIn(prompt), savesIn(d[4])) << "the arrival after the ending saves nothing";
    EXPECT_TRUE(e2e::errorLines(prompt).empty()) << prompt["log"].dump(1);
    EXPECT_EQ(brokenTexts(prompt), std::vector<std::string>{});

    EXPECT_EQ(d[6]["scene"]["HUD"]["PauseMenu"]["open"], true) << "the load page, the only way on";
    EXPECT_EQ(d[6]["scene"]["fromEnding"], true);
    const Json& loaded = d[7];
    EXPECT_EQ(loaded["scene"]["HUD"]["PauseMenu"]["open"], false);
    EXPECT_EQ(loaded["scene"]["fromEnding"], false) << "normal play on the loaded slot";
    EXPECT_EQ(loaded["scene"]["field"]["current"], "Dulshara");
    EXPECT_TRUE(e2e::errorLines(loaded).empty()) << loaded["log"].dump(1);

    // The end as the title shows it from the folder the ending left, as the story's last chain checks it.
    const CreditRoll roll("1", true);
    roll.expectTheEnd(docs(), [&](const std::string& timeline, const std::vector<long>& frames) {
        return playDumping(timeline, frames, roll.args(frames.back() + 1), CreditRoll::kParts);
    });
}

// The park by day after the final battle, saved by the game as the aftermath
// leaves the hero there: a save by hand is refused in the park, and before the
// ending has played the palace door plays it, not the throne room's talk,
// which would leave the park for good with the ending never seen.
TEST_F(ShammasWallRooms, BeforeTheEndingTheParksDoorPlaysItAndOnlyTheGameSavesThePark) {
    const std::string wallSlot = e2e::slurp(docs() / "saveSlot1");
    playTheFinalBattle();
    at(62900, "tap 542 110"), at(62960, "tap 383 141"); // the HUD's save, slot 1's card
    at(63030, "tap 284 182"), at(63080, "tap 18 17");   // OK, the menu closed
    frame = 63300;
    keys("Right", 60); // from where the aftermath leaves the hero to the palace's door
    constexpr long kPark = 62800, kRefused = 63000, kDoor = 63600;
    const auto d = playFromTitle("1", kDoor + 1, {kPark, kRefused, kDoor},
                                 "log,scene.isGameLoaded,scene.field.current,scene.field.player,scene.EventManager,scene.HUD.PopUp");
    ASSERT_TRUE(e2e::gameLoaded(d[0], "palace-park-noon"));
    EXPECT_EQ(d[0]["scene"]["EventManager"]["running"], nullptr);
    const auto park = OJson::parse(e2e::slurp(docs() / "saveSlot0"));
    EXPECT_EQ(park["Player"]["lastPosition"]["map"], "palace-park-noon");
    EXPECT_EQ(park["EventManager"]["startedEvent"]["After-Battle-Recurrent"], true);

    EXPECT_EQ(d[1]["scene"]["HUD"]["PopUp"]["text"], "You cannot save here.");
    EXPECT_EQ(e2e::slurp(docs() / "saveSlot1"), wallSlot) << "nothing written by hand";

    EXPECT_EQ(running(d[2]), "Ending-Credit-Recurrent") << d[2]["scene"]["field"]["player"].dump().substr(0, 300);
    const auto& started = d[2]["scene"]["EventManager"]["startedEvent"];
    EXPECT_EQ(std::find(started.begin(), started.end(), "The-Throne"), started.end());
    EXPECT_TRUE(e2e::errorLines(d[2]).empty()) << d[2]["log"].dump(1);
}

// After the ending, the park's slot, which the aftermath saved, loads back
// there; the palace door, the game finished, plays the throne room's talk, and
// the automatic slot saved on the world map at Hamid's old house holds the
// rest: its sixth room, reached by the first room's door once that room's foes
// are beaten, plays the talk with Lila after the credits, and on the next visit
// the talk outside the palace; Lila waits there marked for both. Each ends on the world map with a
// fresh save; the slot then loads back with both behind the hero, neither
// plays again, and the room takes the hero back before the throne instead.
class ShammasAfterCredits : public ShammasWallRooms {
protected:
    // The final battle, the ending, the park's automatic slot loaded from the
    // ending's load page and the palace door: the throne room's talk.
    void SetUp() override {
        ShammasWallRooms::SetUp();
        playTheFinalBattle();
        frame = 63300;
        keys("Left", 400); // to the companions: the ending
        constexpr long kPrompt = 91300, kMap = kPrompt + 2500;
        at(kPrompt + 100, "tap 284 182");                                  // "Load" on the prompt
        at(kPrompt + 200, "tap 383 81"), at(kPrompt + 230, "tap 329 182"); // the automatic slot's card, "yes"
        frame = kPrompt + 500;
        keys("Right", 60); // to the palace's door
        const auto d = playFromTitle("1", kMap + 1, {kMap}, "log,scene.field.current,scene.EventManager.startedThisRun");
        ASSERT_EQ(d[0]["scene"]["field"]["current"], "Dulshara");
        const auto& ran = d[0]["scene"]["EventManager"]["startedThisRun"];
        ASSERT_NE(std::find(ran.begin(), ran.end(), "The-Throne"), ran.end()) << ran.dump();
        in.str("");
        throneSlot = e2e::slurp(docs() / "saveSlot0");
    }
    // "Enter" on Hamid's Fort; the first room's foes fought, the hero in its lower
    // left corner, the door to the sixth room held and a few steps into it.
    // The talk there starts some 1960 frames after `enter`.
    void toTheSixthRoom(long enter) {
        at(enter, "tap 113 403");
        frame = enter + 330;
        keys("Right", 100), fight(600);
        frame = enter + 1130;
        keys("Down", 60), keys("Left", 200);
        frame = enter + 1530;
        keys("Right", 124), keys("J", 60);
        frame += 200;
        keys("Right", 40);
    }
    std::string throneSlot;
};

TEST_F(ShammasAfterCredits, HamidsHouseHoldsTheTalksAfterTheCreditsAndTheSlotLoadsBackWithThem) {
    auto djinnsOf = [](const Json& d) { return d["scene"]["field"]["player"]["djinn"]["djinns"]; };
    constexpr long kFirst = 470, kInRoom = kFirst + 1900, kSecond = 2800, kWithLila = 2550, kMapAgain = 2700, kOutside = 4900,
                   kEnd = 5300;
    const std::string parts = "log,scene.isGameLoaded,scene.field.current,scene.field.section,scene.field.player,"
                              "scene.field.worldMap.marker,scene.EventManager,scene.QuestManager,scene.ItemManager,"
                              "scene.HUD.PauseMenu.pages.Book,scene.HUD.PlaceHUD.panel,scene.field.npcs,scene.HUD.MiniMap,"
                              "scene.DayTime,scene.field.enemies";
    // Lila waiting in the sixth room, marked over her head and on the minimap.
    auto lilaMarked = [](const Json& d) {
        const auto& npcs = d["scene"]["field"]["npcs"];
        const bool over = std::any_of(npcs.begin(), npcs.end(), [](const Json& n) {
            return n["alias"] == "Lila-Cellar" && n["questMark"] == "quest-available" && n["questMarkVisible"] == true;
        });
        const auto& markers = d["scene"]["HUD"]["MiniMap"]["markers"];
        const bool mini = std::any_of(markers.begin(), markers.end(), [](const Json& m) {
            return m["kind"] == "npc" && m["icon"] == "mini-map/quest-available" && m["section"] == "6" && m["visible"] == true;
        });
        return over && mini;
    };
    // What the story leaves: the siege's quest done and its reward waiting,
    // zelen the hero's, the six met at the palace in the journal, the game
    // marked finished; the automatic slot holds it all.
    auto expectTheEnd = [&](const Json& d) {
        const auto& quests = d["scene"]["QuestManager"];
        EXPECT_TRUE(quests["active"].empty()) << quests["active"].dump();
        ASSERT_TRUE(quests["completed"].contains("shammas")) << quests["completed"].dump();
        EXPECT_EQ(quests["completed"]["shammas"]["currentTaskIndex"], 4);
        EXPECT_EQ(quests["completed"]["shammas"]["status"], "finished");
        const auto djinns = djinnsOf(d);
        EXPECT_NE(std::find(djinns.begin(), djinns.end(), "zelen"), djinns.end()) << djinns.dump();
        EXPECT_NE(std::find(djinns.begin(), djinns.end(), "ziv"), djinns.end()) << djinns.dump();
        const auto met = bookIds(d, "bookListChar");
        for (const char* who : {"balir", "lila", "manase", "mysteryman", "veiledman", "jafar"})
            EXPECT_NE(std::find(met.begin(), met.end(), who), met.end()) << who;
        EXPECT_EQ(d["scene"]["HUD"]["PlaceHUD"]["panel"]["place"], "DungeonHamid");
    };
    continueSlot0();
    toTheSixthRoom(kFirst);
    toTheSixthRoom(kSecond);
    for (const char* lang : {"0", "1", "2"}) {
        SCOPED_TRACE(std::string("language ") + lang);
        putSlot("saveSlot0", throneSlot);
        const auto d = playFromTitle(lang, kEnd + 1, {kFirst - 10, kInRoom, kWithLila, kMapAgain, kOutside, kEnd}, parts);
        const Json &before = d[0], &inRoom = d[1], &withLila = d[2], &between = d[3], &outside = d[4], &end = d[5];
        ASSERT_TRUE(e2e::gameLoaded(before, "Dulshara"));
        ASSERT_EQ(before["scene"]["HUD"]["PlaceHUD"]["panel"]["place"], "DungeonHamid") << "the throne's talk left the hero there";
        EXPECT_EQ(eventLog(before), std::vector<std::string>{});

        // The way on: in the sixth room, before the talk, Lila is marked where it starts.
        ASSERT_EQ(inRoom["scene"]["field"]["section"], "6");
        EXPECT_EQ(running(inRoom), "");
        EXPECT_TRUE(lilaMarked(inRoom)) << inRoom["scene"]["HUD"]["MiniMap"]["markers"].dump().substr(0, 600);

        EXPECT_EQ(running(withLila), "After-Credits");
        EXPECT_EQ(withLila["scene"]["field"]["current"], "DungeonHamid");
        EXPECT_EQ(withLila["scene"]["field"]["section"], "6");
        EXPECT_EQ(between["scene"]["field"]["current"], "Dulshara");
        EXPECT_EQ(running(between), "");
        EXPECT_GT(savesIn(between), savesIn(withLila)) << "the arrival after the talk with Lila saves";
        EXPECT_EQ(running(outside), "Outside-the-Palace");
        EXPECT_EQ(outside["scene"]["field"]["section"], "6");

        EXPECT_EQ(running(end), "");
        EXPECT_EQ(eventLog(end), playedInTurn({"After-Credits", "Outside-the-Palace"}));
        EXPECT_EQ(beatsOf(end, "After-Credits"), upTo(1));
        EXPECT_EQ(beatsOf(end, "Outside-the-Palace"), upTo(1));
        ASSERT_EQ(end["scene"]["field"]["current"], "Dulshara");
        EXPECT_EQ(end["scene"]["field"]["worldMap"]["marker"]["lastPlace"], "DungeonHamid");
        EXPECT_GT(savesIn(end), savesIn(outside)) << "the arrival after the talk outside the palace saves";
        EXPECT_TRUE(e2e::errorLines(end).empty()) << end["log"].dump(1);
        EXPECT_EQ(brokenTexts(end), std::vector<std::string>{});
        expectTheEnd(end);
    }

    const auto slot = OJson::parse(e2e::slurp(docs() / "saveSlot0"));
    for (const char* e : {"The-Throne", "After-Credits", "Outside-the-Palace"})
        EXPECT_TRUE(slot["EventManager"]["startedEvent"].contains(e)) << e;
    EXPECT_EQ(slot["PlaceManager"]["currentActive"], "DungeonHamid");
    for (const char* map : {"DungeonTower", "DungeonLever", "Throne-Room"})
        EXPECT_TRUE(slot["PlaceManager"]["ranks"].contains(map)) << map << ": its rank survives the load after the ending";
    EXPECT_EQ(OJson::parse(e2e::slurp(docs() / "appSave"))["EulaManager"].value("finishedGame", false), true);

    // The automatic slot loads back on the world map with both talks behind the
    // hero; the title offers the credits; Lila is gone from the sixth room and
    // neither talk plays again: where they began, the hero stands before the
    // throne once more and goes in for the final battle, at night.
    in.str("");
    continueSlot0();
    toTheSixthRoom(kFirst);
    constexpr long kLoaded = kFirst - 10, kMeet = kFirst + 2000, kThrone = kFirst + 2400;
    const auto d = playFromTitle("1", kThrone + 1, {60, kLoaded, kInRoom, kMeet, kThrone}, parts + ",scene.TitleScreen");
    EXPECT_EQ(d[0]["scene"]["TitleScreen"]["creditShown"], true) << "the title offers the credits";
    const Json &loaded = d[1], &inRoom = d[2], &meet = d[3], &throne = d[4];
    ASSERT_TRUE(e2e::gameLoaded(loaded, "Dulshara"));
    expectTheEnd(loaded);
    ASSERT_EQ(inRoom["scene"]["field"]["section"], "6");
    EXPECT_FALSE(lilaMarked(inRoom)) << "both talks behind the hero, Lila no longer waits";
    EXPECT_EQ(running(meet), "Meet-Jafar-At-The-Palace-Recurrent");
    EXPECT_EQ(meet["scene"]["field"]["current"], "DungeonHamid");
    EXPECT_EQ(meet["scene"]["field"]["section"], "6");
    EXPECT_EQ(running(throne), "");
    EXPECT_EQ(eventLog(throne), playedInTurn({"Meet-Jafar-At-The-Palace-Recurrent"})) << "neither talk plays again";
    EXPECT_EQ(throne["scene"]["field"]["current"], "Throne-Room");
    EXPECT_EQ(throne["scene"]["field"]["section"], "1");
    EXPECT_EQ(throne["scene"]["DayTime"]["lastPeriod"], "night");
    const auto& foes = throne["scene"]["field"]["enemies"];
    EXPECT_TRUE(std::any_of(foes.begin(), foes.end(), [](const Json& e) { return e["kind"] == "final-boss"; })) << foes.dump().substr(0, 300);
    EXPECT_TRUE(e2e::errorLines(throne).empty()) << throne["log"].dump(1);
    EXPECT_EQ(brokenTexts(throne), std::vector<std::string>{});
}

} // namespace
