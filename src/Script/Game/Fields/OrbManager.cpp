/*
 * Runs the orbs on a field from the event that drops one to the moment the hero takes it. Two
 * lists track them: all_ has each orb from its creation, orbs those that have landed and can be
 * drawn in. The pull is a small state held in isAnimated, from "none" through "started" to
 * "animated" and back. Orbs report landing, pick-up and disappearance through callbacks set in
 * addOrb, and these keep both lists current.
 */
#include "Script/Game/Fields/OrbManager.h"

#include <algorithm>
#include <cmath>

#include "Script/Game/Creatures/Avatar.h"
#include "Script/Game/Creatures/Component/DisplayEffect.h"
#include "Script/Game/Creatures/Component/Status.h"
#include "Script/Game/Creatures/Player.h"
#include "Script/Game/Creatures/Players/DjinnHandler.h"
#include "Script/Game/Creatures/Players/Stats.h"
#include "Script/Game/Field.h"
#include "Script/Game/FieldObjects/Orb.h"
#include "Script/Game/Fields/AvatarManager.h"
#include "Script/Game/Fields/StageSide.h"
#include "Script/Game/HUD.h"
#include "Script/Scene.h"
#include "Setting/BattleSetting.h"

namespace Script::Game::Fields {

using json = nlohmann::json;
using FieldObjects::Orb;

OrbManager::~OrbManager() { unlisten(); }

void OrbManager::listen() {
    // A second call must not register again, or each event would be handled twice and one kill
    // would drop two orbs.
    if (!listeners_.empty()) return;
    auto on = [this](const char* event, platform::EventBus::Listener fn) {
        listeners_.push_back({event, scene.addEventListener(event, std::move(fn))});
    };
    on("addOrb", [this](json& e) {
        // Read where it stands: every kill sends one.
        static const json none = json::object();
        // A missing key and an event that is not an object both end at e.end(), so one test sends
        // either to the empty config.
        const auto config = e.is_object() ? e.find("config") : e.end();
        addOrb(config != e.end() && config->is_object() ? *config : none);
    });
    on("startSuckOrbs", [this](json& e) { startSuckOrbs(e); });
    on("stopSuckOrbs", [this](json&) { stopSuckOrbs(); });
}

void OrbManager::unlisten() {
    for (auto& [n, id] : listeners_) scene.removeEventListener(n, id);
    listeners_.clear();
}

// Returns null, and drops nothing, while the field, its hero or its object manager is missing, or
// while "ziv" is not available to the hero.
Orb* OrbManager::addOrb(const json& config) {
    if (!field_ || !field_->Player || !field_->FieldObjectManager) return nullptr;
    if (!field_->Player->DjinnHandler->isAvailable("ziv")) return nullptr;
    const bool red = config.value("isRed", false);
    const std::string type = red ? "orb-red" : "orb";
    FieldObjectConfig c(config); // in the order a text of it would read: a kill drops it, so no round trip through one
    if (!c.contains("order")) c["order"] = "sorted";
    auto o = field_->FieldObjectManager->addFieldObject(type, type, c);
    auto* orb = dynamic_cast<Orb*>(o.get());
    if (!orb) return nullptr;
    // A plain pointer, not a share in the orb: it stays valid because onGone takes it out of the
    // lists.
    all_.push_back(orb);
    orb->onLand = [this](Orb& landed) {
        orbs.push_back(&landed);
        // An orb that lands during a pull joins it at once, towards where the hero stands now. In
        // the "started" state it waits for the event that brings the target.
        if (isAnimated == "animated" && field_->Player) landed.animate(field_->Player->getX(), field_->Player->getY());
    };
    orb->onPickUp = [this](Orb& taken) { pickUp(taken); };
    orb->onGone = [this](Orb& gone) { removeOrb(gone); };
    return orb;
}

// The pointers leave both lists before the field object is removed, so neither list is left with a
// destroyed orb. An orb still in the air is in all_ alone, which is fine here.
void OrbManager::removeOrb(Orb& orb) {
    orbs.erase(std::remove(orbs.begin(), orbs.end(), &orb), orbs.end());
    all_.erase(std::remove(all_.begin(), all_.end(), &orb), all_.end());
    if (field_ && field_->FieldObjectManager && orb.group) field_->FieldObjectManager->removeFieldObject(orb.group.get());
}

bool OrbManager::sucking() const {
    return scene.type == SceneKind::Battle || (scene.HUD && scene.HUD->isTutorialState("ontutorial-orb"));
}

// The pull comes in two steps: an event with isStart opens it, and a later one with targetX and
// targetY sends the landed orbs there. When the hero has no avatar on the field, the first step
// already sends them to him.
void OrbManager::startSuckOrbs(const json& event) {
    if (!sucking()) return;
    if (event.value("isStart", false)) {
        isAnimated = "started";
        // No soul avatar yet to draw them in: they fly to the hero himself.
        if (field_ && field_->Player &&
            !(field_->AvatarManager && field_->AvatarManager->onFieldAvatarOf(field_->Player.get()))) {
            for (auto* o : std::vector(orbs)) o->animate(field_->Player->getX(), field_->Player->getY());
            isAnimated = "animated";
        }
        return;
    }
    const double x = event.value("targetX", 0.0), y = event.value("targetY", 0.0);
    // Walks a copy, because an orb's callbacks may take it out of orbs during the loop.
    for (auto* o : std::vector(orbs)) o->animate(x, y);
    isAnimated = "animated";
}

void OrbManager::stopSuckOrbs() {
    // Ending a pull that never began does nothing, so the hero is not told twice.
    if (!sucking() || isAnimated == "none") return;
    // Kept for suckOrbs, which is told how far the pull had come: "started" if no orb was sent
    // yet, "animated" if they were flying.
    const std::string state = isAnimated;
    if (state == "animated")
        for (auto* o : std::vector(orbs))
            if (o->isAnimated) o->slowAndStopAnimate();
    if (field_ && field_->Player) field_->Player->suckOrbs(false, state);
    isAnimated = "none";
}

void OrbManager::pickUp(Orb&) {
    if (!field_ || !field_->Player) return;
    auto& hero = *field_->Player;
    auto* st = hero.playerStats;
    // At the cap the soul and its effect are left out, but the HP, the SP, the counter event and
    // the sound below still come.
    if (st && st->soul < st->soulCap()) {
        st->gainSoul(1);
        // The soul lands in the avatar that travels with the hero, or in the hero without one.
        Creature* taker = field_->AvatarManager ? field_->AvatarManager->onFieldAvatarOf(&hero) : nullptr;
        if (!taker) taker = &hero;
        Creatures::Component::EffectConfig at;
        // The avatar's effect is shifted to where its sprite stands; on the hero the default place
        // is kept.
        if (taker != &hero && taker->sprite) {
            at.x = taker->sprite->x;
            at.y = taker->sprite->y;
        }
        taker->displayEffect("get-soul", at);
    }
    const auto& s = Setting::BattleSetting::values();
    double hpShare = s.gainHPPercentage, spShare = s.gainSPPercentage;
    if (hero.status) {
        // The status bonus is worked out from the base setting and added to it; a hero without a
        // status gets the base alone.
        hpShare += hero.status->getOrbHPRegenPercentage(s.gainHPPercentage);
        spShare += hero.status->getOrbSPRegenPercentage(s.gainSPPercentage);
    }
    // Rounded up, so a small positive share still gives at least 1: a full HP of 250 with a share
    // of 0.03 makes 7.5 and adds 8.
    hero.updateStats({{"category", "var"}, {"value", {{"hp", {{"add", std::ceil(hero.stats->getFullHP() * hpShare)}}}}}});
    hero.updateStats({{"category", "var"}, {"value", {{"sp", {{"add", std::ceil(hero.stats->getFullSP() * spShare)}}}}}});
    scene.dispatchEvent("updateSoulCounter", {{"mode", "updateadd"}});
    hero.world.playSound("suck-soul");
}

void OrbManager::removeExistingOrb() {
    // removeOrb erases from all_, so the loop needs its own copy.
    for (auto* o : std::vector(all_)) removeOrb(*o);
    orbs.clear();
    all_.clear();
    isAnimated = "none";
}

// Forgets the orbs without removing their field objects, unlike removeExistingOrb, which takes
// each one off the field.
void OrbManager::removeAll() {
    orbs.clear();
    all_.clear();
    isAnimated = "none";
}

nlohmann::ordered_json OrbManager::probe() const {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (auto* o : all_) {
        nlohmann::ordered_json j{{"type", o->type}, {"x", o->getX()}, {"y", o->getY()}, {"landed", o->landed},
                                 {"alpha", o->group ? o->group->alpha : 0}, {"isBlink", o->isBlink},
                                 {"isEternalOrb", o->isEternalOrb}, {"isAnimated", o->isAnimated}};
        // The key is left out when the orb reports no time left to count.
        if (auto t = o->timeLeft()) j["timeLeft"] = *t;
        list.push_back(j);
    }
    return {{"orbs", list}, {"isAnimated", isAnimated}};
}

} // namespace Script::Game::Fields
