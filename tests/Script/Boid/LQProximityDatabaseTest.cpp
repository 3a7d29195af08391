#include <gtest/gtest.h>

#include <algorithm>

#include "Script/Boid/Boid.h"
#include "Script/Boid/LQProximityDatabase.h"
#include "Script/Boid/Obstacle.h"
#include "Script/Game/FakeWorld.h"

using namespace Script::Boid;

namespace {
struct GridTest : ::testing::Test {
    std::string section = "1";
    std::shared_ptr<LQProximityDatabase> db;
    void SetUp() override {
        db = LQProximityDatabase::create(1650, 820, 16, 8);
        db->currentSection = [this] { return section; };
        Boid::database() = db;
    }
    void TearDown() override { Boid::database().reset(); }

    std::unique_ptr<Boid> agentAt(double x, double y, const std::string& sec = "1") {
        auto b = std::make_unique<Boid>();
        b->section = sec;
        b->show(x, y);
        return b;
    }
    static bool has(const std::vector<Boid*>& v, const Boid* b) { return std::find(v.begin(), v.end(), b) != v.end(); }
};
} // namespace

TEST_F(GridTest, BinsFollowTheColumnMajorIndex) {
    auto a = agentAt(30, 40);
    EXPECT_EQ(a->token->proxy()->bin, &db->lq->bins[0]);
    auto b = agentAt(250, 130); // column 2, row 1
    EXPECT_EQ(b->token->proxy()->bin, &db->lq->bins[2 * 8 + 1]);
    auto found = a->token->findNeighbors(a->position, 1);
    EXPECT_TRUE(has(found, a.get()));
}

TEST_F(GridTest, PositionsOffTheMapAndOnItsLastCellsStayInRange) {
    // 1650 is not a multiple of 16 cells: the last pixels must land in the last cell.
    auto edge = agentAt(1649.9, 819.9);
    EXPECT_EQ(edge->token->proxy()->bin, &db->lq->bins.back());
    auto outside = agentAt(-40, 900); // clamped into the border cell, and found
    EXPECT_EQ(outside->token->proxy()->bin, &db->lq->bins[7]);
    EXPECT_TRUE(has(outside->token->findNeighbors({-40, 900}, 5), outside.get()));
    auto far = agentAt(5000, 5000);
    EXPECT_EQ(far->token->proxy()->bin, &db->lq->bins.back());
}

TEST_F(GridTest, QueriesKeepTheRadiusSectionAndMoves) {
    auto me = agentAt(500, 400);
    auto exact = agentAt(530, 440); // squared distance exactly 50²
    auto beyond = agentAt(531, 440);
    auto otherSection = agentAt(505, 400, "2");
    auto found = me->token->findNeighbors(me->position, 50);
    EXPECT_TRUE(has(found, exact.get()));
    EXPECT_FALSE(has(found, beyond.get()));
    EXPECT_FALSE(has(found, otherSection.get()));
    EXPECT_TRUE(has(found, me.get()));

    // An agent that walks across cells is found where it is now.
    beyond->group->x = 900;
    beyond->group->y = 100;
    beyond->enterFrame(16);
    EXPECT_TRUE(has(me->token->findNeighbors({900, 100}, 3), beyond.get()));
    EXPECT_FALSE(has(me->token->findNeighbors({531, 440}, 3), beyond.get()));
}

TEST_F(GridTest, AReleasedAgentIsNeverHandedOutAgain) {
    auto me = agentAt(100, 100);
    auto other = agentAt(110, 100);
    ASSERT_TRUE(has(me->token->findNeighbors(me->position, 50), other.get()));
    other->dispose();
    EXPECT_FALSE(has(me->token->findNeighbors(me->position, 50), other.get()));
    auto third = agentAt(120, 100);
    Boid* gone = third.get();
    third.reset(); // destroyed without dispose
    EXPECT_FALSE(has(me->token->findNeighbors(me->position, 50), gone));
    EXPECT_EQ(db->lq->size(), 1u);
}

TEST_F(GridTest, RebuildingTheMapEmptiesTheGridsSafely) {
    auto me = agentAt(100, 100);
    db->dispose();
    db->initialize(300, 50, 3, 0); // narrower than a cell down: everything in `other`
    EXPECT_EQ(db->lq->size(), 0u);
    me->show(10, 10);
    EXPECT_EQ(me->token->proxy()->bin, &db->lq->other);
    EXPECT_TRUE(has(me->token->findNeighbors(me->position, 1), me.get()));
    db->remove();
    EXPECT_TRUE(me->token->findNeighbors(me->position, 1).empty());
    me->dispose();
}

TEST_F(GridTest, ObstaclesTakeTheirSectionAndHideForAWhile) {
    ObstacleSettings s;
    s.x = 200;
    s.y = 200;
    testworld::FakeWorld world;
    CircleObstacle o(world, s);
    EXPECT_EQ(o.section, "1");
    auto me = agentAt(210, 200);
    auto near = me->token->findObstacles(me->position, 50);
    ASSERT_EQ(near.size(), 1u);
    EXPECT_EQ(near[0], &o);
    o.hide();
    EXPECT_TRUE(me->token->findObstacles(me->position, 50).empty());
    o.show(220, 200);
    EXPECT_EQ(me->token->findObstacles(me->position, 50).size(), 1u);
    section = "2";
    EXPECT_TRUE(me->token->findObstacles(me->position, 50).empty());
    section = "1";
    o.remove();
    EXPECT_TRUE(me->token->findObstacles(me->position, 50).empty());
}
