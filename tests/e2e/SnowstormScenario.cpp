// Hadjara's snowstorm, as the place table and the cardinal's fight decide it: an
// open-air section of the town lies under the storm until "Hadjara-Fight" is in
// the started-event record, and under none from then on; a hall indoors never has it.
#include "MirageRun.h"

namespace {

using Json = nlohmann::json;

class Snowstorm : public e2e::Scenario {};

TEST_F(Snowstorm, HadjarasOpenAirSectionsLieUnderTheStormUntilTheCardinalsFightHasStarted) {
    writeFile(docs() / "appSave", R"({"EulaManager": {"Agree": true}})");
    const struct {
        const char* map; // entered at its start, in its first section
        bool fightStarted;
        Json weather;
    } cases[] = {{"hadjara", false, "snowstorm"},
                 {"hadjara-residential", false, "snowstorm"},
                 {"hadjara-summit", false, "snowstorm"},
                 {"hadjara", true, nullptr},
                 {"hadjara-residential", true, nullptr},
                 {"hadjara-temple", false, nullptr},
                 {"hadjara-inventor", false, nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.map) + (c.fightStarted ? " after the fight's start" : " before the fight"));
        Json started = {{"Hadjara-Gas", true}};
        if (c.fightStarted) started["Hadjara-Fight"] = true;
        auto r = run({"--headless", "--frames", "310", "--set", "isSplashScreen=false", "--set", "gameMode=default",
                      "--set", std::string("sceneCurrent=") + c.map, "--set", "sceneType=City", "--set",
                      "startedEvent=" + Json{{"default", started}}.dump(), "--dump",
                      dumpArg(300, "d.json", "log,scene.isGameLoaded,scene.field.current,scene.Camera")});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        const auto d = json("d.json");
        ASSERT_TRUE(e2e::gameLoaded(d, c.map));
        EXPECT_EQ(d["scene"]["Camera"]["weather"], c.weather);
        EXPECT_TRUE(e2e::errorLines(d).empty()) << d["log"].dump(1);
    }
}

} // namespace
