// A fight in the tutorial's first room, headless with a seed: the placed
// enemies spawn at their levels, hits show rising numbers, a killed enemy
// goes after its death steps, the room's condition wave follows a second
// after its trigger fires, and coming back to the room brings none of the dead.
#include <map>

#include "MirageRun.h"

namespace {

using Json = nlohmann::json;
namespace fs = std::filesystem;

class BattleTutorial : public e2e::Scenario {
protected:
    // Frame N is at N * 1000 / 60 ms.
    static int frameAt(double ms) { return static_cast<int>(ms * 60 / 1000); }

    e2e::RunResult play(int frames, const std::vector<int>& dumps, const std::string& timeline = "",
                        const std::string& environment = "") {
        writeFile(docs() / "appSave", R"({"EulaManager": {"Agree": true}})");
        std::vector<std::string> args{"--headless", "--seed", "7", "--set", "isSplashScreen=false", "--set",
                                      "gameMode=default", "--set", "sceneCurrent=Tutorial", "--set", "sceneType=Battle",
                                      "--frames", std::to_string(frames)};
        if (!timeline.empty()) {
            writeFile(file("in.txt"), timeline);
            args.insert(args.end(), {"--input", file("in.txt").string()});
        }
        // The scenario reads the field, the recorded events and the log alone.
        for (int f : dumps)
            args.insert(args.end(), {"--dump", dumpArg(f, "d" + std::to_string(f) + ".json", "log,scene.field,scene.recordedEvents")});
        return run(args, environment);
    }
    Json field(int frame) {
        auto d = json("d" + std::to_string(frame) + ".json");
        EXPECT_TRUE(e2e::errorLines(d).empty()) << d["log"].dump(1);
        return d["scene"]["field"];
    }
    static const Json* enemy(const Json& f, int id) {
        for (auto& e : f["enemies"])
            if (e["id"] == id) return &e;
        return nullptr;
    }
    static std::string hit(int frame, int id, const std::string& params) {
        return std::to_string(frame) + " event callEnemyFunction {\"object\": " + std::to_string(id) +
               ", \"func\": \"getHit\", \"params\": " + params + "}\n";
    }
};

TEST_F(BattleTutorial, TheFirstRoomFightsAndStaysClearOfItsDead) {
    // The room as it starts.
    auto r = play(61, {60});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    Json start = field(60);
    ASSERT_EQ(start["section"], "1");
    ASSERT_EQ(start["enemies"].size(), 2u);
    struct Placed {
        int lo, hi;
    } placed[] = {{1, 2}, {2, 3}}; // the map's level ranges, in its order
    std::vector<int> ids;
    for (size_t i = 0; i < 2; ++i) {
        const Json& e = start["enemies"][i];
        ids.push_back(e["id"]);
        EXPECT_EQ(e["kind"], "bandit");
        EXPECT_EQ(e["section"], "1");
        EXPECT_GE(e["level"].get<int>(), placed[i].lo);
        EXPECT_LE(e["level"].get<int>(), placed[i].hi);
        EXPECT_EQ(e["hp"], e["fullhp"]);
        EXPECT_FALSE(e["willRemoved"].get<bool>());
    }
    ASSERT_EQ(start["enemyTriggers"].size(), 1u);
    EXPECT_EQ(start["enemyTriggers"][0]["triggerID"], "practice-1");
    EXPECT_FALSE(start["enemyTriggers"][0]["triggered"].get<bool>());

    // A critical hit, two kills, then out of the room and back.
    const int killA = 100, killB = 120;
    const double steps = 1200 + 400 + 1000; // removeBodyDelay + addOrbDelay + the closing tint and fade
    const int goneA = frameAt(killA * 1000.0 / 60 + steps), goneB = frameAt(killB * 1000.0 / 60 + steps);
    const int waveAt = frameAt((goneB + 1) * 1000.0 / 60 + 1000);
    std::string timeline = hit(70, ids[0], "[2, null, {\"isCritical\": true}]") + hit(killA, ids[0], "[1000]") +
                           hit(killB, ids[1], "[1000]") +
                           "480 event changeSection {\"target\": \"2\", \"source\": \"1\", \"portalID\": \"tutorial\"}\n"
                           "540 event changeSection {\"target\": \"1\", \"source\": \"2\", \"portalID\": \"tutorial\"}\n";
    std::vector<int> dumps{72, 90, killA + 1, goneA - 3, goneA + 3, waveAt - 5, waveAt + 5, 600};
    r = play(601, dumps, timeline);
    ASSERT_EQ(r.exitCode, 0) << r.err;

    // The number pops out of the body and rises, at the critical size.
    Json f72 = field(72), f90 = field(90);
    ASSERT_EQ(f72["popUpInfos"].size(), 1u);
    EXPECT_EQ(f72["popUpInfos"][0]["type"], "critical-damage");
    EXPECT_EQ(f72["popUpInfos"][0]["digits"], "2");
    EXPECT_LT(f90["popUpInfos"][0]["y"].get<double>(), f72["popUpInfos"][0]["y"].get<double>());
    EXPECT_NEAR(f90["popUpInfos"][0]["scale"].get<double>(), 1.4, 0.1);
    EXPECT_EQ((*enemy(f72, ids[0]))["hp"].get<double>(), start["enemies"][0]["fullhp"].get<double>() - 2);

    // The kill: at 0 HP in its death steps, and gone once they have run.
    Json killed = field(killA + 1);
    ASSERT_TRUE(enemy(killed, ids[0]));
    EXPECT_EQ((*enemy(killed, ids[0]))["hp"], 0);
    EXPECT_EQ((*enemy(killed, ids[0]))["state"], "die");
    EXPECT_TRUE(enemy(field(goneA - 3), ids[0]));
    EXPECT_FALSE(enemy(field(goneA + 3), ids[0]));

    // The room's condition wave comes a second after the last body is gone.
    Json before = field(waveAt - 5), after = field(waveAt + 5);
    EXPECT_TRUE(before["enemies"].empty());
    ASSERT_EQ(before["enemyTriggers"].size(), 1u);
    EXPECT_TRUE(before["enemyTriggers"][0]["triggered"].get<bool>());
    ASSERT_EQ(after["enemies"].size(), 1u);
    EXPECT_EQ(after["enemies"][0]["kind"], "scorpion");
    EXPECT_TRUE(after["enemyTriggers"].empty());

    // Back in the room: only the wave's scorpion, none of the dead.
    Json back = field(600);
    EXPECT_EQ(back["section"], "1");
    ASSERT_EQ(back["enemies"].size(), 1u);
    EXPECT_EQ(back["enemies"][0]["kind"], "scorpion");
}

TEST_F(BattleTutorial, TheBanditsHitTheHeroAndTheCombosSwingsKillThem) {
    std::string timeline;
    for (int f = 320; f <= 418; f += 14) timeline += std::to_string(f) + " event playerAction {\"data\": {\"phase\": \"ended\"}}\n";
    auto r = play(431, {300, 360}, timeline);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // The bandits chase the hero and land blows: its HP falls.
    Json before = field(300);
    ASSERT_EQ(before["enemies"].size(), 2u);
    for (auto& e : before["enemies"]) EXPECT_TRUE(e["target"].is_string()) << e.dump();
    EXPECT_LT(before["player"]["hp"].get<double>(), before["player"]["fullHp"].get<double>());
    // The combo's swings reach both and kill them; their numbers pop up.
    Json after = field(360);
    for (auto& e : after["enemies"]) {
        EXPECT_EQ(e["hp"], 0) << e.dump();
        EXPECT_EQ(e["state"], "die");
    }
    ASSERT_FALSE(after["popUpInfos"].empty());
    for (auto& p : after["popUpInfos"]) {
        const std::string type = p["type"];
        EXPECT_TRUE(type == "damage" || type == "critical-damage") << type;
    }
}

TEST_F(BattleTutorial, TheBanditsWearTheStandingHeroDownUntilHeDiesAndTheDeathIsReported) {
    // The hero stands still; every blow shows its number over him.
    const std::string timeline = "150 event testRecordEvents {\"names\": [\"displayPopUpInfo\", \"displayHUD\", "
                                 "\"checkDungeonProgress\"]}\n";
    const int frames = 10000;
    auto r = play(frames + 1, {frames}, timeline);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    Json events = json("d" + std::to_string(frames) + ".json")["scene"]["recordedEvents"];
    std::map<int, double> blows; // frame -> the damage shown over the hero that frame
    int firstBlow = -1, hidden = -1, reported = -1;
    for (auto& e : events) {
        const int f = e["frame"];
        if (e["name"] == "displayPopUpInfo" && e["payload"]["type"] == "hitted") {
            blows[f] += e["payload"]["config"]["point"].get<double>();
            if (firstBlow < 0) firstBlow = f;
        }
        if (e["name"] == "displayHUD" && e["payload"]["mode"] == "hide" && hidden < 0) hidden = f;
        if (e["name"] == "checkDungeonProgress" && e["payload"].value("playerIsDead", false)) reported = f;
    }
    ASSERT_GT(firstBlow, 0) << events.dump();
    ASSERT_GT(hidden, firstBlow) << "the hero never died";
    ASSERT_GT(reported, hidden) << "the death was not reported after it";
    // No blow lands on the dead.
    EXPECT_EQ(blows.rbegin()->first, hidden);

    // The same run again, looked at around the first blow, the last one and the report.
    r = play(frames + 1, {firstBlow - 1, firstBlow, hidden - 1, hidden, reported}, timeline);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    Json before = field(firstBlow - 1)["player"], after = field(firstBlow)["player"];
    EXPECT_EQ(before["hp"], before["fullHp"]);
    EXPECT_DOUBLE_EQ(before["hp"].get<double>() - after["hp"].get<double>(), blows[firstBlow]);
    Json alive = field(hidden - 1)["player"], dead = field(hidden)["player"];
    EXPECT_GT(alive["hp"].get<double>(), 0);
    EXPECT_LE(alive["hp"].get<double>(), blows[hidden]); // the last blow takes what is left
    EXPECT_EQ(dead["hp"], 0);
    EXPECT_EQ(dead["creatureState"], "die");
    EXPECT_EQ(field(reported)["player"]["creatureState"], "die");
}

TEST_F(BattleTutorial, TheComboStepTheSettingNamesIsAlwaysCritical) {
    // The room's bandits at level 30 live through two whole combos of the hero.
    const fs::path data = copyData();
    editJson(data / "Image" / "Battle" / "Tutorial" / "Tutorial.json", [](Json& map) {
        for (auto& e : map["enemy"]) e["minLevel"] = e["maxLevel"] = 30;
    });
    const int autoStep = Json::parse(e2e::slurp(data / "Setting" / "BattleSetting.json"))["autoCriticalAttackIndex"];

    const int first = 320, last = 480;
    std::string timeline = "200 event testRecordEvents {\"names\": [\"displayPopUpInfo\"]}\n";
    for (int f = first; f <= last - 20; f += 14) timeline += std::to_string(f) + " event playerAction {\"data\": {\"phase\": \"ended\"}}\n";
    std::vector<int> dumps;
    for (int f = first; f <= last; ++f) dumps.push_back(f);
    auto r = play(last + 1, dumps, timeline, dataPrefix());
    ASSERT_EQ(r.exitCode, 0) << r.err;

    // Each number the hero's blows show, with the combo step that dealt it.
    int autoHits = 0, otherHits = 0, otherCriticals = 0;
    double biggestPlain = 0, smallestAuto = 1e9;
    const Json events = json("d" + std::to_string(last) + ".json")["scene"]["recordedEvents"];
    for (auto& e : events) {
        const std::string type = e["payload"]["type"];
        const int f = e["frame"];
        if ((type != "damage" && type != "critical-damage") || f < first) continue;
        const int step = field(f)["player"]["combo"]["current"];
        const double point = e["payload"]["config"]["point"];
        if (step == autoStep) {
            ++autoHits;
            EXPECT_EQ(type, "critical-damage") << "frame " << f;
            smallestAuto = std::min(smallestAuto, point);
        } else {
            ++otherHits;
            if (type == "critical-damage") ++otherCriticals;
            else biggestPlain = std::max(biggestPlain, point);
        }
    }
    ASSERT_GE(autoHits, 2) << "the combo never reached step " << autoStep << " on a living bandit";
    // The other steps roll: most of their blows are plain, and a critical blow hits harder.
    EXPECT_GT(otherHits - otherCriticals, otherCriticals);
    EXPECT_GT(smallestAuto, biggestPlain);
}

TEST_F(BattleTutorial, AKillRequestsItsOrbReportsAndAsksForLootInOrder) {
    const int kill = 100;
    std::string timeline = "90 event testRecordEvents {\"names\": [\"addOrb\", \"achievementEvent\", "
                           "\"taskQuestTrigger\", \"blinkMiniMap\", \"requestItem\"]}\n";
    auto r = play(61, {60});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const int id = field(60)["enemies"][0]["id"];
    timeline += hit(kill, id, "[1000]");
    r = play(kill + 200, {kill + 199}, timeline);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    Json events = json("d" + std::to_string(kill + 199) + ".json")["scene"]["recordedEvents"];
    std::vector<std::string> order;
    for (auto& e : events) {
        std::string what = e["name"];
        if (what == "achievementEvent") what += " " + e["payload"]["params"]["achievementName"].get<std::string>();
        order.push_back(what);
    }
    EXPECT_EQ(order, (std::vector<std::string>{"addOrb", "achievementEvent DUN_4_KILL_MONSTER",
                                                "achievementEvent DUN_5_KILL_SOLDIER", "taskQuestTrigger",
                                                "blinkMiniMap", "requestItem"}))
        << events.dump(1);
    ASSERT_EQ(events.size(), 6u);
    // The reports name the kind; the loot is asked for once the body is gone, removeBodyDelay later.
    EXPECT_EQ(events[1]["payload"]["params"]["enemyName"], "bandit");
    EXPECT_EQ(events[3]["payload"]["enemy"], "bandit");
    EXPECT_EQ(events[5]["payload"]["object"], "bandit");
    EXPECT_EQ(events[0]["frame"], kill);
    EXPECT_NEAR(events[5]["frame"].get<double>() - kill, frameAt(1200), 1);
}

} // namespace
