#pragma once
// A sprite that plays the sequences of several sheets, each from its own
// image, with the first sheet's creature descriptor (a boss's second form).
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Display.h"

namespace Script::Game::Creatures {
class CreatureDescriptor;
}

namespace Script::Game::Creatures::Enemies {

struct JoinedSheet {
    std::string module, image;
};
struct Joined {
    std::shared_ptr<platform::Sprite> sprite;
    std::shared_ptr<const CreatureDescriptor> descriptor;
};

// None when the first sheet is missing; a further sheet that is missing adds nothing.
std::optional<Joined> joinSheets(const std::vector<JoinedSheet>& sheets);

} // namespace Script::Game::Creatures::Enemies
