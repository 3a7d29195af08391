#pragma once
// The root record `scene`: the game scene's view, the event bus, the
// registry of singletons and the world state. Each subsystem adds its fields.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/Display.h"
#include "platform/EventBus.h"

namespace Script {

struct SceneRoot : platform::EventBus {
    std::shared_ptr<platform::Group> view; // set by the game scene's create

    // What the probe reports of the world state; subsystems register theirs.
    void addProbe(const std::string& key, std::function<nlohmann::json()> fn);
    nlohmann::json probe() const;

    void reset();

private:
    std::vector<std::pair<std::string, std::function<nlohmann::json()>>> probes_;
};

extern SceneRoot scene;

} // namespace Script
