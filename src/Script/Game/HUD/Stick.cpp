/*
 * Turns finger touches into "movePlayer" records. Touches arrive from the thumb's own handler or
 * from the scene's "stickTouch" event, and both end in onDrag, which lets one finger at a time
 * hold the thumb. moveThumb turns the finger's place into bearing and lean, and move sends what
 * those fields say at that moment, so they must be set before it is called. Call initialize before
 * resume, since resume hooks the thumb only if it exists.
 */
#include "Script/Game/HUD/Stick.h"
#include "Script/Game/HUD/Tutorial.h"

#include <cmath>

#include "Script/Game/HUD.h"
#include "Script/Game/HUD/AreaName.h"
#include "Script/Game/HUD/Screen.h"
#include "Script/Game/HUD/UIAtlas.h"
#include "Script/Game/HUD/Actions.h"
#include "Script/Game/HUD/Actions/SummonButton.h"
#include "Script/Scene.h"
#include "platform/JsonBuild.h"
#include "platform/Runtime.h"

namespace Script::Game::HUDParts {

namespace {
constexpr double PI = 3.14159265358979323846;
} // namespace

Stick::Stick(HUD& root) : root_(root) {
    name = "Stick";
    alpha = 0.3;
}

// The scene's listeners capture this, so they must go before the stick does.
Stick::~Stick() {
    if (stickListener_) scene.removeEventListener("stickTouch", stickListener_);
    if (moveListener_) scene.removeEventListener("moveStick", moveListener_);
    platform::timers().cancel(timer);
}

void Stick::initialize() {
    border = root_.sheet->newImage(this, "thumb-border");
    border->xScale = border->yScale = 0.7;
    thumb = root_.sheet->newImage(this, "quick-slot");
    thumb->name = "thumb";
    border->name = "border";
    resize();
    setVisibility(true);
}

// The origins are 0 or less, so they push the stick out towards the screen's corner. With an
// originX of -40 the centre is at 69 - 40 = 29.
void Stick::resize() {
    x = HORIZONTAL_PLACE + Screen::originX();
    y = Screen::height() - VERTICAL_PLACE - Screen::originY();
}

void Stick::setVisibility(bool visible) {
    if (lessonHides()) isVisible = false;
    else isVisible = visible;
}

namespace {
// Makes up a touch event, so that a forced release takes the same path through onDrag as a real
// one.
platform::TouchEvent lift(const std::string& phase, int id, platform::Point at) {
    platform::TouchEvent t;
    t.phase = phase;
    t.id = id;
    t.x = t.xStart = at.x;
    t.y = t.yStart = at.y;
    return t;
}
} // namespace

void Stick::letGo() {
    if (thumbFocus) onDrag(lift("ended", *thumbFocus, localToContent(0, 0)));
}

void Stick::pause() {
    if (thumbFocus) onDrag(lift("cancelled", *thumbFocus, localToContent(0, 0)));
    if (thumb) thumb->onTouch = nullptr;
    if (stickListener_) scene.removeEventListener("stickTouch", stickListener_);
    if (moveListener_) scene.removeEventListener("moveStick", moveListener_);
    // Zeroed so that the destructor or a second pause does not remove them again.
    stickListener_ = moveListener_ = 0;
    listening = false;
}

void Stick::resume() {
    // A second call would add another pair of listeners and lose the ids of the first.
    if (listening) return;
    listening = true;
    if (thumb)
        thumb->onTouch = [this](platform::TouchEvent& e) {
            onDrag(e);
            return true;
        };
    stickListener_ = scene.addEventListener("stickTouch", [this](nlohmann::json& e) {
        platform::TouchEvent t;
        if (touchFromEvent(e, t)) stickTouch(t);
    });
    moveListener_ = scene.addEventListener("moveStick", [this](nlohmann::json&) { move(); });
}

// On a 480 by 320 screen this means x below 240 and y above 96.
bool Stick::inTouchArea(double px, double py) {
    return px < Screen::width() * 0.5 && py > Screen::height() * 0.3;
}

// Bearings run clockwise from 0 at the top, with 90 at the right. Those past 180 are mirrored, so
// 90 and 270 both give "left". A shared boundary goes to the earlier test: 22.5 is "up".
std::string Stick::headingOf(double bearing) {
    double b = bearing > 180 ? 360 - bearing : bearing;
    if (b >= 0 && b <= 22.5) return "up";
    if (b >= 22.5 && b <= 67.5) return "upleft";
    if (b >= 67.5 && b <= 112.5) return "left";
    if (b >= 112.5 && b <= 157.5) return "downleft";
    return "down";
}

std::string Stick::getHeading() const { return everMove ? headingOf(angle) : "left"; }

// The direction has length 1 however far the thumb leans; the lean only decides running. A thumb
// 13 out of 26 gives 0.5 and runs, while 4 gives about 0.15 and walks, except in battle, where it
// runs too.
void Stick::move() {
    // Written into the room of the last record of its kind: a blow's end asks
    // the stick again, and that takes no new blocks.
    const bool moving = percent > 0;
    auto& e = moving ? moving_ : still_;
    if (!e.is_object()) e = nlohmann::json::object();
    e["deltaX"] = 0;
    e["deltaY"] = 0;
    if (moving) {
        double r = (angle - 90) * PI / 180;
        e["deltaX"] = std::cos(r);
        e["deltaY"] = std::sin(r);
        e["run"] = percent > WALK_THRESHOLD || scene.type == Fields::SceneKind::Battle;
        platform::keepString(e["heading"], getHeading());
    }
    // The record is moved out, so the slot takes back what send returns; anything but an object is
    // replaced on the next call.
    e = root_.send("movePlayer", std::move(e));
}

bool Stick::lessonHides() const {
    return root_.isTutorialState("ontutorial-action") || root_.isTutorialState("ontutorial-attack");
}

bool Stick::summoning() const {
    auto* actions = root_.Actions.get();
    return actions && actions->summonBtn && actions->summonBtn->isSummonning;
}

bool Stick::awaitsFinger() const {
    const bool fieldTouches = scene.type == Fields::SceneKind::City || scene.type == Fields::SceneKind::Battle;
    return listening && !thumbFocus && fieldTouches && !summoning() && !lessonHides();
}

void Stick::stickTouch(const platform::TouchEvent& touch) {
    if (summoning()) return;
    if (!inTouchArea(touch.x, touch.y)) return;
    if (touch.phase == "began") setVisibility(true);
    // setVisibility may have left the stick hidden for a lesson, and then the touch goes no
    // further. A touch from a finger other than the holder is also dropped here.
    if (isVisible && (!thumbFocus || *thumbFocus == touch.id)) onDrag(touch);
    root_.AreaName->skip();
}

void Stick::onDrag(const platform::TouchEvent& touch) {
    auto local = contentToLocal(touch.x, touch.y);
    if (touch.phase == "began") {
        // A second finger never takes the thumb from the first.
        if (thumbFocus && *thumbFocus != touch.id) return;
        if (root_.isTutorialState("ontutorial-move")) root_.endTutorial("move");
        if (thumb) platform::runtime().setFocus(thumb, touch.id);
        // A snap back still pending from the last release would otherwise reset the new lean.
        platform::timers().cancel(timer);
        timer.reset();
        thumbFocus = touch.id;
        // Sent before the new lean is known: from rest it is a standing record, and the second
        // move below carries the finger's direction.
        move();
        everMove = true;
        moveThumb(local.x, local.y);
        move();
        return;
    }
    // Phases of a touch that is not the one holding the thumb change nothing.
    if (!thumbFocus || *thumbFocus != touch.id) return;
    if (touch.phase == "moved") {
        moveThumb(local.x, local.y);
        move();
    } else if (touch.phase == "ended" || touch.phase == "cancelled") {
        release();
    }
}

// The finger's place is relative to the stick's centre, y downwards. A finger at (30, 40) is 50
// away, cut to 26, so percent is 1. The bearing is 180 - 36.87 = 143.13, and the thumb stands at
// (15.6, 20.8).
void Stick::moveThumb(double ex, double ey) {
    if (root_.Tutorial && root_.isTutorialState("ontutorial-move")) root_.Tutorial->isVisible = false;
    distance = std::min(std::hypot(ex, ey), THUMB_LIMIT);
    angle = 180 - std::atan2(ex, ey) * 180 / PI;
    if (angle >= 360) angle -= 360;
    if (angle < 0) angle += 360;
    percent = distance / THUMB_LIMIT;
    double r = (angle - 90) * PI / 180;
    if (thumb) {
        thumb->x = std::cos(r) * THUMB_LIMIT * percent;
        thumb->y = std::sin(r) * THUMB_LIMIT * percent;
    }
}

void Stick::release() {
    if (root_.Tutorial && root_.isTutorialState("ontutorial-move")) root_.Tutorial->isVisible = true;
    // Gives the focus back only while the thumb still holds it, so a focus since passed to another
    // object stays.
    if (thumbFocus && thumb && platform::runtime().focus(*thumbFocus) == thumb.get())
        platform::runtime().setFocus(nullptr, *thumbFocus);
    thumbFocus.reset();
    if (scene.type == Fields::SceneKind::Places || scene.type == Fields::SceneKind::Battle || scene.type == Fields::SceneKind::City) {
        snapBack();
        return;
    }
    // In other scenes the lean outlives the finger by 35 ms. A new touch within that time cancels
    // the timer, and no standing record is sent in between.
    platform::timers().cancel(timer);
    std::weak_ptr<platform::DisplayObject> self = weak_from_this();
    timer = platform::timers().performWithDelay(
        RELEASE_DELAY, [this](const platform::TimerEvent&) { snapBack(); }, 1, self);
}

// The angle is left alone, so getHeading still answers with the last direction; percent 0 makes
// move send a standing record.
void Stick::snapBack() {
    distance = percent = 0;
    if (thumb) thumb->x = thumb->y = 0;
    platform::timers().cancel(timer);
    timer.reset();
    move();
}

} // namespace Script::Game::HUDParts
