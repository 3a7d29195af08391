// Chapter 1's second half in Tariq, played with keys and taps only from slots the
// game saved: the bed's night, the ghost of the quarter from either of its two starts,
// Hanif's thanks and the mayor's kick in the square; then the serpent gorge, Dunia's
// request and Majeed's clue; then the evil shaman's lair and Azalea's invitation; then
// Azalea herself among the weavers and the night raid on the encampment; and, started
// by name, the stranger of the quake cave, whose scene ends in the square. Each
// event is named in the log as it plays its beats, the quests move task by task and the
// next step is always on the task panel or marked on its townsperson.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <set>
#include <sstream>

#include "MirageRun.h"
#include "StoryLog.h"

namespace {

using e2e::beatsOf;
using e2e::brokenTexts;
using e2e::upTo;
using Json = nlohmann::json;
using OJson = nlohmann::ordered_json;

class TariqSecondHalf : public e2e::Scenario {
protected:
    void SetUp() override {
        e2e::Scenario::SetUp();
        writeFile(docs() / "appSave", R"({"EulaManager": {"Agree": true}})");
    }

    // The game saves slot 1 in the quarter at noon with the first half's story
    // behind it; its main quests are then set finished as that story leaves them.
    // The story's events up to the house meeting, and any played after it.
    static OJson storyUpTo(const std::vector<const char*>& after = {}) {
        OJson record = OJson::object();
        for (const char* e : {"Tutorial-Walk", "Tutorial-Fight", "Tutorial-Fight-End", "Tutorial-Potion",
                              "Tutorial-Potion-End", "Tutorial-Split-Tutorial-Dagger", "Get-Dagger", "Zared-Wakeup",
                              "Jameel-Nightjar", "Dunia-Shaman", "Kareem-Quest", "Get-Tongue", "Tutorial-Wanted",
                              "Tutorial-Djinn", "Kareem-Quest-End", "Armadillo-Meeting", "Armadillo-Meeting-End",
                              "Armadillo-Meeting-End-2", "Armadillo-Finish", "Meet-In-House"})
            record[e] = true;
        for (const char* e : after) record[e] = true;
        return OJson{{"default", record}};
    }

    void saveAtTheHouseMeetingsEnd() {
        writeFile(file("save.txt"), "100 event saveAll {\"slot\": 1}\n");
        auto r = run({"--headless", "--frames", "110", "--set", "isSplashScreen=false", "--set", "gameMode=default",
                      "--set", "sceneCurrent=tariq-residential", "--set", "sceneType=City", "--set", "period=noon",
                      "--set", "startedEvent=" + storyUpTo().dump(), "--input", file("save.txt").string()});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        const auto path = docs() / "saveSlot1";
        auto rec = OJson::parse(e2e::slurp(path));
        auto& q = rec["QuestManager"];
        ASSERT_TRUE(q["active"].contains("ghost-at-tariq")) << "the house meeting gives the ghost quest: " << q.dump();
        for (const char* name : {"1stTutorial", "nightjar", "to-room", "find-toad-tongue", "armadillo", "to-room-2"})
            for (const char* set : {"active", "available", "locked"})
                if (q[set].contains(name)) {
                    auto quest = q[set][name];
                    q[set].erase(name);
                    quest["status"] = "finished";
                    quest["currentTaskIndex"] = quest["tasks"].size();
                    q["finished"][name] = quest;
                    break;
                }
        // The house meeting's quest finished makes "abnormality" active, before the ghost's.
        auto odd = q["locked"]["abnormality"];
        q["locked"].erase("abnormality");
        odd["status"] = "active";
        odd["currentTaskIndex"] = 1;
        odd["isNew"] = false;
        odd["activeTimeStamp"] = q["active"]["ghost-at-tariq"]["activeTimeStamp"].get<double>() - 100;
        q["active"]["abnormality"] = odd;
        writeFile(path, rec.dump());
    }

    // The game saves slot 1 on the square of Tariq with the story up to the mayor's kick
    // behind it: the brother's quest sends the hero to the gorge, and Masha's worry
    // waits on Azalea's invitation.
    void saveAfterTheMayorsKick() {
        const Json finished = {"1stTutorial", "nightjar", "to-room", "find-toad-tongue", "armadillo", "to-room-2",
                               "ghost-at-tariq"};
        writeFile(file("save.txt"), "100 event saveAll {\"slot\": 1}\n");
        auto r = run({"--headless", "--frames", "110", "--set", "isSplashScreen=false", "--set", "gameMode=default",
                      "--set", "sceneCurrent=tariq", "--set", "sceneType=City", "--set", "period=noon",
                      "--set", "startedEvent=" + storyUpTo({"Ghost-Start", "Ghost-Start-2", "Ghost-End", "Masha-Kick"}).dump(),
                      "--set", "questFinished=" + Json{{"default", finished}}.dump(), "--input", file("save.txt").string()});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        const auto path = docs() / "saveSlot1";
        auto rec = OJson::parse(e2e::slurp(path));
        auto& active = rec["QuestManager"]["active"];
        ASSERT_TRUE(active.contains("find-brother") && active.contains("abnormality")) << active.dump();
        // The kick has played: Masha's worry is on its second task, and the brother's quest is the newer.
        active["abnormality"]["currentTaskIndex"] = 2;
        active["abnormality"]["activeTimeStamp"] = active["find-brother"]["activeTimeStamp"].get<double>() - 100;
        writeFile(path, rec.dump());
    }

