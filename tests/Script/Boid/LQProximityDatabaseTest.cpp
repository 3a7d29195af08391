#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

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

TEST_F(GridTest, APositionOffTheMapGoesToTheOtherBinAndIsNeverFound) {
    struct Case {
        double x, y;
        int bin; // -1: the other bin
    };
    const Case cases[] = {
        {1649.9, 819.9, 16 * 8 - 1}, // 1650 is not a multiple of 16: the last pixels are in the last cell
        {0, 0, 0},
        {1650, 400, -1},             // at the size: off the map, not in the last cell
        {800, 820, -1},
        {-40, 900, -1},
        {-0.5, 10, -1},              // floored to -1
        {5000, 5000, -1},
        {std::nan(""), 10, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y));
        auto a = agentAt(c.x, c.y);
        const LQBin* expected = c.bin < 0 ? &db->lq->other : &db->lq->bins[static_cast<size_t>(c.bin)];
        EXPECT_EQ(a->token->proxy()->bin, expected);
        EXPECT_EQ(has(a->token->findNeighbors(a->position, 5), a.get()), c.bin >= 0);
        EXPECT_EQ(has(a->token->findNeighbors({c.x, c.y}, 100000), a.get()), c.bin >= 0);
    }
}

TEST_F(GridTest, OnAMapUnderOneCellWideNothingIsFound) {
    db->initialize(90, 600, 0, 6); // under 100 wide: no cells at all
    auto a = agentAt(10, 10);
    auto b = agentAt(20, 10);
    EXPECT_EQ(a->token->proxy()->bin, &db->lq->other);
    EXPECT_TRUE(a->token->findNeighbors(a->position, 1000).empty());
    EXPECT_EQ(db->lq->size(), 2u);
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

// Agents walking between cells, off the map and back, and leaving: a query
// finds exactly those that a walk over every agent finds.
TEST_F(GridTest, AQueryFindsWhatAWalkOverEveryAgentFinds) {
    std::mt19937 draw(3);
    std::uniform_real_distribution<double> x(-100, 1750), y(-100, 920), radius(0, 400);
    auto asker = agentAt(-50, -50); // off the map: found by no query
    std::vector<std::unique_ptr<Boid>> agents;
    for (int i = 0; i < 40; ++i) agents.push_back(agentAt(x(draw), y(draw)));
    for (int step = 1; step <= 400; ++step) {
        auto& a = agents[static_cast<size_t>(step) % agents.size()];
        if (step % 23 == 0) {
            a->dispose();
            a = agentAt(x(draw), y(draw));
        } else {
            a->group->x = x(draw);
            a->group->y = y(draw);
            a->enterFrame(16.0 * step);
        }
        const Vector c{x(draw), y(draw)};
        const double r = radius(draw);
        std::vector<Boid*> expected;
        for (auto& b : agents) {
            const double bx = std::floor(b->position.x), by = std::floor(b->position.y);
            const bool onMap = bx >= 0 && bx < 1650 && by >= 0 && by < 820;
            if (onMap && (bx - c.x) * (bx - c.x) + (by - c.y) * (by - c.y) <= r * r) expected.push_back(b.get());
        }
        auto found = asker->token->findNeighbors(c, r);
        std::sort(found.begin(), found.end());
        std::sort(expected.begin(), expected.end());
        ASSERT_EQ(found, expected) << "step " << step;
    }
}

// Steering walks the finds from the end and takes the first close one, so their
// order is part of the answer: descending bins, and in a bin the last come first.
TEST_F(GridTest, AQueryHandsOutItsFindsInDescendingBinsLastComeFirst) {
    auto a = agentAt(120, 120); // column 1, row 1
    auto b = agentAt(180, 30);  // column 1, row 0
    auto c = agentAt(130, 130); // column 1, row 1, after a
    auto d = agentAt(30, 130);  // column 0, row 1
    auto e = agentAt(210, 120); // column 2, row 1
    const std::vector<Boid*> expected{e.get(), c.get(), a.get(), b.get(), d.get()};
    EXPECT_EQ(a->token->findNeighbors({120, 100}, 150), expected);
}

// A crowd that walks within cells and across them, off the map and back,
// changes section, leaves and comes back, through a rebuilt grid: each query
// hands out exactly what a plain model of the cells holds, in its order
// (descending cells; in a cell, the last to come in first).
TEST_F(GridTest, AQueryHandsOutWhatAModelOfTheCellsHoldsInTheirOrder) {
    struct Model {
        int cell = -1; // -1: off the map or gone
        long came = 0; // when it came into its cell
    };
    std::mt19937 draw(11);
    auto pick = [&](int n) { return static_cast<int>(draw() % static_cast<unsigned>(n)); };
    std::uniform_real_distribution<double> x(-60, 1710), y(-60, 880), nudge(-3, 3), radius(0, 260);
    const char* sections[] = {"1", "2", ""};
    long clock = 0;
    std::vector<std::unique_ptr<Boid>> agents;
    std::vector<Model> model;
    // Whole pixels lie at least an eighth of a pixel from a cell's edge here
    // (1650 / 16 and 820 / 8), so the model's own arithmetic finds the same cells.
    auto cellOf = [](const Boid& b) {
        const double fx = std::floor(b.position.x), fy = std::floor(b.position.y);
        if (!(fx >= 0 && fx < 1650 && fy >= 0 && fy < 820)) return -1;
        return static_cast<int>(fx * 16 / 1650) * 8 + static_cast<int>(fy * 8 / 820);
    };
    auto placed = [&](size_t i) {
        const int cell = cellOf(*agents[i]);
        if (cell != model[i].cell || model[i].came == 0) model[i] = {cell, ++clock};
    };
    for (int i = 0; i < 60; ++i) {
        agents.push_back(agentAt(x(draw), y(draw), sections[pick(3)]));
        model.push_back({});
        placed(agents.size() - 1);
    }
    auto asker = agentAt(-50, -50);
    for (int step = 1; step <= 3000; ++step) {
        const size_t i = static_cast<size_t>(pick(static_cast<int>(agents.size())));
        Boid& a = *agents[i];
        switch (pick(10)) {
        case 0: // leaves, and another comes in its place
            a.dispose();
            agents[i] = agentAt(x(draw), y(draw), sections[pick(3)]);
            model[i] = {};
            placed(i);
            break;
        case 1: // changes section where it stands
            a.section = sections[pick(3)];
            a.enterFrame(16.0 * step);
            placed(i);
            break;
        case 2: // far away, maybe off the map
            a.group->x = x(draw);
            a.group->y = y(draw);
            a.enterFrame(16.0 * step);
            placed(i);
            break;
        default: // a step: mostly within its cell
            a.group->x += nudge(draw);
            a.group->y += nudge(draw);
            a.enterFrame(16.0 * step);
            placed(i);
            break;
        }
        if (step % 997 == 0) { // the map is built again: every agent comes in anew
            db->initialize(1650, 820, 16, 8);
            for (auto& m : model) m = {};
            for (size_t k = 0; k < agents.size(); ++k) {
                agents[k]->enterFrame(16.0 * step);
                placed(k);
            }
        }
        section = sections[pick(3)];
        const Vector c{x(draw), y(draw)};
        const double r = radius(draw);
        std::vector<size_t> want;
        for (size_t k = 0; k < agents.size(); ++k) {
            const Boid& b = *agents[k];
            if (model[k].cell < 0) continue;
            const double bx = std::floor(b.position.x), by = std::floor(b.position.y);
            if ((bx - c.x) * (bx - c.x) + (by - c.y) * (by - c.y) > r * r) continue;
            if (!section.empty() && !b.section.isAny() && !(b.section == section)) continue;
            want.push_back(k);
        }
        std::sort(want.begin(), want.end(), [&](size_t p, size_t q) {
            if (model[p].cell != model[q].cell) return model[p].cell > model[q].cell;
            return model[p].came > model[q].came;
        });
        std::vector<Boid*> expected;
        for (size_t k : want) expected.push_back(agents[k].get());
        ASSERT_EQ(asker->token->findNeighbors(c, r), expected) << "step " << step;
    }
}

// A grid whose entries fill only a few cells (the obstacles') asks each of them
// whether a reach meets it, in place of walking the cells the reach covers. Two
// grids hold the same agents, the second also a cell apiece for agents of another
// section, so that it walks its cells: as the agents move, sit on the cells' edges
// and leave, every query, at the edges, past the map, inside out or NaN, finds the
// same in the same order in both.
TEST_F(GridTest, AGridOfFewFilledCellsFindsWhatAWalkOverItsCellsFinds) {
    auto walked = LQProximityDatabase::create(1650, 820, 16, 8);
    walked->currentSection = [this] { return section; };
    auto made = [&](std::shared_ptr<LQProximityDatabase>& into, double x, double y, const std::string& sec) {
        Boid::database() = into;
        auto b = agentAt(x, y, sec);
        Boid::database() = db;
        return b;
    };
    std::vector<std::unique_ptr<Boid>> others;
    for (int c = 0; c < 12; ++c) others.push_back(made(walked, 60 + 110.0 * c, 770, "2"));
    auto askFew = agentAt(-50, -50), askWalked = made(walked, -50, -50, "1");

    std::mt19937 draw(5);
    auto pick = [&](int n) { return static_cast<int>(draw() % static_cast<unsigned>(n)); };
    // On a cell's edge (1650 / 16 and 820 / 8 apart), a hair either side, or anywhere.
    auto along = [&](double cell, double size) {
        const double edge = cell * pick(static_cast<int>(size / cell) + 1);
        switch (pick(4)) {
        case 0: return edge;
        case 1: return std::nextafter(edge, -1e9);
        case 2: return std::nextafter(edge, 1e9);
        default: return std::uniform_real_distribution<double>(-80, size + 80)(draw);
        }
    };
    const double cw = 1650.0 / 16, ch = 820.0 / 8;
    std::vector<std::unique_ptr<Boid>> few, same;
    auto comeIn = [&] {
        const double x = along(cw, 1650), y = along(ch, 820);
        const char* sec = pick(4) == 0 ? "" : "1";
        few.push_back(agentAt(x, y, sec));
        same.push_back(made(walked, x, y, sec));
    };
    for (int i = 0; i < 6; ++i) comeIn();
    const double nan = std::nan(""), inf = std::numeric_limits<double>::infinity();
    for (int step = 1; step <= 2000; ++step) {
        const size_t i = static_cast<size_t>(pick(static_cast<int>(few.size())));
        if (step % 50 == 0) {
            few.erase(few.begin() + static_cast<long>(i));
            same.erase(same.begin() + static_cast<long>(i));
            comeIn();
        } else {
            const double x = along(cw, 1650), y = along(ch, 820);
            for (auto* b : {few[i].get(), same[i].get()}) {
                b->group->x = x;
                b->group->y = y;
                b->enterFrame(16.0 * step);
            }
        }
        // The reach's ends on the edges, a hair either side, or odd.
        const double r = pick(6) == 0 ? std::vector<double>{0, -1.5, -30, nan, inf, 5000}[static_cast<size_t>(pick(6))]
                                      : std::uniform_real_distribution<double>(0, 300)(draw);
        Vector c{along(cw, 1650) - (std::isfinite(r) ? r + 1 : 0), along(ch, 820) + (std::isfinite(r) ? r + 1 : 0)};
        if (pick(20) == 0) c.x = pick(2) ? nan : -inf;
        std::vector<size_t> fromFew, fromWalked;
        for (auto* b : askFew->token->findNeighbors(c, r))
            fromFew.push_back(static_cast<size_t>(std::find_if(few.begin(), few.end(), [&](auto& p) { return p.get() == b; }) - few.begin()));
        for (auto* b : askWalked->token->findNeighbors(c, r))
            fromWalked.push_back(static_cast<size_t>(std::find_if(same.begin(), same.end(), [&](auto& p) { return p.get() == b; }) - same.begin()));
        ASSERT_EQ(fromFew, fromWalked) << "step " << step << " at " << c.x << ", " << c.y << " reach " << r;
    }
}

// An agent that stays where it stood keeps its entry; one that changes section
// without moving is found in its new section only.
TEST_F(GridTest, AnAgentThatStaysIsFoundInTheSectionItNowHas) {
    auto me = agentAt(500, 400);
    auto other = agentAt(510.4, 400.2);
    other->enterFrame(16);
    EXPECT_TRUE(has(me->token->findNeighbors(me->position, 20), other.get()));
    other->group->x = 510.9; // the same pixel
    other->enterFrame(32);
    EXPECT_TRUE(has(me->token->findNeighbors(me->position, 20), other.get()));
    other->section = "2";
    other->enterFrame(48);
    EXPECT_FALSE(has(me->token->findNeighbors(me->position, 20), other.get()));
    section = "2";
    EXPECT_TRUE(has(me->token->findNeighbors(me->position, 20), other.get()));
    EXPECT_EQ(db->lq->size(), 2u);
}

// Agents stepping a few pixels at a time on and off grids whose cells are whole
// pixels wide (a pixel lands on each edge), no whole number of pixels, or under
// one: after every step an agent sits in the bin its floored position falls in,
// as binFor reckons it.
TEST_F(GridTest, AStepKeepsAnAgentInTheBinItsPixelFallsIn) {
    struct Grid {
        double w, h;
        int divx, divy;
    };
    const Grid grids[] = {{3713, 1725, 37, 17}, {1650, 820, 16, 8}, {1600, 800, 16, 8},
                          {100, 70, 3, 7},      {10, 6, 30, 9},    {1e6, 333, 7, 2}};
    std::mt19937 draw(17);
    for (const auto& g : grids) {
        SCOPED_TRACE(std::to_string(g.w) + " x " + std::to_string(g.h));
        db->initialize(g.w, g.h, g.divx, g.divy);
        std::uniform_real_distribution<double> x(-5, g.w + 5), y(-5, g.h + 5), step(-4, 4);
        std::vector<std::unique_ptr<Boid>> agents;
        for (int i = 0; i < 20; ++i) agents.push_back(agentAt(x(draw), y(draw)));
        for (int frame = 1; frame <= 400; ++frame)
            for (auto& a : agents) {
                a->group->x += step(draw);
                a->group->y += step(draw);
                a->enterFrame(16.0 * frame);
                const LQBin* want = db->lq->binFor(std::floor(a->position.x), std::floor(a->position.y));
                ASSERT_EQ(a->token->proxy()->bin, want) << a->position.x << ", " << a->position.y;
            }
    }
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
    db->initialize(300, 250, 3, 2);
    EXPECT_EQ(db->lq->size(), 0u);
    me->show(10, 10);
    EXPECT_EQ(me->token->proxy()->bin, &db->lq->bins[0]);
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

// A cell holds two agents in its own line and spills the rest to the heap: as
// agents leave in any order and others come in, the rest keep their order, each
// its slot (a step within the cell writes its own entry), and a cell holds a
// spill only while agents spill into it.
TEST_F(GridTest, ACellThatSpillsAndShrinksBackKeepsItsEntriesInOrder) {
    struct Case {
        int agents;
        std::vector<int> leave; // in the order they came in
        int comeAfter;          // that come in once those have left
    };
    const Case cases[] = {
        {3, {0, 1, 2}, 0},             // a spilled entry moves into the cell's own line
        {3, {2, 1, 0}, 0},             // the last leaves first: only the spill shrinks
        {5, {1, 3, 0, 4, 2}, 0},
        {7, {6, 0, 3, 5, 1, 2, 4}, 0},
        {4, {2, 3}, 3},                // spills again past those that stayed
        {2, {0}, 4},
    };
    auto asker = agentAt(-50, -50); // off the map: found by no query
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.agents) + " agents, " + std::to_string(c.comeAfter) + " after");
        db->initialize(1650, 820, 16, 8);
        asker->enterFrame(0);
        std::vector<std::unique_ptr<Boid>> agents;
        std::vector<Boid*> held; // as they came in
        auto comeIn = [&] {
            const double k = static_cast<double>(agents.size());
            agents.push_back(agentAt(10 + 7 * k, 20 + 5 * k)); // all in cell 0, 5 pixels or more apart
            held.push_back(agents.back().get());
        };
        double now = 0;
        auto check = [&] {
            const LQBin& cell = db->lq->bins[0];
            ASSERT_EQ(cell.size(), held.size());
            EXPECT_EQ(cell.spill != nullptr, held.size() > LQBin::kHeld);
            if (cell.spill) {
                EXPECT_EQ(cell.spill->size(), held.size() - std::min(held.size(), LQBin::kHeld));
            }
            EXPECT_EQ(asker->token->findNeighbors({50, 50}, 100), std::vector<Boid*>(held.rbegin(), held.rend()));
            now += 16;
            for (size_t k = 0; k < held.size(); ++k) {
                ASSERT_EQ(held[k]->token->proxy()->slot, k);
                held[k]->group->x += 1; // a step within the cell
                held[k]->enterFrame(now);
            }
            for (auto* b : held)
                EXPECT_EQ(asker->token->findNeighbors(b->position, 0.5), std::vector<Boid*>{b}) << b->position.x;
        };
        for (int i = 0; i < c.agents; ++i) comeIn();
        check();
        for (int i : c.leave) {
            Boid* gone = agents[static_cast<size_t>(i)].get();
            gone->dispose();
            held.erase(std::find(held.begin(), held.end(), gone));
            check();
        }
        for (int i = 0; i < c.comeAfter; ++i) comeIn();
        check();
    }
}

