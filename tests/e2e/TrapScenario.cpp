// Traps and interactive objects on test maps (tests/e2e/maps), headless with a
// seed: the hero walks along a strip with one of each kind and each shows it
// works; a hero who walks out of quicksand and steep sand while they are held
// for a summon is free when the summon ends.
#include <cmath>

#include "MirageRun.h"

namespace {

using Json = nlohmann::json;
namespace fs = std::filesystem;

// The tests here run in a fixed order: dataWithMaps() prepares the data, play() runs the game once
// and leaves its dumps on disk, and scene() reads them back by frame number. A frame can be read
// only if it was in the dumps list given to play().
class TrapScenario : public e2e::Scenario {
protected:
    // The game's clock is taken as 60 frames a second and the fraction is dropped: 2050 ms gives
    // frame 123, 2000 ms gives 120.
    static int frameAt(double ms) { return static_cast<int>(ms * 60 / 1000); }
    // The game's data with the test maps added as battle maps.
    void dataWithMaps() {
        data_ = copyData();
        // Folder and file both carry the map's name, the same name play() passes as sceneCurrent.
        // copy_file without options throws when the target exists, so the maps go into a given
        // copy once.
        for (const char* map : {"TrapField", "TrapSands"}) {
            fs::create_directories(data_ / "Image" / "Battle" / map);
            fs::copy_file(fs::path(MIRAGE_SOURCE_DIR) / "tests" / "e2e" / "maps" / (std::string(map) + ".json"),
                          data_ / "Image" / "Battle" / map / (std::string(map) + ".json"));
        }
    }
    // The callers pass their last dump's frame plus one as `frames`, so that the run still reaches
    // that dump.
    e2e::RunResult play(const std::string& map, int frames, const std::vector<int>& dumps, const std::string& timeline,
                        const std::vector<int>& shots = {}) {
        writeFile(docs() / "appSave", R"({"EulaManager": {"Agree": true}})");
        std::vector<std::string> args{"--headless", "--seed", "7", "--set", "isSplashScreen=false", "--set",
                                      "gameMode=default", "--set", "sceneCurrent=" + map, "--set", "sceneType=Battle",
                                      "--frames", std::to_string(frames)};
        writeFile(file("in.txt"), timeline);
        args.insert(args.end(), {"--input", file("in.txt").string()});
        // scene() needs both parts: the log for its error check and the scene to return. The file
        // name must match the one it builds, such as d100.json.
        for (int f : dumps) args.insert(args.end(), {"--dump", dumpArg(f, "d" + std::to_string(f) + ".json", "log,scene")});
        for (int f : shots) args.insert(args.end(), {"--screenshot", dumpArg(f, "s" + std::to_string(f) + ".png")});
        return run(args, dataPrefix());
    }
    // Each look at a frame also checks that no error was logged up to then. The check is an
    // EXPECT, so a logged error fails the test but the later checks still run.
    Json scene(int frame) {
        auto d = json("d" + std::to_string(frame) + ".json");
        EXPECT_TRUE(e2e::errorLines(d).empty()) << d["log"].dump(1);
        return d["scene"];
    }
    // The live object of a name (the one with a probe state when several share it).
    static Json object(const Json& s, const std::string& name) {
        // Stays null when nothing has the name. The first match is kept until one with a "state"
        // replaces it, and among several with a state the last wins.
        Json found;
        for (auto& o : s["field"]["fieldObjects"]["objects"])
            if (o["name"] == name && (found.is_null() || o.contains("state"))) found = o;
        return found;
    }
    // The trap lists what it holds by id, so the hero's own id is looked for. A trap that is
    // absent or has no state counts as not holding him, which is why a "let go" check needs an
    // earlier look that saw him held.
    static bool holdsHero(const Json& s, const std::string& name) {
        const Json o = object(s, name);
        if (o.is_null() || !o.contains("state")) return false;
        for (auto& id : o["state"]["holds"])
            if (id == s["field"]["player"]["id"]) return true;
        return false;
    }
    // Builds one line of the timeline: frame 70, "pause" and isPartial true become 70 event pause
    // {"isPartial":true} with a line break.
    static std::string event(int frame, const std::string& name, const Json& fields) {
        return std::to_string(frame) + " event " + name + " " + fields.dump() + "\n";
    }
    fs::path data_;
};

TEST_F(TrapScenario, TheHeroWalksThroughEachKindAndEachWorks) {
    dataWithMaps();
    // He stands under the falling fire ball, then walks right along the strip
    // (the key pressed anew now and then: a hit stops him).
    std::string t;
    // Each press lasts 18 frames with 2 frames of release: down at 170, up at 188, down again at
    // 190. The last press, at 890, is still held at the final look.
    for (int f = 170; f < 900; f += 20) t += std::to_string(f) + " key-down Right\n" + std::to_string(f + 18) + " key-up Right\n";
    std::vector<int> looks;
    // The first look is at frame 100 and the next at 140, so seen[0] and seen[1] stand before and
    // after the fire ball's landing. From there a look comes every 10 frames up to 900, which is
    // seen.back().
    looks.push_back(100);
    for (int f = 140; f <= 900; f += 10) looks.push_back(f);
    auto r = play("TrapField", looks.back() + 1, looks, t, {frameAt(2050), 300, 480, 900});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    ASSERT_TRUE(e2e::gameLoaded(json("d100.json"), "TrapField"));
    // What each look shows: the hero and the traps' own states.
    struct Look {
        double x, hp;
        Json s;
    };
    std::vector<Look> seen;
    for (int f : looks) {
        Json s = scene(f);
        seen.push_back({s["field"]["player"]["x"].get<double>(), s["field"]["player"]["hp"].get<double>(), s});
    }
    // A name that is not in the dump gives a null state, which compares unequal to true or to a
    // text instead of throwing.
    auto state = [](const Look& l, const std::string& name) { return object(l.s, name)["state"]; };
    // Compares neighbouring looks and places the loss of hp where the hero stands at the later
    // one: 90 then 80 with x at 350 counts for the range 300 to 420. Both ends of the range are
    // included.
    auto hurtNear = [&](double from, double to) {
        for (size_t i = 1; i < seen.size(); ++i)
            if (seen[i].hp < seen[i - 1].hp && seen[i].x >= from && seen[i].x <= to) return true;
        return false;
    };
    // For states that come and go: one is noticed only if it is there at one of the looks. Lasting
    // results are read from seen.back() instead.
    auto ever = [&](auto pred) {
        for (auto& l : seen)
            if (pred(l)) return true;
        return false;
    };
    const double fullHp = seen[0].s["field"]["player"]["fullHp"];
    EXPECT_LT(seen[0].hp, fullHp) << "the sand spike burst under him as the map showed";
    EXPECT_EQ(state(seen[0], "fireball")["blasts"], 0);
    EXPECT_EQ(state(seen[1], "fireball")["blasts"], 3) << "the fire ball landed on him and hit three times";
    EXPECT_LT(seen[1].hp, seen[0].hp);
    EXPECT_TRUE(hurtNear(300, 420)) << "the spikes";
    EXPECT_TRUE(hurtNear(430, 620)) << "the poisoned land";
    EXPECT_GT(state(seen.back(), "poisoned-land")["spread"].get<double>(), state(seen[0], "poisoned-land")["spread"].get<double>());
    EXPECT_GE(state(seen.back(), "poisoned-puddle")["ticks"].get<int>(), 1) << "the puddle poisoned him";
    EXPECT_TRUE(ever([&](const Look& l) { return state(l, "geyser")["armed"] == true; })) << "the geyser";
    EXPECT_EQ(state(seen.back(), "stalagmite")["setOff"], true) << "the stalagmite";
    EXPECT_TRUE(ever([&](const Look& l) { return holdsHero(l.s, "steep-sand"); })) << "the steep sand";
    EXPECT_TRUE(ever([&](const Look& l) { return state(l, "falling-pillar")["isFalling"] == true; })) << "the pillar";
    EXPECT_EQ(state(seen.back(), "falling-pillar")["hasFallen"], true);
    EXPECT_TRUE(ever([&](const Look& l) { return !object(l.s, "orb-red").is_null(); })) << "the soul fountain";
    EXPECT_FALSE(object(seen.back().s, "oil").is_null());
    EXPECT_TRUE(holdsHero(seen.back().s, "quicksand")) << "the quicksand holds him at the end";
    EXPECT_TRUE(ever([&](const Look& l) { return state(l, "fireburst")["flag"] == true; })) << "the fire burst burns by itself";
    EXPECT_EQ(state(seen[0], "triggerAnim")["state"], "spread") << "the fly, not triggered, opened once and stays open";
    EXPECT_EQ(state(seen[0], "poisoned-tree")["armed"], false) << "the poisoned tree stands off his way";
    // The lizard reacts once (its default count): the long run out of sight, away from him.
    const Json lizardAtStart = object(seen[0].s, "fleeing");
    // The count starts at 1 and must be 0 at the end, which shows that the one reaction was used
    // up.
    EXPECT_EQ(lizardAtStart["state"]["triggerCount"], 1);
    EXPECT_TRUE(ever([&](const Look& l) { return state(l, "fleeing")["moving"] == true; })) << "the lizard";
    EXPECT_EQ(state(seen.back(), "fleeing")["triggerCount"], 0);
    EXPECT_GT(object(seen.back().s, "fleeing")["y"].get<double>(), lizardAtStart["y"].get<double>() + 50);
    // The bird takes off once he comes near, and flies out of view.
    EXPECT_EQ(state(seen[0], "animal")["state"], "waiting");
    EXPECT_TRUE(state(seen[0], "animal")["visible"].get<bool>());
    EXPECT_TRUE(ever([&](const Look& l) { return state(l, "animal")["state"] == "flying"; })) << "the bird";
    for (int f : {frameAt(2050), 300, 480, 900}) EXPECT_TRUE(fs::exists(file("s" + std::to_string(f) + ".png")));
}

TEST_F(TrapScenario, AHeroTakenOutOfQuicksandAndSteepSandDuringASummonIsFreeAfterIt) {
    dataWithMaps();
    // The summon's choice holds the field (a partial pause); he is taken out meanwhile.
    const int held = 60, pause = 70, moved = 80, summon = 90, after = summon + 900;
    std::string t = event(pause, "pause", {{"isPartial", true}});
    t += event(moved - 5, "testPlacePlayer", {{"x", 900}, {"y", 400}});
    // Sent one frame before the summon, so that the djinn, its slot, the soul and the cleared
    // cooldown are in place when it starts.
    t += event(summon - 1, "debugDjinn", {{"grant", {"ziv"}}, {"slots", {"ziv"}}, {"soul", 100}, {"clearCooldown", true}});
    t += event(summon, "summonDjinn", {{"target", 1}, {"isStart", true}});
    auto r = play("TrapSands", after + 1, {held, moved, summon + 40, after - 300, after}, t, {held, after});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    ASSERT_TRUE(e2e::gameLoaded(json("d" + std::to_string(held) + ".json"), "TrapSands"));
    Json in = scene(held);
    EXPECT_TRUE(holdsHero(in, "quicksand")) << object(in, "quicksand").dump();
    EXPECT_TRUE(holdsHero(in, "steep-sand")) << object(in, "steep-sand").dump();
    // Five frames after the move the trap still lists him, so the release seen at the end belongs
    // to the resume and not to the move itself.
    EXPECT_TRUE(holdsHero(scene(moved), "quicksand")) << "a held trap does not hear him leave";
    // Shows that the summon really began; without it, isOnSummon being false at the end would
    // prove nothing.
    EXPECT_TRUE(scene(summon + 40)["field"]["player"]["djinn"]["isOnSummon"].get<bool>());
    Json end = scene(after);
    EXPECT_FALSE(end["field"]["player"]["djinn"]["isOnSummon"].get<bool>());
    EXPECT_FALSE(holdsHero(end, "quicksand")) << "let go at the resume";
    EXPECT_FALSE(holdsHero(end, "steep-sand"));
    // The pull he took while the sand was held ends with the summon; nothing drags him back after.
    const double x = end["field"]["player"]["x"].get<double>();
    EXPECT_GT(x, 550) << "out of both patches";
    // Frames 690 and 990 are five seconds apart and the timeline presses no keys, so a change in x
    // would mean something still pulls him.
    EXPECT_DOUBLE_EQ(scene(after - 300)["field"]["player"]["x"].get<double>(), x) << "not dragged back";
}

TEST_F(TrapScenario, ThePoisonedTreeArmsWhenHeStepsInAndItsBurstHurtsAndThrowsHim) {
    dataWithMaps();
    // He is placed at frame 40, looked at at 50 while the tree is armed, and again at 160, 2000 ms
    // after the placing.
    const int placed = 40, inside = placed + 10, burst = placed + frameAt(2000);
    auto r = play("TrapField", burst + 1, {placed - 5, inside, burst}, event(placed, "testPlacePlayer", {{"x", 1020}, {"y", 730}}));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    ASSERT_TRUE(e2e::gameLoaded(json("d" + std::to_string(placed - 5) + ".json"), "TrapField"));
    Json before = scene(placed - 5), in = scene(inside), after = scene(burst);
    EXPECT_EQ(object(before, "poisoned-tree")["state"]["armed"], false);
    EXPECT_EQ(object(in, "poisoned-tree")["state"]["armed"], true) << object(in, "poisoned-tree").dump();
    // The tree is unarmed both before and after, so only the armed look in between tells a burst
    // from a tree that never reacted.
    EXPECT_EQ(object(after, "poisoned-tree")["state"]["armed"], false) << "it burst";
    EXPECT_LT(after["field"]["player"]["hp"].get<double>(), in["field"]["player"]["hp"].get<double>());
    // Measured as a straight line from the look inside to the look after the burst, so the
    // direction of the throw does not matter.
    const double moved = std::hypot(after["field"]["player"]["x"].get<double>() - in["field"]["player"]["x"].get<double>(),
                                    after["field"]["player"]["y"].get<double>() - in["field"]["player"]["y"].get<double>());
    EXPECT_GT(moved, 5) << "thrown away from the tree";
}

} // namespace