    std::ostringstream in;
    void at(long frame, const std::string& what) { in << frame << " " << what << "\n"; }
    // The play as a list of steps from a frame on: `frame` is where the next step starts.
    long frame = 0;
    void keys(const std::string& key, long frames) {
        at(frame, "key-down " + key);
        frame += frames;
        at(frame, "key-up " + key);
    }
    // The attack button every 12 frames, for at least `frames`.
    void fight(long frames) {
        const long blows = (frames + 11) / 12;
        attacks(frame, frame + 12 * (blows - 1));
        frame += 12 * blows;
    }
    void action() { act(frame); frame += 5; }
    void pause(long frames) { frame += frames; }
    // A finger drawn across the screen in six steps.
    void drag(int x0, int y0, int x1, int y1) {
        at(frame, "touch-began " + std::to_string(x0) + " " + std::to_string(y0));
        frame += 3;
        for (int i = 1; i <= 6; ++i) {
            at(frame, "touch-moved " + std::to_string(x0 + (x1 - x0) * i / 6) + " " + std::to_string(y0 + (y1 - y0) * i / 6));
            frame += 3;
        }
        at(frame, "touch-ended " + std::to_string(x1) + " " + std::to_string(y1));
        frame += 1;
    }
    // The clear screen tapped through.
    void tapThroughTheClear() {
        for (int i = 0; i < 18; ++i) tapAt(284, 160, 30);
    }
    // The HUD's save button, slot n's card, "Save", OK, close.
    void saveFromTheHUD(int slot) {
        tapAt(542, 110, 20);
        tapAt(383, 81 + 60 * slot, 10);
        tapAt(329, 182, 30);
        tapAt(284, 182, 20);
        tapAt(18, 17, 30);
    }
    // Fights a room's wave, then walks to one of its walls for `along` frames and on
    // to the door for `to` frames.
    void room(const std::string& in, long fightFor, const std::string& wall, long along, const std::string& toWall,
              long to, const std::string& door, long doorFor) {
        keys(in, 30);
        fight(fightFor);
        keys(wall, along);
        keys(toWall, to);
        keys(door, doorFor);
        action();
        pause(400);
    }
    void tapAt(int x, int y, long then) { at(frame, "tap " + std::to_string(x) + " " + std::to_string(y)); frame += then; }
    // Arrow keys held from `from`, each let go at its own frame.
    void hold(long from, const std::vector<std::pair<std::string, long>>& keys) {
        for (const auto& [key, until] : keys) {
            at(from, "key-down " + key);
            at(until, "key-up " + key);
        }
    }
    // The attack button, also a door's and a talk's action.
    void act(long frame) { at(frame, "key J"); }
    void attacks(long from, long until) {
        for (long f = from; f <= until; f += 12) act(f);
    }
    // Lines of a talk shown whole, then closed.
    void taps(long from, long until) {
        for (long f = from; f <= until; f += 6) at(f, "tap 240 290");
    }

    // "Continue", the card of slot 1, "yes".
    void continueSlot1() { continueSlot(1); }
    void continueSlot(int n) {
        at(60, "tap 448 220");
        at(140, "tap 244 " + std::to_string(98 + 62 * n));
        at(160, "tap 329 182");
    }
    // The game started anew and slot n loaded from the title: the probe once it stands.
    Json loadedFrom(int n) {
        in.str("");
        continueSlot(n);
        return play("1", 401, {400})[0];
    }
    // To the house by its door, the bed's "Sleep", out again at night and
    // down to the haunted lane's gate.
    void toTheHauntedLane() {
        hold(300, {{"Down", 350}, {"Left", 468}});
        act(475);
        hold(800, {{"Left", 859}, {"Up", 870}});
        act(880);
        taps(890, 896);
        at(905, "tap 264 96");
        hold(1210, {{"Right", 1240}, {"Down", 1262}});
        act(1268);
        hold(1640, {{"Down", 1703}});
        act(1710);
    }

    // From slot 1 on the square after the mayor's kick: the gorge, Dunia's request and
    // Majeed's clue, saved in slot 2 from the HUD; the frame after the save.
    long playToTheShamansClue() {
        continueSlot1();
        frame = 400; // out of the square by its south gate
        keys("Right", 40);
        keys("Down", 80);
        at(1300, "tap 540 30"); // the gorge on the world map, then "Enter"
        at(1750, "tap 114 297");
        frame = 2200;
        // Each room's wave fought where it comes, then on through its door.
        keys("Right", 60);
        fight(640);
        keys("Right", 14);
        keys("Down", 64);
        action();
        for (int room = 2; room <= 4; ++room) {
            pause(400);
            keys("Down", 30);
            fight(700);
            if (room == 4) break;
            keys("Down", 120);
            action();
        }
        keys("Down", 25);
        keys("Right", 140);
        action();
        pause(400);
        keys("Right", 30);
        fight(700);
        keys("Down", 120);
        action();
        pause(400);
        keys("Down", 40);
        fight(700);
        keys("Up", 150); // along the wall to the last room's door
        keys("Down", 88);
        keys("Left", 200);
        action();
        pause(400);
        keys("Left", 20); // the brother's scarf, the shaman's scene, then his snakes
        pause(1500);
        fight(700);
        pause(600);
        tapThroughTheClear();
        pause(1000);
        tapAt(30, 240, 450); // Tariq on the world map, then "Enter"
        tapAt(114, 297, 500);
        pause(250);
        keys("Up", 55); // to the square's door
        keys("Right", 100);
        action();
        pause(340);
        keys("Up", 16); // to Dunia
        keys("Right", 6);
        action();
        pause(20);
        for (int i = 0; i < 10; ++i) tapAt(240, 290, 6);
        pause(900);
        keys("Down", 20); // back through the door, across the town to the quarter
        action();
        pause(340);
        keys("Left", 192);
        keys("Up", 10);
        action();
        pause(400);
        keys("Left", 8); // to Majeed
        keys("Up", 40);
        pause(1200);
        saveFromTheHUD(2);
        return frame + 20;
    }

