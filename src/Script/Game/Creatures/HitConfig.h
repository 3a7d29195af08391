#pragma once
// The two records passed with a hit: how the victim takes it, and the status
// the hit carries.
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace Script::Game::Creatures {

struct HitConfig {
    bool showDamage = true;
    bool percentage = false;    // a status tick: statuses' damage changes add nothing
    bool canChangeState = true;
    bool noEffect = false;
    bool directDie = false;
    bool nonFatal = false;
    bool undead = false;
    bool light = false;
    std::optional<std::string> hitState; // default "hit"
    std::optional<std::string> afterHit; // default "idle"
    bool isCritical = false;
    bool isUpdateHUD = true;
    bool passEurysaces = false;

    // Reads a record with the same field names; missing fields keep their defaults.
    static HitConfig fromJson(const nlohmann::json& j);
};

struct BuffRecord {
    std::string name;
    nlohmann::json data; // status settings (duration in ms, ...); may be null
};

} // namespace Script::Game::Creatures
