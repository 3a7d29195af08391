/*
 * Moves a racer on by the milliseconds passed to update, which handles the stun first, then turbo,
 * speed and distance, and the jump last. The order matters: the stun lowers the speed cap, and an
 * emptied turbo reserve is switched off before the distance is worked out. update leaves the
 * sprite's x alone; updateRelativeX sets it from the difference in distance to another racer.
 */
#include "Script/Game/HUD/MiniGames/Racer.h"

#include <algorithm>
#include <cmath>

namespace Script::Game::HUDParts::MiniGames {

void Racer::initialize(double x, double y, double acc, double max, const std::string& s) {
    bottom = y;
    acceleration = acc;
    maxSpeed = max;
    side = s;
    sprite = platform::newRect(nullptr, x, y, WIDTH, HEIGHT);
    sprite->anchorX = 0;
    sprite->anchorY = 1;
    sprite->fill = side == SIDE_PLAYER ? platform::Color::rgb(0, 0.9, 0) : platform::Color::rgb(0, 0.8, 0.8);
}

void Racer::update(double deltaTime) {
    const double t = deltaTime / 1000;
    if (collideTime > 0) {
        collideTime -= deltaTime;
        // Blinks in spans of 150 ms: 500 / 150 floors to 3, which is odd, so alpha is 0; at 400 it
        // is 2 and alpha is 0.5.
        if (sprite) sprite->alpha = collideTime <= 0 ? 1 : (static_cast<long>(std::floor(collideTime / 150)) % 2 == 0 ? 0.5 : 0);
    }
    if (turbo) changeTurboEnergy(-TURBO_DRAIN * t);
    const double cap = collideTime > 0 ? maxSpeed / 4 : maxSpeed;
    speed = std::min(speed + acceleration * t, cap);
    travel += speed * t * (turbo ? TURBO_MULTIPLIER : 1);
    if (jumping && sprite) {
        sprite->y -= jumpSpeed * t;
        jumpSpeed -= GRAVITY * t;
        // y grows downwards, so a y beyond bottom means the racer has landed.
        if (sprite->y > bottom) {
            jumping = false;
            sprite->y = bottom;
            jumpSpeed = 0;
        }
    }
}

bool Racer::startJump() {
    if (jumping) return false;
    jumping = true;
    jumpSpeed = JUMP_SPEED;
    return true;
}

void Racer::changeTurboEnergy(std::optional<double> amount) {
    if (!amount) return;
    turboEnergy += *amount;
    if (turboEnergy <= 0) {
        turboEnergy = 0;
        turbo = false;
    } else if (turboEnergy > MAX_TURBO) {
        turboEnergy = MAX_TURBO;
    }
}

// A hit in the air ends the rise: the racer falls from where it is.
void Racer::onCollide() {
    collideTime = STUN;
    speed = 0;
    turbo = false;
    if (jumpSpeed > 0) jumpSpeed = 0;
}

void Racer::updateRelativeX(const Racer& racer) {
    if (sprite) sprite->x = racer.getSpriteLeft() + (travel - racer.travel);
}

void Racer::attach(platform::Group& parent) {
    if (sprite) parent.insert(sprite);
}

} // namespace Script::Game::HUDParts::MiniGames
