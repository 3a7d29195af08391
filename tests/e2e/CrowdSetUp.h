#pragma once
// The crowds whose frame the benchmarks weigh and the scenarios read through the
// probe, set up one way for both: the tutorial battle with N scorpions spawned on
// a grid round the hero, each burned, poisoned and hastened; and a copy of the
// tutorial map whose only enemies are N of its own (bandits and scorpions, level
// 5) round the hero, the hero striking every 20 frames. In both the hero is
// healed every two seconds, so no death ends the run.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

namespace crowd {

// Spawned at frame 60 on the tutorial's first section, 18 x 16 px a creature.
inline std::string statusCrowdTimeline(int n, long until) {
    std::ostringstream t;
    const int across = std::min(n, 40);
    for (int i = 0; i < n; ++i)
        t << "60 event testSpawnCreature {\"kind\": \"scorpion\", \"x\": " << 200 + (i % across) * 18
          << ", \"y\": " << 160 + (i / across) * 16 << ", \"statuses\": [\"burned\", \"poisoned\", \"hastened\"]}\n";
    for (long f = 120; f < until; f += 120) t << f << " event testSetPlayerStatus {\"hp\": 100000}\n";
    return t.str();
}

// The hero's blows: the attack key pressed every kBlowEvery frames from kFirstBlow, held kBlowHeld.
constexpr long kFirstBlow = 100, kBlowEvery = 20, kBlowHeld = 3;
// Whether a frame of the battle timeline releases a blow (the frame the hero strikes from).
inline bool isBlowRelease(long frame) {
    return frame >= kFirstBlow + kBlowHeld && (frame - kFirstBlow) % kBlowEvery == kBlowHeld;
}

inline std::string battleTimeline(long until) {
    std::ostringstream t;
    for (long f = kFirstBlow; f < until; f += kBlowEvery) t << f << " key-down J\n" << f + kBlowHeld << " key-up J\n";
    for (long f = 120; f < until; f += 120) t << f << " event testSetPlayerStatus {\"hp\": 100000}\n";
    return t.str();
}

// Rewrites the tutorial map of a copied data folder: one section over the whole
// map, the hero in its middle, and n of its enemies spread round him at one
// density for every n (200 in 1,400 x 800 px), from a fixed sequence.
inline bool writeCrowdMap(const std::filesystem::path& dataDir, int n) {
    const auto map = dataDir / "Image/Battle/Tutorial/Tutorial.json";
    nlohmann::ordered_json m;
    {
        std::ifstream in(map);
        m = nlohmann::ordered_json::parse(in, nullptr, false);
    }
    if (!m.is_object()) return false;
    const double w = m.value("width", 3713.0), h = m.value("height", 1725.0);
    m["startPositionX"] = w / 2;
    m["startPositionY"] = h / 2;
    m["section"]["1"] = {{"x", 0}, {"y", 0}, {"width", w}, {"height", h}};
    m["enemyTrigger"] = nlohmann::ordered_json::array();
    m["eventTrigger"] = nlohmann::ordered_json::array();
    std::uint64_t s = 7;
    auto next = [&s] {
        s = s * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<double>(s >> 11) / 9007199254740992.0;
    };
    auto enemies = nlohmann::ordered_json::array();
    const double spread = std::sqrt(n / 200.0);
    for (int i = 0; i < n; ++i) {
        const double x = std::clamp(w / 2 + (next() - 0.5) * 1400 * spread, 20.0, w - 20);
        const double y = std::clamp(h / 2 + (next() - 0.5) * 800 * spread, 20.0, h - 20);
        enemies.push_back({{"name", i % 2 ? "bandit" : "scorpion"},
                           {"x", std::round(x)},
                           {"y", std::round(y)},
                           {"minLevel", 5},
                           {"maxLevel", 5},
                           {"section", "1"}});
    }
    m["enemy"] = enemies;
    std::ofstream out(map);
    out << m.dump();
    return static_cast<bool>(out);
}

} // namespace crowd
