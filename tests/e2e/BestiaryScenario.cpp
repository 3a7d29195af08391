// The ordinary enemy kinds fight in their own ways through the game: on a
// small test map of ours (tests/e2e/maps/BestiaryField.json) one kind stands
// beside the hero and the probe shows what it does.
#include <algorithm>
#include <functional>
#include <set>

#include "KindOnMap.h"

namespace {

using Json = nlohmann::json;

// The kind is placed at these coordinates plus its row's offset: dx 260 puts the archer at x 660.
// The x in comeNear is absolute, so it has to move along with HERO_X.
constexpr double HERO_X = 400, HERO_Y = 400;

// Rows are filled by position, so the order of the fields is part of the table's format. A check
// gets one scene per entry of looks, in the same order, and addresses them by index.
struct Row {
    std::string kind;
    double dx, dy;      // from the hero
    // Keep these ascending: checks take the first scene as the early state and the last as the
    // outcome, and adding a frame in the middle shifts the indexes a check uses.
    std::vector<int> looks; // frames dumped
    std::string timeline;
    std::function<void(Json& stats)> tune; // the kind's stats for this run, when they need a push
    std::function<void(const std::vector<Json>& scenes)> check;
};

class BestiaryScenario : public e2e::KindOnMap {
protected:
    std::vector<Json> play(const Row& row) {
        // The fields go over by position and in another order than Row has them: tune, then
        // timeline, then looks.
        return KindOnMap::play({"BestiaryField", row.kind, HERO_X + row.dx, HERO_Y + row.dy, row.tune, row.timeline, row.looks});
    }
};

// A copy of the enemy of a kind in a look, or null: loops read it from a local.
Json enemyOf(const Json& s, const std::string& kind) {
    // The first match wins, so with several enemies of one kind on the map a check sees just the
    // one listed first.
    for (auto& e : s["field"]["enemies"])
        if (e["kind"] == kind) return e;
    // Indexing this null by a key gives null again, so comparing it with a string is merely false,
    // while get<double>() or get<bool>() on it throws.
    return nullptr;
}
int countOf(const Json& s, const std::string& kind) {
    int n = 0;
    for (auto& e : s["field"]["enemies"]) n += e["kind"] == kind;
    return n;
}
double heroHp(const Json& s) { return s["field"]["player"]["hp"].get<double>(); }
// Stops at the first look that satisfies pred and is false for no looks at all. It suits states
// that come and go, where the exact frame doesn't matter.
template <class Pred>
bool ever(const std::vector<Json>& scenes, Pred pred) {
    for (auto& s : scenes)
        if (pred(s)) return true;
    return false;
}
// The end is included when a step lands on it: every(100, 150, 5) gives 11 frames, 100 to 150. The
// step must be positive or the loop doesn't end.
std::vector<int> every(int from, int to, int step) {
    std::vector<int> out;
    for (int f = from; f <= to; f += step) out.push_back(f);
    return out;
}
// The attack key pressed `times` times from `frame` on.
std::string attackKey(int frame, int times, int gap) {
    std::string t;
    for (int i = 0; i < times; ++i) t += std::to_string(frame + i * gap) + " key J\n";
    return t;
}

// A kind the hero can fell with his first blows, and those blows.
void frail(Json& st) { st["extendedStats"]["fullhp"] = 1; }
// Presses at frames 30, 50, 70, 90, 110 and 130. The looks of the rows that use it are set against
// these frames, so a change here means going over those rows too.
const std::string blows = attackKey(30, 6, 20);
std::vector<std::string> fieldObjects(const Json& l) {
    // Repeated names are kept, because checks count them; an object without a name adds an empty
    // string.
    std::vector<std::string> out;
    Json all = l["field"]["fieldObjects"]["objects"];
    for (auto& o : all) out.push_back(o.value("name", ""));
    return out;
}
// The default fight: it goes for the hero and strikes; its behaviour shows nothing of its own.
void fightsAsTheDefault(const std::vector<Json>& s, const std::string& kind) {
    EXPECT_TRUE(ever(s, [&](const Json& l) { return enemyOf(l, kind)["state"] == "attack"; })) << kind;
    // An empty object is asked for, not null, so a look in which the kind is missing fails here as
    // well.
    for (auto& l : s) EXPECT_EQ(enemyOf(l, kind)["behaviour"], Json::object()) << kind;
}
void hops(const std::vector<Json>& s, const std::string& kind) {
    // A smaller spriteY is higher up, so lowest holds the top of the hop. Dying looks at 0, -12
    // and -3 pass, since -12 is below -3 - 5 = -8; a body that only rises or stays put fails.
    double lowest = 1e9, last = 0;
    bool died = false;
    for (auto& l : s) {
        Json e = enemyOf(l, kind);
        // Looks before the death, and those where the enemy is already gone, are skipped, so last
        // ends as the height in the final dying look.
        if (e["sequence"] != "die") continue;
        died = true;
        lowest = std::min(lowest, e["spriteY"].get<double>());
        last = e["spriteY"].get<double>();
    }
    EXPECT_TRUE(died) << kind;
    EXPECT_LT(lowest, last - 5) << kind << " hopped while it died and came down again";
}
void wakes(const std::vector<Json>& s, const std::string& kind) {
    // The looks are at frames 30, 90 and 150, and comeNear moves the hero at frame 60. The first
    // is thus before the move, and the third leaves 90 frames for the rising.
    EXPECT_EQ(enemyOf(s[0], kind)["state"], "stone") << "a statue while he stands off";
    EXPECT_EQ(enemyOf(s[0], kind)["sequence"], "stone");
    EXPECT_NE(enemyOf(s[2], kind)["state"], "stone") << "it rose when he came near";
    EXPECT_NE(enemyOf(s[2], kind)["sequence"], "stone");
}
// The mummies stand at x 720, so this cuts the distance from 320 to 100.
const std::string comeNear = "60 event testPlacePlayer {\"x\": 620, \"y\": 400}\n";
void swarms(const std::vector<Json>& s, const std::string& kind) {
    EXPECT_TRUE(ever(s, [&](const Json& l) {
        auto c = enemyOf(l, kind)["behaviour"]["swarm"];
        // is_object() must come first: without a cloud the value is null, and reading x as a
        // number would throw.
        return c.is_object() && c["visible"] == true && c["x"].get<double>() > 20;
    })) << kind << "'s cloud darted out with its blow";
}

const std::vector<Row>& rows() {
    // Built once, at the first call. A row's position is the test's parameter, so the order may
    // change freely, but each kind can have one row only, as the test is named after it.
    static const std::vector<Row> table = {
        {"archer", 260, 0, every(60, 600, 30), "", nullptr,
         [](const std::vector<Json>& s) {
             EXPECT_TRUE(ever(s, [](const Json& l) {
                 // The copy must outlive the loop: ranging directly over a member of enemyOf's
                 // result would leave a reference into a temporary that is already destroyed. The
                 // other loops over effects and elements do the same.
                 Json archer = enemyOf(l, "archer");
                 for (auto& p : archer["projectiles"])
                     if (p["name"] == "soldier-arrow" && p["visible"] == true) return true;
                 return false;
             })) << "its arrows fly";
             EXPECT_LT(heroHp(s.back()), heroHp(s.front())) << "and hit";
             // This must hold in each look, not just once: the archer starts 260 away and may not
             // come within 150 at any of them.
             for (auto& l : s)
                 EXPECT_GT(std::abs(enemyOf(l, "archer")["x"].get<double>() - l["field"]["player"]["x"].get<double>()), 150)
                     << "it keeps its range";
         }},
        {"shaman", 150, 0, {10, 30, 50, 70, 300}, "", [](Json& st) { st["otherStats"]["spawnRatio"] = 101; },
         [](const std::vector<Json>& s) {
             // Frame 10 has to come before the first summoning and frame 300 after it; the looks
             // between are there to catch the spawn-snake sequence.
             EXPECT_EQ(countOf(s.front(), "snake"), 0);
             EXPECT_GE(countOf(s.back(), "snake"), 1) << "it summoned its snake";
             EXPECT_TRUE(ever(s, [](const Json& l) { return enemyOf(l, "shaman")["sequence"] == "spawn-snake"; }));
         }},
        {"flies", 300, 0, {14, 17, 20, 23}, "", nullptr,
         [](const std::vector<Json>& s) {
             // A set keeps distinct heights only. Of four looks three frames apart, three must
             // differ, so one repeated height or one look without hovering is tolerated.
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
                 // The conversion to a string throws on null, so she must be on the map in each
                 // look up to the one that matches.
                 const std::string seq = enemyOf(l, "queen-flies")["sequence"];
                 return seq == "attack1" || seq == "attack2";
             })) << "she lunges at him";
         }},
        {"cavalry", 70, 0, every(40, 400, 40), blows, frail,
         [](const std::vector<Json>& s) {
             // The first look, at frame 40, falls between the first press at 30 and the second at
             // 50, and must catch the charge still running.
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
        {"mummy-axe", 320, 0, {30, 90, 150}, comeNear, nullptr, [](const std::vector<Json>& s) { wakes(s, "mummy-axe"); }},
        {"mummy-axeshield", 320, 0, {30, 90, 150}, comeNear, nullptr,
         [](const std::vector<Json>& s) { wakes(s, "mummy-axeshield"); }},
        {"mummy-sword", 320, 0, {30, 90, 150}, comeNear, nullptr, [](const std::vector<Json>& s) { wakes(s, "mummy-sword"); }},
        {"mummy-swordshield", 320, 0, {30, 90, 150}, comeNear, nullptr,
         [](const std::vector<Json>& s) { wakes(s, "mummy-swordshield"); }},
        {"mummy-osiris", 70, 0, {100, 150}, blows, frail,
         [](const std::vector<Json>& s) {
             // At frame 100 the ground must still be clear; by 150, after the last press at 130,
             // exactly one patch must lie there.
             auto objects = fieldObjects(s[0]);
             EXPECT_EQ(std::count(objects.begin(), objects.end(), "poisoned-land"), 0);
             objects = fieldObjects(s[1]);
             EXPECT_EQ(std::count(objects.begin(), objects.end(), "poisoned-land"), 1) << "the ground where it fell";
         }},
        {"gargoyle", 70, 0, {100, 150, 200}, blows, frail,
         [](const std::vector<Json>& s) {
             // Frame 150 has to fall within the crumbling, and by 200 the enemy must have left the
             // list, which enemyOf reports as null.
             EXPECT_EQ(enemyOf(s[1], "gargoyle")["deathStep"], "crumbling");
             auto objects = fieldObjects(s[1]);
             EXPECT_EQ(std::count(objects.begin(), objects.end(), "orb"), 2) << "two soul orbs";
             EXPECT_TRUE(enemyOf(s[2], "gargoyle").is_null()) << "crumbled away";
         }},
        {"bog", 150, 0, every(40, 200, 40), "", nullptr, [](const std::vector<Json>& s) { fightsAsTheDefault(s, "bog"); }},
        {"vulture", 150, 0, every(40, 200, 40), "", nullptr,
         [](const std::vector<Json>& s) { fightsAsTheDefault(s, "vulture"); }},
        {"scorpion", 70, 0, every(100, 150, 5), blows, frail, [](const std::vector<Json>& s) { hops(s, "scorpion"); }},
        {"night-scorpion", 70, 0, every(100, 150, 5), blows, frail,
         [](const std::vector<Json>& s) { hops(s, "night-scorpion"); }},
        {"king-scorpion", 120, 0, {40, 80}, "", nullptr,
         [](const std::vector<Json>& s) {
             for (auto& l : s) {
                 Json k = enemyOf(l, "king-scorpion");
                 // Both parts are compared with the body's own sequence in the same look, so the
                 // test doesn't depend on which sequence is playing.
                 for (const char* part : {"tail", "eyes"}) EXPECT_EQ(k["behaviour"][part]["sequence"], k["sequence"]) << part;
             }
         }},
        {"old-snake", 250, 0, {150, 180}, "", nullptr,
         [](const std::vector<Json>& s) {
             EXPECT_TRUE(ever(s, [](const Json& l) {
                 const int n = enemyOf(l, "old-snake")["behaviour"]["idleLoop"];
                 return n >= 1 && n <= 7;
             })) << "its idle sways a rolled number of times";
         }},
        {"pikeman", 250, 0, {30, 60}, "", nullptr,
         [](const std::vector<Json>& s) {
             EXPECT_TRUE(ever(s, [](const Json& l) {
                 Json p = enemyOf(l, "pikeman");
                 for (auto& e : p["effects"])
                     if (e["name"] == "drunken-pikeman") return p["sequence"] == "idle";
                 return false;
             })) << "drunk while he stands";
         }},
        {"ghost", 70, 0, {120, 200, 240}, blows, frail,
         [](const std::vector<Json>& s) {
             EXPECT_EQ(enemyOf(s[0], "ghost")["sequence"], "die");
             EXPECT_TRUE(enemyOf(s[0], "ghost")["behaviour"]["soul"].is_null()) << "not while it still dies";
             // The middle look, at frame 200, isn't checked; by 240 the soul must be more than 40
             // above its zero point, as negative y is up.
             Json soul = enemyOf(s[2], "ghost")["behaviour"]["soul"];
             EXPECT_EQ(soul["visible"], true);
             EXPECT_LT(soul["y"].get<double>(), -40) << "its soul rises";
         }},
        {"rider", 250, 0, {60, 80, 120}, "", nullptr,
         [](const std::vector<Json>& s) {
             // get<bool>() throws on a missing value, so the flag has to be present and false, not
             // merely absent.
             EXPECT_FALSE(enemyOf(s[0], "rider")["behaviour"]["walkSand"].get<bool>());
             Json walking = enemyOf(s[2], "rider");
             EXPECT_EQ(walking["sequence"], "walk");
             EXPECT_TRUE(walking["behaviour"]["walkSand"].get<bool>()) << "sand at its heels";
         }},
        {"evil-shaman", 150, 0, {10, 70, 300}, "", [](Json& st) { st["otherStats"]["spawnRatio"] = 101; },
         [](const std::vector<Json>& s) {
             EXPECT_EQ(countOf(s.front(), "old-snake"), 0);
             EXPECT_GE(countOf(s.back(), "old-snake"), 1) << "it summoned an old snake";
         }},
        {"swarm", 150, 0, every(120, 160, 10), "", nullptr, [](const std::vector<Json>& s) { swarms(s, "swarm"); }},
        {"legion", 150, 0, every(120, 180, 10), "", nullptr, [](const std::vector<Json>& s) { swarms(s, "legion"); }},
        {"toad", 200, 0, every(30, 600, 15), "", nullptr,
         [](const std::vector<Json>& s) {
             EXPECT_TRUE(ever(s, [](const Json& l) {
                 auto c = enemyOf(l, "toad")["behaviour"]["croak"];
                 return c.is_object() && c["visible"] == true && c["sequence"] == "idle";
             })) << "it croaks";
         }},
        {"djinn", 160, 0, every(60, 1500, 30), "", nullptr,
         [](const std::vector<Json>& s) {
             // Sequences are gathered over the whole run, because looks 30 frames apart can miss a
             // short phase. One phase name of each spell is then enough to prove it was cast.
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
    // Checks index the scenes without testing the size, so a missing dump must stop the test here.
    ASSERT_EQ(scenes.size(), row.looks.size());
    for (auto& s : scenes) {
        ASSERT_TRUE(s["isGameLoaded"].get<bool>());
        ASSERT_EQ(s["field"]["map"]["name"], "BestiaryField");
    }
    // Only the first look must hold the kind; later it may be gone, as the gargoyle is.
    ASSERT_FALSE(enemyOf(scenes.front(), row.kind).is_null()) << "the " << row.kind << " stands on the map";
    row.check(scenes);
}

INSTANTIATE_TEST_SUITE_P(Bestiary, EachKind, ::testing::Range<size_t>(0, rows().size()),
                         [](const ::testing::TestParamInfo<size_t>& i) {
                             std::string n = rows()[i.param].kind;
                             // GoogleTest allows no hyphens in test names, so mummy-axe becomes
                             // mummyaxe. Names must stay distinct after this.
                             std::erase(n, '-');
                             return n;
                         });

} // namespace
