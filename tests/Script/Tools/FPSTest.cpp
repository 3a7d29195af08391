/*
 * Feeds the performance overlay made-up time stamps and checks the average, the lowest rate and
 * the shown text. The fixture makes a new overlay for each test, and frames() moves its own clock
 * on by a fixed step before each refresh.
 */
#include "Script/Tools/FPS.h"

#include "../ShellFixture.h"

namespace {

using Script::Tools::PerformanceOutput;

class Overlay : public shelltest::Shell {
protected:
    void SetUp() override {
        Shell::SetUp();
        perf = PerformanceOutput::create();
    }
    // Frames of `ms` each (the first measured from the clock's 0).
    void frames(int n, double ms) {
        for (int i = 0; i < n; ++i) perf->refresh(now += ms);
    }
    std::unique_ptr<PerformanceOutput> perf;
    double now = 0;
};

TEST_F(Overlay, TheAverageClimbsOverFortyFramesAndKeepsTheLowest) {
    for (int n = 1; n <= 40; ++n) {
        frames(1, 40); // 25 frames a second
        // One 40 ms frame adds 25 / 40 = 0.625, so places not yet filled count as zero.
        EXPECT_DOUBLE_EQ(perf->average(), 0.625 * n) << n;
    }
    frames(10, 40);
    EXPECT_DOUBLE_EQ(perf->average(), 25);
    EXPECT_EQ(perf->lowest(), 25);
    EXPECT_EQ(perf->framerate->text, "FPS: 25(min: 25)");
}

TEST_F(Overlay, OneSlowFrameIsTheLowestForFortyFrames) {
    frames(45, 20);
    frames(1, 100);
    EXPECT_EQ(perf->lowest(), 10);
    // The 100 ms frame is 10 a second; 39 later frames keep it among the forty, the next drops it.
    frames(39, 20);
    EXPECT_EQ(perf->lowest(), 10);
    frames(1, 20);
    EXPECT_EQ(perf->lowest(), 50);
    EXPECT_EQ(perf->memory->text.rfind("Mem: ", 0), 0u);
    EXPECT_FALSE(perf->time->isVisible) << "no dungeon runs here";
}

TEST_F(Overlay, ANewOverlayStartsAfresh) {
    frames(40, 100);
    perf = PerformanceOutput::create();
    EXPECT_EQ(perf->average(), 0);
    EXPECT_EQ(perf->lowest(), 10000);
}

} // namespace
