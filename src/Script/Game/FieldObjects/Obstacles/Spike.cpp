/*
 * Drives a trap through a loop of play, hold, play, hold. The sprite's events stop the animation
 * at frame 6 and again at the loop's end, and hold() starts it anew after `holdAttack` or
 * `holdIdle` ms. Separately, enterFrame() looks at the current frame and runs the hit check while
 * the spikes are out.
 */
#include "Script/Game/FieldObjects/Obstacles/Spike.h"

#include "Script/Game/HUD/UIAtlas.h"
#include "platform/JsonReader.h"

namespace Script::Game::FieldObjects {

Spike::Spike(const FamilyContext& context, const std::string& type, const std::string& name, const FieldObjectConfig&)
    : Obstacle(context, type, name) {
    // "spike" as its type never equals a creature's in the hit check.
    makeGroup(name);
    shadow = platform::newImage(objectGroup.get(), folderOf(name) + "/spike-shadow.png", 50, 20);
    shadow->isVisible = false;
    sprite = trapSheet(name)->newSprite(objectGroup.get(), "spike");
    sprite->x = 3;
    sprite->y = -12;
    attackBoundary = Creatures::Box{-25, -25, 50, 35};
}

void Spike::show(const FieldObjectConfig& config) {
    platform::JsonReader in(config, "spike");
    group->x = in["x"].number(0);
    group->y = in["y"].number(0);
    holdAttack = in["holdAttack"].number(DEFAULT_HOLD_ATTACK, 0, 1e7);
    holdIdle = in["holdIdle"].number(DEFAULT_HOLD_IDLE, 0, 1e7);
    atk = in["atk"].number(DEFAULT_ATK, 0, 1e9);
    dashVal = in["dashVal"].number(DEFAULT_DASH_VAL, 0, 1e6);
    sprite->onSprite = [this](const platform::SpriteEvent& e) { spriteEvent(e); };
    sprite->setSequence("spike");
    sprite->setFrame(1);
    sprite->play();
    // The hidden shadow still matters here: its width of 50 gives the steering circle a radius of
    // 25.
    addSteering({{"shape", "circle"}, {"x", group->x}, {"y", group->y}, {"radius", shadow->width() / 2}});
    Obstacle::show(config);
}

void Spike::hold(double ms) {
    clock.cancel(holdTime);
    holdTime = clock.after(ms, [this](const platform::TimerEvent&) {
        // An empty handle means that no hold is running, which is what resume() tests.
        holdTime.reset();
        sprite->play();
    });
}

void Spike::spriteEvent(const platform::SpriteEvent& e) {
    // Frame 6 still counts as an attack frame, so the spikes go on hurting for the whole
    // `holdAttack`.
    if (e.phase == "next" && e.frame == 6) {
        sprite->pause();
        hold(holdAttack);
    } else if (e.phase == "loop") {
        sprite->pause();
        sprite->setFrame(1);
        hold(holdIdle);
    }
}

FrameUse Spike::enterFrame(const platform::FrameEvent* event) {
    if (!event) return FrameUse::Used;
    // The frame is tested first, so `pace` is asked only while the spikes are out.
    if (isAttackFrame(sprite->frameIndex()) && pace.due(event->time, ATTACK_DELAY)) checkObstacleCollision();
    return FrameUse::Used;
}

void Spike::pause() {
    sprite->pause();
    Obstacle::pause();
}

void Spike::resume() {
    pace.restart();
    Obstacle::resume();
    // During a hold the sprite must stay still; the pending timer will start it.
    if (!holdTime) sprite->play();
}

void Spike::dispose() {
    sprite->pause();
    // show() sets the handler again, so a disposed spike can be reused.
    sprite->onSprite = nullptr;
    holdTime.reset();
    Obstacle::dispose();
}

void Spike::remove() {
    sprite->onSprite = nullptr;
    holdTime.reset();
    Obstacle::remove();
}

void Spike::setColorOverlay(double r, double g, double b, double a) {
    sprite->fill = {r, g, b, a};
    shadow->fill = {r, g, b, a};
}

} // namespace Script::Game::FieldObjects
