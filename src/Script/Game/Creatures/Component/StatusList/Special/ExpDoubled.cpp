/*
 * Chooses between the worn form, left to EquipmentStatus, and the timed form with its own name,
 * end timer and effect.
 */
#include "Script/Game/Creatures/Component/StatusList/Special/ExpDoubled.h"

#include "Script/Game/Creature.h"

namespace Script::Game::Creatures::Component::StatusList::Special {

bool ExpDoubled::activate(Creature& creature, const json& params) {
    // setAsTemporary() has to come before activation, since the flag is read here.
    if (!temporary) return EquipmentStatus::activate(creature, params);
    if (activateBase(creature, "expdoubled", TEMPORARY_MS) == Activation::Resisted) return false;
    showEffect("expdoubled", "animation", 0.6, 1, 0.25);
    return true;
}

} // namespace Script::Game::Creatures::Component::StatusList::Special
