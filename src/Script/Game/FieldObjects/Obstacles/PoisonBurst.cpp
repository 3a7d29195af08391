/*
 * Position, size and sensor are fixed in the constructor, and show() only empties the list of
 * creatures inside. touch() keeps that list and arms the timer, and burst() later hits whoever is
 * on it. The trigger lives until remove(), so pause() and resume() use it unchecked and must not
 * come after that.
 */
#include "Script/Game/FieldObjects/Obstacles/PoisonBurst.h"

#include "Script/Game/Creature.h"
#include "Script/Game/HUD/UIAtlas.h"
#include "platform/JsonReader.h"

namespace Script::Game::FieldObjects {

PoisonBurst::PoisonBurst(const FamilyContext& context, const std::string& type, const std::string& name,
                         const FieldObjectConfig& config)
    : Obstacle(context, type, name) {
    makeGroup("obstacle");
    platform::JsonReader in(config, name);
    const double x = in["x"].number(0), y = in["y"].number(0);
    const double w = in["width"].number(64, 1, 1e5), h = in["height"].number(64, 1, 1e5);
    group->x = x;
    group->y = y;
    shadow = platform::newImage(objectGroup.get(), folderOf(name) + "/shadow.png", w, h);
    auto sheet = trapSheet(name);
    const auto& seqs = sheet->descriptor->getSequenceData();
    sprite = sheet->newSprite(objectGroup.get(), seqs.empty() ? name : seqs.front().name);
    sprite->setSize(w, h);
    trigger = TouchSensor::rect(world, "bottom", x, y, w, h,
                                [this](platform::DisplayObject& o, bool began) { touch(o, began); });
}

PoisonBurst::~PoisonBurst() = default;

void PoisonBurst::show(const FieldObjectConfig& config) {
    victims.clear();
    Obstacle::show(config);
}

void PoisonBurst::touch(platform::DisplayObject& other, bool began) {
    Creature* c = creatureOf(other);
    if (began) {
        // The timer handle doubles as the armed flag, so more players stepping in neither restart
        // nor stack the countdown. Leaving doesn't stop it either.
        if (c && c->getType() == "player" && !poisonTimer) triggerPoison();
        if (c && !c->isDead()) victims.insert(c->id);
    } else if (c) {
        victims.erase(c->id);
    }
}

void PoisonBurst::triggerPoison() {
    poisonTimer = clock.after(DEFAULT_ATK_DELAY, [this](const platform::TimerEvent&) { burst(); });
}

void PoisonBurst::burst() {
    // Cleared before the hits, so a player touching the area from here on can arm the next burst.
    poisonTimer.reset();
    // A copy, since throwing a creature out may erase it from `victims`. Death is checked again
    // because creatures may have died during the countdown.
    for (int id : std::set<int>(victims)) {
        Creature* c = Creature::byId(id);
        if (!c || c->isDead()) continue;
        c->getHit(shareOfFullHp(*c, 0.01));
        c->setStatus("poisoned");
        displaySpark(*c, "poisoned");
        c->thrownAway(getX(), getY(), DEFAULT_DASH_VAL);
    }
}

void PoisonBurst::pause() {
    trigger->listen(false);
    Obstacle::pause();
}

void PoisonBurst::resume() {
    Obstacle::resume();
    trigger->listen(true);
}

void PoisonBurst::remove() {
    trigger.reset();
    poisonTimer.reset();
    Obstacle::remove();
}

} // namespace Script::Game::FieldObjects
