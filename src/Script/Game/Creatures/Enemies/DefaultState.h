#pragma once
// The behaviour of every enemy kind without one of its own, and the base of
// the kinds' own behaviours: stand, patrol around where patrolling began,
// notice the nearest player or ally in the sight box, chase it, attack it in
// the reach box, and stand again when it is lost; walk to a set point for
// approach waves; stand still while paralysed or held.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Script/Game/Creatures/Enemy.h"

namespace Script::Game::Creatures::Enemies {

class DefaultState {
public:
    using Machine = Enemy::Machine;
    DefaultState();
    virtual ~DefaultState() = default;

    // The kind's own behaviour when its module has one, else this one; a kind
    // the game does not know is said once in the log and fights with this one.
    static std::unique_ptr<DefaultState> make(const std::string& kind);

    std::string initial = "idle";
    double originX = 0, originY = 0;
    int chaseDelay = 0;

    // The state machine's tables: the same for every object of the class, as
    // its enemies share one copy of the frames and conditions (see `of`).
    virtual Machine::Options options();

    // What the probe shows of the kind's own state (nothing for the default).
    virtual nlohmann::json probe(const Enemy&) const { return nlohmann::json::object(); }

    // ---- hooks the enemy calls ---------------------------------------------------
    virtual void reset(Enemy& enemy);
    virtual void enterFrame(Enemy&, const platform::FrameEvent&) {}
    virtual void spriteEvent(Enemy&, const platform::SpriteEvent&) {}
    virtual void setColorOverlay(Enemy&, double, double, double, double) {}
    virtual std::string getHitState(Enemy&) { return "hit"; }
    virtual double getHitTime(Enemy& enemy);
    virtual void ondie(Enemy&) {}
    // What a projectile the enemy throws does when it hits (none: the projectile's own hit alone).
    using HitListener = std::function<void(const std::vector<Creature*>&)>;
    virtual HitListener throwListener(Enemy&, const ThrowRecord&) { return nullptr; }
    virtual void pause(const std::string&) {}
    virtual void resume() {}
    virtual void remove() {}

    // ---- conditions ------------------------------------------------------------------
    virtual bool notarget(Enemy& enemy);
    virtual bool targetseen(Enemy& enemy);
    virtual bool neartarget(Enemy& enemy);
    virtual bool losetarget(Enemy& enemy);
    virtual bool finishApproach(Enemy& enemy);
    virtual bool recover(Enemy& enemy);
    // The nearest living, attackable candidate in the sight box; allies win ties.
    Creature* searchTarget(Enemy& enemy);

    // ---- callbacks ---------------------------------------------------------------------
    virtual void onidle(Enemy& enemy);
    virtual void onparalyzed(Enemy& enemy);
    virtual void onpatrol(Enemy& enemy);
    virtual void onchase(Enemy& enemy);
    virtual void onattack(Enemy& enemy);
    virtual void onleaveapproach(Enemy& enemy);
    virtual void onwaiting(Enemy& enemy);

    // ---- frames --------------------------------------------------------------------------
    virtual void patrol(Enemy& enemy);
    virtual void chase(Enemy& enemy);
    virtual void setChaseTarget(Enemy& enemy);
    virtual void attack(Enemy& enemy);
    virtual void approach(Enemy& enemy);
    bool isThrowState(Enemy& enemy) const;

protected:
    // The enemy's own behaviour as its kind's class: the frames and conditions
    // of a kind are shared by its enemies, so they reach it through the enemy.
    template <class Kind>
    static Kind& of(Enemy& enemy) {
        return static_cast<Kind&>(*enemy.states);
    }
    // Turns to the selected target as every attack does.
    static void faceTarget(Enemy& enemy);
    // Within the enemy's sight box (true) or its reach box (false).
    static bool inBox(const Enemy& enemy, const Creature& target, bool sight);
    static bool available(const Enemy& enemy, Creature& candidate);
};

} // namespace Script::Game::Creatures::Enemies
