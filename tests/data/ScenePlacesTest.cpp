// Where a story scene puts its people: each placement its code writes (the
// hero's place, an NPC's cast, an enemy added) stands inside the section of the
// map the scene shows at that point, so no line is said over an empty stage.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "GameSources.h"
#include "MapExpect.h"

namespace {

using namespace mapexpect;

struct Placement {
    size_t line = 0;
    std::string map, kind, section; // the stage at that point
    double x = 0, y = 0;
};

using Constants = std::map<std::string, double>;

// The calls that set the stage a scene shows.
constexpr const char* kStageCalls[] = {"Background(", "rebuildAt(", "rebuildField(", "stageSiege(", "cutAwayTo("};

// A coordinate as scenes write it: a number or a named constant, plus or minus more.
std::optional<double> valueOf(const std::string& expr, const Constants& known) {
    static const std::regex term(R"(\s*([-+]?)\s*([\w.]+))");
    double sum = 0;
    size_t at = 0;
    for (auto it = std::sregex_iterator(expr.begin(), expr.end(), term); it != std::sregex_iterator(); ++it) {
        if (static_cast<size_t>(it->position()) != at) return std::nullopt;
        at += static_cast<size_t>(it->length());
        const std::string name = (*it)[2];
        double v = 0;
        if (std::isdigit(static_cast<unsigned char>(name[0]))) v = std::stod(name);
        else if (auto k = known.find(name); k != known.end()) v = k->second;
        else return std::nullopt;
        sum += (*it)[1] == "-" ? -v : v;
    }
    if (at != expr.size()) return std::nullopt;
    return sum;
}

// The named coordinates a scene's code declares (constexpr double kHallX = 631, ...).
void readConstants(const std::string& code, Constants& known) {
    static const std::regex decl(R"(constexpr\s+(?:double|float|int)\s+([^;]+);)");
    static const std::regex one(R"(^\s*(\w+)\s*=\s*(.+?)\s*$)");
    for (auto it = std::sregex_iterator(code.begin(), code.end(), decl); it != std::sregex_iterator(); ++it) {
        std::stringstream list((*it)[1].str());
        std::string item;
        std::smatch m;
        while (std::getline(list, item, ','))
            if (std::regex_match(item, m, one))
                if (auto v = valueOf(m[2], known)) known[m[1]] = *v;
    }
}

// The placements of a scene's code, each with the stage set last before it: a
// background set or a field rebuilt names map and section, a section change the
// section. An enemy stands where he is put, whatever section his record names.
// A coordinate counts when it is a number or named constants summed.
std::vector<Placement> placementsOf(const std::string& code, Constants known = {}) {
    // Code that sets no stage places nobody on one (and the regular expressions are slow).
    const bool stages = std::any_of(std::begin(kStageCalls), std::end(kStageCalls),
                                    [&](const char* call) { return code.find(call) != std::string::npos; });
    if (!stages) return {};
    readConstants(code, known);
    static const std::string co = R"(([-\w. +]+?))";
    static const std::vector<std::regex> stageCalls{
        std::regex(R"re((?:(?:set|init)Background|rebuildAt)\(\s*"([^"]+)"\s*,\s*Fields::SceneKind::(\w+)\s*,\s*"([^"]+)")re"),
        std::regex(R"re(rebuildField\(\{\s*"([^"]+)"\s*,\s*Fields::SceneKind::(\w+)\s*,\s*(?:std::string\()?"([^"]+)")re")};
    // The siege's rooms: map and section, a battle map unless a kind follows; its
    // cut-aways: a town map's first section.
    static const std::regex siegeCall(R"re(stageSiege\(\s*"([^"]+)"\s*,\s*"([^"]+)"\s*(?:,\s*Fields::SceneKind::(\w+))?)re");
    static const std::regex cutAwayCall(R"re(cutAwayTo\(\s*"([^"]+)"\s*\))re");
    static const std::regex sectionCall(R"re(changeSection\(\s*"([^"]+)")re");
    static const std::vector<std::regex> placeCalls{
        std::regex(R"(setPosition\(\s*[\w()\[\].>-]+\s*,)" + co + "," + co + R"(\))"),
        std::regex(R"(cast\(\s*"[^"]*"\s*,\s*"[^"]*"\s*,)" + co + "," + co + R"((?:,|\)))"),
        std::regex(R"(heroAt\(\s*"[^"]*"\s*,\s*"[^"]*"\s*,)" + co + "," + co + R"(\))"),
        std::regex(R"(addEnemy\(\s*"[^"]*"\s*,\s*"[^"]*"\s*,)" + co + "," + co + R"((?:,|\)))"),
        std::regex(R"(rebuildAt\(\s*"[^"]*"\s*,\s*Fields::SceneKind::\w+\s*,\s*"[^"]*"\s*,)" + co + "," + co + R"((?:,|\)))")};
    enum class Kind { Stage, Siege, CutAway, Section, Place };
    struct Hit {
        size_t at;
        Kind kind;
        std::smatch m;
    };
    std::vector<Hit> hits;
    auto collect = [&](const std::regex& r, Kind kind) {
        for (auto it = std::sregex_iterator(code.begin(), code.end(), r); it != std::sregex_iterator(); ++it)
            hits.push_back({static_cast<size_t>(it->position()), kind, *it});
    };
    for (const auto& r : stageCalls) collect(r, Kind::Stage);
    collect(siegeCall, Kind::Siege);
    collect(cutAwayCall, Kind::CutAway);
    collect(sectionCall, Kind::Section);
    for (const auto& r : placeCalls) collect(r, Kind::Place);
    // A rebuild is a stage and a placement at one spot: the stage comes first.
    std::stable_sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) { return a.at < b.at; });
    std::vector<Placement> out;
    Placement stage;
    for (const auto& h : hits) {
        if (h.kind == Kind::Stage) {
            stage.map = h.m[1];
            stage.kind = h.m[2];
            stage.section = h.m[3];
            continue;
        }
        if (h.kind == Kind::Siege) {
            stage.map = h.m[1];
            stage.section = h.m[2];
            stage.kind = h.m[3].matched ? h.m[3].str() : "Battle";
            continue;
        }
        if (h.kind == Kind::CutAway) {
            stage = {0, h.m[1], "City", "1"};
            continue;
        }
        if (h.kind == Kind::Section) {
            stage.section = h.m[1];
            continue;
        }
        if (stage.map.empty()) continue;
        const auto x = valueOf(h.m[1], known), y = valueOf(h.m[2], known);
        if (!x || !y) continue; // worked out as the scene runs
        Placement p = stage;
        p.line = 1 + static_cast<size_t>(std::count(code.begin(), code.begin() + static_cast<long>(h.at), '\n'));
        p.x = *x;
        p.y = *y;
        out.push_back(p);
    }
    return out;
}

// The named coordinates of the scene headers a file includes from its own folder.
Constants headerConstants(const std::filesystem::path& path, const std::string& code) {
    static const std::regex include(R"re(#include\s+"(\w+\.h)")re");
    Constants known;
    for (auto it = std::sregex_iterator(code.begin(), code.end(), include); it != std::sregex_iterator(); ++it) {
        std::ifstream in(path.parent_path() / (*it)[1].str());
        if (!in) continue;
        std::stringstream text;
        text << in.rdbuf();
        readConstants(text.str(), known);
    }
    return known;
}

TEST(ScenePlaces, ReadsEachPlacementWithTheStageBeforeIt) {
    const std::string code = R"(
        stageSiege("DungeonWall", "4");
        setPosition(player(), 1950, 2185);
        cutAwayTo("balir-trap");
        cast("Balir", "return", 420, 300);
        setBackground("tariq", Fields::SceneKind::City, "1");
        setPosition(player(), 10, 20);
        setBackground("DungeonQuake", Fields::SceneKind::Battle, "7", std::nullopt);
        getNPC("lila", cast("Lila", "return", 550.5, 4538));
        addEnemy("3", "mysteryman", 550, 4358, 10, 10);
        changeSection("8", "pintu1");
        setPosition(avatar, 3100, 4345);
        rebuildAt("hadjara", Fields::SceneKind::City, "2", 1400, 220, "exclude-prior");
        stage.rebuildField({"tariq", Fields::SceneKind::City, std::string("1"), ""});
        setPosition(player(), 947, 790);
        constexpr double kHallX = 631, kHallY = 480;
        constexpr double kBehranX = kHallX, kBehranY = kHallY - 40;
        getNPC("behran", cast("Behran", "freeze", kBehranX + 20, kBehranY, "left"));
        setPosition(lila, lilaX, kHallY);
        heroAt("Battle", "right", 1950, 430);
        addEnemy("1", "swordman", 1500, 380 + 60 * i, 5, 5);
    )";
    auto p = placementsOf(code);
    // A coordinate worked out as the scene runs is not read.
    ASSERT_EQ(p.size(), 10u);
    EXPECT_EQ(p[0].map + "/" + p[0].kind + "/" + p[0].section, "DungeonWall/Battle/4");
    EXPECT_EQ(p[1].map + "/" + p[1].kind + "/" + p[1].section, "balir-trap/City/1");
    p.erase(p.begin(), p.begin() + 2);
    EXPECT_EQ(p[0].map + "/" + p[0].section, "tariq/1");
    EXPECT_EQ(p[0].line, 7u);
    EXPECT_EQ(p[1].map + "/" + p[1].kind + "/" + p[1].section, "DungeonQuake/Battle/7");
    EXPECT_DOUBLE_EQ(p[1].x, 550.5);
    // An enemy stands on the stage shown, whatever section his record names.
    EXPECT_EQ(p[2].section, "7");
    EXPECT_DOUBLE_EQ(p[2].y, 4358);
    EXPECT_EQ(p[3].map + "/" + p[3].section, "DungeonQuake/8");
    EXPECT_EQ(p[4].map + "/" + p[4].section, "hadjara/2");
    EXPECT_DOUBLE_EQ(p[4].x, 1400);
    EXPECT_EQ(p[5].map + "/" + p[5].section, "tariq/1");
    EXPECT_DOUBLE_EQ(p[6].x, 651);
    EXPECT_DOUBLE_EQ(p[6].y, 440);
    EXPECT_DOUBLE_EQ(p[7].x, 1950);
}

// A person a scene puts off the stage on purpose, as its own staging says: one
// who walks or is led in from beyond the edge, or one parked out of sight until
// the scene needs him (or never again).
struct OffStage {
    const char* scene;
    double x, y;
};
const std::vector<OffStage>& offStage() {
    static const std::vector<OffStage> rows{
        // Walks, runs or is led in from beyond the edge.
        {"Tutorial-Walk", 650, 92}, // the three guards run down into the yard
        {"Tutorial-Walk", 649, 56},
        {"Tutorial-Walk", 700, 80},
        {"Tutorial-Djinn", 1788, 376},       // Jafar walks in from the right
        {"Kareem-Quest", 96, 343},           // Kareem comes in from the left
        {"BM-Quest", 37, 895},               // the hero walks in to the market
        {"Quake-Clue", 37, 895},             // the same way in
        {"Dunia-Shaman", 1888, 1110},        // Sanaz, below the square until she comes up
        {"Armadillo-Meeting", 1412, 3690},   // the hero runs in from the room before
        {"Armadillo-Meeting", 2737, 3823},   // the armadillo, beyond the edge until it rolls in
        {"Armadillo-Meeting", 1612, 3556},   // and rolls past the edge again
        {"Azalea-Fight", 2610, 4000},        // the hero walks up from below the map
        {"Eggs-End", 2566, 2666},            // the hero, just past the left edge where the scene starts him
        {"EvilShaman-Meeting", 3168, 3772},  // the second old snake crawls in
        {"NightScorpion-Shaman", 1889, 1021}, // the hero, below the room until he comes up
        {"Zuhal-Start", 60, 668},            // the hero walks in to the town
        {"Zuhal-Start", 0, 700},             // and Dunia after him
        {"Hamid-Search", 2470, 1400},        // the hero and Dunia walk in to the cave
        {"Hamid-Search", 2450, 1460},
        {"Inn-Fight", 1100, 2222},           // the hero and Dunia run in to the den
        {"Inn-Fight", 1180, 2250},
        {"Inn-Fight", 3890, 3880},           // Farzin follows through the door
        {"Highland-Djinn", 2900, 4370},      // the hero runs in to the summit
        {"Quake-Meet-End", 3145, 4375},      // the hero and the avatar come through the door
        {"Quake-Meet-End", 3100, 4345},
        {"QueenFlies-End", 4000, 745},       // the hero steps in from the door
        {"Golem-End", 3370, 635},            // Jameel, below the room's edge where the scene starts him
        {"Hadjara-Again", 760, 200},         // Dunia walks down from above
        {"Shammas-Invasion-9-Recurrent", 50, 263}, // the riders charge onto the bridge
        {"Shammas-Invasion-9-Recurrent", 50, 365},
        {"Shammas-Invasion-9-Recurrent", 253, 917}, // the hero runs up onto the meeting point
        {"Chapter2-Start", 2200, 600},       // Behran, Jameel and Dunia, beyond the door until they come in
        // Parked out of sight until the scene needs them, or for good.
        {"Zared-Wakeup", 800, 1390},         // the hero in the dark, before he wakes
        {"Scorpion-Clue", 1446, 14},         // the hero leaves the scene
        {"Mayor-Sanaz", 837, 330},           // the hero leaves the scene
        {"Misha-Clue", 2673, 2833},          // the crying father, until he takes the merchant's place
        {"Misha-Clue", 2000, 2000},          // the merchant he replaces
        {"EvilShaman-Meeting", 3405, 2614},  // the old snakes lifted out of the picture
        {"EvilShaman-Meeting", 3253, 2734},
        {"BM-Found", 3330, 2100},            // the avatar, hidden
        {"BM-Found", 1, 1},                  // Azalea and Ayn, gone
        {"BM-Found", 100, 100},
        {"Restaurant-Champ", 822, 1640},     // the standing Dunia, away while the seated one is at the table
        {"Restaurant-Champ", 248, 6500},
        {"Restaurant-Champ", 0, 0},          // the diners of an earlier hour
        {"Restaurant-Flashback", 1453, 1573}, // Jameel, Hamid and the veiled man wait for the flashback
        {"Restaurant-Flashback", 1453, 1353},
        {"Restaurant-Flashback", 1453, 1200},
        {"Restaurant-Flashback", 1453, 1515}, // the hero and Dunia, away during the flashback
        {"Restaurant-Flashback", 550, 4538},
        {"Restaurant-Flashback", 500, 4632}, // the avatar
        {"Restaurant-Flashback", 1453, 520}, // Jameel and the veiled man, gone after it
        {"Inn-Clue", 1111, 1565},            // Munnah in the inn, where the second half plays
        {"Inn-Clue", 2192, 600},             // the avatar, hidden
        {"Inn-Fight", 5250, 3856},           // Munnah, in the room the fight moves to
        {"Inn-Back", 2129, 553},             // Dunia, gone
        {"Highland-Fight", 50, 50},          // the arxa, faded and gone
        {"Golem-End", 3040, 5490},           // the second Dunia, swapped in and out
        {"Golem-End", 3294, 5490},
        {"Golem-End", 3294, 6490},
        {"Ziv-Stolen", 250, 2500},           // Behran, gone
        {"Hadjara-Fight", 0, 0},             // the hero until the square is built, Zima gone
        {"Shammas-Invasion-6-Recurrent", -200, -200}, // the hero, while the rebels wait on the trap
        {"Shammas-Invasion-7-Recurrent", -200, -200}, // the hero, while the shot shows the open gate
        {"SiegeScene", 1950, 2185},          // the hero, while the scene shows the bridge
        {"Shammas-Invasion-9-Recurrent", 1950, 2185},
        {"Shammas-Invasion-9-Recurrent", 3000, 410}, // the hero runs off the meeting point
        {"Tutorial-Split-Tutorial-Dagger", 1790, 1393}, // Ziv, put back out of sight
        {"Circus-Start", 930, 2090},         // Dunia, lost in the crowd
        {"Circus-Second", 1007, 1340},       // the hero on the ground, while the wagon's scene plays
        {"Hadjara-Start-2", 2000, 650},      // Lila, out of view while he climbs
        {"Hadjara-Swim-Recurrent", 2545, 3930}, // the hero, gone through the window
        {"Silence-Recurrent", 2125, 2763},   // the hero, fallen to the hall below
        {"Hadjara-Fight", 1530, 900},        // the hero in the hall, while the shot shows the storm outside
        {"Ending-Credit-Recurrent", 284, 180}, // unseen amid the ending's pictures, whose map its caller names
        {"Hadjara-End", 1690, 2063},         // Lila, run off
    };
    return rows;
}

// Every story scene stands the people it places on the section it shows, so no
// line is said over an empty stage (the quake cave's flashback, the gathering
// before the palace); each one off the stage is named above with its reason.
TEST(ScenePlaces, EveryScenePlacesItsPeopleOnTheSectionItShows) {
    std::set<std::string> scenes;
    std::set<size_t> used;
    size_t placements = 0;
    data_tests::forEachGameSource([&](const std::filesystem::path& path, const std::string& code) {
        const std::string scene = path.stem().string();
        const auto placed = placementsOf(code, headerConstants(path, code));
        if (placed.empty()) return;
        scenes.insert(scene);
        placements += placed.size();
        for (const auto& p : placed) {
            const auto& rows = offStage();
            const auto row = std::find_if(rows.begin(), rows.end(),
                                          [&](const OffStage& o) { return scene == o.scene && p.x == o.x && p.y == o.y; });
            if (row != rows.end()) {
                used.insert(static_cast<size_t>(row - rows.begin()));
                continue;
            }
            auto t = MapTables::instance().get(p.kind, p.map);
            ASSERT_TRUE(t) << scene << ":" << p.line << " " << p.map;
            const auto* s = t->sectionRecord(p.section);
            ASSERT_TRUE(s) << scene << ":" << p.line << " " << p.map << " " << p.section;
            EXPECT_TRUE(inside(*s, p.x, p.y)) << "{\"" << scene << "\", " << p.x << ", " << p.y << "}, // line " << p.line
                                              << " lies outside " << p.map << " section " << p.section;
        }
    });
    // The reading finds the story's scenes, chapter 1 to the ending.
    for (const char* s : {"Tutorial-Walk", "Get-Dagger", "Restaurant-Flashback", "Circus-Start", "Hadjara-Again",
                          "After-Battle-Recurrent", "Ending-Credit-Recurrent"})
        EXPECT_TRUE(scenes.count(s)) << s;
    EXPECT_GT(scenes.size(), 100u);
    EXPECT_GT(placements, 500u);
    for (size_t i = 0; i < offStage().size(); ++i)
        EXPECT_TRUE(used.count(i)) << offStage()[i].scene << " (" << offStage()[i].x << ", " << offStage()[i].y
                                   << ") is placed no more";
}

} // namespace
