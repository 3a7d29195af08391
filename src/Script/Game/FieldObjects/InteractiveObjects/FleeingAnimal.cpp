/*
 * Moves a small animal away when the player touches its sensor, for a limited number of reactions.
 * The constructor reads the record and makes either a fixed trigger rectangle or a circle that
 * enterFrame keeps on the animal. Both sensors call react, which uses up one reaction and picks a
 * path or a hop for run. The tween handle doubles as the moving flag: while it is set, react
 * refuses, and the end of the run clears it.
 */
#include "Script/Game/FieldObjects/InteractiveObjects/FleeingAnimal.h"

#include <cmath>

#include "Script/Game/Creature.h"
#include "Script/Game/HUD/UIAtlas.h"
#include "platform/JsonReader.h"
#include "platform/Random.h"

namespace Script::Game::FieldObjects {

namespace {
const std::string kFolder = "Image/FieldObject/InteractiveObject/FleeingAnimal/";
const std::string kModule = "Image.FieldObject.InteractiveObject.FleeingAnimal.";
} // namespace

FleeingAnimal::FleeingAnimal(const FamilyContext& context, const std::string& type, const std::string& name,
                             const FieldObjectConfig& config)
    : InteractiveObject(context, type, name) {
    makeGroup(name);
    platform::JsonReader in(config, "fleeing");
    // Map records give these beside the box or inside their `config`.
    platform::JsonReader rec = in["config"].isObject() ? in["config"] : in;
    // A count of 0 gives an animal that never reacts.
    triggerCount = static_cast<int>(rec["count"].integer(1, 0, 1000000));
    auto b = rec["before"], a = rec["after"], an = rec["animal"], sh = rec["shadow"];
    if (b.isObject()) beforeConfig = platform::Point{b["x"].number(0), b["y"].number(0)};
    if (a.isObject()) afterConfig = platform::Point{a["x"].number(0), a["y"].number(0)};
    const std::string animalName = an["name"].text(rec["animalName"].text("lizard"));
    // The position comes from the animal's record, else the start point, else the outer record's
    // own box.
    const double x = an["x"].number(b["x"].number(in["x"].number(0)));
    const double y = an["y"].number(b["y"].number(in["y"].number(0)));
    const double w = an["width"].number(b["width"].number(32, 1, 1e5), 1, 1e5);
    const double h = an["height"].number(b["height"].number(32, 1, 1e5), 1, 1e5);

    auto sheet = sheetOf(kModule + animalName + ".sprite", kFolder + animalName + "/sprite.png");
    shadow = platform::newImage(objectGroup.get(), kFolder + animalName + "/shadow.png", sh["width"].number(w, 1, 1e5),
                                sh["height"].number(h, 1, 1e5));
    if (sh["x"].exists()) {
        const double bx = beforeConfig ? beforeConfig->x : x, by = beforeConfig ? beforeConfig->y : y;
        shadow->x = bx - sh["x"].number(0);
        shadow->y = by - sh["y"].number(0);
    }
    animal = sheet->newSprite(objectGroup.get(), "idle");
    animal->setSize(w, h);
    objectGroup->x = x;
    objectGroup->y = y;
    objectGroup->setSize(w, h);

    // The second argument is ignored, so arriving and leaving both count as a reason to react.
    auto touch = [this](platform::DisplayObject& o, bool) {
        // A fixed run's trigger goes off on arrival; the leave its switching-off reports comes after.
        if (trigger && !trigger->isActive()) return;
        if (Creature* p = creatureOf(o, {"player"})) react(p->getX());
    };
    auto t = rec["trigger"];
    if (t.isObject())
        trigger = TouchSensor::rect(world, "bottom", t["x"].number(0), t["y"].number(0), t["width"].number(50, 1, 1e5),
                                    t["height"].number(50, 1, 1e5), touch);
    else
        actionSensor = TouchSensor::circle(world, "bottom", x, y, SENSOR_RADIUS, touch);
    animal->play();
}

FleeingAnimal::~FleeingAnimal() = default;

void FleeingAnimal::faceLeft(bool left) {
    // Facing is a sign flip of the scale, so asking for the current side must do nothing or the
    // animal would turn round.
    if (left == isHeadingLeft) return;
    isHeadingLeft = left;
    animal->xScale = -animal->xScale;
}

void FleeingAnimal::run(double x, double y, double ms, bool switchOffTrigger) {
    animal->setSequence("run");
    animal->play();
    movementTrans = clock.tween(group, {{"x", x}, {"y", y}}, ms, 0, "linear", [this, switchOffTrigger](platform::DisplayObject*) {
        animal->setSequence("idle");
        animal->play();
        // The trigger is switched off while the handle is still set, so react would refuse any
        // touch this reports.
        if (switchOffTrigger && trigger) trigger->setActive(false);
        movementTrans.reset();
    });
}

void FleeingAnimal::react(double playerX) {
    // A refused touch returns before the count drops, so touches during a run cost nothing.
    if (isMoving() || triggerCount <= 0) return;
    --triggerCount;
    if (beforeConfig && afterConfig) {
        // The time follows the length of the path: from 0,0 to 30,40 is 50 units, which takes 500
        // ms.
        const double d = std::hypot(afterConfig->x - beforeConfig->x, afterConfig->y - beforeConfig->y);
        run(afterConfig->x, afterConfig->y, d * RUN_MS_PER_UNIT, true);
        return;
    }
    const double m = double(platform::rng().random(1L, 5L));
    // With the player at 120 and the animal at 100 the hop goes left; with equal positions it goes
    // right.
    const bool left = playerX > group->x;
    faceLeft(left);
    const double step = left ? -HOP_X : HOP_X;
    // The count has already dropped, so 0 here means this is the last reaction. A draw of 3 moves
    // 75 across and 15 down in 375 ms; the last flight moves 2500 and 500 in 12500 ms.
    const double multiplier = triggerCount == 0 ? LAST_FLIGHT : m;
    run(group->x + step * multiplier, group->y + HOP_Y * multiplier, multiplier * MS_PER_MULTIPLIER, false);
}

FrameUse FleeingAnimal::enterFrame(const platform::FrameEvent* event) {
    // Only the circle follows the animal; a trigger rectangle stays where the record put it.
    if (event && actionSensor) actionSensor->moveTo(group->x, group->y);
    return FrameUse::Used;
}

void FleeingAnimal::pause() {
    animal->pause();
    InteractiveObject::pause();
}

void FleeingAnimal::resume() {
    InteractiveObject::resume();
    animal->play();
}

void FleeingAnimal::remove() {
    // The tween goes first, because its end callback uses the animal and the trigger released
    // below.
    clock.cancel(movementTrans);
    trigger.reset();
    actionSensor.reset();
    animal->removeSelf();
    InteractiveObject::remove();
}

nlohmann::json FleeingAnimal::probeState() const {
    return {{"triggerCount", triggerCount}, {"moving", isMoving()}, {"isHeadingLeft", isHeadingLeft},
            {"sequence", animal->sequence()}};
}

} // namespace Script::Game::FieldObjects
