#pragma once
// Quests and their trigger areas: the least form the field needs, kept behind the
// manager's own name so that the full manager replaces it without touching callers.
#include <map>
#include <string>
#include <vector>

#include "Script/Game/Fields/FieldManager.h"

namespace Script::Game::Fields {

class QuestManager : public FieldManager {
public:
    static constexpr const char* kName = "QuestManager";
    std::map<std::string, bool> active;
    std::vector<std::string> triggerAreas;
    void initialize() {}
    void prepareAlly(const std::string&) {}
    void updateQuestMark(const nlohmann::ordered_json&) {}
    void addTriggerArea(const std::string& name, double, double, double, double) { triggerAreas.push_back(name); }
    void removeAll() override { triggerAreas.clear(); }
};

} // namespace Script::Game::Fields
