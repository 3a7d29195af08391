/*
 * Builds the wheel of quick slots, moves it in half turns and keeps the picture, count and
 * cooldown of its slots current. A tap ends in a slot's useItem(); a drag is previewed by
 * directSwipe() and settled by swipe() on release. fixedRotation is the angle at which the wheel
 * rests, while rotation is the one shown right now, and the two differ during a drag or a turn.
 * initialize() has to come first, because applyRotation(), pause() and others use the wheel and
 * slots without a null check.
 */
#include "Script/Game/HUD/Actions/SlotButtons.h"

#include <cmath>

#include "Script/Game/HUD.h"
#include "Script/Game/HUD/Actions.h"
#include "Script/Game/HUD/Actions/AttackButton.h"
#include "Script/Game/HUD/Actions/RingButton.h"
#include "Script/Game/HUD/Actions/SummonButton.h"
#include "Script/Game/HUD/Screen.h"
#include "Script/Game/HUD/UIAtlas.h"
#include "Script/Scene.h"
#include "Script/Tools/Utils.h"

namespace Script::Game::HUDParts {

namespace {
constexpr double PI = 3.14159265358979323846;
// Degrees from straight below the centre, growing towards the right, since initialize() takes the
// sine for x and the cosine for y, which grows downwards. With radius 67, slot 1 at 10 degrees
// lands near (11.6, 66). Slots four apart lie opposite each other, as 10 and -170 do, so a half
// turn swaps 1 to 4 with 5 to 8.
constexpr double SLOT_ANGLE[8] = {10, 50, 90, 130, -170, -130, -90, -50};

// useItem() refuses and setCooldown() greys the slot by this same test, so look and behaviour
// agree.
bool mayUse(const HUD& root) {
    return scene.type == Fields::SceneKind::Battle || root.isTutorialState("ontutorial-item");
}
} // namespace

// ---- a slot

RouletteSlot::RouletteSlot(SlotButtons& owner, int i) : index(i), owner_(owner) { name = "slot" + std::to_string(i); }

// Makes up for the fade of the controls: at an alpha of 0.5 the badge and count get 2, and the
// product is 1. An alpha of 0 would divide by zero, so it gives 1.
void SlotButtons::keepCountsOpaque(double controlsAlpha) {
    const double lift = controlsAlpha > 0 ? 1 / controlsAlpha : 1;
    for (auto& s : slots)
        if (s && s->badge) s->badge->alpha = s->numText->alpha = lift;
}

void RouletteSlot::build() {
    auto& root = owner_.root();
    idle = root.sheet->newImage(this, "quick-slot");
    click = root.sheet->newImage(this, "quick-slot-click");
    click->isVisible = false;
    icon = platform::newGroup(this);
    icon->name = "icon";
    blank = root.itemSheet->newImage(icon.get(), "blank");
    blank->alpha = 0.01; // sets the icon box; the picture lies over it
    double w = blank->width(), h = blank->height();
    rare = root.sheet->newImage(icon.get(), "item-pack-rare");
    rare->x = -0.3 * w;
    rare->y = -0.225 * h;
    rare->isVisible = false;
    badge = root.sheet->newImage(icon.get(), "item-num");
    badge->x = 0.5 * w - 0.75 * badge->width();
    badge->y = 0.5 * h - 0.75 * badge->height();
    badge->isVisible = false;
    numText = platform::newText(icon.get(), "", badge->x, badge->y, Tools::Utils::getFontName("Humanist521BT-Bold"), 7.5);
    numText->isVisible = false;
    dark = platform::newCircle(icon.get(), 0, 0, 18);
    dark->fill = platform::Color::rgb(0.4, 0.4, 0.4, 0.4);
    dark->blendMode = platform::BlendMode::Multiply;
    dark->isVisible = false;
    flash = platform::newCircle(icon.get(), 0, 0, 18);
    flash->blendMode = platform::BlendMode::Add;
    flash->isVisible = false;
    cooldown = platform::newGroup(this);
    cooldown->name = "cooldown";
    cooldownBg = root.sheet->newImage(cooldown.get(), "quick-slot-cooldown");
    cooldownBg->alpha = 0.25;
    coverClip = platform::newGroup(cooldown.get());
    coverClip->clips = true;
    double cw = cooldownBg->width(), ch = cooldownBg->height();
    coverClip->clipRect.add(platform::Point{-cw / 2, -ch / 2});
    coverClip->clipRect.add(platform::Point{cw / 2, ch / 2});
    cooldownCover = root.sheet->newImage(coverClip.get(), "quick-slot-cooldown");
    cooldown->isVisible = false;
}

void RouletteSlot::setClicked(bool on) {
    click->isVisible = on;
    idle->isVisible = !on;
}

// A cancel leaves roulette set, because the drag goes on; swipe() or pause() clears it then.
void RouletteSlot::touch(const std::string& phase, const platform::TouchEvent&) {
    if (phase == "began") {
        owner_.roulette = true;
        setClicked(true);
    } else if (phase == "ended") {
        owner_.roulette = false;
        setClicked(false);
        useItem();
        owner_.toFixed(owner_.fixedRotation, true);
    } else if (phase == "cancelled") {
        setClicked(false); // the same touch now drags the roulette
    }
}

// A skill is held back in portal mode or while the summon button has shouldHidden set; an item is
// not. After an item is used, a deleted record or a count below 1 empties the quick slot through
// the HUD, and otherwise fill() shows the new count.
void RouletteSlot::useItem() {
    auto& root = owner_.root();
    if (!mayUse(root) || !item) return;
    auto* actions = root.Actions.get();
    if (item->isSkill) {
        bool onPortal = actions && actions->attackBtn && actions->attackBtn->attackMode == "portal";
        bool cleared = actions && actions->summonBtn && actions->summonBtn->shouldHidden;
        if (!onPortal && !cleared) root.hero().useSkill(*item);
        return;
    }
    // This second owner keeps the record alive should the calls below empty the slot and reset
    // item.
    auto used = item; // the quick slot shares the record: its count changed with this one
    if (root.hero().useItem(*used)) {
        if (used->deleted || used->num < 1) root.setQuickSlot(index, Fields::SlotRef());
        else fill(used);
    }
}

void RouletteSlot::setPicture(const std::string& pictureName) {
    if (picture) picture->removeSelf();
    auto& root = owner_.root();
    picture = root.itemSheet->newImage(nullptr, root.itemSheet->isFrameAvailable(pictureName) ? pictureName : "blank");
    picture->label = pictureName;
    icon->insert(1, picture);
}

// A skill shows its cost on the left, an item its count on the right: with a box 40 wide and a
// badge 12 wide, x is -11 or 11. Visibility goes by num in both cases, so a skill with num below 1
// hides its cost.
void RouletteSlot::applyBadge() {
    if (!item) return;
    double w = blank->width();
    if (item->isSkill) {
        badge->x = -0.5 * w + 0.75 * badge->width();
        badge->xScale = -1.5;
        numText->text = std::to_string(static_cast<long>(owner_.root().hero().spCost(item->name)));
        numText->fill = platform::Color::rgb(0.1, 0.8, 1);
    } else {
        badge->x = 0.5 * w - 0.75 * badge->width();
        badge->xScale = 1;
        numText->text = std::to_string(static_cast<long>(item->num));
        numText->fill = platform::Color::rgb(1, 0.8, 0.1);
    }
    numText->x = badge->x;
    bool shown = item->num >= 1;
    badge->isVisible = numText->isVisible = shown;
}

// The order matters: setCooldown() puts its filter on the current picture and applyBadge() reads
// item, so both must be set before.
void RouletteSlot::fill(const std::shared_ptr<SlotEntry>& entry) {
    if (!entry || entry->deleted) {
        clear();
        return;
    }
    item = entry;
    setPicture(entry->name);
    setCooldown(owner_.root().hero().getCooldown(entry->name, entry->isSkill));
    rare->isVisible = !entry->isSkill && owner_.root().hero().isRare(entry->name);
    applyBadge();
}

// Writes the count into the shared record as well. applyBadge() has the last word on the text, so
// a skill shows its cost again rather than num.
void RouletteSlot::setNumText(double num) {
    numText->text = num >= 1 ? std::to_string(static_cast<long>(num)) : "";
    badge->isVisible = numText->isVisible = num >= 1;
    if (item) {
        item->num = num;
        applyBadge();
    }
}

void RouletteSlot::clear() {
    if (item) {
        badge->isVisible = numText->isVisible = false;
        if (picture) picture->removeSelf();
        picture.reset();
        item.reset();
    }
    cooldown->isVisible = false;
    rare->isVisible = false;
}

void RouletteSlot::syncWithSceneType() {
    if (item && picture) picture->filter = scene.type == Fields::SceneKind::City ? "grayscale" : "";
}

void RouletteSlot::setCooldown(std::optional<double> value) {
    auto& root = owner_.root();
    bool cleared = root.Actions && root.Actions->summonBtn && root.Actions->summonBtn->shouldHidden;
    if (!value && mayUse(root) && !cleared) {
        if (picture) picture->filter = "";
        rare->filter = "";
        cooldown->isVisible = false;
        dark->isVisible = false;
        // enterFrame() comes here every frame, so the flag limits the flash to once per cooldown.
        // As it starts out true, a slot also flashes when first found ready.
        if (flashArmed) {
            flashArmed = false;
            flash->isVisible = true;
            flash->alpha = 0;
            platform::TransitionParams in;
            in.to = {{"alpha", 0.75}};
            in.time = 200;
            in.easing = "outQuad";
            platform::transitions().to(flash, in);
            platform::TransitionParams out;
            out.to = {{"alpha", 0}};
            out.time = 200;
            out.delay = 200;
            out.easing = "outQuad";
            out.onComplete = [](platform::DisplayObject* o) { o->isVisible = false; };
            platform::transitions().to(flash, out);
        }
        return;
    }
    if (picture) picture->filter = "grayscale";
    rare->filter = "grayscale";
    if (value) {
        flashArmed = true;
        cooldown->isVisible = true;
        dark->isVisible = true;
        // The fraction pushes the cover down out of its clip box: 0.25 on a slot 40 high moves it
        // by 10, and 0 leaves it in place over the ring.
        cooldownCover->y = std::clamp(*value, 0.0, 1.0) * idle->height();
    }
}

// ---- the roulette

SlotButtons::SlotButtons(HUD& root) : root_(root) { name = "slotBtns"; }

void SlotButtons::initialize(double, double) {
    background = root_.sheet->newImage(this, "Improved HUD/lingkaran-besar");
    wheel = platform::newGroup(this);
    wheel->name = "wheel";
    for (int i = 1; i <= 8; ++i) {
        auto s = std::make_shared<RouletteSlot>(*this, i);
        s->build();
        double a = SLOT_ANGLE[i - 1] * PI / 180;
        s->x = RADIUS * std::sin(a);
        s->y = RADIUS * std::cos(a);
        wheel->insert(s);
        slots[static_cast<size_t>(i - 1)] = s;
    }
    // Needs all eight slots in place, since it turns each of them unchecked.
    applyRotation(rotation);
    resize();
}

void SlotButtons::resize() {
    x = Screen::width() - 40 - Screen::originX();
    y = Screen::height() - 40 - Screen::originY();
}

void SlotButtons::applyRotation(double r) {
    rotation = r;
    wheel->rotation = r;
    for (auto& s : slots) s->rotation = -r;
}

void SlotButtons::update(int index, const std::shared_ptr<SlotEntry>& entry) {
    auto* s = slot(index);
    if (!s) return;
    if (entry) {
        s->fill(entry);
        s->syncWithSceneType();
    } else {
        s->clear();
    }
}

// Half turns add up without bound, hence the remainder. The starting 205 less 25 gives 180, the
// first half; 385 less 25 gives 0, the second. The tolerance at both ends absorbs rounding just
// above 0 or just below 360.
bool SlotButtons::showsSecondHalf() const {
    double d = std::fmod(rotation - skewDeg, 360.0);
    if (d < 0) d += 360;
    return std::abs(d) < 1e-6 || std::abs(d - 360) < 1e-6;
}

// Animates only if no turn is running; a request during a turn cancels it and jumps straight to
// the new target.
void SlotButtons::rotateTo(double target, bool animate) {
    if (animate && !transition) {
        inRotation = true;
        platform::TransitionParams p;
        p.to = {{"rotation", target}};
        p.time = TURN_TIME;
        p.easing = "outBounce";
        p.onComplete = [this, target](platform::DisplayObject*) {
            // Dropping the handle lets the next turn animate. The target is applied again because
            // enterFrame() has copied only angles along the way.
            transition.reset();
            applyRotation(target);
            inRotation = false;
        };
        transition = platform::transitions().to(wheel, p);
        return;
    }
    if (transition) {
        platform::transitions().cancel(transition);
        transition.reset();
    }
    applyRotation(target);
    inRotation = false;
}

// Counts from the resting angle, not the one shown, so a half-dragged wheel still ends a full half
// turn away: left takes 205 to 25.
bool SlotButtons::turn(const std::string& direction, bool animate) {
    double target = direction == "left" ? fixedRotation - HALF_TURN : fixedRotation + HALF_TURN;
    return toFixed(target, animate);
}

bool SlotButtons::toFixed(double target, bool animate) {
    fixedRotation = target;
    rotateTo(target, animate);
    return true;
}

double SlotButtons::dragAngle(const platform::TouchEvent& t) const {
    auto at = [this](double px, double py) { return std::atan2(-(py - y), px - x) * 180 / PI; };
    double d = at(t.x, t.y) - at(t.xStart, t.yStart);
    // Crossing the seam behind the centre: a finger going from 170 to -170 gives -340, which
    // becomes 20.
    if (d > 180) d -= 360;
    if (d < -180) d += 360;
    return d;
}

bool SlotButtons::directSwipe(const platform::TouchEvent& t) {
    double d = dragAngle(t);
    rotateTo(fixedRotation - d, false);
    return std::abs(d) >= MIN_TURN;
}

// A drag of 40 from rest at 205 has already shown 165, and "left" carries on the same way to 25. A
// drag under MIN_TURN springs back. If a turn is still running, the drag is not counted and
// toFixed() jumps to the resting angle.
bool SlotButtons::swipe(const platform::TouchEvent& t) {
    roulette = false;
    double d = dragAngle(t);
    if (!transition && std::abs(d) >= MIN_TURN) {
        const char* dir = d > 0 ? "left" : "right";
        turn(dir, true);
        if (root_.Actions && root_.Actions->ringBtn) root_.Actions->ringBtn->reactiveSlot(dir);
        root_.hero().playSound("roulette");
        return true;
    }
    toFixed(fixedRotation, true);
    return false;
}

void SlotButtons::enterFrame(platform::FrameEvent&) {
    // A turn in progress: keep the icons upright.
    if (transition) {
        rotation = wheel->rotation;
        for (auto& s : slots) s->rotation = -rotation;
    }
    for (int i = 8; i >= 1; --i)
        if (auto* s = slot(i); s && s->item) s->setCooldown(root_.hero().getCooldown(s->item->name, s->item->isSkill));
}

// Drops press and drag state, so a finger lifted during the pause leaves no slot lit; a running
// turn is held for resume().
void SlotButtons::pause() {
    for (auto& s : slots) s->setClicked(false);
    roulette = false;
    if (transition) platform::transitions().pause(transition);
}

void SlotButtons::resume() {
    for (auto& s : slots) s->setClicked(false);
    if (transition) platform::transitions().resume(transition);
}

void SlotButtons::setVisibility(bool visible) {
    isVisible = rouletteShown(root_, visible);
    if (isVisible)
        for (auto& s : slots) s->syncWithSceneType();
}

} // namespace Script::Game::HUDParts
