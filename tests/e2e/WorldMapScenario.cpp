// The world map "Dulshara" through mirage: arriving from the Tutorial, a
// journey to a neighbouring place with its dial turn and panel, Enter, road
// treasure, a balloon left alone, a slot saved on the world map
// loaded in a fresh run, the minimap on the Tutorial, and screenshots.
#include "MirageRun.h"
#include "Picture.h"

#include <cstdlib>

namespace {

using Json = nlohmann::json;

class WorldMapScenario : public e2e::Scenario {
protected:
    static int frameAt(double ms) { return static_cast<int>(ms * 60 / 1000); }

    e2e::RunResult play(int frames, const std::vector<int>& dumps, const std::string& timeline,
                        const std::string& period = "noon", const std::vector<std::string>& extra = {}) {
        writeFile(docs() / "appSave", R"({"EulaManager": {"Agree": true}})");
        std::vector<std::string> args{"--headless", "--seed", "7", "--set", "isSplashScreen=false",
                                      "--set", "gameMode=default", "--set", "sceneCurrent=Tutorial", "--set",
                                      "sceneType=Battle", "--set", "period=" + period, "--frames", std::to_string(frames)};
        writeFile(file("in.txt"), timeline);
        args.insert(args.end(), {"--input", file("in.txt").string()});
        for (int f : dumps) args.insert(args.end(), {"--dump", dumpArg(f, "d" + std::to_string(f) + ".json", "log,scene")});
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
    // Each road step's encounter draw: 100 meets nothing, 1 a treasure, 6 a dungeon.
    static std::string rolls(int frame, int roll, int subRoll = 100) {
        return event(frame, "testEncounterRoll", {{"roll", roll}, {"subRoll", subRoll}});
    }
    // The Tutorial, a neighbour of tariq opened, then the world map at tariq;
    // journeys meet nothing on the road unless `roll` says otherwise.
    static std::string arrive(int roll = 100, const std::vector<std::string>& openAlso = {"DungeonDillo"}) {
        std::string t = event(30, "testRecordEvents", {{"names", {"changeMap", "saveAll", "displayAlertMessage"}}}) +
                        rolls(31, roll);
        for (auto& p : openAlso) t += event(35, "openPlace", {{"place", p}});
        return t + event(40, "changeMap", {{"target", "Dulshara"}, {"type", "Places"}, {"lastScene", "tariq"}});
    }
    static constexpr int kArrived = 200;
    static constexpr int kMapLoaded = 190; // frames from a map change to the hero standing on the new map
    static void expectOnMapStart(const Json& s, const std::string& map, const std::string& type, double x, double y) {
        EXPECT_EQ(s["field"]["current"], map);
        EXPECT_EQ(s["field"]["type"], type);
        EXPECT_EQ(s["field"]["section"], "1");
        EXPECT_DOUBLE_EQ(s["field"]["player"]["x"].get<double>(), x);
        EXPECT_DOUBLE_EQ(s["field"]["player"]["y"].get<double>(), y);
    }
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

    // 4. The hero then stands on the dungeon's map at its start.
    const int inside = enterAt + kMapLoaded;
    r = play(inside + 1, {inside}, t);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    expectOnMapStart(scene(inside), "DungeonDillo", "Battle", 149, 281.5);
}

TEST_F(WorldMapScenario, EnterOnTheArrivalPlaceEntersTheTown) {
    auto r = play(kArrived + 1, {kArrived}, arrive());
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto panel = scene(kArrived)["HUD"]["PlaceHUD"]["panel"];
    ASSERT_EQ(panel["place"], "tariq");
    ASSERT_EQ(panel["button"], "enter");
    const int enterAt = kArrived + 5, inside = enterAt + kMapLoaded;
    r = play(inside + 1, {inside}, arrive() + tap(enterAt, panel["buttonX"], panel["buttonY"]));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    expectOnMapStart(scene(inside), "tariq", "City", 1047, 974.5);
}

// The journey to DungeonDillo meets a treasure of gold on the road.
class RoadTreasure : public WorldMapScenario {
protected:
    static constexpr int kTreasure = 1, kTapAt = kArrived + 10;
    std::string journey() {
        auto r = play(kArrived + 1, {kArrived}, arrive(kTreasure));
        EXPECT_EQ(r.exitCode, 0) << r.err;
        const Json s = scene(kArrived);
        const Json* dillo = place(s, "DungeonDillo");
        if (!dillo) return "";
        return arrive(kTreasure) + tap(kTapAt, (*dillo)["screenX"], (*dillo)["screenY"]);
    }
    // The first frame at which the balloon shows, and the dump of the frame before it.
    std::pair<int, Json> shown(const std::string& t) {
        std::vector<int> frames;
        for (int f = kTapAt + 2; f < kTapAt + 160; f += 2) frames.push_back(f);
        auto r = play(frames.back() + 1, frames, t);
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
    ASSERT_GT(at, 0) << "no encounter on the road";
    const int still = at + frameAt(1400), gone = at + frameAt(1600);
    auto r = play(gone + 1, {still, gone}, t);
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
    auto r = play(at + 3, {at + 2}, t);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto ind = scene(at + 2)["field"]["worldMap"]["marker"]["indicator"];
    const int quantity = ind["quantity"];
    EXPECT_EQ(ind["subType"], "gold");
    t += tap(at + 3, ind["screenX"], ind["screenY"]);
    const int after = at + 10;
    r = play(after + 1, {after}, t);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto s = scene(after);
    EXPECT_EQ(s["ItemManager"]["gold"].get<long>(), before["ItemManager"]["gold"].get<long>() + quantity);
    EXPECT_TRUE(s["HUD"]["PopUp"]["open"].get<bool>());
}

// A road encounter's dungeon: the arrival's slot, with the tutorial's end marked started so the
// encounter maps hold their first waves, is loaded; the journey to DungeonDillo meets one.
class RoadDungeon : public WorldMapScenario {
protected:
    static constexpr int kDungeon = 6, kLoaded = 250, kTapAt = kLoaded + 10;
    std::string slot_;
    std::string journey() {
        auto r = play(kArrived + 1, {kArrived}, arrive());
        EXPECT_EQ(r.exitCode, 0) << r.err;
        auto slot = Json::parse(e2e::slurp(docs() / "saveSlot0"));
        // As a played game has them: the new game's first scene and the djinn's lesson.
        for (const char* e : {"Tutorial-Walk", "Tutorial-Djinn"}) slot["EventManager"]["startedEvent"][e] = true;
        slot_ = slot.dump();
        restoreSlot();
        const std::string load = event(30, "debugLoadSlot", {{"slot", 0}}) +
                                 event(31, "testRecordEvents", {{"names", {"changeMap"}}}) +
                                 rolls(kLoaded, kDungeon);
        r = play(kLoaded + 1, {kLoaded}, load);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        const Json s = scene(kLoaded);
        const Json* dillo = place(s, "DungeonDillo");
        if (!dillo) return "";
        return load + tap(kTapAt, (*dillo)["screenX"], (*dillo)["screenY"]);
    }
    // Every run starts from the same slot (the world map saves over it on arrival).
    void restoreSlot() { putSlot("saveSlot0", slot_); }
    e2e::RunResult replay(int frames, const std::vector<int>& dumps, const std::string& t) {
        restoreSlot();
        return play(frames, dumps, t);
    }
    // The first frame the encounter's balloon shows, and what it shows.
    std::pair<int, Json> indicatorShown(const std::string& t) {
        std::vector<int> frames;
        for (int f = kTapAt + 60; f < kTapAt + 260; f += 2) frames.push_back(f);
        auto r = replay(frames.back() + 1, frames, t);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        for (int f : frames) {
            Json ind = scene(f)["field"]["worldMap"]["marker"]["indicator"];
            if (ind["showing"].get<bool>()) return {f, ind};
        }
        return {-1, Json()};
    }
};

TEST_F(RoadDungeon, TappingTheIndicatorEntersTheDrawnMapWithWavesAtTheHerosLevel) {
    std::string t = journey();
    ASSERT_FALSE(t.empty());
    auto [at, ind] = indicatorShown(t);
    ASSERT_GT(at, 0) << "no encounter on the road";
    ASSERT_EQ(ind["type"], "dungeon");
    const std::string drawn = ind["value"];
    EXPECT_EQ(drawn.rfind("Random", 0), 0u) << drawn;
    t += tap(at + 1, ind["screenX"], ind["screenY"]);
    const int asked = at + 5, inside = at + 1 + kMapLoaded, fought = inside + frameAt(1500);
    auto r = replay(fought + 1, {asked, inside, fought}, t);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto a = scene(asked);
    EXPECT_EQ(a["field"]["worldMap"]["lastPlaceBeforeRandomDungeon"], "DungeonDillo"); // the journey's next place
    int changes = 0;
    for (auto& e : a["recordedEvents"])
        if (e["name"] == "changeMap" && e["payload"]["target"] == drawn) {
            ++changes;
            EXPECT_EQ(e["payload"]["type"], "Battle");
            EXPECT_FALSE(e["payload"].contains("section") || e["payload"].contains("door"));
        }
    EXPECT_EQ(changes, 1);
    auto map = Json::parse(e2e::slurp(std::filesystem::path(MIRAGE_SOURCE_DIR) / "data/Image/Battle" / drawn / (drawn + ".json")));
    expectOnMapStart(scene(inside), drawn, "Battle", map["startPositionX"], map["startPositionY"]);
    // The first wave has come, each enemy between two levels under the hero's and one over, never under 1.
    auto f = scene(fought)["field"];
    const int L = f["player"]["level"];
    ASSERT_FALSE(f["enemies"].empty());
    for (auto& e : f["enemies"]) {
        EXPECT_EQ(e["section"], "1");
        EXPECT_GE(e["level"].get<int>(), std::max(1, L - 2)) << e.dump();
        EXPECT_LE(e["level"].get<int>(), L + 1) << e.dump();
    }
}

// The same encounter fought to its end: the clear screen, tapped through, returns the hero to
// the world map at the place of the journey it interrupted.
TEST_F(RoadDungeon, ClearingTheFightReturnsToTheJourneysPlace) {
    std::string t = journey();
    ASSERT_FALSE(t.empty());
    auto [at, ind] = indicatorShown(t);
    ASSERT_GT(at, 0);
    t += tap(at + 1, ind["screenX"], ind["screenY"]);
    const int killed = at + 1 + kMapLoaded + frameAt(1500);
    e2e::RunResult r;
    t += event(killed, "testPressCheat", {{"button", "kill"}});
    // The banner stays 10 s; then each look at the run decides the next tap (a pop-up's first
    // button, else the clear screen anywhere) until the world map is back.
    int frame = killed + frameAt(11000);
    Json s;
    for (int step = 0; step < 24; ++step) {
        r = replay(frame + 1, {frame}, t);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        s = scene(frame);
        if (s["field"]["type"] == "Places") break;
        const Json& popUp = s["HUD"]["PopUp"];
        if (popUp["open"].get<bool>() && !popUp["buttons"].empty()) t += tap(frame + 1, popUp["buttons"][0]["x"], popUp["buttons"][0]["y"]);
        else if (s["HUD"]["ClearDungeon"]["visible"].get<bool>()) t += tap(frame + 1, 284, 160);
        frame += s["HUD"]["ClearDungeon"]["step"] == "" && !s["HUD"]["ClearDungeon"]["visible"].get<bool>() ? kMapLoaded : 90;
    }
    ASSERT_EQ(s["field"]["type"], "Places") << s["HUD"]["ClearDungeon"].dump();
    EXPECT_EQ(s["field"]["current"], "Dulshara");
    EXPECT_EQ(s["field"]["worldMap"]["marker"]["lastPlace"], "DungeonDillo");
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

// A slot whose world-map record went bad still loads onto a whole world map, the marker on tariq.
TEST_F(WorldMapScenario, ABadWorldMapRecordInASlotLoadsWithItsDefaults) {
    auto r = play(kArrived + 1, {kArrived}, arrive());
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto good = Json::parse(e2e::slurp(docs() / "saveSlot0"));
    const Json records[] = {
        {{"openedPlaces", {{"DungeonDillo", true}, {"tariq", true}}}, {"currentActive", "atlantis"}, {"ranks", Json::object()}},
        {{"openedPlaces", "tariq"}, {"currentActive", 42}, {"ranks", {1, 2}}},
        Json::array(),
    };
    for (const auto& record : records) {
        SCOPED_TRACE(record.dump());
        auto slot = good;
        slot["PlaceManager"] = record;
        writeFile(docs() / "saveSlot0", slot.dump());
        r = play(260, {250}, event(30, "debugLoadSlot", {{"slot", 0}}));
        ASSERT_EQ(r.exitCode, 0) << r.err;
        auto s = scene(250);
        EXPECT_EQ(s["field"]["current"], "Dulshara");
        EXPECT_EQ(s["field"]["worldMap"]["marker"]["lastPlace"], "tariq");
        EXPECT_NE(place(s, "tariq"), nullptr);
        EXPECT_TRUE((*place(s, "tariq"))["shown"].get<bool>());
    }
}

TEST_F(WorldMapScenario, TheMinimapOnTheTutorial) {
    // The first wave's fall calls a scorpion; the blink comes after the last kill.
    const int shown = 150, killed = 160, again = killed + frameAt(3500), last = again + frameAt(3500),
              blinked = last + frameAt(3400);
    // Without the story's later waves these kills would clear the run, and a cleared run does not blink.
    std::string t = event(100, "debugDungeon", {{"cancel", true}}) + event(killed, "testPressCheat", {{"button", "kill"}}) +
                    event(again, "testPressCheat", {{"button", "kill"}}) +
                    event(last, "testPressCheat", {{"button", "kill"}});
    auto r = play(blinked + 1, {shown, blinked}, t, "noon", {"--screenshot", std::to_string(shown) + ":" + file("minimap.png").string()});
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
    // Once the arrival's save notice has gone, so it covers nothing.
    const int shot = kArrived + frameAt(4500);
    for (const char* period : {"noon", "night"}) {
        const std::string png = std::string("worldmap-") + period + ".png";
        auto r = play(shot + 1, {kArrived, shot},
                      arrive(100, {"DungeonToad", "DungeonDillo", "DungeonSnake", "zuhal", "DungeonLetter"}), period,
                      {"--screenshot", std::to_string(shot) + ":" + file(png).string()});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        // The banner of the map left behind does not follow onto the world map's place panel.
        EXPECT_FALSE(scene(kArrived)["HUD"]["AreaName"]["visible"].get<bool>());
        auto s = scene(shot);
        EXPECT_EQ(s["HUD"]["PlaceHUD"]["dial"]["period"], period);
        EXPECT_EQ(s["HUD"]["AlertMessage"]["upper"]["bgAlpha"], 0) << s["HUD"]["AlertMessage"].dump();
        ASSERT_TRUE(std::filesystem::exists(file(png)));
        keep(png);
    }
}

// The day dial shows the time of day: a sky one sees through its rim, blue by day and dark
// by night, the period's word on its caption and what turns it, in each language.
TEST_F(WorldMapScenario, TheDayDialShowsTheSkyOfThePeriodItsWordAndWhatTurnsItInEachLanguage) {
    const Json dictionary = Json::parse(std::ifstream(std::filesystem::path(MIRAGE_SOURCE_DIR) / "data" / "Text" / "Dictionary.json"));
    const char* shots = std::getenv("MIRAGE_SHOTS_DIR");
    for (const auto& [lang, index, tag] : std::vector<std::tuple<std::string, int, std::string>>{{"0", 0, "id"}, {"1", 1, "en"}, {"2", 2, "ja"}})
        for (const std::string period : {"noon", "night"}) {
            SCOPED_TRACE(period + " in language " + lang);
            const std::string png = shots ? std::string(shots) + "/dial-" + period + "-" + tag + ".png" : file("dial.png").string();
            writeFile(docs() / "appSave", R"({"EulaManager": {"Agree": true}})");
            writeFile(file("in.txt"), event(30, "changeMap", {{"target", "Dulshara"}, {"type", "Places"}}));
            auto r = run({"--headless", "--seed", "7", "--set", "isSplashScreen=false", "--set", "gameMode=default", "--set",
                          "sceneCurrent=Tutorial", "--set", "sceneType=Battle", "--set", "period=" + period, "--set", "lang=" + lang,
                          "--frames", "391", "--input", file("in.txt").string(), "--screenshot", "390:" + png, "--dump",
                          dumpArg(390, "d.json", "log,content,display,scene.isGameLoaded,scene.field.current")});
            ASSERT_EQ(r.exitCode, 0) << r.err;
            const Json d = json("d.json");
            ASSERT_TRUE(e2e::gameLoaded(d, "Dulshara"));
            // The words it shows, shown at all.
            std::vector<std::string> words;
            std::function<void(const Json&, bool)> walk = [&](const Json& n, bool shown) {
                shown = shown && n.value("visible", true) && n.value("alpha", 1.0) > 0;
                if (shown && (n.value("name", "") == "dialWord" || n.value("name", "") == "dialHint")) words.push_back(n.value("text", ""));
                if (n.contains("children"))
                    for (const auto& c : n["children"]) walk(c, shown);
            };
            walk(d["display"], true);
            EXPECT_EQ(words, (std::vector<std::string>{dictionary["words"][period == "noon" ? "dial-day" : "dial-night"][index],
                                                       dictionary["sentences"]["DayDialHint"][index]}));
            const Json* dial = e2e::findByName(d, "dayDial");
            ASSERT_TRUE(dial);
            // The period's word inside its ribbon, clear of its round ends ("MALAM" is wider than "NIGHT").
            const std::string ribbonName = period == "noon" ? "day-night/day-font" : "day-night/night-font";
            const Json* ribbon = e2e::findNode(*dial, [&](const Json& n) { return n.value("name", "") == ribbonName; });
            const Json* word = e2e::findNode(*dial, [](const Json& n) {
                return n.value("name", "") == "dialWord" && n.value("alpha", 1.0) > 0 && n.value("visible", true);
            });
            ASSERT_TRUE(ribbon && word);
            const Json& rb = (*ribbon)["bounds"];
            const double end = (rb["yMax"].get<double>() - rb["yMin"].get<double>()) / 4;
            EXPECT_GE((*word)["bounds"]["xMin"].get<double>(), rb["xMin"].get<double>() + end) << (*word)["text"];
            EXPECT_LE((*word)["bounds"]["xMax"].get<double>(), rb["xMax"].get<double>() - end) << (*word)["text"];
            // The sky inside the rim, above the land (the Japanese HUD's own sheet is drawn apart).
            if (lang == "2") continue;
            const auto pic = e2e::readPicture(png);
            const double scale = pic.w / d["content"]["width"].get<double>();
            const Json* skyNode = e2e::findNode(*dial, [](const Json& n) { return n.value("name", "") == "day-night/day-bg"; });
            ASSERT_TRUE(skyNode);
            const Json& b = (*skyNode)["bounds"];
            const double cx = (b["xMin"].get<double>() + b["xMax"].get<double>()) / 2, cy = (b["yMin"].get<double>() + b["yMax"].get<double>()) / 2;
            const double h = b["yMax"].get<double>() - b["yMin"].get<double>(), w = b["xMax"].get<double>() - b["xMin"].get<double>();
            const Uint8* sky = pic.at(static_cast<int>((cx + 0.3 * w) * scale), static_cast<int>((cy - 0.2 * h) * scale));
            if (period == "noon") EXPECT_GT(sky[2], sky[0] + 40) << "no blue sky by day: " << int(sky[0]) << "," << int(sky[1]) << "," << int(sky[2]);
            else EXPECT_LT((sky[0] + sky[1] + sky[2]) / 3, 90) << "no dark sky by night: " << int(sky[0]) << "," << int(sky[1]) << "," << int(sky[2]);
        }
}

} // namespace
