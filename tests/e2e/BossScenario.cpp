// The bosses fought through the game: on a small test map of ours
// (tests/e2e/maps/BossField.json) the boss stands beside the hero, who strikes
// it by the attack key until it falls, and the probe shows each rule of the fight.
#include <algorithm>
#include <functional>
#include <set>

#include "KindOnMap.h"

namespace {

using Json = nlohmann::json;

// Default place of the hero for a Row that names none; BossRevive::fight places its boss from the
// same two numbers, at x 400 + 110 = 510.
constexpr double HERO_X = 400, HERO_Y = 400;

// One entry feeds two suites. EachBoss plays it with tune and judges it with check;
// BossWithoutItsStats reuses the map, places, timeline and frames but passes no tune and does not
// call check. A changed timeline must therefore still fell the boss under both sets of stats. The
// rows below are filled by position, so a new field belongs at the end with a default.
struct Row {
    std::string kind;
    double dx;                             // from the hero
    // lookEvery must be above zero, since play steps by it until it passes lastFrame. lastFrame
    // should be a multiple of it, or the last look falls short of the end, where the checks expect
    // the boss fallen.
    int lastFrame, lookEvery;              // the fight's length and how often it is looked at
    std::string timeline;
    std::function<void(Json& stats)> tune; // the boss's stats for this run
    // Gets the scenes in the order of the looks. A failed ASSERT inside it returns from the check
    // alone, so a caller should have nothing after it that relies on its success.
    std::function<void(const std::vector<Json>& scenes)> check;
    std::string map = "BossField"; // a boss whose moves name places of its arena fights on a map that has them
    double heroX = HERO_X, heroY = HERO_Y;
};

class BossScenario : public e2e::KindOnMap {
protected:
    // Turns a row into the placement the base class plays. Its name hides KindOnMap::play inside
    // the derived fixtures, which is why the tests that choose their own looks call that one by
    // its qualified name.
    std::vector<Json> play(const Row& row) {
        std::vector<int> looks;
        // The first look comes at lookEvery, not at frame 0: with 50 and 3150 the looks are 50,
        // 100 … 3150, 63 scenes in all.
        for (int f = row.lookEvery; f <= row.lastFrame; f += row.lookEvery) looks.push_back(f);
        return KindOnMap::play({row.map, row.kind, row.heroX + row.dx, row.heroY, row.tune, row.timeline, looks});
    }
};

// Returns a copy of the first enemy of that kind, or a null Json when the field holds none.
// Callers test is_null before they read a key, because a null is how a boss that has left the map
// shows itself. The match is on the whole name, so "sandman" does not find "great-sandman".
Json bossOf(const Json& s, const std::string& kind) {
    for (auto& e : s["field"]["enemies"])
        if (e["kind"] == kind) return e;
    return nullptr;
}
// The attack key from `frame` on, every `gap` frames, `times` times.
std::string attackKey(int frame, int times, int gap) {
    // Each line ends with a newline, so timelines can be joined with +. attackKey(30, 3, 25) gives
    // presses at 30, 55 and 80; the last one falls at frame + (times - 1) * gap.
    std::string t;
    for (int i = 0; i < times; ++i) t += std::to_string(frame + i * gap) + " key J\n";
    return t;
}

// Built on the first call and kept for the whole run, so the references the tests hold into it
// stay valid. The function form matters because the suites ask for its size while static objects
// are still being set up, when a plain global could come too late if it stood in another source
// file.
const std::vector<Row>& rows() {
    static const std::vector<Row> table = {
        // He strikes until the shield breaks, stands off while it is dazed and roars, then breaks it again and fells it.
        {"arxa", 110, 3150, 50, attackKey(30, 43, 25) + attackKey(1700, 58, 25),
         [](Json& s) {
             // The check below repeats this 200 in its 0.97 * 200 = 194, so the two must change
             // together. The presses run from 30 to 30 + 42 * 25 = 1080, pause until 1700 and end
             // at 3125, just before the last look.
             s["extendedStats"]["fullhp"] = 200;
             s["extendedStats"]["atk"] = 0.01;
         },
         [](const std::vector<Json>& s) {
             // The fight's phases in the order they showed: "up", "down" (dazed and open), "up" again …
             std::vector<std::string> phases;
             // lastFrame here is the crack frame of the look before, not the row's last frame.
             int lastFrame = 0, mostCracks = 0;
             double hpBeforeFirstBreak = 0;
             for (auto& l : s) {
                 Json a = bossOf(l, "arxa");
                 // Stops at the first look where the boss is gone or has begun to die, so its
                 // dying state is not taken for a phase of the fight.
                 if (a.is_null() || !a["deathStep"].get<std::string>().empty()) break;
                 auto b = a["behaviour"];
                 const std::string phase = b["shieldOn"] == true ? "up" : "down";
                 // Runs of equal looks fold into one entry: up, up, down, down, up becomes three.
                 // A phase shorter than the 50 frames between looks could slip through unseen.
                 if (phases.empty() || phases.back() != phase) phases.push_back(phase);
                 if (phase == "up") {
                     // A count of zero means a shield not yet struck, so the lower bound starts
                     // again. Without this the shield that comes back would be measured against
                     // the cracks of the broken one.
                     if (b["attackCount"].get<int>() == 0) lastFrame = 0;
                     EXPECT_GE(b["energyFrame"].get<int>(), lastFrame) << "the cracks only grow while it holds";
                     lastFrame = b["energyFrame"].get<int>();
                     mostCracks = std::max(mostCracks, b["attackCount"].get<int>());
                     // Overwritten at each look of the first phase, so it ends as the hit points
                     // at the last look before the first break.
                     if (phases.size() == 1) hpBeforeFirstBreak = a["hp"].get<double>();
                 } else {
                     // An open boss must show one of two things: the timer that will bring the
                     // shield back is running, or the dust is still visible.
                     EXPECT_TRUE(b["regainTimer"].get<bool>() || b["dustAlpha"].get<double>() > 0);
                 }
             }
             EXPECT_EQ(phases, (std::vector<std::string>{"up", "down", "up", "down"}))
                 << "broken, roared back, broken again";
             EXPECT_GE(mostCracks, 25) << "it held through many reactions";
             EXPECT_GT(hpBeforeFirstBreak, 0.97 * 200) << "the shield took almost all of his blows";
             int began = 0, ended = 0;
             // Each comparison adds 0 or 1. A log line without a message reads as an empty text
             // and counts for neither.
             for (auto& line : s.back()["log"]) {
                 began += line.value("message", "") == "began";
                 ended += line.value("message", "") == "ended";
             }
             EXPECT_EQ(began, 1) << "one roar";
             EXPECT_EQ(ended, 1);
             Json last = bossOf(s.back(), "arxa");
             // Both ends count as a defeat: the boss already removed from the field, or still
             // there with a death step under way. Which of them the last look finds depends only
             // on timing.
             EXPECT_TRUE(last.is_null() || !last["deathStep"].get<std::string>().empty()) << "he felled it";
             EXPECT_FALSE(s.back()["DroppedItemManager"]["drops"].empty()) << "it left its drop";
         }},
        // He strikes it down while it bleeds him, sinks out of reach and strikes back from behind his back.
        {"alev", 110, 2600, 50, attackKey(1500, 40, 25),
         [](Json& s) {
             // The hero does not press the key before frame 1500, which leaves the boss thirty
             // looks to bleed him, hide and return; the 40 presses then end at 2475.
             s["extendedStats"]["fullhp"] = 200;
             s["extendedStats"]["atk"] = 0.01;
         },
         [](const std::vector<Json>& s) {
             // His bleed level look by look while it stands, and what it did meanwhile.
             int lastBleed = 0, buffRise = 0, hitRise = 0, curedBy = 0;
             bool sawHidden = false, sawBehind = false;
             Json last, heroBeforeUlti;
             for (auto& l : s) {
                 Json a = bossOf(l, "alev");
                 if (a.is_null() || !a["deathStep"].get<std::string>().empty()) break;
                 // Keeps the last look at which it still lived. The counters checked after the
                 // loop are read from there, since by the final scene the boss may be gone.
                 last = a;
                 const Json& hero = l["field"]["player"];
                 const int bleed = hero["bleedLevel"].get<int>();
                 // Only exact steps between two looks are counted. If the crest and a blow both
                 // land between them the level rises by 6 and neither counter moves, so the
                 // expectations below ask for a minimum and not for an exact number.
                 if (bleed - lastBleed == 5) ++buffRise;
                 if (bleed - lastBleed == 1) ++hitRise;
                 // Notes how many ultimates were on record when the level dropped to zero. A cure
                 // with no ultimate before it would store 0 and fail the check for at least 1.
                 if (bleed == 0 && lastBleed > 0) curedBy = a["behaviour"]["ultimates"].size();
                 lastBleed = bleed;
                 const Json& b = a["behaviour"];
                 if (b["hide"] == true) {
                     sawHidden = true;
                     EXPECT_GE(b["eva"].get<double>(), 1000) << "out of reach while hidden";
                 }
                 // Renewed at each pre-ulti look, so it holds the hero as last seen before the
                 // strike. It stays null until then, and the next condition waits for it.
                 if (a["sequence"] == "pre-ulti") heroBeforeUlti = hero;
                 if (a["sequence"] == "ulti" && !b["teleportedTo"].is_null() && !heroBeforeUlti.is_null()) {
                     // Behind his back, where he stood as it came back, before its blows threw him: on the
                     // side he turns away from. He is the one it sank away from.
                     const Json& stood = b["teleportedTo"]["target"];
                     // The remembered hero may be up to a look old, hence the slack of 20. The
                     // boss's own place is compared with the target stored in the same record, so
                     // there 0.01 is enough.
                     EXPECT_NEAR(stood["x"].get<double>(), heroBeforeUlti["x"].get<double>(), 20);
                     const double back = stood["isHeadingLeft"] == true ? -60 : 60;
                     EXPECT_NEAR(b["teleportedTo"]["x"].get<double>(), stood["x"].get<double>() + back, 0.01);
                     EXPECT_NEAR(b["teleportedTo"]["y"].get<double>(), stood["y"].get<double>(), 0.01);
                     sawBehind = true;
                 }
             }
             // Without a living look there is nothing to read, and the constant lookups below need
             // their keys to exist; the assertion leaves the check first.
             ASSERT_FALSE(last.is_null());
             const Json& b = last["behaviour"];
             // value with a default of 0 turns a move that was not started into a failed
             // expectation instead of an exception for the absent key.
             EXPECT_GE(b["started"].value("buff", 0), 1);
             EXPECT_GE(b["started"].value("attack", 0), 1);
             EXPECT_GE(b["started"].value("pre-ulti", 0), 1);
             EXPECT_GE(buffRise, 1) << "the crest bleeds him by five";
             EXPECT_GE(hitRise, 3) << "each plain blow by one";
             EXPECT_TRUE(sawHidden);
             EXPECT_TRUE(sawBehind) << "the ultimate comes from behind his back";
             ASSERT_FALSE(b["ultimates"].empty());
             for (auto& u : b["ultimates"]) {
                 // Five hundredths more for each bleed level, capped at three times: level 6 gives
                 // 1.3, and from level 40 on it stays at 3.
                 const double mul = std::min(3.0, 1 + 0.05 * u["bleedLevel"].get<int>());
                 EXPECT_NEAR(u["atk"].get<double>(), b["rememberedAtk"].get<double>() * mul, 1e-9) << u.dump();
             }
             EXPECT_GT(b["ultimates"][0]["bleedLevel"].get<int>(), 0) << "it fed on his bleeding";
             EXPECT_GE(curedBy, 1) << "the ultimate cured the bleeding it fed on";
             Json gone = bossOf(s.back(), "alev");
             EXPECT_TRUE(gone.is_null() || !gone["deathStep"].get<std::string>().empty()) << "he felled it";
             EXPECT_FALSE(s.back()["DroppedItemManager"]["drops"].empty()) << "it left its drop";
         }},
        // He stands in the arena striking whatever stands near; the arrow targets it plants are what wear it down.
        {"ayn", 110, 6600, 100, attackKey(30, 263, 25),
         [](Json& s) {
             s["extendedStats"]["atk"] = 0.01;
             // With 100 hit points a loss of 21 % reads as 21 points, which is what makes the
             // exact list of hit points in the check possible.
             s["extendedStats"]["fullhp"] = 100;
         },
         [](const std::vector<Json>& s) {
             std::vector<double> hps;
             std::set<std::string> sides;
             bool sawHidden = false, sawGate = false, diedInItsArrow = false;
             Json last, dead;
             for (auto& l : s) {
                 Json a = bossOf(l, "ayn");
                 if (a.is_null()) break;
                 const Json& b = a["behaviour"];
                 // Unlike the other checks this one goes on through the death, because the dying
                 // pose and the final counters are wanted too. dead ends as the last look before
                 // the body vanishes.
                 if (!a["deathStep"].get<std::string>().empty()) {
                     dead = a;
                     diedInItsArrow = diedInItsArrow || a["sequence"] == "die-arrow";
                     continue;
                 }
                 last = a;
                 // Records a value only when it differs from the one before, so the list is the
                 // staircase of its hit points. Two targets destroyed between two looks would skip
                 // a step and break the exact comparison below.
                 if (hps.empty() || hps.back() != a["hp"].get<double>()) hps.push_back(a["hp"].get<double>());
                 // The keys are the sides it has attacked from. Gathering them over the looks lets
                 // the check demand all four without caring about their order.
                 for (auto& [side, n] : b["normalAttacks"].items()) sides.insert(side);
                 if (a["state"] == "idle" && b["visible"] == false) sawHidden = true;
                 const std::string seq = a["sequence"];
                 if (seq == "special-attack" || seq == "special-attack-loop") {
                     // The gate's place never leaves its rectangle.
                     EXPECT_GE(a["x"].get<double>(), 2950);
                     EXPECT_LE(a["x"].get<double>(), 3300);
                     EXPECT_GE(a["y"].get<double>(), 2520);
                     EXPECT_LE(a["y"].get<double>(), 2900);
                 }
                 sawGate = sawGate || b["gateOpen"] == true;
             }
             ASSERT_FALSE(last.is_null());
             ASSERT_FALSE(dead.is_null()) << "it fell";
             // No blow of his reached it: it lost a fifth and more a target, nothing else.
             EXPECT_EQ(hps, (std::vector<double>{100, 79, 58, 37, 16})) << "each arrow target destroyed cost it 21 %";
             EXPECT_EQ(dead["behaviour"]["arrowTargets"], 5) << "five targets took it past its full hit points";
             EXPECT_GE(dead["behaviour"]["gateAttacks"].get<int>(), 5);
             EXPECT_GT(dead["behaviour"]["spiritArrows"].get<int>(), 16) << "the gates shot their arrows";
             EXPECT_TRUE(sawGate);
             EXPECT_TRUE(sawHidden) << "it waits unseen between its attacks";
             EXPECT_EQ(sides, (std::set<std::string>{"down", "left", "right", "up"}));
             EXPECT_TRUE(diedInItsArrow) << "the dead ayn shows itself in its dying pose";
             // Stricter than in the other rows, where a boss still dying is accepted: here the
             // fade must be finished by frame 6600.
             EXPECT_TRUE(bossOf(s.back(), "ayn").is_null()) << "its death fade took it";
             EXPECT_FALSE(s.back()["DroppedItemManager"]["drops"].empty()) << "it left its drop";
         },
         "AynArena", 3100, 2700},
        // He strikes it through its storms until it sinks, comes back behind him and falls.
        {"hashiba", 110, 3000, 50, attackKey(30, 115, 25),
         [](Json& s) {
             // Low enough that the presses, which end at 30 + 114 * 25 = 2880, bring it down
             // before the last look at 3000.
             s["extendedStats"]["fullhp"] = 100;
             s["extendedStats"]["atk"] = 0.01;
             s["extendedStats"]["eva"] = 0; // his blows land, so he fells it before its storms fell him
         },
         [](const std::vector<Json>& s) {
             bool stormSeen = false, stormEnded = false, sawSunk = false, sawBehind = false;
             int stormLooks = 0, lastTicks = 0, blindLooks = 0, blinded = 0;
             Json last, heroBeforeReturn;
             for (auto& l : s) {
                 Json a = bossOf(l, "hashiba");
                 if (a.is_null() || !a["deathStep"].get<std::string>().empty()) break;
                 last = a;
                 const Json& b = a["behaviour"];
                 const Json& hero = l["field"]["player"];
                 if (b["isOnSandstorm"] == true) {
                     stormSeen = true;
                     ++stormLooks;
                     EXPECT_TRUE(b["filter"]["visible"].get<bool>());
                     EXPECT_TRUE(b["filter"]["pulsing"].get<bool>());
                     EXPECT_LE(b["filter"]["alpha"].get<double>(), 0.7 + 1e-9);
                     const Json timers = b["timers"];
                     // A second storm move during a storm must not add a second timer, or the
                     // damage would tick twice a second. The check for at least two storms below
                     // sees to it that there was more than one move.
                     EXPECT_EQ(std::count(timers.begin(), timers.end(), "applyEverySecond"), 1)
                         << "one damage timer however many storm moves";
                     // The first tick is left out so that the blindness has had its chance to
                     // show. From the second on, each look counts as one where he should be blind.
                     if (b["ticks"].get<int>() > 1) {
                         const auto& st = hero["statuses"];
                         ++blindLooks;
                         blinded += std::find(st.begin(), st.end(), "blinded") != st.end();
                     }
                 } else if (stormSeen) {
                     // Reached only after a storm has been seen, so the calm before the first one
                     // does not pass for an ending. The damage timer must be gone with the storm.
                     stormEnded = true;
                     EXPECT_EQ(std::count(b["timers"].begin(), b["timers"].end(), "applyEverySecond"), 0);
                 }
                 lastTicks = b["ticks"].get<int>();
                 if (a["sequence"] == "hide") {
                     sawSunk = true;
                     EXPECT_GE(b["eva"].get<double>(), 1000) << "out of reach in the sand";
                     // Renewed at each look while it is sunk, so it holds where he stood last
                     // before the boss came back.
                     heroBeforeReturn = hero;
                 }
                 // Only the first return is measured; after that sawBehind closes the branch, as a
                 // later hide would put a newer hero beside an older return.
                 if (!b["teleportedTo"].is_null() && !heroBeforeReturn.is_null() && !sawBehind) {
                     const double back = heroBeforeReturn["isHeadingLeft"] == true ? -30 : 30;
                     EXPECT_NEAR(b["teleportedTo"]["x"].get<double>(), heroBeforeReturn["x"].get<double>() + back, 2);
                     sawBehind = true;
                 }
             }
             ASSERT_FALSE(last.is_null());
             const Json& b = last["behaviour"];
             EXPECT_GE(b["started"].value("attack", 0), 1);
             EXPECT_GE(b["storms"].get<int>(), 2);
             EXPECT_TRUE(stormSeen && stormEnded) << "a storm blew and ended";
             // Blind for 15 s from a tick that finds him not blind: at most a second's gap now and then.
             EXPECT_GE(blinded, blindLooks * 8 / 10) << blinded << " of " << blindLooks;
             // A tick a second of storm, not one per storm move.
             EXPECT_LE(lastTicks, stormLooks * 50 / 60 + 12);
             EXPECT_GE(lastTicks, 10);
             EXPECT_TRUE(sawSunk) << "a blow sent it into the sand";
             EXPECT_GE(b["reappearances"].get<int>(), 1);
             EXPECT_TRUE(sawBehind) << "it came back behind his back";
             Json gone = bossOf(s.back(), "hashiba");
             EXPECT_TRUE(gone.is_null() || !gone["deathStep"].get<std::string>().empty()) << "he felled it";
             EXPECT_FALSE(s.back()["DroppedItemManager"]["drops"].empty()) << "it left its drop";
         }},
        // He smashes it down to its rage, through the rage's smoke and aura, and fells it raging.
        {"golem", 110, 2400, 50, attackKey(30, 94, 25),
         [](Json& s) {
             // The rage begins at 40 %, here 320 of 800 hit points. That leaves a long stretch of
             // looks on both sides of the limit.
             s["extendedStats"]["fullhp"] = 800;
             s["extendedStats"]["atk"] = 0.01;
             s["otherStats"]["possBuffs"] = Json::object(); // he is never stunned, so the fight keeps its pace
         },
         [](const std::vector<Json>& s) {
             Json last;
             // Both start true and one contrary look turns them false for good. They would also
             // stay true with no look on their side, so the counts of calm and raging smashes
             // below prove that both sides were seen.
             bool calmAbove = true, ragedAtOrBelow = true;
             for (auto& l : s) {
                 Json a = bossOf(l, "golem");
                 if (a.is_null() || !a["deathStep"].get<std::string>().empty()) break;
                 last = a;
                 const Json& b = a["behaviour"];
                 // Calm above 40 % of its hit points, raging (in its rage sheet) at or below.
                 if (b["hpRatio"].get<double>() > 0.4) calmAbove = calmAbove && b["raging"] == false;
                 else ragedAtOrBelow = ragedAtOrBelow && b["raging"] == true && b["sheet"] == "Image.Enemy.golem.rage";
                 EXPECT_TRUE(b["unaffected"].get<bool>()) << "no blow staggers it";
             }
             ASSERT_FALSE(last.is_null());
             const Json& b = last["behaviour"];
             EXPECT_TRUE(calmAbove);
             EXPECT_TRUE(ragedAtOrBelow);
             EXPECT_EQ(b["rages"], 1) << "it breaks into its rage once";
             // Exactly once each: a missing step reads as 0, and a rage that started over would
             // read as 2.
             for (const char* seq : {"hit-rage", "hit-rage2", "hit-rage3", "hit-rage4", "hit-rage5"})
                 EXPECT_EQ(b["sequences"].value(seq, 0), 1) << "the rage plays " << seq << " once: " << b["sequences"].dump();
             EXPECT_GE(b["moves"].value("attack", 0), 1) << "it smashed calm";
             EXPECT_GE(b["moves"].value("attack-rage", 0), 1) << "and raging";
             EXPECT_GE(b["handbroke"].get<int>(), 1) << "its broken hand smoulders while it rages";
             const Json& shown = b["shown"];
             EXPECT_EQ(shown.value("destroyed-hand", 0), 1);
             EXPECT_GE(shown.value("smoke", 0), 12) << "two clouds of six smokes";
             EXPECT_EQ(shown.value("front-rage", 0), 1);
             EXPECT_EQ(shown.value("back-rage", 0), 1);
             for (const char* fx : {"attack-trail", "first-strike", "attack-rage", "transition-strike", "last-strike"})
                 EXPECT_GE(shown.value(fx, 0), 1) << fx << ": " << shown.dump();
             // The effects in use may not outnumber those the pool holds.
             EXPECT_LE(b["used"].get<int>(), b["pool"].get<int>());
             Json gone = bossOf(s.back(), "golem");
             EXPECT_TRUE(gone.is_null() || !gone["deathStep"].get<std::string>().empty()) << "he felled it";
             EXPECT_FALSE(s.back()["DroppedItemManager"]["drops"].empty()) << "it left its drop";
         }},
        // He strikes it until it sinks and calls its sandmen, it surfaces under him as a pit of quicksand, and falls.
        {"great-sandman", 110, 3000, 50, attackKey(30, 118, 25),
         [](Json& s) {
             s["extendedStats"]["fullhp"] = 450;
             s["extendedStats"]["atk"] = 0.01;
             s["otherStats"]["possBuffs"] = Json::object();
         },
         [](const std::vector<Json>& s) {
             Json last;
             int mostSandmen = 0;
             bool sawHidden = false, sawPit = false;
             for (auto& l : s) {
                 int sandmen = 0;
                 // Counted before the boss is looked up, so the look at which it is found fallen
                 // still counts its sandmen. The exact name keeps the great one itself out of the
                 // sum.
                 for (auto& e : l["field"]["enemies"]) sandmen += e["kind"] == "sandman";
                 mostSandmen = std::max(mostSandmen, sandmen);
                 Json a = bossOf(l, "great-sandman");
                 if (a.is_null() || !a["deathStep"].get<std::string>().empty()) break;
                 last = a;
                 const Json& b = a["behaviour"];
                 if (b["hiding"] == true) {
                     sawHidden = true;
                     EXPECT_GE(b["eva"].get<double>(), 9999) << "out of reach under the sand";
                     EXPECT_TRUE(b["unaffected"].get<bool>());
                 }
                 if (a["sequence"] == "trap") {
                     // The quicksand need not be open at each look of the trap, one is enough; the
                     // inactive bodies on the next line are required at every one of them.
                     sawPit = sawPit || b["quicksand"] == true;
                     EXPECT_FALSE(b["bodiesActive"].get<bool>()) << "nothing strikes the pit";
                 }
                 if (a["sequence"] == "idle" || a["sequence"] == "attack") {
                     // Two sprites are compared by name here: the lower body must play the same
                     // sequence as the boss in these two states, while other sequences are left
                     // unchecked.
                     EXPECT_EQ(b["bottom"], a["sequence"]) << "its lower body follows";
                 }
             }
             ASSERT_FALSE(last.is_null());
             const Json& b = last["behaviour"];
             EXPECT_GE(b["moves"].value("pre-hide", 0), 1) << "a blow sank it: " << b.dump();
             EXPECT_TRUE(sawHidden);
             EXPECT_GE(b["moves"].value("trap", 0), 1) << "it surfaced under him";
             EXPECT_TRUE(sawPit) << "as a pit of quicksand";
             EXPECT_GE(b["spikes"].get<int>(), 2) << "with sand spikes around";
             EXPECT_GE(b["spawned"].get<int>(), 1) << "it called its sandmen";
             EXPECT_GE(mostSandmen, 1);
             // The limit is held against the highest number seen at one look, not against spawned,
             // which counts over the whole fight and may be larger.
             EXPECT_LE(mostSandmen, 3) << "never more than its limit";
             Json gone = bossOf(s.back(), "great-sandman");
             EXPECT_TRUE(gone.is_null() || !gone["deathStep"].get<std::string>().empty()) << "he felled it";
             EXPECT_FALSE(s.back()["DroppedItemManager"]["drops"].empty()) << "it left its drop";
         }},
        // He strikes the circus master through his djinn's fire traps and rains of fire until he falls.
        // He lets the djinn cast at him a while before he strikes back.
        {"circus", 110, 1800, 50, attackKey(400, 56, 25),
         [](Json& s) {
             // The hero's 56 presses run from frame 400 to 1775, so the first seven looks show the
             // djinn casting with no blow struck.
             s["extendedStats"]["fullhp"] = 250;
             s["extendedStats"]["atk"] = 0.01;
             s["extendedStats"]["eva"] = 0;
         },
         [](const std::vector<Json>& s) {
             Json last;
             std::set<std::string> djinnSequences;
             for (auto& l : s) {
                 Json a = bossOf(l, "circus");
                 if (a.is_null() || !a["deathStep"].get<std::string>().empty()) break;
                 last = a;
                 const Json& b = a["behaviour"];
                 ASSERT_FALSE(b["djinn"].is_null()) << "his djinn stands behind him";
                 djinnSequences.insert(b["djinn"]["sequence"].get<std::string>());
                 if (b["djinn"]["sequence"] != "idle") {
                     EXPECT_FALSE(b["flameVisible"].get<bool>()) << "no flame while it casts";
                 }
                 int id = 0;
                 // The list must read 1, 2, 3 … from its head at every look. Numbers that began
                 // again with each spell would fail here.
                 for (auto& t : b["fireTraps"]) EXPECT_EQ(t["id"], ++id) << "traps are numbered through his life";
             }
             ASSERT_FALSE(last.is_null());
             const Json& b = last["behaviour"];
             EXPECT_GE(b["moves"].value("firefly", 0), 1) << b.dump();
             EXPECT_GE(b["moves"].value("rainOfFire", 0), 1);
             // Equal counts, not minimums: each firefly must have led to one attack1 and each rain
             // to one attack2 by the last living look.
             EXPECT_EQ(b["spells"].value("attack1", 0), b["moves"].value("firefly", 0)) << "the djinn casts each spell";
             EXPECT_EQ(b["spells"].value("attack2", 0), b["moves"].value("rainOfFire", 0));
             EXPECT_GE(b["trapsLaid"].get<int>(), 3) << "three traps a firefly";
             // Burns from the rain and from the traps are added up, since which of them catches
             // him is left open.
             EXPECT_GE(b["burns"].get<int>() + b["trapBurns"].get<int>(), 1) << "the fire burned him";
             EXPECT_TRUE(djinnSequences.count("idle"));
             Json gone = bossOf(s.back(), "circus");
             EXPECT_TRUE(gone.is_null() || !gone["deathStep"].get<std::string>().empty()) << "he felled it";
             EXPECT_FALSE(s.back()["DroppedItemManager"]["drops"].empty()) << "it left its drop";
         }},
    };
    return table;
}

// The hero stands still beside a boss that fells him; the dungeon's revive is offered and taken.
class BossRevive : public BossScenario {
protected:
    // Besides returning the placement it sets appSave and moreData on the fixture, so it has to
    // run before the play that uses them; passing its result straight to KindOnMap::play ensures
    // that. The default tune gives the boss an attack of 40, where the rows use 0.01, because here
    // the hero is meant to fall.
    Placement fight(const std::string& timeline, std::vector<int> looks, const std::string& kind = "arxa",
                    std::function<void(Json&)> tune = [](Json& s) { s["extendedStats"]["atk"] = 40; }) {
        // The save must hold rubies, since both tests take the revive with them.
        appSave = R"({"EulaManager": {"Agree": true}, "IAPPManager": {"ruby": 10}})";
        // The test map is a dungeon whose boss must fall.
        moreData = [this](const std::filesystem::path& data) {
            const auto dungeons = data / "Text" / "Dungeons.json";
            Json d = Json::parse(e2e::slurp(dungeons));
            // A copy, so the Tutorial entry itself stays as it was. The new entry goes under the
            // test map's name and differs only in its requisite.
            Json run = d["Tutorial"];
            run["requisite"] = {{"kill", true}};
            d["BossField"] = run;
            writeFile(dungeons, d.dump(1));
        };
        return {"BossField", kind, HERO_X + 110, HERO_Y, std::move(tune), timeline, std::move(looks)};
    }
};

TEST_F(BossRevive, TheFelledHeroIsOfferedTheReviveAndFightsTheBossWhereItStood) {
    // Felled by frame 700, the offer by 900; he takes it by rubies and strikes again.
    const std::string timeline = "950 tap 329 182.5\n" + attackKey(1270, 12, 25);
    // The looks frame the events: 850 finds him dead, 940 shows the offer just before the tap at
    // 950, 1250 comes after the revive but before the first press at 1270, and 1600 follows the
    // last press at 1545. Moving one of these frames means moving its neighbours.
    auto s = KindOnMap::play(fight(timeline, {850, 940, 1250, 1600}));
    ASSERT_EQ(s.size(), 4u);
    ASSERT_TRUE(s[0]["isGameLoaded"].get<bool>());
    ASSERT_EQ(s[0]["field"]["map"]["name"], "BossField");
    ASSERT_EQ(s[0]["field"]["player"]["creatureState"], "die") << "the boss felled him";
    const Json& popUp = s[1]["HUD"]["PopUp"];
    ASSERT_EQ(popUp["kind"], "revive-confirmation") << popUp.dump();
    bool rubyThere = false;
    // Checks that the button lies at the very point the timeline taps. If the layout moves, the
    // test stops here with the pop-up printed instead of failing later for no visible reason.
    for (auto& b : popUp["buttons"]) rubyThere = rubyThere || (b["id"] == "ruby" && b["x"] == 329 && b["y"] == 182.5);
    ASSERT_TRUE(rubyThere) << "the tap lands on the ruby button: " << popUp.dump();
    const Json boss = bossOf(s[0], "arxa"), after = bossOf(s[2], "arxa");
    ASSERT_FALSE(after.is_null()) << "the boss is still there";
    EXPECT_NEAR(after["x"].get<double>(), boss["x"].get<double>(), 1) << "where it stood";
    // He has not struck since the look at 850, so any difference would mean that the revive had
    // healed or replaced the boss.
    EXPECT_EQ(after["hp"], boss["hp"]);
    const Json& hero = s[2]["field"]["player"];
    EXPECT_EQ(hero["hp"], hero["fullHp"]);
    EXPECT_NE(hero["creatureState"], "die");
    EXPECT_GT(bossOf(s[3], "arxa")["behaviour"]["attackCount"].get<int>(), 0) << "his blows crack its shield again";
}

TEST_F(BossRevive, TheRevivedHeroFellsHashibaWhereItStood) {
    // Felled as he stands, he takes the revive by rubies and strikes it until it falls.
    const std::string timeline = "950 tap 329 182.5\n" + attackKey(1270, 84, 25);
    auto tune = [](Json& s) {
        s["extendedStats"]["atk"] = 40;
        s["extendedStats"]["fullhp"] = 100;
        s["extendedStats"]["eva"] = 0;
    };
    // The 84 presses from 1270 end at 3345, and the look at 3400 must find hashiba fallen.
    auto s = KindOnMap::play(fight(timeline, {850, 940, 1250, 3400}, "hashiba", tune));
    ASSERT_EQ(s.size(), 4u);
    ASSERT_TRUE(s[0]["isGameLoaded"].get<bool>());
    ASSERT_EQ(s[0]["field"]["map"]["name"], "BossField");
    ASSERT_EQ(s[0]["field"]["player"]["creatureState"], "die") << "hashiba felled him";
    ASSERT_EQ(s[1]["HUD"]["PopUp"]["kind"], "revive-confirmation") << s[1]["HUD"]["PopUp"].dump();
    // Compared from the offer at 940 to the look at 1250, so whatever it did before the pop-up
    // does not count; the arxa test starts from the look at 850.
    const Json offered = bossOf(s[1], "hashiba"), revived = bossOf(s[2], "hashiba");
    ASSERT_FALSE(revived.is_null()) << "the boss is still there";
    EXPECT_NEAR(revived["x"].get<double>(), offered["x"].get<double>(), 1) << "where it stood";
    EXPECT_NEAR(revived["y"].get<double>(), offered["y"].get<double>(), 1);
    EXPECT_EQ(revived["hp"], offered["hp"]);
    EXPECT_EQ(s[2]["field"]["player"]["hp"], s[2]["field"]["player"]["fullHp"]);
    EXPECT_NE(s[2]["field"]["player"]["creatureState"], "die");
    Json gone = bossOf(s[3], "hashiba");
    EXPECT_TRUE(gone.is_null() || !gone["deathStep"].get<std::string>().empty()) << "he felled it: " << gone.dump();
    EXPECT_FALSE(s[3]["DroppedItemManager"]["drops"].empty()) << "it left its drop";
}

// A boss whose stats row is missing: one line says so, and it still fights to its end with stats of its level.
class BossWithoutItsStats : public BossScenario, public ::testing::WithParamInterface<size_t> {};

TEST_P(BossWithoutItsStats, IsOneLogLineAndStillFightsToItsEnd) {
    const Row& row = rows()[GetParam()];
    const std::string module = "Image.Enemy." + row.kind + ".stats";
    // Set before the play, which needs the file gone when the game loads. Capturing the row by
    // reference is sound because the table outlives each test.
    moreData = [&row](const std::filesystem::path& data) { std::filesystem::remove(data / "Image" / "Enemy" / row.kind / "stats.json"); };
    // No tune is passed, as the stats it would change are removed. Two looks are enough: one to
    // see the boss standing and one at the end for the log and the defeat.
    auto s = KindOnMap::play({row.map, row.kind, row.heroX + row.dx, row.heroY, nullptr, row.timeline, {row.lookEvery, row.lastFrame}});
    ASSERT_EQ(s.size(), 2u);
    ASSERT_TRUE(s[0]["isGameLoaded"].get<bool>());
    ASSERT_EQ(s[0]["field"]["map"]["name"], row.map);
    ASSERT_FALSE(bossOf(s[0], row.kind).is_null()) << "the " << row.kind << " stands on the map";
    int lines = 0;
    // Counts the log lines that name the stats module, for instance Image.Enemy.golem.stats. The
    // game may ask for the stats many times, yet exactly one line must speak of them.
    for (auto& l : s[1]["log"]) lines += l.value("message", "").find(module) != std::string::npos;
    EXPECT_EQ(lines, 1) << s[1]["log"].dump(1);
    Json gone = bossOf(s[1], row.kind);
    EXPECT_TRUE(gone.is_null() || !gone["deathStep"].get<std::string>().empty()) << "he felled it: " << gone.dump();
}

// The range is half open, from 0 to the last row, so a new row joins this suite and the one below
// by itself.
INSTANTIATE_TEST_SUITE_P(Bosses, BossWithoutItsStats, ::testing::Range<size_t>(0, rows().size()),
                         [](const ::testing::TestParamInfo<size_t>& i) {
                             std::string n = rows()[i.param].kind;
                             // Test names may not hold a dash, so great-sandman becomes
                             // greatsandman. Names must also differ within a suite, so two rows
                             // for one kind would need another way of naming.
                             std::erase(n, '-');
                             return n;
                         });

class EachBoss : public BossScenario, public ::testing::WithParamInterface<size_t> {};

TEST_P(EachBoss, IsFoughtFromItsEntranceToItsDefeat) {
    const Row& row = rows()[GetParam()];
    auto scenes = play(row);
    ASSERT_FALSE(scenes.empty());
    ASSERT_TRUE(scenes.front()["isGameLoaded"].get<bool>());
    ASSERT_EQ(scenes.front()["field"]["map"]["name"], row.map);
    // Makes sure the boss is there at the first look. Most checks break out at the first look
    // without it, so an absent boss is better reported here by name.
    ASSERT_FALSE(bossOf(scenes.front(), row.kind).is_null()) << "the " << row.kind << " stands on the map";
    row.check(scenes);
}

INSTANTIATE_TEST_SUITE_P(Bosses, EachBoss, ::testing::Range<size_t>(0, rows().size()),
                         [](const ::testing::TestParamInfo<size_t>& i) {
                             std::string n = rows()[i.param].kind;
                             std::erase(n, '-');
                             return n;
                         });

} // namespace
