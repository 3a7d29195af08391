#include "Script/Game/Portal.h"

#include "Script/Game/Field.h"
#include "Script/Game/Creatures/Component/Status.h"
#include "Script/Game/Creatures/Players/CollisionHandler.h"
#include "Script/Scene.h"
#include "Script/Tools/Utils.h"

namespace Script::Game {

namespace Utils = Tools::Utils;

std::string Portal::indicatorState(const std::string& portalType, Fields::SceneKind sceneType) {
    if (sceneType == Fields::SceneKind::City && (portalType == "section" || portalType == "Battle")) return "door";
    return "foot";
}

Portal::Portal(const Fields::PortalRecord& r, bool isEvent, Fields::SceneKind sceneType)
    : source(r.section), id(r.id), target(r.target), type(r.type), targetKey(r.targetKey), splitTele(r.splitTele), targetSection(r.targetSection),
      targetPortal(r.targetPortal), eventTrigger(r.eventTrigger),
      unlocked(r.id.find("-unlocked") != std::string::npos), hidden(r.hidden) {
    group = std::make_shared<PortalSensor>();
    group->type = "action-indicator";
    group->id = r.id;
    group->portal = this;
    group->name = "portal";
    group->x = r.centerX;
    group->y = r.centerY;
    group->rotation = r.rotation;
    group->setSize(r.width, r.height);
    group->section = r.section;
    // No art: the stand-in painter outlines the sensor in green with its id.
    group->standInKind = "portal";
    group->label = r.id;
    group->state = indicatorState(r.type, sceneType);
    // The sensor reaches past the door's rectangle where the map says (its frame turns with it).
    const auto& reach = r.reach;
    auto fixture = platform::FixtureDef::box(r.width + reach.left + reach.right, r.height + reach.top + reach.bottom,
                                             (reach.right - reach.left) / 2, (reach.bottom - reach.top) / 2);
    fixture.isSensor = true;
    body = platform::physics().addBody(group, platform::BodyKind::Static, {fixture}, "portal");
    if (isEvent) body->setActive(false);
    auto field = scene.Field;
    if (field) field->somethingAdded("bottom", group);
    if (field && field->FieldObjectManager) {
        if (r.open) {
            if (auto o = field->FieldObjectManager->addFieldObject(*r.open)) {
                open = o->group;
                open->isVisible = false;
            }
        }
        if (r.close)
            if (auto o = field->FieldObjectManager->addFieldObject(*r.close)) close = o->group;
    }
}

Portal::~Portal() { remove(); }

bool PortalSensor::isActive() { return portal && portal->isActive(); }

Fields::IndicatorPosition PortalSensor::getPosition() const {
    if (!portal) return {nullptr, x, y};
    auto p = portal->getPosition();
    return {p.parent, p.x, p.y};
}

void PortalSensor::action(Creature&) {
    if (portal) portal->action();
}

Portal::Position Portal::getPosition() const {
    const platform::DisplayObject* door = close ? close.get() : open.get();
    if (door) return {nullptr, door->x + ACTION_OFFSET_X, door->y - 0.45 * door->height()};
    auto field = scene.Field;
    if (field && field->Player && field->Player->group)
        return {field->Player->group.get(), 0, -field->Player->spriteHeight()};
    return {nullptr, getX(), getY()};
}

bool Portal::isActive() {
    // The mini map asks every few frames: the managers answer directly, as their events would
    // ("noEnemiesLeft", "noGatesLeft"), and a paused one not at all. An unlocked door counts
    // only the enemies already out; only living gates hold a door shut (a dead sand maker stays).
    auto* field = scene.Field.get();
    const auto* enemyManager = field ? field->EnemyManager.get() : nullptr;
    const auto* gateManager = field ? field->SummonGateManager.get() : nullptr;
    const int enemies = enemyManager && enemyManager->answers() ? enemyManager->enemiesLeft(&source, std::nullopt, !unlocked) : 0;
    const int gates = gateManager && gateManager->answers() ? gateManager->gatesLeft(&source, false) : 0;
    const bool finished = field && field->DungeonManager && scene.type == Fields::SceneKind::Battle && field->DungeonManager->isFinished;
    bool active = enemies == 0 && gates == 0 && !finished;
    if (active) isHasBeenActivated = true;
    return active;
}

void Portal::action() {
    if (hidden || !isActive()) return;
    if (close && open) close->isVisible = false;
    if (open) open->isVisible = true;
    // The task keeps its own copy: the portal may be cleared with its map while the task waits.
    Utils::runCoroutine([move = Move{source, id, target, type, splitTele, targetSection, targetPortal, eventTrigger}] { run(move); });
}

void Portal::run(const Move& m) {
    if (auto field = scene.Field; field && field->Player) field->Player->CollisionHandler->reset(*field->Player);
    scene.dispatchEvent("displayHUD", {{"mode", "hide"}});
    bool taken = false;
    for (const auto& eventName : m.eventTrigger) {
        auto reply = scene.dispatchEvent("startEvent", {{"eventName", eventName}, {"splitTele", m.splitTele}});
        Utils::wait(100);
        if (reply.value("result", false)) {
            taken = true;
            break;
        }
    }
    if (!taken) {
        auto* camera = scene.Field ? scene.Field->Camera.get() : nullptr;
        if (m.type == "section") {
            if (camera) camera->fadeOutToBlack(1000, true);
            else Utils::wait(1000);
            scene.dispatchEvent("changeSection", {{"target", m.target}, {"source", m.source}, {"portalID", m.id}});
            Utils::wait(100);
            if (camera) camera->fadeInFromBlack(1000, true);
            else Utils::wait(1000);
            scene.dispatchEvent("displayHUD", {{"mode", "default"}});
        } else {
            if (camera) camera->fadeOutToBlack(1000, true);
            else Utils::wait(1000);
            nlohmann::json ev{{"target", m.target}, {"portalID", m.id}, {"type", m.type}};
            if (m.targetSection) ev["section"] = *m.targetSection;
            if (m.targetPortal) ev["portal"] = *m.targetPortal;
            scene.dispatchEvent("changeMap", ev);
            // The loading screen of the change covers the screen from here.
            if (camera) camera->removeBlackScreen();
        }
    }
    // Entering a portal cures some statuses, also when a story event took over.
    if (auto field = scene.Field; field && field->Player) {
        if (field->Player->status) field->Player->status->healOnEnteringPortal();
        field->Player->setState("stand");
    }
}

void Portal::remove() {
    if (body) body->remove();
    body.reset();
    if (group) {
        group->portal = nullptr;
        group->removeSelf();
    }
    open.reset();
    close.reset();
}

} // namespace Script::Game
