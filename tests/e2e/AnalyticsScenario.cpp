// Usage analytics against a local HTTP collector of the test's own that
// records every report: a new game's opening sends its screens and story
// events in story order, the installation's counters carry over to the next
// start, and a collector that is slow holds no frame.
#include "MirageRun.h"

#include "LocalHttpServer.h"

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

} // namespace
