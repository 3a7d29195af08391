#pragma once
// "blessed": heals 3 % of full HP every 2500 ms, 8 to 12 times.
#include "Script/Game/Creatures/Component/StatusList/StatusItem.h"

namespace Script::Game::Creatures::Component::StatusList {

class Blessed : public StatusItem {
public:
    using StatusItem::StatusItem;
    bool activate(Creature& creature, const json& params) override;
    platform::TimerHandle blessTimer;
};

} // namespace Script::Game::Creatures::Component::StatusList
