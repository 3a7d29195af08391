// Chapter 1's second half in Tariq, played from the slot the game saved at the
// house meeting's end, with keys and taps only: the bed's night, the ghost of
// the quarter from either of its two starts, Hanif's thanks and the mayor's
// kick in the square, each event named in the log as it plays its beats, the
// quests moving task by task and the next step always on the task panel.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "MirageRun.h"

namespace {

using Json = nlohmann::json;
using OJson = nlohmann::ordered_json;

class TariqSecondHalf : public e2e::Scenario {
protected:
    void SetUp() override {
        e2e::Scenario::SetUp();
        writeFile(docs() / "appSave", R"({"EulaManager": {"Agree": true}})");
        saveAtTheHouseMeetingsEnd();
    }

    // The game saves slot 1 in the quarter at noon with the first half's story
    // behind it; its main quests are then set finished as that story leaves them.
    void saveAtTheHouseMeetingsEnd() {
        OJson started = OJson::object();
        for (const char* e : {"Tutorial-Walk", "Tutorial-Fight", "Tutorial-Fight-End", "Tutorial-Potion",
                              "Tutorial-Potion-End", "Tutorial-Split-Tutorial-Dagger", "Get-Dagger", "Zared-Wakeup",
                              "Jameel-Nightjar", "Dunia-Shaman", "Kareem-Quest", "Get-Tongue", "Tutorial-Wanted",
                              "Tutorial-Djinn", "Kareem-Quest-End", "Armadillo-Meeting", "Armadillo-Meeting-End",
                              "Armadillo-Meeting-End-2", "Armadillo-Finish", "Meet-In-House"})
            started[e] = true;
        writeFile(file("save.txt"), "100 event saveAll {\"slot\": 1}\n");
        auto r = run({"--headless", "--frames", "110", "--set", "isSplashScreen=false", "--set", "gameMode=default",
                      "--set", "sceneCurrent=tariq-residential", "--set", "sceneType=City", "--set", "period=noon",
                      "--set", "startedEvent=" + OJson{{"default", started}}.dump(), "--input", file("save.txt").string()});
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

    std::ostringstream in;
    void at(long frame, const std::string& what) { in << frame << " " << what << "\n"; }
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
    void continueSlot1() {
        at(60, "tap 448 220");
        at(140, "tap 244 160");
        at(160, "tap 329 182");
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

    std::vector<Json> play(const std::string& lang, long frames, const std::vector<long>& dumps) {
        writeFile(file("in.txt"), in.str());
        std::vector<std::string> args{"--headless", "--frames", std::to_string(frames), "--set", "isSplashScreen=false",
                                      "--set", "gameMode=menu", "--set", "skipDialogs=true", "--set", "lang=" + lang,
                                      "--input", file("in.txt").string()};
        for (long f : dumps)
            args.insert(args.end(), {"--dump", dumpArg(f, "d" + std::to_string(f) + ".json",
                                                       "log,scene.isGameLoaded,scene.field.current,scene.field.section,"
                                                       "scene.field.player,scene.field.enemies,scene.field.npcs,"
                                                       "scene.EventManager,scene.QuestManager,scene.DayTime,"
                                                       "scene.HUD.RecentTask")});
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
    // The beats an event logged, in order.
    static std::vector<int> beats(const Json& d, const std::string& event) {
        std::vector<int> out;
        const std::string head = "Event beat, " + event + ", ";
        for (auto& l : d["log"]) {
            const std::string m = l["message"];
            if (m.rfind(head, 0) == 0) out.push_back(std::stoi(m.substr(head.size())));
        }
        return out;
    }
    static std::vector<int> upTo(int n) {
        std::vector<int> v;
        for (int i = 1; i <= n; ++i) v.push_back(i);
        return v;
    }
    // Texts the player would see broken: a missing line, a missing section, an unfilled sentence.
    static std::vector<std::string> brokenTexts(const Json& d) {
        std::vector<std::string> out;
        for (auto& l : d["log"]) {
            const std::string m = l["message"];
            for (const char* marker : {"no line", "localized nil", "%!s(MISSING)", "#WORDS:", "#LONG:"})
                if (m.find(marker) != std::string::npos) out.push_back(m);
        }
        return out;
    }
    static const Json& task(const Json& d) { return d["scene"]["HUD"]["RecentTask"]; }
    static double coord(const Json& d, const char* axis) { return d["scene"]["field"]["player"][axis].get<double>(); }
};

TEST_F(TariqSecondHalf, TheGhostHanifAndMashaPlayFromTheHouseMeetingsSlotInEachLanguage) {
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
        EXPECT_EQ(beats(square, "Ghost-Start"), upTo(6));
        EXPECT_EQ(beats(square, "Ghost-End"), upTo(6));
        EXPECT_EQ(beats(square, "Masha-Kick"), upTo(11));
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
    EXPECT_EQ(beats(end, "Ghost-Start-2"), upTo(6));
    EXPECT_EQ(beats(end, "Ghost-Start"), std::vector<int>{});
    EXPECT_EQ(end["scene"]["QuestManager"]["active"]["ghost-at-tariq"]["taskFinished"], true);
    EXPECT_TRUE(e2e::errorLines(end).empty()) << end["log"].dump(1);
}

} // namespace
