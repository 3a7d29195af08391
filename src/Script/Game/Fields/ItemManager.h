#pragma once
// Bag, searchables and breakables: the least form the field needs, kept behind the
// manager's own name so that the full manager replaces it without touching callers.
#include <string>
#include <vector>

#include "Script/Game/Fields/FieldManager.h"

namespace Script::Game::Fields {

class ItemManager : public FieldManager {
public:
    static constexpr const char* kName = "ItemManager";
    std::vector<nlohmann::ordered_json> searchables, breakables;
    void addSearchable(const std::string&, const nlohmann::ordered_json& record, bool isEvent = false) {
        (void)isEvent;
        searchables.push_back(record);
    }
    void addBreakable(const std::string&, const nlohmann::ordered_json& record) { breakables.push_back(record); }
    void removeAllBreakables() { breakables.clear(); }
    void finishAllCoolDown() {}
    void removeAll() override { searchables.clear(); breakables.clear(); }
};

} // namespace Script::Game::Fields
