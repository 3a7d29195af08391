#pragma once
// An invisible spring of soul orbs: on battle maps a red orb that never
// expires drops near it every `delay` ms, for as long as the map is loaded.
#include "Script/Game/FieldObjects/Obstacle.h"

namespace Script::Game::FieldObjects {

class SoulFountain : public Obstacle {
public:
    static constexpr double DEFAULT_DELAY = 10000;
    SoulFountain(const FamilyContext& context, const std::string& type, const std::string& name,
                 const FieldObjectConfig& config);
    void show(const FieldObjectConfig& config) override;
    platform::TimerHandle timer;

private:
    void tick();
};

} // namespace Script::Game::FieldObjects
