#pragma once
// What freezing and stunning share: the creature stops (the player's summon
// pad closes, an enemy's or ally's behaviour turns "paralyzed") and recovers
// to its idle state, or dies, when the status ends.
#include "Script/Game/Creatures/Component/StatusList/StatusItem.h"

namespace Script::Game::Creatures::Component::StatusList {

class Paralysing : public StatusItem {
public:
    using StatusItem::StatusItem;

protected:
    void paralyze(Creature& creature);
    void recover();
};

} // namespace Script::Game::Creatures::Component::StatusList
