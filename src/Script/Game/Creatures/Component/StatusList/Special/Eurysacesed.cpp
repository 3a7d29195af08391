/*
 * Cancels a hit through the flat damage modifier while the wearer's "soul" is above zero.
 */
#include "Script/Game/Creatures/Component/StatusList/Special/Eurysacesed.h"

#include "Script/Game/Creature.h"

namespace Script::Game::Creatures::Component::StatusList::Special {

double Eurysacesed::getDamageModifier(double damage, double sumSoFar, bool percentage) {
    if (percentage || !object || !object->stats || object->stats->otherNumber("soul", 0) <= 0) return 0;
    // Damage 40 with 10 already added gives -50; a negative sum is left out.
    return -damage - (sumSoFar > 0 ? sumSoFar : 0);
}

} // namespace Script::Game::Creatures::Component::StatusList::Special
