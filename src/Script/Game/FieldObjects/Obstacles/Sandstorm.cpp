/*
 * Moves a wide sand image across the spot where the player stood when show() ran, then fades it
 * and has the manager remove it. The whole run is a chain of tweens on `clock`: the sweep's end
 * starts the fade, and the fade's end starts the removal.
 */
#include "Script/Game/FieldObjects/Obstacles/Sandstorm.h"

#include "Script/Game/Creature.h"
#include "Script/Game/Fields/FieldObjectManager.h"
#include "Script/Game/Fields/World.h"
#include "platform/JsonReader.h"
#include "platform/Random.h"

namespace Script::Game::FieldObjects {

Sandstorm::Sandstorm(const FamilyContext& context, const std::string& type, const std::string& name,
                     const FieldObjectConfig&)
    : Obstacle(context, type, name) {
    makeGroup(name);
    sandstorm = platform::newImage(objectGroup.get(), folderOf(name) + "/sandstorm.png", 1200, 600);
}

void Sandstorm::show(const FieldObjectConfig& config) {
    platform::JsonReader in(config, "sandstorm");
    const Creature* player = world.player();
    const double px = player ? player->getX() : 0, h = sandstorm->height();
    const bool rightward = in["direction"].text("") == "right";
    const double sandX = in["sandX"].number(0, -1e5, 1e5);
    // `sandX` lengthens the run-up only. With the player at 1000 and a sandX of 100, a rightward
    // storm goes from 400 to 1500 and a leftward one from 1600 to 500, each in 1000 ms.
    group->x = rightward ? px - REACH - sandX : px + REACH + sandX;
    group->xScale = rightward ? -1 : 1;
    // Anchored at its left edge, and mirrored when moving right, the image trails behind group->x
    // in both directions.
    sandstorm->anchorX = 0;
    sandstorm->anchorY = h > 0 ? (550 - h / 2) / h : 0.5;
    const auto* mapH = world.layer("sorted");
    const double mapHeight = mapH ? mapH->height() : 0;
    // Without `sandY` the height is random, from h down to h plus the height of the sorted layer;
    // a missing layer counts as 0.
    group->y = in["sandY"].exists() ? in["sandY"].number(0)
                                    : h + double(platform::rng().random(0L, static_cast<long>(std::max(0.0, mapHeight))));
    group->alpha = 1;
    auto done = [this](platform::DisplayObject*) {
        clock.tween(group, {{"alpha", 0}}, 90, 10, "linear",
                    [this](platform::DisplayObject*) { manager.removeFieldObject(group.get()); });
    };
    clock.tween(group, {{"x", rightward ? px + REACH : px - REACH}}, SWEEP, 0, "linear", done);
    if (!in["noSandStorm"].flag(false)) world.playSound("sandstorm");
    Obstacle::show(config);
}

} // namespace Script::Game::FieldObjects
