// The four-step combo: the tap window, the chain and its recovery, aiming at
// a side target, and the lunge toward it.
#include "Script/Game/Creatures/Players/PlayerFixture.h"

#include <cmath>

using namespace playertest;

namespace {

class Combo : public PlayerFixture {
protected:
    Script::Game::Creatures::Players::AttackHandler& handler() { return *player->AttackHandler; }
    // Frames until the sprite shows `entry` of the present sequence.
    void runToEntry(int entry) {
        // The limit of 200 frames keeps a sequence that never gets there from hanging the test. An
        // entry already passed fails at once, and the assertion leaves only this helper, not the
        // test that called it.
        for (int i = 0; i < 200 && player->sprite->frameIndex() < entry; ++i) frame();
        ASSERT_EQ(player->sprite->frameIndex(), entry);
    }
    // Every sequence the hero shows from now on, once each, until it stands.
    std::vector<std::string> playOut() {
        std::vector<std::string> shown{player->sprite->sequence()};
        // Only "stand-left" ends the wait early; a hero who comes to stand under another heading
        // runs through all 600 frames. A hero already standing returns a list of one.
        for (int i = 0; i < 600 && shown.back() != "stand-left"; ++i) {
            frame();
            if (player->sprite->sequence() != shown.back()) shown.push_back(player->sprite->sequence());
        }
        return shown;
    }
};

TEST_F(Combo, ATapExtendsTheChainOnlyInTheLastTenEntries) {
    standOnBattleMap();
    tap();
    ASSERT_EQ(player->sprite->sequence(), "attack-1-left"); // 14 entries
    runToEntry(3);
    // The swing has 14 entries and the window is 10, so it opens at 14 - 10 = 4: a tap at entry 3
    // is lost, and one at entry 4 raises last from 1 to 2.
    tap();
    EXPECT_EQ(handler().last, 1) << "entry 3 lies before the window";
    runToEntry(4);
    tap();
    tap();
    EXPECT_EQ(handler().last, 2) << "entry 4 opens it; a second tap queues nothing more";
    EXPECT_EQ(playOut(), (std::vector<std::string>{"attack-1-left", "attack-2-left", "after-2-left", "stand-left"}));
    EXPECT_EQ(handler().current, 0);
}

TEST_F(Combo, FourStepsThenTheirRecoveryThenStand) {
    standOnBattleMap();
    tap();
    std::vector<std::string> shown{player->sprite->sequence()};
    for (int i = 0; i < 600 && shown.back() != "stand-left"; ++i) {
        tap(); // every frame: inside the window each swing queues the next, never a fifth
        frame();
        if (player->sprite->sequence() != shown.back()) shown.push_back(player->sprite->sequence());
        // The tapping stops as soon as the recovery shows, so that the way back to standing is
        // watched without further input.
        if (shown.back() == "after-4-left") break;
    }
    // Cleared here so that a moveStick found below was sent between the recovery and the stand,
    // not during the swings.
    sent.clear();
    auto rest = playOut();
    // The first entry of rest is skipped because playOut starts with the present sequence,
    // "after-4-left", which shown already ends with.
    shown.insert(shown.end(), rest.begin() + 1, rest.end());
    EXPECT_EQ(shown, (std::vector<std::string>{"attack-1-left", "attack-2-left", "attack-3-left", "attack-4-left",
                                                "after-4-left", "stand-left"}));
    EXPECT_FALSE(sent["moveStick"].empty()) << "the stick is asked again once the hero stands";
    EXPECT_EQ(handler().last, 0);
}

TEST_F(Combo, EverySwingHitsOnItsAttackEntries) {
    standOnBattleMap();
    tap();
    playOut();
    // attack-1-left hits once, at entry 7, with the box of its descriptor.
    ASSERT_EQ(sent["checkBoundaryCollision"].size(), 1u);
    EXPECT_EQ(sent["checkBoundaryCollision"][0]["source"], player->id);
    EXPECT_EQ(sent["checkBoundaryCollision"][0]["type"], "Battle");
    ASSERT_TRUE(player->attackBoundary);
    EXPECT_GT(player->attackBoundary->width, 0);
}

TEST_F(Combo, TheStickTurnsTheHeroWhenTheSwingEnds) {
    standOnBattleMap();
    tap();
    ASSERT_TRUE(player->isHeadingLeft);
    Script::scene.dispatchEvent("movePlayer", {{"deltaX", -1}, {"deltaY", 0}, {"run", true}, {"heading", "left"}});
    EXPECT_EQ(player->velocity.magnitudeSquared(), 0) << "no walking during a swing";
    EXPECT_EQ(player->sprite->sequence(), "attack-1-left");
    // The stick's turn is held back during the swing and shows with the recovery. The name still
    // says "left" while isHeadingLeft is false: the side he faces is kept in the flag, not in the
    // sequence name.
    ASSERT_TRUE(runUntil("after-1-left"));
    EXPECT_FALSE(player->isHeadingLeft);
}

TEST_F(Combo, AimingTurnsToTheFirstSideWithATargetAndLunges) {
    standOnBattleMap(100, 100);
    // A target only in the box of the heading 45 degrees down.
    auto downleft = player->descriptor()->autoTargetBoundaryFor("downleft", false);
    ASSERT_TRUE(downleft);
    std::vector<std::string> tried;
    // This stands in for the search for enemies: it notes the heading at each try and reports a
    // target only for the downleft box, known by its y, on the left side.
    handler().isCollideEnemy = [&](Player& p) -> std::optional<Script::Boid::Vector> {
        tried.push_back(p.SpriteHandler->heads + (p.isHeadingLeft ? "+" : "-"));
        if (p.autoTargetBoundary && p.autoTargetBoundary->y == downleft->y && p.isHeadingLeft)
            return Script::Boid::Vector(150, 150);
        return std::nullopt;
    };
    tap();
    // Both tries read "left+" although the second is made with the downleft box: the box is
    // swapped for the try, and heads changes only once a target is found.
    EXPECT_EQ(tried, (std::vector<std::string>{"left+", "left+"})) << "own box, then the first neighbour wins";
    EXPECT_EQ(player->SpriteHandler->heads, "downleft");
    EXPECT_EQ(player->sprite->sequence(), "attack-1-downleft");
    EXPECT_EQ(player->stickAngle, 135);
    ASSERT_TRUE(player->hasImpulse("moveOnAutoDash"));
}

TEST_F(Combo, NoTargetNoTurnNoLunge) {
    standOnBattleMap();
    handler().isCollideEnemy = [](Player&) { return std::optional<Script::Boid::Vector>(); };
    tap();
    EXPECT_EQ(player->sprite->sequence(), "attack-1-left");
    EXPECT_FALSE(player->hasImpulse("moveOnAutoDash"));
    // Without a target the stick angle stays unset too, where the test above gets 135.
    EXPECT_FALSE(player->stickAngle);
}

TEST_F(Combo, TheLungeNeverCarriesTheHeroPastItsTarget) {
    struct Case {
        // Up to 200 the lunge stops 40 units short, 50 - 40 = 10 and 200 - 40 = 160; from 250 on
        // it covers the whole distance but no more.
        double distance, expected; // units covered in the 200 ms
    } cases[] = {{50, 10}, {200, 160}, {250, 250}, {400, 400}, {1000, 1000}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.distance);
        standOnBattleMap(100, 100);
        handler().isCollideEnemy = [&](Player&) { return std::optional<Script::Boid::Vector>({100 + c.distance, 100}); };
        tap();
        ASSERT_TRUE(player->hasImpulse("moveOnAutoDash"));
        const auto& imp = player->incomingImpulse.front().second;
        // The impulse is a speed per second and lasts 0.2 s, so the 160 units for a target at 200
        // need a vector of 800.
        EXPECT_NEAR(imp.vector.x * 0.2, c.expected, 1e-6);
        EXPECT_NEAR(imp.vector.y, 0, 1e-9);
        // The same player serves every case, so the swing is ended and the impulses emptied;
        // otherwise front() would return the lunge of the case before.
        player->cancelAttack();
        player->setState("stand");
        player->incomingImpulse.clear();
    }
}

} // namespace
