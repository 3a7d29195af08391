/*
 * One drop runs on tweens and timers that show() sets up together: the mark grows for 1500 ms, the
 * ball lands at 2000, the fade starts at 3500, and at 4000 the object is flagged for removal.
 * land() switches the sprite from "trail" to "explosive", and from then on the sprite's own frame
 * events drive the hits through spriteEvent(). dispose() unhooks and stops the sprite but keeps it
 * for the next show(), while remove() takes the parts down.
 */
#include "Script/Game/FieldObjects/Obstacles/FireBall.h"

#include "Script/Game/HUD/UIAtlas.h"
#include "Script/Scene.h"
#include "platform/JsonReader.h"

namespace Script::Game::FieldObjects {

namespace {
// The blast as drawn around the ball, which rests 50 units above the mark.
constexpr Creatures::Box kBlast{-35, -50, 70, 120};
} // namespace

FireBall::FireBall(const FamilyContext& context, const std::string& type, const std::string& name, const FieldObjectConfig&)
    : Obstacle(context, type, name) {
    makeGroup(name);
    shadow = platform::newImage(objectGroup.get(), folderOf(name) + "/fireball-shadow.png", 60, 24);
    sprite = trapSheet(name)->newSprite(objectGroup.get(), "trail");
}

void FireBall::show(const FieldObjectConfig& config) {
    platform::JsonReader in(config, "fireball");
    group->x = in["x"].number(0);
    group->y = in["y"].number(0);
    atk = in["atk"].number(DEFAULT_ATK, 0, 1e9);
    dashVal = in["dashVal"].number(DEFAULT_DASH_VAL, 0, 1e6);
    objectGroup->willRemoved = false;
    blasts = 0;
    landed = false;
    shadow->alpha = 1;
    shadow->xScale = shadow->yScale = 0.1;
    clock.tween(shadow, {{"xScale", 1}, {"yScale", 1}}, MARK_TIME, 0, "inQuad");
    sprite->x = 0;
    sprite->y = -FALL_HEIGHT;
    sprite->onSprite = [this](const platform::SpriteEvent& e) { spriteEvent(e); };
    sprite->setSequence("trail");
    sprite->play();
    // "inQuad" starts slowly and speeds up like a fall: after 1000 of the 2000 ms the ball has
    // covered a quarter of its 1450 units and stands at y = -1137.5.
    clock.tween(sprite, {{"y", -REST_HEIGHT}}, FALL_TIME, 0, "inQuad");
    clock.after(FALL_TIME, [this](const platform::TimerEvent&) { land(); });
    clock.after(FADE_AT, [this](const platform::TimerEvent&) {
        clock.tween(group, {{"alpha", 0}}, FADE_TIME, 0, "linear", [this](platform::DisplayObject*) {
            objectGroup->willRemoved = true;
            scene.dispatchEvent("somethingRemoved", nlohmann::json::object());
        });
    });
    Obstacle::show(config);
}

void FireBall::land() {
    landed = true;
    shadow->alpha = 0;
    // Set outright because this timer and the fall tween share the same length, and the blast box
    // is computed from this y.
    sprite->y = -REST_HEIGHT;
    sprite->setSequence("explosive");
    sprite->play();
}

// Trail events drop out here, so a ball in the air hurts nobody. At rest the sprite's y is -50,
// which puts the box from -100 to 20 around the mark.
void FireBall::spriteEvent(const platform::SpriteEvent& e) {
    if (e.sequence != "explosive" || e.frame > ATTACK_FRAMES || e.phase == "ended") return;
    // The box is checked at the mark: shift it by where the ball stands.
    attackBoundary = Creatures::Box{kBlast.x, kBlast.y + sprite->y, kBlast.width, kBlast.height};
    ++blasts;
    checkObstacleCollision();
}

platform::Point FireBall::throwPoint(Creature&) { return {group->x + shadow->x, group->y + shadow->y}; }

void FireBall::setColorOverlay(double r, double g, double b, double a) {
    for (auto* o : {static_cast<platform::DisplayObject*>(sprite.get()), static_cast<platform::DisplayObject*>(shadow.get())})
        o->fill = platform::Color::rgb(r, g, b, a);
}

void FireBall::pause() {
    sprite->pause();
    Obstacle::pause();
}

void FireBall::resume() {
    Obstacle::resume();
    // A ball resting on its last explosion frame stays there.
    const auto* seq = sprite->current();
    const bool resting = landed && seq && sprite->frameIndex() >= static_cast<int>(seq->frames.size());
    if (!resting) sprite->play();
}

void FireBall::dispose() {
    sprite->onSprite = nullptr;
    sprite->pause();
    Obstacle::dispose();
}

void FireBall::remove() {
    sprite->onSprite = nullptr;
    sprite->removeSelf();
    shadow->removeSelf();
    Obstacle::remove();
}

} // namespace Script::Game::FieldObjects
