#pragma once
// Steering obstacles: invisible circles and rectangles that traps place; an
// obstacle tells when an agent moving at its current velocity runs into it.
// An obstacle belongs to the section that is current when it is made.
#include <memory>
#include <optional>
#include <string>

#include "platform/Display.h"
#include "Script/Boid/LQProximityDatabase.h"
#include "Script/Boid/Vector.h"
#include "Script/Game/Fields/World.h"

namespace Script::Boid {

class Boid;

struct ObstacleSettings {
    double x = 0, y = 0;
    double radius = 10;              // circle
    double width = 10, height = 10;  // rectangle
    std::string shape = "circle";
};

class Obstacle : public LQClient {
public:
    // The group goes into the world's bottom layer.
    Obstacle(Game::Fields::World& world, const ObstacleSettings& settings);
    ~Obstacle() override;

    std::string shape;
    double radius = 0;
    Vector position;
    std::shared_ptr<platform::Group> group;
    std::unique_ptr<LQObstacle> token;

    // Makes the class the settings' shape names ("circle" or "rectangle").
    static std::unique_ptr<Obstacle> create(Game::Fields::World& world, const ObstacleSettings& settings);

    // Seconds of travel until the agent meets this obstacle; none when it does not.
    virtual std::optional<double> findNextIntersection(const Boid& agent) const;
    void show(std::optional<double> x = std::nullopt, std::optional<double> y = std::nullopt);
    void hide();
    void dispose();
    void remove();
};

class CircleObstacle : public Obstacle {
public:
    CircleObstacle(Game::Fields::World& world, const ObstacleSettings& settings);
    std::optional<double> findNextIntersection(const Boid& agent) const override;
};

class RectangleObstacle : public Obstacle {
public:
    RectangleObstacle(Game::Fields::World& world, const ObstacleSettings& settings);
    double width = 10, height = 10;
    std::optional<double> findNextIntersection(const Boid& agent) const override;
};

} // namespace Script::Boid
