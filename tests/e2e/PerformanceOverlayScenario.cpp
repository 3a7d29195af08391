// The developers' performance overlay, shown by the minimap's developer panel
// on the tutorial battle: the frame rate with its lowest, the memory figures
// and the running dungeon timer.
#include "MirageRun.h"

namespace {

using Json = nlohmann::json;

class PerformanceOverlay : public e2e::Scenario {};

TEST_F(PerformanceOverlay, TheDeveloperPanelShowsRatesMemoryAndTheDungeonTimer) {
    writeFile(docs() / "appSave", R"({"EulaManager": {"Agree": true}})");
    auto r = run({"--headless", "--set", "isSplashScreen=false", "--set", "gameMode=default", "--set",
                  "sceneCurrent=Tutorial", "--set", "sceneType=Battle", "--set", "isMiniMapCheat=true", "--frames", "300",
                  "--dump", dumpArg(299, "d.json", "scene.isGameLoaded,scene.HUD")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto d = json("d.json");
    ASSERT_TRUE(e2e::gameLoaded(d));
    const auto& minimap = d["scene"]["HUD"]["MiniMap"];
    ASSERT_EQ(minimap["cheat"], true);
    ASSERT_TRUE(minimap.contains("performance")) << minimap.dump();
    const auto& p = minimap["performance"];
    // Headless frames are 1000/60 ms apart: 59 or 60 a second, averaged over the last 40.
    const std::string rate = p["framerate"];
    EXPECT_TRUE(rate == "FPS: 59(min: 59)" || rate == "FPS: 60(min: 59)" || rate == "FPS: 59(min: 60)" ||
                rate == "FPS: 60(min: 60)")
        << rate;
    EXPECT_EQ(p["memory"].get<std::string>().rfind("Mem: ", 0), 0u);
    EXPECT_FALSE(p["code"].get<std::string>().empty());
    EXPECT_EQ(p["timeVisible"], true);
    EXPECT_EQ(p["time"].get<std::string>().rfind("Time : ", 0), 0u) << p["time"];
}

} // namespace
