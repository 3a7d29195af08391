// The town of Tariq, a dungeon near it and the camp, each entered as a headless run: the
// map is built on its start section, its doors are out, and the townspeople of
// the story's moment stand there (after the hero's first morning, at noon).
#include "MirageRun.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <set>

namespace {

using Json = nlohmann::json;

struct Visit {
    const char *map, *type;
    std::set<std::string> doors;  // section/target of the doors the start state shows
    std::set<std::string> people; // aliases this moment of the story shows
};

// Townspeople wait on the map until their lines are written; the run shows
// those the map places.
std::set<std::string> placedOnMap(const Visit& v) {
    std::ifstream in(std::string(MIRAGE_SOURCE_DIR) + "/data/Image/" + v.type + "/" + v.map + "/" + v.map + ".json");
    Json m = Json::parse(in, nullptr, false);
    std::set<std::string> out;
    if (m.is_object() && m.contains("npc"))
        for (auto& n : m["npc"]) out.insert(n.value("alias", ""));
    return out;
}

class TariqMaps : public e2e::Scenario {};

TEST_F(TariqMaps, EachTownMapAndADungeonOpensOnItsStartWithItsDoorsAndPeople) {
    const Visit visits[] = {
        {"tariq", "City", {"1/2", "2/1", "1/tariq-residential", "1/tariq-market", "1/Dulshara"}, {"Yaqin", "Yafah", "Sanaz2", "vabette-1", "Hethie"}},
        {"tariq-market", "City", {"1/tariq"}, {"Kareem2", "Dastan", "tariq-rare", "auction-guard3", "Goltas", "tariq-potion1", "tariq-armor1", "tariq-weapon1", "GuardA", "Reset-Potion-Peddler"}},
        {"tariq-residential", "City", {"1/2", "2/1", "1/tariq"}, {"Akeem", "Alzeem", "Lailah"}},
        {"black-market", "City", {"1/2", "2/1", "1/tariq-market"}, {"bm-4", "Ankaa", "bm-merchant"}},
        {"tariq2", "City", {"1/tariq-market2"}, {"Cat", "side-quest-25-1"}},
        {"tariq-market2", "City", {"1/tariq2", "1/black-market"}, {}},
        {"DungeonToad", "Battle", {"1/2", "2/1", "2/3", "3/2", "3/4", "4/3"}, {}},
        {"encampment", "City", {"1/3", "3/1", "3/5", "5/3", "5/6", "6/5"},
         {"gate-keep-camp", "hardworker-camp", "fisherman-camp", "camp-boy1", "camp-boy2", "camp-boy3", "camp-girl1", "camp-girl2",
          "merchant-encampment"}},
    };
    writeFile(docs() / "appSave", R"({"EulaManager": {"Agree": true}})");
    writeFile(docs() / "EulaVersion.txt", "20260101");
    for (const auto& v : visits) {
        SCOPED_TRACE(v.map);
        auto r = run({"--headless", "--set", "isSplashScreen=false", "--set", "gameMode=default", "--set",
                      std::string("sceneCurrent=") + v.map, "--set", std::string("sceneType=") + v.type, "--set", "period=noon",
                      "--set", R"(startedEvent={"default": {"Get-Dagger": true, "Zared-Wakeup": true, "Tutorial-Djinn": true}})",
                      "--frames", "91", "--dump", dumpArg(90, "d.json", "log,scene.isGameLoaded,scene.field")});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        auto d = json("d.json");
        ASSERT_TRUE(e2e::gameLoaded(d, v.map));
        EXPECT_TRUE(e2e::errorLines(d).empty()) << d["log"].dump(1);
        for (auto& l : d["log"]) EXPECT_NE(l["level"], "WARNING") << l["message"];
        const Json& f = d["scene"]["field"];
        EXPECT_EQ(f["type"], v.type);
        EXPECT_EQ(f["section"], "1");
        EXPECT_TRUE(f["ready"].get<bool>());
        std::set<std::string> doors;
        for (auto& p : f["portals"]) doors.insert(p["section"].get<std::string>() + "/" + p["target"].get<std::string>());
        EXPECT_EQ(doors, v.doors);
        const auto onMap = placedOnMap(v);
        std::set<std::string> want, shown;
        for (const auto& a : v.people)
            if (onMap.count(a)) want.insert(a);
        for (auto& n : f["npcs"]) shown.insert(n["alias"].get<std::string>());
        EXPECT_EQ(shown, want);
    }
}

struct Box {
    double x0, y0, x1, y1;
    bool overlaps(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};

// Every HUD picture that is drawn (visible and not transparent, nor any of its groups).
void drawnPictures(const Json& node, bool shown, const std::string& path, std::vector<std::pair<std::string, Box>>& out) {
    shown = shown && node.value("visible", true) && node.value("alpha", 1.0) > 0;
    if (!shown) return;
    const std::string here = path + "/" + node.value("name", node.value("kind", ""));
    const std::string kind = node.value("kind", "");
    if ((kind == "image" || kind == "sprite" || kind == "rect" || kind == "text") && node.contains("bounds")) {
        const Json& b = node["bounds"];
        out.push_back({here, {b["xMin"], b["yMin"], b["xMax"], b["yMax"]}});
    }
    if (node.contains("children"))
        for (const auto& c : node["children"]) drawnPictures(c, shown, here, out);
}

// The yard's exit of the opening is the door the player must take: walking up to
// it, the hero sees it inside the screen, clear of the HUD, and the minimap marks it.
TEST_F(TariqMaps, TheYardsExitIsInSightClearOfTheHUDAndMarkedWhenTheHeroWalksUpToIt) {
    std::ifstream in(std::string(MIRAGE_SOURCE_DIR) + "/data/Image/Battle/Tutorial/Tutorial.json");
    const Json map = Json::parse(in, nullptr, false);
    ASSERT_TRUE(map.is_object());
    const Json& exit = map["portal"]["2"]["3"]["pintu1"];
    const double cx = exit["centerX"], below = exit["y"].get<double>() + exit["height"].get<double>() + 15;
    // Put in the middle of the yard (no door of that id leads there), he walks five
    // units a frame across, then up to just short of the door.
    const double mx = 1500 + 900 / 2, my = 1200 + 500 / 2;
    const long across = std::lround(std::abs(cx - mx) / 5), up = std::lround(std::max(0.0, my - below) / 5);
    const std::string side = cx > mx ? "Right" : "Left";
    std::ostringstream t;
    t << "200 event changeSection {\"target\": \"2\", \"source\": \"1\", \"portalID\": \"nowhere\"}\n"
      << "400 key-down " << side << "\n" << 400 + across << " key-up " << side << "\n"
      << 400 + across << " key-down Up\n" << 400 + across + up << " key-up Up\n";
    writeFile(file("in.txt"), t.str());
    writeFile(docs() / "appSave", R"({"EulaManager": {"Agree": true}})");
    const long at = 400 + across + up + 90; // the camera has settled on him
    auto r = run({"--headless", "--set", "isSplashScreen=false", "--set", "gameMode=default", "--set", "sceneCurrent=Tutorial", "--set",
                  "sceneType=Battle", "--set", "period=noon", "--set", R"(startedEvent={"default": {"Tutorial-Walk": true}})",
                  "--input", file("in.txt").string(), "--frames", std::to_string(at + 1), "--dump",
                  dumpArg(at, "d.json", "content,display,scene.isGameLoaded,scene.field.current,scene.field.section,scene.field.player,"
                                        "scene.field.portals,scene.Camera,scene.HUD.MiniMap")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto d = json("d.json");
    ASSERT_TRUE(e2e::gameLoaded(d, "Tutorial"));
    const Json& f = d["scene"]["field"];
    ASSERT_EQ(f["section"], "2");
    const Json* door = nullptr;
    for (const auto& p : f["portals"])
        if (p["section"] == "2" && p["target"] == "3") door = &p;
    ASSERT_TRUE(door);
    const double px = f["player"]["x"], py = f["player"]["y"];
    const double dx = (*door)["x"], dy = (*door)["y"], dw = (*door)["width"], dh = (*door)["height"];
    ASSERT_TRUE(px >= dx && px <= dx + dw && py > dy + dh && py < dy + dh + 30)
        << "the hero at (" << px << ", " << py << ") is not at the door " << door->dump();
    const Json& cam = d["scene"]["Camera"];
    ASSERT_EQ(cam["zoom"], 1.0);
    // The door as drawn: the camera's place and the shift that keeps what the hero needs clear of the HUD.
    const double ox = cam["fieldX"].get<double>() + cam["sight"]["x"].get<double>();
    const double oy = cam["fieldY"].get<double>() + cam["sight"]["y"].get<double>();
    const Box onScreen{dx + ox, dy + oy, dx + dw + ox, dy + dh + oy};
    const double w = d["content"]["width"], h = d["content"]["height"];
    // The camera keeps a sliver of the section's edge out of sight: most of the door is in it.
    const double seenW = std::min(onScreen.x1, w) - std::max(onScreen.x0, 0.0), seenH = std::min(onScreen.y1, h) - std::max(onScreen.y0, 0.0);
    EXPECT_GE(std::max(0.0, seenW) * std::max(0.0, seenH), 0.75 * dw * dh)
        << "the door is drawn at " << onScreen.x0 << ", " << onScreen.y0 << " to " << onScreen.x1 << ", " << onScreen.y1;
    const Json* hud = e2e::findByName(d, "HUD");
    ASSERT_TRUE(hud);
    std::vector<std::pair<std::string, Box>> pictures;
    drawnPictures(*hud, true, "", pictures);
    ASSERT_FALSE(pictures.empty());
    for (const auto& [where, box] : pictures) EXPECT_FALSE(box.overlaps(onScreen)) << "the door lies under " << where;
    bool marked = false;
    for (const auto& p : d["scene"]["HUD"]["MiniMap"]["portals"]) marked |= p["key"] == "2/3/pintu1" && p["shown"] == true;
    EXPECT_TRUE(marked) << d["scene"]["HUD"]["MiniMap"]["portals"].dump();
}

// Where the tutorial's first fight is fought the hero stands before the house in the
// yard: it is drawn behind him, by its foot, not over him from the layer above
// the field.
TEST_F(TariqMaps, TheHeroBeforeTheYardsHouseIsDrawnInFrontOfIt) {
    writeFile(docs() / "appSave", R"({"EulaManager": {"Agree": true}})");
    writeFile(file("in.txt"), "200 event changeSection {\"target\": \"2\", \"source\": \"1\", \"portalID\": \"nowhere\"}\n"
                              "300 event testPlacePlayer {\"x\": 2040, \"y\": 1490}\n");
    auto r = run({"--headless", "--set", "isSplashScreen=false", "--set", "gameMode=default", "--set", "sceneCurrent=Tutorial", "--set",
                  "sceneType=Battle", "--set", "period=noon", "--set", R"(startedEvent={"default": {"Tutorial-Walk": true}})", "--input",
                  file("in.txt").string(), "--frames", "331", "--dump",
                  dumpArg(330, "d.json", "display,scene.isGameLoaded,scene.field.current,scene.field.section,scene.field.player")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto d = json("d.json");
    ASSERT_TRUE(e2e::gameLoaded(d, "Tutorial"));
    ASSERT_EQ(d["scene"]["field"]["section"], "2");
    ASSERT_EQ(d["scene"]["field"]["player"]["y"], 1490);
    const Json* sorted = e2e::findByName(d, "sorted");
    ASSERT_TRUE(sorted && sorted->contains("children"));
    long house = -1, hero = -1;
    for (size_t i = 0; i < (*sorted)["children"].size(); ++i) {
        const std::string name = (*sorted)["children"][i].value("name", "");
        if (name == "tutorial3-gedung4") house = static_cast<long>(i);
        if (name == "player" && hero < 0) hero = static_cast<long>(i);
    }
    ASSERT_GE(house, 0) << "the house is not among the field's figures, sorted by their feet";
    ASSERT_GE(hero, 0);
    EXPECT_LT(house, hero) << "the house is drawn over the hero standing before it";
}

} // namespace
