/*
 * Draws the small ring with its two seats and moves a marker between them as the roulette turns.
 * reactiveSlot() spins the ring and fades the marker out, and moveMarker() then switches seats and
 * lets it pop up there. transition stays set from the fade to the end of the pop, which is how a
 * new turn knows that one is still running.
 */
#include "Script/Game/HUD/Actions/RingButton.h"

#include "Script/Game/HUD.h"
#include "Script/Game/HUD/Screen.h"
#include "Script/Game/HUD/UIAtlas.h"

namespace Script::Game::HUDParts {

// The tests run by priority: the orb tutorial hides the roulette, the roulette tutorial shows it
// even when not asked for, and otherwise the "roulette" state must be set for the request to
// count.
bool rouletteShown(const HUD& root, bool asked) {
    if (root.isTutorialState("ontutorial-orb")) return false;
    if (root.isTutorialState("ontutorial-roulette")) return true;
    if (root.isTutorialState("roulette")) return asked;
    return false;
}

RingButton::RingButton(HUD& root) : root_(root) { name = "ringBtn"; }

void RingButton::initialize(double, double) {
    innerRing = root_.sheet->newImage(this, "Improved HUD/lingkaran-kecil");
    innerRing->x = innerRing->y = 20;
    innerRing->rotation = fixedRotation;
    leftSeat = root_.sheet->newImage(this, "Improved HUD/slot");
    rightSeat = root_.sheet->newImage(this, "Improved HUD/slot");
    double sw = leftSeat->width(), sh = leftSeat->height();
    leftSeat->x = innerRing->x - 0.2 * sw;
    leftSeat->y = innerRing->y + 0.8 * sh;
    rightSeat->x = innerRing->x + 0.8 * sw;
    rightSeat->y = innerRing->y - 0.2 * sh;
    leftSeat->name = "leftSeat";
    rightSeat->name = "rightSeat";
    marker = root_.sheet->newImage(this, "Improved HUD/aktif-slot");
    marker->blendMode = platform::BlendMode::Add;
    onLeftSeat = true; // the first move puts it on the right seat
    resize();
    reactiveSlot("right");
}

void RingButton::resize() {
    x = Screen::width() - 40 - Screen::originX();
    y = Screen::height() - 40 - Screen::originY();
}

void RingButton::setVisibility(bool visible) { isVisible = rouletteShown(root_, visible); }

void RingButton::pause() {
    if (transition) platform::transitions().pause(transition);
    if (spin) platform::transitions().pause(spin);
}

void RingButton::resume() {
    if (transition) platform::transitions().resume(transition);
    if (spin) platform::transitions().resume(spin);
}

// The target adds up over the calls, 0, 540, 1080, so each turn is one and a half rounds from the
// last target. A call during a running move cancels both animations, sets the ring to its new
// target and moves the marker without a fade.
void RingButton::reactiveSlot(const std::string& direction) {
    fixedRotation += direction == "left" ? 540 : -540;
    if (!transition) {
        platform::TransitionParams p;
        p.to = {{"rotation", fixedRotation}};
        p.time = 500;
        spin = platform::transitions().to(innerRing, p);
        platform::TransitionParams out;
        out.to = {{"alpha", 0}};
        // The fade of 200 ms and the pop of 300 ms together last as long as the 500 ms spin.
        out.time = 200;
        out.easing = "outQuad";
        out.onComplete = [this](platform::DisplayObject*) { moveMarker(); };
        transition = platform::transitions().to(marker, out);
        return;
    }
    if (spin) platform::transitions().cancel(spin);
    spin.reset();
    innerRing->rotation = fixedRotation;
    platform::transitions().cancel(transition);
    transition.reset();
    marker->xScale = marker->yScale = 1;
    moveMarker();
}

// Switches the seat first, then starts the marker at one and a half times its size and shrinks it
// to normal. The seat it sits on is fully opaque, the other at 0.8.
void RingButton::moveMarker() {
    marker->alpha = 1;
    onLeftSeat = !onLeftSeat;
    auto& seat = onLeftSeat ? leftSeat : rightSeat;
    marker->x = seat->x;
    marker->y = seat->y;
    leftSeat->alpha = onLeftSeat ? 1 : 0.8;
    rightSeat->alpha = onLeftSeat ? 0.8 : 1;
    marker->xScale = marker->yScale = 1.5;
    marker->alpha = 0.8;
    platform::TransitionParams pop;
    pop.to = {{"xScale", 1}, {"yScale", 1}, {"alpha", 1}};
    pop.time = 300;
    pop.easing = "outQuad";
    // Clearing the handle lets the next reactiveSlot() animate again instead of jumping.
    pop.onComplete = [this](platform::DisplayObject*) { transition.reset(); };
    transition = platform::transitions().to(marker, pop);
}

} // namespace Script::Game::HUDParts
