/*
 * Shows and hides the pick-up button on scene events and asks the hero for items while it is
 * pressed. The cluster drives the inner button's touch(), which takes the first item and zeroes
 * the counter; enterFrame() then counts frames for the repeats. Whether the selected image is
 * visible is itself the pressed state that both rely on.
 */
#include "Script/Game/HUD/Actions/PickupButton.h"

#include "Script/Game/HUD.h"
#include "Script/Game/HUD/HeroLink.h"
#include "Script/Game/HUD/Screen.h"
#include "Script/Game/HUD/UIAtlas.h"
#include "Script/Scene.h"

namespace Script::Game::HUDParts {

namespace {
bool onFieldMap() { return scene.type == Fields::SceneKind::Battle || scene.type == Fields::SceneKind::City; }
} // namespace

PickupButton::PickupButton(HUD& root) : root_(root) {
    name = "pickupBtn";
    button = std::make_shared<Button>(*this);
    insert(button);
    // Listened to from the start and never paused.
    showListener_ = scene.addEventListener("showPickupButton", [this](nlohmann::json&) {
        if (!root_.hero().isOnEvent()) button->isVisible = true;
    });
    // A button under the finger is not hidden, so an item going out of reach does not break off
    // the hold.
    hideListener_ = scene.addEventListener("hidePickupButton", [this](nlohmann::json&) {
        if (!button->isPressed()) button->isVisible = false;
    });
}

PickupButton::~PickupButton() {
    if (showListener_) scene.removeEventListener("showPickupButton", showListener_);
    if (hideListener_) scene.removeEventListener("hidePickupButton", hideListener_);
}

void PickupButton::Button::setPressed(bool on) {
    selected->isVisible = on;
    idle->isVisible = !on;
}

void PickupButton::initialize(double, double) {
    button->idle = root_.sheet->newImage(button.get(), "Improved HUD/pick-up-button");
    button->selected = root_.sheet->newImage(button.get(), "Improved HUD/pick-up-button-selected");
    button->setPressed(false);
    resize();
}

// With an image of 60 by 50 on a 480 by 320 screen and origins of 0, the button lands at 480 - 36
// = 444 and 320 - 185 = 135.
void PickupButton::resize() {
    double w = button->idle->width(), h = button->idle->height();
    button->x = Screen::width() - Screen::originX() - 0.6 * w;
    button->y = Screen::height() - Screen::originY() - 3.7 * h;
}

void PickupButton::setVisibility(bool visible) {
    isVisible = visible;
    button->setPressed(false);
}

void PickupButton::Button::touch(const std::string& phase, const platform::TouchEvent&) {
    if (phase == "began") {
        if (!onFieldMap()) return;
        setPressed(true);
        owner_.counter = 0;
        owner_.root().hero().getItem();
        return;
    }
    // "ended" and "cancelled" are treated alike.
    if (onFieldMap()) setPressed(false);
    owner_.root().hero().checkNextItem(0);
}

// The press takes an item at once, the tenth frame after it another, the twentieth a third.
void PickupButton::enterFrame(platform::FrameEvent&) {
    if (!onFieldMap() || !isVisible || !button->isPressed()) return;
    if (++counter >= REPEAT_FRAMES) {
        counter = 0;
        root_.hero().getItem();
    }
}

} // namespace Script::Game::HUDParts