// A crowd that leaves some cells for others takes no new block: the spill a
// cell empties is the one the next cell to spill takes, with what it held gone.
TEST_F(GridTest, ASpillEmptiedInOneCellIsTheBlockTheNextCellToSpillTakes) {
    db->initialize(1650, 820, 16, 8);
    std::vector<std::unique_ptr<Boid>> here, there;
    for (int k = 0; k < 3; ++k) here.push_back(agentAt(10 + 7 * k, 20));
    const auto* block = db->lq->bins[0].spill.get();
    ASSERT_NE(block, nullptr);
    here.back()->dispose(); // the cell holds its other two in its own line
    EXPECT_EQ(db->lq->bins[0].spill, nullptr);
    EXPECT_EQ(db->lq->bins[0].size(), 2u);
    for (int k = 0; k < 4; ++k) there.push_back(agentAt(250 + 7 * k, 130)); // column 2, row 1
    const LQBin& other = db->lq->bins[2 * 8 + 1];
    ASSERT_EQ(other.size(), 4u);
    EXPECT_EQ(other.spill.get(), block);
    EXPECT_EQ(there[0]->token->findNeighbors({270, 130}, 50).size(), 4u);
    EXPECT_EQ(here[0]->token->findNeighbors({20, 20}, 30).size(), 2u);
}
