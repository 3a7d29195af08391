#pragma once
// The entry script: prepares the device and picks the first scene.
#include <cstdint>
#include <optional>

namespace entry {

// Steps 1 to 6 of start-up. `seed` replaces the clock-based seed when given.
void run(std::optional<uint64_t> seed);

// Registers the two scenes of the scene manager.
void registerScenes();

} // namespace entry
