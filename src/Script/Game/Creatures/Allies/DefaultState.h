#pragma once
// The behaviour of every ally without one of its own, and the base of the
// allies' own behaviours: stay by the hero, follow him back when he is far,
// chase the nearest enemy or gate in the search box, and strike it with a
// skill from the roulette or the plain combo that goes on while it hits.
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "Script/Boid/Vector.h"
#include "Script/Game/Creatures/Ally.h"

namespace Script::Game::Creatures::Allies {

class DefaultState {
public:
    using Machine = Ally::Machine;
    DefaultState();
    virtual ~DefaultState() = default;

    // An ally's own behaviour when its name has one, else this one.
    static std::unique_ptr<DefaultState> make(const std::string& allyName);

    std::string initial = "idle";
    double followX = 0, followY = 0;
    int currentAttack = 0;
    bool enableCombo = false;

    // Once, when the ally is built; a behaviour of its own adds its parts here.
    virtual void initialize(Ally&) {}
    // What a behaviour of its own shows of itself in the ally's probe.
    virtual void probe(nlohmann::json&) const {}

    // The state machine's tables; a behaviour of its own may replace the events.
    virtual Machine::Options options();
    virtual std::vector<Machine::Event> setEvents();

    // ---- conditions ----------------------------------------------------------------
    virtual bool farplayer(Ally& ally);
    virtual bool targetseen(Ally& ally);
    virtual bool awayplayer(Ally& ally);
    virtual bool nearplayer(Ally& ally);
    virtual bool losetarget(Ally& ally);
    virtual bool neartarget(Ally& ally);
    virtual bool awaytarget(Ally& ally);
    virtual bool startfight(Ally& ally);
    virtual bool recover(Ally& ally);

    // ---- entry callbacks --------------------------------------------------------------
    virtual void onidle(Ally& ally);
    virtual void onchase(Ally& ally);
    virtual void onfollow(Ally& ally);
    virtual void onattack(Ally& ally);
    virtual void ondie(Ally& ally);
    virtual void onparalyzed(Ally& ally);

    // ---- frames ------------------------------------------------------------------------
    virtual void idle(Ally& ally);
    virtual void chase(Ally& ally);
    virtual void follow(Ally& ally);
    virtual void attack(Ally& ally);

    // ---- the ally's hooks ----------------------------------------------------------------
    // The nearest attackable enemy, then gate, in the search box and the current section.
    Creature* findTarget(Ally& ally);
    virtual void skill(Ally& ally, const std::string& skillName);
    virtual void spriteEvent(Ally& ally, const platform::SpriteEvent& event);
    virtual void slashEffect(Ally&, const std::string&, int, const SlashRecord&) {}
    void dragTarget(Ally& ally, const Box& dragBox, const Boid::Vector& moveVector);
    // An offset from the target (the player when none) at least two steering radii from the other allies.
    Boid::Vector findFreePosition(Ally& ally, Creature* target = nullptr);
    virtual void setColorOverlay(Ally&, double, double, double, double) {}
    virtual void enterFrame(Ally&, const platform::FrameEvent&) {}
    virtual void pause() {}
    virtual void resume() {}
    virtual void remove() {}

protected:
    // The ally faces the target: increasing x when the target is not to its left.
    static void face(Ally& ally, const Creature& target);
    static bool inBox(double dx, double dy, const nlohmann::json& box);
    static bool attackable(Ally& ally, Creature& c);
    void showSkillOut(Ally& ally, double heightShare);
    // The number of the last frame of the sequence the ally's sprite shows (0 without one).
    static int lastFrame(const Ally& ally);
    // Sets a state again so that its sequence plays from the first frame once more.
    static void replay(Ally& ally, const std::string& state);
};

} // namespace Script::Game::Creatures::Allies
