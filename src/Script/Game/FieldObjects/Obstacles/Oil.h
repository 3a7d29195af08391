#pragma once
// An oil slick: an animated pool of one of two shapes with three splashes
// popping up on it at random, and a round steering obstacle so creatures go
// around it. It hurts nobody and pushes nobody.
#include <array>

#include "Script/Game/FieldObjects/Obstacle.h"

namespace Script::Game::FieldObjects {

class Oil : public Obstacle {
public:
    static constexpr double DEFAULT_FORCE = 500;
    static constexpr long DELAY_MIN = 1000, DELAY_MAX = 5000;
    Oil(const FamilyContext& context, const std::string& type, const std::string& name, const FieldObjectConfig& config);

    void show(const FieldObjectConfig& config) override;
    void dispose() override;
    void remove() override;
    void pause() override;
    void resume() override;
    void setColorOverlay(double r, double g, double b, double a = 1) override;
    nlohmann::json probeState() const override { return {{"shape", shape}, {"splashes", splashesShown()}}; }

    std::shared_ptr<platform::Sprite> pool;
    std::array<std::shared_ptr<platform::Sprite>, 3> splashes;
    std::string shape;
    double force = DEFAULT_FORCE;
    int splashesShown() const;

private:
    void splashEnded(size_t i);
    std::array<long, 4> boundary_{-19, -9, 19, 9};
};

} // namespace Script::Game::FieldObjects
