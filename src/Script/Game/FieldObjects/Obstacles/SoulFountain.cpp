/*
 * Runs a repeating timer that asks the scene, through an "addOrb" event, for a red eternal orb
 * near the fountain. The fountain draws nothing and keeps no track of the orbs.
 */
#include "Script/Game/FieldObjects/Obstacles/SoulFountain.h"

#include "Script/Game/Creature.h"
#include "Script/Game/Fields/World.h"
#include "Script/Scene.h"
#include "platform/JsonReader.h"
#include "platform/Random.h"

namespace Script::Game::FieldObjects {

SoulFountain::SoulFountain(const FamilyContext& context, const std::string& type, const std::string& name,
                           const FieldObjectConfig&)
    : Obstacle(context, type, name) {
    makeGroup("obstacle");
}

void SoulFountain::show(const FieldObjectConfig& config) {
    platform::JsonReader in(config, "soul-fountain");
    group->x = in["x"].number(0);
    group->y = in["y"].number(0);
    // A second show() would otherwise leave the former timer running beside the new one.
    clock.cancel(timer);
    timer = clock.after(in["delay"].number(DEFAULT_DELAY, 1, 1e8), [this](const platform::TimerEvent&) { tick(); }, 0);
    Obstacle::show(config);
}

void SoulFountain::tick() {
    // A skipped tick is not made up for; the timer simply goes on to the next.
    if (world.sceneKind() != Fields::SceneKind::Battle) return;
    if (Creature* p = world.player(); !p || p->isState("die")) return;
    auto& rng = platform::rng();
    // The offsets run from -59 to 60 across and from -43 to 76 down, since y is shifted by 16.
    nlohmann::json orb = {{"x", getX() + double(rng.random(1L, 120L) - 60)},
                          {"y", getY() + double(rng.random(1L, 120L) - 60 + 16)},
                          {"isEternalOrb", true},
                          {"isRed", true}};
    scene.dispatchEvent("addOrb", {{"config", orb}});
}

} // namespace Script::Game::FieldObjects
