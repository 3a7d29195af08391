#pragma once
// The ayn hands the arrow target it launched its own name: destroying the
// target is what wears the ayn down.
#include "Script/Game/Creatures/Enemy.h"

namespace Script::Game::Creatures::Enemies::ayn_arrow {

// False when `target` is not an arrow target.
bool setParent(Enemy& target, const Enemy& ayn);

} // namespace Script::Game::Creatures::Enemies::ayn_arrow
