#pragma once
// The statuses that are only figures: a name, a default time, the stats they
// raise and the aura they show. Each is a row of the table below; one class
// plays every row.
#include <optional>
#include <string>
#include <vector>

#include "Script/Game/Creatures/Component/StatusList/StatusItem.h"

namespace Script::Game::Creatures::Component::StatusList {

// One stats change of a row. An added amount is `share` of the wearer's own
// value of the stat (rounded where the row says); a multiplied one is the
// share itself. The share comes from the activation's parameter `param`
// (its entry `index` when it is a list) and is `fallback` without it.
struct StatShare {
    const char* id;
    StatId stat;
    const char* param = nullptr;
    double fallback = 0;
    int index = -1;
    bool multiply = false;
    bool rounded = false;
};

struct AuraSpec {
    const char* pair;
    const char* animation;
    double scale;
    double timeScale;
    double raise = 0; // times the sprite's height up
};

struct StatusRow {
    const char* name;
    double defaultMs;
    std::vector<StatShare> changes;
    std::optional<AuraSpec> aura;
};

// The row of a status name; null for a status that is a class of its own.
const StatusRow* statusRow(const std::string& name);

class TableStatus : public StatusItem {
public:
    TableStatus(Fields::World& world, const StatusRow& row) : StatusItem(world), row_(row) {}
    bool activate(Creature& creature, const json& params) override;

private:
    const StatusRow& row_;
};

} // namespace Script::Game::Creatures::Component::StatusList
