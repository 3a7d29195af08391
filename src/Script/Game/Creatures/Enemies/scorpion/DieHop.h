#pragma once
// The scorpions' short hop while they die: up before frame 5, down after it.
#include "platform/Display.h"
#include "Script/Game/Creatures/Enemy.h"

namespace Script::Game::Creatures::Enemies::scorpion {

inline void dieHop(Enemy& enemy, const platform::SpriteEvent& event) {
    if (event.sequence != "die" || !enemy.sprite) return;
    if (event.frame < 5) enemy.sprite->y -= 3;
    else if (event.frame > 5) enemy.sprite->y += 3;
}

} // namespace Script::Game::Creatures::Enemies::scorpion
