// Still and animated decor: how a record's box, scale, rotation, folder and
// name show, what a reused instance keeps, and how a pause, the day-time
// colour and the field's hide-all reach each kind.
#include <gtest/gtest.h>

#include "Script/Game/FakeWorld.h"
#include "Script/Game/FieldObjects/AnimatedObject.h"
#include "Script/Game/FieldObjects/Picture.h"
#include "Script/Game/Fields/FieldObjectManager.h"
#include "platform/Clock.h"
#include "platform/Transitions.h"

namespace {

using Script::Game::FieldObjectConfig;
using Script::Game::FieldObjects::AnimatedObject;
using Script::Game::FieldObjects::AnimatedObjectClass;
using Script::Game::FieldObjects::PictureImage;
using Script::Game::Fields::FieldObjectManager;

struct Decor : ::testing::Test {
    testworld::FakeWorld world;
    FieldObjectManager manager{world, nullptr, nullptr};
    // Still pictures go through the manager's own random-object class; animated-object is given
    // its class here.
    void SetUp() override { manager.setClass("animated-object", std::make_unique<AnimatedObjectClass>(world, nullptr)); }
    void TearDown() override { manager.removeAll(); }
    PictureImage* still(const std::string& name, FieldObjectConfig rec) {
        auto o = manager.addFieldObject("random-object", name, rec);
        // Null both for a refused add and for an object whose group is not a picture.
        return o ? dynamic_cast<PictureImage*>(o->group.get()) : nullptr;
    }
    AnimatedObject* animated(const std::string& name, FieldObjectConfig rec) {
        return dynamic_cast<AnimatedObject*>(manager.addFieldObject("animated-object", name, rec).get());
    }
    // Frames of the clock, the transitions and the sprites (a paused manager pauses its sprites).
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            auto& clock = platform::frameClock();
            // Carries on from where the shared clock stands, since a fresh start from 0 would turn
            // time back between tests in one run. It comes first because the transitions and
            // sprites are given its time.
            clock.setFrame(clock.frame() + 1);
            platform::transitions().update(clock.nowMs());
            platform::advanceSprites(clock.nowMs());
        }
    }
};

FieldObjectConfig box(double w, double h, FieldObjectConfig more = FieldObjectConfig::object()) {
    FieldObjectConfig rec = {{"x", 10}, {"y", 20}, {"width", w}, {"height", h}};
    // A {} in a case table makes a null value and not an empty object, and update() would throw on
    // it. Keys in more replace those of the plain box.
    if (more.is_object()) rec.update(more);
    return rec;
}

