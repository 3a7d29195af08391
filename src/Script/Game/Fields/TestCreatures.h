#pragma once
// Test tooling, not a part of the game: the scene event "testSpawnCreature"
// {kind, x, y, statuses, creatureName} puts a creature of an enemy kind on the map,
// made with the field's world and wearing the statuses named, so that a
// headless run can watch creatures and their statuses through the probe
// ("testCreatures") and on screenshots before the enemy manager exists.
#include <memory>
#include <vector>

#include <nlohmann/json.hpp>

#include "Script/Game/Fields/World.h"

namespace Script::Game {
class Creature;
}

namespace Script::Game::Fields {

class TestCreatures {
public:
    explicit TestCreatures(World& world);
    ~TestCreatures();
    TestCreatures(const TestCreatures&) = delete;
    TestCreatures& operator=(const TestCreatures&) = delete;

    // False (and a warning) for a kind that is not a creature of the data.
    bool spawn(const nlohmann::json& event);
    void removeAll();
    nlohmann::json probe() const;
    size_t size() const { return creatures_.size(); }

private:
    World& world_;
    std::vector<std::unique_ptr<Creature>> creatures_;
    int listener_ = 0, playerListener_ = 0, placeListener_ = 0, frameListener_ = 0;
    std::shared_ptr<int> life_ = std::make_shared<int>(0); // the probe asks only while we exist
};

} // namespace Script::Game::Fields
