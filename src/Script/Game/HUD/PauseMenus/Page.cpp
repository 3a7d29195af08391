#include "Script/Game/HUD/PauseMenus/Page.h"

#include "platform/Runtime.h"

namespace Script::Game::HUDParts::PauseMenus {

Page::Page(PauseMenu& menu, std::string name) : pageName(std::move(name)), menu_(menu) { this->name = pageName; }

void PressButton::setLooks(std::shared_ptr<platform::DisplayObject> idleLook, std::shared_ptr<platform::DisplayObject> pressedLook) {
    idle = std::move(idleLook);
    pressed = std::move(pressedLook);
    look(false);
}

void PressButton::listen(bool on) {
    listening = on;
    if (on) onTouch = [this](platform::TouchEvent& e) { return touch(e); };
    else {
        onTouch = nullptr;
        if (focus) platform::runtime().setFocus(nullptr, *focus);
        focus.reset();
        look(false);
    }
}

void PressButton::look(bool isPressed) {
    if (idle) idle->isVisible = !isPressed || !pressed;
    if (pressed) pressed->isVisible = isPressed;
}

void PressButton::setGrey(bool grey) {
    for (auto* o : {idle.get(), pressed.get()})
        if (o) o->filter = grey ? "grayscale" : "";
}

bool PressButton::touch(platform::TouchEvent& e) {
    if (e.phase == "began") {
        if (focus || (allowed && !allowed())) return true;
        platform::runtime().setFocus(shared_from_this(), e.id);
        focus = e.id;
        look(true);
        return true;
    }
    if (!focus || *focus != e.id) return true;
    if (e.phase == "moved") return true;
    platform::runtime().setFocus(nullptr, e.id);
    focus.reset();
    look(false);
    bool inside = (idle ? idle->contentBounds() : contentBounds()).contains({e.x, e.y});
    if (e.phase == "ended" && inside && (!allowed || allowed()) && onRelease) {
        auto act = onRelease; // the action may replace the handler
        act();
    }
    return true;
}

} // namespace Script::Game::HUDParts::PauseMenus
