// The armadillo's moves as its clock runs them (the roll, the leap, the roar
// with its young), a boss killed in the middle of a move, and the young's roll.
#include "BestiaryFixture.h"

#include "platform/DataModules.h"
#include "Script/Game/Creatures/Enemies/baby-dillo/Dispatch.h"

namespace bestiarytest {
namespace {

using Script::Game::Creatures::Enemies::baby_dillo::dispatch;

class Armadillo : public BestiaryTest {
protected:
    Enemy* armadillo(double x = 520) {
        Enemy* e = spawn("armadillo", x, 300);
        if (e) {
            e->selectedTarget = player.get();
            e->immediateAppear();
        }
        return e;
    }
    static nlohmann::json behaviour(const Enemy& e) { return e.states->probe(e); }
    static int moves(const Enemy& e, const std::string& move) { return behaviour(e)["moves"].value(move, 0); }
    // Frames until `done` holds, at most `ms` of game time; whether it did.
    template <class Fn> bool runUntilIt(Fn done, double ms = 8000) {
        for (int i = 0; i < static_cast<int>(ms * 60 / 1000); ++i) {
            if (done()) return true;
            frame();
        }
        return done();
    }
    // The machine enters the move's state at the next frame, the rolls drawing these values first.
    void enter(Enemy& e, const std::string& state, std::vector<double> rolls = {}) {
        if (!rolls.empty()) platform::rng().setSequence(std::move(rolls));
        e.fsm->changeAtNextFrame(state);
        frame();
    }
};

TEST_F(Armadillo, TheRollBacksAwayAtRollingSpeedThenRollsAheadAndEndsWhenItCannotMove) {
    Enemy* e = armadillo();
    ASSERT_TRUE(e);
    enter(*e, "spinattack");
    ASSERT_EQ(e->getState(), "jump") << "away from the edge and off the screen's centre it rolls";
    EXPECT_TRUE(e->stats->unaffected);
    ASSERT_TRUE(runUntilIt([&] { return e->getState() == "rolling-hold"; }, 2000));
    frame();
    const double s = e->isHeadingLeft ? 1 : -1;
    EXPECT_DOUBLE_EQ(e->velocity.x, -1000 * s) << "it backs away first";
    EXPECT_TRUE(behaviour(*e)["timer"].get<bool>()) << "the release is pending";
    ASSERT_TRUE(runUntilIt([&] { return e->getState() == "rolling-release"; }, 400));
    EXPECT_DOUBLE_EQ(e->velocity.x, 1000 * s) << "then rolls ahead";
    // Nothing moves it here: two short steps in a row end the roll, the first after the release never does.
    EXPECT_EQ(e->fsm->current(), "spinattack");
    ASSERT_TRUE(runUntilIt([&] { return e->fsm->current() == "chase"; }, 100));
    EXPECT_EQ(moves(*e, "rolling-release"), 1);
    EXPECT_DOUBLE_EQ(e->maxSpeed, 100) << "back to its walking speed";
    EXPECT_DOUBLE_EQ(e->velocity.x, 0);
}

TEST_F(Armadillo, TheRoarCallsThreeYoungAtOnePointFacingItsWayAndNoneOnceThreeAreThere) {
    Enemy* e = armadillo();
    ASSERT_TRUE(e);
    enter(*e, "roarorjump", {roll(1, 1, 2)});
    ASSERT_EQ(e->getState(), "roar");
    still = true;
    at(*e, "roar", 2);
    auto young = ofKind("baby-dillo");
    ASSERT_EQ(young.size(), 3u);
    const double s = e->isHeadingLeft ? 1 : -1;
    for (Enemy* y : young) {
        EXPECT_DOUBLE_EQ(y->getX(), e->getX() + 25 * s);
        EXPECT_DOUBLE_EQ(y->getY(), e->getY() - 25);
        EXPECT_EQ(y->isHeadingLeft, e->isHeadingLeft);
        EXPECT_EQ(y->getState(), "dispatch") << "sent rolling at once";
        EXPECT_EQ(y->fsm->next, std::optional<std::string>("bump"));
    }
    // Three registered: the choice leaps, whatever the roll.
    still = false;
    e->fsm->setCurrent("idle");
    enter(*e, "roarorjump", {roll(1, 1, 2)});
    EXPECT_EQ(e->getState(), "attack-jump");
    EXPECT_EQ(moves(*e, "roar"), 1);
}

// Killed while a move runs on its own clock, the boss dies once and the move stops there.
struct MidMove {
    const char* name;
    const char* state;
    double leapRoll;                         // the roar-or-leap roll (2: the leap)
    std::function<bool(const Enemy&)> there; // the point of the move to kill it at
    bool byBlow;                             // a blow; else its HP runs out otherwise (no blow lands in a leap)
};
// By name: gtest would print the bytes, the padding after byBlow among them (valgrind: an uninitialised read).
void PrintTo(const MidMove& m, std::ostream* os) { *os << m.name; }

class ArmadilloKilled : public Armadillo, public ::testing::WithParamInterface<MidMove> {};

TEST_P(ArmadilloKilled, InTheMiddleOfAMoveDiesOnceAndTheMoveGoesNoFurther) {
    const MidMove& m = GetParam();
    Enemy* e = armadillo();
    ASSERT_TRUE(e);
    enter(*e, m.state, {roll(static_cast<long>(m.leapRoll), 1, 2)});
    ASSERT_TRUE(runUntilIt([&] { return m.there(*e); })) << m.name;
    const auto before = behaviour(*e)["moves"];
    if (m.byBlow) {
        e->getHit(100000);
    } else {
        e->stats->variableStats["hp"] = 0;
        e->die();
    }
    ASSERT_TRUE(e->isDying());
    EXPECT_EQ(e->group->alpha, 1) << "it falls where it can be seen";
    for (int i = 0; i < 90; ++i) {
        frame();
        EXPECT_EQ(e->getState(), "die") << i;
        EXPECT_DOUBLE_EQ(e->velocity.x, 0) << i;
    }
    EXPECT_EQ(behaviour(*e)["moves"], before) << "no release, no landing";
    EXPECT_TRUE(behaviour(*e)["transitions"].empty());
    EXPECT_FALSE(behaviour(*e)["timer"].get<bool>());
    e->getHit(100000);
    e->die();
    runMs(6000);
    EXPECT_EQ(count("taskQuestTrigger"), 1) << "one death";
    EXPECT_EQ(count("requestItem"), 1);
    EXPECT_EQ(e->deathStep, "released") << "the fight goes on to its end";
}

INSTANTIATE_TEST_SUITE_P(Moves, ArmadilloKilled,
                         ::testing::Values(MidMove{"BeforeTheRelease", "spinattack", 1,
                                                   [](const Enemy& e) { return e.getState() == "rolling-hold"; }, true},
                                           MidMove{"HiddenInTheFall", "roarorjump", 2,
                                                   [](const Enemy& e) { return e.group->alpha == 0; }, false}),
                         [](const ::testing::TestParamInfo<MidMove>& i) { return std::string(i.param.name); });

TEST_F(Armadillo, WithoutItsRollingStatsOrARollingSequenceItSaysSoOnceAndFightsOn) {
    auto stats = *platform::data().get("Image.Enemy.armadillo.stats");
    stats["otherStats"].erase("rollingSpeed");
    platform::data().put("Image.Enemy.armadillo.stats", stats);
    Enemy* first = armadillo(520);
    enter(*first, "spinattack");
    ASSERT_TRUE(runUntilIt([&] { return first->getState() == "rolling-hold"; }, 2000));
    frame();
    EXPECT_DOUBLE_EQ(std::abs(first->velocity.x), 1000) << "the rolling speed it would have had";
    auto sprite = *platform::data().get("Image.Enemy.armadillo.sprite");
    auto& seqs = sprite["sequenceData"];
    for (size_t i = 0; i < seqs.size(); ++i)
        if (seqs[i]["name"] == "rolling-hold") seqs.erase(i--);
    platform::data().put("Image.Enemy.armadillo.sprite", sprite);
    Enemy* second = armadillo(900);
    Enemy* third = armadillo(1100);
    ASSERT_TRUE(second && third);
    enter(*second, "spinattack");
    EXPECT_EQ(second->getState(), "attack-2") << "no roll without its hold: the slash";
    enter(*third, "spinattack");
    frames(2);
    EXPECT_EQ(linesWith("\"armadillo\": its stats have no number rollingSpeed"), 1);
    EXPECT_EQ(linesWith("\"armadillo\": its sprite has no sequence \"rolling-hold\""), 1);
    platform::data().clearCache();
}

// ---- the young ---------------------------------------------------------------------------------------

class Young : public BestiaryTest {};

struct RollEnd {
    const char* name;
    double ahead, aside; // where the young is put, from its start, along and across its roll
    bool ends;
};

class YoungRoll : public Young, public ::testing::WithParamInterface<RollEnd> {};

TEST_P(YoungRoll, EndsOnItsEndPointOrPastItAndNotBefore) {
    const RollEnd& r = GetParam();
    still = false;
    player->setPosition(3000, 300); // out of its sight: no target
    Enemy* y = spawn("baby-dillo", 500, 300);
    ASSERT_TRUE(y && dispatch(*y));
    frame();
    ASSERT_EQ(y->fsm->current(), "bump");
    const double s = y->isHeadingLeft ? 1 : -1;
    EXPECT_DOUBLE_EQ(y->velocity.x, 330 * s) << "three times its speed along its facing";
    EXPECT_DOUBLE_EQ(y->targetX, 500 + 330 * s) << "to the point a second ahead";
    y->setPosition(500 + r.ahead * s, 300 + r.aside);
    frames(2);
    EXPECT_EQ(y->fsm->current() != "bump", r.ends) << r.name;
    if (!r.ends) return;
    // The bounce, the flight (nobody to flee from) and the rest.
    EXPECT_EQ(y->fsm->current(), "bumpback");
    EXPECT_EQ(y->getState(), "bumping");
    EXPECT_DOUBLE_EQ(y->velocity.x, -55 * s) << "it bounces back at half its speed";
    runMs(600);
    EXPECT_TRUE(y->fsm->current() == "idle" || y->fsm->current() == "patrol") << "nobody to flee from: " << y->fsm->current();
    EXPECT_EQ(y->sprite->timeScale, 1);
}

// Held short of its end point (a wall in its way), the roll ends there once it has got no nearer for a second.
TEST_F(Young, ARollHeldShortOfItsEndPointEndsWhereItIsHeld) {
    still = false;
    player->setPosition(3000, 300);
    Enemy* y = spawn("baby-dillo", 500, 300);
    ASSERT_TRUE(y && dispatch(*y));
    frame();
    ASSERT_EQ(y->fsm->current(), "bump");
    int held = 0;
    while (y->fsm->current() == "bump" && held < 120) {
        y->setPosition(500, 300);
        frame();
        ++held;
    }
    EXPECT_EQ(y->fsm->current(), "bumpback") << "still rolling after " << held << " frames against the wall";
    EXPECT_LE(held, 65);
    EXPECT_GE(held, 30) << "a moment held is no wall";
}

INSTANTIATE_TEST_SUITE_P(Young, YoungRoll,
                         ::testing::Values(RollEnd{"OnItsEndPoint", 330, 0, true},
                                           RollEnd{"PushedAsidePastIt", 360, 80, true},
                                           RollEnd{"ShortOfIt", 200, 40, false}),
                         [](const ::testing::TestParamInfo<RollEnd>& i) { return std::string(i.param.name); });

TEST_F(Young, ItsIdleCurlHoldsItsFirstFrameAMomentOnEveryPass) {
    still = true;
    Enemy* y = spawn("baby-dillo", 500, 300);
    ASSERT_TRUE(y);
    platform::rng().setSequence({roll(300, 200, 500)});
    at(*y, "idle", 1, "began");
    EXPECT_FALSE(y->sprite->isPlaying());
    runMs(250);
    EXPECT_FALSE(y->sprite->isPlaying());
    runMs(100);
    EXPECT_TRUE(y->sprite->isPlaying());
}

} // namespace
} // namespace bestiarytest
