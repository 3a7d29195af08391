#pragma once
// A number an enemy reads from its stats records every frame: the member when
// it is a finite number, else the default, silently (the enemy manager names a
// malformed stats module once, when the kind is first spawned).
#include <cmath>

#include <nlohmann/json.hpp>

namespace Script::Game::Creatures::Enemies {

inline double statNumber(const nlohmann::json& record, const char* key, double def) {
    if (!record.is_object()) return def;
    auto it = record.find(key);
    if (it == record.end() || !it->is_number()) return def;
    const double v = it->get<double>();
    return std::isfinite(v) ? v : def;
}

} // namespace Script::Game::Creatures::Enemies
