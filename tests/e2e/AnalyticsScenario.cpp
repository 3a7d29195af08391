// Usage analytics against a local HTTP collector of the test's own that
// records every report: a new game's opening sends its screens and story
// events in story order, the installation's counters carry over to the next
// start, and a collector that is slow holds no frame.
#include <algorithm>
#include <filesystem>
#include <fstream>

#include "MirageRun.h"

#include "LocalHttpServer.h"
#include "Playthrough.h"

namespace {

using Json = nlohmann::json;

class Analytics : public e2e::Scenario {
protected:
    Json start(int frames, const std::string& mode = "new-game") {
        writeFile(docs() / "appSave", e2e::slurp(docs() / "appSave").empty() ? R"({"EulaManager": {"Agree": true}})"
                                                                             : e2e::slurp(docs() / "appSave"));
        auto r = run({"--headless", "--set", "isSplashScreen=false", "--set", "gameMode=" + mode, "--set",
                      "analyticsCollectorURL=http://127.0.0.1:" + std::to_string(collector.port()) + "/collect",
                      "--frames", std::to_string(frames), "--dump",
                      dumpArg(frames - 1, "d.json", "log,currentScene,scene.isGameLoaded,scene.GoogleAnalytic")});
        EXPECT_EQ(r.exitCode, 0) << r.err;
        return json("d.json");
    }
    // The reports the collector got, each as "screen NAME" or "event CATEGORY ACTION LABEL VALUE".
    std::vector<std::string> reports() {
        std::vector<std::string> out;
        for (auto& body : collector.bodies("/collect")) {
            auto j = Json::parse(body, nullptr, false);
            if (j.is_discarded()) {
                out.push_back("not JSON: " + body);
                continue;
            }
            if (j["type"] == "screen") out.push_back("screen " + j["screenName"].get<std::string>());
            else
                out.push_back("event " + j["category"].get<std::string>() + " " + j["action"].get<std::string>() + " " +
                              j["label"].get<std::string>() + " " + std::to_string(j["value"].get<long long>()));
        }
        return out;
    }
    static std::vector<std::string> starting(const std::vector<std::string>& all, const std::string& prefix) {
        std::vector<std::string> out;
        for (auto& r : all)
            if (r.rfind(prefix, 0) == 0) out.push_back(r);
        return out;
    }
    // A fresh installation started on a map with a timeline; the dump of `frame`
    // and the reports this run sent.
    std::pair<Json, std::vector<std::string>> onMap(const std::string& map, const std::string& type,
                                                    const std::string& timeline, int frame) {
        std::filesystem::remove_all(docs());
        std::filesystem::create_directories(docs());
        std::ofstream(docs() / "EulaVersion.txt", std::ios::binary) << kStoredEulaVersion;
        writeFile(docs() / "appSave", R"({"EulaManager": {"Agree": true}, "IAPPManager": {"ruby": 10}})");
        writeFile(file("in.txt"), timeline);
        const std::size_t before = reports().size();
        auto r = run({"--headless", "--seed", "7", "--set", "isSplashScreen=false", "--set", "gameMode=default", "--set",
                      "sceneCurrent=" + map, "--set", "sceneType=" + type, "--set", "skipDialogs=true", "--set",
                      "analyticsCollectorURL=http://127.0.0.1:" + std::to_string(collector.port()) + "/collect",
                      "--input", file("in.txt").string(), "--frames", std::to_string(frame + 1), "--dump",
                      dumpArg(frame, "d.json", "log,scene")});
        EXPECT_EQ(r.exitCode, 0) << r.err;
        auto all = reports();
        all.erase(all.begin(), all.begin() + static_cast<long>(before));
        return {json("d.json"), starting(all, "event ")};
    }
    static std::string tapOn(int frame, const Json& popUp, const std::string& id) {
        for (auto& b : popUp["buttons"])
            if (b["id"] == id)
                return std::to_string(frame) + " tap " + b["x"].dump() + " " + b["y"].dump() + "\n";
        ADD_FAILURE() << "no button " << id << " in " << popUp.dump();
        return "";
    }
    testsupport::LocalHttpServer collector;
};

TEST_F(Analytics, ANewGameReportsItsScreensAndStoryEventsInStoryOrderAndTheNextStartIsNoFirstPlay) {
    collector.set("/collect", {"ok", 200, 0});
    auto d = start(900);
    ASSERT_TRUE(e2e::gameLoaded(d)) << d["log"].dump(1);
    ASSERT_EQ(d["scene"]["GoogleAnalytic"]["on"], true);
    auto first = reports();
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first.front(), "screen 001-Game Start-first");
    auto events = starting(first, "event event start ");
    ASSERT_GE(events.size(), 1u) << ::testing::PrintToString(first);
    EXPECT_EQ(events.front(), "event event start 001-Tutorial-Walk 1");
    // Numbered labels sort as the story runs.
    EXPECT_TRUE(std::is_sorted(events.begin(), events.end())) << ::testing::PrintToString(events);
    // A story event's start is also a screen, numbered in the screen order.
    EXPECT_NE(std::find(first.begin(), first.end(), "screen 008-Tutorial-Walk-first"), first.end())
        << ::testing::PrintToString(first);

