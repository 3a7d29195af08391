/*
 * Builds the panel behind a page and runs a button that reacts only to the touch that pressed it.
 * setLooks dresses the button, listen switches it on and off, and touch claims the runtime focus
 * when a touch begins, keeps its id in focus and gives both up when that touch finishes.
 */
#include "Script/Game/HUD/PauseMenus/Page.h"

#include <algorithm>

#include "Script/Game/HUD.h"
#include "Script/Game/HUD/PauseMenu.h"
#include "Script/Game/HUD/UIAtlas.h"
#include "platform/Runtime.h"

namespace Script::Game::HUDParts::PauseMenus {

Page::Page(PauseMenu& menu, std::string name) : pageName(std::move(name)), menu_(menu) { this->name = pageName; }

std::shared_ptr<platform::Group> makePageBackground(PauseMenu& menu, platform::Group& parent, double cx, double cy, double w, double h) {
    const auto& root = menu.root();
    const auto& sheet = root.sheet2 ? *root.sheet2 : *root.sheet;
    auto g = platform::newGroup(&parent);
    g->name = "page-bg";
    for (int i = 0; i < 4; ++i) {
        auto q = sheet.newImage(g.get(), "page-bg");
        const double qw = std::max(1.0, q->width()), qh = std::max(1.0, q->height());
        // The low bit of i picks the column and the high bit the row: i = 3 is flipped both ways
        // and centred at (cx + w/4, cy + h/4).
        const int sx = i % 2 ? -1 : 1, sy = i / 2 ? -1 : 1;
        // Neighbours overlap by a unit so no seam shows.
        q->xScale = sx * (w / 2 + 1) / qw;
        q->yScale = sy * (h / 2 + 1) / qh;
        q->x = cx + (i % 2 ? w / 4 : -w / 4);
        q->y = cy + (i / 2 ? h / 4 : -h / 4);
    }
    return g;
}

void darkenLook(platform::DisplayObject* look) {
    if (look) look->fill = platform::Color::rgb(0.2, 0.15, 0.11);
}

void PressButton::setLooks(std::shared_ptr<platform::DisplayObject> idleLook, std::shared_ptr<platform::DisplayObject> pressedLook) {
    idle = std::move(idleLook);
    pressed = std::move(pressedLook);
    look(false);
}

void PressButton::listen(bool on) {
    listening = on;
    if (on) onTouch = [this](platform::TouchEvent& e) { return touch(e); };
    else {
        // Switching off during a press gives the focus back, or the touch would stay bound to a
        // button that no longer listens.
        onTouch = nullptr;
        if (focus) platform::runtime().setFocus(nullptr, *focus);
        focus.reset();
        look(false);
    }
}

void PressButton::look(bool isPressed) {
    // Without a pressed look the idle one stays visible during a press.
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
    // allowed is asked again because the answer may have changed since the press. A phase other
    // than "ended" frees the focus without acting.
    if (e.phase == "ended" && inside && (!allowed || allowed()) && onRelease) {
        auto act = onRelease; // the action may replace the handler
        act();
    }
    return true;
}

} // namespace Script::Game::HUDParts::PauseMenus
