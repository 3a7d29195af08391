// The ordinary enemy kinds fight in their own ways through the game: on a
// small test map of ours (tests/e2e/maps/BestiaryField.json) one kind stands
// beside the hero and the probe shows what it does.
#include <fstream>
#include <functional>
#include <set>

#include "MirageRun.h"

namespace {

using Json = nlohmann::json;
namespace fs = std::filesystem;

constexpr double HERO_X = 400, HERO_Y = 400;

struct Row {
    std::string kind;
    double dx, dy;      // from the hero
    std::vector<int> looks; // frames dumped
    std::string timeline;
    std::function<void(Json& stats)> tune; // the kind's stats for this run, when they need a push
    std::function<void(const std::vector<Json>& scenes)> check;
};

class BestiaryScenario : public e2e::Scenario {
protected:
    std::vector<Json> play(const Row& row) {
        const fs::path data = dir / "data";
        fs::copy(fs::path(MIRAGE_SOURCE_DIR) / "data", data, fs::copy_options::recursive);
        Json map = Json::parse(readFile(fs::path(MIRAGE_SOURCE_DIR) / "tests" / "e2e" / "maps" / "BestiaryField.json"));
        map["enemy"] = Json::array({{{"name", row.kind}, {"section", "1"}, {"x", HERO_X + row.dx}, {"y", HERO_Y + row.dy},
                                     {"minLevel", 1}, {"maxLevel", 1}}});
        fs::create_directories(data / "Image" / "Battle" / "BestiaryField");
        writeFile(data / "Image" / "Battle" / "BestiaryField" / "BestiaryField.json", map.dump(1));
        if (row.tune) {
            const fs::path stats = data / "Image" / "Enemy" / row.kind / "stats.json";
            Json s = Json::parse(readFile(stats));
            row.tune(s);
            writeFile(stats, s.dump(1));
        }
        writeFile(docs() / "appSave", R"({"EulaManager": {"Agree": true}})");
        writeFile(file("in.txt"), row.timeline);
        std::vector<std::string> args{"--headless", "--seed", "7", "--set", "isSplashScreen=false", "--set",
                                      "gameMode=default", "--set", "sceneCurrent=BestiaryField", "--set",
                                      "sceneType=Battle", "--set", "period=noon", "--frames",
                                      std::to_string(row.looks.back() + 1), "--input", file("in.txt").string()};
        for (int f : row.looks) args.insert(args.end(), {"--dump", dumpArg(f, "d" + std::to_string(f) + ".json")});
        auto r = run(args, "MIRAGE_DATA_DIR=" + e2e::shellQuote(data.string()));
        EXPECT_EQ(r.exitCode, 0) << r.err;
        std::vector<Json> scenes;
        for (int f : row.looks) {
            Json d = json("d" + std::to_string(f) + ".json");
            EXPECT_TRUE(e2e::errorLines(d).empty()) << d["log"].dump(1);
            scenes.push_back(d["scene"]);
        }
        return scenes;
    }
    static std::string readFile(const fs::path& p) {
        std::ifstream in(p);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
};

// A copy of the enemy of a kind in a look, or null: loops read it from a local.
Json enemyOf(const Json& s, const std::string& kind) {
    for (auto& e : s["field"]["enemies"])
        if (e["kind"] == kind) return e;
    return nullptr;
}
int countOf(const Json& s, const std::string& kind) {
    int n = 0;
    for (auto& e : s["field"]["enemies"]) n += e["kind"] == kind;
    return n;
}
double heroHp(const Json& s) { return s["field"]["player"]["hp"].get<double>(); }
template <class Pred>
bool ever(const std::vector<Json>& scenes, Pred pred) {
    for (auto& s : scenes)
        if (pred(s)) return true;
    return false;
}
std::vector<int> every(int from, int to, int step) {
    std::vector<int> out;
    for (int f = from; f <= to; f += step) out.push_back(f);
    return out;
}
std::string tap(int frame, const char* key, int times, int gap) {
    std::string t;
    for (int i = 0; i < times; ++i) t += std::to_string(frame + i * gap) + " key J\n";
    (void)key;
    return t;
}

const std::vector<Row>& rows() {
    static const std::vector<Row> table = {
        {"archer", 260, 0, every(60, 600, 30), "", nullptr,
         [](const std::vector<Json>& s) {
             EXPECT_TRUE(ever(s, [](const Json& l) {
                 Json archer = enemyOf(l, "archer");
                 for (auto& p : archer["projectiles"])
                     if (p["name"] == "soldier-arrow" && p["visible"] == true) return true;
                 return false;
             })) << "its arrows fly";
             EXPECT_LT(heroHp(s.back()), heroHp(s.front())) << "and hit";
             for (auto& l : s)
                 EXPECT_GT(std::abs(enemyOf(l, "archer")["x"].get<double>() - l["field"]["player"]["x"].get<double>()), 150)
                     << "it keeps its range";
         }},
        {"shaman", 150, 0, {10, 30, 50, 70, 300}, "", [](Json& st) { st["otherStats"]["spawnRatio"] = 101; },
         [](const std::vector<Json>& s) {
             EXPECT_EQ(countOf(s.front(), "snake"), 0);
             EXPECT_GE(countOf(s.back(), "snake"), 1) << "it summoned its snake";
             EXPECT_TRUE(ever(s, [](const Json& l) { return enemyOf(l, "shaman")["sequence"] == "spawn-snake"; }));
         }},
        {"flies", 300, 0, {14, 17, 20, 23}, "", nullptr,
         [](const std::vector<Json>& s) {
             std::set<double> heights;
             for (auto& l : s)
                 if (enemyOf(l, "flies")["behaviour"]["hovering"] == true)
                     heights.insert(enemyOf(l, "flies")["behaviour"]["spriteY"].get<double>());
             EXPECT_GE(heights.size(), 3u) << "it bobs while it idles";
         }},
        {"queen-flies", 100, 0, every(20, 400, 20), "", nullptr,
         [](const std::vector<Json>& s) {
             EXPECT_TRUE(ever(s, [](const Json& l) { return enemyOf(l, "queen-flies")["behaviour"]["hovering"] == true; }));
             EXPECT_TRUE(ever(s, [](const Json& l) {
                 const std::string seq = enemyOf(l, "queen-flies")["sequence"];
                 return seq == "attack1" || seq == "attack2";
             })) << "she lunges at him";
         }},
        {"cavalry", 70, 0, every(40, 400, 40), tap(30, "J", 6, 20), [](Json& st) { st["extendedStats"]["fullhp"] = 1; },
         [](const std::vector<Json>& s) {
             EXPECT_EQ(enemyOf(s.front(), "cavalry")["sequence"], "attack-2") << "it charged him";
             EXPECT_EQ(countOf(s.front(), "rider"), 0);
             EXPECT_EQ(countOf(s.back(), "rider"), 1) << "the rider fell off and fights on";
             EXPECT_TRUE(ever(s, [](const Json& l) {
                 Json cavalry = enemyOf(l, "cavalry");
                 for (auto& e : cavalry["effects"])
                     if (e["name"] == "cavalry") return true;
                 return false;
             })) << "the fall of rider, glaive and camel";
         }},
        {"mummy-axe", 320, 0, {30, 90, 150}, "60 event testPlacePlayer {\"x\": 620, \"y\": 400}\n", nullptr,
         [](const std::vector<Json>& s) {
             EXPECT_EQ(enemyOf(s[0], "mummy-axe")["state"], "stone") << "a statue while he stands off";
             EXPECT_EQ(enemyOf(s[0], "mummy-axe")["sequence"], "stone");
             EXPECT_NE(enemyOf(s[2], "mummy-axe")["state"], "stone") << "it rose when he came near";
             EXPECT_NE(enemyOf(s[2], "mummy-axe")["sequence"], "stone");
         }},
        {"toad", 200, 0, every(30, 600, 15), "", nullptr,
         [](const std::vector<Json>& s) {
             EXPECT_TRUE(ever(s, [](const Json& l) {
                 auto c = enemyOf(l, "toad")["behaviour"]["croak"];
                 return c.is_object() && c["visible"] == true && c["sequence"] == "idle";
             })) << "it croaks";
         }},
        {"djinn", 160, 0, every(60, 1500, 30), "", nullptr,
         [](const std::vector<Json>& s) {
             std::set<std::string> seen;
             for (auto& l : s) {
                 Json djinn = enemyOf(l, "djinn");
                 for (auto& el : djinn["behaviour"]["elements"]) seen.insert(el["sequence"].get<std::string>());
             }
             auto any = [&](std::initializer_list<const char*> names) {
                 for (auto* n : names)
                     if (seen.count(n)) return true;
                 return false;
             };
             EXPECT_TRUE(any({"fire-start", "fire-loop", "fire-end"})) << "its fire";
             EXPECT_TRUE(any({"cyclone-start", "cyclone-loop", "cyclone-bottom-loop"})) << "its cyclone";
             EXPECT_TRUE(any({"thunder-start", "thunder-bottom"})) << "its thunderbolt";
             EXPECT_GT(enemyOf(s.back(), "djinn")["behaviour"]["strikes"].get<int>(), 0);
             EXPECT_LT(heroHp(s.back()), heroHp(s.front())) << "they struck him";
         }},
    };
    return table;
}

class EachKind : public BestiaryScenario, public ::testing::WithParamInterface<size_t> {};

TEST_P(EachKind, FightsInItsOwnWayBesideTheHero) {
    const Row& row = rows()[GetParam()];
    auto scenes = play(row);
    ASSERT_EQ(scenes.size(), row.looks.size());
    for (auto& s : scenes) {
        ASSERT_TRUE(s["isGameLoaded"].get<bool>());
        ASSERT_EQ(s["field"]["map"]["name"], "BestiaryField");
    }
    ASSERT_FALSE(enemyOf(scenes.front(), row.kind).is_null()) << "the " << row.kind << " stands on the map";
    row.check(scenes);
}

INSTANTIATE_TEST_SUITE_P(Bestiary, EachKind, ::testing::Range<size_t>(0, rows().size()),
                         [](const ::testing::TestParamInfo<size_t>& i) {
                             std::string n = rows()[i.param].kind;
                             std::erase(n, '-');
                             return n;
                         });

} // namespace
