#include "Script/Game/Creatures/Player.h"

namespace Script::Game::Creatures {

Player::Player() {
    group = std::make_shared<PlayerGroup>();
    group->type = "player";
    group->name = "player";
    group->isVisible = false;
    // Sprite art drawn at the creatures' 0.67 scale, standing on the group's point.
    sprite = platform::newImage(group.get(), "Image/Player/sprite.png", 40, 64);
    sprite->anchorY = 1;
    sprite->standInKind = "player";
    sprite->label = "player";
}

void Player::show(double x, double y) {
    group->x = x;
    group->y = y;
    group->isVisible = true;
    state = "stand";
}

void Player::teleport(const std::string&, const std::string&, double x, double y) {
    group->x = x;
    group->y = y;
}

void Player::onClearMap() { group->isVisible = false; }

void Player::setScale(double s) { group->xScale = group->yScale = s; }

} // namespace Script::Game::Creatures
