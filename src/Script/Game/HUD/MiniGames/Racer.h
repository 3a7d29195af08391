/*
 * Holds a racer's state and the numbers that tune it. initialize comes first, as it makes the
 * sprite and sets the speeds; update then moves the racer on by the time it is given. The position
 * getters fall back to 0 or bottom while there is no sprite.
 */
#pragma once
// One racer of the camel race: its speed, distance and jump, its turbo
// reserve and the stun after a hit, and the rectangle that shows it.
#include <memory>
#include <optional>
#include <string>

#include "platform/Display.h"

namespace Script::Game::HUDParts::MiniGames {

class Racer {
public:
    static constexpr const char* SIDE_ENEMY = "enemy";
    static constexpr const char* SIDE_PLAYER = "player";
    static constexpr double TURBO_MULTIPLIER = 2;
    static constexpr double MAX_TURBO = 1000;
    static constexpr double WIDTH = 60, HEIGHT = 30;
    // Per second and per second squared: a jump rises for 300 / 900 = 0.33 s to a height of about
    // 50 and lands after about 0.67 s.
    static constexpr double JUMP_SPEED = 300, GRAVITY = 900;
    // A full reserve of 1000 lasts 5 s.
    static constexpr double TURBO_DRAIN = 200; // per second
    static constexpr double STUN = 800;        // ms

    void initialize(double x, double y, double acceleration, double maxSpeed, const std::string& side);
    void update(double deltaTime);
    bool startJump();
    void activateTurbo() { turbo = true; }
    void deactivateTurbo() { turbo = false; }
    void changeTurboEnergy(std::optional<double> amount);
    void onCollide();
    void updateRelativeX(const Racer& racer);
    void attach(platform::Group& parent);

    double getSpriteLeft() const { return sprite ? sprite->x : 0; }
    // The sprite is anchored at its bottom left, so its y is the lower edge.
    double getSpriteTop() const { return getSpriteBottom() - HEIGHT; }
    double getSpriteBottom() const { return sprite ? sprite->y : bottom; }
    double getSpriteWidth() const { return WIDTH; }
    double getSpriteHeight() const { return HEIGHT; }
    double getTraveledDistance() const { return travel; }
    double getTurboEnergy() const { return turboEnergy; }

    double speed = 0, travel = 0, bottom = 0, maxSpeed = 0, acceleration = 0, jumpSpeed = 0, collideTime = 0;
    double turboEnergy = MAX_TURBO;
    bool jumping = false, turbo = false;
    std::string side = SIDE_ENEMY;
    std::shared_ptr<platform::Rect> sprite;
};

} // namespace Script::Game::HUDParts::MiniGames
