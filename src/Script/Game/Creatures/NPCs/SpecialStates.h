#pragma once
// The NPC kinds with a behaviour of their own.
#include <memory>

namespace Script::Game::Creatures::NPCs {
class DefaultState;
}

namespace Script::Game::Creatures::NPCs::lizard {
std::unique_ptr<DefaultState> makeSpecialState();
}
