// The stand-in dish: its three kinds, a circle a tap, emptied tap by tap.
#include <gtest/gtest.h>

#include "Script/Game/HUD/MiniGames/Food.h"
#include "platform/Random.h"

namespace {

using Script::Game::HUDParts::MiniGames::Food;

// The sum of the visible flags, so it measures what is drawn and can be checked apart from
// tapCounter.
int shown(const Food& f) {
    int n = 0;
    for (auto& c : f.circles) n += c->isVisible;
    return n;
}

TEST(Food, EachKindHasItsFullnessTapsAndColourAndRandomDrawsOneOfThem) {
    struct Case {
        double draw; // the generator's next value
        const char* type;
        double fullness;
        int taps;
        double red, green;
    } cases[] = {{0.0, "small", 15, 10, 0, 1}, {0.5, "medium", 30, 8, 1, 1}, {0.99, "large", 50, 5, 1, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        // The sequence is set before the dish is built because its constructor makes the draw. It
        // is cleared straight after, so the fixed value cannot reach later draws.
        platform::rng().setSequence({c.draw});
        Food f(nlohmann::json{{"x", 40}, {"y", 60}});
        platform::rng().clearSequence();
        EXPECT_EQ(f.getType(), c.type);
        EXPECT_EQ(f.fullness, c.fullness);
        EXPECT_EQ(f.tapCount, c.taps);
        ASSERT_EQ(f.circles.size(), static_cast<size_t>(c.taps));
        // The first circle sits at 0, so ten taps put the last one at -90 and five put it at -40.
        EXPECT_EQ(f.circles.back()->y, -10.0 * (c.taps - 1)) << "a column upwards, 10 apart";
        EXPECT_EQ(f.circles[0]->fill.r, c.red);
        EXPECT_EQ(f.circles[0]->fill.g, c.green);
        EXPECT_EQ(f.group->x, 40);
        EXPECT_EQ(f.group->y, 60);
    }
}

// A large dish holds five taps: four leave one circle, the fifth empties it and returns true, and
// a sixth returns true again with the counter held at 0. Setting a type refills the dish, even
// from a part-eaten 3.
TEST(Food, TapsEmptyTheDishOneCircleAtATimeAndNeverBelowNone) {
    Food f;
    f.setType("large");
    for (int i = 1; i <= 4; ++i) EXPECT_FALSE(f.tap());
    EXPECT_EQ(shown(f), 1);
    EXPECT_TRUE(f.tap());
    EXPECT_TRUE(f.tap());
    EXPECT_EQ(f.tapCounter, 0);
    EXPECT_EQ(shown(f), 0);
    f.setCounter(3);
    EXPECT_FALSE(f.isEmpty());
    EXPECT_EQ(shown(f), 3);
    f.setType("small");
    EXPECT_EQ(f.tapCounter, 10);
    EXPECT_EQ(shown(f), 10);
}

} // namespace
