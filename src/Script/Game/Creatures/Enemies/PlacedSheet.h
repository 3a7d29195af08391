#pragma once
// A sheet of parts drawn with an owner (the king scorpion's tail and eyes, the
// toad's croak): its sequences, and where each part goes by sequence and frame.
// A sheet that is missing or places nothing is said once in the log, and the
// kind that needs it fights with the default behaviour.
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "Script/Game/Creatures/SpriteDescriptor.h"

namespace Script::Game::Creatures::Enemies {

struct Placement {
    double x = 0, y = 0, rotation = 0;
};

class PlacedSheet {
public:
    // Cached per module; null (said once for `kind`) when it cannot be used.
    // `without` ends the log line: what the kind fights with instead.
    static std::shared_ptr<const PlacedSheet> load(const std::string& moduleName, const std::string& kind,
                                                   const std::string& without = "with the default behaviour");

    // The placement under the sequence joined with the frame, else under the sequence alone.
    std::optional<Placement> getPosition(const std::string& sequence, std::optional<int> frame = std::nullopt) const;

    std::shared_ptr<const SpriteDescriptor> descriptor;
    std::map<std::string, Placement> placements;
};

} // namespace Script::Game::Creatures::Enemies
