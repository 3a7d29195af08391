// The scroll view's drag, its momentum after release, the lock, taps on what
// it shows and hides, and the runtime's tap counting that gives double taps.
#include <gtest/gtest.h>

#include "platform/Runtime.h"
#include "platform/ScrollView.h"

namespace {

using namespace platform;

class ScrollViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        runtime().reset();
        root = newGroup();
        view = newScrollView(root.get(), 0, 0, 100, 100);
        view->scrollHeight = 1000;
    }
    void TearDown() override { runtime().reset(); }
    void touch(const std::string& phase, double y, double t) {
        TouchEvent e;
        e.phase = phase;
        e.x = 50;
        e.y = y;
        e.time = t;
        runtime().touch(*root, e);
    }
    // Frames of 16 ms from `t`.
    void frames(double t, int n) {
        for (int i = 1; i <= n; ++i) {
            FrameEvent f{t + 16.0 * i, i, 16};
            runtime().enterFrame(f);
        }
    }
    std::shared_ptr<Group> root;
    std::shared_ptr<ScrollView> view;
};

TEST_F(ScrollViewTest, AFlickGlidesOnSlowingDownAndStopsAtTheLimit) {
    touch("began", 80, 0);
    touch("moved", 60, 16);
    touch("moved", 40, 32);
    touch("ended", 40, 32);
    const double released = view->scrollY();
    EXPECT_DOUBLE_EQ(released, 40);
    EXPECT_TRUE(view->isGliding());
    frames(32, 5);
    const double after5 = view->scrollY();
    EXPECT_GT(after5, released);
    frames(112, 5);
    EXPECT_GT(view->scrollY() - after5, 0);
    EXPECT_LT(view->scrollY() - after5, after5 - released) << "the glide does not slow down";
    frames(192, 500);
    EXPECT_FALSE(view->isGliding());

    // A glide into the end of the content stops there.
    view->scrollHeight = 150;
    touch("began", 80, 5000);
    touch("moved", 0, 5010);
    touch("ended", 0, 5010);
    frames(5010, 50);
    EXPECT_DOUBLE_EQ(view->scrollY(), 50);
    EXPECT_FALSE(view->isGliding());
}

TEST_F(ScrollViewTest, ALockedViewNeitherScrollsNorGlides) {
    view->isLocked = true;
    touch("began", 80, 0);
    touch("moved", 20, 16);
    touch("ended", 20, 16);
    EXPECT_DOUBLE_EQ(view->scrollY(), 0);
    EXPECT_FALSE(view->isGliding());
}

// A row scrolled out of the view is hidden by its clip: a tap where it lies
// outside the view reaches what is behind, as a touch does.
TEST_F(ScrollViewTest, ATapReachesOnlyTheRowsTheViewShows) {
    auto behind = newRect(root.get(), 50, 150, 100, 100); // below the view, behind it
    int behindTaps = 0;
    behind->onTap = [&](TapEvent&) { return ++behindTaps, true; };
    root->insert(view); // the view in front
    auto row = newRect(view->content.get(), 50, 130, 100, 40); // y 110 to 150: under the view's bottom edge
    int rowTaps = 0;
    row->onTap = [&](TapEvent&) { return ++rowTaps, true; };

    runtime().tap(*root, {50, 120});
    EXPECT_EQ(rowTaps, 0) << "a row the view's clip hides took a tap";
    EXPECT_EQ(behindTaps, 1);

    view->scrollTo(40); // the row now lies at y 70 to 110
    runtime().tap(*root, {50, 80});
    EXPECT_EQ(rowTaps, 1);
    runtime().tap(*root, {50, 105}); // on the row's part past the view's edge
    EXPECT_EQ(rowTaps, 1);
    EXPECT_EQ(behindTaps, 2);
}

TEST_F(ScrollViewTest, TapsCloseInTimeAndPlaceCountUp) {
    struct Case { double x, y, t; int taps; };
    const Case cases[] = {{10, 10, 0, 1}, {12, 11, 100, 2}, {12, 11, 200, 3}, {80, 80, 250, 1}, {80, 80, 900, 1}};
    for (auto& c : cases) EXPECT_EQ(runtime().countTap(c.x, c.y, c.t), c.taps) << c.t;
}

} // namespace
