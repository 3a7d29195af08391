// A crowd's bodies, made from the game's own fixture table: the hit sensors of
// creatures (what blows and the hero's shadow find) meet the hero's shadow and
// the map's sensors, but neither one another nor the crowd's shadows, whose
// contacts nobody reads; the shadows still push one another apart.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "Script/Game/Fields/Physics.h"
#include "platform/DataModules.h"

using namespace Script::Game::Fields;

namespace {

class CrowdContacts : public ::testing::Test {
protected:
    void SetUp() override {
        platform::physics().removeAll();
        platform::physics().resume();
        platform::data().clearCache();
    }
    void TearDown() override { platform::physics().removeAll(); }
};

TEST_F(CrowdContacts, HitSensorsMeetOnlyThoseWhoReadThem) {
    Physics physics([](const std::string&) { return false; });
    std::map<std::string, std::set<std::string>> met; // body -> bodies it began to touch
    std::vector<platform::DisplayPtr> shown;
    auto make = [&](const std::string& name, const std::string& data, const std::string& mode, std::optional<int> id) {
        auto at = platform::newRect(nullptr, 400, 300, 1, 1);
        shown.push_back(at);
        auto b = physics.create(at, name, data, mode, id);
        EXPECT_TRUE(b) << data;
        if (b)
            b->onCollision = [&met, name](const platform::ContactEvent& e) {
                if (e.phase == "began" && e.other) met[name].insert(e.other->name);
            };
        return b;
    };
    // Two of the crowd (each its own group, as enemies are shown) and the hero on
    // one spot, and a sensor of the map's own there.
    make("bandit-shadow", "bandit-shadow", "dynamic", -11);
    make("bandit-body", "bandit-body", "kinematic", -11);
    make("scorpion-shadow", "scorpion-shadow", "dynamic", -12);
    make("scorpion-body", "scorpion-body", "kinematic", -12);
    make("player-shadow", "player-shadow", "dynamic", std::nullopt);
    auto sensorAt = platform::newRect(nullptr, 400, 300, 1, 1);
    shown.push_back(sensorAt);
    platform::FixtureDef area = platform::FixtureDef::box(200, 200);
    area.isSensor = true;
    auto sensor = platform::physics().addBody(sensorAt, platform::BodyKind::Static, {area}, "map-sensor");
    sensor->onCollision = [&met](const platform::ContactEvent& e) {
        if (e.phase == "began" && e.other) met["map-sensor"].insert(e.other->name);
    };
    for (int i = 0; i < 3; ++i) platform::physics().step(1000.0 / 60);

    struct Pair {
        const char *a, *b;
        bool meet;
    } pairs[] = {
        {"bandit-body", "scorpion-body", false},   {"bandit-body", "scorpion-shadow", false},
        {"scorpion-body", "bandit-shadow", false}, {"bandit-shadow", "scorpion-shadow", true},
        {"player-shadow", "bandit-body", true},    {"player-shadow", "scorpion-body", true},
        {"map-sensor", "bandit-body", true},       {"map-sensor", "scorpion-shadow", true},
    };
    for (const auto& p : pairs) {
        SCOPED_TRACE(std::string(p.a) + " / " + p.b);
        EXPECT_EQ(met[p.a].count(p.b) > 0, p.meet);
        EXPECT_EQ(met[p.b].count(p.a) > 0, p.meet);
    }
}

} // namespace
