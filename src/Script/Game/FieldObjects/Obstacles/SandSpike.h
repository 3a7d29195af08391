#pragma once
// A spike of sand that bursts out once, hurts the player or an ally it
// touches (never an enemy), and goes back to its pool when it has played.
#include "Script/Game/FieldObjects/Obstacle.h"
#include "Script/Game/FieldObjects/TouchSensor.h"

namespace Script::Game::FieldObjects {

class SandSpike : public Obstacle {
public:
    static constexpr const char* RESOURCE_DATA = "Image.Enemy.great-sandman.effect";
    static constexpr const char* RESOURCE_SPRITE = "Image/Enemy/great-sandman/effect.png";
    SandSpike(const FamilyContext& context, const std::string& type, const std::string& name,
              const FieldObjectConfig& config);
    ~SandSpike() override;
    void show(const FieldObjectConfig& config) override;
    void setPosition(double x, double y);
    void pause() override;
    void resume() override;
    void dispose() override;
    void remove() override;
    void setColorOverlay(double r, double g, double b, double a = 1) override;

    std::shared_ptr<platform::Sprite> spike, effect;
    std::unique_ptr<TouchSensor> trigger;
    std::optional<DamageRange> damage;

private:
    void processCreature(platform::DisplayObject& other);
};

} // namespace Script::Game::FieldObjects
