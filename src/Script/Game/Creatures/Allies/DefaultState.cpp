/*
 * Runs an ally's behaviour through the tables built in options: conditions tell when an event may
 * fire, entry callbacks prepare the new state, and frame handlers act while it lasts. The states
 * share ally.selectedTarget, which is the player on entering follow and an enemy or gate once
 * findTarget's pick is stored. The attack handler rolls for a skill or the first combo strike;
 * spriteEvent then carries the fight on as sequences end, and applies slash and drag frames. The
 * flags readyStandby and readyAttack are cleared when used, and the wait calls ask for the next
 * turn.
 */
#include "Script/Game/Creatures/Allies/DefaultState.h"

#include "Script/Game/Creatures/Allies/SpecialStates.h"

#include <cmath>
#include <limits>

#include "platform/Random.h"
#include "Script/Game/Creatures/Component/DisplayEffect.h"
#include "Script/Game/Creatures/Component/Status.h"
#include "Script/Game/Fields/World.h"

namespace Script::Game::Creatures::Allies {

using Steering::Vector;

DefaultState::DefaultState() = default;

// Names are compared exactly, and any other name gets the plain behaviour, so a new ally with its
// own behaviour needs a line here.
std::unique_ptr<DefaultState> DefaultState::make(const std::string& allyName) {
    if (allyName == "mirage") return mirage::makeSpecialState();
    if (allyName == "jameel") return jameel::makeSpecialState();
    if (allyName == "dunia") return dunia::makeSpecialState();
    if (allyName == "jafar") return jafar::makeSpecialState();
    return std::make_unique<DefaultState>();
}

// Each row is an event, the states it may leave and the state it enters. Follow ends in chase, not
// idle: the selected target is then still the player, whom attackable rejects, so losetarget holds
// and leads back to idle unless chase has found an enemy first. No row enters drawing, waiting,
// die or paralyzed, so those must be set by other means.
std::vector<DefaultState::Machine::Event> DefaultState::setEvents() {
    return {{"startfight", {"drawing"}, "idle"},
            {"farplayer", {"idle", "chase", "attack"}, "follow"},
            {"targetseen", {"idle"}, "chase"},
            {"awayplayer", {"idle"}, "follow"},
            {"losetarget", {"chase"}, "idle"},
            {"neartarget", {"chase"}, "attack"},
            {"awaytarget", {"attack"}, "idle"},
            {"nearplayer", {"follow"}, "chase"},
            {"recover", {"paralyzed"}, "idle"}};
}

// The lambdas keep a plain pointer to this behaviour, so it must outlive the machine that receives
// them. Condition keys match the event names in setEvents; a renamed event needs its condition
// renamed too.
DefaultState::Machine::Options DefaultState::options() {
    Machine::Options o;
    o.initial = initial;
    o.events = setEvents();
    // Calling through a member pointer still dispatches virtually, so an override in a derived
    // behaviour is reached without changing these tables. The callback returns true even when the
    // transition carries no creature.
    auto cb = [this](void (DefaultState::*fn)(Ally&)) {
        return [this, fn](const Machine::Transition& t) {
            if (t.creature) (this->*fn)(*t.creature);
            return true;
        };
    };
    o.callbacks = {{"onidle", cb(&DefaultState::onidle)},       {"onchase", cb(&DefaultState::onchase)},
                   {"onfollow", cb(&DefaultState::onfollow)},   {"onattack", cb(&DefaultState::onattack)},
                   {"ondie", cb(&DefaultState::ondie)},         {"onparalyzed", cb(&DefaultState::onparalyzed)}};
    auto frame = [this](void (DefaultState::*fn)(Ally&)) {
        return [this, fn](Ally* a, const platform::FrameEvent&) {
            if (a) (this->*fn)(*a);
        };
    };
    auto nothing = [](Ally*, const platform::FrameEvent&) {};
    o.frames = {{"idle", frame(&DefaultState::idle)},     {"chase", frame(&DefaultState::chase)},
                {"follow", frame(&DefaultState::follow)}, {"attack", frame(&DefaultState::attack)},
                {"waiting", nothing},                     {"drawing", nothing},
                {"die", nothing},                         {"paralyzed", nothing}};
    auto cond = [this](bool (DefaultState::*fn)(Ally&)) {
        // Without an ally the condition is false, so it never asks for a change of state.
        return [this, fn](Ally* a) { return a && (this->*fn)(*a); };
    };
    o.conditions = {{"farplayer", cond(&DefaultState::farplayer)},   {"targetseen", cond(&DefaultState::targetseen)},
                    {"losetarget", cond(&DefaultState::losetarget)}, {"nearplayer", cond(&DefaultState::nearplayer)},
                    {"neartarget", cond(&DefaultState::neartarget)}, {"awayplayer", cond(&DefaultState::awayplayer)},
                    {"awaytarget", cond(&DefaultState::awaytarget)}, {"startfight", cond(&DefaultState::startfight)},
                    {"recover", cond(&DefaultState::recover)}};
    return o;
}

// ---- boxes ------------------------------------------------------------------------------------

bool DefaultState::inBox(double dx, double dy, const nlohmann::json& box) {
    // A box that is not an object contains nothing, not even a distance of zero. For farplayer
    // that reads as too far away.
    if (!box.is_object()) return false;
    const double bx = box.contains("x") && box["x"].is_number() ? box["x"].get<double>() : 0;
    const double by = box.contains("y") && box["y"].is_number() ? box["y"].get<double>() : 0;
    // The box is measured from its centre to its edges, which count as inside: with x 100 and y
    // 50, an offset of (-100, 50) is in and (101, 0) is out. An absent axis counts as 0 and
    // demands exact alignment.
    return std::abs(dx) <= bx && std::abs(dy) <= by;
}

bool DefaultState::attackable(Ally& ally, Creature& c) {
    // The hero is never a target: he counts as being in no section.
    if (&c == ally.world.player() || c.getType() == "player" || c.getType() == "ally") return false;
    if (c.isDead() || c.willRemoved()) return false;
    // Creatures of another section are ignored even when they stand within reach.
    if (c.section != ally.world.battle().section()) return false;
    return !(c.status && c.status->cantBeAttacked());
}

// Here headingLeft goes with a target at the same or a greater x. dragTarget relies on the same
// convention when it pushes towards positive x for isHeadingLeft, so the two must change together.
void DefaultState::face(Ally& ally, const Creature& target) {
    if (target.getX() < ally.getX()) ally.headingRight();
    else ally.headingLeft();
}

// The box decides who is considered and the straight distance who wins, across both lists: a gate
// at 50 beats an enemy at 60, while a tie goes to the enemy, which is looked at first. The result
// is only returned; targetseen and chase store it.
Creature* DefaultState::findTarget(Ally& ally) {
    Creature* best = nullptr;
    double bestDistance = std::numeric_limits<double>::infinity();
    const auto& box = ally.stats->other("attackRadius");
    auto consider = [&](Creature* c) {
        if (!c || !attackable(ally, *c) || !inBox(c->getX() - ally.getX(), c->getY() - ally.getY(), box)) return;
        const double d = std::hypot(c->getX() - ally.getX(), c->getY() - ally.getY());
        if (d < bestDistance) { // a later one only when strictly nearer
            bestDistance = d;
            best = c;
        }
    };
    for (auto* e : ally.world.battle().enemies()) consider(e);
    for (auto* g : ally.world.battle().gates()) consider(g);
    return best;
}

// ---- conditions ---------------------------------------------------------------------------------

bool DefaultState::farplayer(Ally& ally) {
    auto* p = ally.world.player();
    if (!p) return false;
    // This measures from the player himself, not from the follow spot, and uses the wider check of
    // maxRadius. The state test keeps the ally from breaking off a strike or skill that is still
    // playing.
    return !inBox(ally.getX() - p->getX(), ally.getY() - p->getY(), ally.stats->other("maxRadius")) &&
           (ally.isState("idle") || ally.isState("walk"));
}

// This condition has a side effect: it stores the target it found, which chase and losetarget then
// work with.
bool DefaultState::targetseen(Ally& ally) {
    if (auto* t = findTarget(ally)) {
        ally.selectedTarget = t;
        return true;
    }
    return false;
}

// Measures to the spot beside the player that onfollow chose, with the offset still (0, 0) before
// the first follow. Without a player the ally counts as near, so neither awayplayer nor farplayer
// sends it after nobody.
bool DefaultState::nearplayer(Ally& ally) {
    auto* p = ally.world.player();
    if (!p) return true;
    return inBox(ally.getX() - (p->getX() + followX), ally.getY() - (p->getY() + followY), ally.stats->other("minRadius"));
}

// Goes through the virtual nearplayer, so overriding that one changes both conditions and keeps
// them opposites.
bool DefaultState::awayplayer(Ally& ally) { return !nearplayer(ally); }

bool DefaultState::losetarget(Ally& ally) {
    Creature* t = ally.selectedTarget;
    return !t || !attackable(ally, *t);
}

// The target is checked again because it may have died or become unattackable since it was chosen.
// That makes neartarget false, so awaytarget can then end the attack.
bool DefaultState::neartarget(Ally& ally) {
    Creature* t = ally.selectedTarget;
    if (!t || !attackable(ally, *t)) return false;
    return inBox(t->getX() - ally.getX(), t->getY() - ally.getY(), ally.stats->other("chaseRadius"));
}

bool DefaultState::awaytarget(Ally& ally) {
    // While a strike or skill plays the creature is in neither state, so the attack state lasts
    // until the sequence is over even if the target has gone.
    return !neartarget(ally) && (ally.isState("idle") || ally.isState("walk"));
}

bool DefaultState::startfight(Ally& ally) {
    if (!ally.isState("idle")) return false;
    // During an event the ally is sent to waiting instead. The condition must then answer false,
    // or startfight would compete with that change by going to idle.
    if (ally.isOnEvent) {
        ally.changeAtNextFrame("waiting");
        return false;
    }
    return true;
}

bool DefaultState::recover(Ally& ally) { return !ally.statusIsParalyzed(); }

// ---- callbacks --------------------------------------------------------------------------------------

void DefaultState::onidle(Ally& ally) {
    ally.selectedTarget = nullptr;
    ally.stopMove();
    ally.waitToStandby();
}

void DefaultState::onchase(Ally& ally) { ally.stopMove(); }

void DefaultState::onfollow(Ally& ally) {
    // The offset is drawn once on entry and kept, so follow walks to a steady spot beside the
    // moving player and nearplayer tests that same spot. Drawing it each frame would make the goal
    // jump about.
    const Vector at = findFreePosition(ally, ally.world.player());
    followX = at.x;
    followY = at.y;
    ally.selectedTarget = ally.world.player();
    ally.stopMove();
}

void DefaultState::onattack(Ally& ally) {
    ally.stopMove();
    ally.waitToAttack();
}

void DefaultState::ondie(Ally& ally) { ally.stopMove(true); }

void DefaultState::onparalyzed(Ally& ally) {
    ally.selectedTarget = nullptr;
    ally.stopMove();
    ally.waitToStandby();
}

// ---- frames ---------------------------------------------------------------------------------------------

void DefaultState::idle(Ally& ally) {
    if (!ally.readyStandby) return;
    // The flag is cleared before the next wait is asked for, so one raised flag plays the standby
    // sequence once.
    ally.readyStandby = false;
    ally.play("standby");
    ally.waitToStandby();
}

void DefaultState::chase(Ally& ally) {
    // The search runs again each frame, so a nearer enemy takes over during the walk. When nothing
    // is found the old target stays, and losetarget judges whether it is still valid.
    if (auto* t = findTarget(ally)) ally.selectedTarget = t;
    if (ally.selectedTarget) ally.setTarget(ally.selectedTarget->getX(), ally.selectedTarget->getY());
    ally.walk();
}

void DefaultState::follow(Ally& ally) {
    if (ally.selectedTarget) ally.setTarget(ally.selectedTarget->getX() + followX, ally.selectedTarget->getY() + followY);
    ally.walk();
}

void DefaultState::attack(Ally& ally) {
    // Both are needed: the flag paces the attacks, and the idle test keeps a new one from cutting
    // into a sequence that is still playing.
    if (!ally.readyAttack || !ally.isState("idle")) return;
    if (ally.selectedTarget) face(ally, *ally.selectedTarget);
    ally.readyAttack = false;
    const int roll = static_cast<int>(platform::rng().random(1, 100));
    const std::string name = ally.allyDescriptor->getAttack(roll);
    if (name == "default") {
        const auto& combo = ally.allyDescriptor->attackCombo;
        if (combo.attack.empty()) {
            // No sequence will play that could ask for the next turn at its end, and readyAttack
            // is already cleared, so the wait must be requested here or the ally would stay idle
            // in its attack state.
            ally.waitToAttack();
            return;
        }
        // Strikes are counted from 1 and 0 means no combo is running. enableCombo starts false, so
        // the combo goes on only if something raises it before this strike's sequence ends.
        currentAttack = 1;
        enableCombo = false;
        ally.setState(combo.attack.front());
    } else {
        skill(ally, name);
    }
}

// ---- skills and sprite events -------------------------------------------------------------------------------

int DefaultState::lastFrame(const Ally& ally) {
    const auto* s = ally.sprite ? ally.sprite->current() : nullptr;
    return s ? static_cast<int>(s->frames.size()) : 0;
}

void DefaultState::replay(Ally& ally, const std::string& state) {
    // The creature keeps a sequence it already shows; starting it afresh rewinds it.
    if (ally.sprite && ally.isState(state)) ally.sprite->setSequence(ally.sprite->sequence());
    ally.setState(state);
}

void DefaultState::showSkillOut(Ally& ally, double heightShare) {
    Component::EffectConfig e;
    // The offset is negative and scales with the sprite: a height of 120 and a share of 0.5 give
    // -60. Without a sprite it is 0.
    e.y = -heightShare * (ally.sprite ? ally.sprite->height() : 0);
    ally.displayEffect("skill-out", e);
}

void DefaultState::skill(Ally& ally, const std::string& skillName) {
    ally.play(skillName);
    showSkillOut(ally, 0.5);
}

// An ended skill or after-attack asks for the next turn, while an ended strike either goes on to
// the next one or plays its closing sequence. The slash and drag checks at the end run for any
// phase and use the event's own sequence and frame, even if the state has just changed.
void DefaultState::spriteEvent(Ally& ally, const platform::SpriteEvent& event) {
    const std::string sequence = event.sequence;
    const int frame = event.frame;
    const bool ended = event.phase == "ended";
    if ((ally.isAfterAttack() || ally.isSkill()) && ended) ally.waitToAttack();
    if (ally.isAttack() && ended) {
        const auto& combo = ally.allyDescriptor->attackCombo;
        bool goOn = false;
        if (currentAttack < combo.max && enableCombo) {
            const int roll = static_cast<int>(platform::rng().random(1, 100));
            // Strike 1 reads entry 0, the chance of going on to strike 2. The lower bound of 1
            // keeps the index from wrapping round when an attack state ends with currentAttack at
            // 0.
            const size_t step = static_cast<size_t>(std::max(1, currentAttack) - 1);
            const double chance = step < combo.chance.size() ? combo.chance[step] : 0;
            // With two attacks and a first chance of 60, a roll of 45 after strike 1 makes
            // currentAttack 2 and sets attack[1]; a roll of 61 ends the combo. A missing chance is
            // 0, which a roll from 1 upwards can't meet.
            if (roll <= chance && ally.selectedTarget && static_cast<size_t>(currentAttack) < combo.attack.size()) {
                face(ally, *ally.selectedTarget);
                ++currentAttack;
                ally.setState(combo.attack[static_cast<size_t>(currentAttack - 1)]);
                ally.waitToAttack();
                goOn = true;
            }
            // Cleared whether or not the combo goes on, so the permission earned by one strike
            // does not carry over to the next.
            enableCombo = false;
        }
        if (!goOn) {
            const size_t step = static_cast<size_t>(std::max(1, currentAttack) - 1);
            // Each strike has its own closing sequence: a combo that stops after strike 2 plays
            // after[1]. Without an entry the ally goes straight to idle.
            if (step < combo.after.size()) ally.play(combo.after[step]);
            else ally.setState("idle");
            currentAttack = 0;
            enableCombo = false;
        }
    }
    if (const auto* slash = ally.allyDescriptor->isSlashSequence(sequence, frame))
        slashEffect(ally, sequence, frame, *slash);
    auto [box, vector] = ally.allyDescriptor->isDragFrame(*ally.sheet, sequence, frame);
    if (box && vector) dragTarget(ally, *box, *vector);
}

// The unmirrored box is stored as the attack boundary, while the overlap test uses a copy turned
// to the ally's heading. Gates are not pushed, nor are enemies without a hit boundary.
void DefaultState::dragTarget(Ally& ally, const Box& dragBox, const Vector& moveVector) {
    ally.attackBoundary = dragBox;
    const Box area = dragBox.forHeading(ally.isHeadingLeft);
    for (auto* enemy : ally.world.battle().enemies()) {
        if (!enemy || enemy->isDead() || !enemy->sheet || !enemy->sheet->hitBoundary) continue;
        const Box hit = enemy->sheet->hitBoundary->forHeading(enemy->isHeadingLeft);
        const double ax = ally.getX() + area.x, ay = ally.getY() + area.y;
        const double hx = enemy->getX() + hit.x, hy = enemy->getY() + hit.y;
        // The comparisons are strict, so boxes that merely touch don't overlap: an area from 0 to
        // 50 misses a hit box that starts at 50.
        const bool overlaps = ax < hx + hit.width && hx < ax + area.width && ay < hy + hit.height && hy < ay + area.height;
        if (!overlaps) continue;
        // The lunge is mirrored for the heading: an x of 5 pushes by 30 when isHeadingLeft is set
        // and by -30 otherwise. The y part keeps its sign.
        enemy->applyImpulse(6 * moveVector.x * (ally.isHeadingLeft ? 1 : -1), 6 * moveVector.y, 100, "dragTarget");
    }
}

// Draws offsets within the minRadius box until one is acceptable. The result is relative to the
// target, so callers must add the target's position.
Vector DefaultState::findFreePosition(Ally& ally, Creature* target) {
    if (!target) target = ally.world.player();
    const double tx = target ? target->getX() : ally.getX(), ty = target ? target->getY() : ally.getY();
    const double freeDistance = 2 * ally.radius;
    const auto& box = ally.stats->other("minRadius");
    const long bx = box.is_object() && box.contains("x") && box["x"].is_number() ? static_cast<long>(box["x"].get<double>()) : 0;
    const long by = box.is_object() && box.contains("y") && box["y"].is_number() ? static_cast<long>(box["y"].get<double>()) : 0;
    // Bounded: a crowd that leaves no free place takes the last offset drawn.
    for (int attempt = 0;; ++attempt) {
        // Two draws in a fixed order (down, then across): as arguments of one call their
        // order was the compiler's, and the party's fights played out otherwise under clang.
        const double dy = static_cast<double>(platform::rng().random(-by, by));
        const double dx = static_cast<double>(platform::rng().random(-bx, bx));
        const Vector offset(dx, dy);
        // An offset close to the target is taken without looking at the other allies: with a
        // radius of 20, (30, 20) is about 36 long, below 40, and returns at once. This also ends
        // the search when the box is absent and the offset is (0, 0). Otherwise the 51st draw is
        // accepted as it is.
        if (std::hypot(offset.x, offset.y) < freeDistance || attempt >= 50) return offset;
        bool crowded = false;
        for (auto* other : ally.world.battle().allies()) {
            if (!other || other == &ally || other->isDead()) continue;
            // The distance is taken from the other ally's present position to the candidate spot,
            // not to where that ally is heading.
            if (std::hypot(other->getX() - (tx + offset.x), other->getY() - (ty + offset.y)) < freeDistance) crowded = true;
        }
        if (!crowded) return offset;
    }
}

} // namespace Script::Game::Creatures::Allies
