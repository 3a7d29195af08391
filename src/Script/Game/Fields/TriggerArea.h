#pragma once
// An invisible trigger area of the map with a sensor body: the hero's
// collision handler reads its name ("eventTrigger", "questTrigger") and value.
#include <memory>
#include <string>

#include "platform/Display.h"
#include "platform/Physics.h"
#include "Script/Game/Fields/ActionSensor.h"
#include "Script/Game/Fields/FieldManager.h"

namespace Script::Game::Fields {

class TriggerArea : public platform::Rect, public TriggerSensor {
public:
    std::string value;
    platform::BodyPtr body;
    std::string triggerValue() const override { return value; }

    // Top-left corner (x, y), put into the bottom layer.
    static std::shared_ptr<TriggerArea> make(FieldLayers& layers, const std::string& name, const std::string& value,
                                             double x, double y, double width, double height);
    // Takes its body away and leaves the display.
    void dispose();
};

} // namespace Script::Game::Fields
