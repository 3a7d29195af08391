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
    };
    const Case cases[] = {
        {"a veil over the box", true, true, 0.6, 1, true, 100, "veil"},
        {"the veil painted before the box", false, true, 0.6, 1, true, 100, ""},
        {"a hidden veil", true, false, 0.6, 1, true, 100, ""},
        {"a faint veil", true, true, 0.1, 1, true, 100, ""},
        {"a veil in a faded group", true, true, 0.6, 0.2, true, 100, ""},
        {"an outline with no fill", true, true, 1, 1, false, 100, ""},
        {"a veil beside the box", true, true, 1, 1, true, 400, ""},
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
        menu->alpha = c.groupAlpha;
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