    // From slot 2, which the gorge's chain saved, to the next morning in the encampment:
    // the lair and Azalea's invitation, saved in slot 3 from the HUD; the frame after the save.
    long playToTheEncampment() {
        in.str("");
        continueSlot(2);
        frame = 400;
        keys("Down", 45); // out of the quarter, across the town, out by its south gate
        action();
        pause(340);
        keys("Right", 140);
        keys("Down", 120);
        action();
        pause(450);
        drag(350, 100, 200, 330); // the world map drawn down to the lair, the lair tapped, "Enter"
        pause(20);
        drag(350, 100, 200, 330);
        pause(80);
        tapAt(294, 110, 450);
        tapAt(114, 297, 500);
        pause(200); // the soldiers of the road who caught the hero
        fight(900);
        pause(250);
        tapThroughTheClear();
        pause(300);
        tapAt(114, 297, 500); // back at the lair, "Enter"
        // Seven rooms, each door reached along a wall.
        keys("Right", 30);
        fight(700);
        keys("Up", 150);
        keys("Down", 69);
        keys("Right", 200);
        action();
        pause(400);
        room("Right", 700, "Up", 150, "Down", 69, "Right", 260);
        room("Right", 700, "Left", 250, "Right", 112, "Down", 200);
        room("Down", 700, "Up", 150, "Down", 72, "Left", 250);
        // The fifth: its right wall reached late enough to be left before its door back takes him.
        room("Left", 750, "Right", 200, "Left", 112, "Down", 200);
        room("Down", 700, "Up", 150, "Down", 114, "Right", 250);
        keys("Right", 10); // into the shaman's hall
        pause(900);
        fight(2000);
        pause(800);
        tapThroughTheClear();
        pause(3000);
        saveFromTheHUD(3);
        return frame + 20;
    }
    // The two chains before the camp's, each run as the game plays it.
    void saveAtTheEncampment() {
        saveAfterTheMayorsKick();
        for (long (TariqSecondHalf::*chain)() : {&TariqSecondHalf::playToTheShamansClue, &TariqSecondHalf::playToTheEncampment}) {
            const long end = (this->*chain)();
            ASSERT_EQ(play("1", end + 1, {end}, "scene.isGameLoaded")[0]["scene"]["isGameLoaded"], true);
        }
        ASSERT_TRUE(std::filesystem::exists(docs() / "saveSlot3"));
    }

    static constexpr const char* kParts = "log,scene.isGameLoaded,scene.field.current,scene.field.section,"
                                          "scene.field.player,scene.field.enemies,scene.field.npcs,"
                                          "scene.EventManager,scene.QuestManager,scene.DayTime,"
                                          "scene.HUD.RecentTask";
    std::vector<Json> play(const std::string& lang, long frames, const std::vector<long>& dumps,
                           const std::string& parts = kParts) {
        writeFile(file("in.txt"), in.str());
        std::vector<std::string> args{"--headless", "--frames", std::to_string(frames), "--set", "isSplashScreen=false",
                                      "--set", "gameMode=menu", "--set", "skipDialogs=true", "--set", "lang=" + lang,
                                      "--input", file("in.txt").string()};
        for (long f : dumps)
            args.insert(args.end(), {"--dump", dumpArg(f, "d" + std::to_string(f) + ".json", parts)});
        auto r = run(args);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        std::vector<Json> out;
        for (long f : dumps) out.push_back(json("d" + std::to_string(f) + ".json"));
        return out;
    }

