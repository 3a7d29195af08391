#include "Script/Game/Fields/Camera.h"

#include <cmath>

#include <gtest/gtest.h>

#include "Script/Tools/BonefxWrapper.h"
#include "Script/Tools/Utils.h"
#include "platform/Clock.h"
#include "platform/Random.h"
#include "platform/Timers.h"
#include "platform/Transitions.h"

using Script::Game::Fields::Camera;
using Script::Game::Fields::Followable;
using Script::Game::Fields::ParallaxInfo;
using Script::Game::Fields::SectionRect;
using Script::Game::Fields::SceneKind;
namespace Utils = Script::Tools::Utils;

namespace {

struct Walker : Followable {
    double x = 0, y = 0;
    std::optional<double> speed;
    std::shared_ptr<platform::DisplayObject> body = platform::newGroup();
    double getX() const override { return x; }
    double getY() const override { return y; }
    std::optional<double> maxSpeed() const override { return speed; }
    std::shared_ptr<platform::DisplayObject> group() const override { return body; }
};

struct CameraTest : ::testing::Test {
    std::shared_ptr<platform::Group> field = platform::newGroup();
    std::shared_ptr<platform::Rect> back = platform::newRect(nullptr, 240, 160, 480, 320);
    std::shared_ptr<platform::Rect> front = platform::newRect(nullptr, 240, 160, 480, 320);
    std::shared_ptr<platform::Group> filter = platform::newGroup();
    std::shared_ptr<Walker> player = std::make_shared<Walker>();
    SectionRect section{0, 0, 1000, 800};
    SceneKind type = SceneKind::Battle;
    std::string sectionId = "1";
    platform::EventBus bus;
    std::unique_ptr<Camera> camera;
    double now = 0;

