// "dash": a rush along the heading or the stick that passes through enemies
// and objects; only the map's walls stop it. With "battle-art" learnt the
// enemies passed through are stunned.
#include <algorithm>
#include <cmath>

#include "Script/Boid/Boid.h"
#include "Script/Game/Creatures/Component/DisplayEffect.h"
#include "Script/Game/Creatures/Player.h"
#include "Script/Game/Creatures/Players/SkillHandler.h"
#include "Script/Game/Fields/Sorter.h"

namespace Script::Game::Creatures::Players {

namespace {
// Runs the rush between the "began" and "ended" events of the dash sequence. At the start a
// pre-collision listener goes on the hero's bodies, an impulse carries him along, and the sprite
// is held until a timer lets it play out. During the rush preCollision lets contacts through and
// collects the ids of enemies met in executedSkill. At the end dashMove takes the listener off,
// turns the hero back if he met an enemy, stuns those collected and calls afterSkill. The list is
// cleared before the listener goes on, so ids from an earlier dash are not stunned.
constexpr double kPi = 3.14159265358979323846;

// The display type of what a body carries, and the creature when it is one.
std::pair<std::string, Creature*> bodyOwner(platform::Body* body) {
    auto* d = body ? body->display() : nullptr;
    if (auto* g = dynamic_cast<Boid::BoidGroup*>(d)) return {g->type, g->creature};
    if (auto* f = dynamic_cast<Fields::FieldTraits*>(d)) return {f->type, nullptr};
    return {"", nullptr};
}
} // namespace

void SkillHandler::setDashListener(bool on) {
    for (platform::Body* b : {player_.shadowBody(), player_.hitBody()}) {
        if (!b) continue;
        // Clearing first lets the same loop serve both removal and a fresh attachment.
        b->onPreCollision = nullptr;
        if (!on) continue;
        // The body may still hold this callback after the handler is gone, so the weak pointer is
        // checked before `this` is used.
        std::weak_ptr<int> alive = alive_;
        b->onPreCollision = [this, alive](platform::ContactEvent& e) {
            if (alive.expired()) return;
            auto [type, creature] = bodyOwner(e.other);
            e.enabled = preCollision(type, creature);
        };
    }
}

bool SkillHandler::preCollision(const std::string& otherType, Creature* other) {
    if (otherType == "background") return true;
    if (otherType == "enemy" && executedSkill) {
        executedSkill->collided = true;
        auto& list = executedSkill->enemies;
        // Either of the hero's two bodies can report the same enemy, and more than once, so an id
        // is added only if it is not yet listed.
        if (other && std::find(list.begin(), list.end(), other->id) == list.end()) list.push_back(other->id);
    }
    return false;
}

void SkillHandler::dashMove(const platform::SpriteEvent& event) {
    Player& p = player_;
    if (event.phase == "began") {
        p.world.playSound("dash");
        disposeEffect(p);
        p.setStatus("dashed");
        executedSkill->enemies.clear();
        executedSkill->collided = false;
        setDashListener(true);

        sprite->pause(); // held on its first frame for most of the rush
        const double distance = rowValue("dash", "distance").value_or(0);
        const double time = DASH_SPEED * distance;
        const auto* seq = sheet->getSequence(event.sequence);
        // A missing or empty sequence counts as one frame, which avoids dividing by zero below.
        const double n = seq && !seq->frames.empty() ? static_cast<double>(seq->frames.size()) : 1;
        const double T = seq ? seq->time : 0;
        // The hold leaves just enough time for the frames after the first. With distance 150 the
        // rush lasts 300 ms; 4 frames over 200 ms need 150 ms for the last three, so the hold is
        // 150 ms.
        const double hold = time - ((n - 1) / n) * T;

        showOpenSkillEffect(p);
        const auto at = sheet->getEffectPosition(event.sequence);
        showZared(event.sequence, sprite->x + at.x, sprite->y + at.y, platform::BlendMode::Add, 1, "dash");

        std::pair<double, double> dir = skillDirection();
        auto stick = p.world.hud().stick();
        // The stick overrides the stored heading unless the dash was auto-targeted. An angle of 0
        // counts as no direction.
        if (!executedSkill->isAutoTarget && stick && stick->angle != 0) {
            // Stick angles are turned by 90 degrees before the trigonometry: 90 gives (1, 0) and
            // 180 gives (0, 1).
            const double r = (stick->angle - 90) * kPi / 180;
            dir = {std::cos(r), std::sin(r)};
            executedSkill->heading = stick->heading;
            executedSkill->isHeadingLeft = stick->isHeadingLeft;
            stick->isHeadingLeft ? p.headingLeft() : p.headingRight();
        }
        p.applyImpulse(dir.first * distance * 6, dir.second * distance * 6, time, "moveOnDash");
        startTimer("dash", hold, [this, T] {
            if (!executedSkill) return;
            if (!paused_) sprite->play();
            // The effect is looked up when the timer fires, since it may have been removed during
            // the hold.
            if (auto it = effect.find("dash"); it != effect.end() && it->second && it->second->group)
                tween("dash-effect", it->second->group, {{"alpha", 0}}, T, 0, "linear", [this](platform::DisplayObject*) {
                    removeEffect("dash");
                    removeEffect("skill-out");
                });
        });
        return;
    }
    if (event.phase != "ended") return;
    setDashListener(false);
    // The hero ends beyond the enemies he met, so both parts of his heading are reversed to face
    // them, and the stick is set to match.
    if (executedSkill->collided) {
        executedSkill->isHeadingLeft = !executedSkill->isHeadingLeft;
        executedSkill->isHeadingLeft ? p.headingLeft() : p.headingRight();
        executedSkill->heading = dashOppositeHeading(executedSkill->heading);
        p.setHeading(executedSkill->heading);
        p.setStick(executedSkill->heading, executedSkill->isHeadingLeft);
    }
    // Targets are resolved from ids again because a creature may have died or gone since the
    // contact. A row without a stun duration stuns nobody.
    const int art = getLevel("battle-art");
    if (art >= 1)
        if (auto stun = rowValue("battle-art", "dashStunDuration"))
            for (int id : executedSkill->enemies)
                if (Creature* enemy = creatureOf(id); enemy && !enemy->isDead())
                    enemy->setStatus("stunned", {{"duration", *stun}});
    afterSkill(p);
}

} // namespace Script::Game::Creatures::Players
