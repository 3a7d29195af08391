/*
 * Chooses the behaviour object for an NPC kind and supplies the single-state tables that
 * subclasses extend.
 */
#include "Script/Game/Creatures/NPCs/DefaultState.h"

#include "Script/Game/Creatures/NPCs/SpecialStates.h"

namespace Script::Game::Creatures::NPCs {

// A factory that returns null falls through to the default, so the caller always gets an object.
std::unique_ptr<DefaultState> DefaultState::make(const std::string& kind) {
    const auto& table = specialStates();
    if (auto it = table.find(kind); it != table.end())
        if (auto s = it->second()) return s;
    return std::make_unique<DefaultState>();
}

DefaultState::Machine::Options DefaultState::options() {
    Machine::Options o;
    o.initial = initial;
    o.callbacks["onidle"] = [](const Machine::Transition&) { return true; };
    o.frames["idle"] = [](NPC*, const platform::FrameEvent&) {};
    return o;
}

} // namespace Script::Game::Creatures::NPCs
