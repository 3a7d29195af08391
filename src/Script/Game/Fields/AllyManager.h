#pragma once
// Allies of the party: the least form the field needs, kept behind the
// manager's own name so that the full manager replaces it without touching callers.
#include <string>
#include <vector>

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
};

} // namespace Script::Game::Fields
