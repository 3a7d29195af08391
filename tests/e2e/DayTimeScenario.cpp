// The day-time tint on screen: a map at noon and at night, drawn headless.
#include "MirageRun.h"
#include "Picture.h"

namespace {

namespace fs = std::filesystem;

struct Mean {
    double r = 0, g = 0, b = 0;
};

// The mean colour of a screenshot.
Mean meanColor(const fs::path& png) {
    Mean m;
    const e2e::Picture pic = e2e::readPicture(png);
    const long n = static_cast<long>(pic.w) * pic.h;
    for (int y = 0; y < pic.h; ++y)
        for (int x = 0; x < pic.w; ++x) {
            const Uint8* p = pic.at(x, y);
            m.r += p[0];
            m.g += p[1];
            m.b += p[2];
        }
    if (n) m.r /= n, m.g /= n, m.b /= n;
    return m;
}

class DayTimeScenario : public e2e::Scenario {
protected:
    e2e::RunResult shoot(const std::string& map, const std::string& period, const std::string& name) {
        writeFile(docs() / "appSave", R"({"EulaManager": {"Agree": true}})");
        return run({"--headless", "--frames", "200", "--seed", "3", "--set", "isSplashScreen=false", "--set",
                    "gameMode=default", "--set", "sceneCurrent=" + map, "--set", "sceneType=Battle", "--set",
                    "period=" + period, "--screenshot", "190:" + file(name + ".png").string(), "--dump",
                    dumpArg(190, name + ".json")});
    }
};

TEST_F(DayTimeScenario, TutorialIsLampLitAndAnUnlitMapDarkensAtNight) {
    for (auto [map, period] : {std::pair{"Tutorial", "noon"}, {"Tutorial", "night"}, {"Tutorial-soul", "noon"},
                               {"Tutorial-soul", "night"}}) {
        auto r = shoot(map, period, std::string(map) + "-" + period);
        ASSERT_EQ(r.exitCode, 0) << r.err;
    }
    auto tutorialNight = json("Tutorial-night.json");
    EXPECT_TRUE(e2e::errorLines(tutorialNight).empty()) << tutorialNight["log"].dump(1);
    auto& day = tutorialNight["scene"]["DayTime"];
    EXPECT_EQ(day["lastPeriod"], "night");
    EXPECT_TRUE(day["hasLamp"].get<bool>());
    EXPECT_EQ(day["tint"]["r"], 1); // lamps: the night is not darkened
    EXPECT_EQ(json("Tutorial-noon.json")["scene"]["DayTime"]["lastPeriod"], "noon");

    auto unlit = json("Tutorial-soul-night.json")["scene"]["DayTime"];
    EXPECT_FALSE(unlit["hasLamp"].get<bool>());
    EXPECT_NEAR(unlit["tint"]["r"].get<double>(), 0.33, 1e-9);
    EXPECT_NEAR(unlit["tint"]["g"].get<double>(), 0.6, 1e-9);
    EXPECT_NEAR(unlit["Player"]["r"].get<double>(), 0.65, 1e-9);

    // On screen: the unlit map's night has less red and green than its noon, the same blue;
    // the lamp-lit Tutorial keeps its colours.
    Mean noon = meanColor(file("Tutorial-soul-noon.png")), night = meanColor(file("Tutorial-soul-night.png"));
    EXPECT_LT(night.r, noon.r * 0.8);
    EXPECT_LT(night.g, noon.g * 0.9);
    Mean tNoon = meanColor(file("Tutorial-noon.png")), tNight = meanColor(file("Tutorial-night.png"));
    EXPECT_GT(tNight.r, tNoon.r * 0.8);
}

} // namespace
