// Whether anything the renderer paints later covers a point of an object: what tells a
// line a player cannot read from one on top.
#include <gtest/gtest.h>

#include "platform/Display.h"
#include "platform/PaintedOver.h"

using namespace platform;

namespace {

TEST(PaintedOver, OnlyAVisibleCoverPaintedLaterOverThePointCounts) {
    struct Case {
        const char* what;
        bool veilAfter;     // the veil comes after the box in the tree
        bool visible;       // the veil's own visibility
        double alpha;       // the veil's alpha
        double groupAlpha;  // the alpha of the group that holds the veil
        bool hasFill;
        double veilX;       // the veil's centre; the box's middle is at 100, 100
        const char* found;
        double clipTop = 0; // the veil's group clips to y from here down by 40 (0: no clip)
        BlendMode blend = BlendMode::Normal;
    };
    const Case cases[] = {
        {"a veil over the box", true, true, 0.6, 1, true, 100, "veil"},
        {"the veil painted before the box", false, true, 0.6, 1, true, 100, ""},
        {"a hidden veil", true, false, 0.6, 1, true, 100, ""},
        {"a faint veil", true, true, 0.1, 1, true, 100, ""},
        {"a veil in a faded group", true, true, 0.6, 0.2, true, 100, ""},
        {"an outline with no fill", true, true, 1, 1, false, 100, ""},
        {"a veil beside the box", true, true, 1, 1, true, 400, ""},
        {"a veil its group clips away from the box", true, true, 1, 1, true, 100, "", 150},
        {"a veil its group's clip keeps over the box", true, true, 1, 1, true, 100, "veil", 80},
        {"a night's shade multiplied over the scene", true, true, 1, 1, true, 100, "", 0, BlendMode::Multiply},
        {"a lamp's glow added over the scene", true, true, 1, 1, true, 100, "", 0, BlendMode::Add},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto root = newGroup();
        auto menu = newGroup();
        auto veil = newRect(menu.get(), c.veilX, 100, 100, 100);
        veil->name = "veil";
        veil->isVisible = c.visible;
        veil->alpha = c.alpha;
        veil->hasFill = c.hasFill;
        veil->blendMode = c.blend;
        menu->alpha = c.groupAlpha;
        if (c.clipTop > 0) {
            menu->clips = true;
            menu->clipRect.add(Point{0, c.clipTop});
            menu->clipRect.add(Point{300, c.clipTop + 40});
        }
        auto dialog = newGroup();
        auto box = newRect(dialog.get(), 100, 100, 200, 60);
        box->name = "dialog-box";
        if (c.veilAfter) {
            root->insert(dialog);
            root->insert(menu);
        } else {
            root->insert(menu);
            root->insert(dialog);
        }
        EXPECT_EQ(paintedOver(*dialog, {100, 100}), c.found);
        // The box's own picture never covers it.
        EXPECT_EQ(paintedOver(*box, {100, 100}), c.veilAfter ? c.found : "");
    }
}

} // namespace

// Where an object shows: its drawn parts only, inside its clip, none while it or a parent is hidden.
TEST(ShownBounds, CountsOnlyThePartsThatShow) {
    auto root = newGroup();
    auto panel = newGroup(root.get());
    auto frame = newRect(panel.get(), 100, 50, 80, 40);    // 60..140 x 30..70
    auto hidden = newRect(panel.get(), 400, 300, 50, 50);  // hidden: counts nothing
    hidden->isVisible = false;
    auto clear = newRect(panel.get(), 0, 0, 20, 20);       // faded out: counts nothing
    clear->alpha = 0;
    Bounds b = shownBounds(*panel);
    ASSERT_FALSE(b.empty);
    EXPECT_DOUBLE_EQ(b.xMin, 60);
    EXPECT_DOUBLE_EQ(b.xMax, 140);
    EXPECT_DOUBLE_EQ(b.yMin, 30);
    EXPECT_DOUBLE_EQ(b.yMax, 70);
    panel->clips = true;
    panel->clipRect.add(Point{0, 0});
    panel->clipRect.add(Point{100, 100});
    b = shownBounds(*panel);
    EXPECT_DOUBLE_EQ(b.xMax, 100) << "the clip cuts what shows";
    root->alpha = 0;
    EXPECT_TRUE(shownBounds(*panel).empty) << "a faded parent shows nothing of it";
}