    void SetUp() override {
        platform::frameClock().reset();
        back->alpha = front->alpha = 0;
        Camera::Host host;
        host.field = field;
        host.sceneType = [this] { return type; };
        host.section = [this] { return sectionId; };
        host.sectionData = [this] { return std::optional<SectionRect>(section); };
        host.player = [this] { return std::weak_ptr<Followable>(player); };
        host.backScene = back;
        host.frontScene = front;
        host.filterScene = filter;
        host.bus = &bus;
        camera = std::make_unique<Camera>(std::move(host));
    }
    void TearDown() override {
        camera.reset();
        Utils::destroyAllTasks();
        platform::timers().cancelAll();
        platform::transitions().cancelAll();
        platform::rng().clearSequence();
        platform::frameClock().reset();
    }
    // One frame: the order of the frame loop (timers, transitions, then the camera).
    void frame(double step = 1000.0 / 60) {
        now += step;
        platform::frameClock().setNow(now, 0);
        platform::timers().update(now);
        platform::transitions().update(now);
        camera->enterFrame({now, 0, step});
    }
    void advance(double ms, double step = 1000.0 / 60) {
        for (double end = now + ms - 1e-9; now < end;) frame(std::min(step, end + 1e-9 - now));
    }
    std::pair<double, double> fieldPos() const { return {field->x, field->y}; }
};

TEST_F(CameraTest, TheGoalIsClampedToTheBoundsAndCentredOnNarrowSections) {
    camera->update();
    struct Case {
        SectionRect rect;
        double x, y, fx, fy;
    } cases[] = {
        {{0, 0, 1000, 800}, 500, 400, 240 - 500, 160 - 400},  // inside
        {{0, 0, 1000, 800}, 10, 10, 0, 0},                    // left of the limit: the limit
        {{0, 0, 1000, 800}, 2000, 2000, 480 - 1000, 320 - 800}, // beyond the far limits
        {{100, 50, 300, 200}, 900, -40, 240 - 250, 160 - 150}, // narrower than the screen: centred
    };
    for (auto& c : cases) {
        section = c.rect;
        camera->update();
        auto [fx, fy] = camera->countTarget(c.x, c.y);
        EXPECT_DOUBLE_EQ(fx, c.fx) << c.x;
        EXPECT_DOUBLE_EQ(fy, c.fy) << c.y;
    }
}

TEST_F(CameraTest, FollowingGlidesAFractionOfTheGapEachFrameAndNeverOvershoots) {
    player->x = 300;
    player->y = 200;
    camera->chaseCharacter(); // the field's player by default
    EXPECT_EQ(camera->targetKind, Camera::TargetKind::Object);
    EXPECT_DOUBLE_EQ(field->x, 240 - 300); // the update snaps onto it
    player->x = 600;
    double gap = (240 - 600) - field->x;
    frame();
    frame();
    double closed = (field->x - (240 - 300)) / gap;
    EXPECT_NEAR(closed, 1000.0 / 60 * 100 / 80000, 0.002); // about 2 % at speed 100
    for (int i = 0; i < 2000; ++i) frame();
    EXPECT_GE(field->x, 240 - 600 - 1e-9);
    EXPECT_LE(field->x - (240 - 600), 1.0);

    player->speed = 0; // a creature standing still in its speed holds the view
    player->x = 700;
    double before = field->x;
    advance(1000);
    EXPECT_DOUBLE_EQ(field->x, before);
}

TEST_F(CameraTest, AGapBelowOneUnitMovesOnlyWhenItIsNegative) {
    camera->update();
    camera->setPosition(500, 400);
    camera->pan(500, 400, std::nullopt, false);
    field->x = camera->targetX - 0.5; // the goal lies 0.5 to the right
    frame();
    EXPECT_FALSE(camera->moveTransition);
    field->x = camera->targetX + 0.5; // 0.5 to the left: floor gives -1
    frame();
    EXPECT_TRUE(camera->moveTransition);
}

TEST_F(CameraTest, PanCompletesOnArrivalAndReleasesItsTask) {
    camera->update();
    camera->setPosition(500, 400);
    bool arrived = false;
    Utils::runCoroutine([&] {
        camera->pan(10, 10, 300); // left of the limit: completes at the limit
        arrived = true;
    });
    EXPECT_FALSE(arrived);
    advance(5000);
    EXPECT_TRUE(arrived);
    EXPECT_NEAR(field->x, 0, 1);
    EXPECT_NEAR(field->y, 0, 1);

    // A pan to the point already shown completes on the next frame.
    arrived = false;
    Utils::runCoroutine([&] {
        camera->pan(camera->getPosition().first, camera->getPosition().second);
        arrived = true;
    });
    frame();
    EXPECT_TRUE(arrived);

    // Without waiting the call returns and the view still glides.
    camera->pan(900, 700, 100, false);
    double x0 = field->x;
    advance(200);
    EXPECT_LT(field->x, x0);
}

TEST_F(CameraTest, SetPositionStopsFollowingAndARemovedCreatureIsDropped) {
    camera->chaseCharacter(player);
    camera->setPosition(500, 400);
    auto pos = fieldPos();
    player->x = 900;
    advance(500);
    EXPECT_EQ(fieldPos(), pos);

    camera->chaseCharacter(player);
    player->body.reset(); // the creature was removed
    frame();
    EXPECT_EQ(camera->targetKind, Camera::TargetKind::None);
}

TEST_F(CameraTest, ScreenBandsAndTheHorizontalBorder) {
    camera->update();
    camera->setPosition(240, 160); // field at 0, 0
    struct Case {
        double x;
        std::optional<std::string> where;
    } cases[] = {{10, "corner"},  {96, std::nullopt}, {95, "corner"}, {240, "center"}, {192, std::nullopt},
                 {400, "corner"}, {480, std::nullopt}, {-5, std::nullopt}};
    for (auto& c : cases) EXPECT_EQ(camera->positionOf(c.x, 0), c.where) << c.x;

    auto box = platform::newRect(nullptr, 0, 0, 40, 40);
    box->x = 500;
    box->y = 0; // the top edge does not count
    EXPECT_EQ(camera->isOnBorder(*box), std::nullopt);
    box->x = 15;
    EXPECT_EQ(camera->isOnBorder(*box), "border");
    box->x = 990;
    EXPECT_EQ(camera->isOnBorder(*box), "border");
}

TEST_F(CameraTest, ParallaxObjectsLineUpAtTheirReferencePoint) {
    camera->update();
    auto layer = platform::newGroup();
    auto still = platform::newRect(layer.get(), 0, 0, 10, 10);
    auto near = platform::newRect(layer.get(), 0, 0, 10, 10);
    auto other = platform::newRect(layer.get(), 0, 0, 10, 10);
    other->x = 77;
    camera->setParallaxInfo(still, {500, 400, 1, "1", false, {}, {}});
    camera->setParallaxInfo(near, {500, 400, 1.5, "1", false, {}, {}});
    camera->setParallaxInfo(other, {500, 400, 1.5, "2", false, {}, {}});
    camera->setPosition(400, 400); // the reference (the middle, 500) lies 100 right of the view centre
    camera->paralaxPosition(*layer, true);
    EXPECT_DOUBLE_EQ(still->x, 500);
    EXPECT_DOUBLE_EQ(near->x, 550);
    EXPECT_DOUBLE_EQ(near->y, 400);
    EXPECT_DOUBLE_EQ(other->x, 77); // another section
    EXPECT_DOUBLE_EQ(*camera->lastCameraX, 400);
}

TEST_F(CameraTest, VibrateGivesNineJoltsOfTenUnitsAndIsBackExactlyAt100ms) {
    camera->update();
    camera->setPosition(500, 400);
    auto p = fieldPos();
    camera->vibrate(100);
    int jolts = 0;
    std::pair<double, double> last = p;
    for (int ms = 1; ms <= 99; ++ms) {
        frame(1);
        if (fieldPos() != last) {
            ++jolts;
            double d = std::hypot(field->x - p.first, field->y - p.second);
            EXPECT_NEAR(d, 10, 1e-9) << "at " << ms << " ms";
            last = fieldPos();
        }
    }
    EXPECT_EQ(jolts, 9);
    EXPECT_NE(fieldPos(), p);
    frame(1);
    EXPECT_EQ(fieldPos(), p);
    EXPECT_FALSE(camera->vibrateTimer);
}

TEST_F(CameraTest, ShakeLengthsAndWhatEndsAShake) {
    camera->update();
    camera->setPosition(500, 400);
    auto p = fieldPos();
    camera->vibrate(15); // its only tick puts the view back
    advance(30, 1);
    EXPECT_EQ(fieldPos(), p);
    EXPECT_FALSE(camera->vibrateTimer);

    camera->vibrate(0); // until stopped
    camera->vibrate(100); // ignored: the running shake keeps its length
    advance(500, 1);
    EXPECT_TRUE(camera->vibrateTimer);
    camera->stopVibrate();
    auto stopped = fieldPos();
    advance(100, 1);
    EXPECT_EQ(fieldPos(), stopped);
    EXPECT_EQ(camera->targetKind, Camera::TargetKind::None); // follows nothing

    camera->chaseCharacter(player);
    camera->vibrate(5);
    advance(50, 1);
    camera->setPosition(500, 400); // a jump ends it
    EXPECT_FALSE(camera->vibrateTimer);
}

TEST_F(CameraTest, AShakeDuringAWaitingPanDoesNotLeaveTheTaskHanging) {
    camera->update();
    camera->setPosition(300, 300);
    bool arrived = false;
    Utils::runCoroutine([&] {
        camera->pan(700, 500, 300);
        arrived = true;
    });
    advance(50);
    camera->vibrate(100);
    advance(5000);
    EXPECT_TRUE(arrived);
    auto [cx, cy] = camera->getPosition();
    EXPECT_NEAR(cx, 700, 1.5); // the pan resumed to its own goal
    EXPECT_NEAR(cy, 500, 1.5);

    arrived = false;
    Utils::runCoroutine([&] {
        camera->pan(300, 300, 300);
        arrived = true;
    });
    camera->vibrate(0);
    advance(100, 1);
    camera->stopVibrate(); // the pan is given up; its task goes on
    EXPECT_TRUE(arrived);
}

TEST_F(CameraTest, FadeOutToBlackCoversEverythingInOneSecondAndWaits) {
    bool done = false;
    Utils::runCoroutine([&] {
        camera->fadeOutToBlack();
        done = true;
    });
    EXPECT_EQ(front->fill.r, 0);
    advance(500);
    EXPECT_NEAR(front->alpha, 0.5, 0.02);
    EXPECT_FALSE(camera->alreadyCovered());
    EXPECT_FALSE(done);
    advance(490);
    EXPECT_FALSE(done);
    advance(20);
    EXPECT_TRUE(done);
    EXPECT_EQ(front->alpha, 1);
    EXPECT_TRUE(camera->alreadyCovered());
    EXPECT_EQ(back->alpha, 0); // the HUD cover is the front one
    camera->removeBlackScreen();
    EXPECT_EQ(front->alpha, 0);
}

TEST_F(CameraTest, FadesStartFromTheirFullColourAndDoNotWaitWhenAskedNotTo) {
    camera->fadeOut("white", 60, false);
    EXPECT_EQ(back->fill.r, 1);
    advance(70);
    EXPECT_EQ(back->alpha, 1);
    camera->cancelFadeInTransition();
    EXPECT_EQ(back->alpha, 0);
    camera->fadeIn("black", 400, false); // from transparent: jumps to opaque first
    EXPECT_EQ(back->alpha, 1);
    EXPECT_EQ(back->fill.r, 0);
    advance(200);
    EXPECT_NEAR(back->alpha, 0.5, 0.05);
    camera->pause();
    advance(1000);
    EXPECT_NEAR(back->alpha, 0.5, 0.05);
    camera->resume();
    advance(250);
    EXPECT_EQ(back->alpha, 0);
    EXPECT_TRUE(camera->fadeTrans.empty());
}

TEST_F(CameraTest, CriticalZoomPulsesToItsPeakAndBackWithTheOverlay) {
    camera->update();
    camera->criticalHitZoom(); // nothing followed: ignored
    EXPECT_FALSE(camera->zoomLayer->isVisible);
    player->x = 500;
    player->y = 400;
    camera->chaseCharacter(player);
    bus.dispatchEvent("criticalHitZoom");
    EXPECT_TRUE(camera->zoomLayer->isVisible);
    double peak = 1;
    for (int ms = 0; ms < 250; ++ms) {
        frame(1);
        peak = std::max(peak, camera->zoom);
    }
    EXPECT_DOUBLE_EQ(peak, Camera::CRITICAL_HIT_ZOOM);
    EXPECT_EQ(camera->zoom, 1);
    EXPECT_EQ(field->xScale, 1);
    EXPECT_FALSE(camera->zoomLayer->isVisible);
}

TEST_F(CameraTest, SummonFlashFadesAndHides) {
    camera->djinnSummon();
    EXPECT_TRUE(camera->summonLayer->isVisible);
    EXPECT_EQ(camera->summonLayer->alpha, 1);
    advance(220);
    EXPECT_FALSE(camera->summonLayer->isVisible);
    EXPECT_FALSE(camera->summonTrans);
}

TEST_F(CameraTest, WeatherLayersAreBuiltOnceAndRemoved) {
    camera->weatherEffect("snowstorm");
    ASSERT_EQ(camera->weatherLayers.size(), 3u);
    auto* first = camera->weatherLayers[0].get();
    camera->weatherEffect("snowstorm");
    EXPECT_EQ(camera->weatherLayers[0].get(), first); // built once
    // From the back: the main layer, the 0.9 one, the 1.5 one.
    EXPECT_EQ(filter->indexOf(camera->weatherLayers[0]->group().get()), 0);
    EXPECT_EQ(filter->indexOf(camera->weatherLayers[2]->group().get()), 1);
    EXPECT_EQ(filter->indexOf(camera->weatherLayers[1]->group().get()), 2);
    EXPECT_EQ(camera->weatherLayers[1]->animation ? camera->weatherLayers[1]->animation->timeScale : 1.5, 1.5);
    camera->weatherFadeOut(100);
    advance(120);
    EXPECT_EQ(camera->weatherLayers[0]->group()->alpha, 0);
    camera->weatherEffect("snowstorm"); // still the current weather: not shown again
    EXPECT_EQ(camera->weatherLayers[0]->group()->alpha, 0);
    camera->weatherEffect("sandstorm");
    ASSERT_EQ(camera->weatherLayers.size(), 1u);
    EXPECT_DOUBLE_EQ(camera->weatherLayers[0]->group()->xScale, 0.25);
    auto sandGroup = camera->weatherLayers[0]->group();
    camera->weatherEffect();
    EXPECT_TRUE(camera->weatherLayers.empty());
    EXPECT_FALSE(camera->currentWeather);
    EXPECT_EQ(filter->indexOf(sandGroup.get()), -1);
}

// The hero as the view follows him: his body 32 wide and 64 tall above his feet.
struct Figure : Followable {
    double x = 0, y = 0;
    std::shared_ptr<platform::DisplayObject> g = platform::newGroup();
    double getX() const override { return x; }
    double getY() const override { return y; }
    std::shared_ptr<platform::DisplayObject> group() const override { return g; }
    std::optional<Extent> body() const override { return Extent{-16, -64, 16, 0}; }
};

// The field's shift keeps the hero's body clear of the HUD's controls in the lower corners:
// out of each the shorter way, up or sideways towards the middle, never off the screen.
TEST(CameraSight, TheHeroStepsOutOfAControlTheShorterWay) {
    using Script::Game::Fields::ScreenBox;
    struct Case {
        const char* what;
        double x, y;        // his feet on the screen
        ScreenBox control;  // the one control shown
        double dx, dy;
    };
    const Case cases[] = {
        {"clear of it", 284, 160, {495, 247, 556, 308}, 0, 0},
        {"at the button's edge: sideways", 500, 300, {495, 247, 556, 308}, -25, 0},
        {"under the ring's left part: sideways", 500, 316, {438, 190, 618, 370}, -82, 0},
        {"on a wide button's top: up", 300, 300, {250, 290, 400, 320}, 0, -14},
        {"under the stick's right half: sideways", 100, 280, {33, 225, 105, 297}, 25, 0},
        {"sideways would leave the screen: up", 300, 300, {0, 280, 560, 320}, 0, -24},
    };
    for (const auto& c : cases) {
        ScreenBox shown = c.control;
        Camera::Host host;
        host.contentWidth = 568;
        host.contentHeight = 320;
        host.hudControls = [&](std::vector<ScreenBox>& out) { out = {shown}; };
        Camera camera(std::move(host));
        Figure hero;
        hero.x = c.x;
        hero.y = c.y;
        const auto [dx, dy] = camera.sightShift(hero, 0, 0);
        EXPECT_DOUBLE_EQ(dx, c.dx) << c.what;
        EXPECT_DOUBLE_EQ(dy, c.dy) << c.what;
    }
}


// What the hero needs to see beside him (a door's arrow, a foe) is taken clear of the controls
// too, the shorter way or the other, as long as he himself stays clear and on the screen.
TEST(CameraSight, ANeedBesideTheHeroStepsOutOfAControlWhileHeStaysClear) {
    using Script::Game::Fields::ScreenBox;
    const ScreenBox ring{350, 190, 530, 370}, minimap{392, 4, 476, 88};
    struct Case {
        const char* what;
        double x, y;            // his feet on the screen
        ScreenBox need;         // beside him
        std::vector<ScreenBox> panels;
        double dx, dy;
    };
    const Case cases[] = {
        {"an arrow clear already", 240, 200, {100, 200, 190, 290}, {}, 0, 0},
        {"an arrow at the right under the ring's top: up", 428, 176, {390, 115, 480, 205}, {}, 0, -19},
        {"up would take him under the minimap: sideways", 428, 170, {390, 115, 480, 205}, {minimap}, -134, 0},
    };
    for (const auto& c : cases) {
        Camera::Host host;
        host.contentWidth = 480;
        host.contentHeight = 320;
        host.hudControls = [&](std::vector<ScreenBox>& out) { out = {ring}; };
        host.hudPanels = [&](std::vector<ScreenBox>& out) { out = c.panels; };
        host.sightNeeds = [&](std::vector<ScreenBox>& out) { out = {c.need}; };
        Camera camera(std::move(host));
        Figure hero;
        hero.x = c.x;
        hero.y = c.y;
        const auto [dx, dy] = camera.sightShift(hero, 0, 0);
        EXPECT_NEAR(dx, c.dx, 1e-9) << c.what;
        EXPECT_NEAR(dy, c.dy, 1e-9) << c.what;
    }
}

// Several foes under the controls, nearest first: each one's step is taken only where the hero
// and the foes taken before stay clear; a step that does not fit is passed by however it is
// reached again (the other way, or a later foe), and only within the ask it was found in.
TEST(CameraSight, AFoesStepThatWouldPutANearerFoeUnderAControlIsNotTaken) {
    using Script::Game::Fields::ScreenBox;
    // The ring low on the right, a button left of it; the hero's body at 284-316 x 86-150.
    const ScreenBox ring{350, 190, 530, 370}, button{260, 160, 300, 200};
    const ScreenBox nearer{330, 170, 370, 210};  // under the ring's corner: up 24
    const ScreenBox blocked{360, 250, 400, 300}; // sideways 54 would put `nearer` under the button
    const ScreenBox farther{420, 200, 460, 240}; // up 30 more, clear for all
    const ScreenBox aside{380, 170, 420, 210};   // up 24 like `nearer`, clear of the button when moved
    struct Ask {
        const char* what;
        std::vector<ScreenBox> needs;
        double dx, dy;
    };
    const Ask asks[] = {
        {"the nearer alone: up", {nearer}, 0, -24},
        {"the blocked one after it: left as it is", {nearer, blocked}, 0, -24},
        {"the blocked one twice", {nearer, blocked, blocked}, 0, -24},
        {"a farther one after the blocked one: taken", {nearer, blocked, farther}, 0, -54},
        {"the same step, nothing under the button now: taken", {aside, blocked}, -54, -24},
    };
    Camera::Host host;
    host.contentWidth = 480;
    host.contentHeight = 320;
    std::vector<ScreenBox> needs;
    host.hudControls = [&](std::vector<ScreenBox>& out) { out = {ring, button}; };
    host.sightNeeds = [&](std::vector<ScreenBox>& out) { out = needs; };
    Camera camera(std::move(host));
    Figure hero;
    hero.x = 300;
    hero.y = 150;
    for (const auto& a : asks) {
        needs = a.needs;
        const auto [dx, dy] = camera.sightShift(hero, 0, 0);
        EXPECT_NEAR(dx, a.dx, 1e-9) << a.what;
        EXPECT_NEAR(dy, a.dy, 1e-9) << a.what;
    }
}

} // namespace
