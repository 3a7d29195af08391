#pragma once
// The ayn's gate of light, the same for the djinn ally and the boss: a light
// and its mark standing at the edge of the view behind the ayn, from which its
// spirit arrows fly.
#include <memory>

#include "platform/Display.h"

namespace Script::Game::Creatures {

struct AynGate {
    static constexpr double LIGHT_W = 572, LIGHT_H = 142, MARK_W = 57, MARK_H = 143;
    std::shared_ptr<platform::Image> light, mark;

    // Made once, hidden; the light is additive.
    void make();
    // Shut and put in `group` at the view's edge: `fromCamera` is the camera's x less the
    // ayn's (negated when it faces decreasing x), the mark `drop` of its height below `y`.
    void open(platform::Group& group, double fromCamera, double y, double drop);
    void hide();
    void remove();
    bool isOpen() const { return light && light->isVisible; }
};

} // namespace Script::Game::Creatures
