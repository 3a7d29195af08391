/*
 * Plays a spike animation once, with a second effect sprite beside it, and hurts a player or ally
 * who touches its sensor meanwhile. show() places the group and sensor, rewinds both sprites and
 * starts them through resume(). The end of the spike's animation, not a timer, asks the manager to
 * take the object away.
 */
#include "Script/Game/FieldObjects/Obstacles/SandSpike.h"

#include "Script/Game/Creature.h"
#include "Script/Game/Fields/FieldObjectManager.h"
#include "Script/Game/HUD/UIAtlas.h"
#include "platform/JsonReader.h"

namespace Script::Game::FieldObjects {

SandSpike::SandSpike(const FamilyContext& context, const std::string& type, const std::string& name,
                     const FieldObjectConfig& config)
    : Obstacle(context, type, name) {
    makeGroup(name);
    platform::JsonReader in(config, "sandspike");
    // Read at construction only: show() does not look at the damage again, so a reused spike keeps
    // this range.
    damage = DamageRange::read(in["damage"]);
    auto sheet = sheetOf(RESOURCE_DATA, RESOURCE_SPRITE);
    spike = sheet->newSprite(objectGroup.get(), "spike");
    effect = sheet->newSprite(objectGroup.get(), "spike-effect");
    const double sx = in["xScale"].number(1, 0.01, 100), sy = in["yScale"].number(1, 0.01, 100);
    objectGroup->xScale = sx;
    objectGroup->yScale = sy;
    // Width and height follow the scale but the offset of 26 does not: a yScale of 2 gives a
    // sensor 88 high, still 26 below the position. setPosition() repeats the same 26, so change
    // both together.
    trigger = TouchSensor::rect(world, "center", 0, 26, 32 * sx, 44 * sy,
                                [this](platform::DisplayObject& o, bool began) {
                                    if (began) processCreature(o);
                                },
                                true);
    spike->onSprite = [this](const platform::SpriteEvent& e) {
        if (e.phase == "ended") manager.removeFieldObject(group.get());
    };
    // The effect ends on its own and merely hides itself; removal waits for the spike.
    effect->onSprite = [this](const platform::SpriteEvent& e) {
        if (e.phase == "ended") effect->alpha = 0;
    };
}

SandSpike::~SandSpike() = default;

void SandSpike::setPosition(double x, double y) {
    group->x = x;
    group->y = y;
    trigger->moveTo(x, y + 26);
}

void SandSpike::show(const FieldObjectConfig& config) {
    platform::JsonReader in(config, "sandspike");
    setPosition(in["x"].number(0), in["y"].number(0));
    spike->setSequence("spike");
    effect->setSequence("spike-effect");
    // Undoes the alpha of 0 left by the end of an earlier run.
    effect->alpha = 1;
    effect->isVisible = true;
    Obstacle::show(config);
    resume();
}

void SandSpike::processCreature(platform::DisplayObject& other) {
    Creature* c = victimOf(other, {"player", "ally"});
    // Without a damage range a touch does nothing, not even the spark.
    if (!c || !damage) return;
    hurtBy(*c, damage->draw());
    displaySpark(*c);
}

void SandSpike::pause() {
    spike->pause();
    effect->pause();
    trigger->listen(false);
    Obstacle::pause();
}

void SandSpike::resume() {
    Obstacle::resume();
    spike->play();
    effect->play();
    trigger->listen(true);
}

void SandSpike::dispose() {
    pause();
    Obstacle::dispose();
}

void SandSpike::remove() {
    // Both handlers capture `this`, so they are dropped before the object is taken down.
    spike->onSprite = nullptr;
    effect->onSprite = nullptr;
    trigger.reset();
    Obstacle::remove();
}

void SandSpike::setColorOverlay(double r, double g, double b, double a) {
    spike->fill = {r, g, b, a};
    effect->fill = {r, g, b, a};
}

} // namespace Script::Game::FieldObjects
