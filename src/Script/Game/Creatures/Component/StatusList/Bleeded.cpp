/*
 * Stacks bleeding by restarting it: each activation works out the new level, lets the base class
 * end the old run, then applies the stat, speed and colour changes for that level. What is needed
 * to undo the slowdown is kept in one of two fields, depending on whether the holder is a player.
 * Deactivation gives the speed back from there and zeroes the level.
 */
#include "Script/Game/Creatures/Component/StatusList/Bleeded.h"

#include <algorithm>
#include <cmath>

#include "Script/Game/Creature.h"
#include "Script/Game/Creatures/Component/ColorModifier.h"

namespace Script::Game::Creatures::Component::StatusList {

double Bleeded::speedLoss(int lv) {
    if (lv <= 20) return 0.5;
    // Level 40 gives 0.6; level 150 gives 0.875, the value kept beyond it.
    if (lv <= 150) return 0.5 * (1 + 0.1 * lv / 20.0);
    return 0.875;
}

bool Bleeded::activate(Creature& creature, const json& params) {
    // Must be read before activateBase, because the restart zeroes level.
    const int next = level + static_cast<int>(paramNumber(params, "incrementLevel", 1));
    const double d = speedLoss(next);
    if (activateBase(creature, "bleeded", paramDuration(params).value_or(3000)) == Activation::Resisted) return false;
    // The restart above undid the old bleeding; the level carries on.
    addStatsModifier("bleeded1", json::object(), {{"def", -0.5}});
    // Evasion 40 at level 4 loses 0.3 * 40 * 2 = 24; the bound makes the loss at least 1.
    double evaLoss = std::min(-0.3 * stat("eva") * std::sqrt(static_cast<double>(next)), -1.0);
    addStatsModifier("bleeded2", {{"eva", evaLoss}});
    level = next;
    if (objectType == "player") {
        speedIncrement = d;
        Stats::changeSpeedModifier(&creature, -d);
    } else {
        lastWalkSpeed = creature.maxSpeed;
        creature.maxSpeed = creature.maxSpeed * (1 - d);
    }
    double c = std::max(0.05, 1 - 0.05 * (level + 3));
    bool night = world.isNight();
    ColorModifier::Params cp;
    cp.name = "bleeded";
    cp.type = "Status";
    cp.rgba = night ? platform::Color{0.75, 0.75 * c, c, 1} : platform::Color{1, c, c, 1};
    setColorModifier(creature, std::make_shared<ColorModifier>(cp));
    showHarmAura("vfx1", "bleed");
    return true;
}

void Bleeded::deactivate() {
    if (object) {
        if (objectType == "player") Stats::changeSpeedModifier(object, speedIncrement);
        else if (lastWalkSpeed) object->maxSpeed = *lastWalkSpeed;
    }
    speedIncrement = 0;
    lastWalkSpeed.reset();
    level = 0;
    StatusItem::deactivate();
}

double Bleeded::getDamageModifier(double damage, double, bool percentage) {
    if (percentage) return 0;
    // A hit of 50 at level 3 gains 30.
    return std::round(damage * 0.2 * level);
}

} // namespace Script::Game::Creatures::Component::StatusList
