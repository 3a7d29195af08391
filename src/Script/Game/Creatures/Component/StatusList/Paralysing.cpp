/*
 * Supplies the stop and the recovery for derived statuses to call; enemies and allies change state
 * through changeAtNextFrame, while the player recovers directly through setState.
 */
#include "Script/Game/Creatures/Component/StatusList/Paralysing.h"

#include "Script/Game/Creature.h"

namespace Script::Game::Creatures::Component::StatusList {

void Paralysing::paralyze(Creature& creature) {
    if (objectType == "player") world.hud().closeSummonPad();
    else if (objectType == "enemy" || objectType == "ally") world.creatureManagers().changeAtNextFrame(creature, "paralyzed");
}

void Paralysing::recover() {
    if (!object) return;
    bool dead = object->isDead();
    if (objectType == "enemy" || objectType == "ally") world.creatureManagers().changeAtNextFrame(*object, dead ? "die" : "idle");
    else object->setState(dead ? "die" : "stand");
    // Undoes a pause such as the one Freezed puts on the sprite.
    if (object->sprite) object->sprite->play();
}

} // namespace Script::Game::Creatures::Component::StatusList
