#pragma once
// The action-button protocol: the buttons of the action cluster have no touch
// listeners of their own; the cluster finds the one under the finger and
// drives it with the phases "began", "ended" and "cancelled".
#include <string>

#include "platform/Display.h"

namespace Script::Game::HUDParts {

class ActionButton {
public:
    virtual ~ActionButton() = default;
    virtual void touch(const std::string& phase, const platform::TouchEvent& touch) = 0;
    // The drawn object whose bounds and visibility the cluster hit-tests.
    virtual const platform::DisplayObject& hitObject() const = 0;
    // Where it is hit: the object's bounds unless the button says otherwise.
    virtual platform::Bounds hitBounds() const { return hitObject().contentBounds(); }
    virtual std::string buttonName() const = 0;
};

} // namespace Script::Game::HUDParts
