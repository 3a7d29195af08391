#pragma once
// The behaviour of every NPC kind without one of its own, and the base of
// the kinds' own behaviours: one state, "idle", and hooks that do nothing,
// so an NPC without a behaviour just plays its sprite.
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "Script/Game/Creatures/NPC.h"

namespace Script::Game::Creatures::NPCs {

class DefaultState {
public:
    using Machine = NPC::Machine;
    DefaultState() = default;
    virtual ~DefaultState() = default;

    // The kind's own behaviour when it has one, else this one (by kind, never by alias).
    static std::unique_ptr<DefaultState> make(const std::string& kind);
    using Factory = std::unique_ptr<DefaultState> (*)();
    static const std::map<std::string, Factory>& specialStates();

    std::string initial = "idle";
    // The state machine's tables; a subclass adds to the base's.
    virtual Machine::Options options();

    // ---- hooks the NPC calls ----------------------------------------------------
    virtual void reset(NPC&) {}
    virtual void enterFrame(NPC&, const platform::FrameEvent&) {}
    virtual void spriteEvent(NPC&, const platform::SpriteEvent&) {}
    virtual void pause() {}
    virtual void resume() {}
    virtual void remove() { removed = true; }
    // The NPC's sensor was touched by the hero's body (outside story scenes).
    virtual void touched(NPC&) {}

    bool removed = false;
};

} // namespace Script::Game::Creatures::NPCs
