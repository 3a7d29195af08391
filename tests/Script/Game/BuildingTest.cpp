/*
 * Checks how a picture record becomes a building on screen: its size, place, blur, fades and tint.
 * record() gives a 200 by 80 base that the tests vary, and runTransitions moves the fades on by
 * hand, without real time. The transitions are shared by the whole process, so the fade test
 * clears them first.
 */
#include <gtest/gtest.h>

#include "Script/Game/Building.h"
#include "platform/Clock.h"
#include "platform/Transitions.h"

using Script::Game::Building;
using Script::Game::Fields::PictureRecord;

namespace {

PictureRecord record(double scale = 100, double rotation = 0) {
    PictureRecord r;
    r.name = "rumah";
    r.x = 100;
    r.y = 50;
    r.width = 200;
    r.height = 80;
    r.scale = scale;
    r.rotation = rotation;
    return r;
}

// Steps by 16 ms, so 600 ms takes 38 steps and ends at 608. The time is passed by reference and
// runs on over several calls.
void runTransitions(double& now, double ms) {
    for (double t = 0; t < ms; t += 16) {
        now += 16;
        platform::transitions().update(now);
    }
}

TEST(Building, ScaleIsAppliedToTheBoxAndAgainToThePicture) {
    platform::Group layer;
    Building b(record(50), &layer);
    EXPECT_DOUBLE_EQ(b.img->width(), 100);
    EXPECT_DOUBLE_EQ(b.img->height(), 40);
    EXPECT_DOUBLE_EQ(b.img->xScale, 0.5); // drawn at a quarter of the record's size
    // The picture is placed by its centre: 100 + 100 / 2 = 150 across and 50 + 40 / 2 = 70 down,
    // from the scaled box.
    EXPECT_DOUBLE_EQ(b.img->x, 150);
    EXPECT_DOUBLE_EQ(b.img->y, 70);
    Building turned(record(100, 90), &layer);
    // A quarter turn swaps the sides of the box, 200 by 80 becoming 80 by 200.
    EXPECT_DOUBLE_EQ(turned.img->width(), 80);
    EXPECT_DOUBLE_EQ(turned.img->height(), 200);
    auto r = record();
    r.relativeY = 70;
    Building deep(r, &layer);
    EXPECT_DOUBLE_EQ(*deep.img->relativeY, 30);
}

TEST(Building, FarForegroundIsBlurredUpToACap) {
    platform::Group layer;
    struct Case {
        double speed, blur;
    } cases[] = {{1.2, 0.8}, {1.9, 2}};
    // A speed 0.2 above 1 gives 0.8. At that rate 1.9 would give 3.6, so the second case shows the
    // cap of 2.
    for (auto c : cases) {
        auto r = record();
        r.movementSpeed = c.speed;
        Building b(r, &layer);
        EXPECT_EQ(b.img->filter, "blur");
        EXPECT_NEAR(b.img->filterAmount, c.blur, 1e-9);
    }
}

TEST(Building, OverlappingFadesDimOnceAndAnEarlyFadeInCountsBelowZero) {
    platform::transitions().cancelAll();
    platform::Group layer;
    Building b(record(), &layer);
    double now = 0;
    b.fadeOut();
    // Two fade-outs are now open. The first fade-in closes one and the picture stays at 0.3; the
    // second closes the other and brings it back to 1.
    b.fadeOut();
    runTransitions(now, 600);
    EXPECT_NEAR(b.img->alpha, 0.3, 1e-9);
    b.fadeIn();
    runTransitions(now, 600);
    EXPECT_NEAR(b.img->alpha, 0.3, 1e-9);
    b.fadeIn();
    runTransitions(now, 600);
    EXPECT_NEAR(b.img->alpha, 1, 1e-9);
    b.fadeIn(); // no open fade-out: -1
    b.fadeOut(); // back to 0 without dimming
    runTransitions(now, 600);
    EXPECT_EQ(b.fadeCounter(), 0);
    EXPECT_NEAR(b.img->alpha, 1, 1e-9);
}

TEST(Building, NoOverlayKeepsItsColours) {
    platform::Group layer;
    auto r = record();
    r.noOverlay = true;
    Building b(r, &layer);
    b.setColorOverlay(0.2, 0.2, 0.4);
    EXPECT_DOUBLE_EQ(b.img->fill.r, 1);
    Building tinted(record(), &layer);
    tinted.setColorOverlay(0.2, 0.2, 0.4);
    EXPECT_DOUBLE_EQ(tinted.img->fill.b, 0.4);
}

} // namespace
