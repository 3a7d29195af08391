/*
 * Makes the sprite blink through a chain of fades: blinkStep starts one, and its completion calls
 * blinkStep again with the time left after it.
 */
#include "Script/Game/Creatures/Component/StatusList/Invulnerabled.h"

#include <algorithm>

#include "Script/Game/Creature.h"

namespace Script::Game::Creatures::Component::StatusList {

bool Invulnerabled::activate(Creature& creature, const json& params) {
    double duration = paramDuration(params).value_or(5000);
    if (activateBase(creature, "invulnerabled", duration) == Activation::Resisted) return false;
    blinkStep(duration);
    return true;
}

// Each blink is shorter as the end comes near; the last 500 ms stay opaque.
void Invulnerabled::blinkStep(double t) {
    cancel(invulnerabledTransition);
    if (!object || !object->sprite) return;
    object->sprite->alpha = 1;
    if (t <= 500) return;
    // 10000 left gives 1000, cut to 800; 6000 gives 600; 5000 gives 250, as the divisor changes
    // there.
    double s = std::min(800.0, t > 5000 ? t / 10 : t / 20);
    double next = t - s;
    platform::TransitionParams p;
    p.to = {{"alpha", 0.2}};
    p.time = s;
    p.easing = "outQuad";
    p.onComplete = [this, next, life = std::weak_ptr<int>(life_)](platform::DisplayObject*) {
        // life is tested before isActive because the item may be gone when the fade completes, and
        // reading a member would then be invalid.
        if (life.expired() || !isActive) return;
        blinkStep(next);
    };
    invulnerabledTransition = startTransition(object->sprite, p);
}

void Invulnerabled::deactivate() {
    if (object && object->sprite) object->sprite->alpha = 1;
    StatusItem::deactivate();
}

} // namespace Script::Game::Creatures::Component::StatusList
