/*
 * Changes an enemy's stats to put it out of reach or back, and moves it with its physics bodies
 * behind a target.
 */
#include "Script/Game/Creatures/Enemies/DjinnBossMoves.h"

#include "platform/Physics.h"

namespace Script::Game::Creatures::Enemies {

using Component::StatId;

void untouchableHide(Enemy& enemy) {
    enemy.stats->unaffected = true;
    enemy.stats->extendedStats[StatId::Eva] = UNTOUCHABLE_EVA;
}

void endHide(Enemy& enemy, double eva) {
    enemy.stats->extendedStats[StatId::Eva] = eva;
    enemy.stats->unaffected = false;
}

void rearTeleport(Enemy& enemy, const Creature& target, double d) {
    // A creature heading left has its back toward smaller x: with d at 50, a target at 300 puts
    // the enemy at 250, otherwise at 350.
    const double x = target.isHeadingLeft ? target.getX() - d : target.getX() + d, y = target.getY();
    enemy.setPosition(x, y);
    // The bodies would pull it back to where it vanished.
    for (auto* b : {&enemy.shadowBody, &enemy.hitBody})
        if (*b) (*b)->setPosition(x, y);
    if (target.isHeadingLeft) enemy.headingLeft();
    else enemy.headingRight();
}

} // namespace Script::Game::Creatures::Enemies
