// Loot on the Tutorial battle map, headless with a seed: soul orbs land,
// blink and vanish (and never appear without ziv); gold walked over is added
// up to the cap; a full bag leaves an item drop where it lies; an untaken
// drop blinks from 50 s and is gone at 60 s; a barrel breaks in one hit; the
// bag's save record comes back as written.
#include "MirageRun.h"

namespace {

using Json = nlohmann::json;

class LootScenario : public e2e::Scenario {
protected:
    static int frameAt(double ms) { return static_cast<int>(ms * 60 / 1000); }

    e2e::RunResult play(int frames, const std::vector<int>& dumps, const std::string& timeline,
                        const std::string& mode = "default") {
        writeFile(docs() / "appSave", R"({"EulaManager": {"Agree": true}})");
        std::vector<std::string> args{"--headless", "--seed", "7", "--set", "isSplashScreen=false", "--set",
                                      "gameMode=" + mode, "--set", "sceneCurrent=Tutorial", "--set", "sceneType=Battle",
                                      "--frames", std::to_string(frames)};
        writeFile(file("in.txt"), timeline);
        args.insert(args.end(), {"--input", file("in.txt").string()});
        for (int f : dumps) args.insert(args.end(), {"--dump", dumpArg(f, "d" + std::to_string(f) + ".json")});
        return run(args);
    }
    Json scene(int frame) {
        auto d = json("d" + std::to_string(frame) + ".json");
        EXPECT_TRUE(e2e::errorLines(d).empty()) << d["log"].dump(1);
        return d["scene"];
    }
    // Where the hero stands once the map is shown.
    std::pair<double, double> hero() {
        auto r = play(31, {30}, "");
        EXPECT_EQ(r.exitCode, 0) << r.err;
        auto p = scene(30)["field"]["player"];
        return {p["x"].get<double>(), p["y"].get<double>()};
    }
    static std::string event(int frame, const std::string& name, const Json& fields) {
        return std::to_string(frame) + " event " + name + " " + fields.dump() + "\n";
    }
};

TEST_F(LootScenario, AnOrbLandsAfterASecondBlinksFromTwentyFiveAndIsGoneAtThirty) {
    auto [x, y] = hero();
    const int add = 40;
    const std::string t = event(add, "addOrb", {{"config", {{"x", x + 150}, {"y", y + 80}}}});
    const int flying = add + frameAt(900), landed = add + frameAt(1100), waiting = add + frameAt(24500),
              blinking = add + frameAt(26500), gone = add + frameAt(31300);
    auto r = play(gone + 2, {flying, landed, waiting, blinking, gone}, t);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto orbAt = [&](int f) { return scene(f)["OrbManager"]["orbs"]; };
    ASSERT_EQ(orbAt(flying).size(), 1u);
    EXPECT_FALSE(orbAt(flying)[0]["landed"].get<bool>());
    ASSERT_EQ(orbAt(landed).size(), 1u);
    EXPECT_TRUE(orbAt(landed)[0]["landed"].get<bool>());
    EXPECT_FALSE(orbAt(waiting)[0]["isBlink"].get<bool>());
    ASSERT_EQ(orbAt(blinking).size(), 1u);
    EXPECT_TRUE(orbAt(blinking)[0]["isBlink"].get<bool>());
    EXPECT_TRUE(orbAt(gone).empty());

    // Without ziv (the menu mode's roster keeps it locked) no orb appears.
    r = play(add + 20, {add + 10}, t, "menu");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(scene(add + 10)["OrbManager"]["orbs"].empty());
}

TEST_F(LootScenario, GoldIsAddedUpToTheCapAndAFullBagLeavesTheItemWhereItLies) {
    auto [x, y] = hero();
    std::string t = event(40, "acquireGold", {{"quantity", 999900}}) +
                    event(45, "dropChestItems", {{"items", {{{"name", "gold"}, {"num", 500}}}}, {"x", x}, {"y", y}, {"radius", 0}}) +
                    "46 event displayHUD {\"mode\": \"default\"}\n";
    // Thirteen swords fill the fifteen slots beside the new game's two stacks.
    for (int i = 0; i < 13; ++i) t += event(50 + i, "acquireItem", {{"item", "kris"}});
    t += event(70, "dropChestItems", {{"items", {{{"name", "fang"}, {"num", 1}}}}, {"x", x}, {"y", y}, {"radius", 0}});
    t += "100 key-down k\n104 key-up k\n";
    const int landed = 90, after = 130, blinking = 70 + frameAt(51000), gone = 70 + frameAt(61000);
    auto r = play(gone + 2, {landed, after, blinking, gone}, t);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto bag = scene(after)["ItemManager"];
    EXPECT_EQ(bag["gold"], 999999);
    EXPECT_EQ(bag["space"], 0);
    for (auto& s : bag["items"]) EXPECT_NE(s["name"], "fang");
    auto dropsAt = [&](int f) { return scene(f)["DroppedItemManager"]["drops"]; };
    ASSERT_EQ(dropsAt(after).size(), 1u) << "the refused item stays";
    EXPECT_EQ(dropsAt(after)[0]["name"], "fang");
    ASSERT_EQ(dropsAt(blinking).size(), 1u);
    EXPECT_TRUE(dropsAt(blinking)[0]["blinking"].get<bool>());
    EXPECT_TRUE(dropsAt(gone).empty());
}

TEST_F(LootScenario, ABarrelBreaksInOneHitAndTheBagSavesAsWritten) {
    auto [x, y] = hero();
    const Json barrel{{"section", "1"}, {"name", "Wood-Barrel"}, {"x", x + 60}, {"y", y - 20}, {"width", 40}, {"height", 40},
                      {"data", {{"type", "item"}, {"id", 9}, {"itemName", "hot-water"}, {"itemCount", 1}, {"itemDropCount", 1}}}};
    std::string t = event(40, "testAddBreakable", {{"record", barrel}}) + event(45, "acquireItem", {{"item", "fang"}, {"count", 4}}) +
                    event(46, "acquireGold", {{"quantity", 321}}) + "100 event saveAll {\"slot\": 1}\n";
    auto r = play(121, {60, 120}, t);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto before = scene(60)["ItemManager"];
    ASSERT_EQ(before["breakables"].size(), 1u);
    EXPECT_EQ(before["breakables"][0]["hp"], 1) << "one hit is all it takes";
    auto slot = json("docs/saveSlot1");
    ASSERT_TRUE(slot.contains("ItemManager")) << slot.dump();
    // The keys in their written order, read from the file's text.
    auto ordered = nlohmann::ordered_json::parse(e2e::slurp(docs() / "saveSlot1"));
    std::vector<std::string> keys;
    for (auto& [k, v] : ordered["ItemManager"].items()) keys.push_back(k);
    EXPECT_EQ(keys, (std::vector<std::string>{"gold", "items", "capacity", "openSearchables", "openBreakables"}));
    EXPECT_EQ(slot["ItemManager"]["items"].size(), 60u);
    EXPECT_EQ(slot["ItemManager"]["gold"], scene(120)["ItemManager"]["gold"]);
}

} // namespace
