#include <gtest/gtest.h>

#include "platform/Composer.h"
#include "platform/KeyTouches.h"

using namespace platform;

namespace {

struct Seen {
    std::string phase;
    double x, y;
    int id;
};

// A full-screen catcher on the stage that records every touch it gets.
class KeyTouchesTest : public ::testing::Test {
protected:
    void SetUp() override {
        runtime().reset();
        composer().reset();
        keyTouches().releaseAll();
        keyTouches().clear();
        catcher = newRect(&composer().stage(), 0, 0, 4000, 4000);
        catcher->onTouch = [this](TouchEvent& e) {
            seen.push_back({e.phase, e.x, e.y, e.id});
            return true;
        };
        keyTouches().setStick([] { return std::optional<Point>(Point{100, 200}); }, 26);
    }
    void TearDown() override {
        keyTouches().releaseAll();
        keyTouches().clear();
        catcher->removeSelf();
    }
    std::shared_ptr<Rect> catcher;
    std::vector<Seen> seen;
};

TEST_F(KeyTouchesTest, HeldDirectionsLeanTheStickFinger) {
    EXPECT_TRUE(inputKey({"right", "down"}));
    EXPECT_TRUE(inputKey({"w", "down"})); // up and right together: the diagonal
    EXPECT_TRUE(inputKey({"right", "up"}));
    EXPECT_TRUE(inputKey({"w", "up"}));
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0].phase, "began");
    EXPECT_DOUBLE_EQ(seen[0].x, 126);
    EXPECT_DOUBLE_EQ(seen[0].y, 200);
    EXPECT_EQ(seen[1].phase, "moved");
    EXPECT_NEAR(seen[1].x, 100 + 26 / std::sqrt(2), 1e-9);
    EXPECT_NEAR(seen[1].y, 200 - 26 / std::sqrt(2), 1e-9);
    EXPECT_EQ(seen[2].phase, "moved");
    EXPECT_DOUBLE_EQ(seen[2].x, 100);
    EXPECT_DOUBLE_EQ(seen[2].y, 174);
    EXPECT_EQ(seen[3].phase, "ended");
    for (auto& s : seen) EXPECT_EQ(s.id, KeyTouches::STICK_ID);
}

TEST_F(KeyTouchesTest, OpposedKeysCancelAndTheControllerAxisLeansByItsAmount) {
    inputKey({"left", "down"});
    inputKey({"right", "down"}); // left and right: no lean, the finger lifts
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1].phase, "ended");
    inputKey({"left", "up"});
    inputKey({"right", "up"});
    seen.clear();
    keyTouches().axis(0.1, 0.1); // inside the dead zone
    EXPECT_TRUE(seen.empty());
    keyTouches().axis(0, 0.5);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_DOUBLE_EQ(seen[0].y, 213);
    keyTouches().axis(0, 0);
    EXPECT_EQ(seen.back().phase, "ended");
}

TEST_F(KeyTouchesTest, ButtonsPressWhereTheGameSaysAndUnboundKeysPassOn) {
    keyTouches().bindButton("j", [] { return std::optional<Point>(Point{400, 300}); });
    keyTouches().bindButton("l", [] { return std::optional<Point>(); }); // the control is not shown
    bool backSeen = false;
    runtime().addKeyListener([&](const KeyEvent& e) { backSeen = backSeen || e.keyName == "back"; return true; });
    inputKey({"j", "down"});
    inputKey({"j", "down"}); // a repeat while held adds nothing
    inputKey({"l", "down"});
    inputKey({"j", "up"});
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].phase, "began");
    EXPECT_EQ(seen[1].phase, "ended");
    EXPECT_DOUBLE_EQ(seen[1].x, 400);
    EXPECT_NE(seen[0].id, KeyTouches::STICK_ID);
    EXPECT_TRUE(keyTouches().controllerButton("b", true));
    EXPECT_TRUE(backSeen);
    EXPECT_EQ(keyName("Escape"), "back");
    EXPECT_EQ(keyName("Left"), "left");
}

TEST_F(KeyTouchesTest, ReleaseAllLiftsEveryHeldFinger) {
    keyTouches().bindButton("k", [] { return std::optional<Point>(Point{10, 10}); });
    inputKey({"down", "down"});
    inputKey({"k", "down"});
    keyTouches().releaseAll();
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[2].phase, "ended");
    EXPECT_EQ(seen[3].phase, "ended");
    EXPECT_FALSE(keyTouches().isStickHeld());
}

// The controls stop listening (a door, a new map's HUD): the finger lifts, but a key
// still held presses the stick again once it can be used, and only a let-go forgets it.
TEST_F(KeyTouchesTest, AHeldKeyPressesTheStickAgainOnceItListensAfterTheFingerLifted) {
    bool listening = true;
    keyTouches().setStick([&] { return listening ? std::optional<Point>(Point{100, 200}) : std::nullopt; }, 26);
    inputKey({"right", "down"});
    listening = false;
    keyTouches().liftFingers();
    keyTouches().enterFrame();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1].phase, "ended");
    listening = true;
    keyTouches().enterFrame();
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[2].phase, "began");
    EXPECT_DOUBLE_EQ(seen[2].x, 126);
    keyTouches().enterFrame(); // held already: nothing more
    EXPECT_EQ(seen.size(), 3u);

    // A new binding (the next map's HUD) takes the held key too.
    keyTouches().clear();
    keyTouches().setStick([] { return std::optional<Point>(Point{50, 60}); }, 26);
    keyTouches().enterFrame();
    ASSERT_EQ(seen.size(), 5u);
    EXPECT_EQ(seen[4].phase, "began");
    EXPECT_DOUBLE_EQ(seen[4].x, 76);

    keyTouches().releaseAll();
    keyTouches().enterFrame();
    EXPECT_EQ(seen.size(), 6u) << "a forgotten key pressed the stick again";
    EXPECT_FALSE(keyTouches().isStickHeld());
}

// A key that goes down while the stick cannot be used (the HUD hidden at a section's start)
// presses it once it can; a press the stick did not take (something lay over it) is made again
// until it holds the finger, and nothing more once it does.
TEST_F(KeyTouchesTest, AKeyHeldWhileTheStickCouldNotTakeItPressesItOnceItCan) {
    bool listening = false, holds = false;
    keyTouches().setStick([&] { return listening ? std::optional<Point>(Point{100, 200}) : std::nullopt; }, 26,
                          [&] { return holds; });
    inputKey({"left", "down"});
    keyTouches().enterFrame();
    EXPECT_TRUE(seen.empty()) << "the stick was pressed while it could not be used";
    listening = true;
    keyTouches().enterFrame();
    ASSERT_EQ(seen.size(), 1u) << "the key pressed while the controls were away was dropped";
    EXPECT_EQ(seen[0].phase, "began");
    EXPECT_DOUBLE_EQ(seen[0].x, 74);
    keyTouches().enterFrame(); // the press went elsewhere: it lets go and presses again
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[1].phase, "cancelled");
    EXPECT_EQ(seen[2].phase, "began");
    holds = true;
    keyTouches().enterFrame();
    keyTouches().enterFrame();
    EXPECT_EQ(seen.size(), 3u) << "the stick holding the finger was pressed again";
    inputKey({"left", "up"});
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[3].phase, "ended");
    holds = false;
    keyTouches().enterFrame();
    EXPECT_EQ(seen.size(), 4u) << "a let-go key pressed the stick";
}

} // namespace
