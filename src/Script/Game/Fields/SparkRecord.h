#pragma once
// What a landed hit asks with the scene event "displaySpark": the attacker
// ("source"), the victim ("target"), whether it was critical, the status it
// carried ("buff") and the spark's turn ("rotation"). Sent typed by every hit;
// its JSON is the event's record.
#include <optional>

#include <nlohmann/json.hpp>

#include "Script/Game/Creatures/HitConfig.h"

namespace Script::Game::Fields {

struct SparkRecord {
    static constexpr const char* kEvent = "displaySpark";
    int source = 0, target = 0;
    bool isCritical = false;
    const Creatures::BuffRecord* buff = nullptr; // the sender's, for the dispatch
    std::optional<double> rotation;

    nlohmann::json toJson() const {
        nlohmann::json e{{"source", source}, {"target", target}, {"isCritical", isCritical}};
        if (buff) e["buff"] = {{"name", buff->name}, {"data", buff->data}};
        if (rotation) e["rotation"] = *rotation;
        return e;
    }
};

} // namespace Script::Game::Fields
