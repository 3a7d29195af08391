/*
 * Stops a creature for a time through the base class's paralyze, pauses its sprite, tints it and
 * raises its defence; deactivate calls recover, which sets the next state and starts the sprite
 * again.
 */
#include "Script/Game/Creatures/Component/StatusList/Freezed.h"

#include <algorithm>
#include <cmath>

#include "Script/Game/Creature.h"
#include "Script/Game/Creatures/Component/ColorModifier.h"

namespace Script::Game::Creatures::Component::StatusList {

double Freezed::durationFor(double duration, bool boss) {
    // A boss given 6000 gets 4000; 3000 would give 2000 and is held at 2200.
    return boss ? std::max(2200.0, duration * 2 / 3) : duration;
}

bool Freezed::activate(Creature& creature, const json& params) {
    double duration = durationFor(paramDuration(params).value_or(3000), creature.isDungeonBoss);
    if (activateBase(creature, "freezed", duration) == Activation::Resisted) return false;
    addStatsModifier("freezed", {{"def", std::round(0.3 * stat("def"))}});
    paralyze(creature);
    EffectSpec fx;
    fx.pair = "vfx1";
    fx.animation = "freeze";
    // The absolute scale keeps the offset negative for a flipped sprite: height 200 at yScale -0.5
    // gives -10.
    if (creature.sprite) fx.y = -0.1 * creature.sprite->height() * std::abs(creature.sprite->yScale);
    displayBonefxEffect("freezed", fx);
    ColorModifier::Params cp;
    cp.name = "freezed";
    cp.type = "Status";
    cp.rgba = {0.2, 0.5, 0.8, 1};
    setColorModifier(creature, std::make_shared<ColorModifier>(cp));
    if (creature.sprite) creature.sprite->pause();
    return true;
}

void Freezed::deactivate() {
    if (object) {
        recover();
    }
    StatusItem::deactivate();
}

} // namespace Script::Game::Creatures::Component::StatusList
