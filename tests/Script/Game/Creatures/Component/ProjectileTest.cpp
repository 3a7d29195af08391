// Projectiles: the flight is exactly its range long, a miss gives it back,
// a hit plays its hit sequence, and giving back twice parks it once.
#include "Script/Game/Creatures/Component/StatusFixture.h"

using namespace statustest;
using Script::Game::Creatures::Component::Projectile;
using Script::Game::Creatures::Component::ProjectileConfig;

namespace {

// Collects the pop-ups sent to the scene and gives each test a one-frame arrow with a hit sequence
// of 416 ms. The pools are shared by all tests, so they are emptied before and after each one;
// otherwise the parked counts would depend on what ran earlier.
struct ProjectileTest : StatusTest {
    std::vector<json> popUps;
    void SetUp() override {
        StatusTest::SetUp();
        Projectile::removeAll();
        platform::data().put("Image.Projectile.test-arrow.sprite", ordered_json::parse(R"({
          "sheet": {"frames": [{"x":0,"y":0,"width":40,"height":10}]},
          "sequenceData": [{"name": "test-arrow", "start": 1, "count": 1, "time": 100},
                           {"name": "hit", "start": 1, "count": 1, "time": 416, "loopCount": 1}],
          "attackBoundaries": {"test-arrow": {"x": -10, "y": -5, "width": 20, "height": 10}},
          "hitSequence": {"test-arrow": true}})"));
        Script::scene.addEventListener("displayPopUpInfo", [this](json& e) { popUps.push_back(e); });
    }
    void TearDown() override {
        // The listener holds a pointer to this fixture, and the scene outlives it, so it has to go
        // before the fixture does.
        Script::scene.removeEventListeners("displayPopUpInfo");
        Projectile::removeAll();
        StatusTest::TearDown();
    }
};

TEST_F(ProjectileTest, FliesItsWholeRangeTowardTheAim) {
    Mob archer{world};
    archer.setPosition(100, 100);
    ProjectileConfig c;
    c.target = platform::Point{200, 100};
    c.throwPoint = platform::Point{0, 0};
    auto p = archer.shoot("test-arrow", platform::Point{0, 0}, {{"target", {{"x", 200}, {"y", 100}}}}, false);
    ASSERT_TRUE(p);
    EXPECT_TRUE(p->isHitSequence());
    // Launched from (100, 100) with no offset toward (200, 100). The aim gives only the direction:
    // the flight goes on past it to 100 + 500.
    EXPECT_DOUBLE_EQ(p->targetX, 600); // 500 units along the line
    EXPECT_DOUBLE_EQ(p->targetY, 100);
    EXPECT_EQ(p->sprite->standInKind, "projectile");
    runMs(1600);
    EXPECT_EQ(archer.projectiles.size(), 1u);
    runMs(100); // 50 x 500 / 15 = 1667 ms
    // A flight that ends without a hit does three things: it leaves the launcher's list, announces
    // one miss and parks the projectile.
    EXPECT_EQ(archer.projectiles.size(), 0u);
    ASSERT_EQ(popUps.size(), 1u);
    EXPECT_EQ(popUps[0]["type"], "miss");
    EXPECT_EQ(Projectile::parkedCount("test-arrow"), 1u);
}

TEST_F(ProjectileTest, WithoutTargetItFliesStraightAhead) {
    Mob archer{world};
    archer.setPosition(300, 50);
    archer.headingRight(); // faces decreasing x
    auto p = archer.shoot("test-arrow", platform::Point{10, -20}, json::object(), false);
    // The throw offset is mirrored with the facing: 300 - 10 = 290. Its y is not: 50 - 20 = 30.
    EXPECT_DOUBLE_EQ(p->getX(), 290);
    EXPECT_DOUBLE_EQ(p->targetX, 290 - 500);
    EXPECT_DOUBLE_EQ(p->targetY, 30);
}

TEST_F(ProjectileTest, AHitPlaysTheHitSequenceThenGivesItBack) {
    Mob archer{world}, target{world};
    std::vector<Script::Game::Creature*> reported;
    auto p = archer.shoot("test-arrow", platform::Point{0, 0}, json::object(), false);
    // Set after the launch, which works because the listener is needed only once something is hit.
    p->hitListener = [&](const std::vector<Script::Game::Creature*>& hit) { reported = hit; };
    p->hitObject({&target});
    EXPECT_EQ(reported.size(), 1u);
    EXPECT_EQ(p->sprite->sequence(), "hit");
    // The projectile stays with its launcher while the hit sequence plays, and leaves when those
    // 416 ms are over, before the 450 waited for below.
    EXPECT_EQ(archer.projectiles.size(), 1u);
    runMs(450);
    EXPECT_EQ(archer.projectiles.size(), 0u);
    EXPECT_TRUE(popUps.empty()); // no miss after a hit
}

TEST_F(ProjectileTest, LaserFliesOnAndGivingBackTwiceParksOnce) {
    Mob archer{world}, target{world};
    auto p = archer.shoot("test-arrow", platform::Point{0, 0}, {{"mode", "laser"}}, false);
    p->hitObject({&target});
    // In laser mode a hit does not end the flight, so the projectile has to be given back by hand
    // here.
    EXPECT_TRUE(p->isInUse());
    p->dispose();
    p->dispose();
    EXPECT_EQ(Projectile::parkedCount("test-arrow"), 1u);
    // Parked twice, it could be handed to two launchers at once. The count above and this look-up
    // show that it is listed once and comes back as the same object.
    EXPECT_EQ(Projectile::get(world, "test-arrow"), p);
}

TEST_F(ProjectileTest, AProjectileBelongsToTheWorldItWasMadeFor) {
    Mob archer{world}, target{world};
    auto p = archer.shoot("test-arrow", platform::Point{0, 0}, json::object(), false);
    // The fake world records each object added to it along with the layer name, so this shows that
    // the launch itself puts the projectile's group into the world.
    ASSERT_EQ(world.added.size(), 1u);
    EXPECT_EQ(world.added[0].first, "sorted");
    EXPECT_EQ(world.added[0].second, p->group);
    p->dispose();
    ASSERT_EQ(Projectile::parkedCount("test-arrow"), 1u);
    {
        // Another world never gets one parked for this one.
        testworld::FakeWorld other;
        Mob otherArcher{other};
        auto q = otherArcher.shoot("test-arrow", platform::Point{0, 0}, json::object(), false);
        EXPECT_NE(q, p);
        EXPECT_EQ(other.added.size(), 1u);
        q->dispose();
        // The count covers the projectiles of both worlds; only the look-up tells them apart.
        EXPECT_EQ(Projectile::parkedCount("test-arrow"), 2u);
    }
    // The other world's is dropped once it is gone; this one's is handed out again.
    EXPECT_EQ(Projectile::get(world, "test-arrow"), p);
    // One was handed out and the other dropped during the same look-up, so two parked become none.
    EXPECT_EQ(Projectile::parkedCount("test-arrow"), 0u);
}

TEST_F(ProjectileTest, AGoneWorldsProjectileAmongThisWorldsIsDroppedAndTheOthersHandedOutWhole) {
    // Parked: one of this world, the other world's, two more of this world.
    // Dropping the second moves the first, which the look-up has already picked.
    Mob archer{world};
    std::vector<std::shared_ptr<Projectile>> mine;
    for (int i = 0; i < 3; ++i) mine.push_back(archer.shoot("test-arrow", platform::Point{0, 0}, json::object(), false));
    mine[0]->dispose();
    {
        testworld::FakeWorld other;
        Mob otherArcher{other};
        // The test keeps no pointer to this one. Its world ends with the block while it is still
        // parked.
        otherArcher.shoot("test-arrow", platform::Point{0, 0}, json::object(), false)->dispose();
    }
    mine[1]->dispose();
    mine[2]->dispose();
    ASSERT_EQ(Projectile::parkedCount("test-arrow"), 4u);
    for (size_t i = 0; i < mine.size(); ++i) {
        EXPECT_EQ(Projectile::get(world, "test-arrow"), mine[i]) << i;
        // The first look-up takes one and drops the gone world's, so four become 2. The next two
        // take one each, leaving 1 and then 0.
        EXPECT_EQ(Projectile::parkedCount("test-arrow"), 2 - i) << i;
    }
}

TEST_F(ProjectileTest, DuringASummonAMissShowsNothing) {
    world.hudSide.summoning = true;
    Mob archer{world};
    archer.shoot("test-arrow", platform::Point{0, 0}, json::object(), false);
    // Longer than the whole flight of 1667 ms, so the miss has happened by now and only its pop-up
    // is held back.
    runMs(1800);
    EXPECT_TRUE(popUps.empty());
}

TEST_F(ProjectileTest, ALauncherRemovedMidFlightLeavesNothingRunning) {
    // Declared outside the block so that it can still be asked about its state after the launcher
    // is gone.
    std::shared_ptr<Projectile> p;
    {
        Mob archer{world};
        p = archer.shoot("test-arrow", platform::Point{0, 0}, json::object(), false);
        archer.remove();
    }
    runMs(3000);
    // Taken out for good rather than parked: a launcher that goes away mid-flight does not return
    // its projectile to the pool.
    EXPECT_TRUE(p->isRemoved());
    EXPECT_TRUE(popUps.empty());
}

TEST_F(ProjectileTest, RemoveAllReleasesProjectilesInFlight) {
    Mob archer{world};
    auto p = archer.shoot("test-arrow", platform::Point{0, 0}, json::object(), false);
    // Reaches projectiles in flight as well as parked ones, and without announcing a miss for
    // them.
    Projectile::removeAll();
    EXPECT_TRUE(p->isRemoved());
    runMs(3000);
    EXPECT_TRUE(popUps.empty());
    // The launcher gives back a projectile that has already been released. Nothing is checked
    // afterwards; the call just has to return normally.
    archer.removeProjectile(*p);
}

} // namespace

