// Hadjara's snowstorm, as the place table and the cardinal's fight decide it: an
// open-air section of the town lies under the storm until "Hadjara-Fight" is in
// the started-event record, and under none from then on; a hall indoors never has it.
// The storm stays in Hadjara: the world map after it has none, and its layers are
// flakes, no shape that stands still on the screen. The world map's ground shows
// land by night as by day.
#include "MirageRun.h"
#include "Picture.h"
#include "platform/BuildPaths.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <utility>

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

TEST_F(Snowstorm, TheStormStaysInHadjaraAndItsLayersAreStrewnFlakes) {
    writeFile(docs() / "appSave", R"({"EulaManager": {"Agree": true}})");
    writeFile(file("in.txt"), "320 event changeMap {\"target\":\"Dulshara\",\"type\":\"Places\"}\n");
    auto r = run({"--headless", "--frames", "601", "--set", "isSplashScreen=false", "--set", "gameMode=default", "--set", "sceneCurrent=hadjara",
                  "--set", "sceneType=City", "--set", R"(startedEvent={"default": {"Hadjara-Gas": true}})", "--input", file("in.txt").string(),
                  "--dump", dumpArg(300, "town.json", "scene.isGameLoaded,scene.field.current,scene.Camera"), "--dump", dumpArg(600, "map.json")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const Json town = json("town.json"), map = json("map.json");
    ASSERT_TRUE(e2e::gameLoaded(town, "hadjara"));
    ASSERT_EQ(town["scene"]["Camera"]["weather"], "snowstorm") << "the storm blows in the town";
    ASSERT_TRUE(e2e::gameLoaded(map, "Dulshara"));
    EXPECT_EQ(map["scene"]["Camera"]["weather"], nullptr);
    EXPECT_FALSE(e2e::findNode(map["display"], [](const Json& n) { return n.value("name", "").rfind("weather-", 0) == 0; })) << "a storm's layer on the world map";

    // Each made weather frame: small pieces, none a blob that covers much of its cell.
    const Json sheet = Json::parse(e2e::slurp(std::filesystem::path(MIRAGE_SOURCE_DIR) / "data" / "Image" / "DisplayEffect" / "bonefx" / "particle" / "sprite.json"), nullptr, false);
    const e2e::Picture art = e2e::readPicture(std::filesystem::path(platform::builtArtDir()) / "Image" / "DisplayEffect" / "bonefx" / "particle" / "sprite.png");
    ASSERT_TRUE(sheet.is_object() && art.w > 0);
    for (auto& [frame, index] : sheet["frameIndex"].items()) {
        const Json& f = sheet["sheet"]["frames"][index.get<int>() - 1];
        const int fx = f["x"], fy = f["y"], fw = f["width"], fh = f["height"];
        std::vector<char> seen(static_cast<size_t>(fw * fh), 0);
        int largest = 0, pieces = 0;
        for (int y0 = 0; y0 < fh; ++y0)
            for (int x0 = 0; x0 < fw; ++x0) {
                if (seen[static_cast<size_t>(y0 * fw + x0)] || art.at(fx + x0, fy + y0)[3] < 25) continue;
                // One connected piece, by a walk over its neighbours.
                int size = 0;
                std::vector<std::pair<int, int>> todo{{x0, y0}};
                seen[static_cast<size_t>(y0 * fw + x0)] = 1;
                while (!todo.empty()) {
                    auto [x, y] = todo.back();
                    todo.pop_back();
                    ++size;
                    static constexpr std::pair<int, int> kSteps[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
                    for (auto [dx, dy] : kSteps) {
                        const int nx = x + dx, ny = y + dy;
                        if (nx < 0 || ny < 0 || nx >= fw || ny >= fh || seen[static_cast<size_t>(ny * fw + nx)] || art.at(fx + nx, fy + ny)[3] < 25) continue;
                        seen[static_cast<size_t>(ny * fw + nx)] = 1;
                        todo.push_back({nx, ny});
                    }
                }
                largest = std::max(largest, size);
                ++pieces;
            }
        EXPECT_GE(pieces, 10) << frame << ": strewn across its cell";
        EXPECT_LE(largest * 100, fw * fh) << frame << ": a piece of " << largest << " pixels, a shape that stands still on screen";
    }
}

TEST_F(Snowstorm, TheWorldMapsGroundShowsLandByNightAsByDay) {
    writeFile(docs() / "appSave", R"({"EulaManager": {"Agree": true}})");
    for (const char* period : {"noon", "night"}) {
        SCOPED_TRACE(period);
        writeFile(file("in.txt"), "30 event displayHUD {\"mode\":\"default\"}\n40 event changeMap {\"target\":\"Dulshara\",\"type\":\"Places\"}\n");
        auto r = run({"--headless", "--frames", "401", "--set", "isSplashScreen=false", "--set", "gameMode=default", "--set", "sceneCurrent=Tutorial",
                      "--set", "sceneType=Battle", "--set", std::string("period=") + period, "--input", file("in.txt").string(), "--dump",
                      dumpArg(400, "d.json", "scene.isGameLoaded,scene.field.current,content,display"), "--screenshot", "400:" + file("s.png").string()});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        const Json d = json("d.json");
        ASSERT_TRUE(e2e::gameLoaded(d, "Dulshara"));
        const e2e::Picture shot = e2e::readPicture(file("s.png"));
        ASSERT_GT(shot.w, 0);
        const double scale = shot.w / d["content"]["width"].get<double>();
        // What stands on the ground (places, roads, the hero, the HUD) is left out: only the ground is read.
        std::vector<std::array<double, 4>> over;
        std::function<void(const Json&)> walk = [&](const Json& n) {
            if (!n.value("visible", true) || n.value("alpha", 1.0) <= 0.01) return;
            if (n.contains("children")) {
                for (auto& c : n["children"]) walk(c);
                return;
            }
            if (!n.contains("bounds") || n.value("image", "") == "Image/Places/background.png") return;
            const auto& b = n["bounds"];
            const double w = b["xMax"].get<double>() - b["xMin"].get<double>(), h = b["yMax"].get<double>() - b["yMin"].get<double>();
            if (w * h > 0.5 * d["content"]["width"].get<double>() * d["content"]["height"].get<double>()) return; // a tint over all of it
            over.push_back({b["xMin"].get<double>() * scale, b["yMin"].get<double>() * scale, b["xMax"].get<double>() * scale, b["yMax"].get<double>() * scale});
        };
        walk(d["display"]);
        // The ground's luminance, a sample every 4 pixels.
        std::vector<double> lum;
        for (int y = 0; y < shot.h; y += 4)
            for (int x = 0; x < shot.w; x += 4) {
                if (std::any_of(over.begin(), over.end(), [&](const auto& b) { return x >= b[0] && x <= b[2] && y >= b[1] && y <= b[3]; })) continue;
                const Uint8* px = shot.at(x, y);
                lum.push_back(0.2126 * px[0] + 0.7152 * px[1] + 0.0722 * px[2]);
            }
        ASSERT_GT(lum.size(), 1000u) << "the ground shows";
        std::sort(lum.begin(), lum.end());
        const double median = lum[lum.size() / 2];
        size_t apart = 0;
        for (double l : lum) apart += std::abs(l - median) > 18;
        EXPECT_GE(apart * 10, lum.size()) << "only " << apart << " of " << lum.size() << " samples of the ground differ from its flat colour";
    }
}

} // namespace
