// A boss shows its HP bar for as long as it can be fought, not only for a second after a
// blow; one that no blow can reach yet (the ayn of Ayn's Spring, hurt only through the arrows
// it plants) says so under its bar. Read from the probe's bar of each enemy.
#include <filesystem>
#include <functional>
#include <set>

#include "KindOnMap.h"
#include "Script/Game/Creatures/Component/HPBar.h"

namespace {

using Json = nlohmann::json;

class BossBar : public e2e::Scenario {};

TEST_F(BossBar, ABossShowsItsBarWhileItCanBeFoughtAndSaysWhenNoBlowReachesIt) {
    struct Fight {
        const char* map;
        const char* kind;
        bool guarded; // no blow reaches it
        std::string timeline;
        std::vector<std::string> more;
    };
    const Fight fights[] = {
        // The cardinal's hall: the boss comes as the hero stands in the room's trigger.
        {"DungeonEnlightment", "kardinal", false, "", {}},
        // The spring's last room once the black-market fight has begun.
        {"DungeonAyn", "ayn", true, "150 event changeSection {\"target\": \"5\", \"source\": \"4\", \"portalID\": \"pintu1\"}\n",
         {"--set", "startedEvent={\"default\":{\"BM-Fight\":true}}"}},
    };
    for (const auto& fight : fights) {
        SCOPED_TRACE(fight.kind);
        std::filesystem::remove_all(docs());
        std::filesystem::create_directories(docs());
        writeFile(docs() / "EulaVersion.txt", kStoredEulaVersion);
        writeFile(docs() / "appSave", R"({"EulaManager": {"Agree": true}})");
        std::vector<long> frames;
        for (long f = 120; f <= 900; f += 30) frames.push_back(f);
        std::vector<std::string> args{"--headless", "--seed", "7", "--frames", "901", "--set", "isSplashScreen=false", "--set",
                                      "gameMode=default", "--set", std::string("sceneCurrent=") + fight.map, "--set", "sceneType=Battle"};
        args.insert(args.end(), fight.more.begin(), fight.more.end());
        auto d = playDumping(fight.timeline, frames, args, "scene.isGameLoaded,scene.field.current,scene.field.enemies,log");
        ASSERT_TRUE(e2e::gameLoaded(d[900], fight.map));
        size_t watched = 0, shown = 0;
        for (long f : frames) {
            const Json::json_pointer at("/scene/field/enemies");
            if (!d[f].contains(at)) continue;
            for (const auto& e : d[f][at]) {
                if (e.value("kind", "") != fight.kind || e.value("hp", 0.0) <= 0) continue;
                SCOPED_TRACE("frame " + std::to_string(f));
                ++watched;
                const Json& bar = e["hpBar"];
                ASSERT_TRUE(bar.is_object()) << "the boss has no bar";
                EXPECT_EQ(bar["pinned"], true) << "the bar fades while the boss can be fought";
                EXPECT_EQ(bar["alpha"], 1.0);
                EXPECT_EQ(bar["guarded"], fight.guarded);
                if (bar.value("shown", false)) ++shown;
            }
        }
        EXPECT_GT(watched, 10u) << "the boss was watched";
        EXPECT_GT(shown, 3u) << "the bar was on the screen";
    }
}


// Every boss of the game: each kind the maps place as a dungeon's boss, each kind the enemy
// table marks a boss, and the story's own boss fights the triggers start (the masked man in
// the lever dungeon, the final boss in the throne room).
struct Boss {
    std::string kind;
    bool dungeonBoss; // placed as a dungeon's boss somewhere
    friend void PrintTo(const Boss& b, std::ostream* os) { *os << b.kind << (b.dungeonBoss ? " (a dungeon's boss)" : ""); }
};

std::vector<Boss> everyBoss() {
    namespace fs = std::filesystem;
    std::set<std::string> dungeon, all{"mysteryman", "final-boss"};
    std::function<void(const Json&)> walk = [&](const Json& o) {
        if (o.is_object()) {
            if (o.value("isDungeonBoss", false) && o.contains("name") && o["name"].is_string()) dungeon.insert(o["name"].get<std::string>());
            for (const auto& [k, v] : o.items()) walk(v);
        } else if (o.is_array()) {
            for (const auto& v : o) walk(v);
        }
    };
    for (const auto& dir : fs::directory_iterator(fs::path(MIRAGE_SOURCE_DIR) / "data/Image/Battle")) {
        const auto file = dir.path() / (dir.path().filename().string() + ".json");
        if (fs::exists(file)) walk(Json::parse(e2e::slurp(file), nullptr, false));
    }
    const Json table = Json::parse(e2e::slurp(fs::path(MIRAGE_SOURCE_DIR) / "data/Text/EnemyList.json"));
    for (const auto& [kind, row] : table.items())
        if (row.value("isBoss", false)) all.insert(kind);
    all.insert(dungeon.begin(), dungeon.end());
    std::vector<Boss> out;
    for (const auto& k : all) out.push_back({k, dungeon.count(k) > 0});
    return out;
}

class BossBarFight : public e2e::KindOnMap, public ::testing::WithParamInterface<Boss> {};

// The boss beside the hero, weakened so his blows fell it in a few seconds: from its first
// moment to its last its bar is on the screen, pinned and opaque, full at the start and as
// full as its HP after every blow; after the killing blow it lets go at once and has faded out
// within its fade's time. Every way the bar breaks the rule is listed.
TEST_P(BossBarFight, ItsBarShowsFullWhileItCanBeFoughtFallsWithItsHpAndFadesOnceItIsFelled) {
    using Bar = Script::Game::Creatures::Component::HPBar;
    const Boss& boss = GetParam();
    constexpr int kEvery = 10, kLast = 1800;
    std::vector<int> looks;
    for (int f = 20; f <= kLast; f += kEvery) looks.push_back(f);
    dumpParts = "log,scene.field.enemies";
    // The ayn is hurt only through the arrows it plants, so no blow fells it here; hashiba
    // sinks into the sand between blows, so it is weakened further.
    const bool unreachable = boss.kind == "ayn";
    const double hp = boss.kind == "hashiba" ? 8 : 30;
    const auto scenes = play({"BossField", boss.kind, 510, 400,
                              [hp](Json& s) {
                                  s["extendedStats"]["fullhp"] = hp;
                                  s["extendedStats"]["atk"] = 0.01;
                                  s["extendedStats"]["def"] = 0;
                                  s["extendedStats"]["eva"] = 0;
                                  s["otherStats"]["possBuffs"] = Json::object();
                              },
                              e2e::attackKey(30, (kLast - 60) / 25, 25), looks, boss.dungeonBoss});
    ASSERT_EQ(scenes.size(), looks.size());
    const double frameMs = 1000.0 / 60;
    std::vector<std::string> wrong;
    auto say = [&](int frame, const std::string& what) { wrong.push_back("frame " + std::to_string(frame) + ": " + what); };
    int alive = 0, firstSeen = -1, felledAt = -1;
    double lastFill = 1;
    for (size_t i = 0; i < looks.size(); ++i) {
        const int f = looks[i];
        const Json e = e2e::enemyOf(scenes[i], boss.kind);
        const bool gone = e.is_null() || e["hp"].get<double>() <= 0;
        if (gone) {
            if (firstSeen < 0) continue;
            if (felledAt < 0) felledAt = f;
            const Json bar = e.is_null() ? Json() : e["hpBar"];
            if (bar.is_null() || !bar.value("shown", false)) continue;
            if (bar["pinned"] == true) say(f, "the felled boss's bar is still pinned");
            if ((f - felledAt + kEvery) * frameMs > Bar::FADE_OUT_MS + 2 * frameMs && bar["alpha"].get<double>() > 0.01)
                say(f, "the felled boss's bar has not faded " + std::to_string(f - felledAt) + " frames after the fall (alpha " + bar["alpha"].dump() + ")");
            continue;
        }
        if (firstSeen < 0) firstSeen = f;
        ++alive;
        const Json& bar = e["hpBar"];
        if (!bar.is_object()) {
            say(f, "no bar");
            continue;
        }
        const double share = e["hp"].get<double>() / e["fullhp"].get<double>(), fill = bar["fill"].get<double>();
        // A boss gone from sight (the ayn under the sand) takes its bar with it.
        if (!bar.value("shown", false) && e.value("visible", true)) say(f, "the bar is not on the screen");
        if (bar["pinned"] != true) say(f, "the bar is not pinned");
        if ((f - firstSeen) * frameMs > Bar::FADE_IN_MS + frameMs && bar["alpha"].get<double>() < 0.99) say(f, "the bar fades (alpha " + bar["alpha"].dump() + ")");
        if (f == firstSeen && fill < 0.999) say(f, "the bar is not full at the start (" + std::to_string(fill) + ")");
        if (std::abs(fill - share) > 0.01) say(f, "the bar shows " + std::to_string(fill) + " of an HP share of " + std::to_string(share));
        if (fill > lastFill + 0.001) say(f, "the bar rose from " + std::to_string(lastFill) + " to " + std::to_string(fill));
        lastFill = fill;
    }
    if (alive < 5) wrong.push_back("the boss was fought in " + std::to_string(alive) + " looks only");
    if (felledAt < 0 && !unreachable)
        wrong.push_back("the hero's blows did not fell it by frame " + std::to_string(kLast) + " (HP " +
                        e2e::enemyOf(scenes.back(), boss.kind).value("hp", Json(0)).dump() + ")");
    std::string all;
    for (const auto& w : wrong) all += "\n" + w;
    EXPECT_TRUE(wrong.empty()) << boss.kind << (boss.dungeonBoss ? " (a dungeon's boss)" : "") << ":" << all;
}

INSTANTIATE_TEST_SUITE_P(EveryBoss, BossBarFight, ::testing::ValuesIn(everyBoss()),
                         [](const ::testing::TestParamInfo<Boss>& i) { return e2e::kindTestName(i.param.kind); });

} // namespace
