/*
 * Drops a rock once, on the first contact of a player or enemy, and hurts whoever is still beneath
 * it when it lands. The rock and its shadow are separate field objects made through the manager,
 * and either may be missing. Contact leads from touch to activateFalling, which shakes the rock
 * and then lowers it to the shadow's height; the end of that movement calls impact. The victims
 * map keeps changing during the fall, so a creature that leaves in time is spared. show puts
 * everything back for another fall.
 */
#include "Script/Game/FieldObjects/Obstacles/FallingStalagmite.h"

#include <cmath>
#include <numbers>

#include "Script/Game/Creature.h"
#include "Script/Game/Fields/FieldObjectManager.h"
#include "Script/Game/Fields/World.h"
#include "Script/Game/HUD/UIAtlas.h"
#include "platform/JsonReader.h"
#include "platform/Random.h"

namespace Script::Game::FieldObjects {

namespace {
std::shared_ptr<FieldObject> addPart(Fields::FieldObjectManager& manager, const FieldObjectConfig& record) {
    // A record that is no object gives a null part, which is why the parts are tested before each
    // use.
    if (!record.is_object()) return nullptr;
    platform::JsonReader in(record, "stalagmite part");
    return manager.addFieldObject(in["type"].text("random-object"), in["name"].text(""), record);
}
} // namespace

FallingStalagmite::FallingStalagmite(const FamilyContext& context, const std::string& type, const std::string& name,
                                     const FieldObjectConfig& config)
    : Obstacle(context, type, name) {
    makeGroup("obstacle");
    platform::JsonReader in(config, "stalagmite");
    // Kept because the fall moves the part, and show reads its starting place from here.
    if (config.contains("stalagmite")) stalagmiteRecord_ = config["stalagmite"];
    stalagmite = addPart(manager, stalagmiteRecord_);
    if (config.contains("shadow")) shadow = addPart(manager, config["shadow"]);
    const double sx = in["shadow"]["x"].number(0), sy = in["shadow"]["y"].number(0);
    // The centre lies one radius right of and below the shadow's recorded position, which thus
    // marks the corner of the circle's bounding box.
    trigger = TouchSensor::circle(world, "bottom", sx + TRIGGER_RADIUS, sy + TRIGGER_RADIUS, TRIGGER_RADIUS,
                                  [this](platform::DisplayObject& o, bool began) { touch(o, began); });
    effect = sheetOf(moduleOf(name) + ".effect", folderOf(name) + "/effect.png")->newSprite(nullptr, "shard");
    // The shard sprite goes on the field's upper layer, outside this object's group, so hiding or
    // removing the group does not affect it.
    world.somethingAdded("upper", effect);
    if (shadow && shadow->group) {
        effect->x = shadow->group->x;
        effect->y = shadow->group->y - effect->height() / 2;
    }
    effect->isVisible = false;
}

FallingStalagmite::~FallingStalagmite() = default;

// Undoes what a fall leaves behind: the sensor is off, both parts are hidden, the shadow is
// enlarged and the rock lies on the ground. A coordinate absent from the record keeps its current
// value.
void FallingStalagmite::show(const FieldObjectConfig& config) {
    victims.clear();
    isFirstTime = false;
    trigger->setActive(true);
    if (shadow && shadow->group) {
        shadow->group->xScale = shadow->group->yScale = 0.5;
        shadow->group->isVisible = true;
    }
    if (stalagmite && stalagmite->group) {
        platform::JsonReader in(stalagmiteRecord_, "stalagmite");
        stalagmite->group->x = in["x"].number(stalagmite->group->x);
        stalagmite->group->y = in["y"].number(stalagmite->group->y);
        stalagmite->group->isVisible = true;
    }
    Obstacle::show(config);
}

void FallingStalagmite::touch(platform::DisplayObject& other, bool began) {
    Creature* c = creatureOf(other, {"player", "enemy"});
    if (!c) return;
    if (!began) {
        // Leaving the circle, even in mid-fall, takes the creature off the list that impact reads.
        victims.erase(c->id);
        return;
    }
    // Despite its name the flag is true after the first contact, and it keeps later ones from
    // starting a second fall.
    if (!isFirstTime) {
        isFirstTime = true;
        activateFalling();
    }
    // Checked after the trigger, so a dead creature can set off the fall but is not listed as a
    // victim.
    if (!c->isDead()) victims[c->id] = true;
}

void FallingStalagmite::activateFalling() {
    if (!stalagmite || !stalagmite->group) return;
    auto part = stalagmite->group;
    // Each jolt is measured from this resting place, so the random steps do not add up to a drift.
    restX_ = part->x;
    restY_ = part->y;
    clock.after(
        SHAKE_STEP,
        [this, part](const platform::TimerEvent& e) {
            // Every tick but the last gives a jolt in a random direction; the last puts the part
            // back at rest and starts the fall.
            if (e.count < SHAKE_STEPS) {
                const double a = double(platform::rng().random(1L, 360L)) * std::numbers::pi / 180;
                part->x = restX_ + SHAKE_JOLT * std::cos(a);
                part->y = restY_ + SHAKE_JOLT * std::sin(a);
                return;
            }
            part->x = restX_;
            part->y = restY_;
            // Without a shadow the target is the resting height, so the rock has no distance to
            // fall.
            const double groundY = shadow && shadow->group ? shadow->group->y : restY_;
            clock.tween(part, {{"y", groundY}}, FALL_TIME, 0, "linear", [this](platform::DisplayObject*) { impact(); });
            // Runs for the same time as the fall, so the shadow grows from 0.5 to 3 just as the
            // rock comes down.
            if (shadow && shadow->group) clock.tween(shadow->group, {{"xScale", 3}, {"yScale", 3}}, FALL_TIME);
        },
        SHAKE_STEPS);
}

void FallingStalagmite::impact() {
    effect->isVisible = true;
    effect->alpha = 1;
    effect->setSequence("shard");
    effect->play();
    if (stalagmite && stalagmite->group) stalagmite->group->isVisible = false;
    if (shadow && shadow->group) shadow->group->isVisible = false;
    for (auto& [id, held] : victims) {
        // Looked up by id, since a creature may have died or vanished after it was listed.
        Creature* c = Creature::byId(id);
        if (!c || c->isDead()) continue;
        // One hundredth of full HP goes straight to getHit, without the defence reduction that
        // hurtBy applies: 500 HP loses 5 before anything getHit itself does.
        c->getHit(shareOfFullHp(*c, 0.01));
        displaySpark(*c);
    }
    // Switched off after the hits; show turns it on again.
    trigger->setActive(false);
    clock.after(500, [this](const platform::TimerEvent&) { effect->isVisible = false; });
}

void FallingStalagmite::pause() {
    trigger->listen(false);
    effect->pause();
    Obstacle::pause();
}

void FallingStalagmite::resume() {
    Obstacle::resume();
    trigger->listen(true);
}

void FallingStalagmite::remove() {
    // The sensor goes first because its callback holds this object. The shard sprite needs its own
    // removal, as the base class removes only the group.
    trigger.reset();
    if (effect) effect->removeSelf();
    stalagmite.reset();
    shadow.reset();
    Obstacle::remove();
}

} // namespace Script::Game::FieldObjects
