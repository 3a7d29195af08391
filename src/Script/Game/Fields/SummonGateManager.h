#pragma once
// Summon gates: the least form the field needs, kept behind the
// manager's own name so that the full manager replaces it without touching callers.
#include <string>
#include <vector>

#include "Script/Game/Fields/FieldManager.h"

namespace Script::Game::Fields {

class SummonGateManager : public FieldManager {
public:
    static constexpr const char* kName = "SummonGateManager";
    std::vector<nlohmann::ordered_json> gates, triggers;
    void addGate(const nlohmann::ordered_json& record) { gates.push_back(record); }
    void addTrigger(const nlohmann::ordered_json& record) { triggers.push_back(record); }
    void removeAll() override { gates.clear(); triggers.clear(); }
};

} // namespace Script::Game::Fields
