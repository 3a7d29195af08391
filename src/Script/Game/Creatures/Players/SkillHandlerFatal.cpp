// "fatal-dagger": the hero vanishes behind the target, strikes it with a
// swarm of daggers and ends with a pull that is always critical; without a
// target it only hops forward.
#include "Script/Game/Creatures/Component/DisplayEffect.h"
#include "Script/Game/Creatures/Player.h"
#include "Script/Game/Creatures/Players/AttackHandler.h"
#include "Script/Game/Creatures/Players/SkillHandler.h"

namespace Script::Game::Creatures::Players {

// Plays the skill as a small state machine over sprite sequences. When the opening sequence ends,
// a found target sends the hero beside it and on through "fatal-disappeared" to "fatal-end"; with
// no target he hops and the skill finishes. setState makes each change of sequence, and both
// routes finish in afterSkill. The mark methods below keep a separate record from victim id to a
// weakly held effect.
void SkillHandler::fatalMove(const platform::SpriteEvent& event) {
    Player& p = player_;
    const std::string& seq = event.sequence;
    if (seq == "fatal-disappeared") {
        if (event.phase != "ended") return;
        // Undoes the near-zero alpha set when the hero vanished; the closing sequence uses the
        // same sprite and shadow.
        sprite->alpha = 1;
        setShadowAlpha(1);
        setState("fatal-end", "");
    } else if (seq == "fatal-end") {
        if (event.phase == "began") {
            startTimer("fatal-pull", 400, [this] {
                showZared("fatal-dagger-pull-effect", sprite->x, sprite->y + 10, platform::BlendMode::Add, 1,
                          "fatal-pull");
            });
        } else if (event.phase == "ended") {
            // The jump turned the hero but left the stored facing as it was, so it is flipped here
            // before the skill is closed.
            executedSkill->isHeadingLeft = !executedSkill->isHeadingLeft;
            executedSkill->heading = "left";
            afterSkill(p);
        }
    } else if (event.phase == "began") {
        showOpenSkillEffect(p);
        p.world.playSound("fatal-dagger");
        auto e = showZared("fatal-dagger-effect", sprite->x, sprite->y, platform::BlendMode::Add, 1, "fatal-effect");
        if (e && e->group) {
            const double x = e->group->x;
            // The slide in runs from 150 to 300 ms and the slide out starts at 300, so the two
            // never pull at x and alpha together.
            tweenFrom("fatal-effect-in", e->group, {{"x", x - 100}, {"alpha", 0}}, 150, 150);
            tween("fatal-effect-out", e->group, {{"x", x + 200}, {"alpha", 0}}, 150, 300);
        }
    } else if (event.phase == "ended") {
        auto target = p.AttackHandler->autoTarget(p);
        if (target) {
            // The facing is tested before the turn changes it. With a target at x 200, a hero
            // whose isHeadingLeft is true lands at 240 and turns round; otherwise he lands at 160.
            if (p.isHeadingLeft) {
                p.headingRight();
                p.placeAt(target->x + 40, target->y);
            } else {
                p.headingLeft();
                p.placeAt(target->x - 40, target->y);
            }
            sprite->alpha = 0.01;
            setShadowAlpha(0.01);
            setState("fatal-disappeared", "");
            p.setStatus("dashed", {{"duration", 2300}});
            return;
        }
        p.applyImpulse(p.isHeadingLeft ? FATAL_HOP_SPEED : -FATAL_HOP_SPEED, 0, FATAL_HOP_TIME, "moveOnDash");
        afterSkill(p);
    }
}

bool SkillHandler::hasDaggerMark(Creature& victim) const {
    auto it = daggerMarks_.find(victim.id);
    if (it == daggerMarks_.end()) return false;
    auto mark = it->second.lock();
    // A parked effect still exists but no longer counts as this victim's mark.
    return mark && !mark->isParked();
}

void SkillHandler::putDaggerMark(Creature& victim) {
    Component::EffectConfig c;
    c.y = -victim.spriteHalfHeight() / 4;
    c.sequence = "fatal-dagger-victim-persistent-mark";
    c.check = true;
    c.blendMode = platform::BlendMode::Add;
    // The map holds a weak pointer, so it does not keep the effect alive, and a new mark replaces
    // the entry of an older one.
    daggerMarks_[victim.id] = victim.displayEffect("skill-zared", c);
}

void SkillHandler::removeDaggerMark(Creature& victim) {
    auto it = daggerMarks_.find(victim.id);
    if (it == daggerMarks_.end()) return;
    // The lock is taken before the erase, which destroys the map's pointer, and keeps the effect
    // alive through its removal. A parked mark is left alone.
    auto mark = it->second.lock();
    daggerMarks_.erase(it);
    if (mark && !mark->isParked()) victim.removeEffect(*mark);
}

} // namespace Script::Game::Creatures::Players