TEST_F(Decor, AStillPictureShowsByItsBoxFolderAndName) {
    struct Case {
        const char* what;
        std::string name;
        FieldObjectConfig more;
        bool night;
        double width, height, scale, alpha, blur;
        bool noOverlay;
    };
    // The first row is the plain case: box size, scale 1, full alpha, no blur. The two tree-shadow
    // rows share one record, so night alone brings the alpha from 1 to 0.4.
    const std::vector<Case> cases = {
        {"plain", "crate", {}, false, 200, 100, 1, 1, 0, false},
        {"half scale: built half size and shown at half", "crate", {{"scale", 50}}, false, 100, 50, 0.5, 1, 0, false},
        {"turned a quarter: width and height swap", "crate", {{"rotation", 90}}, false, 100, 200, 1, 1, 0, false},
        {"shadow at noon", "tree-shadow", {{"folder", "shadow"}}, false, 200, 100, 1, 1, 0, true},
        {"shadow at night", "tree-shadow", {{"folder", "shadow"}}, true, 200, 100, 1, 0.4, 0, true},
        {"slow parallax: light blur", "haze", {{"movementSpeed", 1.25}}, false, 200, 100, 1, 1, 1, false},
        {"fast parallax: blur at most 2", "haze", {{"movementSpeed", 3}}, false, 200, 100, 1, 1, 2, false},
        {"compositing covers its seams", "glow", {{"folder", "compositing"}}, false, 200, 100, 1.002, 1, 0, true},
        {"the sandman's shade", "sandman-sec11-asep", {}, false, 200, 100, 1, 0.4, 0, false},
        {"the throne room's shadow waits for the boss", "throne-room2-shadow", {}, false, 200, 100, 1, 0, 0, false},
        {"the throne room's third overlay too", "throne-room-comp3", {}, false, 200, 100, 1, 0, 0, false},
        {"the summit's colour wash", "summit1-saturations", {}, false, 200, 100, 40, 1, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Set before the add, since the alpha is checked as soon as the picture is shown.
        world.night = c.night;
        auto* img = still(c.name, box(200, 100, c.more));
        ASSERT_TRUE(img);
        EXPECT_DOUBLE_EQ(img->width(), c.width);
        EXPECT_DOUBLE_EQ(img->height(), c.height);
        EXPECT_NEAR(img->xScale, c.scale, 1e-12);
        EXPECT_NEAR(img->yScale, c.scale, 1e-12);
        EXPECT_DOUBLE_EQ(img->alpha, c.alpha);
        EXPECT_DOUBLE_EQ(img->filterAmount, c.blur);
        EXPECT_EQ(img->noOverlay, c.noOverlay);
        // The centre comes from the record's 200 by 100 and not from the built size: the
        // half-scale and the turned picture, both 100 wide, also sit at 110, 70.
        EXPECT_DOUBLE_EQ(img->x, 10 + 100) << "centred on the record's box";
        EXPECT_DOUBLE_EQ(img->y, 20 + 50);
        // Puts the picture back in the pool, from which the next row of the same name gets it. The
        // three crate rows therefore also check that size and scale are set anew: the half scale
        // must not linger into the turned one.
        manager.removeFieldObject(img);
    }
}

TEST_F(Decor, MirroringTurnsTheScaleRound) {
    auto* img = still("crate", box(20, 10, {{"flipH", true}, {"scale", 200}}));
    ASSERT_TRUE(img);
    // 200 percent gives 2, and flipH changes the sign across but not down.
    EXPECT_DOUBLE_EQ(img->xScale, -2);
    EXPECT_DOUBLE_EQ(img->yScale, 2);
}

TEST_F(Decor, AnimatedDecorPlaysTheSequenceItWasBuiltWithInEveryUse) {
    auto* cloth = animated("kota", box(44, 49, {{"sequence", "kain1"}}));
    ASSERT_TRUE(cloth);
    // The qualified name calls the platform sprite's own sequence(), whatever a derived class may
    // define under that name.
    EXPECT_EQ(cloth->sprite->platform::Sprite::sequence(), "kain1");
    EXPECT_TRUE(cloth->sprite->isPlaying());
    EXPECT_TRUE(cloth->sprite->isVisible);
    EXPECT_DOUBLE_EQ(cloth->sprite->x, 10 + 22);
    manager.removeFieldObject(cloth->group.get());
    EXPECT_FALSE(cloth->sprite->isVisible);
    // The pool hands the same instance to a record that asks for another sequence.
    auto* again = animated("kota", box(60, 70, {{"sequence", "kain-transparan"}}));
    ASSERT_EQ(again, cloth);
    EXPECT_EQ(again->sprite->platform::Sprite::sequence(), "kain1");
    // The sequence stays but the place is new: 10 plus half of 60.
    EXPECT_DOUBLE_EQ(again->sprite->x, 10 + 30);
}

TEST_F(Decor, APauseHoldsTheAnimationOnItsFrame) {
    auto* wheel = animated("kincir", box(128, 128, {{"sequence", "kincir"}}));
    ASSERT_TRUE(wheel);
    frames(20);
    manager.pause();
    // Read after pause(), so the frame compared is the one the pause held.
    const int held = wheel->sprite->frameIndex();
    frames(60);
    EXPECT_EQ(wheel->sprite->frameIndex(), held);
    manager.resume();
    // If this many frames made a whole loop of the animation, the index would be the same again
    // and the check would fail; mind this when changing the count.
    frames(20);
    EXPECT_NE(wheel->sprite->frameIndex(), held);
}

TEST_F(Decor, WaterFireAndTorchesAddTheirLightAndTheDarknessIsSoftened) {
    struct Case {
        std::string name, sequence;
        platform::BlendMode blend;
        double blur;
    };
    // The two meetpoint-flame rows differ in their sequence, which here decides between Add and
    // Normal.
    const std::vector<Case> cases = {
        {"water", "calm-water1", platform::BlendMode::Add, 0},
        {"partikel-api", "api-1", platform::BlendMode::Add, 0},
        {"bar", "bar", platform::BlendMode::Add, 0},
        {"meetpoint-flame", "torch", platform::BlendMode::Add, 0},
        {"meetpoint-flame", "flame", platform::BlendMode::Normal, 0},
        {"darknessdun", "dark", platform::BlendMode::Normal, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name + " " + c.sequence);
        auto* o = animated(c.name, box(32, 32, {{"sequence", c.sequence}}));
        ASSERT_TRUE(o);
        EXPECT_EQ(o->sprite->blendMode, c.blend);
        EXPECT_DOUBLE_EQ(o->sprite->filterAmount, c.blur);
        // Clears the pool too. With removeFieldObject() the torch, keeping the sequence it was
        // built with, would be handed to the flame row that follows under the same name.
        manager.removeAll();
    }
}

TEST_F(Decor, TheDayTimeColourAndHideAllReachOnlyWhatTakesThem) {
    auto* tinted = animated("kincir", box(128, 128, {{"sequence", "kincir"}}));
    auto* untinted = animated("bar", box(48, 32, {{"sequence", "bar"}, {"noOverlay", true}}));
    auto* crate = still("crate", box(20, 20));
    ASSERT_TRUE(tinted && untinted && crate);
    manager.setColorOverlay(0.5, 0.25, 0.75);
    EXPECT_DOUBLE_EQ(tinted->sprite->fill.r, 0.5);
    // noOverlay in the record keeps its fill at the plain 1.
    EXPECT_DOUBLE_EQ(untinted->sprite->fill.r, 1);
    EXPECT_DOUBLE_EQ(crate->fill.g, 0.25);
    manager.hideAll();
    EXPECT_FALSE(crate->isVisible);
    EXPECT_TRUE(tinted->sprite->isVisible) << "animated decor ignores hide-all";
    manager.showAll();
    EXPECT_TRUE(crate->isVisible);
}

TEST_F(Decor, AReusedPictureStartsUnfaded) {
    auto* img = still("crate", box(20, 20));
    ASSERT_TRUE(img);
    img->fadeOut();
    // Two fades are counted and no frame runs before the removal, so the fade is still pending
    // when the picture goes back to the pool.
    img->fadeOut();
    EXPECT_EQ(img->fadeCounter(), 2);
    manager.removeFieldObject(img);
    auto* again = still("crate", box(20, 20));
    ASSERT_EQ(again, img);
    EXPECT_EQ(again->fadeCounter(), 0);
    frames(40);
    EXPECT_DOUBLE_EQ(again->alpha, 1) << "the old fade no longer runs";
    // One fade out and in again ends where it began.
    again->fadeOut();
    // 40 frames let a fade finish: one fade out halves the alpha, and one fade in restores it.
    frames(40);
    EXPECT_NEAR(again->alpha, 0.5, 1e-9);
    again->fadeIn();
    frames(40);
    EXPECT_NEAR(again->alpha, 1, 1e-9);
}

} // namespace
