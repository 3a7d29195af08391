#pragma once
// "immunized": ends the seven harmful statuses and resists them while it lasts.
#include <vector>

#include "Script/Game/Creatures/Component/StatusList/StatusItem.h"

namespace Script::Game::Creatures::Component::StatusList {

class Immunized : public StatusItem {
public:
    using StatusItem::StatusItem;
    bool activate(Creature& creature, const json& params) override;
    void deactivate() override;
    static const std::vector<std::pair<std::string, std::string>>& covered(); // status, modifier id
};

} // namespace Script::Game::Creatures::Component::StatusList
