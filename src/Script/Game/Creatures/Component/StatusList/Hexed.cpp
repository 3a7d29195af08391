/*
 * Keeps the record of the enemy behind a toad and brings that enemy back when the hex ends.
 * deactivate removes the toad and sets a short timer for the return, while clear throws the record
 * away first, so that nobody returns.
 */
#include "Script/Game/Creatures/Component/StatusList/Hexed.h"

#include "Script/Game/Creature.h"

namespace Script::Game::Creatures::Component::StatusList {

bool Hexed::activate(Creature& creature, const json& params) {
    if (activateBase(creature, "hexed", paramDuration(params).value_or(10000)) == Activation::Resisted) return false;
    realData = params.is_object() && params.contains("realData") && params["realData"].is_object() ? params["realData"] : json();
    return true;
}

void Hexed::deactivate() {
    if (object && realData.is_object()) {
        // Place and health are read before removeToad takes the creature away; 30 of 120 HP gives
        // a fraction of 0.25 to hand on.
        double x = object->getX(), y = object->getY();
        double full = object->stats ? object->stats->getFullHP() : 0;
        double fraction = full > 0 ? object->stats->getHP() / full : 0;
        json record = realData;
        world.creatureManagers().removeToad(*object);
        // The return comes after the end, so it outlasts the status's clear.
        returnTimer = startTimer(
            50, 1,
            [this, record, x, y, fraction](const platform::TimerEvent&) {
                world.creatureManagers().returnFromHex(record, x, y, fraction);
            },
            Lasting::PastEnd);
    }
    realData = json();
    StatusItem::deactivate();
}

void Hexed::clear() {
    // Cleared rather than ended: the real enemy does not come back.
    if (isActive) realData = json();
    StatusItem::clear();
}

std::string Hexed::getRealName() const {
    if (!isActive) return "";
    if (realData.is_object() && realData.contains("enemyName") && realData["enemyName"].is_string())
        return realData["enemyName"].get<std::string>();
    // An active hex without a usable enemyName answers with the toad's own name.
    return object ? object->name : "";
}

// Moves just the end; the record stays, and an inactive hex is left alone.
void Hexed::hexAgain(double duration) {
    if (isActive) deactiveTimerFunction("hexed", duration);
}

} // namespace Script::Game::Creatures::Component::StatusList
