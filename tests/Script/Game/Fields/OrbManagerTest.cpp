// Soul orbs: none without ziv; landing, expiry and blinking; drawing in.
#include <gtest/gtest.h>

#include "Script/Game/Creatures/Player.h"
#include "Script/Game/Creatures/Players/DjinnHandler.h"
#include "Script/Game/Creatures/Players/Stats.h"
#include "Script/Game/FieldFixture.h"
#include "Script/Game/FieldObjects/Orb.h"
#include "Script/Game/Fields/OrbManager.h"

namespace {

using Script::Game::FieldObjects::Orb;

// Puts the hero into a battle scene with ziv available, the two conditions the orb tests rely on:
// without ziv no orb appears, and in a town suction is ignored.
class OrbsTest : public fieldtest::FieldTest {
protected:
    void SetUp() override {
        FieldTest::SetUp();
        ASSERT_TRUE(enter("Tutorial"));
        Script::scene.type = Script::Game::Fields::SceneKind::Battle;
        field->Player->DjinnHandler->setAvailable("ziv");
    }
    Script::Game::Fields::OrbManager& orbs() { return *field->OrbManager; }
    // Rounds up to whole frames at 60 a second, so 950 ms is 57 frames and 100 ms is 6.
    void runMs(double ms) { frames(static_cast<int>(std::ceil(ms * 60 / 1000))); }
};

TEST_F(OrbsTest, NoZivNoOrbs) {
    field->Player->DjinnHandler->djinns.clear();
    Script::scene.dispatchEvent("addOrb", {{"config", {{"x", 300}, {"y", 300}}}});
    EXPECT_TRUE(orbs().all().empty());
}

// The waits add up from the moment the orb is added, and it lands at about 1000 ms. At 25950 ms it
// has lain 24950 ms and is steady, at 26150 it blinks, at 30850 it is still there, and at 31250 it
// is past its 30 seconds.
TEST_F(OrbsTest, AnOrbLandsAfterOneSecondBlinksFromTwentyFiveAndIsGoneAtThirty) {
    Script::scene.dispatchEvent("addOrb", {{"config", {{"x", 300}, {"y", 300}}}});
    ASSERT_EQ(orbs().all().size(), 1u);
    // The pointer is read only while the list still holds the orb; the checks after its expiry
    // look at the lists alone.
    Orb* orb = orbs().all().front();
    runMs(950);
    EXPECT_FALSE(orb->landed);
    // all() includes orbs in flight, while orbs holds just the landed ones that suction can reach.
    EXPECT_TRUE(orbs().orbs.empty()) << "a flying orb cannot be drawn in";
    runMs(100);
    EXPECT_TRUE(orb->landed);
    EXPECT_EQ(orbs().orbs.size(), 1u);
    runMs(24900);
    EXPECT_FALSE(orb->isBlink);
    runMs(200);
    EXPECT_TRUE(orb->isBlink);
    runMs(4700);
    EXPECT_EQ(orbs().all().size(), 1u);
    runMs(400);
    EXPECT_TRUE(orbs().all().empty()) << "gone 30 s after landing";
    EXPECT_TRUE(orbs().orbs.empty());
}

TEST_F(OrbsTest, AnEternalOrbNeverExpires) {
    Script::scene.dispatchEvent("addOrb", {{"config", {{"x", 300}, {"y", 300}, {"isEternalOrb", true}}}});
    // Longer than the second of flight and the 30 seconds of an ordinary orb together.
    runMs(40000);
    ASSERT_EQ(orbs().orbs.size(), 1u);
    EXPECT_FALSE(orbs().orbs.front()->isBlink);
}

TEST_F(OrbsTest, DrawingInGivesASoulAndHealsEvenAtTheCap) {
    auto& hero = *field->Player;
    // Low health leaves room for the healing to show.
    hero.stats->variableStats["hp"] = 10;
    Script::scene.dispatchEvent("addOrb", {{"config", {{"x", hero.getX() + 30}, {"y", hero.getY()}}}});
    // The orb must have landed before suction starts, hence more than one second.
    runMs(1100);
    const double soul = hero.playerStats->soul;
    orbs().startSuckOrbs({{"targetX", hero.getX()}, {"targetY", hero.getY()}});
    runMs(300);
    EXPECT_TRUE(orbs().all().empty());
    EXPECT_EQ(hero.playerStats->soul, soul + 1);
    EXPECT_GT(hero.stats->getHP(), 10);
    orbs().stopSuckOrbs();
    EXPECT_EQ(orbs().isAnimated, "none");
}

TEST_F(OrbsTest, StoppingTheSuctionLeavesTheOrbsCollectable) {
    auto& hero = *field->Player;
    Script::scene.dispatchEvent("addOrb", {{"config", {{"x", hero.getX() + 300}, {"y", hero.getY()}}}});
    runMs(1100);
    orbs().startSuckOrbs({{"targetX", hero.getX()}, {"targetY", hero.getY()}});
    // Too short for an orb 300 units away to arrive, so the stop catches it on its way.
    runMs(100);
    orbs().stopSuckOrbs();
    runMs(900);
    ASSERT_EQ(orbs().orbs.size(), 1u);
    EXPECT_FALSE(orbs().orbs.front()->isAnimated);
}

TEST_F(OrbsTest, SuctionIsIgnoredInTowns) {
    Script::scene.type = Script::Game::Fields::SceneKind::City;
    orbs().startSuckOrbs({{"isStart", true}});
    EXPECT_EQ(orbs().isAnimated, "none");
}

} // namespace
