#pragma once
// The small inner ring in the corner, whose marker shows which half of the
// roulette is in reach.
#include <memory>
#include <string>

#include "platform/Display.h"
#include "platform/Transitions.h"

namespace Script::Game { class HUD; }

namespace Script::Game::HUDParts {

class RingButton : public platform::Group {
public:
    explicit RingButton(HUD& root);
    std::shared_ptr<platform::Image> innerRing, leftSeat, rightSeat, marker;
    double fixedRotation = 180;
    platform::TransitionHandle transition, spin;
    bool onLeftSeat = false;

    void initialize(double width, double height);
    void resize();
    void setVisibility(bool visible);
    void pause();
    void resume();
    void reactiveSlot(const std::string& direction);

private:
    void moveMarker();
    HUD& root_;
};

// The roulette and the ring show by the same tutorial rule.
bool rouletteShown(const HUD& root, bool asked);

} // namespace Script::Game::HUDParts
