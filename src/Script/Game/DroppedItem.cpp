/*
 * Takes a drop through its life: built hidden, thrown by show, landed, waiting, blinking and
 * expired, each stage started by the end callback of the one before. Movement and blinking run on
 * motions_, the wait before the blink on expiry_, so the wait can be held while the movement goes
 * on. Both show and dispose begin with stopAll, which cuts this chain wherever it stands. At the
 * end only onExpire is called; the drop counts as used until dispose or remove clears it.
 */
#include "Script/Game/DroppedItem.h"

#include <algorithm>

#include "Script/Game/Field.h"
#include "Script/Game/HUD.h"
#include "Script/Game/HUD/UIAtlas.h"
#include "Script/Scene.h"
#include "platform/Clock.h"
#include "platform/Random.h"

namespace Script::Game {

// The owner is null once the drop has been removed. A group that someone still holds then answers
// as a nameless, unused item of amount 0.
std::string DropGroup::itemName() const { return owner ? owner->name : std::string(); }
double DropGroup::quantity() const { return owner ? owner->amount : 0; }
void DropGroup::leaveOnGround(double rest) {
    if (owner) owner->amount = rest;
}
bool DropGroup::isUsed() const { return owner && owner->used; }

DroppedItem::DroppedItem(const std::string& itemName) : name(itemName) {
    group = std::make_shared<DropGroup>();
    group->owner = this;
    group->type = "item";
    group->name = itemName;
    auto sheet = scene.HUD ? scene.HUD->itemSheet : nullptr;
    double w = 36, h = 36;
    // Without an item sheet a plain 36 by 36 rectangle stands in and there is no shadow, hence the
    // null checks on shadow. An item without a frame of its own gets the "blank" picture.
    if (sheet) {
        shadow = sheet->newImage(group.get(), "shadow");
        auto picture = sheet->newImage(group.get(), sheet->isFrameAvailable(itemName) ? itemName : "blank");
        picture->label = itemName;
        img = picture;
        w = img->width();
        h = img->height();
    } else {
        auto r = platform::newRect(group.get(), 0, 0, w, h);
        r->standInKind = "item";
        img = r;
    }
    if (shadow) {
        shadow->xScale = shadow->yScale = SCALE;
        shadow->y = SHADOW_OFFSET_Y;
    }
    img->xScale = img->yScale = SCALE;
    // The sensor is measured from the unscaled picture: 36 wide gives a box of 54, while the
    // picture itself is drawn 28.8 wide.
    auto fixture = platform::FixtureDef::box(w * BOUNDING_BOX_SCALE, h * BOUNDING_BOX_SCALE);
    fixture.isSensor = true;
    body = platform::physics().addBody(group, platform::BodyKind::Dynamic, {fixture}, "dropped-item");
    body->setQuiet(); // the hero's shadow hears it
    group->isVisible = false;
    group->alpha = 0;
    if (scene.Field) scene.Field->somethingAdded("sorted", group);
}

DroppedItem::~DroppedItem() { remove(); }

// Setting landedAt_ to -1 marks the drop as not landed, which timeLeft and resume check. paused_
// and onEvent are left as they are.
void DroppedItem::stopAll() {
    motions_.cancelAll();
    expiry_.cancelAll();
    blinkTimer_.reset();
    blinking = false;
    landedAt_ = -1;
    lostMs_ = 0;
}

void DroppedItem::show(double x, double y, double radius) {
    stopAll();
    const long r = static_cast<long>(radius);
    landX_ = x + static_cast<double>(platform::rng().random(-r, r));
    landY_ = y + static_cast<double>(platform::rng().random(-r, r));
    // The group is put at its landing point and only y moves: landing at 200 with radius 20 means
    // up to 180 and back to 200.
    const double apex = landY_ - radius;
    used = true;
    motions_.after(10, [this, apex](const platform::TimerEvent&) {
        group->x = landX_;
        group->y = landY_;
        group->isVisible = true;
        motions_.tween(group, {{"alpha", 1}}, 50, 0, "inExpo", nullptr);
        motions_.tween(group, {{"y", apex}}, 100, 0, "outQuad", [this](platform::DisplayObject*) {
            motions_.tween(group, {{"y", landY_}}, 100, 10, "inQuad", [this](platform::DisplayObject*) {
                if (used) createBlinkTransition();
            });
        });
    });
}

void DroppedItem::createBlinkTransition() {
    landedAt_ = platform::frameClock().nowMs();
    lostMs_ = 0;
    // Applied at each landing, since setOnEvent only records its flag while no wait is running and
    // may have done so during the flight or in the pool.
    holdExpiry();
    blinkTimer_ = expiry_.after((LIFE_TIME - BLINK_TIME) * 1000, [this](const platform::TimerEvent&) {
        blinkTimer_.reset();
        blinking = true;
        blinkStep(10);
    });
}

// The 50 s wait runs only while neither a pause nor a story scene holds the drop.
void DroppedItem::holdExpiry() {
    if (paused_ || onEvent) expiry_.pause();
    else expiry_.resume();
}

// The count drops before it is tested, so a start at 10 gives nine dips of one second each, then a
// last fade of one second: BLINK_TIME in all.
void DroppedItem::blinkStep(int count) {
    --count;
    if (count > 0) {
        motions_.tween(group, {{"alpha", 0.5}}, 500, 0, "linear", [this, count](platform::DisplayObject*) {
            motions_.tween(group, {{"alpha", 1}}, 500, 0, "linear", [this, count](platform::DisplayObject*) { blinkStep(count); });
        });
        return;
    }
    motions_.tween(group, {{"alpha", 0}}, 1000, 0, "linear", [this](platform::DisplayObject*) {
        if (onExpire) onExpire(*this);
    });
}

// Landed at 5000 ms, now 30000 ms with 4000 ms lost, the drop has lived 21 s and has 39 s left.
// During a pause the moment it began stands for now, so the result does not move.
std::optional<double> DroppedItem::timeLeft() const {
    if (!used || landedAt_ < 0) return std::nullopt;
    double now = paused_ ? pausedAt_ : platform::frameClock().nowMs();
    double lived = (now - landedAt_ - lostMs_) / 1000;
    return std::max(0.0, LIFE_TIME - lived);
}

void DroppedItem::dispose() {
    stopAll();
    used = false;
    group->isVisible = false;
    group->alpha = 0;
}

// The destructor runs this too, so it can come a second time; the reset body is then not taken out
// of the physics again.
void DroppedItem::remove() {
    stopAll();
    used = false;
    if (body) platform::physics().removeBody(body);
    body.reset();
    if (group) {
        group->owner = nullptr;
        group->removeSelf();
    }
}

void DroppedItem::pause() {
    if (paused_) return;
    paused_ = true;
    pausedAt_ = platform::frameClock().nowMs();
    motions_.pause();
    holdExpiry();
}

void DroppedItem::resume() {
    if (!paused_) return;
    paused_ = false;
    // A drop still in flight has no lifetime running yet, so its pause is not counted.
    if (landedAt_ >= 0 && !onEvent) lostMs_ += platform::frameClock().nowMs() - pausedAt_;
    motions_.resume();
    holdExpiry();
}

// A story scene holds only the 50 s wait; a blink in progress goes on.
void DroppedItem::setOnEvent(bool isEvent) {
    if (onEvent == isEvent) return;
    onEvent = isEvent;
    // The handle is set only while the wait runs. In flight, blinking or pooled, just the flag
    // changes.
    if (!blinkTimer_) return;
    const double now = platform::frameClock().nowMs();
    if (isEvent) pausedAt_ = now;
    else lostMs_ += now - pausedAt_;
    holdExpiry();
}

void DroppedItem::setColorOverlay(double r, double g, double b, double a) {
    for (auto& o : {img, shadow})
        if (o) o->fill = platform::Color::rgb(r, g, b, a);
}

} // namespace Script::Game
