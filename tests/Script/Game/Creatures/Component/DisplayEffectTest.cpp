// Pooled display effects: reuse, release by delay or by the end of the
// sequence, giving back twice, and clearing the pools at a map change.
#include "Script/Game/Creatures/Component/StatusFixture.h"

using namespace statustest;
using Script::Game::Creatures::Component::DisplayEffect;
using Script::Game::Creatures::Component::EffectConfig;

namespace {

struct EffectTest : StatusTest {
    void SetUp() override {
        StatusTest::SetUp();
        DisplayEffect::removeAll();
        platform::data().put("Image.DisplayEffect.test-spark.sprite", ordered_json::parse(R"({
          "sheet": {"frames": [{"x":0,"y":0,"width":32,"height":32},{"x":32,"y":0,"width":32,"height":32},
                               {"x":64,"y":0,"width":32,"height":32}]},
          "sequenceData": [{"name": "test-spark", "start": 1, "count": 3, "time": 300, "loopCount": 1},
                           {"name": "slow", "start": 1, "count": 3, "time": 600, "loopCount": 1}],
          "delay": {"test-spark": 416}})"));
    }
    void TearDown() override {
        DisplayEffect::removeAll();
        StatusTest::TearDown();
    }
};

TEST_F(EffectTest, GivenBackEffectsAreReusedOldestFirst) {
    auto a = DisplayEffect::get("test-spark");
    auto b = DisplayEffect::get("test-spark");
    EXPECT_NE(a, b);
    a->dispose();
    b->dispose();
    a->dispose(); // twice: still listed once
    EXPECT_EQ(DisplayEffect::parkedCount("test-spark"), 2u);
    EXPECT_EQ(DisplayEffect::get("test-spark"), a);
    EXPECT_EQ(DisplayEffect::get("test-spark"), b);
    EXPECT_EQ(DisplayEffect::parkedCount("test-spark"), 0u);
}

TEST_F(EffectTest, DelayReleasesAndCallsTheSentinel) {
    Mob m{world};
    int sentinel = 0;
    EffectConfig c;
    c.sentinel = [&] { ++sentinel; };
    auto e = m.displayEffect("test-spark", c);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->group->parent(), m.animated.get());
    EXPECT_EQ(e->sprite->standInKind, "effect");
    runMs(400);
    EXPECT_EQ(m.effects.size(), 1u);
    runMs(30);
    EXPECT_EQ(m.effects.size(), 0u);
    EXPECT_EQ(sentinel, 1);
    EXPECT_TRUE(e->isParked());
    EXPECT_FALSE(e->group->isVisible);
}

TEST_F(EffectTest, CheckReleasesAtTheEndOfTheSequenceOnce) {
    Mob m{world};
    int sentinel = 0;
    EffectConfig c;
    c.delay = 500;
    c.check = true;
    c.sentinel = [&] { ++sentinel; };
    auto e = m.displayEffect("test-spark", c);
    runMs(320);
    EXPECT_EQ(m.effects.size(), 0u);
    runMs(400);
    EXPECT_EQ(sentinel, 0); // the timed release was cancelled
    EXPECT_EQ(DisplayEffect::parkedCount("test-spark"), 1u);
}

