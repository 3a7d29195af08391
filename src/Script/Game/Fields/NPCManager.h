#pragma once
// Townspeople: the least form the field needs, kept behind the
// manager's own name so that the full manager replaces it without touching callers.
#include <string>
#include <vector>

#include "Script/Game/Fields/FieldManager.h"

namespace Script::Game::Fields {

class NPCManager : public FieldManager {
public:
    static constexpr const char* kName = "NPCManager";
    std::vector<nlohmann::ordered_json> npcs;
    void addNPC(const std::string&, const nlohmann::ordered_json& record) { npcs.push_back(record); }
    void removeAll() override { npcs.clear(); }
};

} // namespace Script::Game::Fields