    static std::vector<std::string> started(const Json& d) {
        std::vector<std::string> out;
        for (auto& e : d["scene"]["EventManager"]["startedEvent"]) out.push_back(e);
        return out;
    }
    static bool has(const std::vector<std::string>& list, const std::string& name) {
        return std::find(list.begin(), list.end(), name) != list.end();
    }
    static std::vector<std::pair<std::string, std::string>> eventLog(const Json& d) {
        std::vector<std::pair<std::string, std::string>> out;
        for (const auto& e : d["scene"]["EventManager"]["eventLog"]) out.emplace_back(e["event"], e["phase"]);
        return out;
    }
    static Json markOf(const Json& d, const std::string& alias) {
        for (const auto& n : d["scene"]["field"]["npcs"])
            if (n["alias"] == alias) return n["questMark"];
        return "not placed";
    }
    static const Json& task(const Json& d) { return d["scene"]["HUD"]["RecentTask"]; }
    static double coord(const Json& d, const char* axis) { return d["scene"]["field"]["player"][axis].get<double>(); }
};

TEST_F(TariqSecondHalf, TheGhostHanifAndMashaPlayFromTheHouseMeetingsSlotInEachLanguage) {
    saveAtTheHouseMeetingsEnd();
    continueSlot1();
    toTheHauntedLane();
    hold(2100, {{"Up", 2170}});   // into the west start
    hold(2800, {{"Right", 2830}}); // to the ghosts
    attacks(2840, 3900);
    hold(4400, {{"Right", 4421}, {"Down", 4450}}); // back in the house at noon, out by its door
    act(4456);
    hold(4840, {{"Right", 4924}}); // to Hanif
    act(4930);
    taps(4945, 5150);
    hold(5150, {{"Right", 5188}, {"Down", 5232}}); // the gate to the square
    act(5238);
    hold(5720, {{"Down", 5740}});

    for (const std::string lang : {"1", "0", "2"}) {
        SCOPED_TRACE("lang " + lang);
        const auto d = play(lang, 8300, {300, 1200, 2790, 4395, 5290, 8290});
        const Json &loaded = d[0], &night = d[1], &lane = d[2], &back = d[3], &thanked = d[4], &square = d[5];
        ASSERT_TRUE(e2e::gameLoaded(loaded, "tariq-residential"));
        EXPECT_TRUE(e2e::errorLines(square).empty()) << square["log"].dump(1);
        EXPECT_EQ(brokenTexts(square), std::vector<std::string>{});
        EXPECT_EQ(loaded["scene"]["QuestManager"]["active"]["ghost-at-tariq"]["currentTask"], "ghost-tariq");
        EXPECT_EQ(task(loaded)["taskName"], "ghost-tariq") << "the ghost is the step the panel shows";

        // The bed's night: the lane's gate opens only now.
        ASSERT_TRUE(e2e::gameLoaded(night, "tariq-residential"));
        EXPECT_EQ(night["scene"]["DayTime"]["noonOrNight"], "night");

        // The west start played; the north-east one is marked, and the ghosts are out.
        ASSERT_TRUE(e2e::gameLoaded(lane, "Dungeon-Tariq-Ghost"));
        EXPECT_EQ(lane["scene"]["EventManager"]["running"], nullptr);
        EXPECT_TRUE(has(started(lane), "Ghost-Start") && has(started(lane), "Ghost-Start-2")) << lane["scene"]["EventManager"].dump();
        EXPECT_EQ(lane["scene"]["DayTime"]["noonOrNight"], "night");
        EXPECT_DOUBLE_EQ(coord(lane, "x"), 267);
        EXPECT_DOUBLE_EQ(coord(lane, "y"), 307);
        int ghosts = 0;
        for (auto& e : lane["scene"]["field"]["enemies"]) ghosts += e["kind"] == "ghost";
        EXPECT_EQ(ghosts, 3);

        // The ghosts laid, the girl gone: the quarter at noon, the quest waiting at Hanif.
        ASSERT_TRUE(e2e::gameLoaded(back, "tariq-residential"));
        EXPECT_EQ(back["scene"]["field"]["section"], "2");
        EXPECT_EQ(back["scene"]["DayTime"]["noonOrNight"], "noon");
        EXPECT_DOUBLE_EQ(coord(back, "x"), 1395);
        EXPECT_DOUBLE_EQ(coord(back, "y"), 270);
        EXPECT_EQ(back["scene"]["QuestManager"]["active"]["ghost-at-tariq"]["taskFinished"], true);
        const std::string toHanif = task(back)["description"];
        EXPECT_NE(toHanif.find(lang == "2" ? "\u30cf\u30cb\u30d5" : "Hanif"), std::string::npos) << toHanif;
        EXPECT_EQ(toHanif.find("MISSING"), std::string::npos) << toHanif;

        // Hanif's thanks finish the quest; its reward waits on the quest page, and Masha is next.
        const auto& quests = thanked["scene"]["QuestManager"];
        EXPECT_TRUE(quests["completed"].contains("ghost-at-tariq")) << quests.dump();
        EXPECT_EQ(task(thanked)["taskName"], "abnormality1");

        // The mayor's kick, then Masha in the square at noon: the brother's quest sends the hero to the gorge.
        ASSERT_TRUE(e2e::gameLoaded(square, "tariq"));
        EXPECT_EQ(square["scene"]["EventManager"]["running"], nullptr);
        EXPECT_EQ(square["scene"]["field"]["section"], "2");
        EXPECT_DOUBLE_EQ(coord(square, "x"), 1926);
        EXPECT_DOUBLE_EQ(coord(square, "y"), 865);
        EXPECT_EQ(square["scene"]["DayTime"]["noonOrNight"], "noon");
        EXPECT_EQ(square["scene"]["EventManager"]["startedThisRun"], Json::array({"Ghost-Start", "Ghost-End", "Masha-Kick"}));
        EXPECT_EQ(beatsOf(square, "Ghost-Start"), upTo(6));
        EXPECT_EQ(beatsOf(square, "Ghost-End"), upTo(6));
        EXPECT_EQ(beatsOf(square, "Masha-Kick"), upTo(11));
        const auto& after = square["scene"]["QuestManager"]["active"];
        EXPECT_EQ(after["abnormality"]["currentTask"], "abnormality2");
        EXPECT_EQ(after["find-brother"]["currentTask"], "find-brother-1");
        EXPECT_EQ(task(square)["taskName"], "find-brother-1");
        EXPECT_EQ(square["scene"]["field"]["player"]["actionIndicator"], "masha-wait") << "Masha waits where she talked";
    }
}

// From the north-east the same scene plays; the west start's name is written
// only after the lane is rebuilt, and still the ghosts come out and their end
// plays; walking into the west start afterwards starts nothing.
TEST_F(TariqSecondHalf, TheNorthEastStartAloneLeadsToTheGhostsAndTheirEnd) {
    saveAtTheHouseMeetingsEnd();
    continueSlot1();
    toTheHauntedLane();
    hold(2100, {{"Right", 2260}});
    hold(2262, {{"Up", 2360}});
    hold(2850, {{"Left", 2970}}); // across the lane into the west start, which stays quiet
    attacks(2980, 4000);
    const auto d = play("1", 4510, {2975, 4500});
    const Json &west = d[0], &end = d[1];
    ASSERT_TRUE(e2e::gameLoaded(west, "Dungeon-Tariq-Ghost"));
    EXPECT_EQ(west["scene"]["EventManager"]["startedThisRun"], Json::array({"Ghost-Start-2"}));
    EXPECT_TRUE(has(started(west), "Ghost-Start")) << "the twin is marked";
    EXPECT_EQ(west["scene"]["EventManager"]["running"], nullptr);
    EXPECT_LT(coord(west, "x"), 320) << "the hero stands in the west start";
    EXPECT_EQ(west["scene"]["field"]["enemies"].size(), 3u) << "the ghosts are out";
    ASSERT_TRUE(e2e::gameLoaded(end, "tariq-residential"));
    EXPECT_EQ(end["scene"]["EventManager"]["startedThisRun"], Json::array({"Ghost-Start-2", "Ghost-End"}));
    EXPECT_EQ(beatsOf(end, "Ghost-Start-2"), upTo(6));
    EXPECT_EQ(beatsOf(end, "Ghost-Start"), std::vector<int>{});
    EXPECT_EQ(end["scene"]["QuestManager"]["active"]["ghost-at-tariq"]["taskFinished"], true);
    EXPECT_TRUE(e2e::errorLines(end).empty()) << end["log"].dump(1);
}

// From the slot saved after the mayor's kick, by keys and taps: out of town to the
// serpent gorge, its seven rooms fought through, the shaman seen in the last, its
// snakes beaten and the gorge's clear screen tapped through; the scarf scene ends on
// the world map, Dunia waits in the square with the quest's mark and asks to help,
// and Majeed, marked in the quarter, tells where the evil shaman hides. Saved from
// the HUD, the slot loads from the title with the same story.
TEST_F(TariqSecondHalf, TheGorgeDuniaAndMajeedPlayFromTheMayorsKickInEachLanguage) {
    saveAfterTheMayorsKick();
    const long saved = playToTheShamansClue();

    const std::string parts = std::string(kParts) + ",scene.field.dungeon,scene.ItemManager.gold";
    for (const std::string lang : {"1", "0", "2"}) {
        SCOPED_TRACE("lang " + lang);
        const auto d = play(lang, saved + 1, {390, 11650, 13000, 14300, 16150, 16900, 18150, saved}, parts);
        const Json &loaded = d[0], &den = d[1], &cleared = d[2], &away = d[3], &square = d[4], &asked = d[5],
                   &quarter = d[6], &end = d[7];
        ASSERT_TRUE(e2e::gameLoaded(loaded, "tariq"));
        EXPECT_TRUE(e2e::errorLines(end).empty()) << end["log"].dump(1);
        EXPECT_EQ(brokenTexts(end), std::vector<std::string>{});
        EXPECT_EQ(task(loaded)["taskName"], "find-brother-1") << "the gorge is the step the panel shows";

        // The shaman's scene over, the last room holds his three snakes, the gorge's keeper among them.
        ASSERT_TRUE(e2e::gameLoaded(den, "DungeonSnake"));
        EXPECT_EQ(den["scene"]["field"]["section"], "7");
        EXPECT_EQ(den["scene"]["EventManager"]["running"], nullptr);
        ASSERT_EQ(den["scene"]["field"]["enemies"].size(), 3u) << den["scene"]["field"]["enemies"].dump();
        for (const auto& e : den["scene"]["field"]["enemies"]) EXPECT_EQ(e["kind"], "snake");

        // Beaten, they clear the gorge: the clear screen comes before the scene that follows.
        ASSERT_TRUE(e2e::gameLoaded(cleared, "DungeonSnake"));
        EXPECT_EQ(cleared["scene"]["QuestManager"]["active"]["find-brother"]["currentTask"], "find-brother-2");
        EXPECT_EQ(task(cleared)["taskName"], "find-brother-2");

        // The scarf scene ends on the world map; in the square Dunia carries the quest's mark.
        ASSERT_TRUE(e2e::gameLoaded(away, "Dulshara"));
        EXPECT_TRUE(has(started(away), "Scarf-Back"));
        ASSERT_TRUE(e2e::gameLoaded(square, "tariq"));
        EXPECT_EQ(square["scene"]["field"]["section"], "2");
        EXPECT_EQ(markOf(square, "Dunia-req"), "quest-progress");

        // Her request: the hero where the talk set him, her quest sending him to Majeed.
        ASSERT_TRUE(e2e::gameLoaded(asked, "tariq"));
        EXPECT_EQ(asked["scene"]["EventManager"]["running"], nullptr);
        EXPECT_DOUBLE_EQ(coord(asked, "x"), 1890);
        EXPECT_DOUBLE_EQ(coord(asked, "y"), 869);
        EXPECT_EQ(asked["scene"]["QuestManager"]["active"]["find-brother"]["currentTask"], "find-brother-3");
        EXPECT_EQ(task(asked)["taskName"], "dunia-request");
        ASSERT_TRUE(e2e::gameLoaded(quarter, "tariq-residential"));
        EXPECT_EQ(markOf(quarter, "father-tariq-2"), "quest-progress");

        // Majeed's clue: Dunia's request done, its reward waiting on the quest page, the lair next.
        ASSERT_TRUE(e2e::gameLoaded(end, "tariq-residential"));
        EXPECT_EQ(end["scene"]["field"]["section"], "1");
        EXPECT_DOUBLE_EQ(coord(end, "x"), 710);
        EXPECT_DOUBLE_EQ(coord(end, "y"), 425);
        EXPECT_EQ(eventLog(end), (std::vector<std::pair<std::string, std::string>>{
                                     {"Brother-Scarf", "start"}, {"Brother-Scarf", "end"}, {"Scarf-Back", "start"}, {"Scarf-Back", "end"},
                                     {"Dunia-Request", "start"}, {"Dunia-Request", "end"},
                                     {"EvilShaman-Clue", "start"}, {"EvilShaman-Clue", "end"}}));
        EXPECT_EQ(beatsOf(end, "Brother-Scarf"), upTo(8));
        EXPECT_EQ(beatsOf(end, "Scarf-Back"), upTo(4));
        EXPECT_EQ(beatsOf(end, "Dunia-Request"), upTo(7));
        EXPECT_EQ(beatsOf(end, "EvilShaman-Clue"), upTo(11));
        const auto& quests = end["scene"]["QuestManager"];
        EXPECT_TRUE(quests["completed"].contains("dunia-request")) << quests.dump();
        EXPECT_EQ(quests["active"]["evil-shaman"]["currentTask"], "evil-shaman");
        EXPECT_EQ(task(end)["taskName"], "evil-shaman");
    }

    // The slot saved from the HUD loads from the title's Continue with the same story.
    const auto again = loadedFrom(2);
    ASSERT_TRUE(e2e::gameLoaded(again, "tariq-residential"));
    EXPECT_DOUBLE_EQ(coord(again, "x"), 710);
    EXPECT_DOUBLE_EQ(coord(again, "y"), 425);
    for (const char* e : {"Brother-Scarf", "Scarf-Back", "Dunia-Request", "EvilShaman-Clue"}) EXPECT_TRUE(has(started(again), e)) << e;
    EXPECT_EQ(again["scene"]["QuestManager"]["active"]["evil-shaman"]["currentTask"], "evil-shaman");
    EXPECT_EQ(again["scene"]["QuestManager"]["active"]["find-brother"]["currentTask"], "find-brother-3");
    EXPECT_TRUE(again["scene"]["QuestManager"]["completed"].contains("dunia-request"));
    EXPECT_EQ(task(again)["taskName"], "evil-shaman");
}

// From the slot the gorge's chain saved, by keys and taps: out of the quarter to the
// world map, where the lair is reached by the road past the gorge (a soldier of the road
// caught on the way), its seven rooms fought through; in the last the evil shaman with
// the children calls his snakes and disciples, his fight follows and its clear screen
// is tapped through; Ziba's light drives the horde off and the next morning is in the
// hidden encampment. Saved from the HUD, the slot loads from the title with the same story.
TEST_F(TariqSecondHalf, TheLairAndAzaleasInvitationPlayFromTheShamansClueInEachLanguage) {
    saveAfterTheMayorsKick();
    const long clue = playToTheShamansClue();
    ASSERT_EQ(play("1", clue + 1, {clue}, "scene.isGameLoaded")[0]["scene"]["isGameLoaded"], true);
    ASSERT_TRUE(std::filesystem::exists(docs() / "saveSlot2"));
    const long saved = playToTheEncampment();

    for (const std::string lang : {"1", "0", "2"}) {
        SCOPED_TRACE("lang " + lang);
        const auto d = play(lang, saved + 1, {390, 15200, 15650, 15850, 18200, saved});
        const Json &loaded = d[0], &called = d[1], &gone = d[2], &fight = d[3], &cleared = d[4], &end = d[5];
        ASSERT_TRUE(e2e::gameLoaded(loaded, "tariq-residential"));
        EXPECT_TRUE(e2e::errorLines(end).empty()) << end["log"].dump(1);
        EXPECT_EQ(brokenTexts(end), std::vector<std::string>{});
        EXPECT_EQ(task(loaded)["taskName"], "evil-shaman") << "the lair is the step the panel shows";

        // The lair's last hall: the shaman and his two disciples, the snakes not yet called.
        ASSERT_TRUE(e2e::gameLoaded(called, "DungeonEvilShaman"));
        EXPECT_EQ(called["scene"]["EventManager"]["running"]["name"], "EvilShaman-Meeting");
        std::multiset<std::string> kinds;
        for (const auto& e : called["scene"]["field"]["enemies"]) kinds.insert(e["kind"].get<std::string>());
        EXPECT_EQ(kinds, (std::multiset<std::string>{"evil-shaman", "shaman", "shaman"}));
        // Called, the old snakes run in and vanish out of the hall in the flash.
        int snakes = 0;
        for (const auto& e : gone["scene"]["field"]["enemies"])
            if (e["kind"] == "old-snake") {
                ++snakes;
                EXPECT_LT(e["y"].get<double>(), 3008) << "out of the hall";
            }
        EXPECT_EQ(snakes, 2);

        // The scene over, the hall's own fight: the shaman at his full strength, the hero where the scene left him.
        ASSERT_TRUE(e2e::gameLoaded(fight, "DungeonEvilShaman"));
        EXPECT_EQ(fight["scene"]["EventManager"]["running"], nullptr);
        ASSERT_EQ(fight["scene"]["field"]["enemies"].size(), 1u);
        EXPECT_EQ(fight["scene"]["field"]["enemies"][0]["kind"], "evil-shaman");
        EXPECT_DOUBLE_EQ(coord(fight, "x"), 3476);
        EXPECT_DOUBLE_EQ(coord(fight, "y"), 3710);
        EXPECT_TRUE(fight["scene"]["QuestManager"]["completed"].contains("find-brother")) << "the brother is found";

        // His defeat clears the lair before the invitation plays.
        EXPECT_TRUE(cleared["scene"]["QuestManager"]["completed"].contains("evil-shaman"));
        EXPECT_EQ(task(cleared)["taskName"], "abnormality2");

        // The next morning in the hidden encampment, Ziba's invitation on the panel.
        ASSERT_TRUE(e2e::gameLoaded(end, "encampment"));
        EXPECT_EQ(end["scene"]["field"]["section"], "1");
        EXPECT_DOUBLE_EQ(coord(end, "x"), 2400);
        EXPECT_DOUBLE_EQ(coord(end, "y"), 483);
        EXPECT_EQ(end["scene"]["DayTime"]["noonOrNight"], "noon");
        EXPECT_EQ(eventLog(end), (std::vector<std::pair<std::string, std::string>>{
                                     {"EvilShaman-Meeting", "start"}, {"EvilShaman-Meeting", "end"},
                                     {"Azalea-Invite", "start"}, {"Azalea-Invite", "end"}}));
        EXPECT_EQ(beatsOf(end, "EvilShaman-Meeting"), upTo(17));
        EXPECT_EQ(beatsOf(end, "Azalea-Invite"), upTo(25));
        EXPECT_TRUE(end["scene"]["QuestManager"]["completed"].contains("abnormality"));
        EXPECT_EQ(end["scene"]["QuestManager"]["active"]["to-encampment"]["currentTask"], "to-encampment");
        EXPECT_EQ(task(end)["taskName"], "to-encampment");
    }

    const auto again = loadedFrom(3);
    ASSERT_TRUE(e2e::gameLoaded(again, "encampment"));
    EXPECT_DOUBLE_EQ(coord(again, "x"), 2400);
    EXPECT_DOUBLE_EQ(coord(again, "y"), 483);
    for (const char* e : {"EvilShaman-Meeting", "Azalea-Invite"}) EXPECT_TRUE(has(started(again), e)) << e;
    EXPECT_EQ(task(again)["taskName"], "to-encampment");
    EXPECT_TRUE(again["scene"]["QuestManager"]["completed"].contains("abnormality"));
}

// From the slot the lair's chain saved in the encampment, by keys and taps: down
// through the camp to the weavers, where Ziba shows the hero Azalea; night falls and
// the game is saved from the HUD by the tent, whose "Sleep" starts the raid: soldiers'
// voices, the camp shaking, and the hero out on the battle map of the attacked camp.
// He fights down through its rooms; their clear screen shows Ziba held by the captain,
// their fight follows, and Azalea, freed from the artefact, joins him on the world map.
TEST_F(TariqSecondHalf, AzaleaTheRaidAndHerReleasePlayFromTheEncampmentInEachLanguage) {
    saveAtTheEncampment();
    in.str("");
    continueSlot(3);
    frame = 400;
    keys("Right", 30); // down through the camp's gates to the weavers
    keys("Down", 45);
    action();
    pause(340);
    keys("Down", 100);
    action();
    pause(340);
    keys("Down", 56);
    keys("Left", 80);
    action();
    pause(340);
    keys("Up", 12);
    pause(2500);
    saveFromTheHUD(1);
    const long saved = frame;
    pause(30);
    keys("Up", 5); // the tent: its line, its choices, "Sleep"
    action();
    pause(60);
    tapAt(240, 290, 6);
    tapAt(240, 290, 20);
    tapAt(350, 96, 10);
    pause(1500);
    fight(1500);
    const long firstWave = frame;
    // Down through the camp's battle rooms: each wave met, its archer sought out, then the door.
    keys("Left", 150);
    keys("Right", 62);
    keys("Down", 100);
    action();
    pause(400);
    for (int room = 2; room <= 4; ++room) {
        keys("Down", 10);
        fight(500);
        pause(40); // the last blow's swing over before the hero walks
        keys("Right", 24);
        keys("Down", room == 2 ? 13 : room == 3 ? 17 : 20);
        fight(400);
        keys("Left", 150);
        if (room == 4) break;
        keys("Right", 62);
        keys("Down", 120);
        action();
        pause(400);
    }
    // The camp's last room cleared: its clear screen, then Ziba held by the captain.
    pause(500);
    tapThroughTheClear();
    pause(250);
    const long captors = frame;
    // Their fight, three potions from the quick slot, then Azalea's release and the world map.
    for (int potion = 0; potion < 3; ++potion) {
        fight(400);
        at(frame, "key 1");
        frame += 5;
    }
    fight(1200);
    pause(3000);
    const long end = frame;

    for (const std::string lang : {"1", "0", "2"}) {
        SCOPED_TRACE("lang " + lang);
        const auto d = play(lang, end + 1, {390, saved, 5700, firstWave, captors, end});
        const Json &loaded = d[0], &night = d[1], &raid = d[2], &fought = d[3], &held = d[4], &freed = d[5];
        ASSERT_TRUE(e2e::gameLoaded(loaded, "encampment"));
        EXPECT_TRUE(e2e::errorLines(fought).empty()) << fought["log"].dump(1);
        EXPECT_EQ(brokenTexts(fought), std::vector<std::string>{});
        EXPECT_EQ(task(loaded)["taskName"], "to-encampment");

        // Azalea met: night by the tent, the rest in it the next step.
        ASSERT_TRUE(e2e::gameLoaded(night, "encampment"));
        EXPECT_EQ(night["scene"]["field"]["section"], "3");
        EXPECT_DOUBLE_EQ(coord(night, "x"), 2643);
        EXPECT_DOUBLE_EQ(coord(night, "y"), 1686);
        EXPECT_EQ(night["scene"]["DayTime"]["noonOrNight"], "night");
        EXPECT_TRUE(night["scene"]["QuestManager"]["completed"].contains("to-encampment"));
        EXPECT_EQ(task(night)["taskName"], "azalea-owner1");

        // The raid: the attacked camp's battle map, at night, its wave out against the hero.
        ASSERT_TRUE(e2e::gameLoaded(raid, "Camp-Battle"));
        EXPECT_EQ(raid["scene"]["field"]["section"], "1");
        EXPECT_EQ(raid["scene"]["EventManager"]["running"], nullptr);
        EXPECT_DOUBLE_EQ(coord(raid, "x"), 2577);
        EXPECT_DOUBLE_EQ(coord(raid, "y"), 368);
        EXPECT_EQ(raid["scene"]["DayTime"]["noonOrNight"], "night");
        EXPECT_FALSE(raid["scene"]["field"]["enemies"].empty());
        EXPECT_EQ(task(raid)["taskName"], "azalea-owner2");
        EXPECT_EQ(beatsOf(fought, "Azalea-Meet"), upTo(8));
        EXPECT_EQ(beatsOf(fought, "Azalea-Quest"), upTo(6));
        EXPECT_TRUE(fought["scene"]["field"]["enemies"].empty()) << "the first wave is fought off";

        // The camp cleared, Ziba's captors: then their fight in the last room, the hero where the scene left him.
        ASSERT_TRUE(e2e::gameLoaded(held, "Camp-Battle"));
        EXPECT_EQ(held["scene"]["field"]["section"], "5");
        EXPECT_TRUE(has(started(held), "Azalea-Fight"));

        // Azalea freed and with the hero, who stands on the world map; her keeper's quest is done.
        ASSERT_TRUE(e2e::gameLoaded(freed, "Dulshara"));
        EXPECT_TRUE(e2e::errorLines(freed).empty()) << freed["log"].dump(1);
        EXPECT_EQ(brokenTexts(freed), std::vector<std::string>{});
        EXPECT_EQ(eventLog(freed), (std::vector<std::pair<std::string, std::string>>{
                                       {"Azalea-Meet", "start"}, {"Azalea-Meet", "end"}, {"Azalea-Quest", "start"},
                                       {"Azalea-Quest", "end"}, {"Azalea-Fight", "start"}, {"Azalea-Fight", "end"},
                                       {"Azalea-End", "start"}, {"Azalea-End", "end"}}));
        EXPECT_EQ(beatsOf(freed, "Azalea-Fight"), upTo(7));
        EXPECT_EQ(beatsOf(freed, "Azalea-End"), upTo(15));
        EXPECT_TRUE(freed["scene"]["QuestManager"]["completed"].contains("azalea-owner")) << freed["scene"]["QuestManager"].dump();
    }

    const auto again = loadedFrom(1);
    ASSERT_TRUE(e2e::gameLoaded(again, "encampment"));
    EXPECT_DOUBLE_EQ(coord(again, "x"), 2643);
    EXPECT_DOUBLE_EQ(coord(again, "y"), 1686);
    EXPECT_EQ(again["scene"]["DayTime"]["noonOrNight"], "night");
    EXPECT_TRUE(has(started(again), "Azalea-Meet"));
    EXPECT_FALSE(has(started(again), "Azalea-Quest"));
    EXPECT_EQ(task(again)["taskName"], "azalea-owner1");
}

// The quake cave's end in the running game, started by name in the cave with the story up to the
// market's talk behind it: the stranger in the seventh hall, the empty eighth at noon, then the
// square of Tariq, where the scene ends by the town's south gate; the cave's quest is done and
// the black market's is taken at its first task, in each language with every line written.
TEST_F(TariqSecondHalf, TheQuakeCavesStrangerThenTheSquarePlayInEachLanguage) {
    const auto story = storyUpTo({"Ghost-Start", "Ghost-Start-2", "Ghost-End", "Masha-Kick", "Brother-Scarf", "Scarf-Back",
                                  "Dunia-Request", "EvilShaman-Clue", "EvilShaman-Meeting", "Azalea-Invite", "Azalea-Meet",
                                  "Azalea-Quest", "Azalea-Fight", "Azalea-End", "Quake-Clue"});
    in.str("");
    at(100, "event startEvent {\"eventName\": \"Quake-Meet-End\"}");
    writeFile(file("in.txt"), in.str());
    for (const std::string lang : {"1", "0", "2"}) {
        SCOPED_TRACE("lang " + lang);
        std::vector<std::string> args{"--headless", "--frames", "2700", "--set", "isSplashScreen=false", "--set",
                                      "gameMode=default", "--set", "sceneCurrent=DungeonQuake", "--set", "sceneType=Battle",
                                      "--set", "period=night", "--set", "skipDialogs=true", "--set", "lang=" + lang, "--set",
                                      "startedEvent=" + story.dump(), "--input", file("in.txt").string()};
        for (long f : {300L, 1000L, 1700L, 2650L})
            args.insert(args.end(), {"--dump", dumpArg(f, "q" + std::to_string(f) + ".json", kParts)});
        auto r = run(args);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        const Json hall = json("q300.json"), empty = json("q1000.json"), square = json("q1700.json"), end = json("q2650.json");
        ASSERT_TRUE(e2e::gameLoaded(hall, "DungeonQuake"));
        EXPECT_EQ(hall["scene"]["EventManager"]["running"]["name"], "Quake-Meet-End");
        EXPECT_EQ(hall["scene"]["field"]["section"], "7");
        EXPECT_EQ(hall["scene"]["DayTime"]["noonOrNight"], "night");
        ASSERT_EQ(hall["scene"]["field"]["enemies"].size(), 1u);
        EXPECT_EQ(hall["scene"]["field"]["enemies"][0]["kind"], "mysteryman");
        // He is gone: the hero alone in the eighth hall, at noon.
        EXPECT_EQ(empty["scene"]["field"]["section"], "8");
        EXPECT_EQ(empty["scene"]["DayTime"]["noonOrNight"], "noon");
        EXPECT_GT(coord(empty, "x"), 3140);
        // The square of Tariq, the talk with ziv.
        EXPECT_TRUE(e2e::gameLoaded(square, "tariq"));
        EXPECT_EQ(square["scene"]["EventManager"]["running"]["name"], "Quake-Meet-End");

        ASSERT_TRUE(e2e::gameLoaded(end, "tariq"));
        EXPECT_TRUE(e2e::errorLines(end).empty()) << end["log"].dump(1);
        EXPECT_EQ(brokenTexts(end), std::vector<std::string>{});
        EXPECT_EQ(eventLog(end), (std::vector<std::pair<std::string, std::string>>{{"Quake-Meet-End", "start"},
                                                                                   {"Quake-Meet-End", "end"}}));
        EXPECT_EQ(beatsOf(end, "Quake-Meet-End"), upTo(7));
        EXPECT_DOUBLE_EQ(coord(end, "x"), 1047);
        EXPECT_DOUBLE_EQ(coord(end, "y"), 974);
        const auto& quests = end["scene"]["QuestManager"];
        EXPECT_TRUE(quests["completed"].contains("quake-cave")) << quests.dump();
        EXPECT_EQ(quests["active"]["black-market"]["currentTask"], "black-market1");
        EXPECT_EQ(task(end)["taskName"], "black-market1") << "the black market is the next step";
    }
}

// The slot the gorge's chain saved, edited as an older or later build might leave it:
// the lair's quest past its last task, the brother's quest still waiting on Dunia's
// request, which has played, or the flag of a later chain's scene. It loads with one line
// telling so, and the lair's chain plays on from it as from the slot the game wrote.
TEST_F(TariqSecondHalf, AGorgeSlotWithAnUnknownQuestStateOrALaterFlagGoesOnFromTheLastStateItKnows) {
    saveAfterTheMayorsKick();
    const long clue = playToTheShamansClue();
    ASSERT_EQ(play("1", clue + 1, {clue}, "scene.isGameLoaded")[0]["scene"]["isGameLoaded"], true);
    const auto slot = OJson::parse(e2e::slurp(docs() / "saveSlot2"));
    ASSERT_EQ(slot["QuestManager"]["active"]["find-brother"]["currentTaskIndex"], 3) << "the slot as the game wrote it";
    struct Case {
        const char* what;
        std::function<void(OJson&)> edit;
        const char* told; // the one log line's words
    };
    const Case cases[] = {
        {"the lair's quest past its last task", [](OJson& s) { s["QuestManager"]["active"]["evil-shaman"]["currentTaskIndex"] = 9; },
         "quest \"evil-shaman\""},
        {"the brother's quest waiting on Dunia, met already",
         [](OJson& s) { s["QuestManager"]["active"]["find-brother"]["currentTaskIndex"] = 2; }, "quest \"find-brother\""},
        {"Ziba's invitation, of a later chain", [](OJson& s) { s["EventManager"]["startedEvent"]["Azalea-Invite"] = true; },
         "ahead of the story"},
    };
    playToTheEncampment();
    const long met = 15850; // the shaman's scene over, his fight begun
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto edited = slot;
        c.edit(edited);
        writeFile(docs() / "saveSlot2", edited.dump());
        const auto d = play("1", met + 1, {390, met});
        const Json &loaded = d[0], &lair = d[1];
        ASSERT_TRUE(e2e::gameLoaded(loaded, "tariq-residential"));
        int told = 0;
        for (const auto& l : loaded["log"]) told += l["message"].get<std::string>().find(c.told) != std::string::npos;
        EXPECT_EQ(told, 1) << loaded["log"].dump(1);
        EXPECT_TRUE(e2e::errorLines(lair).empty()) << lair["log"].dump(1);
        EXPECT_EQ(loaded["scene"]["QuestManager"]["active"]["evil-shaman"]["currentTask"], "evil-shaman");
        EXPECT_EQ(loaded["scene"]["QuestManager"]["active"]["find-brother"]["currentTask"], "find-brother-3");
        ASSERT_TRUE(e2e::gameLoaded(lair, "DungeonEvilShaman"));
        EXPECT_EQ(eventLog(lair), (std::vector<std::pair<std::string, std::string>>{{"EvilShaman-Meeting", "start"},
                                                                                   {"EvilShaman-Meeting", "end"}}));
        EXPECT_TRUE(lair["scene"]["QuestManager"]["completed"].contains("find-brother"));
    }
}

} // namespace
