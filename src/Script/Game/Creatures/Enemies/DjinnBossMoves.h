#pragma once
// Two moves the djinn bosses share: sinking out of reach (no hit reaction and
// every hit ignored) and coming back behind the target's back.
#include "Script/Game/Creatures/Enemy.h"

namespace Script::Game::Creatures::Enemies {

// The creature core ignores every hit on a creature with this evasion or more.
constexpr double UNTOUCHABLE_EVA = 1000;

void untouchableHide(Enemy& enemy);
// Ends the hide with the evasion the kind remembered.
void endHide(Enemy& enemy, double eva);
// Stands d behind the target's back, at its y, facing the way it faces.
void rearTeleport(Enemy& enemy, const Creature& target, double d);

} // namespace Script::Game::Creatures::Enemies
