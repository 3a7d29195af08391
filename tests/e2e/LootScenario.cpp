// Loot on the Tutorial battle map, headless with a seed: soul orbs land,
// blink and vanish (and never appear without ziv); gold walked over is added
// up to the cap; a full bag leaves an item drop where it lies; an untaken
// drop blinks from 50 s and is gone at 60 s; a barrel breaks in one hit; the
// bag's save record comes back as written; a scorpion pit fills its section
// up to five and, broken, is gone within four seconds; the pits' scorpions and
// snakes follow their pit's frame and go with its death.
#include <algorithm>
#include <map>
#include <set>

#include "MirageRun.h"

namespace {

using Json = nlohmann::json;

// Each test builds a timeline as text, hands it to play and then reads the dumped frames back
// through scene. Dump files are named by frame number alone, so a second play in the same test
// replaces any dump taken at the same frame.
class LootScenario : public e2e::Scenario {
protected:
    // Turns a length of time into frames at 60 a second, cut down to a whole frame: 900 ms is 54,
    // 24500 ms is 1470. The result is a distance, so callers add the frame of the event they count
    // from.
    static int frameAt(double ms) { return static_cast<int>(ms * 60 / 1000); }

    // Starts the game afresh on every call. The seed and the fixed settings stay the same, which
    // lets a test play a timeline once to learn when something happens and play it again with
    // dumps at those frames. The frame count passed in must be higher than the last dumped frame.
    e2e::RunResult play(int frames, const std::vector<int>& dumps, const std::string& timeline,
                        const std::vector<std::string>& settings = {}) {
        writeFile(docs() / "appSave", R"({"EulaManager": {"Agree": true}})");
        std::vector<std::string> args{"--headless", "--seed", "7", "--set", "isSplashScreen=false", "--set",
                                      "gameMode=default", "--set", "sceneCurrent=Tutorial", "--set", "sceneType=Battle",
                                      "--frames", std::to_string(frames)};
        for (auto& s : settings) args.insert(args.end(), {"--set", s});
        writeFile(file("in.txt"), timeline);
        args.insert(args.end(), {"--input", file("in.txt").string()});
        for (int f : dumps) args.insert(args.end(), {"--dump", dumpArg(f, "d" + std::to_string(f) + ".json", "log,scene")});
        return run(args);
    }
    // The frame must be one that was passed to play as a dump. The log check is an EXPECT because
    // ASSERT cannot be used in a function that returns a value. The scene comes back by value, so
    // a caller that loops over part of it first keeps it in a local; a reference into the
    // temporary would outlive it.
    Json scene(int frame) {
        auto d = json("d" + std::to_string(frame) + ".json");
        EXPECT_TRUE(e2e::errorLines(d).empty()) << d["log"].dump(1);
        return d["scene"];
    }
    // Where the hero stands once the map is shown.
    std::pair<double, double> hero() {
        // A separate short run with an empty timeline finds the position. It holds for the later
        // runs because they start with the same seed and map.
        auto r = play(31, {30}, "");
        EXPECT_EQ(r.exitCode, 0) << r.err;
        auto p = scene(30)["field"]["player"];
        return {p["x"].get<double>(), p["y"].get<double>()};
    }
    // Builds one line of the timeline, such as 46 event acquireGold {"quantity":321}. The compact
    // dump has no line breaks, so the whole event stays on its line.
    static std::string event(int frame, const std::string& name, const Json& fields) {
        return std::to_string(frame) + " event " + name + " " + fields.dump() + "\n";
    }
};

TEST_F(LootScenario, AnOrbLandsAfterASecondBlinksFromTwentyFiveAndIsGoneAtThirty) {
    auto [x, y] = hero();
    const int add = 40;
    const std::string t = event(add, "addOrb", {{"config", {{"x", x + 150}, {"y", y + 80}}}});
    // With the orb added at frame 40 the looks fall at 94, 106, 1510, 1630, 1810 and 1918. Each
    // pair stands on either side of a change. The gaps from 24.5 to 26.5 s and from 29.5 to 31.3 s
    // are wide enough for the time to count from the throw or from the landing a second later.
    const int flying = add + frameAt(900), landed = add + frameAt(1100), waiting = add + frameAt(24500),
              blinking = add + frameAt(26500), last = add + frameAt(29500), gone = add + frameAt(31300);
    auto r = play(gone + 2, {flying, landed, waiting, blinking, last, gone}, t);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto orbAt = [&](int f) { return scene(f)["OrbManager"]["orbs"]; };
    ASSERT_EQ(orbAt(flying).size(), 1u);
    EXPECT_FALSE(orbAt(flying)[0]["landed"].get<bool>());
    ASSERT_EQ(orbAt(landed).size(), 1u);
    EXPECT_TRUE(orbAt(landed)[0]["landed"].get<bool>());
    EXPECT_FALSE(orbAt(waiting)[0]["isBlink"].get<bool>());
    ASSERT_EQ(orbAt(blinking).size(), 1u);
    EXPECT_TRUE(orbAt(blinking)[0]["isBlink"].get<bool>());
    EXPECT_EQ(orbAt(last).size(), 1u) << "still there before 30 s";
    EXPECT_TRUE(orbAt(gone).empty());

    // Without ziv no orb appears: the same map, with ziv still locked.
    r = play(add + 20, {add + 10}, t, {R"(djinns={"default": {"ziv": "locked"}})"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // An empty orb list would also be found if the map had not come up, so the load is checked
    // first.
    ASSERT_TRUE(e2e::gameLoaded(json("d" + std::to_string(add + 10) + ".json"), "Tutorial"));
    EXPECT_TRUE(scene(add + 10)["OrbManager"]["orbs"].empty());
}

TEST_F(LootScenario, GoldIsAddedUpToTheCapAndAFullBagLeavesTheItemWhereItLies) {
    // Both drops are placed on the hero's own position, so the timeline needs no walking.
    auto [x, y] = hero();
    std::string t = event(40, "acquireGold", {{"quantity", 999900}}) +
                    event(45, "dropChestItems", {{"items", {{{"name", "gold"}, {"num", 500}}}}, {"x", x}, {"y", y}, {"radius", 0}}) +
                    "46 event displayHUD {\"mode\": \"default\"}\n";
    // Thirteen swords fill the fifteen slots beside the new game's two stacks.
    for (int i = 0; i < 13; ++i) t += event(50 + i, "acquireItem", {{"item", "kris"}});
    // The fang falls at frame 70, after the last sword at 62, so the bag is already full when it
    // arrives.
    t += event(70, "dropChestItems", {{"items", {{{"name", "fang"}, {"num", 1}}}}, {"x", x}, {"y", y}, {"radius", 0}});
    t += "100 key-down k\n104 key-up k\n";
    // The first look comes before the key press at 100, the second two frames after its release.
    // The long waits are counted from the fang's drop at 70: 49 s is frame 3010, 51 s is 3130, 59
    // s is 3610 and 61 s is 3730.
    const int landed = 90, refused = 106, after = 130, steady = 70 + frameAt(49000), blinking = 70 + frameAt(51000),
              last = 70 + frameAt(59000), gone = 70 + frameAt(61000);
    auto r = play(gone + 2, {landed, refused, after, steady, blinking, last, gone}, t);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto bag = scene(after)["ItemManager"];
    // 999900 and the dropped 500 would make 1000400, so the total has to stop at the cap.
    EXPECT_EQ(bag["gold"], 999999);
    EXPECT_EQ(bag["space"], 0);
    for (auto& s : bag["items"]) EXPECT_NE(s["name"], "fang");
    auto dropsAt = [&](int f) { return scene(f)["DroppedItemManager"]["drops"]; };
    // One drop at frame 90 means the gold has already been taken, before the key is pressed; what
    // remains is the fang.
    ASSERT_EQ(dropsAt(landed).size(), 1u);
    ASSERT_EQ(dropsAt(after).size(), 1u) << "the refused item stays";
    EXPECT_EQ(dropsAt(after)[0]["name"], "fang");
    EXPECT_EQ(dropsAt(after)[0]["x"], dropsAt(landed)[0]["x"]) << "where it lies";
    EXPECT_EQ(dropsAt(after)[0]["y"], dropsAt(landed)[0]["y"]) << "where it lies";
    // The hero is told the bag is full.
    const Json quick = scene(refused)["HUD"]["AlertMessage"]["quick"];
    bool told = false;
    for (auto& q : quick) told = told || q["text"] == "Your bag is full!";
    EXPECT_TRUE(told) << quick.dump();
    ASSERT_EQ(dropsAt(steady).size(), 1u);
    EXPECT_FALSE(dropsAt(steady)[0]["blinking"].get<bool>()) << "no blinking before 50 s";
    ASSERT_EQ(dropsAt(blinking).size(), 1u);
    EXPECT_TRUE(dropsAt(blinking)[0]["blinking"].get<bool>());
    EXPECT_EQ(dropsAt(last).size(), 1u) << "still there before 60 s";
    EXPECT_TRUE(dropsAt(gone).empty());
}

TEST_F(LootScenario, ABarrelBreaksInOneHitAndTheBagSavesAsWritten) {
    auto [x, y] = hero();
    const Json barrel{{"section", "1"}, {"name", "Wood-Barrel"}, {"x", x + 60}, {"y", y - 20}, {"width", 40}, {"height", 40},
                      {"data", {{"type", "item"}, {"id", 9}, {"itemName", "hot-water"}, {"itemCount", 1}, {"itemDropCount", 1}}}};
    std::string t = event(40, "testAddBreakable", {{"record", barrel}}) + event(45, "acquireItem", {{"item", "fang"}, {"count", 4}}) +
                    event(46, "acquireGold", {{"quantity", 321}}) + "100 event saveAll {\"slot\": 1}\n";
    // Nothing strikes the barrel in this run: the test reads only the hit points it was given.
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
    // The plain json type would sort these keys by name and hide a change of order, hence the
    // ordered parse above.
    EXPECT_EQ(keys, (std::vector<std::string>{"gold", "items", "capacity", "openSearchables", "openBreakables"}));
    // The record holds sixty entries although fifteen slots fill a new game's bag, so its length
    // is not the number of usable slots.
    EXPECT_EQ(slot["ItemManager"]["items"].size(), 60u);
    // The save is the last event of the timeline, so the gold twenty frames later is still the
    // gold that was written.
    EXPECT_EQ(slot["ItemManager"]["gold"], scene(120)["ItemManager"]["gold"]);
}

TEST_F(LootScenario, AScorpionPitTopsItsSectionUpToFiveAndBrokenIsGoneByFourSeconds) {
    auto [x, y] = hero();
    auto gate = [&](const char* kind, double gx, double gy, const Json& data) {
        return Json{{"section", "1"}, {"name", kind}, {"x", gx}, {"y", gy}, {"minLevel", 1}, {"maxLevel", 1}, {"data", data}};
    };
    // A second pit beside it seeds the section with four scorpions at 500 ms, then never
    // again; the pit under test releases at 1000 ms and every 1000 ms after.
    const Json seeder = gate("snake-pit", x + 45, y + 12,
                             {{"dispatchEnemy", "scorpion"}, {"dispatchNum", {4, 4}}, {"maxNum", 4}, {"dispatchInterval", {500, 500}}});
    // No limit is given here, so the stop at five comes from the pit's own settings and not from
    // the test.
    const Json pit = gate("scorpion-pit", x + 45, y, {{"dispatchInterval", {1000, 1000}}});
    // Recording starts one frame before the first pit is added, so no event of either pit is
    // missed.
    std::string t = event(40, "testRecordEvents", {{"names", {"taskQuestTrigger", "noGatesLeft"}}}) +
                    event(41, "testAddGate", {{"record", seeder}}) + event(42, "testAddGate", {{"record", pit}});
    // The blows begin at 180, after the last count is read at 170, so the pits are untouched while
    // their scorpions are counted.
    for (int f = 180; f <= 600; f += 14) t += std::to_string(f) + " event playerAction {\"data\": {\"phase\": \"ended\"}}\n";
    // The seeder is added at 41 and releases 30 frames later, at about 71; the pit is added at 42
    // and releases at about 102. Frames 100 and 104 therefore stand on either side of the pit's
    // first release, and 170 comes after its second turn at about 162.
    const int seeded = 100, released = 104, again = 170, end = 620;
    auto r = play(end + 1, {seeded, released, again, end}, t);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // Gives a null value when no gate of the kind is left, which the look at the fading pit relies
    // on.
    auto gateAt = [&](int f, const char* kind) {
        const Json s = scene(f);
        for (auto& g : s["SummonGateManager"]["gates"])
            if (g["kind"] == kind) return g;
        return Json();
    };
    // The pit has released nothing yet, so its count takes in the scorpions that the other pit
    // sent into the section.
    EXPECT_EQ(gateAt(seeded, "scorpion-pit")["children"], 4) << "four scorpions before its release";
    EXPECT_EQ(gateAt(released, "scorpion-pit")["children"], 5) << "exactly one more";
    EXPECT_EQ(gateAt(again, "scorpion-pit")["children"], 5) << "none with five";
    std::map<std::string, int> died;
    const Json ended = scene(end);
    for (auto& e : ended["recordedEvents"])
        if (e["name"] == "taskQuestTrigger" && (e["payload"]["enemy"] == "scorpion-pit" || e["payload"]["enemy"] == "snake-pit"))
            died[e["payload"]["enemy"]] = e["frame"];
    // This must hold before the two lookups below, because indexing the map with a missing name
    // would add it with frame 0.
    ASSERT_EQ(died.size(), 2u) << "the hero's combo did not break both pits";
    const int last = std::max(died["scorpion-pit"], died["snake-pit"]);

    // The same run, looked at while the pit fades and once 4000 ms have passed.
    const int fading = died["scorpion-pit"] + frameAt(3500), gone = last + frameAt(4000) + 1;
    // The question is asked one frame before the last dump. If the scorpion pit dies last, at 300,
    // the looks fall at 510 and 542 and the question at 542 less one, 541 plus one being the frame
    // of the event itself.
    t += event(gone + 1, "noGatesLeft", {{"section", "1"}});
    r = play(gone + 3, {fading, gone + 2}, t);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_FALSE(gateAt(fading, "scorpion-pit").is_null()) << "still fading out";
    EXPECT_TRUE(scene(gone + 2)["SummonGateManager"]["gates"].empty()) << "gone by 4000 ms";
    // The test sends no count, so one in the recorded payload was filled in by the game. Starting
    // from -1 keeps a missing answer from passing as 0.
    int answered = -1;
    const Json final = scene(gone + 2);
    for (auto& e : final["recordedEvents"])
        if (e["name"] == "noGatesLeft") answered = e["payload"]["count"];
    EXPECT_EQ(answered, 0);
}

TEST_F(LootScenario, ABarrelItemPickedUpSavedAndLoadedIsNotGivenAgain) {
    auto [x, y] = hero();
    const Json barrel{{"section", "1"}, {"name", "Wood-Barrel"}, {"x", x + 10}, {"y", y - 20}, {"width", 40}, {"height", 40},
                      {"data", {{"type", "item"}, {"id", 5}, {"itemName", "hot-water"}, {"itemCount", 1}, {"itemDropCount", 1}}}};
    std::string t = event(40, "testAddBreakable", {{"record", barrel}}) + event(41, "acquireGold", {{"quantity", 77}});
    for (int f = 60; f <= 130; f += 14) t += std::to_string(f) + " event playerAction {\"data\": {\"phase\": \"ended\"}}\n";
    t += "160 key-down k\n164 key-up k\n200 event saveAll {\"slot\": 1}\n";
    std::vector<int> dumps{150, 220};
    // Looks every 4 frames against blows every 14 give at least three looks between one blow and
    // the next, close enough to tell which swing broke the barrel.
    for (int f = 56; f <= 148; f += 4) dumps.push_back(f);
    auto r = play(221, dumps, t);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // It breaks during the first swing of the hero's combo.
    int brokenAt = 0;
    for (int f = 56; f <= 148 && !brokenAt; f += 4) {
        const Json s = scene(f);
        // A broken barrel stays in the list with its flag set, so the count is one both before and
        // after the hit.
        ASSERT_EQ(s["ItemManager"]["breakables"].size(), 1u);
        const std::string swing = s["field"]["player"]["creatureState"];
        if (s["ItemManager"]["breakables"][0]["broken"].get<bool>()) {
            brokenAt = f;
            EXPECT_EQ(swing, "attack-1") << "one hit breaks it";
        }
        EXPECT_TRUE(swing != "attack-2" && swing != "attack-3") << "a second blow at " << f << " before it broke";
    }
    EXPECT_GT(brokenAt, 0);
    ASSERT_EQ(scene(150)["DroppedItemManager"]["drops"].size(), 1u) << "the barrel broke and let its item fall";
    auto bag = scene(220)["ItemManager"];
    // The key is made of the map, the section and the barrel's id: Tutorial, 1 and 5.
    EXPECT_EQ(bag["openBreakables"], Json::array({"Tutorial-1-5"})) << "taken once picked up";
    auto written = nlohmann::ordered_json::parse(e2e::slurp(docs() / "saveSlot1"))["ItemManager"];

    // The slot loaded again: the bag as written; the barrel on the next visit gives nothing.
    t = "30 event debugLoadSlot {\"slot\": 1}\n" + event(60, "testAddBreakable", {{"record", barrel}});
    // The same barrel is put back after the load. The look at 70 comes before the first blow at
    // 80, the look at 190 after the last at 150, and the second save goes to another slot.
    for (int f = 80; f <= 150; f += 14) t += std::to_string(f) + " event playerAction {\"data\": {\"phase\": \"ended\"}}\n";
    t += "200 event saveAll {\"slot\": 2}\n";
    r = play(221, {70, 190}, t);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(scene(70)["ItemManager"]["gold"], Json(written["gold"]));
    ASSERT_EQ(scene(190)["ItemManager"]["breakables"].size(), 1u);
    // Checked before the empty drop list, which would prove nothing if the barrel had not been
    // struck.
    EXPECT_TRUE(scene(190)["ItemManager"]["breakables"][0]["broken"].get<bool>()) << "it was hit";
    EXPECT_TRUE(scene(190)["DroppedItemManager"]["drops"].empty()) << "nothing more";
    auto again = nlohmann::ordered_json::parse(e2e::slurp(docs() / "saveSlot2"))["ItemManager"];
    // Both sides are ordered parses, so comparing their text also compares the order of the keys.
    EXPECT_EQ(again.dump(), written.dump()) << "gold, items, capacity, openSearchables and openBreakables as written";
}

TEST_F(LootScenario, PitCompanionsFollowTheirPitsFrameWhereTheirSheetPlacesThemAndGoWithItsDeath) {
    const auto [x, y] = hero();
    const double hx = x;
    // With a dispatch number of zero to zero the pits are asked for no enemies, which leaves their
    // companions as the thing under test.
    auto gate = [&](const char* kind, double gy) {
        return Json{{"section", "1"}, {"name", kind}, {"x", hx + 45}, {"y", gy}, {"minLevel", 1}, {"maxLevel", 1},
                    {"data", {{"dispatchNum", {0, 0}}}}};
    };
    std::string t = event(40, "testRecordEvents", {{"names", {"taskQuestTrigger"}}}) +
                    event(41, "testAddGate", {{"record", gate("scorpion-pit", y)}}) +
                    event(42, "testAddGate", {{"record", gate("snake-pit", y + 12)}});
    for (int f = 180; f <= 600; f += 14) t += std::to_string(f) + " event playerAction {\"data\": {\"phase\": \"ended\"}}\n";
    std::vector<int> idle;
    // Twenty-two looks, from just after the second pit is added to well before the first blow at
    // 180.
    for (int f = 46; f <= 130; f += 4) idle.push_back(f);
    auto dumps = idle;
    dumps.push_back(620);
    auto r = play(621, dumps, t);
    ASSERT_EQ(r.exitCode, 0) << r.err;

    const auto table = [](const char* file) {
        return Json::parse(e2e::slurp(std::string(MIRAGE_SOURCE_DIR) + "/data/Image/SummonGate/" + file))["position"];
    };
    const Json scorpio = table("scorpion-pit/scorpio.json"), lilsnake = table("snake-pit/lilsnake.json");
    auto gateIn = [](const Json& s, const char* kind) {
        for (auto& g : s["SummonGateManager"]["gates"])
            if (g["kind"] == kind) return g;
        return Json();
    };
    // A shown companion plays its own sequence for the pit's at the pit's frame, where its sheet says.
    auto expectPlaced = [](const Json& c, const Json& positions, const std::string& seq, int frame) {
        // The table is read by sequence, then name, then frame, counting frames from 1. A
        // companion with an index has a list of its own inside the name's: index 3 on frame 5
        // reads rows[2][4], while index 0 reads rows[4]. A flip shows as a negative scale on one
        // axis, and a row without one expects 0.5 on both.
        SCOPED_TRACE(c.dump());
        EXPECT_EQ(c["sequence"], c["name"].get<std::string>() + "-" + seq);
        EXPECT_EQ(c["frame"], frame);
        Json rows = positions[seq][c["name"].get<std::string>()];
        const Json& p = c["index"].get<int>() > 0 ? rows[c["index"].get<size_t>() - 1][frame - 1] : rows[frame - 1];
        EXPECT_NEAR(c["x"].get<double>(), p["x"].get<double>(), 1e-9);
        EXPECT_NEAR(c["y"].get<double>(), p["y"].get<double>(), 1e-9);
        EXPECT_NEAR(c["rotation"].get<double>(), p["rotation"].get<double>(), 1e-9);
        EXPECT_EQ(c["xScale"], p.value("flip", "") == "horizontal" ? -0.5 : 0.5);
        EXPECT_EQ(c["yScale"], p.value("flip", "") == "vertical" ? -0.5 : 0.5);
    };
    std::set<int> framesSeen;
    std::set<std::pair<double, double>> row;
    for (int f : idle) {
        SCOPED_TRACE("dump " + std::to_string(f));
        const Json s = scene(f);
        const Json pit = gateIn(s, "scorpion-pit"), snakes = gateIn(s, "snake-pit");
        ASSERT_EQ(pit["sequence"], "idle");
        ASSERT_EQ(pit["companions"].size(), 9u) << "one, a row of six, and two more";
        // Every shown scorpion is on the one frame of the pit's breathing.
        int frame = 0;
        // Takes the frame of the last visible companion; the loop below then holds every shown one
        // to it. It stays 0 if none is visible, which the next check catches.
        for (auto& c : pit["companions"])
            if (c["visible"].get<bool>()) frame = c["frame"];
        ASSERT_GE(frame, 1);
        framesSeen.insert(frame);
        for (auto& c : pit["companions"]) {
            const std::string name = c["name"];
            // The third scorpion shows on frames 1 to 3 and the fourth from 3 on, so both are seen
            // on frame 3.
            const bool shows = name == "scorpion3" ? frame <= 3 : name == "scorpion4" ? frame >= 3 : true;
            EXPECT_EQ(c["visible"], shows) << name << " on frame " << frame;
            if (shows) expectPlaced(c, scorpio, "idle", frame);
            // Positions are gathered on frame 1 only. Other frames would add places the same
            // scorpions move to, and the set would no longer count scorpions.
            if (name == "scorpion2" && frame == 1) row.insert({c["x"].get<double>(), c["y"].get<double>()});
        }
        ASSERT_EQ(snakes["companions"].size(), 3u);
        for (auto& c : snakes["companions"]) {
            EXPECT_TRUE(c["visible"].get<bool>()) << c.dump();
            // The snakes are checked against their own frame, as no common one is required of
            // them.
            if (c["visible"].get<bool>()) expectPlaced(c, lilsnake, "idle", c["frame"]);
        }
    }
    EXPECT_EQ(framesSeen.size(), 8u) << "the scorpions moved through the pit's whole breathing";
    EXPECT_EQ(row.size(), 6u) << "the six of the row stand apart";

    std::map<std::string, int> died;
    const Json ended = scene(620);
    for (auto& e : ended["recordedEvents"])
        if (e["name"] == "taskQuestTrigger") died[e["payload"]["enemy"]] = e["frame"];
    ASSERT_TRUE(died.count("scorpion-pit") && died.count("snake-pit")) << "the hero's combo did not break both pits";

    // The same run, looked at as each pit dies and once the scorpion pit's death has played out.
    const int scorpionDies = died["scorpion-pit"] + 2, snakeDies = died["snake-pit"] + 2,
              dead = died["scorpion-pit"] + frameAt(1000) + 2;
    // Either pit may die first, so the length comes from the latest look. Deaths at 200 and 230
    // give looks at 202, 232 and 262 and a run of 263 frames.
    r = play(std::max({scorpionDies, snakeDies, dead}) + 1, {scorpionDies, snakeDies, dead}, t);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const Json dying = gateIn(scene(scorpionDies), "scorpion-pit");
    ASSERT_EQ(dying["sequence"], "die");
    for (auto& c : dying["companions"]) {
        EXPECT_TRUE(c["visible"].get<bool>()) << c.dump();
        expectPlaced(c, scorpio, "die", c["frame"]);
    }
    const Json over = gateIn(scene(dead), "scorpion-pit");
    for (auto& c : over["companions"])
        EXPECT_FALSE(c["visible"].get<bool>()) << "gone at the death's last frame: " << c.dump();
    const Json sunk = gateIn(scene(snakeDies), "snake-pit");
    ASSERT_EQ(sunk["sequence"], "die");
    for (auto& c : sunk["companions"]) EXPECT_FALSE(c["visible"].get<bool>()) << "the snakes sink at once: " << c.dump();
}

} // namespace
