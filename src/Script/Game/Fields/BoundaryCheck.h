#pragma once
// What an attack frame asks the hit checker with the scene event
// "checkBoundaryCollision": the attacker ("source"), the kind of scene
// ("type") and its push ("dashVal"). Sent typed by every attack frame of a
// battle; its JSON is the event's record.
#include <optional>

#include <nlohmann/json.hpp>

#include "Script/Game/Fields/SceneKind.h"

namespace Script::Game::Fields {

struct BoundaryCheck {
    static constexpr const char* kEvent = "checkBoundaryCollision";
    int source = 0;
    SceneKind type = SceneKind::None;
    std::optional<double> dashVal;

    nlohmann::json toJson() const {
        nlohmann::json e{{"source", source}, {"type", sceneKindName(type)}};
        if (dashVal) e["dashVal"] = *dashVal;
        return e;
    }
};

} // namespace Script::Game::Fields
