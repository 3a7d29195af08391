#pragma once
// A fight of the enemy kinds on the small combat world, with the sprites
// advancing as in the game loop, and hand-made sprite events for the frames a
// kind reacts to.
#include <typeinfo>

#include "../../Fields/CombatFixture.h"

#include "Script/Game/Creatures/Component/DisplayEffect.h"
#include "Script/Game/Creatures/Component/Projectile.h"
#include "Script/Game/Creatures/Component/Status.h"
#include "Script/Game/Creatures/Enemies/DefaultState.h"

namespace bestiarytest {

using combattest::CombatTest;
using combattest::Dummy;
using Script::Game::Creature;
using Script::Game::Creatures::Enemy;
using Script::Game::Creatures::Enemies::DefaultState;

class BestiaryTest : public CombatTest {
protected:
    void managersFrame(platform::FrameEvent& e) override {
        platform::advanceSprites(e.time);
        if (!still) CombatTest::managersFrame(e);
    }
    // While set, time passes for sprites, timers and transitions but no enemy thinks or moves.
    bool still = false;
    static bool runsDefault(const Enemy& e) {
        const DefaultState& behaviour = *e.states;
        return typeid(behaviour) == typeid(DefaultState);
    }
    // A boss beside the hero with the hero as its target; nothing thinks or moves until a test says so.
    Enemy* boss(const std::string& kind, double x = 520, double y = 300) {
        still = true;
        Enemy* e = spawn(kind, x, y);
        if (e) e->selectedTarget = player.get();
        return e;
    }
    static nlohmann::json probe(const Enemy& e) { return e.states->probe(e); }
    // One pass of the attack frame function, its roll given (a new sequence reports its first frame at once).
    void choose(Enemy& e, long rolled, long lo = 1, long hi = 100) {
        platform::rng().setSequence({roll(rolled, lo, hi)});
        e.readyAttack = true;
        e.states->attack(e);
    }
    // One event of the body sprite, as its clock would report it.
    static void at(Enemy& e, const std::string& sequence, int frame, const std::string& phase = "next") {
        e.spriteEvent({phase, frame, sequence});
    }
    // The effects the enemy shows now, by sequence.
    static std::vector<std::string> effectSequences(const Creature& e) {
        std::vector<std::string> out;
        for (auto& [g, fx] : e.effects) out.push_back(fx->sprite->sequence());
        return out;
    }
    static bool shows(const Creature& e, const std::string& sequence) {
        auto all = effectSequences(e);
        return std::find(all.begin(), all.end(), sequence) != all.end();
    }
    std::vector<Enemy*> ofKind(const std::string& kind) const {
        std::vector<Enemy*> out;
        for (auto* e : manager->enemies)
            if (e->name == kind) out.push_back(e);
        return out;
    }
    // Time passes until the enemy shows `sequence` (false when it never does).
    bool until(Enemy& e, const std::string& sequence, double ms = 10000) {
        const double end = platform::frameClock().nowMs() + ms;
        while (e.getState() != sequence && platform::frameClock().nowMs() < end) frame();
        return e.getState() == sequence;
    }
    int linesWith(const std::string& text) const {
        int n = 0;
        for (auto& l : platform::log().lines()) n += l.message.find(text) != std::string::npos;
        return n;
    }
};

} // namespace bestiarytest
