#pragma once
// What the hero's collision handler sees of the bodies it touches: sensors
// that offer an action (doors, exits, NPCs, searchables, hidden dialogs,
// shops) and dropped items lying on the field. Their display objects
// implement these; the handler finds them with a cast.
#include <string>

#include "platform/Display.h"

namespace Script::Game {
class Creature;
}

namespace Script::Game::Fields {

struct IndicatorPosition {
    platform::DisplayObject* parent = nullptr; // null: field coordinates
    double x = 0, y = 0;
};

class ActionSensor {
public:
    virtual ~ActionSensor() = default;
    // The indicator icon: "door", "foot", "talk", "shop", "eye" ...
    virtual std::string sensorState() const = 0;
    virtual std::string sensorId() const = 0;
    // "action-indicator" or "hidden-dialog".
    virtual bool isHiddenDialog() const { return false; }
    virtual bool isActive() = 0;
    // While it does not act: the words that say why, for the hero who stands on it ("" when
    // nothing is to be said).
    virtual std::string shutWhy() { return ""; }
    virtual IndicatorPosition getPosition() const = 0;
    virtual void action(Creature& player) = 0;
};

class PickupItem {
public:
    virtual ~PickupItem() = default;
    // The item id, "gold" or "ruby".
    virtual std::string itemName() const = 0;
    virtual double quantity() const { return 1; }
    // Part of it was taken: `rest` units stay lying.
    virtual void leaveOnGround(double rest) { (void)rest; }
    // Lying on the field, to be picked up.
    virtual bool isUsed() const = 0;
};

} // namespace Script::Game::Fields

namespace Script::Game::Fields {

// A trigger area of the map: its display object's `name` is "trigger",
// "gateTrigger", "questTrigger" or "eventTrigger"; the value is what the
// receiver of the trigger's event needs (the trigger's key, the quest area,
// the story event's name).
class TriggerSensor {
public:
    virtual ~TriggerSensor() = default;
    virtual std::string triggerValue() const = 0;
};

} // namespace Script::Game::Fields
