// A panel's kept bounds answer as a fresh measure does after each kind of change the
// measure reads: a change it misses leaves the camera steering round a panel that moved.
#include <gtest/gtest.h>

#include <functional>

#include "platform/Display.h"
#include "platform/KeptBounds.h"
#include "platform/PaintedOver.h"

using namespace platform;

namespace {

// The stage as a small tree: root holds hud, hud holds panel, and panel holds frame, clipped and
// label, with spot one level deeper in clipped. Members are built in the order they are declared,
// and each takes its parent from one before it, so the order must stay. The shared pointers keep a
// part alive after a case has removed it from its group.
struct Panel {
    std::shared_ptr<Group> root = newGroup(), hud = newGroup(root.get()), panel = newGroup(hud.get());
    std::shared_ptr<Rect> frame = newRect(panel.get(), 60, 30, 120, 60);
    std::shared_ptr<Group> clipped = newContainer(panel.get(), 40, 20);
    std::shared_ptr<Circle> spot = newCircle(clipped.get(), 0, 0, 8);
    std::shared_ptr<Text> label = newText(panel.get(), "HP", 20, 70, "", 14);
};

// Compares the coordinates exactly, with no tolerance: a kept answer has to be the very numbers
// that a fresh measure gives.
void expectSame(const Bounds& kept, const Bounds& fresh) {
    EXPECT_EQ(kept.empty, fresh.empty);
    // Two empty bounds count as equal whatever their coordinates hold. If just one is empty, the
    // line above has already failed and the coordinates would add noise.
    if (kept.empty || fresh.empty) return;
    EXPECT_EQ(kept.xMin, fresh.xMin);
    EXPECT_EQ(kept.yMin, fresh.yMin);
    EXPECT_EQ(kept.xMax, fresh.xMax);
    EXPECT_EQ(kept.yMax, fresh.yMax);
}

// Each case measures once to fill the keep, makes one change, then asks twice more. The second
// answer must notice the change and the third must hold with nothing new to notice.
TEST(KeptShownBounds, AnswersAsAFreshMeasureAfterEachChange) {
    struct Case {
        const char* what;
        std::function<void(Panel&)> change;
    };
    // Several cases change the HUD or the root and leave the panel itself alone: its bounds depend
    // on the place, scale, alpha and visibility of the groups above it, so the keep has to watch
    // those too.
    const Case cases[] = {
        {"nothing", [](Panel&) {}},
        {"the frame moved", [](Panel& p) { p.frame->x += 300; }},
        {"the frame grew", [](Panel& p) { p.frame->setWidth(400); }},
        {"the frame's anchor", [](Panel& p) { p.frame->anchorX = 0; }},
        {"the HUD slid in", [](Panel& p) { p.hud->y -= 50; }},
        {"the stage scaled", [](Panel& p) { p.root->xScale = 2; }},
        {"the panel turned", [](Panel& p) { p.panel->rotation = 30; }},
        {"the frame faded out", [](Panel& p) { p.frame->alpha = 0.01; }},
        {"the HUD faded out", [](Panel& p) { p.hud->alpha = 0.01; }},
        {"the panel hidden", [](Panel& p) { p.panel->isVisible = false; }},
        {"the HUD hidden", [](Panel& p) { p.hud->isVisible = false; }},
        {"the frame hidden", [](Panel& p) { p.frame->isVisible = false; }},
        {"a longer label", [](Panel& p) { p.label->text = "HP 100000 / 100000 and more"; }},
        {"a bigger label", [](Panel& p) { p.label->fontSize = 40; }},
        {"a label given a width", [](Panel& p) { p.label->wrapWidth = 500; }},
        {"a spot out of the clip", [](Panel& p) { p.spot->x = 200; }},
        {"the clip widened", [](Panel& p) { p.clipped->clipRect.xMax += 300; }},
        {"a child added", [](Panel& p) { newRect(p.panel.get(), -200, -200, 10, 10); }},
        {"a child removed", [](Panel& p) { p.frame->removeSelf(); }},
        {"a child moved to another group", [](Panel& p) { p.root->insert(p.frame); }},
        {"the panel moved to another parent", [](Panel& p) { p.root->insert(p.panel); }},
        {"every child gone", [](Panel& p) { p.panel->removeAll(); }},
        {"a child swapped for a new one", [](Panel& p) {
             // Removing one child and adding another leaves the panel with three, as before, so a
             // check on the number of children would miss this change.
             p.frame->removeSelf();
             newRect(p.panel.get(), -200, -200, 10, 10);
         }},
        {"a child brought to the front", [](Panel& p) { p.frame->toFront(); }},
        {"a spot swapped in the window", [](Panel& p) {
             // The same swap one level down: the window has one child before and one after, and
             // the panel's own list of children does not change at all.
             p.spot->removeSelf();
             newCircle(p.clipped.get(), 300, 0, 8);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new panel and a new keep for each case, so that one change cannot hide or add to
        // another.
        Panel p;
        p.hud->x = 10;
        KeptShownBounds kept;
        // This first call has to come before the change: without it the keep would have nothing
        // stale to give away, and the next comparison would prove nothing.
        expectSame(kept.of(*p.panel), shownBounds(*p.panel));
        c.change(p);
        expectSame(kept.of(*p.panel), shownBounds(*p.panel));
        // Asked again with nothing changed: the kept answer.
        expectSame(kept.of(*p.panel), shownBounds(*p.panel));
    }
}

// A window that clips, inside the panel's frame (a minimap's): its spots measured again alone
// as they move, the window and the frame around them as they change. Then a change of parts
// alone (a spot moved, unless the case says otherwise), each part reached by the alpha of its
// groups times its own.
TEST(KeptShownBounds, AClippingWindowInsideTheFrameAnswersAsAFreshMeasureAfterEachChange) {
    struct Case {
        const char* what;
        std::function<void(Panel&)> change;
        // A case that lists two items gets this default, a small move of the spot, as its second
        // change.
        std::function<void(Panel&)> then = [](Panel& p) { p.spot->x += 3; };
    };
    // The frame's alpha counts as the product 0.5 * 0.15 = 0.075. When a case then sets the frame
    // to 0.08, the product falls to 0.04 although 0.08 alone is above 0.075, so a look at the
    // frame's own alpha would not tell that it has faded out.
    auto halfFaded = [](Panel& p) {
        p.hud->alpha = 0.5;
        p.frame->alpha = 0.15;
    };
    const Case cases[] = {
        {"a spot moved in the window", [](Panel& p) { p.spot->x += 7; }},
        {"a spot added to the window", [](Panel& p) { newCircle(p.clipped.get(), 500, 500, 4); }},
        {"the window moved out of the frame", [](Panel& p) { p.clipped->x = 400; }},
        {"the window's clip widened past the frame", [](Panel& p) { p.clipped->clipRect.xMax += 300; }},
        {"the frame shrunk off the window", [](Panel& p) { p.frame->setWidth(20); }},
        {"the frame hidden", [](Panel& p) { p.frame->isVisible = false; }},
        {"the label grew past the frame", [](Panel& p) { p.label->text = "a long line that runs past the frame"; }},
        {"the HUD half faded, then the frame faded past the least alpha", halfFaded,
         [](Panel& p) { p.frame->alpha = 0.08; }},
        {"the HUD half faded, then the frame and the label changed together", halfFaded,
         [](Panel& p) {
             // Two direct children of the panel change between two measures, so finding the first
             // must not end the search for others.
             p.frame->x -= 90;
             p.label->text = "HP 100000 / 100000 and more";
         }},
        {"the HUD half faded, then a spot and the frame moved together", halfFaded,
         [](Panel& p) {
             // Here the two changes lie at different depths, one inside the window and one beside
             // it, and a single measure has to take in both.
             p.spot->x += 5;
             p.frame->y += 400;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Panel p;
        // The window gets the frame's own position, 60 and 30, so its 40 by 20 area lies within
        // the 120 by 60 frame until a case moves or resizes something.
        p.clipped->x = 60;
        p.clipped->y = 30;
        KeptShownBounds kept;
        expectSame(kept.of(*p.panel), shownBounds(*p.panel));
        c.change(p);
        // Besides checking the first change, this call brings the keep up to date, so the second
        // change is tested against a keep that has already been refreshed once.
        expectSame(kept.of(*p.panel), shownBounds(*p.panel));
        c.then(p);
        expectSame(kept.of(*p.panel), shownBounds(*p.panel));
    }
}

// A window hidden when first measured: its spots were never met, and show when it does.
TEST(KeptShownBounds, AWindowHiddenAtTheFirstMeasureShowsItsSpotsWhenShown) {
    Panel p;
    p.clipped->x = 60;
    // The wider clip makes room for the spot at x 300, which the window would otherwise cut away,
    // leaving nothing to tell a missed spot by.
    p.clipped->clipRect.xMax += 400;
    p.spot->x = 300;
    p.clipped->isVisible = false;
    KeptShownBounds kept;
    expectSame(kept.of(*p.panel), shownBounds(*p.panel));
    p.clipped->isVisible = true;
    expectSame(kept.of(*p.panel), shownBounds(*p.panel));
    // The comparison above would also pass if both measures missed the spot. Its centre stands at
    // 60 + 300 = 360, while the frame, 120 wide and placed at 60, cannot reach 300, so a right
    // edge past 300 comes from the spot.
    EXPECT_GT(kept.of(*p.panel).xMax, 300);
}

TEST(KeptShownBounds, AFadedPanelShowsAgainWhenItsAlphaReturns) {
    Panel p;
    KeptShownBounds kept;
    // A copy by value, so the later calls on kept cannot alter what the last comparison expects.
    const Bounds before = kept.of(*p.panel);
    p.panel->alpha = 0;
    EXPECT_TRUE(kept.of(*p.panel).empty);
    p.panel->alpha = 1;
    // Compared with the bounds from before the fade, not with a fresh measure: the empty answer
    // given in between must leave no trace.
    expectSame(kept.of(*p.panel), before);
    // A stricter alpha is measured anew: nothing shows above full alpha.
    EXPECT_TRUE(kept.of(*p.panel, 2).empty);
}

// A part hidden or faded past the least alpha counts only by its look while it stays so: what
// else of it changes meanwhile is read when it shows again. A part that only fades and stays
// shown keeps its bounds.
TEST(KeptShownBounds, APartChangedWhileItDoesNotShowIsMeasuredWhereItStandsWhenItShows) {
    struct Case {
        const char* what;
        // The steps run in this order on one panel, and the bounds are compared after each.
        std::function<void(Panel&)> hide, change, show;
    };
    const Case cases[] = {
        {"the frame hidden, moved", [](Panel& p) { p.frame->isVisible = false; }, [](Panel& p) { p.frame->x += 300; },
         [](Panel& p) { p.frame->isVisible = true; }},
        {"the frame hidden, shown as it was", [](Panel& p) { p.frame->isVisible = false; }, [](Panel&) {},
         [](Panel& p) { p.frame->isVisible = true; }},
        {"the frame faded out, grown", [](Panel& p) { p.frame->alpha = 0.01; }, [](Panel& p) { p.frame->setWidth(500); },
         [](Panel& p) { p.frame->alpha = 1; }},
        {"the label hidden, made longer", [](Panel& p) { p.label->isVisible = false; },
         [](Panel& p) { p.label->text = "HP 100000 / 100000 and more"; }, [](Panel& p) { p.label->isVisible = true; }},
        {"the window hidden, moved", [](Panel& p) { p.clipped->isVisible = false; }, [](Panel& p) { p.clipped->x = 400; },
         [](Panel& p) { p.clipped->isVisible = true; }},
        {"the window faded out, its spot moved", [](Panel& p) { p.clipped->alpha = 0.01; },
         [](Panel& p) { p.spot->y = -300; }, [](Panel& p) { p.clipped->alpha = 1; }},
        {"the spot hidden, turned and scaled", [](Panel& p) { p.spot->isVisible = false; },
         [](Panel& p) {
             // The scale stretches the radius from 8 to 72 along the spot's own x, and the turn
             // tilts that stretch, so bounds kept from before it was hidden would be plainly
             // wrong.
             p.spot->rotation = 45;
             p.spot->xScale = 9;
         },
         [](Panel& p) { p.spot->isVisible = true; }},
        {"the frame half faded, moved while shown", [](Panel& p) { p.frame->alpha = 0.5; },
         [](Panel& p) { p.frame->y -= 200; }, [](Panel& p) { p.frame->alpha = 0.7; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Panel p;
        // Widens the clip so that a changed spot or window is not simply cut back to the old right
        // edge.
        p.clipped->clipRect.xMax += 400;
        KeptShownBounds kept;
        expectSame(kept.of(*p.panel), shownBounds(*p.panel));
        // Measuring after the hide step makes the keep record the part as not shown before it
        // changes. A change to a hidden part leaves the bounds as they were, so a stale position
        // comes to light at the show step.
        for (const auto* step : {&c.hide, &c.change, &c.show}) {
            (*step)(p);
            expectSame(kept.of(*p.panel), shownBounds(*p.panel));
        }
    }
}

} // namespace