// One effect, shown, given back by its delay, then shown again for another
// holder: its sprite's events and its delay's end reach only what the last
// show asked for, and nothing reaches anyone while it is parked.
TEST_F(EffectTest, AReusedEffectReportsOnlyToItsLastShowsListenerAndSentinel) {
    Mob m{world};
    int firstHeard = 0, secondHeard = 0, firstSentinel = 0, secondSentinel = 0;
    EffectConfig first;
    first.listener = [&](const platform::SpriteEvent&) { ++firstHeard; };
    first.sentinel = [&] { ++firstSentinel; };
    auto e = m.displayEffect("test-spark", first);
    ASSERT_TRUE(e);
    runMs(430);
    ASSERT_TRUE(e->isParked());
    EXPECT_EQ(firstSentinel, 1);
    const int heardWhileShown = firstHeard;
    EXPECT_GT(heardWhileShown, 0);
    e->setState("slow"); // a parked effect played by a stale holder tells no one
    runMs(700);
    EXPECT_EQ(firstHeard, heardWhileShown);

    EffectConfig second;
    second.listener = [&](const platform::SpriteEvent&) { ++secondHeard; };
    second.sentinel = [&] { ++secondSentinel; };
    ASSERT_EQ(m.displayEffect("test-spark", second), e);
    runMs(430);
    EXPECT_TRUE(e->isParked());
    EXPECT_GT(secondHeard, 0);
    EXPECT_EQ(firstHeard, heardWhileShown);
    EXPECT_EQ(firstSentinel, 1);
    EXPECT_EQ(secondSentinel, 1);
}

TEST_F(EffectTest, RemoveAllReleasesEffectsStillInUse) {
    Mob m{world};
    auto held = m.displayEffect("test-spark");
    auto parked = DisplayEffect::get("test-spark");
    parked->dispose();
    DisplayEffect::removeAll();
    EXPECT_TRUE(held->isRemoved());
    EXPECT_TRUE(parked->isRemoved());
    EXPECT_EQ(held->group->parent(), nullptr);
    // Giving it back afterwards is harmless and parks nothing.
    m.removeEffect(*held);
    EXPECT_EQ(DisplayEffect::parkedCount("test-spark"), 0u);
    runMs(1000);
}

TEST_F(EffectTest, PausedEffectKeepsItsRelease) {
    Mob m{world};
    auto e = m.displayEffect("test-spark");
    runMs(200);
    m.pause();
    runMs(5000);
    EXPECT_EQ(m.effects.size(), 1u);
    m.resume();
    runMs(250);
    EXPECT_EQ(m.effects.size(), 0u);
}

TEST_F(EffectTest, AnEffectWithoutAtlasShowsAStandInForOnePassAndGoes) {
    Mob m{world};
    auto e = m.displayEffect("no-such-effect");
    ASSERT_TRUE(e);
    EXPECT_EQ(e->sprite->sequence(), "no-such-effect");
    EXPECT_EQ(e->sprite->standInKind, "effect");
    runMs(200);
    EXPECT_EQ(m.effects.size(), 1u);
    runMs(200);
    EXPECT_EQ(m.effects.size(), 0u) << "a missing picture does not stay on the field";
    EXPECT_FALSE(e->group->isVisible);
}

// Slashes have no delay table: each leaves when its sequence's one pass ends,
// whatever sequence of the blow it plays.
TEST_F(EffectTest, ASlashLeavesWhenItsSequenceEnds) {
    platform::data().put("Image.DisplayEffect.slash.test.sprite", ordered_json::parse(R"({
      "sheet": {"frames": [{"x":0,"y":0,"width":32,"height":32},{"x":32,"y":0,"width":32,"height":32}]},
      "sequenceData": [{"name": "attack-1-left", "frames": [1, 2], "time": 220, "loopCount": 1},
                       {"name": "attack-2-left", "frames": [2, 1, 2], "time": 600, "loopCount": 1}]})"));
    for (auto [sequence, ms] : {std::pair{"attack-1-left", 220.0}, {"attack-2-left", 600.0}}) {
        SCOPED_TRACE(sequence);
        Mob m{world};
        EffectConfig c;
        c.sequence = sequence;
        m.displayEffect("slash/test", c);
        runMs(ms - 30);
        EXPECT_EQ(m.effects.size(), 1u);
        runMs(60);
        EXPECT_EQ(m.effects.size(), 0u);
    }
}

TEST_F(EffectTest, EffectOfAGoneHolderIsParkedNotReleasedToIt) {
    std::shared_ptr<DisplayEffect> e;
    {
        Mob m{world};
        e = m.displayEffect("test-spark");
        m.remove();
    }
    runMs(1000);
    EXPECT_TRUE(e->isParked());
}

} // namespace
