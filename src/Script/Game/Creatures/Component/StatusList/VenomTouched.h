#pragma once
// "venomtouched": attack raised by a tenth; one hit in three poisons.
#include "Script/Game/Creatures/Component/StatusList/StatusItem.h"

namespace Script::Game::Creatures::Component::StatusList {

class VenomTouched : public StatusItem {
public:
    using StatusItem::StatusItem;
    bool activate(Creature& creature, const json& params) override;
    std::optional<BuffRecord> inflictBuff() override;
};

} // namespace Script::Game::Creatures::Component::StatusList
