#pragma once
// The steering obstacles creatures steer around (circles and rectangles),
// registered by the map reader and by traps, each kept by its display object.
#include <memory>
#include <vector>

#include <nlohmann/json.hpp>

#include "Script/Boid/Obstacle.h"
#include "Script/Game/Fields/FieldManager.h"

namespace Script::Game::Fields {

class World;

class FieldObstacleManager : public FieldManager {
public:
    static constexpr const char* kName = "FieldObstacleManager";
    explicit FieldObstacleManager(World& world) : world_(world) {}
    ~FieldObstacleManager() override;

    std::vector<std::unique_ptr<Boid::Obstacle>> obstacles;

    // Builds one from `shape` ("circle" or "rectangle"; another is read as a
    // circle, with one log line), `x`, `y` (its centre), `radius` or `width`
    // and `height`; missing values take the obstacle's defaults.
    Boid::Obstacle* addFieldObstacle(const nlohmann::ordered_json& params);
    // Removes the obstacle of that display object; nothing when none is registered so.
    void removeFieldObstacle(const platform::DisplayObject* group);
    void removeAll() override;
    // Obstacles stay where they are through a pause.
    nlohmann::json probe() const;

private:
    World& world_;
};

} // namespace Script::Game::Fields
