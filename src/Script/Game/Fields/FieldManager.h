#pragma once
// The field manager protocol: each manager offers what applies to it, and
// the field calls exactly those. The managers that are still in their least
// form keep what the map gives them, so the probe and tests can see it.
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Script/Game/Fields/SceneKind.h"
#include "platform/Display.h"
#include "platform/Runtime.h"
#include "platform/Transitions.h"

namespace Script::Game::Fields {

// What the field offers the modules that place things on it.
class FieldLayers {
public:
    virtual ~FieldLayers() = default;
    // One of the eight layer names; null for any other name.
    virtual platform::Group* layer(const std::string& name) = 0;
    // Inserts into the named layer; "sorted" also places the object by depth at once.
    virtual void somethingAdded(const std::string& mode, const platform::DisplayPtr& object) = 0;
    virtual std::string noonOrNightPeriod() const = 0;
    virtual SceneKind sceneKind() const = 0;
    virtual bool hasStarted(const std::string& eventName) const = 0;
};

// A counted fade: overlapping requests dim once and restore with the last.
class CountedFade {
public:
    explicit CountedFade(double dimAlpha) : dimAlpha_(dimAlpha) {}
    void fadeOut(const platform::DisplayPtr& target);
    void fadeIn(const platform::DisplayPtr& target);
    int counter() const { return counter_; }

private:
    double dimAlpha_;
    int counter_ = 0;
    platform::TransitionHandle transition_;
};

// Things that fade with a building tag.
class Fadable {
public:
    virtual ~Fadable() = default;
    virtual void fadeOut() = 0;
    virtual void fadeIn() = 0;
};

class FieldManager {
public:
    virtual ~FieldManager() = default;
    virtual void removeAll() {}
    virtual void pause() { isPaused = true; }
    virtual void resume() { isPaused = false; }
    virtual void enterFrame(platform::FrameEvent&) { ++frameSteps; }
    // `a` absent keeps the stored alpha.
    virtual void setColorOverlay(double r, double g, double b, std::optional<double> a = std::nullopt) {
        overlay[0] = r;
        overlay[1] = g;
        overlay[2] = b;
        overlay[3] = a.value_or(overlay[3]);
    }
    bool isPaused = false;
    long frameSteps = 0;
    double overlay[4] = {1, 1, 1, 1};
};

} // namespace Script::Game::Fields
