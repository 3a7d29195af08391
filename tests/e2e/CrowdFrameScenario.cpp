// The frame cost of a crowd as the game reports it through the probe, beside
// the benchmarks that weigh the same frames (GameFrameBench.cpp, which checks
// that the two agree): 1,000 scorpions spawned burned, poisoned and hastened on
// the tutorial battle, and 1,000 of the map's own enemies round a striking
// hero. Timings are the benchmarks' to judge; here the figures must be there,
// be of the frames asked, and be the figures of a whole crowd.
#include "MirageRun.h"
#include "CrowdSetUp.h"

namespace {

using Json = nlohmann::json;

class CrowdFrame : public e2e::Scenario {
protected:
    static constexpr long kAt = 540; // the probe's window: the 240 frames before

    Json play(const std::string& timeline, const std::string& parts, const std::string& prefix = "") {
        writeFile(docs() / "appSave", R"({"EulaManager": {"Agree": true}})");
        writeFile(file("in.txt"), timeline);
        auto r = run({"--headless", "--seed", "7", "--set", "isSplashScreen=false", "--set", "gameMode=default", "--set",
                      "sceneCurrent=Tutorial", "--set", "sceneType=Battle", "--input", file("in.txt").string(), "--frames",
                      std::to_string(kAt + 1), "--dump", dumpArg(kAt, "d.json", "cost,log,scene.isGameLoaded," + parts)},
                     prefix);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        return json("d.json");
    }

    static void expectSaneWindow(const Json& cost) {
        const auto& w = cost["recent"];
        ASSERT_TRUE(w.is_object()) << cost.dump();
        EXPECT_EQ(w["frames"], 240);
        const double lo = w["minMs"], mid = w["medianMs"], mean = w["meanMs"], hi = w["maxMs"];
        EXPECT_GT(lo, 0);
        EXPECT_LE(lo, mid);
        EXPECT_LE(mid, hi);
        EXPECT_LE(lo, mean);
        EXPECT_LE(mean, hi);
        EXPECT_LE(hi, cost["worstMs"].get<double>());
        // The whole run's frames count beside the window: the window is of its late frames.
        EXPECT_EQ(cost["frames"], kAt);
    }
};

TEST_F(CrowdFrame, AThousandCreaturesWithThreeStatusesReportTheirFrames) {
    auto d = play(crowd::statusCrowdTimeline(1000, kAt), "scene.testCreatures");
    ASSERT_TRUE(e2e::gameLoaded(d));
    EXPECT_TRUE(e2e::errorLines(d).empty()) << e2e::errorLines(d)[0];
    const auto& all = d["scene"]["testCreatures"];
    ASSERT_EQ(all.size(), 1000u);
    for (const auto& c : {all[0], all[999]}) {
        const auto& on = c["statuses"];
        for (const char* s : {"burned", "poisoned", "hastened"})
            EXPECT_NE(std::find(on.begin(), on.end(), s), on.end()) << s << " on " << c.dump();
    }
    expectSaneWindow(d["cost"]);
}

TEST_F(CrowdFrame, AThousandOfTheMapsEnemiesRoundTheHeroReportTheirFrames) {
    ASSERT_TRUE(crowd::writeCrowdMap(copyData(), 1000));
    auto d = play(crowd::battleTimeline(kAt), "scene.field.enemies,scene.field.current,scene.field.physics", dataPrefix());
    ASSERT_TRUE(e2e::gameLoaded(d, "Tutorial"));
    EXPECT_TRUE(e2e::errorLines(d).empty()) << e2e::errorLines(d)[0];
    // The hero's blows fell a few of those round him; the crowd stands.
    const size_t left = d["scene"]["field"]["enemies"].size();
    EXPECT_LT(left, 1000u);
    EXPECT_GT(left, 900u);
    expectSaneWindow(d["cost"]);
    // The physics' weight in the last step: every standing enemy's fixtures among the proxies,
    // the crowd pressed together in pairs, some of them touching.
    const auto& physics = d["scene"]["field"]["physics"];
    ASSERT_TRUE(physics.is_object()) << d["scene"]["field"].dump().substr(0, 200);
    EXPECT_GE(physics.value("proxies", 0L), static_cast<long>(left));
    EXPECT_GE(physics.value("bodies", 0L), static_cast<long>(left));
    EXPECT_GT(physics.value("touching", 0L), 0);
    EXPECT_GE(physics.value("pairs", 0L), physics.value("touching", 0L));
    EXPECT_LE(physics.value("awake", 0L), physics.value("bodies", 0L));
    // Each hit body rides on its creature's shadow: one Box2D body a creature, its two
    // fixtures among the proxies, and none set in place by the game's follow.
    EXPECT_LT(physics.value("bodies", 0L), static_cast<long>(left) + 100);
    EXPECT_GE(physics.value("proxies", 0L), 2 * static_cast<long>(left));
    EXPECT_LT(physics.value("teleported", 0L), 10);
}

} // namespace
