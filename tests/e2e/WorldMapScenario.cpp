// The world map "Dulshara" through mirage: arriving from the Tutorial, a
// journey to a neighbouring place with its dial turn and panel, Enter, road
// treasure with a seed, a balloon left alone, a slot saved on the world map
// loaded in a fresh run, the minimap on the Tutorial, and screenshots.
#include "MirageRun.h"

namespace {

using Json = nlohmann::json;

class WorldMapScenario : public e2e::Scenario {
protected:
    static int frameAt(double ms) { return static_cast<int>(ms * 60 / 1000); }

    e2e::RunResult play(int frames, const std::vector<int>& dumps, const std::string& timeline, int seed = 7,
                        const std::string& period = "noon", const std::vector<std::string>& extra = {}) {
        writeFile(docs() / "appSave", R"({"EulaManager": {"Agree": true}})");
        std::vector<std::string> args{"--headless", "--seed", std::to_string(seed), "--set", "isSplashScreen=false",
                                      "--set", "gameMode=default", "--set", "sceneCurrent=Tutorial", "--set",
                                      "sceneType=Battle", "--set", "period=" + period, "--frames", std::to_string(frames)};
        writeFile(file("in.txt"), timeline);
        args.insert(args.end(), {"--input", file("in.txt").string()});
        for (int f : dumps) args.insert(args.end(), {"--dump", dumpArg(f, "d" + std::to_string(f) + ".json")});
        args.insert(args.end(), extra.begin(), extra.end());
        return run(args);
    }
    Json scene(int frame) {
        auto d = json("d" + std::to_string(frame) + ".json");
        EXPECT_TRUE(e2e::errorLines(d).empty()) << d["log"].dump(1);
        return d["scene"];
    }
    static std::string event(int frame, const std::string& name, const Json& fields) {
        return std::to_string(frame) + " event " + name + " " + fields.dump() + "\n";
    }
    static std::string tap(int frame, double x, double y) {
        return std::to_string(frame) + " tap " + std::to_string(x) + " " + std::to_string(y) + "\n";
    }
    static const Json* place(const Json& s, const std::string& name) {
        for (auto& p : s["field"]["worldMap"]["places"])
            if (p["name"] == name) return &p;
        return nullptr;
    }
    // The Tutorial, a neighbour of tariq opened, then the world map at tariq.
    static std::string arrive(const std::vector<std::string>& openAlso = {"DungeonDillo"}) {
        std::string t = event(30, "testRecordEvents", {{"names", {"changeMap", "saveAll", "displayAlertMessage"}}});
        for (auto& p : openAlso) t += event(35, "openPlace", {{"place", p}});
        return t + event(40, "changeMap", {{"target", "Dulshara"}, {"type", "Places"}, {"lastScene", "tariq"}});
    }
    static constexpr int kArrived = 200;
    // Kept under the build folder's "screenshots" for a person to look at.
    void keep(const std::string& png) {
        auto kept = std::filesystem::path(MIRAGE_BINARY).parent_path() / "screenshots";
        std::filesystem::create_directories(kept);
        std::filesystem::copy_file(file(png), kept / png, std::filesystem::copy_options::overwrite_existing);
    }
};

TEST_F(WorldMapScenario, ArrivalJourneyPanelAndEnter) {
    // 1. Arrival: the marker on tariq, the game saved to slot 0 with its notice.
    auto r = play(kArrived + 1, {kArrived}, arrive());
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto s = scene(kArrived);
    EXPECT_EQ(s["field"]["type"], "Places");
    auto wm = s["field"]["worldMap"];
    EXPECT_EQ(wm["marker"]["lastPlace"], "tariq");
    EXPECT_EQ(wm["currentActive"], "tariq");
    EXPECT_EQ(s["HUD"]["PlaceHUD"]["panel"]["place"], "tariq");
    bool notice = false, saved = false;
    for (auto& e : s["recordedEvents"]) {
        if (e["name"] == "displayAlertMessage" && e["payload"]["text"] == "Saving automatically...") notice = true;
        if (e["name"] == "saveAll") saved = true;
    }
    EXPECT_TRUE(notice);
    EXPECT_TRUE(saved);
    ASSERT_TRUE(std::filesystem::exists(docs() / "saveSlot0"));
    auto slot = Json::parse(e2e::slurp(docs() / "saveSlot0"));
    EXPECT_EQ(slot["Player"]["lastPosition"]["type"], "Places");
    EXPECT_EQ(slot["PlaceManager"]["currentActive"], "tariq");

    // 2. A tap on the neighbour plans the journey: 16 dots of 200 ms, 6 dial points.
    const Json* dillo = place(s, "DungeonDillo");
    ASSERT_TRUE(dillo);
    EXPECT_TRUE((*dillo)["shown"].get<bool>());
    const int tapAt = kArrived + 10, planned = tapAt + 5;
    const int sun = s["HUD"]["PlaceHUD"]["dial"]["sunPoint"];
    std::string t = arrive() + tap(tapAt, (*dillo)["screenX"], (*dillo)["screenY"]);
    const int arrivedAt = tapAt + frameAt(3200 + 1000);
    r = play(arrivedAt + 1, {planned, arrivedAt}, t);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto p = scene(planned);
    auto marker = p["field"]["worldMap"]["marker"];
    EXPECT_TRUE(marker["onJourney"].get<bool>());
    EXPECT_EQ(marker["nextPlace"], "DungeonDillo");
    EXPECT_EQ(marker["plannedMoves"], 16);
    EXPECT_EQ(marker["plannedTime"], 3200);
    EXPECT_EQ(p["HUD"]["PlaceHUD"]["dial"]["sunPoint"], (sun - 1 + 6) % 36 + 1);
    auto a = scene(arrivedAt);
    EXPECT_FALSE(a["field"]["worldMap"]["marker"]["onJourney"].get<bool>());
    EXPECT_EQ(a["field"]["worldMap"]["marker"]["lastPlace"], "DungeonDillo");
    auto panel = a["HUD"]["PlaceHUD"]["panel"];
    EXPECT_EQ(panel["state"], "select");
    EXPECT_EQ(panel["place"], "DungeonDillo");

    // 3. Enter: saved again and the dungeon asked for.
    const int enterAt = arrivedAt + 5, after = enterAt + 10;
    t += tap(enterAt, panel["buttonX"], panel["buttonY"]);
    r = play(after + 1, {after}, t);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto e = scene(after);
    EXPECT_TRUE(e["field"]["worldMap"]["isPaused"].get<bool>());
    int saves = 0;
    bool entered = false;
    for (auto& ev : e["recordedEvents"]) {
        if (ev["name"] == "saveAll") ++saves;
        if (ev["name"] == "changeMap" && ev["payload"]["target"] == "DungeonDillo" && ev["payload"]["type"] == "Battle") entered = true;
    }
    EXPECT_EQ(saves, 2); // on arrival at the world map, and at Enter
    EXPECT_TRUE(entered);
}

// With seed 3 the journey to DungeonDillo meets a treasure of gold on the road.
class RoadTreasure : public WorldMapScenario {
protected:
    static constexpr int kSeed = 3, kTapAt = kArrived + 10;
    std::string journey() {
        auto r = play(kArrived + 1, {kArrived}, arrive(), kSeed);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        const Json s = scene(kArrived);
        const Json* dillo = place(s, "DungeonDillo");
        if (!dillo) return "";
        return arrive() + tap(kTapAt, (*dillo)["screenX"], (*dillo)["screenY"]);
    }
    // The first frame at which the balloon shows, and the dump of the frame before it.
    std::pair<int, Json> shown(const std::string& t) {
        std::vector<int> frames;
        for (int f = kTapAt + 60; f < kTapAt + 160; f += 2) frames.push_back(f);
        auto r = play(frames.back() + 1, frames, t, kSeed);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        Json before;
        for (int f : frames) {
            auto s = scene(f);
            if (s["field"]["worldMap"]["marker"]["indicator"]["showing"].get<bool>()) return {f, before};
            before = s;
        }
        return {-1, before};
    }
};

TEST_F(RoadTreasure, ABalloonNobodyExaminesHidesAfter1500Ms) {
    const std::string t = journey();
    auto [at, before] = shown(t);
    ASSERT_GT(at, 0) << "no encounter with this seed";
    const int still = at + frameAt(1400), gone = at + frameAt(1600);
    auto r = play(gone + 1, {still, gone}, t, kSeed);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto s = scene(still)["field"]["worldMap"]["marker"];
    EXPECT_TRUE(s["indicator"]["showing"].get<bool>());
    EXPECT_EQ(s["indicator"]["type"], "treasure");
    auto g = scene(gone);
    EXPECT_FALSE(g["field"]["worldMap"]["marker"]["indicator"]["showing"].get<bool>());
    EXPECT_EQ(g["HUD"]["PlaceHUD"]["panel"]["place"], "tariq");
    EXPECT_EQ(g["ItemManager"]["gold"], before["ItemManager"]["gold"]); // nothing given
}

TEST_F(RoadTreasure, ExaminingItAddsItsGold) {
    std::string t = journey();
    auto [at, before] = shown(t);
    ASSERT_GT(at, 0);
    // The balloon where it stands once shown (the camera glides a little meanwhile).
    auto r = play(at + 3, {at + 2}, t, kSeed);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto ind = scene(at + 2)["field"]["worldMap"]["marker"]["indicator"];
    const int quantity = ind["quantity"];
    EXPECT_EQ(ind["subType"], "gold");
    t += tap(at + 3, ind["screenX"], ind["screenY"]);
    const int after = at + 10;
    r = play(after + 1, {after}, t, kSeed);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto s = scene(after);
    EXPECT_EQ(s["ItemManager"]["gold"].get<long>(), before["ItemManager"]["gold"].get<long>() + quantity);
    EXPECT_TRUE(s["HUD"]["PopUp"]["open"].get<bool>());
}

TEST_F(WorldMapScenario, ASlotSavedOnTheWorldMapLoadsThereInAFreshRun) {
    auto r = play(kArrived + 1, {kArrived}, arrive());
    ASSERT_EQ(r.exitCode, 0) << r.err;
    ASSERT_TRUE(std::filesystem::exists(docs() / "saveSlot0"));
    r = play(260, {250}, event(30, "debugLoadSlot", {{"slot", 0}}));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto s = scene(250);
    EXPECT_EQ(s["field"]["type"], "Places");
    EXPECT_EQ(s["field"]["current"], "Dulshara");
    EXPECT_EQ(s["field"]["worldMap"]["marker"]["lastPlace"], "tariq");
}

TEST_F(WorldMapScenario, TheMinimapOnTheTutorial) {
    // The first wave's fall calls a scorpion; the blink comes after the last kill.
    const int shown = 150, killed = 160, again = killed + frameAt(3500), last = again + frameAt(3500),
              blinked = last + frameAt(3400);
    std::string t = event(killed, "testPressCheat", {{"button", "kill"}}) + event(again, "testPressCheat", {{"button", "kill"}}) +
                    event(last, "testPressCheat", {{"button", "kill"}});
    auto r = play(blinked + 1, {shown, blinked}, t, 7, "noon", {"--screenshot", std::to_string(shown) + ":" + file("minimap.png").string()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto s = scene(shown);
    auto mini = s["HUD"]["MiniMap"];
    EXPECT_TRUE(mini["visible"].get<bool>());
    EXPECT_EQ(mini["box"]["frame"], "Tutorial-" + s["field"]["section"].get<std::string>());
    EXPECT_DOUBLE_EQ(mini["player"]["windowX"].get<double>(), 37);
    EXPECT_DOUBLE_EQ(mini["player"]["windowY"].get<double>(), 37);
    size_t enemies = 0;
    for (auto& m : mini["markers"])
        if (m["kind"] == "enemy") ++enemies;
    EXPECT_GT(enemies, 0u);
    EXPECT_EQ(enemies, s["field"]["enemies"].size());
    auto b = scene(blinked)["HUD"]["MiniMap"];
    EXPECT_EQ(b["blink"]["count"], 1);
    ASSERT_TRUE(std::filesystem::exists(file("minimap.png")));
    keep("minimap.png");
}

TEST_F(WorldMapScenario, ScreenshotsByDayAndByNight) {
    for (const char* period : {"noon", "night"}) {
        const std::string png = std::string("worldmap-") + period + ".png";
        auto r = play(kArrived + 1, {kArrived},
                      arrive({"DungeonToad", "DungeonDillo", "DungeonSnake", "zuhal", "DungeonLetter"}), 7, period,
                      {"--screenshot", std::to_string(kArrived) + ":" + file(png).string()});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        auto s = scene(kArrived);
        EXPECT_EQ(s["HUD"]["PlaceHUD"]["dial"]["period"], period);
        ASSERT_TRUE(std::filesystem::exists(file(png)));
        keep(png);
    }
}

} // namespace
