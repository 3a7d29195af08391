// The soul avatar: its place beside the hero by his heading, the point the
// orbs fly to, following and the jump back after lagging, and the jump that
// must not come once the avatar has left "follow" for a suction.
#include "NPCs/NPCFixture.h"

#include "Script/Game/Creatures/Avatar.h"
#include "Script/Game/Creatures/Avatars/player/SpecialState.h"
#include "Script/Game/Fields/AvatarManager.h"

namespace npctest {
namespace {

using Script::Game::Creatures::Avatar;
using Script::Game::Creatures::Avatars::player::SpecialState;

class AvatarTest : public NPCTest {
protected:
    void SetUp() override {
        NPCTest::SetUp();
        world.kind = Script::Game::Fields::SceneKind::Battle;
        avatars = std::make_unique<Script::Game::Fields::AvatarManager>(world);
    }
    void TearDown() override {
        avatars.reset();
        NPCTest::TearDown();
    }
    void tick() {
        frame();
        const double now = platform::frameClock().nowMs();
        platform::advanceSprites(now);
        platform::FrameEvent e{now, frameNo, 1000.0 / 60};
        avatars->enterFrame(e);
    }
    void tickMs(double ms) {
        const double until = platform::frameClock().nowMs() + ms;
        while (platform::frameClock().nowMs() < until) tick();
    }
    Avatar* shown() {
        avatars->loadAvatar("player");
        Avatar* a = avatars->joinAvatar("player", hero.get());
        avatars->resetAvatar();
        return a;
    }
    SpecialState& behaviour(Avatar& a) { return dynamic_cast<SpecialState&>(*a.states); }
    std::unique_ptr<Script::Game::Fields::AvatarManager> avatars;
};

TEST_F(AvatarTest, ItStandsBesideTheHeroByHisFacingAndTheOrbsFlyFortyOneAboveIt) {
    hero->setPosition(400, 300);
    Avatar* a = shown();
    ASSERT_TRUE(a);
    // Heading "left" with the art's facing: (-10, 1); facing the other way, mirrored.
    EXPECT_EQ(a->getX(), 390);
    EXPECT_EQ(a->getY(), 301);
    hero->headingRight();
    EXPECT_EQ(a->followOffset().x, 10);
    EXPECT_EQ(a->followOffset().y, 1);
    EXPECT_EQ(a->getState(), "idle");
    EXPECT_EQ(a->fsm->current(), "idle");
    EXPECT_DOUBLE_EQ(a->getSuckX(), a->getX());
    EXPECT_DOUBLE_EQ(a->getSuckY(), a->getY() - 41 + a->bobOffset());
    // The bob swings it at most five units either way.
    double most = 0;
    for (int i = 0; i < 90; ++i) {
        tick();
        most = std::max(most, std::abs(a->bobOffset()));
        EXPECT_DOUBLE_EQ(a->getSuckY(), a->getY() - 41 + a->bobOffset());
    }
    EXPECT_GT(most, 4);
    EXPECT_LE(most, 5);
}

TEST_F(AvatarTest, LaggingMoreThanNinetyUnitsForTwoSecondsMakesItJumpBackButClosingInFirstDoesNot) {
    hero->setPosition(400, 300);
    Avatar* a = shown();
    // The hero is far off: it follows (bodies do not move it here, so it keeps lagging).
    hero->setPosition(400 + 91, 300 + 1);
    tick();
    tick();
    ASSERT_EQ(a->fsm->current(), "follow");
    EXPECT_TRUE(behaviour(*a).teleportPending());
    tickMs(1800);
    EXPECT_NE(a->getState(), "hide-collision");
    // He comes back within 90 on both axes before the two seconds: no jump.
    hero->setPosition(a->getX() + 50, a->getY());
    tick();
    EXPECT_FALSE(behaviour(*a).teleportPending());
    tickMs(600);
    EXPECT_NE(a->getState(), "hide-collision");
    // Away again, for the whole delay: it hides and shows beside him.
    hero->setPosition(a->getX() + 200, a->getY());
    bool hid = false;
    for (int i = 0; i < 60 * 4 && a->getState() != "show"; ++i) {
        tick();
        hid = hid || a->getState() == "hide-collision";
    }
    EXPECT_TRUE(hid);
    EXPECT_EQ(a->getState(), "show");
    EXPECT_EQ(a->fsm->current(), "waiting");
    EXPECT_NEAR(a->getX(), hero->getX() - 10, 0.01) << "placed beside the hero";
}

TEST_F(AvatarTest, ASuctionThatStartsWhileTheJumpIsPendingCancelsIt) {
    hero->setPosition(400, 300);
    Avatar* a = shown();
    hero->setPosition(600, 300);
    tick();
    tick();
    ASSERT_TRUE(behaviour(*a).teleportPending());
    a->crawl("crawl-soul"); // the hero holds the attack button
    tick();
    EXPECT_EQ(a->fsm->current(), "waiting");
    EXPECT_FALSE(behaviour(*a).teleportPending());
    for (int i = 0; i < 60 * 3; ++i) {
        tick();
        ASSERT_NE(a->getState(), "hide-collision") << "no jump in the middle of the suction";
    }
}

TEST_F(AvatarTest, TheSuctionCrawlsToTheBladeSendsTheOrbsToItAndStopsWhenNoneIsLeft) {
    hero->setPosition(400, 300);
    Avatar* a = shown();
    world.battleSide.orbsLeft = 2;
    records["startSuckOrbs"];
    const int id = Script::scene.addEventListener("startSuckOrbs", [this](json& j) { records["startSuckOrbs"].push_back(j); });
    const int stop = Script::scene.addEventListener("stopSuckOrbs", [this](json& j) { records["stopSuckOrbs"].push_back(j); });
    a->crawl("crawl-soul");
    for (int i = 0; i < 60 && a->getState() != "sucking"; ++i) tick();
    ASSERT_EQ(a->getState(), "sucking");
    tick();
    ASSERT_EQ(records["startSuckOrbs"].size(), 1u);
    // 34 units past the blade; 41 above the avatar's feet, plus the bob where the crawl stopped it.
    EXPECT_DOUBLE_EQ(records["startSuckOrbs"][0]["targetX"].get<double>(), a->getX());
    EXPECT_DOUBLE_EQ(records["startSuckOrbs"][0]["targetY"].get<double>(), a->getY() - 41 + a->bobOffset());
    EXPECT_DOUBLE_EQ(a->getSuckY(), a->getY() - 41 + a->bobOffset());
    EXPECT_LE(std::abs(a->bobOffset()), 5);
    EXPECT_NEAR(a->getX(), 400 + 1 + 34, 0.01);
    EXPECT_TRUE(records["stopSuckOrbs"].empty());
    world.battleSide.orbsLeft = 0;
    tickMs(200);
    EXPECT_FALSE(records["stopSuckOrbs"].empty());
    a->playNow("burping");
    for (int i = 0; i < 120 && a->fsm->current() != "idle"; ++i) tick();
    EXPECT_EQ(a->fsm->current(), "idle");
    EXPECT_EQ(a->getState(), "idle");
    Script::scene.removeEventListener("startSuckOrbs", id);
    Script::scene.removeEventListener("stopSuckOrbs", stop);
}

TEST_F(AvatarTest, ARemovedAvatarIsParkedAndAJoinTakesTheParkedOne) {
    hero->setPosition(400, 300);
    Avatar* a = shown();
    EXPECT_EQ(avatars->avatars.size(), 1u);
    avatars->removeAvatar(a->group.get());
    EXPECT_TRUE(avatars->joined.empty());
    EXPECT_EQ(avatars->probe()["parked"], json::array({"player"}));
    Avatar* again = avatars->joinAvatar("player", hero.get());
    EXPECT_TRUE(avatars->probe()["parked"].empty());
    avatars->resetAvatar();
    EXPECT_TRUE(again->group->isVisible);
    avatars->setVisibility(false);
    EXPECT_FALSE(again->group->isVisible);
    avatars->resetAvatar();
    EXPECT_TRUE(again->group->isVisible) << "a map load shows it again";
}

} // namespace
} // namespace npctest
