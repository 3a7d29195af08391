/*
 * Lets an animal fly off once, a short delay after the player touches a circle near it. The
 * constructor places the sprites and leaves the trigger off; show arms it, the touch starts a
 * timer, and the timer calls takeOff. The flag isFirstTime is false until that touch and then
 * stays true, through dispose and a later show as well. The sprites live in a world layer and not
 * in the object's group, so show, dispose and remove must handle them one by one.
 */
#include "Script/Game/FieldObjects/InteractiveObjects/InteractiveAnimal.h"

#include <cmath>
#include <numbers>

#include "Script/Game/Fields/World.h"
#include "Script/Game/HUD/UIAtlas.h"
#include "platform/JsonReader.h"
#include "platform/Random.h"

namespace Script::Game::FieldObjects {

namespace {
const std::string kFolder = "Image/FieldObject/InteractiveObject/Animal/";
const std::string kModule = "Image.FieldObject.InteractiveObject.Animal.";
} // namespace

InteractiveAnimal::InteractiveAnimal(const FamilyContext& context, const std::string& type, const std::string& name,
                                     const FieldObjectConfig& config)
    : InteractiveObject(context, type, name) {
    makeGroup(name);
    platform::JsonReader in(config, "animal");
    platform::JsonReader rec = in["config"].isObject() ? in["config"] : in;
    auto an = rec["animal"], sh = rec["shadow"], t = rec["trigger"];
    const std::string animalName = an["name"].text("bird");
    // One sprite of the sheet's first sequence, placed and sized by its record, in the top layer.
    auto make = [&](auto r, const std::string& part) {
        auto sheet = sheetOf(kModule + animalName + "." + part, kFolder + animalName + "/" + part + ".png");
        // The sheet names its own sequences, so the first is taken; "idle" is used only when the
        // sheet lists none.
        const auto& sequences = sheet->descriptor->getSequenceData();
        auto s = sheet->newSprite(nullptr, sequences.empty() ? "idle" : sequences.front().name);
        s->setSize(r["width"].number(32, 1, 1e5), r["height"].number(32, 1, 1e5));
        s->x = r["x"].number(0);
        s->y = r["y"].number(0);
        world.somethingAdded("topPar", s);
        return s;
    };
    animal = make(an, "sprite");
    animalShadow = make(sh, "shadow");
    animalShadow->isVisible = false;
    // The record's width serves as the radius, and x and y as the corner of the box around the
    // circle: x 100 with width 30 gives radius 30 and centre x 130.
    const double r = t["width"].number(30, 1, 1e5);
    trigger = TouchSensor::circle(world, "bottom", t["x"].number(0) + r, t["y"].number(0) + r, r,
                                  [this](platform::DisplayObject& o, bool) {
                                      if (isFirstTime || !creatureOf(o, {"player"})) return;
                                      // Set at the touch and not at take-off, so more touches
                                      // during the delay cannot start a second timer.
                                      isFirstTime = true;
                                      interactionTimer = clock.after(TAKE_OFF_DELAY, [this](const platform::TimerEvent&) {
                                          // Cleared before the flight starts, because probeState
                                          // takes a set timer to mean "taking-off".
                                          interactionTimer.reset();
                                          takeOff();
                                      });
                                  });
    trigger->setActive(false);
}

InteractiveAnimal::~InteractiveAnimal() = default;

void InteractiveAnimal::show(const FieldObjectConfig& config) {
    trigger->setActive(true);
    // The sprites stand in the top layer, outside the group: the pool hid the
    // animal (its shadow shows only in flight). One that has flown stays gone.
    animal->isVisible = !isFirstTime;
    InteractiveObject::show(config);
}

void InteractiveAnimal::takeOff() {
    // A random whole degree turned into radians. At 90 the flight goes along y alone; at 360 it
    // goes along x.
    const double heading = double(platform::rng().random(1L, 360L)) * std::numbers::pi / 180;
    const double x = animal->x + FLIGHT_DISTANCE * std::cos(heading), y = animal->y + FLIGHT_DISTANCE * std::sin(heading);
    // Both sprites head for the same end point, worked out from the animal's place, so they close
    // in on each other as they fade. The final scale multiplies the current one, which keeps a
    // mirrored sprite mirrored.
    for (auto* s : {&animal, &animalShadow}) {
        auto& sprite = *s;
        auto trans = clock.tween(sprite,
                                 {{"xScale", sprite->xScale * FINAL_SCALE},
                                  {"yScale", sprite->yScale * FINAL_SCALE},
                                  {"alpha", 0},
                                  {"x", x},
                                  {"y", y}},
                                 FLIGHT_TIME);
        // Only the animal's handle is kept, for probeState.
        if (s == &animal) animalTrans = trans;
    }
}

void InteractiveAnimal::pause() {
    trigger->listen(false);
    InteractiveObject::pause();
}

void InteractiveAnimal::resume() {
    InteractiveObject::resume();
    trigger->listen(true);
}

void InteractiveAnimal::dispose() {
    // No touch can start a flight while the object is put away; show arms the trigger again.
    trigger->setActive(false);
    animal->isVisible = false;
    animalShadow->isVisible = false;
    InteractiveObject::dispose();
}

void InteractiveAnimal::remove() {
    // The trigger goes first so that no new timer can start, then the timer and tweens, which use
    // this object and its sprites.
    trigger.reset();
    clock.cancelAll();
    animal->removeSelf();
    animalShadow->removeSelf();
    InteractiveObject::remove();
}

nlohmann::json InteractiveAnimal::probeState() const {
    // The handle stays set after the flight, so the alpha tells "flying" from "gone": the tween
    // ends at 0.
    const bool flying = animalTrans && animal->alpha > 0;
    return {{"isFirstTime", isFirstTime},
            {"state", !isFirstTime ? "waiting" : interactionTimer ? "taking-off" : flying ? "flying" : "gone"},
            {"armed", trigger && trigger->isActive() && trigger->isListening()},
            {"x", animal->x},
            {"y", animal->y},
            {"alpha", animal->alpha},
            {"visible", animal->isVisible}};
}

} // namespace Script::Game::FieldObjects
