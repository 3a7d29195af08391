/*
 * Builds an invisible map area as a display rectangle with a static sensor body of the same size,
 * and on disposal takes the body out of the physics before the rectangle leaves the display.
 */
#include "Script/Game/Fields/TriggerArea.h"

namespace Script::Game::Fields {

std::shared_ptr<TriggerArea> TriggerArea::make(FieldLayers& layers, const std::string& name, const std::string& value,
                                               double x, double y, double width, double height) {
    auto r = std::make_shared<TriggerArea>();
    // The position is the centre: a left edge at 100 and a width of 40 give x = 120.
    r->x = x + width / 2;
    r->y = y + height / 2;
    r->setSize(width, height);
    r->value = value;
    r->name = name;
    r->isVisible = false;
    auto fixture = platform::FixtureDef::box(width, height);
    fixture.isSensor = true;
    r->body = platform::physics().addBody(r, platform::BodyKind::Static, {fixture}, name);
    r->body->setQuiet(); // the hero's shadow hears it
    layers.somethingAdded("bottom", r);
    return r;
}

void TriggerArea::dispose() {
    if (body && !body->isRemoved()) platform::physics().removeBody(body);
    body.reset();
    name.clear();
    value.clear();
    removeSelf();
}

} // namespace Script::Game::Fields
