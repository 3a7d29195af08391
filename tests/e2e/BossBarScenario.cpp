// A boss shows its HP bar for as long as it can be fought, not only for a second after a
// blow; one that no blow can reach yet (the ayn of Ayn's Spring, hurt only through the arrows
// it plants) says so under its bar. Read from the probe's bar of each enemy.
#include "e2e/MirageRun.h"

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

} // namespace
