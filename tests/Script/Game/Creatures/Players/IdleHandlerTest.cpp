// Idle animations after standing still for 5 to 10 seconds.
#include "Script/Game/Creatures/Players/PlayerFixture.h"

#include "Script/Game/Creatures/Players/IdleHandler.h"

using namespace playertest;

namespace {

class Idle : public PlayerFixture {
protected:
    void standInTown(const std::string& heading) {
        world.kind = SceneKind::City;
        player->show(100, 100);
        player->setHeading(heading);
        player->setState("stand");
    }
};

TEST_F(Idle, FacingDownInTownTheIdleLoopsUntilTheStickMoves) {
    standInTown("down");
    // Stops 50 ms short of the shortest wait. runMs() can overshoot by up to one frame, 16.7 ms,
    // which still fits.
    runMs(Script::Game::Creatures::Players::IdleHandler::WAIT_MIN - 50);
    EXPECT_EQ(player->sprite->sequence(), "stand-down") << "not before 5 s";
    // 400 frames are about 6.7 s, so together with the time already run this passes the longest
    // wait of 10 s.
    ASSERT_TRUE(runUntil("idle-down", 400));
    std::set<int> seen;
    // Five seconds of idling, enough to show whether the animation runs on to entry 9 instead of
    // looping.
    for (int i = 0; i < 300; ++i) {
        frame();
        seen.insert(player->sprite->frameIndex());
    }
    EXPECT_EQ(player->sprite->sequence(), "idle-down");
    EXPECT_FALSE(seen.count(9)) << "entries 5 to 8 loop";
    Script::scene.dispatchEvent("movePlayer", {{"deltaX", 1}, {"deltaY", 0}, {"run", false}, {"heading", "left"}});
    EXPECT_EQ(player->sprite->sequence(), "walk-left");
    EXPECT_FALSE(player->IdleHandler->isPlaying());
}

TEST_F(Idle, AnIdleThatEndsWaitsAgainFromStand) {
    standInTown("left");
    // 700 frames are about 11.7 s, more than the longest wait.
    ASSERT_TRUE(runUntil("idle-left", 700));
    ASSERT_TRUE(runUntil("stand-left", 400));
    EXPECT_TRUE(player->IdleHandler->isWaiting());
    EXPECT_FALSE(player->IdleHandler->isPlaying());
}

TEST_F(Idle, FacingUpOnABattleMapNeverIdles) {
    standOnBattleMap();
    player->setHeading("up");
    player->setState("stand");
    // Twelve seconds exceed the longest wait, so an idle that was merely late would still show.
    runMs(12000);
    EXPECT_EQ(player->sprite->sequence(), "stand-up");
}

} // namespace
