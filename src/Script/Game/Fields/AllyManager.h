#pragma once
// Allies of the party: the least form the field needs, kept behind the
// manager's own name so that the full manager replaces it without touching callers.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Script/Game/Fields/FieldManager.h"

namespace Script::Game::Fields {

class AllyManager : public FieldManager {
public:
    static constexpr const char* kName = "AllyManager";
    std::vector<std::string> party;
    void loadAlly(const std::string&) {}
    void joinAlly(const std::string& name) { party.push_back(name); }
    void resetAlly(bool isOnSection = false) { (void)isOnSection; }
    void reviveAlly() {}
    void setScale(double) {}
    // The mirage allies the hero's skill calls. The ally class is not built
    // yet: each is kept as its record {x, y, level, mirageDuration, isHeadingLeft, stats}.
    std::vector<nlohmann::json> mirages;
    void addMirage(const nlohmann::json& params) { mirages.push_back(params); }
    void removeAll() override { mirages.clear(); }
};

} // namespace Script::Game::Fields
