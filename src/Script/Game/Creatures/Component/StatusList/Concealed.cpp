/*
 * Fades the creature's sprite to half transparency for a limited time and sets it opaque again at
 * the end.
 */
#include "Script/Game/Creatures/Component/StatusList/Concealed.h"

#include <cmath>

#include "Script/Game/Creature.h"

namespace Script::Game::Creatures::Component::StatusList {

bool Concealed::activate(Creature& creature, const json& params) {
    if (activateBase(creature, "concealed", paramDuration(params).value_or(15000)) == Activation::Resisted) return false;
    showEffect("vfx2", "concealed", 0.154, 1);
    // A creature without a sprite still gets the status, just no fade; an earlier fade is
    // cancelled first so that two do not work on the same alpha.
    if (creature.sprite) {
        cancel(concealTransition);
        platform::TransitionParams p;
        p.to = {{"alpha", 0.5}};
        p.time = 1000;
        p.easing = "outQuad";
        concealTransition = startTransition(creature.sprite, p);
    }
    return true;
}

void Concealed::deactivate() {
    if (object && object->sprite) object->sprite->alpha = 1;
    StatusItem::deactivate();
}

} // namespace Script::Game::Creatures::Component::StatusList
