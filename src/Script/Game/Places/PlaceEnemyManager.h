#pragma once
// The soldiers of the world map: summoned as journeys are planned, one at a
// time with a rest between, and the contact check that sends the hero into a
// soldier dungeon.
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/OwnedClock.h"
#include "platform/Runtime.h"

namespace Script::Game::Fields {
class PlaceManager;
}

namespace Script::Game::Places {

class PlaceEnemy;

class PlaceEnemyManager {
public:
    static constexpr double MINIMUM_TIME = 5000;
    static constexpr double COLLIDE_RADIUS = 10;
    static constexpr int SOLDIER_DUNGEON_COUNT = 5;
    static constexpr int PER_SOLDIER_DUNGEON_PROBABILITY[SOLDIER_DUNGEON_COUNT] = {20, 20, 20, 0, 20};

    explicit PlaceEnemyManager(Fields::PlaceManager& manager);
    ~PlaceEnemyManager();

    bool ENABLE_SOLDIER_DUNGEON = true;
    std::vector<std::shared_ptr<PlaceEnemy>> enemies;
    std::set<std::string> idlePlace;
    bool canSummon = true;
    double overlay[4] = {1, 1, 1, 1};

    void initialize(double x, double y);
    void randomSummon();
    // False when no place is left for a soldier of that kind.
    bool summon(const std::string& type);
    void enterFrame(platform::FrameEvent& event);
    void remove(PlaceEnemy& enemy);
    void removeAll();
    void pause();
    void resume();
    void setColorOverlay(double r, double g, double b, std::optional<double> a = std::nullopt);
    void start() {}
    // The marker is shielded from soldiers by a stealth ring.
    bool heroHasStealth() const;
    Fields::PlaceManager& manager() { return manager_; }
    nlohmann::json probe() const;

private:
    Fields::PlaceManager& manager_;
    platform::OwnedClock clock_;
    platform::TimerHandle summonTimer_;
    bool paused_ = false;
};

} // namespace Script::Game::Places