namespace {

// Every projectile of the data has its own sequence, and only the listed ones hit.
TEST(ProjectileData, EveryDescriptorLoadsWithItsSequences) {
    using Script::Game::Creatures::Component::ProjectileDescriptor;
    // This test does not use the fixture, so it has to point the data at the shipped files itself.
    platform::data().setRoot(MIRAGE_DATA_DIR);
    // Each name maps to the key of its attack boundary and to whether it has a hit sequence. The
    // key can differ from the name: ayn-arrow and bleed-projectile both use ayn-arrow-spirit.
    const std::map<std::string, std::pair<std::string, bool>> names = {
        {"arrow", {"arrow", false}},         {"axe", {"axe", false}},
        {"ayn-arrow", {"ayn-arrow-spirit", false}}, {"bleed-projectile", {"ayn-arrow-spirit", false}},
        {"soldier-arrow", {"soldier-arrow", false}}, {"soul-attack", {"soul-attack", true}},
        {"stone", {"stone", false}},         {"voodoo", {"voodoo", true}}};
    for (auto& [name, expect] : names) {
        auto d = ProjectileDescriptor::load(name);
        ASSERT_TRUE(d->sprite && !d->sprite->missing) << name;
        // Two names do not play a sequence called like themselves: voodoo starts with spawn, and
        // bleed-projectile borrows ayn-arrow.
        EXPECT_TRUE(d->sprite->hasSequence(name == "voodoo" ? "spawn" : name == "bleed-projectile" ? "ayn-arrow" : name)) << name;
        EXPECT_TRUE(d->isHitSequence(expect.first)) << name;
        EXPECT_TRUE(d->attackBoundaries.count(expect.first)) << name;
        // Not the same question as isHitSequence above, which holds for all eight. This one is
        // true only for soul-attack and voodoo.
        EXPECT_EQ(d->hasHitSequence(), expect.second) << name;
    }
    const auto* hit = ProjectileDescriptor::load("soul-attack")->sprite->getSequence("hit");
    ASSERT_TRUE(hit);
    EXPECT_DOUBLE_EQ(hit->time, 416);
}

} // namespace
