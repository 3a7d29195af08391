// Summon mode: entering and leaving it, the avatar wheel and the drag that summons.
#include <cmath>

#include "Script/Game/HUD.h"
#include "Script/Game/HUD/AllyHUD.h"
#include "Script/Game/HUD/Actions.h"
#include "Script/Game/HUD/Actions/AttackButton.h"
#include "Script/Game/HUD/Actions/PickupButton.h"
#include "Script/Game/HUD/Actions/RingButton.h"
#include "Script/Game/HUD/Actions/SlotButtons.h"
#include "Script/Game/HUD/Actions/SummonButton.h"
#include "Script/Game/HUD/HeroLink.h"
#include "Script/Game/HUD/Screen.h"
#include "Script/Game/HUD/Stick.h"
#include "Script/Game/HUD/UIAtlas.h"
#include "Script/Scene.h"
#include "platform/Runtime.h"

namespace Script::Game::HUDParts {

namespace {
using platform::tween;

// Tweens take an owning pointer while the controls are handed round raw; null passes through as
// null.
std::shared_ptr<platform::DisplayObject> shared(platform::DisplayObject* o) { return o ? o->shared_from_this() : nullptr; }
} // namespace

// The list is rebuilt at each call from what the HUD holds at that moment, so the completion in
// fadeControls works on the current controls, not on pointers kept from the start of the fade.
// Missing parts are dropped at the end, which lets callers dereference the entries unchecked.
std::vector<platform::DisplayObject*> SummonButton::fadedControls() const {
    std::vector<platform::DisplayObject*> out;
    auto* a = root_.Actions.get();
    if (a) {
        out.push_back(a->attackBtn.get());
        out.push_back(a->pickupBtn.get());
        out.push_back(a->ringBtn.get());
        out.push_back(a->slotBtns.get());
    }
    if (root_.Stick) {
        out.push_back(root_.Stick->border.get());
        out.push_back(root_.Stick->thumb.get());
    }
    out.erase(std::remove(out.begin(), out.end(), nullptr), out.end());
    return out;
}

// Each control is made visible first, because an earlier fade may have ended by hiding it. The
// tweens all last the same 200 ms, so one completion, on the first control, is enough to hide the
// whole set.
void SummonButton::fadeControls(double from, double to, bool hideAtEnd) {
    static const char* NAMES[] = {"attackBtn", "pickupBtn", "ringBtn", "slotBtns", "stick-border", "stick-thumb"};
    auto controls = fadedControls();
    for (size_t i = 0; i < controls.size() && i < 6; ++i) {
        auto* o = controls[i];
        o->alpha = from;
        o->isVisible = true;
        std::function<void(platform::DisplayObject*)> done;
        if (hideAtEnd && i == 0)
            done = [this](platform::DisplayObject*) {
                for (auto* c : fadedControls()) c->isVisible = false;
            };
        fadeTransitions[NAMES[i]] = tween(shared(o), {{"alpha", to}}, FADE_OUT_TRANSITION, 0, "linear", done);
    }
    // The ally HUD is not tweened: it jumps straight to the final alpha.
    if (root_.AllyHUD) root_.AllyHUD->alpha = to;
}

// isInTransition stays true for the 200 ms the tween takes. A second slide cancels the first one's
// timer, which would otherwise clear the flag while the newer slide is still under way.
void SummonButton::slideTo(double targetX) {
    isInTransition = true;
    tween(button, {{"x", targetX}}, 200);
    platform::timers().cancel(slideTimer);
    std::weak_ptr<platform::DisplayObject> self = weak_from_this();
    slideTimer = platform::timers().performWithDelay(200, [this](const platform::TimerEvent&) { isInTransition = false; }, 1, self);
}

// Whatever must be restored is noted before it changes: the hero's period before it becomes
// "summon-djinn", the button's x before showSummon slides it away. fadeIn takes the steps back:
// statuses, the partial pause, the period and, through hideSummon, the button's place and the
// cooldowns.
void SummonButton::fadeOut(bool isTutorial) {
    cancelTransition();
    for (auto* o : fadedControls()) o->alpha = 1;
    if (summonTextGroup) summonTextGroup->alpha = 0;
    fadeControls(1, 0, true);
    if (summonTextGroup) fadeTransitions["summonTextGroup"] = tween(summonTextGroup, {{"alpha", 1}}, FADE_OUT_TRANSITION);
    isSummonning = true;
    auto& hero = root_.hero();
    lastPeriod = hero.period();
    hero.changePeriod("summon-djinn", false, FADE_OUT_TRANSITION);
    // Outside the lesson the wheel closes by itself after 4000 ms; in the lesson no timer is set,
    // and summon mode lasts until something else ends it.
    if (!isTutorial) {
        std::weak_ptr<platform::DisplayObject> self = weak_from_this();
        fadeOutTimer = platform::timers().performWithDelay(
            FADE_OUT_DURATION,
            [this](const platform::TimerEvent&) {
                fadeOutTimer.reset();
                fadeIn();
                root_.hero().changePeriod(lastPeriod, false, FADE_IN_TRANSITION);
            },
            1, self);
    }
    button->toggleSummonButtonState();
    buttonX = button->x;
    hero.pauseStatuses();
    scene.dispatchEvent("pause", {{"isPartial", true}});
    if (root_.Actions) {
        root_.Actions->focus.reset();
        root_.Actions->enableSwipe();
    }
    showSummon();
}

// hideSummon gets true here so that the cooldowns paused by showSummon run again; a plain
// hideSummon() leaves them paused.
void SummonButton::fadeIn() {
    cancelTransition();
    fadeControls(0, 1, false);
    if (summonTextGroup) summonTextGroup->alpha = 1;
    isSummonning = false;
    auto& hero = root_.hero();
    hero.resumeStatuses();
    scene.dispatchEvent("resume", {{"isPartial", true}});
    hero.changePeriod(lastPeriod, false, FADE_IN_TRANSITION);
    button->toggleSummonButtonState();
    hideSummon(true);
}

// timerSummon doubles as the mark that a summon is pending, and dragPortrait starts one only while
// the handle is empty. It is therefore emptied as well as cancelled, so that the next drag can
// summon.
void SummonButton::cancelPendingSummon() {
    platform::timers().cancel(timerSummon);
    timerSummon.reset();
}

// buttonX is empty until summon mode has been entered once, so before then the button does not
// move. The wheel's parts are tested for the same reason: they may not be built yet.
void SummonButton::hideSummon(bool resumeCooldowns) {
    if (buttonX) slideTo(*buttonX);
    // A summon still pending belongs to the wheel that is closing.
    cancelPendingSummon();
    if (summonHUD) summonHUD->isVisible = false;
    if (lineSpriteTop) lineSpriteTop->isVisible = false;
    if (lineSpriteBot) lineSpriteBot->isVisible = false;
    // A finger on a portrait loses it with the wheel: a removed object keeps no focus.
    if (slotDjinn) slotDjinn->removeSelf();
    slotDjinn.reset();
    portraits.clear();
    if (resumeCooldowns) root_.hero().resumeCooldowns();
}

// Creates the parts that last from one opening to the next and leaves the wheel hidden; the
// portraits come from showSummon. The group sits at the screen's centre, so coordinates inside it
// are offsets from there, which is what lets dragPortrait test for the centre with plain absolute
// values. Later children are drawn over earlier ones, so the order of creation is the stacking
// order.
void SummonButton::buildWheel() {
    summonHUD = platform::newGroup(nullptr);
    summonHUD->name = "summonHUD";
    root_.insert(0, summonHUD); // beneath every other HUD part
    summonHUD->x = Screen::width() / 2;
    summonHUD->y = Screen::height() / 2;
    summonHUD->isVisible = false;
    emblem = root_.sheet->newImage(summonHUD.get(), "z. summon djinn/Attack-Button");
    gear = platform::newGroup(summonHUD.get());
    gear->name = "gear";
    root_.sheet->newImage(gear.get(), "z. summon djinn/lingkaran-kecil");
    root_.sheet->newImage(gear.get(), "z. summon djinn/lingkaran-kecil-edit");
    ring = platform::newGroup(summonHUD.get());
    ring->name = "ring";
    auto big = root_.sheet->newImage(ring.get(), "z. summon djinn/lingkaran-besar");
    big->xScale = big->yScale = 1.25;
    for (auto& at : SLOT_POSITIONS()) {
        auto hot = root_.sheet->newImage(ring.get(), "z. summon djinn/Hotkeys");
        hot->xScale = hot->yScale = 1.5;
        hot->x = at.x;
        hot->y = at.y;
    }
    dagger = platform::newGroup(summonHUD.get());
    dagger->name = "dagger";
    root_.sheet->newImage(dagger.get(), "z. summon djinn/dagger");
    auto absorb = UIAtlas::load("Image.DisplayEffect.absorb-cast.sprite", "Image/DisplayEffect/absorb-cast/sprite.png");
    newSummonActiveSprite = absorb->newSprite(summonHUD.get(), "hud");
    newSummonActiveSprite->timeScale = 2;
    newSummonActiveSprite->y = -2;
    newSummonActiveSprite->xScale = newSummonActiveSprite->yScale = 1.75;
    newSummonActiveSprite->blendMode = platform::BlendMode::Add;
    newSummonActiveSprite->isVisible = false;
    newSummonActiveSprite->play();
    glowImg = root_.sheet->newImage(summonHUD.get(), "z. summon djinn/glow");
    glowImg->blendMode = platform::BlendMode::Add;
    white = platform::newCircle(summonHUD.get(), 0, 0, 30);
    white->blendMode = platform::BlendMode::Add;
    white->alpha = 0;
    auto lines = UIAtlas::load("Image.HUD.effect.summon-djinn-garis.sprite", "Image/HUD/effect/summon-djinn-garis/sprite.png");
    lineSpriteTop = lines->newSprite(summonHUD.get(), "garis-atas");
    lineSpriteBot = lines->newSprite(summonHUD.get(), "garis-bawah");
    for (auto* l : {lineSpriteTop.get(), lineSpriteBot.get()}) {
        l->xScale = 1.25;
        l->timeScale = 2;
        l->blendMode = platform::BlendMode::Add;
        l->isVisible = false;
    }
    double lh = lineSpriteTop->height();
    lineSpriteTop->y = -Screen::height() / 2 + lh / 2;
    lineSpriteBot->y = Screen::height() / 2 - lh / 2;
}

// Needs buildWheel to have run, since the wheel's parts are used unchecked. The portraits are made
// anew at each opening, so they show the cooldowns and soul of that moment and do not change while
// the wheel is open.
void SummonButton::showSummon() {
    // A negative originX moves the target outwards: width 480 and originX -40 give 490, 30 units
    // short of the visible edge at 520.
    slideTo(Screen::width() - 30 - Screen::originX());
    if (slotDjinn) slotDjinn->removeSelf();
    slotDjinn = platform::newGroup(summonHUD.get());
    slotDjinn->name = "slotDjinn";
    for (auto* l : {lineSpriteTop.get(), lineSpriteBot.get()}) {
        l->isVisible = true;
        l->alpha = 1;
        l->play();
    }
    auto& hero = root_.hero();
    hero.pauseCooldowns();
    portraits.clear();
    auto djinns = hero.activeDjinns();
    portraits.reserve(6);
    for (size_t i = 0; i < 6 && i < djinns.size(); ++i) {
        const auto& name = djinns[i];
        // An empty slot is skipped but still counts: with slot 1 empty and a djinn in slot 2,
        // portraits[0].slot is 2. "summonDjinn" sends that slot number, not the index in the list.
        if (name.empty()) continue;
        Portrait p;
        p.slot = static_cast<int>(i + 1);
        p.djinn = name;
        auto at = SLOT_POSITIONS()[i];
        double scale = 0.9;
        // Slots 4 to 6 are mirrored with an xScale of -0.9.
        double mirror = i >= 3 ? -1 : 1;
        p.disc = platform::newCircle(slotDjinn.get(), at.x, at.y, 30);
        p.disc->fill = platform::Color::rgb(0.4, 0.4, 0.4);
        p.disc->blendMode = platform::BlendMode::Multiply;
        p.disc->isVisible = false;
        p.colour = djinnSheet->newImage(slotDjinn.get(), "ava-" + name);
        p.grey = djinnSheet->newImage(slotDjinn.get(), "ava-" + name);
        p.grey->filter = "grayscale";
        p.grey->isVisible = false;
        for (auto* img : {p.colour.get(), p.grey.get()}) {
            img->x = at.x;
            img->y = at.y;
            img->xScale = scale * mirror;
            img->yScale = scale;
        }
        p.colour->name = "portrait" + std::to_string(p.slot);
        p.markX = at.x;
        p.markY = at.y;
        bool offense = false;
        for (auto* o : OFFENSE_DJINNS()) offense = offense || name == o;
        // An immobilized hero can still summon the djinns on the offense list.
        bool unavailable = hero.isImmobilized() && !offense;
        auto left = hero.cooldownLeft(name);
        // A running cooldown, immobility or too little soul each keep the portrait from being
        // dragged; a cost equal to the soul is still affordable. Without a cooldown only the solid
        // grey image shows.
        if (left || unavailable || hero.summonCost(name) > hero.soul()) {
            p.grey->isVisible = true;
            p.colour->isVisible = false;
            if (left) {
                // The grey gives way to colour as the cooldown runs out.
                double f = *left / std::max(1.0, hero.cooldownTime(name));
                // With 3000 left of a cooldown of 12000, f is 0.25 and the grey lies over the
                // colour at a quarter of its strength. The divisor is at least 1, so a cooldown
                // time of zero does no harm.
                p.grey->alpha = std::clamp(f, 0.0, 1.0);
                p.disc->alpha = std::clamp(f, 0.0, 1.0);
                p.disc->isVisible = true;
                p.colour->isVisible = true;
                // The colour goes beneath the disc and the grey, so that the multiplying disc
                // darkens it.
                p.colour->toBack();
            }
        } else {
            p.draggable = true;
        }
        portraits.push_back(p);
    }
    // The handlers hold an index, not a reference, because hideSummon empties the list; the bounds
    // check turns a late touch into a no-op.
    for (size_t i = 0; i < portraits.size(); ++i) {
        if (!portraits[i].draggable) continue;
        portraits[i].colour->onTouch = [this, i](platform::TouchEvent& e) {
            if (i < portraits.size()) dragPortrait(portraits[i], e);
            return true;
        };
    }
    summonHUD->isVisible = true;
    // The opening.
    for (auto& t : openingEffects) platform::transitions().cancel(t);
    openingEffects.clear();
    // The flash rises to 0.5 in 100 ms, holds until 200 and is gone by 300, just as the disc has
    // shrunk from ten times its size to its own.
    white->xScale = white->yScale = 10;
    white->alpha = 0;
    openingEffects.push_back(tween(white, {{"alpha", 0.5}}, 100));
    openingEffects.push_back(tween(white, {{"alpha", 0}}, 100, 200));
    openingEffects.push_back(tween(white, {{"xScale", 1}, {"yScale", 1}}, 300));
    glowImg->rotation = 0;
    // The glow swells to 20 by 200 ms, rests until 400 and settles at 8 by 600, the same scale a
    // portrait let go outside the centre returns it to.
    openingEffects.push_back(tween(glowImg, {{"xScale", 20}, {"yScale", 20}, {"rotation", 360}}, 200));
    openingEffects.push_back(tween(glowImg, {{"xScale", 8}, {"yScale", 8}, {"rotation", 720}}, 200, 400));
    dagger->rotation = 0;
    dagger->alpha = 0.25;
    openingEffects.push_back(tween(dagger, {{"rotation", 360}, {"xScale", 0.7}, {"yScale", 0.7}}, 400));
    openingEffects.push_back(tween(dagger, {{"alpha", 1}}, 300));
    // A spin left from the last opening is stopped before the angle goes back to 0, so that two
    // never drive the gear together.
    platform::transitions().cancelTarget(gear.get());
    gear->rotation = 0;
    platform::TransitionParams spin;
    spin.to = {{"rotation", -360}};
    spin.time = 2000;
    spin.iterations = 0;
    openingEffects.push_back(platform::transitions().to(gear, spin));
    // Ring and portraits turn through the same half circle in the same time, so each portrait
    // stays over its hotkey on the way.
    ring->rotation = 180;
    slotDjinn->rotation = 180;
    openingEffects.push_back(tween(ring, {{"rotation", 0}}, 200));
    openingEffects.push_back(tween(slotDjinn, {{"rotation", 0}}, 200));
}

// px and py are the place the portrait had before this event. A summon starts either when a move
// brings the portrait into the centre square or when the finger lets go there.
void SummonButton::dragPortrait(Portrait& p, const platform::TouchEvent& t) {
    auto& img = p.colour;
    double px = img->x, py = img->y;
    double d2 = std::max(px * px + py * py, 1.0); // the glow stays finite at the very centre
    if (t.phase == "began") {
        platform::runtime().setFocus(img, t.id);
        img->toFront();
        // The glow grows towards the centre: 100 units out, d2 is 10000 and the scale 5 + 5 = 10;
        // 50 units out it is 5 + 20 = 25.
        glowImg->xScale = glowImg->yScale = 5 + 10 * 5000 / d2;
        newSummonActiveSprite->isVisible = true;
        return;
    }
    if (platform::runtime().focus(t.id) != img.get()) return; // not the finger that took it
    bool inside = std::abs(px) < CENTRE_HALF && std::abs(py) < CENTRE_HALF;
    if (t.phase == "moved") {
        glowImg->xScale = glowImg->yScale = 5 + 10 * 5000 / d2;
        // At 100 units from the centre s is 1.9 and the alphas 0.9; at the centre they reach about
        // 2 and 1.
        double s = 2 - d2 / 100000;
        newSummonActiveSprite->alpha = s - 1;
        newSummonActiveSprite->xScale = newSummonActiveSprite->yScale = s;
        lineSpriteTop->alpha = lineSpriteBot->alpha = s - 1;
        // The place is the mark plus the finger's whole travel, so no error builds up from move to
        // move.
        img->x = p.markX + (t.x - t.xStart);
        img->y = p.markY + (t.y - t.yStart);
        if (!timerSummon && std::abs(img->x) < CENTRE_HALF && std::abs(img->y) < CENTRE_HALF) startSummon(p, t);
        return;
    }
    // "ended" or "cancelled"
    if (!timerSummon && inside) {
        startSummon(p, t);
    } else if (!timerSummon) {
        // With nothing pending, a portrait released outside the square goes home. With a summon
        // pending neither branch runs, and it stays where it was let go.
        tween(img, {{"x", p.markX}, {"y", p.markY}}, 200, 0, "outQuad");
        tween(glowImg, {{"xScale", 8}, {"yScale", 8}, {"rotation", 360}}, 200);
    }
    platform::runtime().setFocus(nullptr, t.id);
    newSummonActiveSprite->timeScale = 2;
    newSummonActiveSprite->alpha = 1;
    newSummonActiveSprite->xScale = newSummonActiveSprite->yScale = 2;
    newSummonActiveSprite->isVisible = false;
    lineSpriteTop->alpha = lineSpriteBot->alpha = 1;
    lineSpriteTop->timeScale = lineSpriteBot->timeScale = 2;
}

// The timer takes copies of the slot and the touch id, because p lives in a list that closing the
// wheel empties and t belongs to the event being handled.
void SummonButton::startSummon(Portrait& p, const platform::TouchEvent& t) {
    tween(glowImg, {{"xScale", 30}, {"yScale", 30}, {"rotation", 360}}, 100);
    int slot = p.slot;
    int id = t.id;
    std::weak_ptr<platform::DisplayObject> self = weak_from_this();
    timerSummon = platform::timers().performWithDelay(
        SUMMON_DELAY,
        [this, slot, id](const platform::TimerEvent&) {
            // Emptied before the message goes out, so the handle no longer marks a summon as
            // pending.
            timerSummon.reset();
            auto answer = root_.send("summonDjinn", {{"target", slot}, {"isStart", true}});
            lastSummon = {{"target", slot}, {"isStart", true}, {"summoned", answer.value("summoned", nlohmann::json())}};
            if (newSummonActiveSprite) newSummonActiveSprite->isVisible = false;
            // A finger still down loses the portrait here, and the focus check in dragPortrait
            // then ignores its further moves.
            platform::runtime().setFocus(nullptr, id);
        },
        1, self);
}

} // namespace Script::Game::HUDParts
