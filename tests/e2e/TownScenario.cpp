// Townspeople on the test town map, headless with a seed: they stand where
// the records put them and face as the records say, the hero walking into a
// sensor's radius of 50 sees "talk" on the action indicator, a tap opens the
// NPC's dialog and turns it to him, and a quest mark shows only on an NPC of
// the current section.
#include "MirageRun.h"

#include <cmath>

namespace {

using Json = nlohmann::json;

class TownScenario : public e2e::Scenario {
protected:
    e2e::RunResult play(int frames, const std::vector<int>& dumps, const std::string& timeline) {
        writeFile(docs() / "appSave", R"({"EulaManager": {"Agree": true}})");
        writeFile(file("in.txt"), timeline);
        std::vector<std::string> args{"--headless", "--seed", "7", "--set", "isSplashScreen=false", "--set",
                                      "gameMode=default", "--set", "sceneCurrent=Test-Town", "--set", "sceneType=City",
                                      "--frames", std::to_string(frames), "--input", file("in.txt").string()};
        for (int f : dumps) args.insert(args.end(), {"--dump", dumpArg(f, "d" + std::to_string(f) + ".json", "log,scene")});
        return run(args);
    }
    Json scene(int frame) {
        auto d = json("d" + std::to_string(frame) + ".json");
        EXPECT_TRUE(e2e::errorLines(d).empty()) << d["log"].dump(1);
        return d["scene"];
    }
    static Json npc(const Json& scene, const std::string& alias) {
        for (const auto& n : scene["field"]["npcs"])
            if (n["alias"] == alias) return n;
        return Json();
    }
    static std::string event(int frame, const std::string& name, const Json& fields) {
        return std::to_string(frame) + " event " + name + " " + fields.dump() + "\n";
    }
    // Walks the hero right for `frames` frames from `from` on, then stops him.
    static std::string walkRight(int from, int frames) {
        return event(from, "movePlayer", {{"deltaX", 1}, {"deltaY", 0}, {"run", false}, {"heading", "left"}}) +
               event(from + frames, "movePlayer", {{"deltaX", 0}, {"deltaY", 0}, {"run", false}, {"heading", "left"}});
    }
};

TEST_F(TownScenario, TownspeopleStandWhereTheRecordsPutThemAndFaceAsTheySay) {
    auto r = play(41, {40}, "");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    Json s = scene(40);
    ASSERT_EQ(s["field"]["npcs"].size(), 7u) << s["field"]["npcs"].dump(1);
    struct Want {
        const char* alias;
        const char* kind;
        double x, y;
        const char* heading;
        const char* section;
    };
    const Want wants[] = {{"Beggar-Old", "beggar-1", 320, 300, "left", "1"}, {"Cat", "cat", 250, 450, "right", "1"},
                          {"Townsman", "man-1", 460, 220, "left", "1"},      {"Young-Man", "blacksmith-1", 600, 380, "right", "1"},
                          {"Camel", "camel-1", 1000, 300, "left", "2"},      {"Townswoman", "woman-1", 1150, 360, "right", "2"},
                          {"Lizard", "lizard", 1300, 450, "left", "2"}};
    for (const auto& w : wants) {
        SCOPED_TRACE(w.alias);
        Json n = npc(s, w.alias);
        ASSERT_TRUE(n.is_object());
        EXPECT_EQ(n["kind"], w.kind);
        EXPECT_DOUBLE_EQ(n["x"].get<double>(), w.x);
        EXPECT_DOUBLE_EQ(n["y"].get<double>(), w.y);
        EXPECT_EQ(n["heading"], w.heading);
        EXPECT_EQ(n["section"], w.section);
        EXPECT_EQ(n["state"], "idle");
        EXPECT_EQ(n["sensor"]["radius"], 50);
        EXPECT_EQ(n["sensor"]["state"], "talk");
    }
    EXPECT_EQ(npc(s, "Townsman")["parts"]["side"], "back") << "heading {left, back}";
    const auto d40 = json("d40.json"); // kept alive for the loop: a temporary's member would dangle
    for (const auto& l : d40["log"]) EXPECT_EQ(l["message"].get<std::string>().find("no descriptor"), std::string::npos) << l;
}

TEST_F(TownScenario, WithinFiftyUnitsTheIndicatorReadsTalkAndATapOpensTheDialogAndTurnsTheNPC) {
    // The hero walks right from (200, 300) towards the smith at (600, 380), who faces right.
    std::string t = event(30, "displayHUD", {{"mode", "default"}}) + walkRight(40, 400);
    auto probeAt = [&](int f) { return scene(f); };
    std::vector<int> dumps;
    for (int f = 50; f <= 440; f += 10) dumps.push_back(f);
    auto r = play(441, dumps, t);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // Find the first frame at which the hero stands within 50 of the beggar at (320, 300).
    int near = -1;
    for (int f : dumps) {
        Json s = probeAt(f);
        double hx = s["field"]["player"]["x"], hy = s["field"]["player"]["y"];
        if (std::hypot(hx - 320, hy - 300) < 45) {
            near = f;
            break;
        }
    }
    ASSERT_GT(near, 0) << "the hero never came near the beggar";
    Json s = probeAt(near);
    EXPECT_EQ(s["HUD"]["ActionIndicator"]["state"], "talk") << s["HUD"].dump(1);
    EXPECT_TRUE(s["HUD"]["ActionIndicator"]["visible"].get<bool>());

    // Stop there and tap: the beggar's dialog opens.
    const int stopAt = near - 5, tap = near + 20;
    t = event(30, "displayHUD", {{"mode", "default"}}) + walkRight(40, stopAt - 40) +
        event(tap, "playerAction", {{"data", {{"phase", "ended"}}}});
    r = play(tap + 31, {tap - 2, tap + 30}, t);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    s = probeAt(tap - 2);
    ASSERT_EQ(s["HUD"]["ActionIndicator"]["state"], "talk");
    s = probeAt(tap + 30);
    EXPECT_TRUE(s["HUD"]["Dialog"]["shown"].get<bool>()) << s["HUD"]["Dialog"].dump(1);
    EXPECT_EQ(s["HUD"]["Dialog"]["npc"], "Beggar-Old");
    EXPECT_EQ(npc(s, "Beggar-Old")["heading"], "left") << "it faces the hero on its left";
}

TEST_F(TownScenario, TheSmithTurnsToTheHeroAndAnNPCOfAnotherSectionShowsNoMark) {
    const std::string marks = event(35, "callNPCFunction", {{"npc", "Young-Man"}, {"func", "updateQuestMark"}, {"params", {"quest-available"}}}) +
                              event(35, "callNPCFunction", {{"npc", "Camel"}, {"func", "updateQuestMark"}, {"params", {"quest-available"}}});
    // Put the hero just left of the smith at (600, 380) and tap.
    const std::string t = marks + event(30, "displayHUD", {{"mode", "default"}}) +
                          event(40, "testPlacePlayer", {{"x", 565}, {"y", 380}}) +
                          event(70, "playerAction", {{"data", {{"phase", "ended"}}}});
    auto r = play(101, {60, 100}, t);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    Json s = scene(60);
    EXPECT_EQ(npc(s, "Young-Man")["questMark"], "quest-available");
    EXPECT_TRUE(npc(s, "Young-Man")["questMarkVisible"].get<bool>());
    EXPECT_EQ(npc(s, "Camel")["questMark"], "quest-available");
    EXPECT_FALSE(npc(s, "Camel")["questMarkVisible"].get<bool>()) << "section 2 is not where the hero is";
    EXPECT_EQ(s["HUD"]["ActionIndicator"]["state"], "talk");
    s = scene(100);
    EXPECT_EQ(s["HUD"]["Dialog"]["npc"], "Young-Man");
    EXPECT_EQ(npc(s, "Young-Man")["heading"], "left") << "turned to the hero";
}

// The town is rebuilt while the hero stands in the smith's talk radius (a slot
// saved there and loaded): the hero lets go of the freed sensor and stands in
// the new one at once; once he steps out and back in he talks through it.
TEST_F(TownScenario, ATownRebuiltUnderTheHeroInATalkRadiusLetsGoOfTheFreedSensor) {
    const std::string t = event(30, "displayHUD", {{"mode", "default"}}) + event(40, "testPlacePlayer", {{"x", 565}, {"y", 380}}) +
                          event(60, "saveAll", {{"slot", 1}}) + event(70, "debugLoadSlot", {{"slot", 1}}) +
                          event(250, "movePlayer", {{"deltaX", -1}, {"deltaY", 0}, {"run", false}, {"heading", "left"}}) +
                          walkRight(330, 80) + event(440, "playerAction", {{"data", {{"phase", "ended"}}}});
    auto r = play(481, {65, 240, 480}, t);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    Json before = scene(65), after = scene(240);
    ASSERT_EQ(before["isGameLoaded"], true);
    ASSERT_EQ(before["field"]["player"]["actionIndicator"], "Young-Man") << before["field"]["player"].dump();
    ASSERT_EQ(after["current"], "Test-Town") << "the slot loaded onto the town";
    EXPECT_DOUBLE_EQ(after["field"]["player"]["x"].get<double>(), 565);
    ASSERT_TRUE(after["field"]["player"].contains("actionSensors"));
    EXPECT_EQ(after["field"]["player"]["actionSensors"], 1) << "only the new town's sensor is held";
    EXPECT_EQ(after["field"]["player"]["actionIndicator"], "Young-Man");
    Json talked = scene(480);
    EXPECT_EQ(talked["HUD"]["Dialog"]["npc"], "Young-Man") << talked["field"]["player"].dump(1);
}

TEST_F(TownScenario, TheSignIsAHiddenDialogSpotThatShowsAnEyeAndPlaysItsOwnLines) {
    // The sign's area is 60 x 40 round (120, 180); its balloon point is (120, 150).
    const std::string t = event(30, "displayHUD", {{"mode", "default"}}) + event(40, "testPlacePlayer", {{"x", 120}, {"y", 190}}) +
                          event(70, "playerAction", {{"data", {{"phase", "ended"}}}});
    auto r = play(101, {60, 100}, t);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    Json s = scene(60);
    EXPECT_EQ(s["HUD"]["ActionIndicator"]["state"], "eye") << s["HUD"].dump(1);
    s = scene(100);
    EXPECT_TRUE(s["HUD"]["Dialog"]["shown"].get<bool>());
    EXPECT_EQ(s["HUD"]["Dialog"]["npc"], "Town-Sign");
}

} // namespace
