// What the story playthrough's chain checks read of a dump: where the hero stands,
// the task a quest is at, the task the panel shows, the scene running.
#pragma once

#include <cmath>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "MirageRun.h"

namespace e2e {

// The hero standing still in a town section at a spot and time of day, no scene running.
inline ::testing::AssertionResult standingIn(const nlohmann::json& d, const std::string& map, const std::string& section, double x,
                                             double y, const std::string& period) {
    if (auto loaded = gameLoaded(d, map); !loaded) return loaded;
    const auto& f = d["scene"]["field"];
    const auto& p = f["player"];
    if (f["section"] != section || !d["scene"]["EventManager"]["running"].is_null() || std::abs(p["x"].get<double>() - x) > 1 ||
        std::abs(p["y"].get<double>() - y) > 1 || d["scene"]["DayTime"]["noonOrNight"] != period)
        return ::testing::AssertionFailure() << "in section " << f["section"] << " at " << p["x"] << ", " << p["y"] << " by "
                                             << d["scene"]["DayTime"]["noonOrNight"] << ", running "
                                             << d["scene"]["EventManager"]["running"];
    return ::testing::AssertionSuccess();
}

// A quest's current task, or "not active": a chain that fell short reads as a failure, not a throw.
inline std::string taskOf(const nlohmann::json& d, const std::string& quest) {
    const auto& active = d["scene"]["QuestManager"]["active"];
    return active.contains(quest) ? active[quest].value("currentTask", "") : "not active";
}

// The task the panel shows, and whether it shows it.
inline std::string panelTask(const nlohmann::json& d) {
    const auto& panel = d["scene"]["HUD"]["RecentTask"];
    return panel.value("visible", false) ? panel.value("taskName", "") : "hidden";
}

inline std::string runningEvent(const nlohmann::json& d) {
    const auto& running = d["scene"]["EventManager"]["running"];
    return running.is_object() ? running.value("name", "") : "none";
}

} // namespace e2e
