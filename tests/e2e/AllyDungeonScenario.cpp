// The dungeon run on the Tutorial battle map with an ally: the ally comes
// beside the hero at his level with full bars and fights with its combo, its
// kills give the hero experience, the "kill" requisite met shows the clear
// banner for 10000 ms and then the clear screen with the rank of the run's
// figures; a death brings the revive offer 3000 ms after its report.
#include <cmath>
#include <map>
#include <sstream>

#include "MirageRun.h"

namespace {

using Json = nlohmann::json;

class AllyDungeon : public e2e::Scenario {
protected:
    e2e::RunResult play(int frames, const std::vector<int>& dumps, const std::string& timeline,
                        const std::string& appSave = R"({"EulaManager": {"Agree": true}})", const std::string& env = "") {
        writeFile(docs() / "appSave", appSave);
        std::vector<std::string> args{"--headless", "--seed", "7", "--set", "isSplashScreen=false", "--set",
                                      "gameMode=default", "--set", "sceneCurrent=Tutorial", "--set", "sceneType=Battle",
                                      "--frames", std::to_string(frames)};
        writeFile(file("in.txt"), timeline);
        args.insert(args.end(), {"--input", file("in.txt").string()});
        for (int f : dumps) args.insert(args.end(), {"--dump", dumpArg(f, "d" + std::to_string(f) + ".json", "log,scene")});
        return run(args, env);
    }
    Json scene(int frame) {
        auto d = json("d" + std::to_string(frame) + ".json");
        EXPECT_TRUE(e2e::errorLines(d).empty()) << "frame " << frame << ": " << d["log"].dump(1);
        return d["scene"];
    }
    static const Json* ally(const Json& s, const std::string& kind) {
        for (auto& a : s["field"]["allies"]["allies"])
            if (a["kind"] == kind) return &a;
        return nullptr;
    }
    // The first frame an event was recorded at (with a field that holds, when given).
    static int firstFrame(const Json& events, const std::string& name, const std::string& field = "") {
        for (auto& e : events)
            if (e["name"] == name && (field.empty() || e["payload"].value(field, false))) return e["frame"];
        return -1;
    }
    // The rank rules on the calculation texts of the clear: "a/b" of time, damage and rooms.
    static int rankOf(const Json& calc) {
        auto pair = [](const std::string& t) {
            std::pair<double, double> p{-1, -1};
            if (t == "--/--") return p;
            std::istringstream in(t);
            char slash;
            in >> p.first >> slash >> p.second;
            return p;
        };
        int time = 1, damage = 1, room = 1;
        if (auto [a, b] = pair(calc["time"]); b > 0)
            for (double f : {1.6, 1.4, 1.2, 1.0}) time += a <= b * f;
        if (auto [d, fifth] = pair(calc["damage"]); fifth >= 0) {
            const double full = fifth / 0.2; // the fifth is taken up to a whole number: compare within one
            for (double f : {1.5, 1.0, 0.5, 0.2}) damage += d <= std::ceil(full * f);
        }
        if (auto [n, base] = pair(calc["room"]); base > 0)
            for (int i = 1; i <= 4; ++i) room += base - 4 + i <= n;
        return static_cast<int>(std::ceil((time + damage + room) / 3.0));
    }
    // A copy of the game's data with its dungeon records edited; the environment that runs on it.
    template <class Edit>
    std::string dungeonsEdited(Edit edit) {
        editJson(copyData() / "Text" / "Dungeons.json", edit);
        return dataPrefix();
    }
    // The ids of the enemies on the field at frame 119 (the map's two bandits).
    std::vector<int> enemyIds(const std::string& env = "") {
        auto r = play(120, {119}, "", R"({"EulaManager": {"Agree": true}})", env);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        std::vector<int> ids;
        const Json s = scene(119);
        for (auto& e : s["field"]["enemies"]) ids.push_back(e["id"]);
        return ids;
    }
    static std::string kill(int frame, int id) {
        return std::to_string(frame) + " event callEnemyFunction {\"object\": " + std::to_string(id) +
               ", \"func\": \"die\", \"params\": [{\"noItems\": true}]}\n";
    }
    static constexpr const char* kRecord =
        "30 event testRecordEvents {\"names\": [\"checkDungeonProgress\", \"displayClearDungeon\", \"taskQuestTrigger\", "
        "\"addAllyHUD\", \"displayHUD\"]}\n";
};

TEST_F(AllyDungeon, TheAllyFightsBesideTheHeroAndTheKillRequisiteClearsTheRun) {
    // Jameel joins at frame 60; the two bandits are left one point each, so his blows kill them.
    std::string timeline = std::string(kRecord) + "60 event testAddParty {\"ally\": \"jameel\"}\n";
    for (int id : enemyIds())
        timeline += "62 event callEnemyFunction {\"object\": " + std::to_string(id) + ", \"func\": \"getHit\", \"params\": [13]}\n";
    auto r = play(2601, {59, 61, 2600}, timeline);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const Json events = scene(2600)["recordedEvents"];
    const int firstKill = firstFrame(events, "taskQuestTrigger");
    const int shown = firstFrame(events, "displayClearDungeon");
    int cleared = -1; // the check that met the requisite: the last before the clear screen
    for (auto& e : events)
        if (e["name"] == "checkDungeonProgress" && e["frame"].get<int>() < shown) cleared = e["frame"];
    ASSERT_GT(firstKill, 61) << events.dump();
    ASSERT_GT(shown, 0) << "the run was never cleared: " << events.dump();
    EXPECT_EQ(shown - cleared, 600) << "the banner shows for 10000 ms";
    EXPECT_EQ(firstFrame(events, "addAllyHUD"), 60);

    // The ally as it comes, then the kill, the banner and the clear screen, looked at closely.
    const int prize = shown + 210; // the counts, the stamp and its second are over
    r = play(prize + 1, {61, firstKill - 1, firstKill + 1, cleared + 2, shown - 1, shown + 1, prize}, timeline);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    Json at61 = scene(61);
    const Json* a = ally(at61, "jameel");
    ASSERT_TRUE(a) << at61["field"]["allies"].dump();
    const Json& hero = at61["field"]["player"];
    EXPECT_EQ((*a)["level"].get<int>(), hero["level"].get<int>());
    EXPECT_EQ((*a)["hp"], (*a)["fullhp"]);
    EXPECT_EQ((*a)["sp"], (*a)["fullsp"]);
    EXPECT_LE(std::abs((*a)["x"].get<double>() - hero["x"].get<double>()), 5);
    EXPECT_LE(std::abs((*a)["y"].get<double>() - hero["y"].get<double>()), 5);

    // The blow that killed was the ally's: the hero, standing still, gains the experience.
    Json before = scene(firstKill - 1), after = scene(firstKill + 1);
    EXPECT_GT(after["field"]["player"]["exp"].get<double>(), before["field"]["player"]["exp"].get<double>());
    const Json* fighting = ally(before, "jameel");
    ASSERT_TRUE(fighting);
    EXPECT_EQ((*fighting)["state"], "attack");
    EXPECT_TRUE((*fighting)["target"].is_object());

    // The banner from the met requisite until the clear screen, 10000 ms later.
    Json banner = scene(cleared + 2)["field"]["dungeon"];
    EXPECT_TRUE(banner["isFinished"].get<bool>());
    EXPECT_TRUE(banner["bannerShown"].get<bool>());
    Json last = scene(shown - 1);
    EXPECT_TRUE(last["field"]["dungeon"]["bannerShown"].get<bool>());
    EXPECT_FALSE(last["HUD"]["ClearDungeon"]["visible"].get<bool>());
    Json screen = scene(shown + 1);
    EXPECT_TRUE(screen["HUD"]["ClearDungeon"]["visible"].get<bool>());
    EXPECT_FALSE(screen["field"]["dungeon"]["bannerShown"].get<bool>());

    // The rank of the run's own figures, stamped, and kept as the world map's best.
    const Json result = screen["field"]["dungeon"]["result"];
    const int rank = result["score"]["rank"];
    EXPECT_EQ(rank, rankOf(result["calculation"])) << result.dump();
    EXPECT_EQ(screen["field"]["dungeon"]["bestRanks"]["Tutorial"], rank);
    Json stamped = scene(prize)["HUD"]["ClearDungeon"];
    static const char* letters[] = {"D", "C", "B", "A", "S"};
    EXPECT_EQ(stamped["stamp"], letters[rank - 1]) << stamped.dump();
    EXPECT_EQ(stamped["step"], "prize-start");
}

TEST_F(AllyDungeon, TheAllyFollowsTheHeroAcrossTheRoomAndSettlesBesideHim) {
    // The room emptied first (the bandits, then the scorpion they call), the run kept open.
    std::string timeline = "30 event debugDungeon {\"cancel\": true}\n";
    for (int id : enemyIds()) timeline += kill(120, id);
    auto r = play(211, {210}, timeline);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const Json emptied = scene(210);
    for (auto& e : emptied["field"]["enemies"])
        if (e["willRemoved"] == false) timeline += kill(220, e["id"]);
    timeline += "240 event testAddParty {\"ally\": \"jameel\"}\n"
                "300 event testPlacePlayer {\"x\": 880, \"y\": 480}\n";
    std::vector<int> dumps;
    for (int f = 299; f <= 900; f += 6) dumps.push_back(f);
    r = play(901, dumps, timeline);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    Json before = scene(299);
    ASSERT_TRUE(ally(before, "jameel"));
    EXPECT_TRUE(before["field"]["enemies"].empty() || before["field"]["enemies"][0]["willRemoved"] == true)
        << before["field"]["enemies"].dump();
    const double startX = (*ally(before, "jameel"))["x"];
    bool followed = false;
    Json last;
    for (int f : dumps) {
        last = scene(f);
        const Json* a = ally(last, "jameel");
        ASSERT_TRUE(a) << f;
        followed = followed || (*a)["state"] == "follow";
    }
    EXPECT_TRUE(followed) << "the hero 540 units away is followed";
    const Json& a = *ally(last, "jameel");
    const Json& hero = last["field"]["player"];
    EXPECT_GT(a["x"].get<double>() - startX, 300) << a.dump();
    EXPECT_LE(std::abs(a["x"].get<double>() - hero["x"].get<double>()), 200) << a.dump();
    EXPECT_LE(std::abs(a["y"].get<double>() - hero["y"].get<double>()), 200) << a.dump();
    EXPECT_EQ(a["state"], "idle") << "settled beside him";
}

TEST_F(AllyDungeon, EnemiesSweptByTheClearAreNoKillsForTheQuests) {
    // The first bandit to fall is the run's boss.
    const std::string env = dungeonsEdited([](Json& d) {
        d["Tutorial"]["requisiteType"] = "boss";
        d["Tutorial"]["requisite"] = {{"boss", "bandit"}};
    });
    const auto ids = enemyIds(env);
    ASSERT_EQ(ids.size(), 2u);
    const std::string timeline = std::string(kRecord) + kill(120, ids[0]);
    auto r = play(901, {900}, timeline, R"({"EulaManager": {"Agree": true}})", env);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    Json s = scene(900);
    EXPECT_TRUE(s["field"]["dungeon"]["result"].is_object()) << "the boss's fall clears the run: " << s["field"]["dungeon"].dump();
    int kills = 0;
    for (auto& e : s["recordedEvents"]) kills += e["name"] == "taskQuestTrigger" && e["payload"].value("category", "") == "kill";
    EXPECT_EQ(kills, 1) << "only the boss counts: " << s["recordedEvents"].dump();
    for (auto& e : s["field"]["enemies"]) EXPECT_TRUE(e["willRemoved"].get<bool>() || e["hp"] == 0) << e.dump();
}

// The hero stands still until the bandits kill him; then the offer.
class DeathAndRevive : public AllyDungeon {
protected:
    static constexpr const char* kWallet = R"({"EulaManager": {"Agree": true}, "IAPPManager": {"ruby": 10}})";
    // Saved at frame 50 (the slot "load" takes), the events recorded from frame 30.
    const std::string prefix = "30 event testRecordEvents {\"names\": [\"checkDungeonProgress\"]}\n"
                               "50 event saveAll {\"slot\": 1}\n";
    // The frame of the death report.
    int death(const std::string& env = "") {
        auto r = play(9001, {9000}, prefix, kWallet, env);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        return firstFrame(scene(9000)["recordedEvents"], "checkDungeonProgress", "playerIsDead");
    }
    static const Json* button(const Json& popUp, const std::string& id) {
        for (auto& b : popUp["buttons"])
            if (b["id"] == id) return &b;
        return nullptr;
    }
    static std::string at(int frame, const std::string& what) { return std::to_string(frame) + " " + what + "\n"; }
};

TEST_F(DeathAndRevive, TheOfferComesThreeSecondsAfterTheReportAndRubiesReviveTheHero) {
    const int dead = death();
    ASSERT_GT(dead, 0);
    // Gold dropped while he lies dead (after the report, so the fight is the same).
    const std::string drop = at(dead + 5, "event requestItem {\"object\": \"bandit\", \"x\": 250, \"y\": 300, \"level\": 2, \"goldOnly\": true}");
    const int offer = dead + 180; // 3000 ms
    auto r = play(offer + 3, {dead - 1, offer - 2, offer + 2}, prefix + drop, kWallet);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_FALSE(scene(offer - 2)["HUD"]["PopUp"]["open"].get<bool>());
    Json popUp = scene(offer + 2)["HUD"]["PopUp"];
    ASSERT_EQ(popUp["kind"], "revive-confirmation") << popUp.dump();
    const Json* ruby = button(popUp, "ruby");
    ASSERT_TRUE(ruby) << popUp.dump();
    EXPECT_EQ((*ruby)["label"], "7 Ruby") << "the offer says what it costs";
    ASSERT_FALSE(scene(offer + 2)["DroppedItemManager"]["drops"].empty());

    // "ruby": paid, the drops gone, full HP and SP, and the time dead left out of the run.
    const int tap = offer + 20, back = tap + 300;
    std::ostringstream t;
    t << tap << " tap " << (*ruby)["x"].get<double>() << " " << (*ruby)["y"].get<double>() << "\n";
    r = play(back + 1, {dead - 1, back}, prefix + drop + t.str(), kWallet);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    Json before = scene(dead - 1), after = scene(back);
    const Json& hero = after["field"]["player"];
    EXPECT_EQ(hero["hp"], hero["fullHp"]);
    EXPECT_EQ(hero["sp"], hero["fullSp"]);
    EXPECT_NE(hero["creatureState"], "die");
    EXPECT_TRUE(after["DroppedItemManager"]["drops"].empty());
    EXPECT_FALSE(after["field"]["dungeon"]["isRevive"].get<bool>());
    const double runTime = after["field"]["dungeon"]["timeMs"].get<double>() - before["field"]["dungeon"]["timeMs"].get<double>();
    const double wall = (back - (dead - 1)) * 1000.0 / 60;
    EXPECT_LT(runTime, wall - 3000) << "the time from the death to the revive is not run time";
    // The revive is paid at once in what the player holds, in the app-wide save at the next commit (a save, a town, the clear).
    EXPECT_EQ(after["IAPPManager"]["shown"], 3);
    const Json app = nlohmann::json::parse(e2e::slurp(docs() / "appSave"));
    EXPECT_EQ(app["IAPPManager"]["ruby"], 10);
}

TEST_F(DeathAndRevive, TooFewRubiesRefuseTheOfferWithItsMessageAndSpendNothing) {
    const int dead = death();
    ASSERT_GT(dead, 0);
    const std::string poor = R"({"EulaManager": {"Agree": true}, "IAPPManager": {"ruby": 3}})";
    const int offer = dead + 180;
    auto r = play(offer + 3, {offer + 2}, prefix, poor);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const Json offered = scene(offer + 2)["HUD"]["PopUp"];
    const Json* ruby = button(offered, "ruby");
    ASSERT_TRUE(ruby) << offered.dump();
    // The refusal says why; closing it brings the offer back, the hero still down.
    const int tap = offer + 20, said = tap + 30;
    std::ostringstream t;
    t << tap << " tap " << (*ruby)["x"].get<double>() << " " << (*ruby)["y"].get<double>() << "\n";
    r = play(said + 1, {said}, prefix + t.str(), poor);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    Json refused = scene(said);
    const Json& popUp = refused["HUD"]["PopUp"];
    EXPECT_NE(popUp["kind"], "revive-confirmation") << popUp.dump();
    std::string text = popUp.value("text", "");
    std::erase(text, '\n'); // as wrapped on the pop-up
    EXPECT_EQ(text, "Reviving needs at least 7 rubies, but you only have 3.") << popUp.dump();
    EXPECT_EQ(refused["field"]["player"]["creatureState"], "die");
    const Json* ok = nullptr;
    for (auto& b : popUp["buttons"]) ok = &b;
    ASSERT_TRUE(ok) << popUp.dump();
    const int close = said + 10, back = close + 30;
    t << close << " tap " << (*ok)["x"].get<double>() << " " << (*ok)["y"].get<double>() << "\n";
    r = play(back + 1, {back}, prefix + t.str(), poor);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(scene(back)["HUD"]["PopUp"]["kind"], "revive-confirmation");
    const Json app = nlohmann::json::parse(e2e::slurp(docs() / "appSave"));
    EXPECT_EQ(app["IAPPManager"]["ruby"], 3);
}

TEST_F(DeathAndRevive, ADeathOnABattleMapWithoutADungeonRecordIsOfferedTooAndTakesNoRun) {
    const std::string env = dungeonsEdited([](Json& d) { d.erase("Tutorial"); });
    const int dead = death(env);
    ASSERT_GT(dead, 0);
    const int offer = dead + 180;
    auto r = play(offer + 3, {offer - 2, offer + 2}, prefix, kWallet, env);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_FALSE(scene(offer - 2)["HUD"]["PopUp"]["open"].get<bool>());
    Json s = scene(offer + 2);
    EXPECT_EQ(s["HUD"]["PopUp"]["kind"], "revive-confirmation") << s["HUD"]["PopUp"].dump();
    EXPECT_FALSE(s["field"]["dungeon"]["isActive"].get<bool>()) << "no record, no run";
}

TEST_F(DeathAndRevive, LoadOpensTheLoadPageWhereASlotLoadsOverTheFallenHero) {
    const int dead = death();
    ASSERT_GT(dead, 0);
    const int offer = dead + 180, choose = offer + 20, shown = choose + 20;
    // The back key answers "load" on the offer: the pause menu opens on the load page alone.
    const std::string load = prefix + at(choose, "key back");
    auto r = play(shown + 1, {shown}, load, kWallet);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    Json s = scene(shown);
    ASSERT_TRUE(s["isGameLoaded"].get<bool>());
    EXPECT_EQ(s["field"]["player"]["creatureState"], "die");
    const Json& system = s["HUD"]["PauseMenu"]["pages"]["System"];
    ASSERT_EQ(s["HUD"]["PauseMenu"]["open"], true);
    EXPECT_EQ(system["currentMenu"], "load");
    EXPECT_EQ(system["load"]["visible"], true);
    for (auto& m : system["menus"]) EXPECT_EQ(m["listening"], false) << "a dead hero only loads: " << m.dump();
    const Json slot1 = system["load"]["cards"][1];
    ASSERT_EQ(slot1["filled"], true) << slot1.dump();
    auto tapOn = [](int frame, const Json& xy) {
        std::ostringstream t;
        t << frame << " tap " << xy["x"].get<double>() << " " << xy["y"].get<double>() << "\n";
        return t.str();
    };

    // Closed without loading: the offer comes back at once, the hero still down.
    r = play(shown + 11, {shown + 10}, load + at(shown + 2, "key back"), kWallet);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    s = scene(shown + 10);
    EXPECT_EQ(s["HUD"]["PauseMenu"]["open"], false);
    EXPECT_EQ(s["HUD"]["PopUp"]["kind"], "revive-confirmation") << s["HUD"]["PopUp"].dump();
    EXPECT_EQ(s["field"]["player"]["creatureState"], "die");

    // The card, then "yes": the dark field is let go and the hero of the slot saved at frame 50 stands.
    const int ask = shown + 2, yes = ask + 10, loaded = yes + 200;
    r = play(yes, {yes - 1}, load + tapOn(ask, slot1), kWallet);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const Json asked = scene(yes - 1)["HUD"]["PopUp"];
    const Json* ok = button(asked, "yes");
    ASSERT_TRUE(ok) << asked.dump();
    r = play(loaded + 1, {loaded}, load + tapOn(ask, slot1) + tapOn(yes, *ok), kWallet);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    s = scene(loaded);
    const Json& hero = s["field"]["player"];
    EXPECT_EQ(hero["hp"], hero["fullHp"]);
    EXPECT_NE(hero["creatureState"], "die");
    EXPECT_FALSE(s["HUD"]["PopUp"]["open"].get<bool>());
    EXPECT_EQ(s["HUD"]["PauseMenu"]["open"], false);
    EXPECT_FALSE(s["field"]["dungeon"]["isRevive"].get<bool>());
    EXPECT_TRUE(s["field"]["dungeon"]["isActive"].get<bool>()) << "a fresh run on the loaded map";
    EXPECT_FALSE(s["field"]["dungeon"]["isPaused"].get<bool>());
}

} // namespace
