#include "Script/Game/Creatures/Players/CollisionHandler.h"

#include <algorithm>

#include "Script/Game/Creatures/Player.h"
#include "Script/Game/Creatures/Players/SpriteHandler.h"
#include "Script/Game/Field.h"
#include "Script/Game/Fields/ActionSensor.h"
#include "Script/Game/Fields/Physics.h"
#include "platform/JsonBuild.h"
#include "Script/Scene.h"
#include "Script/Tools/KeptRecord.h"

namespace Script::Game::Creatures::Players {

using Fields::ActionSensor;
using Fields::PickupItem;
using Fields::SceneKind;

void CollisionHandler::reset(Player& player) {
    actionIndicatorStack.clear();
    counter = 0;
    hidePortal = false;
    pendingPortalEvent.reset();
    shutSaid.clear();
    player.checkNextItem();
    player.actionIndicator = nullptr;
    scene.dispatchEvent("displayActionIndicator", {{"mode", "hide"}});
}

void CollisionHandler::collision(Player& player, const platform::ContactEvent& event) {
    platform::DisplayObject* other = event.other ? event.other->display() : nullptr;
    if (!other) return;
    bool goOn = true;
    auto* sensor = dynamic_cast<ActionSensor*>(other);
    auto* item = dynamic_cast<PickupItem*>(other);
    if ((sensor && player.world.sceneKind() != SceneKind::Event) || (item && item->isUsed())) {
        goOn = actionContact(player, event, *other);
    } else if (event.phase == "began") {
        trigger(event, *other);
    }
    if (goOn) mapSensor(player, event);
}

bool CollisionHandler::actionContact(Player& player, const platform::ContactEvent& event, platform::DisplayObject& other) {
    auto* sensor = dynamic_cast<ActionSensor*>(&other);
    auto* item = sensor ? nullptr : dynamic_cast<PickupItem*>(&other);
    const std::string state = sensor ? sensor->sensorState() : "";
    const bool isPortal = state == "door" || state == "foot";
    if (event.phase == "began") {
        if (sensor && sensor->isHiddenDialog()) {
            if (counter == 0) hidePortal = true;
            --counter;
        }
        const auto kind = player.world.sceneKind();
        if (sensor && kind == SceneKind::Battle && scene.Field && scene.Field->DungeonManager &&
            scene.Field->DungeonManager->isFinished)
            return false;
        // A door he is put onto (an arrival, on any map) waits until he has walked onto it: standing
        // still where he arrives never sends him back.
        if (isPortal && !player.stickEverMoved()) return false;
        // Under a town's hint spot the door waits until he steps off the spot, still on the door.
        if (isPortal && kind == SceneKind::City && hidePortal) {
            pendingPortalEvent = event;
            return false;
        }
        if (item) {
            player.takeItem.insert(item);
            const std::string name = item->itemName();
            if (name == "gold" || name == "ruby") player.getItem(item);
        } else if (sensor->isActive()) {
            // The first door of the tutorial teaches the action of the attack button.
            if (sensor->sensorId() == "tutorial") player.world.hud().startTutorial("action");
            actionIndicatorStack.insert(sensor);
            if (isPortal) shutSaid.clear(); // the door he waits on has opened
        } else if (isPortal) {
            pendingPortalEvent = event;
            // A way that does not act says why to the hero who stands on it (the lower line, below).
            if (std::string why = sensor->shutWhy(); !why.empty()) shutSaid = why;
        }
        player.checkNextItem();
    } else if (event.phase == "ended") {
        if (isPortal) pendingPortalEvent.reset();
        if (isPortal && !shutSaid.empty()) {
            shutSaid.clear();
            scene.dispatchEvent("clearLowerAlertMessage");
        }
        if (sensor && sensor->isHiddenDialog()) {
            // Never above 0: a reset while inside a hidden dialog must not
            // leave the count where the next one no longer hides doors.
            counter = std::min(0, counter + 1);
            if (counter == 0 && hidePortal) {
                hidePortal = false;
                replayPendingPortal(player);
            }
        }
        if (item) player.takeItem.erase(item);
        else actionIndicatorStack.erase(sensor);
        player.checkNextItem();
    }
    return true;
}

void CollisionHandler::trigger(const platform::ContactEvent&, platform::DisplayObject& other) {
    auto* t = dynamic_cast<Fields::TriggerSensor*>(&other);
    if (!t) return;
    const std::string value = t->triggerValue();
    if (other.name == "trigger") {
        scene.dispatchEvent("triggerCollisionEnemy", {{"trigger", value}});
    } else if (other.name == "gateTrigger") {
        scene.dispatchEvent("triggerCollisionGate", {{"trigger", value}});
    } else if (other.name == "questTrigger") {
        auto taken = [](const nlohmann::json& r) { return r.contains("result") && r["result"] == true; };
        if (taken(scene.dispatchEvent("activeQuestTrigger", {{"area", value}}))) return;
        if (taken(scene.dispatchEvent("finishedQuestTrigger", {{"area", value}}))) return;
        scene.dispatchEvent("taskQuestTrigger", {{"category", "goto"}, {"map", scene.current}, {"area", value}});
    } else if (other.name == "eventTrigger") {
        scene.dispatchEvent("startEvent", {{"eventName", value}});
    }
}

void CollisionHandler::mapSensor(Player& player, const platform::ContactEvent& event) {
    const auto* info = event.other ? Fields::Physics::info(*event.other) : nullptr;
    if (!info) return;
    const auto* fixture = info->fixture(event.otherElement);
    if (!fixture || !fixture->isSensor) return;
    const std::string& id = fixture->pe_fixture_id;
    for (const char* handled : HANDLED_ID)
        if (id == handled) return;
    const bool water = id.find("landType") != std::string::npos;
    auto fade = [&](const char* name) {
        auto& f = Tools::keptRecord(fade_, 1);
        platform::keepString(f["target"], id);
        f = scene.dispatchEvent(name, std::move(f));
    };
    if (event.phase == "began") {
        if (water) player.SpriteHandler->setTrailOff(player);
        else fade("fadeOutBuilding");
    } else if (event.phase == "ended") {
        if (water) player.SpriteHandler->setTrailOn(player);
        else fade("fadeInBuilding");
    }
}

void CollisionHandler::replayPendingPortal(Player& player) {
    if (!pendingPortalEvent) return;
    // Still shut (a body still lies in the room): it stays pending until it opens.
    auto* door = pendingPortalEvent->other ? dynamic_cast<ActionSensor*>(pendingPortalEvent->other->display()) : nullptr;
    if (door && !door->isActive()) return;
    auto e = *pendingPortalEvent;
    pendingPortalEvent.reset();
    collision(player, e);
}

} // namespace Script::Game::Creatures::Players
