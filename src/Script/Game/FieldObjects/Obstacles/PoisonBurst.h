#pragma once
// A still picture with a sensor area (the geyser, the poisoned tree): the
// player stepping in arms a burst 1500 ms later that hurts, poisons and throws
// every player, enemy and ally then in the area.
#include <set>

#include "Script/Game/FieldObjects/Obstacle.h"
#include "Script/Game/FieldObjects/TouchSensor.h"

namespace Script::Game::FieldObjects {

class PoisonBurst : public Obstacle {
public:
    static constexpr double DEFAULT_ATK_DELAY = 1500, DEFAULT_DASH_VAL = 50;
    PoisonBurst(const FamilyContext& context, const std::string& type, const std::string& name,
                const FieldObjectConfig& config);
    ~PoisonBurst() override;
    void show(const FieldObjectConfig& config) override;
    void pause() override;
    void resume() override;
    void remove() override;
    void setColorOverlay(double, double, double, double = 1) override {} // keeps its own colours

    void triggerPoison();
    std::shared_ptr<platform::Sprite> sprite;
    std::shared_ptr<platform::Image> shadow;
    std::unique_ptr<TouchSensor> trigger;
    std::set<int> victims; // creature ids in the area
    platform::TimerHandle poisonTimer;
    nlohmann::json probeState() const override {
        return {{"inside", victims.size()}, {"armed", static_cast<bool>(poisonTimer)}};
    }

private:
    void touch(platform::DisplayObject& other, bool began);
    void burst();
};

class Geyser : public PoisonBurst {
public:
    using PoisonBurst::PoisonBurst;
};
class PoisonedTree : public PoisonBurst {
public:
    using PoisonBurst::PoisonBurst;
};

} // namespace Script::Game::FieldObjects
