#pragma once
// A band of blowing sand that sweeps once past the player in one second,
// fades and goes back to its pool. Pure show: it touches nobody.
#include "Script/Game/FieldObjects/Obstacle.h"

namespace Script::Game::FieldObjects {

class Sandstorm : public Obstacle {
public:
    static constexpr double SWEEP = 1000, REACH = 500;
    Sandstorm(const FamilyContext& context, const std::string& type, const std::string& name,
              const FieldObjectConfig& config);
    void show(const FieldObjectConfig& config) override;
    void setColorOverlay(double r, double g, double b, double a = 1) override { sandstorm->fill = {r, g, b, a}; }
    std::shared_ptr<platform::Image> sandstorm;
};

} // namespace Script::Game::FieldObjects
