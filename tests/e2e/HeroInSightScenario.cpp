// The hero in sight, read from the boxes the screen draws: wherever he stands while the
// player has the stick, his whole figure is on the screen and clear of the HUD's panels,
// and the door he stands in shows its arrow on the screen, over the door.
// Played as the story plays it: the first chain of the playthrough walks the tutorial's
// streets up into the fight street's way on and into the next street's far corner.
#include <algorithm>

#include "e2e/MirageRun.h"
#include "e2e/Playthrough.h"

namespace {

using Json = nlohmann::json;

constexpr double kScreenW = 568, kScreenH = 320; // the desktop window's content area

struct Box {
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
};

Box boxOf(const Json& b) { return {b.value("xMin", 0.0), b.value("yMin", 0.0), b.value("xMax", 0.0), b.value("yMax", 0.0)}; }
bool overlaps(const Box& a, const Box& b) { return a.xMin < b.xMax && b.xMin < a.xMax && a.yMin < b.yMax && b.yMin < a.yMax; }
std::string str(const Box& b) {
    return "[" + std::to_string(int(b.xMin)) + ".." + std::to_string(int(b.xMax)) + " x " + std::to_string(int(b.yMin)) +
           ".." + std::to_string(int(b.yMax)) + "]";
}

// The door of the hero's section whose sensor he stands in, if any.
const Json* doorUnderHero(const Json& field) {
    const double x = field["player"].value("x", 0.0), y = field["player"].value("y", 0.0);
    for (const auto& p : field["portals"])
        if (p.value("section", "") == field.value("section", "") && std::abs(x - p.value("centerX", 0.0)) <= p.value("width", 0.0) / 2 &&
            std::abs(y - p.value("centerY", 0.0)) <= p.value("height", 0.0) / 2)
            return &p;
    return nullptr;
}

// Every picture of an arrow the field draws, as drawn.
std::vector<Box> arrowsDrawn(const Json& node) {
    std::vector<Box> out;
    e2e::findNode(node, [&](const Json& n) {
        if (n.value("kind", "") == "image" && n.value("name", "").find("-arrow-") != std::string::npos &&
            n.value("visible", false) && n.contains("bounds"))
            out.push_back(boxOf(n["bounds"]));
        return false;
    });
    return out;
}

class HeroInSight : public e2e::Scenario {
protected:
    // Where the player has the stick, all of him shows, under no panel and behind no picture.
    static size_t expectInSight(const std::map<long, Json>& d, bool behindNothing) {
        size_t watched = 0;
        for (const auto& [f, dump] : d) {
            SCOPED_TRACE("frame " + std::to_string(f));
            const Json& s = dump["scene"];
            const Json& hero = s["field"]["player"];
            if (!s["EventManager"]["running"].is_null() || s["HUD"].value("visible", false) != true || !hero["drawnAt"].is_object())
                continue;
            ++watched;
            const Box b = boxOf(hero["drawnAt"]);
            EXPECT_TRUE(b.xMin >= 0 && b.yMin >= 0 && b.xMax <= kScreenW && b.yMax <= kScreenH)
                << "the hero at " << hero["x"] << ", " << hero["y"] << " in section " << s["field"]["section"] << " is drawn at "
                << str(b) << ", off the screen";
            for (const auto& p : s["HUD"]["panels"])
                EXPECT_FALSE(overlaps(b, boxOf(p))) << "the hero drawn at " << str(b) << " is under the " << p["name"] << " at "
                                                    << str(boxOf(p));
            if (behindNothing) {
                EXPECT_EQ(hero["coveredBy"], "") << "the hero drawn at " << str(b) << " is behind a picture";
            }
        }
        return watched;
    }
    static constexpr const char* kSightParts =
        "scene.isGameLoaded,scene.field.current,scene.field.section,scene.field.player,scene.field.portals,"
        "scene.Camera,scene.HUD.visible,scene.HUD.panels,scene.EventManager.running,log";
};

TEST_F(HeroInSight, TheTutorialStreetsKeepHimAndTheDoorHeStandsInOnTheScreen) {
    const auto chains = e2e::readPlaythrough(std::string(MIRAGE_SOURCE_DIR) + "/tests/e2e/Playthrough.txt");
    ASSERT_FALSE(chains.empty());
    ASSERT_EQ(chains.front().name, "Tutorial-To-Tariq");
    writeFile(docs() / "appSave", R"({"EulaManager": {"Agree": true}})");
    // From the end of the yard's fight to the far corner of the next street.
    const long from = 4590, to = 7255, full1 = 4800, full2 = 7225;
    std::vector<long> frames;
    for (long f = from; f <= to; f += 30) frames.push_back(f);
    for (long f : {full1, full2}) frames.push_back(f);
    std::sort(frames.begin(), frames.end());
    frames.erase(std::unique(frames.begin(), frames.end()), frames.end());
    std::string timeline;
    std::istringstream lines(chains.front().timeline("1"));
    for (std::string line; std::getline(lines, line);)
        if (std::stol(line) <= to) timeline += line + "\n";
    std::vector<std::string> args{"--headless", "--frames", std::to_string(to + 1), "--set", "isSplashScreen=false",
                                  "--set", "gameMode=menu", "--set", "lang=1"};
    for (long f : {full1, full2})
        args.insert(args.end(),
                    {"--dump", dumpArg(f, "full" + std::to_string(f) + ".json", "display,scene.field,scene.Camera,scene.HUD.AlertMessage")});
    auto d = playDumping(timeline, frames, args, kSightParts);
    ASSERT_TRUE(e2e::gameLoaded(d[from], "Tutorial"));

    // Where the player has the stick, all of him shows, under no panel.
    const size_t watched = expectInSight(d, false);
    size_t inDoor = 0;
    for (long f : frames)
        if (d[f]["scene"]["EventManager"]["running"].is_null() && doorUnderHero(d[f]["scene"]["field"])) ++inDoor;
    EXPECT_GT(watched, 40u) << "the walk was watched";
    EXPECT_GT(inDoor, 5u) << "the hero stood in the two doors";

    // In each door he takes, its arrow is drawn on the screen over the door's middle.
    for (long f : {full1, full2}) {
        SCOPED_TRACE("frame " + std::to_string(f));
        const Json full = json("full" + std::to_string(f) + ".json");
        const Json& field = full["scene"]["field"];
        const Json* door = doorUnderHero(field);
        ASSERT_TRUE(door) << "the hero at " << field["player"]["x"] << ", " << field["player"]["y"] << " stands in no door";
        // The field as drawn: the camera's place and the shift that keeps the hero in sight.
        const Json& camera = full["scene"]["Camera"];
        const double mx = (*door)["centerX"].get<double>() + camera["fieldX"].get<double>() + camera["sight"]["x"].get<double>();
        const double my = (*door)["centerY"].get<double>() + camera["fieldY"].get<double>() + camera["sight"]["y"].get<double>();
        bool shown = false;
        for (const Box& a : arrowsDrawn(full["display"]))
            shown = shown || (a.xMin >= 0 && a.yMin >= 0 && a.xMax <= kScreenW && a.yMax <= kScreenH && mx >= a.xMin &&
                              mx <= a.xMax && my >= a.yMin && my <= a.yMax);
        EXPECT_TRUE(shown) << "no arrow on the screen covers the middle of the door to " << (*door)["target"] << " at " << mx
                           << ", " << my;
        // The door's bar fills at the hero, wherever the camera stands.
        const Json& bar = full["scene"]["HUD"]["AlertMessage"]["portal"];
        ASSERT_GT(bar["alpha"].get<double>(), 0) << "the door's bar is not shown";
        const Box hero = boxOf(field["player"]["drawnAt"]);
        const double bx = bar["drawnAt"]["x"].get<double>(), by = bar["drawnAt"]["y"].get<double>();
        EXPECT_TRUE(bx >= hero.xMin - 60 && bx <= hero.xMax + 60 && by >= hero.yMin - 30 && by <= hero.yMax + 30)
            << "the door's bar at " << bx << ", " << by << " stands away from the hero drawn at " << str(hero);
    }
}

// The arrivals where he stood off the screen or under the HUD: through a door into Tariq's
// market and houses, Hadjara's homes and New Rabab's riverside, and into the spring's fourth and
// fifth rooms; he shows whole from his first step, his card of the place on the screen too.
TEST_F(HeroInSight, EveryArrivalShowsHimWhole) {
    struct Arrival {
        const char* start;
        const char* type;
        const char* event; // changeMap or changeSection
        Json go;
    };
    const Arrival arrivals[] = {
        {"tariq", "City", "changeMap", {{"target", "tariq-market"}, {"type", "City"}, {"lastScene", "tariq"}}},
        {"tariq", "City", "changeMap", {{"target", "tariq-residential"}, {"type", "City"}, {"lastScene", "tariq"}}},
        {"hadjara", "City", "changeMap", {{"target", "hadjara-residential"}, {"type", "City"}, {"lastScene", "hadjara"}}},
        {"new-rabab", "City", "changeMap", {{"target", "new-rabab-riverside"}, {"type", "City"}, {"lastScene", "new-rabab"}}},
        {"DungeonAyn", "Battle", "changeSection", {{"target", "4"}, {"source", "3"}, {"portalID", "pintu1"}}},
        {"DungeonAyn", "Battle", "changeSection", {{"target", "5"}, {"source", "4"}, {"portalID", "pintu1"}}},
    };
    for (const auto& a : arrivals) {
        SCOPED_TRACE(std::string(a.start) + " " + a.event + " " + a.go.dump());
        std::filesystem::remove_all(docs());
        std::filesystem::create_directories(docs());
        writeFile(docs() / "EulaVersion.txt", kStoredEulaVersion);
        writeFile(docs() / "appSave", R"({"EulaManager": {"Agree": true}})");
        std::vector<long> frames{140};
        for (long f = 200; f <= 500; f += 20) frames.push_back(f);
        auto d = playDumping("150 event " + std::string(a.event) + " " + a.go.dump() + "\n", frames,
                             {"--headless", "--frames", "501", "--set", "isSplashScreen=false", "--set", "gameMode=default",
                              "--set", std::string("sceneCurrent=") + a.start, "--set", std::string("sceneType=") + a.type},
                             kSightParts);
        ASSERT_TRUE(e2e::gameLoaded(d[140], a.start));
        const std::string there = a.go.contains("lastScene") ? a.go["target"].get<std::string>() : a.start;
        ASSERT_TRUE(e2e::gameLoaded(d[500], there));
        if (a.go.contains("source")) {
            ASSERT_EQ(d[500]["scene"]["field"]["section"], a.go["target"]);
        }
        EXPECT_GT(expectInSight(d, true), 10u) << "the arrival was watched";
    }
}

} // namespace
