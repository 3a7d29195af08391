#pragma once
// The armadillo's young sent rolling by whoever called it (its mother's roar).
namespace Script::Game::Creatures {
class Enemy;
}

namespace Script::Game::Creatures::Enemies::baby_dillo {

// Starts the young's roll; false when the enemy is not a young.
bool dispatch(Enemy& young);

} // namespace Script::Game::Creatures::Enemies::baby_dillo
