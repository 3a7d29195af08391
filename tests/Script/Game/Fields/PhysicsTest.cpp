/*
 * Checks how Physics turns records of the Setting.PhysicsData module into bodies of the platform's
 * physics world. The fixture puts a small module in place and gives Physics a predicate over the
 * started set, which stands for the story events begun so far. The tests follow that data from the
 * choice of fixtures, through the record kept with each body, to the element number a contact
 * reports.
 */
#include <gtest/gtest.h>

#include <set>

#include "Script/Game/Fields/Physics.h"
#include "platform/DataModules.h"
#include "platform/Log.h"

using namespace Script::Game::Fields;

namespace {

class FieldPhysics : public ::testing::Test {
protected:
    void SetUp() override {
        platform::physics().removeAll();
        platform::physics().resume();
        platform::data().put("Setting.PhysicsData", nlohmann::ordered_json::parse(R"({"data": {
          "gated": [
            {"pe_fixture_id": "first-appear A D", "shape": [0,0,10,0,10,10,0,10]},
            {"pe_fixture_id": "appear B", "shape": [0,0,10,0,10,10,0,10]},
            {"pe_fixture_id": "tariq2-rumah5", "isSensor": true, "shape": [-20,-20,20,-20,20,20,-20,20]}
          ],
          "kind-body": [{"pe_fixture_id": "", "radius": 5, "filter": {"categoryBits": 4, "maskBits": 65535, "groupIndex": 3}}]
        }})"));
        // The predicate looks into the set at each call, so a test changes the story by assigning
        // started and need not build Physics again.
        physics = std::make_unique<Physics>([this](const std::string& e) { return started.count(e) > 0; });
    }
    // The world and the data module outlive the test, so bodies and the substituted records are
    // removed here.
    void TearDown() override {
        platform::physics().removeAll();
        platform::data().clearCache();
    }
    std::set<std::string> started;
    std::unique_ptr<Physics> physics;
};

// An appear id keeps its fixture out until the event has started, a disappear id does the reverse.
// In the two-event forms the second event undoes the first: "first-appear A D" is in once A has
// started and out again after D. An id without such a verb, or an empty one, is in force.
TEST_F(FieldPhysics, FixtureIdsFollowTheStory) {
    struct Case {
        const char* id;
        std::set<std::string> started;
        bool added;
    } cases[] = {
        {"first-appear A D", {"A"}, true},
        {"first-appear A D", {"A", "D"}, false},
        {"first-disappear D A", {}, true},
        {"first-disappear D A", {"D"}, false},
        {"first-disappear D A", {"D", "A"}, true},
        {"appear A", {}, false},
        {"disappear A", {}, true},
        {"tariq2-rumah5", {}, true},
        {"", {}, true},
    };
    for (const auto& c : cases) {
        started = c.started;
        EXPECT_EQ(physics->fixtureInForce(c.id), c.added) << c.id;
    }
}

TEST_F(FieldPhysics, ATouchedSensorFindsItsOwnRecordAfterASkippedFixture) {
    started = {"A"}; // fixture 1 in, fixture 2 ("appear B") out
    auto wallObj = platform::newRect(nullptr, 0, 0, 1, 1);
    auto wall = physics->create(wallObj, "background", "gated", "static");
    ASSERT_TRUE(wall);
    const PhysicBody* info = Physics::info(*wall);
    ASSERT_TRUE(info);
    // Only the fixtures really added are recorded. The sensor is third in the data but second on
    // the body, and contacts number the body's fixtures from 1, so looking up 2 must give the
    // sensor.
    ASSERT_EQ(info->fixtures.size(), 2u);
    int touched = 0;
    wall->onCollision = [&](const platform::ContactEvent& e) { touched = e.selfElement; };
    auto hero = platform::newRect(nullptr, 100, 0, 1, 1);
    physics->create(hero, "player", "kind-body", "dynamic");
    // A first step with the hero far away at x 100, so the contact begins only after the move.
    platform::physics().step(16);
    hero->x = 0;
    // With radius 5 the hero spans y 13 to 23: clear of the square that ends at 10, overlapping
    // the sensor that ends at 20.
    hero->y = 18; // inside the sensor only
    platform::physics().step(16);
    ASSERT_EQ(touched, 2);
    EXPECT_EQ(info->fixture(touched)->pe_fixture_id, "tariq2-rumah5");
    EXPECT_EQ(wallObj->name, "background");
}

TEST_F(FieldPhysics, AnIdReplacesTheGroupIndexOfEveryFixture) {
    // The id must reach both the live fixture, numbered from 1, and the record, indexed from 0.
    // The second body, made without an id, still gets 3, which shows that the shared data was not
    // overwritten.
    auto a = physics->create(platform::newRect(nullptr, 0, 0, 1, 1), "enemy", "kind-body", "kinematic", -7);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->fixture(1).filter.groupIndex, -7);
    EXPECT_EQ(Physics::info(*a)->fixtures[0].filter.groupIndex, -7);
    auto b = physics->create(platform::newRect(nullptr, 0, 0, 1, 1), "enemy", "kind-body", "kinematic");
    EXPECT_EQ(b->fixture(1).filter.groupIndex, 3);
}

TEST_F(FieldPhysics, MissingEntriesAndModesAreLoggedAndMakeNoBody) {
    platform::log().clear();
    EXPECT_EQ(physics->create(platform::newRect(nullptr, 0, 0, 1, 1), "x", "no-such-entry", "static"), nullptr);
    EXPECT_EQ(physics->create(platform::newRect(nullptr, 0, 0, 1, 1), "x", "gated", "floating"), nullptr);
    // One line for each refused call, which is why the log is cleared first.
    EXPECT_EQ(platform::log().lines().size(), 2u);
    EXPECT_TRUE(platform::physics().bodies().empty());
}

} // namespace
