#pragma once
// A soul orb: flies out of a slain enemy or a critical hit, lands after
// 1000 ms, waits 25 s, blinks 5 s and vanishes, unless the hero draws it in.
// The red orb of the soul fountain is the same thing with another sphere.
#include <memory>
#include <string>
#include <vector>

#include "Script/Game/FieldObject.h"
#include "platform/OwnedClock.h"
#include "Script/Game/Fields/Sorter.h"
#include "platform/Timers.h"
#include "platform/Transitions.h"

namespace Script::Game::FieldObjects {

class Orb : public FieldObject {
public:
    static constexpr double LIFE_TIME = 30;  // s from landing to disappearance
    static constexpr double BLINK_TIME = 5;  // s of blinking at the end
    static constexpr double REMAIN_TIME = 3; // s of blinking left after an interrupted flight
    static constexpr double SOUL_POSITION_X = -2, SOUL_POSITION_Y = -7;
    static constexpr double SHADOW_POSITION_Y = 21;
    static constexpr double LAND_TIME = 1000;

    Orb(Fields::World& world, const std::string& type, const std::string& name, const FieldObjectConfig& config);
    ~Orb() override;

    std::shared_ptr<platform::DisplayObject> groundShadow, landingShadow, sphere, glow;
    bool isAnimated = false;
    bool isEternalOrb = false;
    bool isBlink = false;
    bool landed = false;
    double targetX = 0, targetY = 0;
    // Called when it lands (and may be drawn in) and when it leaves.
    std::function<void(Orb&)> onLand, onGone, onPickUp;

    void show(const FieldObjectConfig& config) override;
    void dispose() override;
    void remove() override;
    FrameUse enterFrame(const platform::FrameEvent*) override { return FrameUse::NotUsed; }
    void pause() override;
    void resume() override;
    void setOnEvent(bool isEvent) override;

    void animate(double x, double y);
    void slowAndStopAnimate();
    void startBlink();
    void pauseBlink();
    void resumeBlink();
    void removeBlink();
    // Seconds until it vanishes; nothing before it lands or while eternal.
    std::optional<double> timeLeft() const;

private:
    void blink(int loops);
    void blinkStep(int loops);
    void stopTransitions();
    void gone();
    void holdExpiry();
    platform::OwnedClock motions_;
    platform::OwnedClock expiry_; // the wait before the blink
    platform::TimerHandle blinkTimer_;
    platform::TransitionHandle blinkTrans_;
    double blinkStart_ = -1; // clock ms when the expiry countdown began
    bool paused_ = false, onEvent_ = false, drawnIn_ = false;
};

} // namespace Script::Game::FieldObjects
