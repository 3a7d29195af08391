// The day-time tint on screen: a map at noon and at night, drawn headless; a lamp-lit town at night
// under its night veil with its lanterns lit, and the task that waits for the night saying how it comes.
#include <algorithm>
#include <fstream>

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

// The carnival, where the circus waits for the night: by day its task on the panel says that night falls as
// one travels; at night the town lies under its night veil, darker on screen, its lanterns lit.
TEST_F(DayTimeScenario, ALampLitTownAtNightIsVeiledAndLanternLitAndItsWaitingTaskSaysHowNightComes) {
    const std::vector<std::pair<std::string, std::string>> languages{{"0", "ID/Quests-Localized-id"}, {"1", "EN/Quests-Localized-en"},
                                                                     {"2", "JP/Quests-Localized-jp"}};
    for (const auto& [lang, table] : languages) {
        SCOPED_TRACE("language " + lang);
        const nlohmann::json quests = nlohmann::json::parse(std::ifstream(fs::path(MIRAGE_SOURCE_DIR) / "data" / "Text" / (table + ".json")));
        const std::string task = quests["circus-clue"]["tasks"][0]["description"];
        std::map<std::string, nlohmann::json> at;
        for (const std::string period : {"noon", "night"}) {
            writeFile(docs() / "appSave", R"({"EulaManager": {"Agree": true}})");
            // Behran's path taken: the circus's quest opens, its first step on the panel.
            writeFile(file("in.txt"), "30 event displayHUD {\"mode\":\"default\"}\n"
                                      "35 event availableQuestTrigger {\"questStarted\":\"hadjara-path\"}\n");
            auto r = run({"--headless", "--frames", "301", "--seed", "3", "--set", "isSplashScreen=false", "--set", "gameMode=default", "--set",
                          "sceneCurrent=carnival", "--set", "sceneType=City", "--set", "period=" + period, "--set", "lang=" + lang, "--input",
                          file("in.txt").string(), "--screenshot", "300:" + file(period + ".png").string(), "--dump",
                          dumpArg(300, period + ".json", "display,scene.isGameLoaded,scene.field.current,scene.DayTime,scene.HUD.RecentTask")});
            ASSERT_EQ(r.exitCode, 0) << r.err;
            at[period] = json(period + ".json");
            ASSERT_TRUE(e2e::gameLoaded(at[period], "carnival"));
            EXPECT_EQ(at[period]["scene"]["DayTime"]["noonOrNight"], period);
        }
        // The panel's words are the task's, line breaks aside.
        std::string shown = at["noon"]["scene"]["HUD"]["RecentTask"]["description"];
        std::erase(shown, '\n');
        std::string want = task;
        std::erase(want, ' ');
        std::erase(shown, ' ');
        EXPECT_EQ(shown, want);
        EXPECT_EQ(at["noon"]["scene"]["HUD"]["RecentTask"]["visible"], true);

        // Drawn at night only: the veil over the ground and lanterns.
        auto shownImages = [](const nlohmann::json& d, const std::string& part) {
            int n = 0;
            std::function<void(const nlohmann::json&, bool)> walk = [&](const nlohmann::json& node, bool v) {
                v = v && node.value("visible", true) && node.value("alpha", 1.0) > 0.1;
                if (v && node.value("image", "").find(part) != std::string::npos) ++n;
                if (node.contains("children"))
                    for (auto& c : node["children"]) walk(c, v);
            };
            walk(d["display"], true);
            return n;
        };
        EXPECT_EQ(shownImages(at["noon"], "compositing/"), 0);
        EXPECT_EQ(shownImages(at["noon"], "lampu/"), 0);
        EXPECT_EQ(shownImages(at["night"], "compositing/"), 1) << "no night veil";
        EXPECT_GE(shownImages(at["night"], "lampu/"), 1) << "no lantern lit";
        const Mean noon = meanColor(file("noon.png")), night = meanColor(file("night.png"));
        EXPECT_LT(night.r + night.g, 0.75 * (noon.r + noon.g)) << "the town is as bright at night as by day";
        EXPECT_GE(night.b, 0.5 * noon.b) << "night is blue, not black";
    }
}

} // namespace
