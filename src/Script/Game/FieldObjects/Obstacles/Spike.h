#pragma once
// Spikes that shoot out of the ground, stay out, sink and rest, over and
// over; while out they hurt and throw whoever stands on them, at most once
// per half second, through the hit checker.
#include "Script/Game/FieldObjects/Obstacle.h"

namespace Script::Game::FieldObjects {

class Spike : public Obstacle {
public:
    static constexpr double DEFAULT_HOLD_ATTACK = 1000, DEFAULT_HOLD_IDLE = 3000, DEFAULT_ATK = 100,
                            DEFAULT_DASH_VAL = 30, ATTACK_DELAY = 500;
    Spike(const FamilyContext& context, const std::string& type, const std::string& name, const FieldObjectConfig& config);

    void show(const FieldObjectConfig& config) override;
    FrameUse enterFrame(const platform::FrameEvent* event) override;
    void pause() override;
    void resume() override;
    void dispose() override;
    void remove() override;
    void setColorOverlay(double r, double g, double b, double a = 1) override;

    // Positions 4 to 6 of the pass (rising and fully out) hurt.
    static bool isAttackFrame(int position) { return position >= 4 && position <= 6; }

    std::shared_ptr<platform::Sprite> sprite;
    std::shared_ptr<platform::Image> shadow;
    double holdAttack = DEFAULT_HOLD_ATTACK, holdIdle = DEFAULT_HOLD_IDLE;
    HitPace pace;
    nlohmann::json probeState() const override { return {{"out", isAttackFrame(sprite->frameIndex())}}; }
    platform::TimerHandle holdTime;

private:
    void spriteEvent(const platform::SpriteEvent& e);
    void hold(double ms);
};

} // namespace Script::Game::FieldObjects