    auto again = start(900);
    ASSERT_TRUE(e2e::gameLoaded(again));
    auto second = reports();
    second.erase(second.begin(), second.begin() + static_cast<long>(first.size()));
    ASSERT_FALSE(second.empty());
    EXPECT_EQ(second.front(), "screen 001-Game Start");
    EXPECT_TRUE(starting(second, "event event start 001-Tutorial-Walk").empty())
        << "the first start of an event is reported once an installation";
}

TEST_F(Analytics, ASlowCollectorHoldsNoFrame) {
    collector.set("/collect", {"ok", 200, 4000});
    auto d = start(240, "default");
    ASSERT_TRUE(e2e::gameLoaded(d)) << d["log"].dump(1);
    const auto& a = d["scene"]["GoogleAnalytic"];
    EXPECT_GE(a["inFlight"].get<int>(), 1) << "the frames waited for the collector";
    EXPECT_EQ(a["sent"], 0);
}

// The tutorial played as the story playthrough plays it, from New Game by taps
// and keys: its story events reach the collector in the order they start, each
// numbered in the event order (an event that the order does not name is 999),
// each also a screen numbered in the screen order, and the tutorial's battle
// reports its dungeon's starts and clears.
TEST_F(Analytics, ATutorialPlayReportsItsScreensEventsAndDungeonInStoryOrder) {
    collector.set("/collect", {"ok", 200, 0});
    const auto chains = e2e::readPlaythrough(std::string(MIRAGE_SOURCE_DIR) + "/tests/e2e/Playthrough.txt");
    ASSERT_FALSE(chains.empty());
    const auto& tutorial = chains[0];
    writeFile(docs() / "appSave", R"({"EulaManager": {"Agree": true}})");
    writeFile(file("in.txt"), tutorial.timeline("1"));
    auto r = run({"--headless", "--frames", std::to_string(tutorial.end + 1), "--set", "isSplashScreen=false", "--set",
                  "gameMode=menu", "--set", "lang=1", "--set",
                  "analyticsCollectorURL=http://127.0.0.1:" + std::to_string(collector.port()) + "/collect", "--input",
                  file("in.txt").string(), "--dump",
                  dumpArg(tutorial.end, "end.json", "log,scene.isGameLoaded,scene.GoogleAnalytic,scene.EventManager.startedThisRun")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto d = json("end.json");
    ASSERT_TRUE(e2e::gameLoaded(d)) << d["log"].dump(1);
    ASSERT_EQ(d["scene"]["GoogleAnalytic"]["on"], true);
    EXPECT_EQ(d["scene"]["EventManager"]["startedThisRun"],
              Json::array({"Tutorial-Walk", "Tutorial-Fight", "Tutorial-Fight-End", "Tutorial-Potion", "Tutorial-Potion-End",
                           "Tutorial-Split-Tutorial-Dagger", "Get-Dagger"}))
        << "the tutorial as the playthrough plays it";

    const auto all = reports();
    EXPECT_EQ(starting(all, "event event "),
              (std::vector<std::string>{"event event start 001-Tutorial-Walk 1", "event event start 002-Tutorial-Fight 1",
                                        "event event start 999-Tutorial-Fight-End 1", "event event start 003-Tutorial-Potion 1",
                                        "event event start 004-Tutorial-Potion-End 1",
                                        "event event start 005-Tutorial-Split-Tutorial-Dagger 1",
                                        "event event start 006-Get-Dagger 1"}));
    EXPECT_EQ(starting(all, "screen "),
              (std::vector<std::string>{"screen 001-Game Start-first", "screen 002-Show EULA-first", "screen 006-New Game-first",
                                        "screen 008-Tutorial-Walk-first", "screen 009-Tutorial-Fight-first",
                                        "screen 999-Tutorial-Fight-End-first", "screen 010-Tutorial-Potion-first",
                                        "screen 011-Tutorial-Potion-End-first",
                                        "screen 012-Tutorial-Split-Tutorial-Dagger-first", "screen 013-Get-Dagger-first"}));
    // Screens and events interleave as the story runs.
    auto at = [&](const std::string& what) { return std::find(all.begin(), all.end(), what) - all.begin(); };
    EXPECT_LT(at("event event start 001-Tutorial-Walk 1"), at("screen 009-Tutorial-Fight-first"));
    EXPECT_LT(at("screen 012-Tutorial-Split-Tutorial-Dagger-first"), at("event event start 006-Get-Dagger 1"));

    // The tutorial's battle: each of its sections starts the run, the first start and the first clear once.
    const auto dungeon = starting(all, "event dungeon ");
    ASSERT_GE(dungeon.size(), 4u) << ::testing::PrintToString(all);
    EXPECT_EQ(dungeon[0], "event dungeon start 001-Tutorial 1");
    EXPECT_EQ(dungeon[1], "event dungeon start-first 001-Tutorial 1");
    EXPECT_EQ(std::count(dungeon.begin(), dungeon.end(), "event dungeon start-first 001-Tutorial 1"), 1);
    EXPECT_EQ(std::count(dungeon.begin(), dungeon.end(), "event dungeon complete-first 001-Tutorial 1"), 1);
    EXPECT_GE(std::count(dungeon.begin(), dungeon.end(), "event dungeon complete 001-Tutorial 1"), 1);
    EXPECT_LT(at("event dungeon start-first 001-Tutorial 1"), at("event dungeon complete-first 001-Tutorial 1"));
    EXPECT_LT(at("event event start 002-Tutorial-Fight 1"), at("event dungeon complete-first 001-Tutorial 1"))
        << "the first fight's clear";
}

// A death in a dungeon, the rubies paid to revive, a djinn summoned: each is
// reported by its owner as it happens (the djinn's use is counted, and sent as
// its share of the summons when the story reaches a milestone).
TEST_F(Analytics, ADeathItsReviveAndADjinnsUseAreReportedWhenTheyHappen) {
    collector.set("/collect", {"ok", 200, 0});
    const std::string falls = "31 event testSetPlayerStatus {\"hp\": 1}\n"; // the bandits' first blow fells him
    auto [offered, early] = onMap("Tutorial", "Battle", falls, 500);
    ASSERT_TRUE(e2e::gameLoaded(offered, "Tutorial")) << offered["log"].dump(1);
    ASSERT_EQ(offered["scene"]["HUD"]["PopUp"]["kind"], "revive-confirmation") << offered["scene"]["HUD"]["PopUp"].dump();
    EXPECT_EQ(early, (std::vector<std::string>{"event dungeon start 001-Tutorial 1", "event dungeon start-first 001-Tutorial 1",
                                               "event death die 001-010 1", "event dungeon die 001-Tutorial 1",
                                               "event dungeon die-first 001-Tutorial 1"}));

    const std::string rest = tapOn(510, offered["scene"]["HUD"]["PopUp"], "ruby") +
                             "900 event debugDjinn {\"grant\": [\"ziv\"], \"slots\": [\"ziv\"], \"soul\": 100}\n"
                             "901 event summonDjinn {\"target\": 1, \"isStart\": true}\n"
                             // The story's first milestone, as its start reports it.
                             "1200 event trackEventStart {\"eventName\": \"Mayor-End\"}\n";
    auto [after, sent] = onMap("Tutorial", "Battle", falls + rest, 1300);
    ASSERT_TRUE(e2e::gameLoaded(after, "Tutorial"));
    EXPECT_NE(after["scene"]["field"]["player"]["creatureState"], "die") << "revived";
    EXPECT_EQ(sent, (std::vector<std::string>{
                        "event dungeon start 001-Tutorial 1", "event dungeon start-first 001-Tutorial 1",
                        "event death die 001-010 1", "event dungeon die 001-Tutorial 1",
                        "event dungeon die-first 001-Tutorial 1", "event death revive 001-010 1",
                        "event death-time revive 001-0-30-minutes 1", "event event start 062-Mayor-End 1",
                        "event djinn-use-rate 001-ziv 001-Mayor-End 100", "event djinn-use-count 001-ziv 001-Mayor-End 1"}));
}

// A merchant's piece bought by its own confirmation is reported with its tier.
TEST_F(Analytics, APieceBoughtFromAMerchantIsReportedWithItsTier) {
    collector.set("/collect", {"ok", 200, 0});
    // The dirk dragged from the merchant's first row onto an empty bag slot.
    const std::string shop = "35 event acquireGold {\"quantity\": 500}\n"
                             "40 event testOpenShop {\"shop\": \"goltas-Armadillo\"}\n";
    auto [open, none] = onMap("Test-Town", "City", shop, 45);
    ASSERT_TRUE(e2e::gameLoaded(open, "Test-Town")) << open["log"].dump(1);
    const Json& menu = open["scene"]["HUD"]["PauseMenu"];
    Json dirk, empty;
    for (auto& slot : menu["shopSlot"]["slots"])
        if (slot["item"].is_object() && slot["item"]["name"] == "dirk") dirk = slot;
    for (auto& slot : menu["itemSlot"]["slots"])
        if (!slot["item"].is_object() && empty.is_null()) empty = slot;
    ASSERT_TRUE(dirk.is_object() && empty.is_object()) << menu.dump();
    auto at = [](int frame, const char* what, const Json& slot) {
        return std::to_string(frame) + " " + what + " " + slot["x"].dump() + " " + slot["y"].dump() + "\n";
    };
    const std::string drag = at(50, "touch-began", dirk) + at(53, "touch-moved", empty) + at(55, "touch-ended", empty);
    auto [asked, before] = onMap("Test-Town", "City", shop + drag, 60);
    ASSERT_EQ(asked["scene"]["HUD"]["PopUp"]["kind"], "confirmation") << asked["scene"]["HUD"]["PopUp"].dump();
    EXPECT_TRUE(starting(before, "event shop ").empty()) << "nothing before the purchase";
    auto [bought, sent] = onMap("Test-Town", "City", shop + drag + tapOn(65, asked["scene"]["HUD"]["PopUp"], "yes"), 75);
    ASSERT_TRUE(e2e::gameLoaded(bought, "Test-Town"));
    EXPECT_EQ(starting(sent, "event shop "), std::vector<std::string>{"event shop buy w-02-dirk 1"});
}

} // namespace
