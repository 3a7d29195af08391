/*
 * Shows a balloon with an animated icon over a spot in the field and keeps the attack button in
 * step with it. A `displayActionIndicator` scene event picks the mode and stores the state and
 * position; `enterFrame` then places the visible balloon from that stored position. Changes for
 * the button go out as `changeAttackButtonState` events.
 */
#include "Script/Game/HUD/ActionIndicator.h"

#include "Script/Game/Field.h"
#include "Script/Game/HUD.h"
#include "Script/Game/HUD/MiniGame.h"
#include "Script/Game/HUD/UIAtlas.h"
#include "Script/Scene.h"

namespace Script::Game::HUDParts {

ActionIndicator::ActionIndicator(HUD& root) : root_(root) { name = "ActionIndicator"; }

ActionIndicator::~ActionIndicator() {
    // The listener captures `this`, so it must not outlive the object.
    if (listener_) scene.removeEventListener("displayActionIndicator", listener_);
}

void ActionIndicator::initialize() {
    atlas = UIAtlas::load("Image.HUD.action-indicator.sprite", "Image/HUD/action-indicator/sprite.png");
    balloon = atlas->newImage(this, "ico-balon");
    sprite = atlas->newSprite(this, "talk");
    balloon->xScale = balloon->yScale = sprite->xScale = sprite->yScale = 0.5;
    isVisible = false;
    listener_ = scene.addEventListener("displayActionIndicator", [this](nlohmann::json& e) { displayActionIndicator(e); });
}

void ActionIndicator::displayActionIndicator(const nlohmann::json& event) {
    std::string mode = event.value("mode", "");
    // Unlike "hide", this path sends the attack button no event.
    if (scene.type == Fields::SceneKind::Event || mode == "invisible") {
        isVisible = false;
        return;
    }
    if (mode == "hide") {
        isVisible = false;
        scene.dispatchEvent("changeAttackButtonState");
        return;
    }
    if (mode != "show") return;
    if (root_.MiniGame && root_.MiniGame->isVisible) return; // a mini-game covers the field
    state = event.contains("state") && event["state"].is_string() ? event["state"].get<std::string>() : "";
    // A state without a sequence leaves the previous one on the sprite.
    if (atlas->getSequence(state)) {
        sprite->setSequence(state);
        sprite->play();
    }
    auto off = atlas->offset("position", state).value_or(Offset{});
    sprite->x = off.x;
    sprite->y = off.y;
    position = event.contains("position") && event["position"].is_object() ? event["position"] : nlohmann::json::object();
    auto num = [&](const char* k) { return position.contains(k) && position[k].is_number() ? position[k].get<double>() : 0.0; };
    x = num("x");
    y = num("y") - sprite->height() * sprite->yScale / 2;
    // These two states reach the player through the attack button alone, so the balloon stays
    // hidden; `portalAction` is null when the event has no `nextAction`.
    if (state == "foot" || state == "door") {
        isVisible = false;
        scene.dispatchEvent("changeAttackButtonState",
                            {{"indicator", state}, {"portalAction", event.value("nextAction", nlohmann::json())}});
    } else {
        isVisible = true;
        scene.dispatchEvent("changeAttackButtonState", {{"indicator", state}});
    }
}

void ActionIndicator::enterFrame(platform::FrameEvent&) {
    if (!isVisible) return;
    auto num = [&](const char* k) { return position.contains(k) && position[k].is_number() ? position[k].get<double>() : 0.0; };
    // Starting from the stored position each frame keeps the field's offset from adding up.
    x = num("x") + (scene.Field ? scene.Field->x : 0);
    y = num("y") + (scene.Field ? scene.Field->y : 0);
    // Keeps the balloon below the screen's top edge: with y 10 and height 40, top is -12, so y
    // becomes 22.
    double top = y - 1.1 * height() / 2;
    if (top < 0) y -= top;
}

void ActionIndicator::pause() {
    if (sprite) sprite->pause();
}

void ActionIndicator::resume() {
    // A hidden indicator stays paused; the next "show" starts its sequence.
    if (sprite && isVisible) sprite->play();
}

} // namespace Script::Game::HUDParts
