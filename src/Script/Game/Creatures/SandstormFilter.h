#pragma once
// The screen of sand a hashiba's storm lays over the whole picture, for the
// djinn ally and the boss alike: over the field's layers, under the HUD.
#include <memory>

#include "platform/Display.h"

namespace Script::Game::Creatures {

// Hidden and clear until a storm shows it.
std::shared_ptr<platform::Image> makeSandstormFilter();
// Into `screen` (when there is one), centred on the view, shown.
void placeSandstormFilter(platform::Image& filter, platform::Group* screen);

} // namespace Script::Game::Creatures
