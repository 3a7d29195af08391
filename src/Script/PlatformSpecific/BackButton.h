#pragma once
// The hardware back key: routed to whatever is in front (an open pop-up, a
// title page, the pause menu, or the game, where it opens the pause menu).
// The key is always consumed, so it never closes the app.
#include <memory>
#include <string>

#include "platform/Runtime.h"

namespace Script::PlatformSpecific {

class BackButton {
public:
    bool active = false; // the key handler is registered
    bool flag = false;   // the in-game branch has been taken once

    static std::shared_ptr<BackButton> get();
    ~BackButton();

    void init();
    // The key handler: true for "back" (consumed), false for any other key.
    bool onKey(const platform::KeyEvent& event);
    // One back press, first matching rule wins. Returns which rule acted
    // ("popup", "title", "pause", "game", or "" when nothing happened).
    std::string route();

    // Platforms whose back key is routed: Android and the Windows and desktop
    // builds (Escape stands for it); Apple devices have no back key.
    static bool routesOn(const std::string& platform);

private:
    int keyListener_ = 0;
};

} // namespace Script::PlatformSpecific
