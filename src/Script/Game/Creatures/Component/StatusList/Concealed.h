#pragma once
// "concealed": half seen and out of reach until a skill or a hit.
#include "Script/Game/Creatures/Component/StatusList/StatusItem.h"

namespace Script::Game::Creatures::Component::StatusList {

class Concealed : public StatusItem {
public:
    using StatusItem::StatusItem;
    bool activate(Creature& creature, const json& params) override;
    void deactivate() override;
    platform::TransitionHandle concealTransition;
};

} // namespace Script::Game::Creatures::Component::StatusList
