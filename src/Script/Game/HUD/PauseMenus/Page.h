#pragma once
// One page of the pause menu and the protocol the frame drives it by:
// initialize once, show when its tab opens (touch handlers on, content
// refreshed), hide when it is left (handlers off), resize on a screen change.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/Display.h"

namespace Script::Game::HUDParts {
class PauseMenu;
}

namespace Script::Game::HUDParts::PauseMenus {

class Page : public platform::Group {
public:
    Page(PauseMenu& menu, std::string pageName);
    const std::string pageName;

    virtual void initialize() { isVisible = false; }
    virtual void show() { isVisible = true; }
    virtual void hide() { isVisible = false; }
    virtual void resize() {}
    virtual nlohmann::json probe() const { return nlohmann::json::object(); }
    // Where the reward lesson points on this page: the entry to pick, the reward
    // button; none where the page has no such control.
    virtual std::optional<platform::Point> handLocation() { return std::nullopt; }
    virtual std::optional<platform::Point> rewardLocation() { return std::nullopt; }

protected:
    PauseMenu& menu_;
};

// The page panel: one quarter picture mirrored into a whole, centred on (cx, cy).
std::shared_ptr<platform::Group> makePageBackground(PauseMenu& menu, platform::Group& parent, double cx, double cy, double w, double h);

// A parchment look that carries light words, tinted deep so they read on it.
void darkenLook(platform::DisplayObject* look);

// A control with an idle and a pressed look that takes the focus of the touch
// that pressed it and acts only when that touch ends inside it.
class PressButton : public platform::Group {
public:
    std::shared_ptr<platform::DisplayObject> idle, pressed;
    std::function<void()> onRelease;
    // While false a press is ignored and a release does not act.
    std::function<bool()> allowed;
    bool listening = false;
    std::optional<int> focus;

    void setLooks(std::shared_ptr<platform::DisplayObject> idleLook, std::shared_ptr<platform::DisplayObject> pressedLook);
    void listen(bool on);
    void look(bool isPressed);
    // Greyscale for both looks (a refused link).
    void setGrey(bool grey);
    bool touch(platform::TouchEvent& e);
};

} // namespace Script::Game::HUDParts::PauseMenus
