// Two scorpions on the Tutorial map: one walks to a point through its
// steering agent, on a Box2D body, with the sprite clock running.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/Clock.h"
#include "platform/DataModules.h"
#include "platform/Log.h"
#include "platform/Physics.h"
#include "platform/Timers.h"
#include "Script/Boid/LQProximityDatabase.h"
#include "Script/Game/Creature.h"
#include "Script/Game/FakeWorld.h"

using namespace Script::Game;

namespace {
struct Scorpion : Creature {
    explicit Scorpion(Fields::World& world)
        : Creature(world, "Image/Enemy/scorpion/scorpion-shadow.png", "Image/Enemy/scorpion/sprite.png",
                   "Image.Enemy.scorpion.sprite", "Image.Enemy.scorpion.stats") {
        name = "scorpion";
        setType("enemy");
        section = "1";
        stats->reset(3);
        initializeBoidVariables();
    }
    // Builds a dynamic circle of the creature's radius and hands it to the group through a
    // PlatformBody. Rotation is fixed so that a contact cannot spin it. The test calls this after
    // show, once the creature has been placed.
    void attachBody() {
        auto b = platform::physics().addBody(group, platform::BodyKind::Dynamic,
                                             {platform::FixtureDef::circle(radius)}, "scorpion");
        b->setFixedRotation(true);
        group->physicsBody = std::make_shared<Script::Boid::PlatformBody>(b);
    }
};
} // namespace

TEST(CreatureWalk, ScorpionWalksToItsTargetOnTheTutorialMap) {
    testworld::FakeWorld world;
    auto map = platform::data().get("Image.Battle.Tutorial.Tutorial");
    ASSERT_TRUE(map);
    const double w = (*map)["width"].get<double>(), h = (*map)["height"].get<double>();
    // The division counts are a hundredth of the map's size, truncated: a width of 1250 gives 12,
    // so a cell is about 100 px wide.
    auto db = Script::Boid::LQProximityDatabase::create(w, h, static_cast<int>(w * 0.01), static_cast<int>(h * 0.01));
    db->currentSection = [] { return std::string("1"); };
    // This is shared static state, so it is set before the scorpions are constructed, as their
    // constructor initializes the boid variables, and it is reset at the end.
    Script::Boid::Boid::database() = db;
    platform::frameClock().setFps(30);
    platform::frameClock().setFrame(0);
    const size_t errorsBefore = platform::log().errorCount();

    auto layer = platform::newGroup();
    Scorpion walker{world}, watcher{world};
    walker.insertTo(*layer);
    watcher.insertTo(*layer);
    walker.show({400, 500, "idle"});
    watcher.show({900, 500, "idle"});
    walker.attachBody();
    watcher.attachBody();
    // The watcher stands 500 px away, inside the 600, and the count of 2 includes the walker
    // itself.
    EXPECT_EQ(walker.token->findNeighbors(walker.position, 600).size(), 2u);

    std::vector<std::string> seen;
    walker.spriteListener = [&](const platform::SpriteEvent& e) {
        seen.push_back(e.sequence + ":" + std::to_string(e.frame) + ":" + e.phase);
        // The creature's own handler still receives each event after it has been recorded.
        walker.spriteEvent(e);
    };

    // Walk left, away from the watcher: the walker must turn to face decreasing x.
    const Script::Boid::Vector target(150, 560);
    walker.setTarget(target.x, target.y);
    bool arrived = false;
    int arrivedAt = 0;
    // Runs at most 600 frames, or 20 seconds. Thirty frames follow the arrival so that idle can
    // begin and bounce: an arrival at frame 90 makes 120 the last one.
    for (int f = 1; f <= 30 * 20 && !(arrived && f > arrivedAt + 30); ++f) {
        platform::frameClock().setFrame(f);
        const double now = platform::frameClock().nowMs();
        platform::timers().update(now);
        platform::advanceSprites(now);
        if (!arrived) {
            if (walker.isOnTarget()) {
                arrived = true;
                arrivedAt = f;
                walker.stopMove(); // walk -> idle
            } else {
                // Set only when the walker is not walking yet, so the walk is not entered anew
                // each frame and can run through its loop.
                if (!walker.isState("walk")) walker.setState("walk");
                auto others = walker.token->findNeighbors(walker.position, walker.radius * 3);
                auto avoid = walker.avoidNeighbors(others);
                // Avoidance takes precedence: steering to the target is used only when it is zero.
                // The force goes in before enterFrame and the physics step of the same frame.
                walker.force.add(avoid.magnitudeSquared() > 0 ? avoid : walker.moveToTargetWithoutParameter());
            }
        }
        walker.enterFrame(now);
        watcher.enterFrame(now);
        platform::physics().step(1000.0 / 30);
    }
    ASSERT_TRUE(arrived);
    EXPECT_LE(std::hypot(walker.getX() - target.x, walker.getY() - target.y), walker.radius + 6);
    EXPECT_LT(arrivedAt, 30 * 8); // 265 px at 90 px/s
    // Going from x 400 to about 150 leaves the flag false, so false goes with moving left; the
    // watcher, which stays put, holds true.
    EXPECT_FALSE(walker.isHeadingLeft); // faces the way it moved
    EXPECT_EQ(walker.animated->xScale, 1) << "going left, drawn as the art faces";
    EXPECT_TRUE(watcher.isHeadingLeft);
    EXPECT_EQ(walker.getState(), "idle");
    EXPECT_EQ(watcher.getX(), 900);

    // The walk looped with every entry reported, then idle began and bounced.
    auto has = [&](const std::string& s) { return std::find(seen.begin(), seen.end(), s) != seen.end(); };
    EXPECT_TRUE(has("walk:1:began"));
    for (int e = 2; e <= 4; ++e) EXPECT_TRUE(has("walk:" + std::to_string(e) + ":next")) << e;
    EXPECT_TRUE(has("walk:1:loop"));
    EXPECT_TRUE(has("idle:1:began"));
    EXPECT_TRUE(has("idle:2:bounce"));
    // Entries of the walk come in order: every report follows its predecessor.
    int prev = 0;
    for (auto& s : seen) {
        if (s.rfind("walk:", 0) != 0) continue;
        // Parsing stops at the second colon, so "walk:4:next" gives 4, and the entry after it must
        // be 4 % 4 + 1 = 1. A prev of 0 means no walk entry has been read yet.
        int e = std::stoi(s.substr(5));
        if (prev) {
            EXPECT_EQ(e, prev % 4 + 1) << s;
        }
        prev = e;
    }
    EXPECT_EQ(platform::log().errorCount(), errorsBefore);

    walker.remove();
    watcher.remove();
    // The timers get a time 20 ms ahead, though the clock itself stays put, so short delays still
    // pending can run before the bodies and the database go.
    platform::timers().update(platform::frameClock().nowMs() + 20);
    platform::physics().removeAll();
    Script::Boid::Boid::database().reset();
    platform::frameClock().setFps(60);
}
