#pragma once
// The behaviours of the allies that have their own (Allies/<name>/SpecialState.cpp).
#include <memory>

#include "Script/Game/Creatures/Allies/DefaultState.h"

namespace Script::Game::Creatures::Allies {

namespace mirage {
std::unique_ptr<DefaultState> makeSpecialState();
}
namespace jameel {
std::unique_ptr<DefaultState> makeSpecialState();
}
namespace dunia {
std::unique_ptr<DefaultState> makeSpecialState();
}
namespace jafar {
std::unique_ptr<DefaultState> makeSpecialState();
}

} // namespace Script::Game::Creatures::Allies
