#pragma once
// The living desert's boss as a dump shows it mid-fight.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace e2e {

// The great sandman still standing and fought with its own ways: hurt, sunk under the sand
// at least once and its sandmen called.
inline ::testing::AssertionResult greatSandmanFoughtItsWay(const nlohmann::json& d) {
    for (const auto& e : d["scene"]["field"]["enemies"]) {
        if (e["kind"] != "great-sandman") continue;
        if (e["hp"].get<double>() >= e["fullhp"].get<double>()) return ::testing::AssertionFailure() << "unhurt";
        if (e["behaviour"]["moves"].value("pre-hide", 0) == 0) return ::testing::AssertionFailure() << "never sank under the sand";
        if (e["behaviour"]["spawned"].get<int>() == 0) return ::testing::AssertionFailure() << "called no sandmen";
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "the boss no longer stands mid-fight";
}

} // namespace e2e
