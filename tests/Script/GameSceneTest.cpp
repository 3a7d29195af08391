/*
 * Drives the game's frame loop by hand on a virtual clock. Each simulated frame sets the time and
 * sends one event through the runtime, and the loop's own time stamp on the scene tells whether it
 * ran. The tests use that count to check that loading, pausing and the clouds-only mode hold
 * frames back, and that the first delta afterwards leaves out the time spent waiting.
 */
#include "Script/GameScene.h"

#include "ShellFixture.h"
#include "Script/Tools/Utils.h"
#include "platform/Clock.h"

namespace {

using Script::GameScene;
using Script::scene;

class FrameLoop : public shelltest::Shell {
protected:
    void SetUp() override {
        Shell::SetUp();
        loopOwner = std::make_unique<GameScene>();
        scene.view = platform::newGroup();
        scene.isGameLoaded = true;
    }
    void TearDown() override {
        loopOwner.reset();
        Script::Tools::Utils::destroyAllTasks();
        platform::frameClock().reset();
        Shell::TearDown();
    }
    void frameAt(double t) {
        platform::frameClock().setNow(t, 0);
        platform::FrameEvent e{t, 0, 0};
        platform::runtime().enterFrame(e);
        lastEventDelta = e.deltaTime;
        // Needs a new t on every call: a time the loop had already stamped would be counted again
        // even if the frame was skipped.
        if (scene.lastTime == t) ++ran; // the loop stamps the frames it runs
    }
    void at(double t) { platform::frameClock().setNow(t, 0); }
    long steps() const { return ran; }

    std::unique_ptr<GameScene> loopOwner;
    double lastEventDelta = -1;
    long ran = 0;
};

TEST_F(FrameLoop, NothingRunsUntilTheGameIsLoaded) {
    scene.isGameLoaded = false;
    frameAt(16);
    EXPECT_EQ(steps(), 0);
    scene.isGameLoaded = true;
    frameAt(32);
    EXPECT_EQ(steps(), 1);
    // The skipped frame at 16 left no stamp, so the delta runs from 0.
    EXPECT_DOUBLE_EQ(scene.deltaTime, 32);
    EXPECT_DOUBLE_EQ(lastEventDelta, 32) << "the frame event carries deltaTime";
}

TEST_F(FrameLoop, TwoPausesThenOneResumeRunAgainWithDeltaFromTheResume) {
    frameAt(10);
    at(20);
    GameScene::onPause(false);
    GameScene::onPause(false);
    long before = steps();
    frameAt(40);
    frameAt(60);
    EXPECT_EQ(steps(), before);
    at(100);
    GameScene::onResume(false, false);
    EXPECT_DOUBLE_EQ(scene.deltaTime, 0);
    // 116 - 100 = 16, measured from the resume; from the last frame that ran, at 10, it would be
    // 106.
    frameAt(116);
    EXPECT_EQ(steps(), before + 1);
    EXPECT_DOUBLE_EQ(scene.deltaTime, 16);
    frameAt(132);
    EXPECT_EQ(steps(), before + 2) << "one callback, not two";
}

TEST_F(FrameLoop, SwitchingToCloudsOnlyAndBackMeasuresFromTheSwitch) {
    frameAt(10);
    at(20);
    GameScene::onSwitchEnterFrame(false);
    EXPECT_TRUE(GameScene::isCloudOnly());
    long before = steps();
    frameAt(50);
    EXPECT_EQ(steps(), before);
    at(70);
    GameScene::onSwitchEnterFrame(true);
    EXPECT_FALSE(GameScene::isCloudOnly());
    // 80 - 70 = 10, from the switch back and not from the frame at 10.
    frameAt(80);
    EXPECT_EQ(steps(), before + 1);
    EXPECT_DOUBLE_EQ(scene.deltaTime, 10);
}

} // namespace
