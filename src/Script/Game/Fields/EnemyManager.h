#pragma once
// Enemies and their triggers: the least form the field needs, kept behind the
// manager's own name so that the full manager replaces it without touching callers.
#include <string>
#include <vector>

#include "Script/Game/Fields/FieldManager.h"

namespace Script::Game::Fields {

class EnemyManager : public FieldManager {
public:
    static constexpr const char* kName = "EnemyManager";
    std::vector<nlohmann::ordered_json> triggers;
    std::vector<std::string> sectionsSpawned;
    bool onEvent = false;
    void addTrigger(const nlohmann::ordered_json& record) { triggers.push_back(record); }
    void addEnemiesOnSection(const std::string& section) { sectionsSpawned.push_back(section); }
    void nextConditionTrigger() {}
    void setOnEvent(bool flag) { onEvent = flag; }
    void removeAll() override { triggers.clear(); sectionsSpawned.clear(); }
};

} // namespace Script::Game::Fields
