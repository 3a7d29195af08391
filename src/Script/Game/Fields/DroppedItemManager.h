#pragma once
// Loot on the ground: the least form the field needs, kept behind the
// manager's own name so that the full manager replaces it without touching callers.
#include <string>
#include <vector>

#include "Script/Game/Fields/FieldManager.h"

namespace Script::Game::Fields {

class DroppedItemManager : public FieldManager {
public:
    static constexpr const char* kName = "DroppedItemManager";
};

} // namespace Script::Game::Fields
