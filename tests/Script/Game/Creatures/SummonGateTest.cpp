// Summon gates on the Tutorial battle map: how many a release sends against
// the cap of its section, one death and one kill report, the sand maker that
// stays, a kill during a summon that dies when the summon ends, holds, levels
// and the gate triggers.
#include <set>

#include <gtest/gtest.h>

#include "Script/Game/Creatures/Players/DjinnHandler.h"
#include "Script/Game/Creatures/Player.h"
#include "Script/Game/Creatures/SummonGate.h"
#include "Script/Game/Creatures/SummonGates/CompanionState.h"
#include "Script/Game/Creatures/SummonGates/DefaultState.h"
#include "Script/Game/FieldFixture.h"
#include "Script/Game/Fields/EnemyManager.h"
#include "Script/Game/Fields/SummonGateManager.h"
#include "platform/Random.h"

namespace {

using nlohmann::json;
using Script::Game::Creatures::SummonGate;

// Every test starts on the Tutorial map with no gates and no enemies. Three event names are
// recorded in `events` in the order they are dispatched, so a test can count reports without
// asking the gate that sent them.
class SummonGateTest : public fieldtest::FieldTest {
protected:
    // The base set-up comes first and the map must be entered before `field` is used. A failed
    // ASSERT returns from here, so the clearing below does not run on a map that was not entered.
    // Clearing the map's own gates and enemies lets every count start at zero.
    void SetUp() override {
        FieldTest::SetUp();
        ASSERT_TRUE(enter("Tutorial"));
        gates().removeAll();
        field->EnemyManager->removeAll();
        for (const char* name : {"taskQuestTrigger", "addDungeonScore", "checkDungeonProgress"})
            listeners.emplace_back(name, Script::scene.addEventListener(name, [this, name](json& e) {
                                       // The payload is copied into the record, so later changes
                                       // to `e` do not reach it. The lambda keeps `this`, which
                                       // ties the listener's life to the fixture's.
                                       events.push_back({{"name", name}, {"payload", e}});
                                   }));
    }
    void TearDown() override {
        // Script::scene is global and outlives the fixture. A listener left in it would write to a
        // destroyed `events` in the next test.
        for (auto& [n, id] : listeners) Script::scene.removeEventListener(n, id);
        FieldTest::TearDown();
    }
    Script::Game::Fields::SummonGateManager& gates() { return *field->SummonGateManager; }
    // Converts time to whole frames at 60 a second, rounding up: 950 ms gives 57 frames and 10 ms
    // would give 1. Intervals are therefore tested some frames to either side of their due time,
    // not exactly on it.
    void runMs(double ms) { frames(static_cast<int>(std::ceil(ms * 60 / 1000))); }
    // Shows a gate in section 1. The level bounds default to 1 and 1; a test that wants the
    // relative bounds to count passes nullopt for the first two. The result can be null, as a
    // refused record shows further down.
    SummonGate* add(const std::string& kind, const json& data = json::object(), std::optional<int> lo = 1,
                    std::optional<int> hi = 1, std::optional<int> relLo = {}, std::optional<int> relHi = {}) {
        return gates().addGate("1", kind, 600, 400, lo, hi, relLo, relHi, data);
    }
    int scorpions(const std::string& section = "1") {
        return field->EnemyManager->countEnemies({{"section", section}, {"name", "scorpion"}});
    }
    int count(const std::string& name) {
        int n = 0;
        for (auto& e : events) n += e["name"] == name ? 1 : 0;
        return n;
    }
    // The blow is 50 above the health left, so one hit kills whatever level the gate drew, and
    // there is some overkill to report.
    void kill(SummonGate& g) { g.getHit(g.stats->getHP() + 50); }
    std::vector<json> events;
    std::vector<std::pair<std::string, int>> listeners;
};

TEST_F(SummonGateTest, AReleaseFillsItsSectionUpToTheCapAndNoFurther) {
    // `least` and `most` follow from a cap of five in the section and a release of one to three:
    // the most is the smaller of 3 and the room left. With 3 there the room is 2, with 4 it is 1,
    // and with 7, already past the cap, it is 0 and not negative.
    struct Case {
        int already;
        int least, most;
    } cases[] = {{0, 1, 3}, {3, 1, 2}, {4, 1, 1}, {5, 0, 0}, {7, 0, 0}};
    for (auto& c : cases) {
        field->EnemyManager->removeAll();
        // These come straight from the enemy manager and not from a gate, so the cap has to count
        // all the section's scorpions, not just those the gate sent itself.
        for (int i = 0; i < c.already; ++i) field->EnemyManager->addEnemy("1", "scorpion", 100 + 10 * i, 100);
        // Scorpions elsewhere and other kinds here take none of the room.
        field->EnemyManager->addEnemy("2", "scorpion", 100, 100);
        field->EnemyManager->addEnemy("1", "bandit", 100, 100);
        auto* g = add("scorpion-pit");
        g->dispatchEnemies();
        // The pit's default release is drawn at random, so the number sent is taken as a
        // difference and checked against a range.
        const int sent = scorpions() - c.already;
        EXPECT_GE(sent, c.least) << c.already;
        EXPECT_LE(sent, c.most) << c.already;
        EXPECT_EQ(scorpions("2"), 1);
        gates().removeAll();
    }
}

TEST_F(SummonGateTest, TheFirstReleaseComesOneIntervalAfterShowingAndThenEveryInterval) {
    // A range with equal ends takes the chance out of the draw: one scorpion every 1000 ms, so
    // exact counts can be expected.
    add("scorpion-pit", {{"dispatchInterval", {1000, 1000}}, {"dispatchNum", {1, 1}}});
    runMs(950);
    EXPECT_EQ(scorpions(), 0) << "nothing at once";
    // Now 1050 ms in all, just past the first interval. The next step ends at 2050 ms, just past
    // the second.
    runMs(100);
    EXPECT_EQ(scorpions(), 1);
    runMs(1000);
    EXPECT_EQ(scorpions(), 2);
}

TEST_F(SummonGateTest, ASnakePitSendsNothingUnlessItsMapDataGivesARange) {
    auto* pit = add("snake-pit");
    EXPECT_EQ(pit->dispatchNum, (std::pair{0, 0}));
    pit->dispatchEnemies();
    EXPECT_EQ(field->EnemyManager->countEnemies({{"name", "old-snake"}}), 0);
    // The unfed pit is still there in the same section. The total of 2 is the fed pit's alone
    // because the first adds nothing, and no frame runs in between that could let a timer fire.
    auto* fed = add("snake-pit", {{"dispatchNum", {2, 2}}});
    fed->dispatchEnemies();
    EXPECT_EQ(field->EnemyManager->countEnemies({{"name", "old-snake"}}), 2);
}

TEST_F(SummonGateTest, ABrokenPitReportsOnceAndIsGoneByFourSeconds) {
    auto* g = add("scorpion-pit", {{"dispatchInterval", {1000, 1000}}});
    kill(*g);
    EXPECT_TRUE(g->isDead());
    EXPECT_EQ(count("taskQuestTrigger"), 1);
    EXPECT_EQ(count("addDungeonScore"), 1);
    // A further hit and a whole hold, begun and ended, are the ways a death could be handled
    // twice. The report count must stay at one through both.
    g->getHit(5);
    g->setOnEvent(true);
    g->setOnEvent(false);
    EXPECT_EQ(count("taskQuestTrigger"), 1) << "one death, one report";
    // Two intervals of 1000 ms pass here, enough for a living pit to have released.
    runMs(2000);
    EXPECT_EQ(scorpions(), 0) << "a dead pit sends nothing";
    EXPECT_EQ(gates().countGates(), 1) << "still fading";
    // Brings the time since the blow to 4100 ms, just past the four seconds after which the gate
    // is taken away.
    runMs(2100);
    EXPECT_EQ(gates().countGates(), 0);
    EXPECT_EQ(count("checkDungeonProgress"), 1);
    // The event works as a question: the listener's answer comes back from dispatchEvent, and its
    // `count` is the number of gates that match the filter sent along.
    EXPECT_EQ(Script::scene.dispatchEvent("noGatesLeft", json::object())["count"], 0);
}

TEST_F(SummonGateTest, ADeadSandMakerStaysButNoLongerCountsAsLiving) {
    auto* g = add("sandmaker");
    EXPECT_FALSE(g->states->getHitTime(*g) > 0) << "no hit sequence";
    kill(*g);
    EXPECT_EQ(g->getState(), "die");
    // The end of a hold is where a postponed death is carried out, so several holds in a row would
    // show a death that is not remembered as done.
    for (int i = 0; i < 3; ++i) {
        gates().setOnEvent(true);
        gates().setOnEvent(false);
    }
    runMs(10000);
    EXPECT_EQ(count("taskQuestTrigger"), 1) << "its death does not repeat at every hold's end";
    EXPECT_EQ(gates().countGates(), 1) << "never destroyed";
    // With no filter the dead sand maker is counted, giving 1. With `isDead` false it drops out,
    // giving 0, so a caller asking whether gates are left must say which it means.
    EXPECT_EQ(Script::scene.dispatchEvent("noGatesLeft", json::object())["count"], 1);
    EXPECT_EQ(Script::scene.dispatchEvent("noGatesLeft", {{"isDead", false}})["count"], 0);
}

TEST_F(SummonGateTest, AGateKilledDuringASummonDiesWhenTheSummonEnds) {
    auto* g = add("scorpion-pit");
    // The hold and the summon flag must both be on when the blow falls. The flag goes off again
    // before the hold ends, so the postponed death has to be carried out by the hold's end and not
    // by the flag.
    gates().setOnEvent(true);
    field->Player->DjinnHandler->isOnSummon = true;
    kill(*g);
    field->Player->DjinnHandler->isOnSummon = false;
    EXPECT_EQ(count("addDungeonScore"), 1) << "the overkill is reported at once";
    EXPECT_EQ(count("taskQuestTrigger"), 0);
    // Longer than the four seconds a dead gate takes to go, so the gate's survival shows that its
    // removal has not begun.
    runMs(5000);
    EXPECT_EQ(gates().countGates(), 1) << "not removed while the summon lasts";
    gates().setOnEvent(false);
    EXPECT_EQ(count("taskQuestTrigger"), 1);
    // The whole wait is counted from the end of the hold, not from the blow; the 5000 ms already
    // passed do not shorten it.
    runMs(4100);
    EXPECT_EQ(gates().countGates(), 0);
}

TEST_F(SummonGateTest, AGateShownDuringAHoldWaitsUntilItEnds) {
    gates().setOnEvent(true);
    auto* g = add("scorpion-pit", {{"dispatchInterval", {500, 500}}});
    EXPECT_FALSE(g->isDispatching());
    EXPECT_EQ(g->behaviour, "waiting");
    // Four intervals of 500 ms go by without a release, so time spent in a hold does not count
    // towards the first one.
    runMs(2000);
    EXPECT_EQ(scorpions(), 0);
    gates().setOnEvent(false);
    EXPECT_TRUE(g->isDispatching());
    // One interval fits into 600 ms. The size of the release is left to chance here, hence at
    // least one and not an exact number.
    runMs(600);
    EXPECT_GE(scorpions(), 1);
}

TEST_F(SummonGateTest, LevelsFollowTheBoundsAndStopAtTheTopOfTheTable) {
    // The level is drawn at random, so one draw would prove little. The lower bound of 0 is there
    // to be raised to 1, the lowest level a gate may have.
    for (int i = 0; i < 20; ++i) {
        const int l = add("scorpion-pit", json::object(), 0, 3)->minLevel;
        EXPECT_GE(l, 1);
        EXPECT_LE(l, 3);
    }
    // With both plain bounds absent the relative ones decide. A range of -2 to 0 is held at 1 and
    // one of 500 to 600 at 99, so neither end can leave the level table.
    EXPECT_EQ(add("scorpion-pit", json::object(), std::nullopt, std::nullopt, -2, 0)->minLevel, 1);
    EXPECT_EQ(add("scorpion-pit", json::object(), std::nullopt, std::nullopt, 500, 600)->minLevel, 99);
    // The arguments still say 1 to 1 here, yet the record's 4 to 6 wins, so map data takes
    // precedence over the caller's bounds.
    EXPECT_EQ(add("scorpion-pit", {{"minLevel", 4}, {"maxLevel", 6}})->maxLevel, 6) << "the data sets the sent range";
}

TEST_F(SummonGateTest, AnAreaWaitsForItsPredecessorAndFiresOnce) {
    // Builds the record of a 50 by 50 area that shows one pit. `prev` is written only when given,
    // since a record without it has no predecessor to wait for.
    auto area = [](const std::string& id, std::optional<std::string> prev, double x) {
        nlohmann::ordered_json t{{"section", "1"}, {"triggerID", id}, {"area", {{"x", x}, {"y", 0}, {"width", 50}, {"height", 50}}},
                                 {"gates", {{{"section", "1"}, {"name", "scorpion-pit"}, {"x", x}, {"y", 300}}}}};
        if (prev) t["prev"] = *prev;
        return t;
    };
    gates().addTrigger(area("a", std::nullopt, 0));
    gates().addTrigger(area("b", "a", 500));
    // A touch names its area as section and trigger id joined by a slash, so "1/b" is area b of
    // section 1.
    auto touch = [](const std::string& v) { Script::scene.dispatchEvent("triggerCollisionGate", {{"trigger", v}}); };
    touch("1/b");
    // Past both the 100 ms delay of a gate and the 200 ms of the removal, so the touch was refused
    // and is not merely late.
    runMs(300);
    EXPECT_EQ(gates().countGates(), 0) << "its predecessor is still armed";
    touch("1/a");
    // The second touch comes while the area is still registered, before its gate is shown. It must
    // not order a second gate.
    touch("1/a");
    // 150 ms lies between the two delays: the gate is there at 100 ms while its area stays listed
    // until 200 ms.
    runMs(150);
    EXPECT_EQ(gates().countGates(), 1) << "once, after 100 ms";
    EXPECT_EQ(gates().collisionTriggers["1"].count("a"), 1u) << "removed only at 200 ms";
    runMs(100);
    EXPECT_EQ(gates().collisionTriggers["1"].count("a"), 0u);
    // A pause and resume leave the area armed.
    gates().pause();
    gates().resume();
    // The same touch that was refused at the start now works, because area a has left the list.
    // The total of 2 is one gate from each area.
    touch("1/b");
    runMs(300);
    EXPECT_EQ(gates().countGates(), 2);
}

TEST_F(SummonGateTest, AConditionFiresWhenTheLastEnemyOfTheSectionGoes) {
    nlohmann::ordered_json t{{"section", "1"}, {"triggerID", "c"}, {"enemyRemainder", 0},
                             {"gates", {{{"section", "1"}, {"name", "scorpion-pit"}, {"x", 0}, {"y", 0}}}}};
    gates().addTrigger(t);
    EXPECT_EQ(gates().countGates(), 0) << "registering evaluates nothing";
    auto* e = field->EnemyManager->addEnemy("1", "scorpion", 100, 100);
    // Conditions are looked at when this is called. One scorpion is more than the allowed
    // remainder of 0, so the trigger stays registered for the next call.
    gates().nextConditionTrigger();
    EXPECT_EQ(gates().countGates(), 0);
    // Enemies are removed by their display group and not by the enemy itself.
    field->EnemyManager->removeEnemy(e->group.get());
    gates().nextConditionTrigger();
    EXPECT_EQ(gates().countGates(), 1);
    EXPECT_TRUE(gates().conditionTriggers.empty());
}

TEST_F(SummonGateTest, BadRecordsAreSkippedWithALine) {
    // This record lacks both its kind and its `y`; the answer is null and not a gate at some
    // default place.
    EXPECT_EQ(gates().addGate(nlohmann::ordered_json{{"section", "1"}, {"x", 3}}), nullptr);
    gates().addTrigger({{"section", "1"}, {"area", {{"x", 0}}}});
    // All the fields are present here, but a negative width makes no area. The record before fails
    // the other way, with fields missing.
    gates().addTrigger({{"section", "1"}, {"triggerID", "z"}, {"area", {{"x", 0}, {"y", 0}, {"width", -5}, {"height", 5}}}});
    EXPECT_TRUE(gates().collisionTriggers.empty());
    EXPECT_TRUE(logged("without a kind or a position"));
    EXPECT_TRUE(logged("malformed area"));
}

TEST_F(SummonGateTest, PitCompanionsShowTheirFrameWhereTheSheetPlacesThemAndHideWhereThePitSays) {
    using Script::Game::Creatures::SummonGates::CompanionState;
    auto* pit = add("scorpion-pit");
    ASSERT_TRUE(pit);
    auto* st = dynamic_cast<CompanionState*>(pit->states.get());
    ASSERT_TRUE(st);
    // Nine companions under four names: six share the name scorpion2 and are told apart by
    // `index`, the other three names have one each.
    ASSERT_EQ(st->companions().size(), 9u);
    for (auto& c : st->companions()) EXPECT_EQ(c.sprite->parent(), pit->animated.get()) << c.name;
    // Over two passes of the pit's breathing, each companion follows its frame.
    std::set<std::string> shown, hidden;
    // One frame at a time, so that each frame of the pit's sheet is compared while it is on show.
    for (int i = 0; i < 130; ++i) {
        frames(1);
        ASSERT_EQ(pit->sprite->sequence(), "idle");
        const int f = pit->sprite->frameIndex();
        for (auto& c : st->companions()) {
            SCOPED_TRACE(c.name + " " + std::to_string(c.index) + " frame " + std::to_string(f));
            // scorpion3 is seen up to frame 3 and scorpion4 from frame 3 on, so at frame 3 both
            // are visible and at any other frame just one of them is.
            const bool hides = (c.name == "scorpion3" && f > 3) || (c.name == "scorpion4" && f <= 2);
            EXPECT_EQ(c.sprite->isVisible, !hides);
            (hides ? hidden : shown).insert(c.name);
            if (hides) continue;
            auto p = st->getPosition("idle", c.name, f, c.index);
            ASSERT_TRUE(p);
            EXPECT_DOUBLE_EQ(c.sprite->x, p->x);
            EXPECT_DOUBLE_EQ(c.sprite->y, p->y);
            // Companions are drawn at half size, and a horizontal flip is a negative x scale, so a
            // flipped one reads -0.5.
            EXPECT_DOUBLE_EQ(c.sprite->xScale, p->flip == "horizontal" ? -0.5 : 0.5);
            EXPECT_EQ(c.sprite->sequence(), c.name + "-idle");
            // A companion plays its own idle sequence but takes its frame number from the pit,
            // which keeps the two in step.
            EXPECT_EQ(c.sprite->frameIndex(), f);
        }
    }
    // Proves that the loop really met both hidden cases; had the pit stood still on one frame, the
    // checks above would have passed without testing them.
    EXPECT_EQ(hidden, (std::set<std::string>{"scorpion3", "scorpion4"}));
    EXPECT_EQ(shown.size(), 4u);
    // The six of the row stand apart.
    std::set<double> row;
    // A set keeps equal values once, so two scorpions on the same spot would leave fewer than six.
    for (auto& c : st->companions())
        if (c.name == "scorpion2") row.insert(c.sprite->x);
    EXPECT_EQ(row.size(), 6u);
    // At the tenth frame of its death every companion has gone.
    kill(*pit);
    bool allGoneAtTen = false;
    for (int i = 0; i < 80 && !allGoneAtTen; ++i) {
        frames(1);
        if (pit->sprite->sequence() != "die" || pit->sprite->frameIndex() != 10) continue;
        allGoneAtTen = true;
        // One visible companion turns the flag back to false and the search goes on, so the test
        // passes if all are hidden at some moment while frame 10 is showing.
        for (auto& c : st->companions()) allGoneAtTen = allGoneAtTen && !c.sprite->isVisible;
    }
    EXPECT_TRUE(allGoneAtTen);
}

// A companion's places are read from its sheet once: a bad entry is said once, not at every frame.
TEST_F(SummonGateTest, ACompanionSheetsBadPlaceIsLoggedOnceAndStandsAtTheDefault) {
    using Script::Game::Creatures::SummonGates::CompanionState;
    // The first place has a word where `x` should be a number; the second is sound and has no
    // `rotation`. Together they show what is replaced and what is accepted quietly.
    platform::data().put("Test.Companion.sheet", nlohmann::ordered_json::parse(R"({
        "sheet": {"frames": [{"x": 0, "y": 0, "width": 4, "height": 4}]},
        "sequenceData": [{"name": "crab-idle", "start": 1, "count": 1, "time": 100}],
        "position": {"idle": {"crab": [{"x": "left", "y": 3, "rotation": 0}, {"x": 5, "y": 6}]}}})"));
    struct Crab : CompanionState {
        Crab() : CompanionState("Test.Companion.sheet", "Test/crab.png", {{"crab", 1}}) {}
        bool hides(const Companion&, const std::string&, int) const override { return false; }
    };
    auto* pit = add("snake-pit");
    ASSERT_TRUE(pit);
    Crab crab;
    crab.reset(*pit);
    // Counts the log lines that name the faulty entry by its path in the sheet, so unrelated
    // messages do not matter.
    const auto warnings = [] {
        int n = 0;
        for (auto& l : platform::log().lines()) n += l.message.find("position.idle.crab") != std::string::npos ? 1 : 0;
        return n;
    };
    // Thirty rounds stand for thirty frames of drawing. Checking the entry at each lookup would
    // log thirty lines and not one.
    for (int i = 0; i < 30; ++i) {
        auto first = crab.getPosition("idle", "crab", 1);
        ASSERT_TRUE(first);
        // Only the faulty field falls back to 0; the `y` of 3 beside it is kept.
        EXPECT_EQ(first->x, 0);
        EXPECT_EQ(first->y, 3);
        EXPECT_EQ(crab.getPosition("idle", "crab", 2)->x, 5);
        EXPECT_FALSE(crab.getPosition("idle", "crab", 3)) << "past the list";
        EXPECT_FALSE(crab.getPosition("hit", "crab", 1)) << "a sequence the sheet has no places for";
    }
    EXPECT_EQ(warnings(), 1);
    // The pit belongs to the manager and outlives this local state, so the state is taken down
    // before it goes out of scope.
    crab.remove();
}

TEST_F(SummonGateTest, ASnakePitsSnakesSinkWhenItDiesAndComeBackWithItFromThePool) {
    using Script::Game::Creatures::SummonGates::CompanionState;
    auto* pit = add("snake-pit");
    ASSERT_TRUE(pit);
    auto* st = dynamic_cast<CompanionState*>(pit->states.get());
    ASSERT_TRUE(st);
    ASSERT_EQ(st->companions().size(), 3u);
    frames(10);
    for (auto& c : st->companions()) EXPECT_TRUE(c.sprite->isVisible) << c.name;
    kill(*pit);
    frames(5);
    ASSERT_EQ(pit->sprite->sequence(), "die");
    for (auto& c : st->companions()) EXPECT_FALSE(c.sprite->isVisible) << c.name;
    // Gone, then shown again from its pool: the same three snakes are back in the pit.
    runMs(4100);
    ASSERT_EQ(gates().countGates(), 0);
    auto* again = add("snake-pit");
    // `st` was taken from the first pit, so the checks below rest on getting the same object back
    // with its state.
    ASSERT_EQ(again, pit) << "taken from the pool";
    frames(2);
    ASSERT_EQ(st->companions().size(), 3u);
    for (auto& c : st->companions()) {
        EXPECT_TRUE(c.sprite->isVisible) << c.name;
        EXPECT_EQ(c.sprite->parent(), pit->animated.get()) << c.name;
        EXPECT_EQ(c.sprite->sequence(), c.name + "-idle") << c.name;
    }
    int snakes = 0;
    // Counts children whose name begins with "snake". If the return from the pool added new
    // sprites without dropping the old ones, there would be six.
    for (auto& child : pit->animated->children()) snakes += child->name.rfind("snake", 0) == 0 ? 1 : 0;
    EXPECT_EQ(snakes, 3) << "each snake once in the pit";
    // A sand maker has none.
    auto* maker = add("sandmaker");
    ASSERT_TRUE(maker);
    EXPECT_FALSE(dynamic_cast<CompanionState*>(maker->states.get()));
}

} // namespace
