#pragma once
// Hit tests: the least form the field needs, kept behind the
// manager's own name so that the full manager replaces it without touching callers.
#include <string>
#include <vector>

#include "Script/Game/Fields/FieldManager.h"

namespace Script::Game::Fields {

class HitChecker : public FieldManager {
public:
    static constexpr const char* kName = "HitChecker";
};

} // namespace Script::Game::Fields
