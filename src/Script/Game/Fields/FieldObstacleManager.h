#pragma once
// Steering obstacles: the least form the field needs, kept behind the
// manager's own name so that the full manager replaces it without touching callers.
#include <string>
#include <vector>

#include "Script/Game/Fields/FieldManager.h"

namespace Script::Game::Fields {

class FieldObstacleManager : public FieldManager {
public:
    static constexpr const char* kName = "FieldObstacleManager";
    std::vector<nlohmann::ordered_json> obstacles;
    void addFieldObstacle(const nlohmann::ordered_json& record) { obstacles.push_back(record); }
    void removeAll() override { obstacles.clear(); }
};

} // namespace Script::Game::Fields
