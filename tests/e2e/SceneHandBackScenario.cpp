// What a story scene hands back with the field: in the lever dungeon the siege's scene builds
// the map anew, which fills the hero's bars; when it ends, the bars stay as the scene left
// them, not dropped back to what they were when it began, and the heal of the level-up at the
// tower's clear is still the hero's on the lever dungeon the tower's scene leads to. The throne room's scene hands over
// to the final battle, whose boss first stands facing the hero before it moves, so a player
// still tapping through the last line sees the fight begin. Jameel, fallen in the tower's
// top room, gets up as the tower's scene opens and stands drawn while it has him cheer; the
// hero stands back there till he falls, then fights the room with its own keys. The wall's
// result counts the room its last scene carried the hero past, and its card says so.
// Played as the playthrough plays it, in English, from the cardinal's slot.
#include <sstream>

#include "SlotPlay.h"

namespace {

using Json = nlohmann::json;

bool runningScene(const Json& d, const std::string& name) {
    const Json& running = d["scene"]["EventManager"]["running"];
    return running.is_object() && running.value("name", "") == name;
}

class SceneHandBack : public e2e::SlotPlay {
protected:
    // The siege's chain from the cardinal's slot, dumped every `step` frames.
    std::map<long, Json> siegeAt(long from, long to, long step = 10,
                                 const std::string& parts = "scene.isGameLoaded,scene.type,scene.field.map.name,scene.field.player,"
                                                            "scene.field.enemies,scene.EventManager.running,log") {
        playFrom("Capture-And-Cardinal", {"Hadjara-Again"}, "1");
        if (HasFatalFailure()) return {};
        std::vector<long> frames;
        for (long f = from; f <= to; f += step) frames.push_back(f);
        return dumpsOf("Siege", frames, "1", parts);
    }
    // The siege's chain as the playthrough plays it up to `until`, then `own` input, dumped every `step` frames.
    std::map<long, Json> siegeThen(long until, const std::string& own, long from, long to, long step, const std::string& parts) {
        playFrom("Capture-And-Cardinal", {"Hadjara-Again"}, "1");
        if (HasFatalFailure()) return {};
        std::istringstream played(chain("Siege").timeline("1"));
        std::string timeline;
        for (std::string line; std::getline(played, line);) {
            long at = -1;
            if (std::istringstream(line) >> at && at >= until) continue;
            timeline += line + "\n";
        }
        std::vector<long> frames;
        for (long f = from; f <= to; f += step) frames.push_back(f);
        return playDumping<long>(timeline + own, frames,
                                 {"--headless", "--frames", std::to_string(to + 1), "--set", "isSplashScreen=false", "--set",
                                  "gameMode=menu", "--set", "lang=1"},
                                 parts);
    }
    static bool inScene(const Json& d, const std::string& name) { return runningScene(d, name); }
    static const Json* boss(const Json& d) {
        for (const auto& e : d["scene"]["field"]["enemies"])
            if (e["kind"] == "final-boss") return &e;
        return nullptr;
    }
};

// The hero's bars as `scene` leaves them on its last battle map and as play goes on there: the
// map the scene built fills them, and the hand-back, nor the moment after it, takes nothing.
// Answers the player's record as the field is handed back.
Json barsKeptAfter(const std::map<long, Json>& dumps, const std::string& scene, const std::string& map) {
    const Json* lastInScene = nullptr;
    long handedBack = -1;
    for (const auto& [frame, d] : dumps) {
        const bool in = runningScene(d, scene);
        if (in && d["scene"]["type"] == "Battle") lastInScene = &d;
        if (!in && lastInScene && handedBack < 0) handedBack = frame;
    }
    EXPECT_TRUE(lastInScene) << scene << " never stood on a battle map in these frames";
    EXPECT_GE(handedBack, 0) << scene << " never handed the field back in these frames";
    if (!lastInScene || handedBack < 0) return {};
    const Json& before = (*lastInScene)["scene"]["field"]["player"];
    EXPECT_EQ(dumps.at(handedBack)["scene"]["field"]["map"]["name"], map);
    EXPECT_EQ(before["hp"], before["fullHp"]) << "the map the scene built fills the bars";
    for (long f = handedBack; f <= handedBack + 20 && dumps.count(f); f += 10) {
        const Json& after = dumps.at(f)["scene"]["field"]["player"];
        EXPECT_EQ(after["hp"], before["hp"]) << "frame " << f << ": the hero's HP dropped after the scene handed the field back, with no blow struck";
        EXPECT_EQ(after["sp"], before["sp"]) << "frame " << f;
    }
    return dumps.at(handedBack)["scene"]["field"]["player"];
}

TEST_F(SceneHandBack, TheBarsTheScenesMapFilledStayFullWhenItHandsTheFieldBack) {
    const auto dumps = siegeAt(34300, 35400);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(e2e::gameLoaded(dumps.begin()->second));
    barsKeptAfter(dumps, "Shammas-Invasion-8-Recurrent", "DungeonLever");
}

// The tower's clear levels the hero up and its result heals him; the tower's scene then takes
// him on to the lever dungeon, where the heal is still his.
TEST_F(SceneHandBack, TheHealOfTheLevelUpAtTheTowersClearIsKeptOnTheLeverDungeon) {
    const auto dumps = siegeAt(21000, 23600);
    if (HasFatalFailure()) return;
    const Json& fighting = dumps.begin()->second;
    ASSERT_TRUE(e2e::gameLoaded(fighting));
    ASSERT_EQ(fighting["scene"]["field"]["map"]["name"], "DungeonTower");
    const int level = fighting["scene"]["field"]["player"]["level"];
    long rose = -1;
    for (const auto& [frame, d] : dumps)
        if (rose < 0 && d["scene"]["field"]["player"]["level"].get<int>() > level) rose = frame;
    ASSERT_GE(rose, 0) << "the tower's clear no longer levels the hero up: this test has nothing to see";
    const Json& risen = dumps.at(rose)["scene"]["field"]["player"];
    EXPECT_EQ(dumps.at(rose)["scene"]["field"]["map"]["name"], "DungeonTower");
    const Json after = barsKeptAfter(dumps, "Shammas-Invasion-6-Recurrent", "DungeonLever");
    ASSERT_TRUE(after.is_object());
    EXPECT_EQ(after["level"], risen["level"]);
    EXPECT_EQ(after["hp"], after["fullHp"]) << "the level-up's heal undone on the next map";
}

TEST_F(SceneHandBack, TheFinalBossStandsItsFirstMomentBeforeTheFightComesToTheHero) {
    const auto dumps = siegeAt(46500, 47400);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(e2e::gameLoaded(dumps.begin()->second));
    long handedBack = -1;
    for (const auto& [frame, d] : dumps)
        if (handedBack < 0 && !inScene(d, "Shammas-Invasion-10-Recurrent") && d["scene"]["field"]["map"]["name"] == "Throne-Room" &&
            boss(d))
            handedBack = frame;
    ASSERT_GE(handedBack, 0) << "the throne room's scene never handed over to the final battle in these frames";
    const Json& start = dumps.at(handedBack);
    const double x = (*boss(start))["x"], y = (*boss(start))["y"], hp = start["scene"]["field"]["player"]["hp"];
    // Two seconds of the first moment: the boss where it stood, the hero untouched.
    for (long f = handedBack; f <= handedBack + 120; f += 10) {
        SCOPED_TRACE("frame " + std::to_string(f) + ", the fight handed back at " + std::to_string(handedBack));
        const Json& d = dumps.at(f);
        const Json* b = boss(d);
        ASSERT_TRUE(b);
        EXPECT_DOUBLE_EQ((*b)["x"].get<double>(), x);
        EXPECT_DOUBLE_EQ((*b)["y"].get<double>(), y);
        EXPECT_EQ(d["scene"]["field"]["player"]["hp"], hp);
    }
    // Then it comes for him: the fight is fought.
    bool moved = false;
    for (const auto& [frame, d] : dumps)
        if (frame > handedBack + 120 && boss(d)) moved = moved || (*boss(d))["x"].get<double>() != x;
    EXPECT_TRUE(moved) << "the boss never moved after its first moment";
}

TEST_F(SceneHandBack, JameelFallenInTheTowersTopRoomGetsUpAndStandsDrawnWhileTheTowersSceneHasHimCheer) {
    // The top room's fight begins where its scene hands the hero back, read from the playthrough's run.
    const std::string entered = "Shammas-Invasion-5-Recurrent", scene = "Shammas-Invasion-6-Recurrent";
    long fightFrom = -1;
    {
        const auto played = siegeAt(11000, 26000, 20,
                                    "scene.isGameLoaded,scene.field.map.name,scene.EventManager.running,log");
        if (HasFatalFailure()) return;
        ASSERT_TRUE(e2e::gameLoaded(played.begin()->second));
        const Json* before = nullptr;
        for (const auto& [frame, d] : played) {
            if (fightFrom < 0 && before && inScene(*before, entered) && !inScene(d, entered)) fightFrom = frame;
            before = &d;
        }
        ASSERT_GE(fightFrom, 0) << "the top room's scene never handed the hero back in these frames";
    }
    auto fallen = [](const Json& d) {
        if (d["scene"]["field"]["map"]["name"] != "DungeonTower") return false;
        for (const auto& a : d["scene"]["field"]["allies"]["allies"])
            if (a["dead"] == true) return true;
        return false;
    };
    // The hero stands back in the top room and lets its foes come at Jameel till he falls.
    long fellAt = -1;
    {
        const auto stood = siegeThen(fightFrom, "", fightFrom, fightFrom + 4000, 20,
                                     "scene.isGameLoaded,scene.field.map.name,scene.field.player,scene.field.allies,scene.field.enemies,log");
        if (HasFatalFailure()) return;
        for (const auto& [frame, d] : stood)
            if (fellAt < 0 && fallen(d)) fellAt = frame;
        ASSERT_GE(fellAt, 0) << "Jameel never fell while the hero stood back in the top room";
    }
    // Every run is dumped on the same frames, so a moment read from one is a frame of the next.
    auto onGrid = [&](long f) { return fightFrom + (f - fightFrom) / 20 * 20; };
    // Then the hero goes up to the archers and fights them with the attack key till the room is clear.
    std::ostringstream own;
    long frame = fellAt + 20;
    auto keys = [&](const std::string& key, long frames) {
        own << frame << " key-down " << key << "\n" << frame + frames << " key-up " << key << "\n";
        frame += frames;
    };
    keys("Up", 50);
    for (int k = 1; k <= 250; ++k) {
        own << frame << " key J\n";
        frame += 12;
        if (k % 8 == 0) keys((k / 8) % 2 ? "Left" : "Right", (k / 8) % 4 < 2 ? 20 : 3);
    }
    // The room's result card, read from the run, passed by its taps: the chest, its prize, the counts, on.
    long shown = -1;
    {
        const auto fought = siegeThen(fightFrom, own.str(), onGrid(frame), frame + 2000, 20,
                                      "scene.isGameLoaded,scene.field.map.name,scene.HUD.ClearDungeon,log");
        if (HasFatalFailure()) return;
        for (const auto& [f, d] : fought)
            if (shown < 0 && d["scene"]["field"]["map"]["name"] == "DungeonTower" &&
                d["scene"]["HUD"]["ClearDungeon"].value("visible", false))
                shown = f;
        ASSERT_GE(shown, 0) << "the top room's result never showed after the hero fought it";
    }
    for (long f : {shown + 20, shown + 220, shown + 250, shown + 280, shown + 310}) own << f << " tap 284 200\n";
    const std::string parts = "scene.isGameLoaded,scene.field.map.name,scene.field.allies,scene.field.npcs,scene.HUD.Dialog,scene.EventManager.running,log";
    long sceneFrom = -1;
    {
        const auto cleared =
            siegeThen(fightFrom, own.str(), shown, shown + 1500, 20, "scene.isGameLoaded,scene.EventManager.running,log");
        if (HasFatalFailure()) return;
        for (const auto& [f, d] : cleared)
            if (sceneFrom < 0 && inScene(d, scene)) sceneFrom = f;
        ASSERT_GT(sceneFrom, 0) << "the tower's scene never opened after the top room's result";
    }
    // Its lines tapped through as a player taps them.
    for (long f = sceneFrom + 20; f < sceneFrom + 2400; f += 20) own << f << " tap 284 295\n";
    const auto dumps = siegeThen(fightFrom, own.str(), fightFrom, sceneFrom + 2400, 20, parts);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(e2e::gameLoaded(dumps.begin()->second));
    ASSERT_TRUE(inScene(dumps.at(sceneFrom), scene) && !inScene(dumps.at(sceneFrom - 20), scene))
        << "with its lines tapped, the tower's scene no longer opens at " << sceneFrom;
    auto jameel = [](const Json& d) -> const Json* {
        for (const auto& n : d["scene"]["field"]["npcs"])
            if (n.value("alias", "") == "Jameel") return &n;
        return nullptr;
    };
    // Jameel lies fallen in the top room from his fall to the room's clear.
    for (auto it = dumps.find(fellAt); it != dumps.find(sceneFrom); ++it) {
        if (it->second["scene"]["field"]["map"]["name"] == "DungeonTower") {
            ASSERT_TRUE(fallen(it->second)) << "frame " << it->first << ": Jameel stood again before the tower's scene";
        }
    }
    bool rose = false, seen = false;
    int cheered = 0;
    for (const auto& [f, d] : dumps) {
        if (!inScene(d, scene) || d["scene"]["EventManager"]["running"]["beat"] != 1) continue;
        SCOPED_TRACE("frame " + std::to_string(f));
        const Json* j = jameel(d);
        // The beat casts him in its first steps; from then on he stays, first seen on the ground.
        if (!j && !seen) continue;
        ASSERT_TRUE(j) << "the scene casts Jameel beside the hero";
        const bool down = (*j)["state"] == "dying-hold" || (*j)["state"] == "dying-getup";
        EXPECT_TRUE(seen || down) << "the fallen Jameel is first seen on his feet, not on the ground: " << (*j)["state"];
        seen = true;
        rose = rose || (*j)["state"] == "dying-getup";
        const Json& box = d["scene"]["HUD"]["Dialog"];
        if (box.value("visible", false) && box["npc"] == "/a[jameel]") {
            ++cheered;
            EXPECT_FALSE(down) << "on his feet when he speaks, not " << (*j)["state"];
            const Json& b = (*j)["drawnAt"];
            ASSERT_TRUE(b.is_object());
            EXPECT_TRUE(b["xMax"] > 0 && b["xMin"] < 568 && b["yMax"] > 0 && b["yMin"] < 320) << b.dump();
        }
    }
    EXPECT_TRUE(rose) << "the fallen Jameel stood in the scene as if never hurt";
    EXPECT_GT(cheered, 0) << "Jameel's lines were never seen in these frames";
}

TEST_F(SceneHandBack, TheWallsResultCountsTheRoomItsLastSceneCarriedTheHeroPastAndItsCardShowsTheRoomRank) {
    const auto dumps = siegeAt(11000, 16000, 20, "scene.isGameLoaded,scene.field.map.name,scene.HUD.ClearDungeon,log");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(e2e::gameLoaded(dumps.begin()->second));
    // The card once its three counts have run: the stamp stands and the prize waits.
    long shown = -1;
    for (const auto& [frame, d] : dumps) {
        const Json& card = d["scene"]["HUD"]["ClearDungeon"];
        if (shown < 0 && d["scene"]["field"]["map"]["name"] == "DungeonWall" && card.value("visible", false) &&
            card.value("step", "") == "prize-start")
            shown = frame;
    }
    ASSERT_GE(shown, 0) << "the wall's result never showed in these frames";
    const Json& card = dumps.at(shown)["scene"]["HUD"]["ClearDungeon"];
    // The scene of the fourth room set the hero down in the fifth: five rooms of five.
    EXPECT_EQ(card["calculation"]["room"], "5/5");
    EXPECT_EQ(card["score"]["roomRank"], 5);

    playFrom("Capture-And-Cardinal", {"Hadjara-Again"}, "1");
    if (HasFatalFailure()) return;
    const auto drawn = dumpsOf("Siege", {shown}, "1", "display,log");
    const Json* label = e2e::findByName(drawn.at(shown), "rank-label-room-rank");
    const Json* value = e2e::findByName(drawn.at(shown), "rank-value-room-rank");
    ASSERT_TRUE(label && value);
    EXPECT_EQ((*label)["text"], "Room Rank (5/5)");
    EXPECT_EQ((*value)["text"], "S");
}

} // namespace
