#pragma once
// Dungeon rules, rooms visited and score: the least form the field needs, kept behind the
// manager's own name so that the full manager replaces it without touching callers.
#include <map>
#include <string>
#include <vector>

#include "Script/Game/Fields/FieldManager.h"

namespace Script::Game::Fields {

class DungeonManager : public FieldManager {
public:
    static constexpr const char* kName = "DungeonManager";
    std::map<std::string, bool> rooms;
    bool isFinished = false;
    std::string dungeon; // the map a run was started for
    void load(const std::string& name) { rooms.clear(); isFinished = false; dungeon = name; }
    void cancel() { rooms.clear(); dungeon.clear(); }
    void removeAll() override { cancel(); }
};

} // namespace Script::Game::Fields
