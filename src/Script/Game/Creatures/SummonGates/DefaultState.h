#pragma once
// The behaviour object of a summon gate. The default does nothing of its
// own: a gate stands, sends and dies through the gate class; kinds with
// companions override the sprite-event and frame hooks.
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/Display.h"
#include "platform/Runtime.h"

namespace Script::Game::Creatures {
class SummonGate;
}

namespace Script::Game::Creatures::SummonGates {

class DefaultState {
public:
    virtual ~DefaultState() = default;
    // The special behaviour of a kind when it has one, else the default.
    static std::unique_ptr<DefaultState> make(const std::string& kind);

    std::string initial = "idle";
    virtual void reset(SummonGate&) {}
    virtual std::string getHitState(SummonGate&) { return "hit"; }
    // The "hit" sequence's time; 0 for a kind without one.
    virtual double getHitTime(SummonGate& gate);
    virtual void enterFrame(SummonGate&, const platform::FrameEvent&) {}
    virtual void spriteEvent(SummonGate&, const platform::SpriteEvent&) {}
    virtual void setColorOverlay(SummonGate&, double, double, double, double) {}
    virtual void pause() {}
    virtual void resume() {}
    virtual void remove() {}
    // What the probe shows of the kind's own parts (its companions); null for none.
    virtual nlohmann::json probe() const { return nullptr; }
};

} // namespace Script::Game::Creatures::SummonGates
