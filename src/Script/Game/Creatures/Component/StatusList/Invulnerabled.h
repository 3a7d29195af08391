#pragma once
// "invulnerabled": out of reach, the sprite blinking faster toward the end.
#include "Script/Game/Creatures/Component/StatusList/StatusItem.h"

namespace Script::Game::Creatures::Component::StatusList {

class Invulnerabled : public StatusItem {
public:
    using StatusItem::StatusItem;
    bool activate(Creature& creature, const json& params) override;
    void deactivate() override;
    platform::TransitionHandle invulnerabledTransition;

private:
    void blinkStep(double t);
};

} // namespace Script::Game::Creatures::Component::StatusList
