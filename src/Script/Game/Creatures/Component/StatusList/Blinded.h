#pragma once
// "blinded": accuracy and critical chance fall; the player sees through a
// sand-coloured veil, enemies and allies get fireflies about their heads.
#include <memory>

#include "platform/Display.h"
#include "Script/Game/Creatures/Component/StatusList/StatusItem.h"

namespace Script::Game::Creatures::Component::StatusList {

class Blinded : public StatusItem {
public:
    using StatusItem::StatusItem;
    bool activate(Creature& creature, const json& params) override;
    void clear() override;
    ~Blinded() override;

    std::shared_ptr<platform::Rect> white;
    platform::TransitionHandle fadeTransition;
};

} // namespace Script::Game::Creatures::Component::StatusList
