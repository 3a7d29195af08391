// A creature poisoned on a map wears the poison's tint of the period, on
// screen and in the probe, and the poison's sound is asked of the media
// manager (which names the missing file).
#include "MirageRun.h"
#include "Picture.h"

namespace {

struct Rgb {
    int r = 0, g = 0, b = 0;
};

// The pixel of a screenshot at a point of the content area.
Rgb pixelAt(const std::filesystem::path& png, const nlohmann::json& content, double x, double y) {
    const e2e::Picture pic = e2e::readPicture(png);
    if (pic.w == 0) return {};
    const double k = pic.w / content.value("width", 1.0);
    const int px = static_cast<int>(x * k), py = static_cast<int>(y * k);
    if (px < 0 || py < 0 || px >= pic.w || py >= pic.h) return {};
    const Uint8* p = pic.at(px, py);
    return {p[0], p[1], p[2]};
}

class PoisonedCreatureScenario : public e2e::Scenario {
protected:
    e2e::RunResult play(const std::string& period) {
        writeFile(docs() / "appSave", R"({"EulaManager": {"Agree": true}})");
        writeFile(file("timeline.txt"), R"(60 event testSpawnCreature {"kind":"scorpion","x":520,"y":420,"statuses":["poisoned"],"creatureName":"sick-scorpion"}
)");
        // Without the made art: the sound asked for is named by the log, and the shadow is the stand-in's.
        return run({"--headless", "--art", "none", "--frames", "130", "--seed", "3", "--set", "isSplashScreen=false", "--set",
                    "gameMode=default", "--set", "sceneCurrent=Tutorial-soul", "--set", "sceneType=Battle", "--set",
                    "period=" + period, "--input", file("timeline.txt").string(), "--screenshot",
                    "120:" + file(period + ".png").string(), "--dump", dumpArg(120, period + ".json")});
    }
};

TEST_F(PoisonedCreatureScenario, WearsTheTintOfThePeriodAndAsksForItsSound) {
    struct Case {
        const char* period;
        double r, g, b;
    };
    Rgb shadows[2];
    int i = 0;
    for (auto c : {Case{"noon", 0.49, 0.77, 0.21}, Case{"night", 0.3, 0.45, 0.21}}) {
        SCOPED_TRACE(c.period);
        auto r = play(c.period);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        auto dump = json(std::string(c.period) + ".json");
        EXPECT_TRUE(e2e::errorLines(dump).empty()) << dump["log"].dump(1);
        ASSERT_EQ(dump["scene"]["testCreatures"].size(), 1u) << dump["scene"].dump(1);
        auto& sick = dump["scene"]["testCreatures"][0];
        EXPECT_EQ(sick["name"], "sick-scorpion");
        EXPECT_EQ(sick["statuses"], nlohmann::json::array({"poisoned"}));
        EXPECT_EQ(sick["colorTop"], "poisoned");
        EXPECT_NEAR(sick["tint"]["r"].get<double>(), c.r, 1e-9);
        EXPECT_NEAR(sick["tint"]["g"].get<double>(), c.g, 1e-9);
        EXPECT_NEAR(sick["tint"]["b"].get<double>(), c.b, 1e-9);

        bool soundAsked = false;
        for (auto& l : dump["log"])
            soundAsked = soundAsked ||
                         l["message"] == "Sound effect file missing, silent: Audio/sfx/status-effect/poisoned.mp3";
        EXPECT_TRUE(soundAsked) << dump["log"].dump(1);

        // On screen: the grey shadow stand-in, tinted, turns green. Sampled at the
        // end of it the body leaves bare (the body stands off its middle, toward its back).
        auto isShadow = [](const nlohmann::json& n) { return n.value("name", "") == "shadow" && n.value("kind", "") == "circle"; };
        auto* animated = e2e::findNode(dump["display"], [&](const nlohmann::json& n) {
            return n.value("name", "") == "animated" && n.contains("children") && !n["children"].empty() && isShadow(n["children"][0]);
        });
        ASSERT_NE(animated, nullptr);
        const auto& shadow = (*animated)["children"][0];
        const nlohmann::json* body = nullptr;
        for (const auto& ch : (*animated)["children"])
            if (ch.value("kind", "") == "sprite" && !body) body = &ch;
        ASSERT_NE(body, nullptr);
        auto& bounds = shadow["bounds"];
        const auto mid = [](const nlohmann::json& b) { return (b["xMin"].get<double>() + b["xMax"].get<double>()) / 2; };
        double x = mid((*body)["bounds"]) < mid(bounds) ? bounds["xMax"].get<double>() - 4 : bounds["xMin"].get<double>() + 4;
        double y = (bounds["yMin"].get<double>() + bounds["yMax"].get<double>()) / 2;
        Rgb px = pixelAt(file(std::string(c.period) + ".png"), dump["content"], x, y);
        EXPECT_GT(px.g, px.r + 20);
        EXPECT_GT(px.g, px.b + 20);
        shadows[i++] = px;
    }
    // The night's tint is the darker one.
    EXPECT_LT(shadows[1].g, shadows[0].g * 0.75);
}

} // namespace
