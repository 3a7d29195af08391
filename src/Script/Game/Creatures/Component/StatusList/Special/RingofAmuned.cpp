/*
 * Answers the critical hook by comparing current with full HP; one missing point, or no wearer or
 * stats, gives false.
 */
#include "Script/Game/Creatures/Component/StatusList/Special/RingofAmuned.h"

#include "Script/Game/Creature.h"

namespace Script::Game::Creatures::Component::StatusList::Special {

bool RingofAmuned::isCriticalAttack() {
    return object && object->stats && object->stats->getHP() >= object->stats->getFullHP();
}

} // namespace Script::Game::Creatures::Component::StatusList::Special
