/*
 * Cuts accuracy and critical chance, and shows the blindness according to who wears it. A player
 * also gets a pale veil over the screen, while enemies and allies only carry an effect. The veil
 * is held in white from activation until clear hands it to a closing fade, or the destructor
 * removes it.
 */
#include "Script/Game/Creatures/Component/StatusList/Blinded.h"

#include "platform/Renderer.h"
#include "Script/Game/Creature.h"
#include "Script/Globals.h"

namespace Script::Game::Creatures::Component::StatusList {

bool Blinded::activate(Creature& creature, const json& params) {
    if (activateBase(creature, "blinded", paramDuration(params).value_or(8000)) == Activation::Resisted) return false;
    // The parameter is a fraction of the current stat: accuracy 50 at 0.8 loses 40.
    addStatsModifier("blinded1", {{"acc", -paramNumber(params, "accDecrement", 0.8) * stat("acc")}});
    addStatsModifier("blinded2", {{"cri", -paramNumber(params, "criDecrement", 0.8) * stat("cri")}});
    EffectSpec fx;
    fx.pair = "vfx2";
    if (objectType == "player") {
        fx.animation = "blind";
        fx.scale = 0.2;
        displayBonefxEffect("blinded", fx);
        // A veil still held is reused, so two never lie on each other; without a HUD layer the
        // status works with no veil.
        if (!white) {
            if (auto* layer = world.hud().behindHUD()) {
                double w = platform::renderer().contentWidth(), h = platform::renderer().contentHeight();
                layer->x = layer->y = 0;
                white = platform::newRect(layer, w / 2, h / 2, w, h);
                white->fill = {0.92, 0.86, 0.75, 1};
            }
        }
        if (white) {
            // The earlier fade has to stop first, or both would drive the same alpha.
            cancel(fadeTransition);
            white->alpha = 0.9;
            platform::TransitionParams p;
            p.to = {{"alpha", 0.5}};
            p.time = 1500;
            fadeTransition = startTransition(white, p);
        }
    } else if (objectType == "enemy" || objectType == "ally") {
        fx.animation = "pre_firefly";
        fx.loop = "blind_firefly";
        fx.scale = 0.17;
        fx.timeScale = 1;
        displayBonefxEffect("blinded", fx);
    }
    return true;
}

void Blinded::clear() {
    // The veil fades out after the status: this fade is not the status's own.
    if (white) {
        platform::TransitionParams p;
        p.to = {{"alpha", 0}};
        p.time = 400;
        // Held weakly, so the callback does nothing if the veil is already gone.
        std::weak_ptr<platform::Rect> veil = white;
        p.onComplete = [veil](platform::DisplayObject*) {
            if (auto v = veil.lock()) v->removeSelf();
        };
        platform::transitions().to(white, p);
        // Letting go here makes the next activation build its own veil while this one fades.
        white.reset();
    }
    StatusItem::clear();
}

Blinded::~Blinded() {
    // Reached with a veil only if clear has not run since it was made; it goes at once, without a
    // fade.
    if (white) white->removeSelf();
}

} // namespace Script::Game::Creatures::Component::StatusList
