// The final boss and its court fought through the game: on a test map of ours
// (tests/e2e/maps/ThroneField.json, wide as the throne room's arena; PortalField
// the same with a door) each boss
// stands near the hero, who strikes by the attack key until it falls, and the
// probe shows each move and rule of the fight.
#include <fstream>
#include <functional>

#include "KindOnMap.h"

namespace {

using Json = nlohmann::json;
using e2e::attackKey;
using e2e::enemyOf;

// The boss is placed at HERO_X plus the row's dx and on the same HERO_Y: a dx of 150 puts it at x
// 2150, level with the hero.
constexpr double HERO_X = 2000, HERO_Y = 500;

// One fight. tune edits the boss's own stats, moreData edits other files of the game data, and
// check gets one scene for each look, in order of time.
struct Row {
    std::string map, kind; // a test map of ours (tests/e2e/maps/)
    double dx;                             // from the hero
    // Looks fall at lookEvery, twice lookEvery and so on up to lastFrame: 3700 and 100 give 37
    // scenes. The key presses should end just before the last look: 141 presses from frame 180, 25
    // frames apart, end at 180 + 140 * 25 = 3680. Whoever changes one of these has to change the
    // other.
    int lastFrame, lookEvery;              // the fight's length and how often it is looked at
    std::string timeline;
    std::function<void(Json& stats)> tune; // the boss's stats for this run
    std::function<void(const std::filesystem::path& data)> moreData;
    std::function<void(const std::vector<Json>& scenes)> check;
};

// Counts everything of that kind in the enemy list, including those already in their death steps.
int countOf(const Json& s, const std::string& kind) {
    int n = 0;
    for (auto& e : s["field"]["enemies"]) n += e["kind"] == kind;
    return n;
}
// Stats for a run: this many HP, and blows that hardly scratch the hero.
void weaken(Json& s, double fullhp) {
    // Touches just these two stats. A row that also wants blows without status effects has to
    // empty possBuffs itself.
    s["extendedStats"]["fullhp"] = fullhp;
    s["extendedStats"]["atk"] = 0.01;
}
// Reads a kind's stats.json, lets fn change it and writes it back over the same file. A missing or
// broken file makes the parse throw.
void tuneStats(const std::filesystem::path& data, const std::string& kind, const std::function<void(Json&)>& fn) {
    const auto stats = data / "Image" / "Enemy" / kind / "stats.json";
    Json s = Json::parse(e2e::slurp(stats));
    fn(s);
    // The unnamed stream closes at the end of this statement, so the file is complete before the
    // game is started.
    std::ofstream(stats, std::ios::binary) << s.dump(1);
}

// The table is built at the first call, whether that comes from the suite's set-up or from a test,
// and it lives until the program ends. A row's position is its test's parameter.
const std::vector<Row>& rows() {
    static const std::vector<Row> table = {
        // The boss first stands its first moment (150 frames) before it fights: the blows wait for it.
        {"ThroneField", "final-boss", 150, 3700, 100, attackKey(180, 141, 25),
         [](Json& s) {
             // 450 HP has to last long enough for a split, a dash and the whole ultimate to
             // happen, and still run out before frame 3700. Less HP could end the fight before the
             // tallies below are reached.
             weaken(s, 450);
             s["otherStats"]["possBuffs"] = Json::object();
         },
         [](const std::filesystem::path& data) {
             // A hero of the last chapter can stand a squeeze.
             const auto state = data / "Text" / "NewGameState.json";
             Json g = Json::parse(e2e::slurp(state));
             g["baseStats"]["vit"] = 60;
             std::ofstream(state, std::ios::binary) << g.dump(1);
             // Its court of clones and snakes hardly scratches the hero, and falls at a blow.
             for (const char* kind : {"final-boss-clone", "snake", "old-snake"})
                 tuneStats(data, kind, [](Json& s) {
                     weaken(s, 1);
                     s["otherStats"]["possBuffs"] = Json::object();
                 });
         },
         [](const std::vector<Json>& s) {
             // The first look is at frame 100, within the boss's first 150 frames and before the
             // first key press at 180, so this is its state before the fight.
             const Json first = enemyOf(s.front(), "final-boss")["behaviour"];
             EXPECT_EQ(first["nextMove"], "attack");
             EXPECT_TRUE(first["cloneCooldown"].get<bool>());
             EXPECT_FALSE(first["ultimateDue"].get<bool>()) << "the ultimate is not due at the start";
             ASSERT_EQ(first["phantoms"].size(), 2u);
             EXPECT_EQ(first["phantoms"][0]["alpha"], 0.7);
             EXPECT_EQ(first["phantoms"][1]["alpha"], 0.4);
             ASSERT_TRUE(first["shadow"].is_object()) << "the smoke shadow";
             // Both keep the values of the last look at which the boss still lived, because the
             // counts are judged after the loop, when it may be gone from the map.
             Json tally, last;
             bool trailed = false, cloneSeen = false, darkSeen = false, heldSeen = false, afterSeen = false;
             for (auto& l : s) {
                 Json b = enemyOf(l, "final-boss");
                 // A null means the boss has left the list, and a death step that is not empty
                 // means it is falling. Looks from there on say nothing about its moves.
                 if (b.is_null() || !b["deathStep"].get<std::string>().empty()) break;
                 last = b;
                 const Json& h = b["behaviour"];
                 tally = h["tally"];
                 const std::string seq = b["sequence"];
                 cloneSeen = cloneSeen || countOf(l, "final-boss-clone") > 0;
                 if (seq == "idle" || seq == "walk") trailed = trailed || h["phantoms"][1]["visible"].get<bool>();
                 // True if the hero has a status of exactly this name at the current look.
                 const auto has = [&](const char* st) {
                     for (auto& x : h["hero"]["statuses"])
                         if (x == st) return true;
                     return false;
                 };
                 // These checks run only if a look happens to land in the sweep or the hold. The
                 // flag records that one did, and the test fails at the end if none ever does.
                 if (seq == "ultimate-snake" || seq == "ultimate-hold") {
                     darkSeen = true;
                     EXPECT_TRUE(h["dark"].get<bool>()) << "the arena is dark during the sweep";
                     EXPECT_EQ(h["darkness"], 1.0);
                     EXPECT_TRUE(has("snaked")) << "the hero has no skills while it lasts";
                 }
                 if (seq == "ultimate-hold") {
                     heldSeen = true;
                     EXPECT_FALSE(h["hero"]["visible"].get<bool>()) << "the seized hero is hidden in its coils";
                     EXPECT_TRUE(has("constricted"));
                 }
                 // Checked just once, at the first look after the release with the ultimate over.
                 // The three statuses left on the hero may wear off, so later looks are not held
                 // to them.
                 if (tally["releases"].get<int>() > 0 && !h["ultimate"].get<bool>() && !afterSeen) {
                     afterSeen = true;
                     EXPECT_TRUE(h["hero"]["visible"].get<bool>());
                     EXPECT_FALSE(has("snaked") || has("constricted"));
                     EXPECT_TRUE(has("cursed") && has("poisoned") && has("bleeded")) << h["hero"].dump();
                     EXPECT_EQ(h["darkness"], 0.0) << "the arena is lit again";
                 }
             }
             // Has to stop here if the boss was never seen alive, since the tally would be null
             // and reading numbers from it would throw.
             ASSERT_FALSE(last.is_null());
             EXPECT_TRUE(trailed) << "two afterimages trail it";
             EXPECT_GE(tally["attacks"].get<int>(), 1);
             EXPECT_GE(tally["dashes"].get<int>(), 1);
             EXPECT_GE(tally["stuns"].get<int>(), 1) << "a dash that ends in an attack stuns";
             EXPECT_GE(tally["splits"].get<int>(), 1);
             EXPECT_TRUE(cloneSeen) << "a split leaves a clone";
             // The two halves of a split stand 80 apart and both within 350 to 700, so the upper
             // one can be at 620 at the most.
             EXPECT_EQ(tally["splitBottom"].get<double>() - tally["splitTop"].get<double>(), 80);
             EXPECT_GE(tally["splitTop"].get<double>(), 350);
             EXPECT_LE(tally["splitBottom"].get<double>(), 700);
             EXPECT_EQ(tally["ultimates"], 1);
             EXPECT_GE(tally["passes"].get<int>(), 1);
             EXPECT_EQ(tally["seized"], 1) << "the snake caught the hero standing in its rows";
             EXPECT_GE(tally["squeezes"].get<int>(), 1);
             EXPECT_LE(tally["squeezes"].get<int>(), 10) << "at most ten squeezes in the hold";
             EXPECT_EQ(tally["releases"], 1);
             EXPECT_TRUE(darkSeen && heldSeen && afterSeen);
             // Gone from the list and still falling both count as beaten, because the last look
             // may land in the middle of its death.
             Json end = enemyOf(s.back(), "final-boss");
             EXPECT_TRUE(end.is_null() || !end["deathStep"].get<std::string>().empty()) << "the hero felled it";
             // Read from the last scene, so the drop must still be lying there when the fight's
             // time is up.
             EXPECT_FALSE(s.back()["DroppedItemManager"]["drops"].empty()) << "it left its drop";
             EXPECT_TRUE(s.back()["field"]["player"]["visible"].get<bool>());
         }},
        // He opens with a volley, strikes, calls his three djinn; five seconds after he falls he asks for the opening event.
        {"ThroneField", "mysteryman", 120, 1200, 100, attackKey(30, 45, 25),
         [](Json& s) { weaken(s, 300); },
         [](const std::filesystem::path& data) {
             tuneStats(data, "djinn", [](Json& s) { weaken(s, 1); });
         },
         [](const std::vector<Json>& s) {
             // At frame 100 he has had time for one move only.
             const Json first = enemyOf(s.front(), "mysteryman")["behaviour"];
             EXPECT_EQ(first["moves"]["shot"], 1) << "his first move is the volley";
             // The reach depends on the move he means to make next: 180 by 60 for the volley, 60
             // by 40 for the blow. Only the width is tripled; the height grows by half.
             EXPECT_EQ(first["reach"], (Json{{"x", 180.0}, {"y", 60.0}})) << "from three times his reach across";
             bool bleeds = false, stuns = false, djinnSeen = false;
             double aliveMs = 0, dyingMs = 0;
             Json last;
             for (size_t i = 0; i < s.size(); ++i) {
                 // Turns a look into game time at 60 frames a second: the first, i = 0, is frame
                 // 100, or about 1667 ms.
                 const double ms = static_cast<double>(i + 1) * 100 * 1000 / 60;
                 Json m = enemyOf(s[i], "mysteryman");
                 if (m.is_null() || !m["deathStep"].get<std::string>().empty()) {
                     // Keeps the first look that finds him falling or gone. Together with aliveMs
                     // it encloses the moment of his death, which no look shows exactly.
                     if (dyingMs == 0) dyingMs = ms;
                     continue;
                 }
                 aliveMs = ms;
                 last = m["behaviour"];
                 if (last["nextMove"] == "attack") {
                     EXPECT_EQ(last["reach"], (Json{{"x", 60.0}, {"y", 40.0}})) << "back to his own reach";
                 }
                 // His blows carry bleeding at some times and stunning at others, so each is noted
                 // when seen and both must have turned up by the end.
                 bleeds = bleeds || last["possBuffs"] == Json{{"bleeded", {{"chance", 40}}}};
                 stuns = stuns || last["possBuffs"] == Json{{"stunned", {{"chance", 40}}}};
                 djinnSeen = djinnSeen || countOf(s[i], "djinn") == 3;
             }
             ASSERT_FALSE(last.is_null());
             EXPECT_GE(last["moves"]["attack"].get<int>(), 1);
             EXPECT_GE(last["moves"]["shot"].get<int>(), 2);
             // Exactly one, so a change that lets him summon while his djinn still stand would
             // show here.
             EXPECT_EQ(last["moves"]["summon"], 1) << "once: his djinn still stood at the other rolls";
             EXPECT_EQ(last["summoned"], 3);
             EXPECT_TRUE(djinnSeen) << "three djinn at his side";
             EXPECT_TRUE(bleeds && stuns);
             EXPECT_GE(last["moves"]["pocket-watch"].get<int>(), 1) << "he checks his watch between moves";
             ASSERT_GT(dyingMs, 0) << "the hero felled him";
             int asked = 0;
             for (auto& line : s.back()["log"])
                 if (line.value("message", "") == "Dalam method startEvent, Tutorial-Walk") {
                     ++asked;
                     // The event must come five seconds after a death that lies between two looks.
                     // If he last stood at frame 500 (8333 ms) and was falling at frame 600 (10000
                     // ms), the line must be stamped between 13333 and 15000 ms. The run ends at
                     // frame 1200, or 20000 ms, so he has to fall by about 15000 ms for it to be
                     // logged at all.
                     EXPECT_GE(line["timeMs"].get<double>(), aliveMs + 5000) << "five seconds after his death";
                     EXPECT_LE(line["timeMs"].get<double>(), dyingMs + 5000);
                 }
             EXPECT_EQ(asked, 1) << "the opening event is asked for once";
         }},
        {"PortalField", "kardinal", 110, 1800, 100, attackKey(30, 71, 25),
         [](Json& s) { weaken(s, 120); },
         [](const std::filesystem::path& data) {
             // With 1 HP the gargoyles fall quickly and do not shield him from the hero's blows
             // for long.
             tuneStats(data, "gargoyle", [](Json& s) { weaken(s, 1); });
         },
         [](const std::vector<Json>& s) {
             const Json first = enemyOf(s.front(), "kardinal")["behaviour"];
             ASSERT_TRUE(first["djinn"].is_object()) << "Zima floats at his back";
             EXPECT_EQ(first["djinn"]["alpha"], 1.0);
             EXPECT_EQ(first["djinn"]["x"], -26.0);
             bool breathSeen = false, freezing = false, melted = false;
             Json last;
             for (auto& l : s) {
                 Json k = enemyOf(l, "kardinal");
                 if (k.is_null() || !k["deathStep"].get<std::string>().empty()) break;
                 last = k["behaviour"];
                 // countOf includes gargoyles that are falling, so those take up room under the
                 // limit too.
                 EXPECT_LE(countOf(l, "gargoyle"), 6) << "six gargoyles at the most";
                 const double y = last["djinn"]["y"].get<double>();
                 EXPECT_TRUE(y <= -50 && y >= -56) << "the djinn bobs at its places: " << y;
                 // The breath can be under way with no shard out yet, so both are asked for before
                 // the shards are measured.
                 if (last["breathing"].get<bool>() && !last["shards"].empty()) {
                     breathSeen = true;
                     EXPECT_EQ(last["djinn"]["sequence"], "attack-loop");
                     for (auto& shard : last["shards"]) {
                         // Ahead of him, the way he faces.
                         const double ahead = k["headingLeft"].get<bool>() ? shard["x"].get<double>() - k["x"].get<double>()
                                                                           : k["x"].get<double>() - shard["x"].get<double>();
                         EXPECT_GT(ahead, 0);
                         EXPECT_LE(ahead, 161);
                     }
                 }
                 // During the breath his blows are certain to freeze, for 8000 ms. Afterwards the
                 // entry stays, with its chance back at 0.
                 freezing = freezing || last["possBuffs"] == Json{{"freezed", {{"chance", 100.0}, {"duration", 8000}}}};
                 // The count of breaths tells the time after a breath from the time before the
                 // first one, when he is not breathing either.
                 if (!last["breathing"].get<bool>() && last["breaths"].get<int>() > 0) {
                     melted = true;
                     EXPECT_TRUE(last["shards"].empty()) << "the shards melt away after the breath";
                     EXPECT_EQ(last["possBuffs"], (Json{{"freezed", {{"chance", 0.0}, {"duration", 8000}}}}));
                 }
             }
             ASSERT_FALSE(last.is_null());
             EXPECT_TRUE(breathSeen && freezing && melted);
             EXPECT_GE(last["gargoylesCalled"].get<int>(), 1) << "hit, he called gargoyles out of the door";
             Json end = enemyOf(s.back(), "kardinal");
             EXPECT_TRUE(end.is_null() || !end["deathStep"].get<std::string>().empty()) << "the hero felled him";
             EXPECT_FALSE(s.back()["DroppedItemManager"]["drops"].empty());
         }},
        {"ThroneField", "mayor", 110, 2100, 100, attackKey(30, 83, 25), [](Json& s) { weaken(s, 700); },
         [](const std::filesystem::path& data) {
             // Everything he may bring to his side gets 1 HP, so that the hero's blows get through
             // to him.
             for (const char* kind : {"king-scorpion", "night-scorpion", "swordman", "pikeman"})
                 tuneStats(data, kind, [](Json& s) { weaken(s, 1); });
         },
         [](const std::vector<Json>& s) {
             const Json first = enemyOf(s.front(), "mayor")["behaviour"];
             ASSERT_TRUE(first["djinn"].is_object()) << "Fuj floats behind him";
             EXPECT_FALSE(first["hide"].get<bool>());
             bool hidden = false, back = false, kingSeen = false;
             Json last;
             for (auto& l : s) {
                 Json m = enemyOf(l, "mayor");
                 if (m.is_null() || !m["deathStep"].get<std::string>().empty()) break;
                 last = m["behaviour"];
                 kingSeen = kingSeen || countOf(l, "king-scorpion") > 0;
                 // While he is hidden the hero's blows are wasted, so his 700 HP and the 2100
                 // frames have to leave room for it.
                 if (last["hide"].get<bool>()) {
                     hidden = true;
                     EXPECT_EQ(last["alpha"], 0.0) << "he and his djinn vanish";
                     EXPECT_EQ(last["djinn"]["alpha"], 0.0);
                     EXPECT_EQ(last["evasion"], 1000.0) << "nothing can hit him";
                 } else if (hidden) {
                     back = true;
                     EXPECT_LT(last["evasion"].get<double>(), 1000);
                 }
             }
             ASSERT_FALSE(last.is_null());
             EXPECT_GE(last["moves"]["attack2"].get<int>(), 1) << "he throws his eggs";
             EXPECT_GE(last["moves"]["laugh"].get<int>(), 1);
             EXPECT_GE(last["hatched"].get<int>(), 1);
             // Both are needed: the flag says the king scorpion was hatched, and kingSeen that one
             // really stood on the map at some look.
             EXPECT_TRUE(last["kingScorpion"].get<bool>() && kingSeen) << "his first egg that lands hatches the king scorpion";
             EXPECT_TRUE(hidden && back) << "the gauge filled, he hid and came back";
             EXPECT_GE(last["hidings"].get<int>(), 1);
             Json end = enemyOf(s.back(), "mayor");
             EXPECT_TRUE(end.is_null() || !end["deathStep"].get<std::string>().empty()) << "the hero felled him";
             EXPECT_FALSE(s.back()["DroppedItemManager"]["drops"].empty());
         }},
    };
    return table;
}

// The parameter is an index into rows(), so the test and the naming function look up the same row.
class FinalBoss : public e2e::KindOnMap, public ::testing::WithParamInterface<size_t> {};

TEST_P(FinalBoss, IsFoughtFromItsEntranceToItsDefeat) {
    const Row& row = rows()[GetParam()];
    std::vector<int> looks;
    for (int f = row.lookEvery; f <= row.lastFrame; f += row.lookEvery) looks.push_back(f);
    // Has to be set before play(), which runs the whole fight and returns the scenes.
    moreData = row.moreData;
    auto scenes = play({row.map, row.kind, HERO_X + row.dx, HERO_Y, row.tune, row.timeline, looks});
    // These stop the test before check, whose first act is to read the boss's behaviour from the
    // front scene.
    ASSERT_FALSE(scenes.empty());
    ASSERT_TRUE(scenes.front()["isGameLoaded"].get<bool>());
    ASSERT_EQ(scenes.front()["field"]["map"]["name"], row.map);
    ASSERT_FALSE(enemyOf(scenes.front(), row.kind).is_null()) << "the " << row.kind << " stands on the map";
    // An ASSERT inside check leaves just that function and not this one, so anything added after
    // this call would still run.
    row.check(scenes);
}

// The end of the range is left out, so four rows give the indices 0 to 3. Names come from the kind
// alone, and GoogleTest wants them unique: a second row for the same boss would need a name of its
// own.
INSTANTIATE_TEST_SUITE_P(Court, FinalBoss, ::testing::Range<size_t>(0, rows().size()),
                         [](const ::testing::TestParamInfo<size_t>& i) { return e2e::kindTestName(rows()[i.param].kind); });

} // namespace
