// The hostile djinn's three elements: chosen by its rolls, placed by its
// facing, and striking the hero through the hit checker at their attack frames.
#include "BestiaryFixture.h"

#include "platform/Renderer.h"

namespace bestiarytest {
namespace {

// Checks the hostile djinn's choice of attack and follows the fire, thunderbolt and cyclone it
// makes through their whole lives. The body sprite is paused and its frames are delivered by hand,
// while the elements keep playing on the frame clock. A test queues a roll, sends the attack frame
// that makes the element, lets time pass, and reads the element list and the strike count from the
// probe.
class HostileDjinn : public BestiaryTest {
protected:
    Enemy* djinn(double x = 400) {
        Enemy* e = spawn("djinn", x, 300, 10);
        if (!e) return nullptr;
        e->selectedTarget = player.get();
        still = true;
        // Stopping enemies from thinking does not stop sprites, so without this pause the body
        // would report its own frames among those sent by the test.
        e->sprite->pause();
        return e;
    }
    nlohmann::json elements(Enemy& e) { return e.states->probe(e)["elements"]; }
    int strikes(Enemy& e) { return e.states->probe(e)["strikes"]; }
};

TEST_F(HostileDjinn, ItSpitsOnARollBelowSixtySevenAndRaisesItsHandOtherwise) {
    Enemy* e = djinn();
    ASSERT_TRUE(e);
    for (auto [r, attack] : {std::pair{66L, "attack-spit"}, {67L, "attack-hand"}}) {
        e->readyAttack = true;
        platform::rng().setSequence({roll(r)});
        e->states->attack(*e);
        EXPECT_EQ(e->getState(), attack) << r;
        EXPECT_FALSE(e->readyAttack);
        EXPECT_FALSE(e->waitAttackTimer) << "the wait starts when the attack ends";
        // A new attack sets the body playing again, so it is paused once more.
        e->sprite->pause();
    }
    // Only the end of the sequence starts the wait for the next attack.
    at(*e, "attack-hand", 12, "ended");
    EXPECT_TRUE(e->waitAttackTimer);
}

TEST_F(HostileDjinn, TheSpitMakesFireOrACycloneInFrontOfIt) {
    Enemy* e = djinn();
    ASSERT_TRUE(e);
    e->headingRight(); // the hero is on its left
    // Up to 50 it spits fire, from 51 a cyclone. Heading right it faces smaller x, so they start
    // at 400 - 79 = 321 and 400 - 84 = 316.
    for (auto [r, element, dx] : {std::tuple{50L, "fire-start", -79.0}, {51L, "cyclone-start", -84.0}}) {
        platform::rng().setSequence({roll(r)});
        at(*e, "attack-spit", 6);
        auto list = elements(*e);
        ASSERT_FALSE(list.empty());
        auto last = list.back();
        bool found = false;
        // The whole list is searched, because the fire of the first round may still burn when the
        // cyclone appears.
        for (auto& el : list) found = found || el["sequence"] == element;
        EXPECT_TRUE(found) << r;
        (void)last;
        bool placed = false;
        for (auto& el : list) placed = placed || (el["sequence"] == element && el["x"] == 400 + dx);
        EXPECT_TRUE(placed) << element << " at " << 400 + dx << ": " << list.dump();
    }
}

TEST_F(HostileDjinn, TheFireBurnsTheHeroAtItsAttackFramesWithoutPushingHim) {
    Enemy* e = djinn(420);
    ASSERT_TRUE(e);
    e->headingRight();
    player->setPosition(341, 300); // under the fire, 79 in front of it
    const double hp = player->stats->getHP(), x = player->getX();
    platform::rng().setSequence({roll(1)});
    at(*e, "attack-spit", 6);
    runMs(3200); // the fire's whole life
    // Two at the start and one at the end leave at least two passes of the loop to reach five.
    EXPECT_GE(strikes(*e), 5) << "two in its start, one per loop pass, one in its end";
    EXPECT_LT(player->stats->getHP(), hp);
    EXPECT_DOUBLE_EQ(player->getX(), x) << "knock-back 0";
    EXPECT_TRUE(elements(*e).empty()) << "the fire is gone when its end has played";
}

TEST_F(HostileDjinn, TheThunderboltFallsWhereTheHeroStoodWhenTheHandRoseAndStunsOnce) {
    Enemy* e = djinn(420);
    ASSERT_TRUE(e);
    player->setPosition(300, 300);
    // Any roll from 67 on raises the hand, so 80 leads to the bolt.
    platform::rng().setSequence({roll(80)});
    e->readyAttack = true;
    e->states->attack(*e);
    ASSERT_EQ(e->getState(), "attack-hand");
    auto stored = e->states->probe(*e)["targetThunder"];
    EXPECT_EQ(stored["x"], 300);
    // Ten units aside is too little to escape: the bolt keeps to the stored 300 and still hits
    // him.
    player->setPosition(310, 300); // he steps aside a little after
    const double hp = player->stats->getHP();
    at(*e, "attack-hand", 11);
    EXPECT_EQ(strikes(*e), 1) << "the bolt strikes as its start begins";
    EXPECT_LT(player->stats->getHP(), hp);
    EXPECT_TRUE(player->status && player->status->is("stunned"));
    bool bottom = false;
    runMs(150);
    for (auto& el : elements(*e))
        if (el["sequence"] == "thunder-bottom") {
            bottom = true;
            EXPECT_EQ(el["x"], 300) << "where he stood";
        }
    EXPECT_TRUE(bottom);
    // Long enough for the bolt to finish; the count must not have moved from one.
    runMs(2000);
    EXPECT_EQ(strikes(*e), 1);
    EXPECT_TRUE(elements(*e).empty());
}

TEST_F(HostileDjinn, TheCycloneTravelsHalfTheScreenAndStrikesEveryPassWhileItGoes) {
    Enemy* e = djinn(400);
    ASSERT_TRUE(e);
    e->headingLeft(); // facing increasing x
    player->setPosition(3000, 300);
    platform::rng().setSequence({roll(99)});
    at(*e, "attack-spit", 6);
    runMs(700); // the start plays its frame 6 at 625 ms
    double startX = 0;
    for (auto& el : elements(*e))
        if (el["sequence"] == "cyclone-loop") startX = el["x"];
    // The loop starts 92 in front of the djinn, 400 + 92, not at the 84 of the start sequence.
    ASSERT_DOUBLE_EQ(startX, 492);
    const double travel = platform::renderer().contentWidth() / 2;
    // The travel takes 5 ms a unit. The first 75 taken off are the 700 - 625 ms already spent; the
    // second 75 stop the clock just before the end, about 15 units short and within the tolerance
    // of 25.
    runMs(300 + 250 + 5 * travel - 75 - 75); // the fade-in, the pause and most of the travel
    double x = 0;
    for (auto& el : elements(*e))
        if (el["sequence"] == "cyclone-loop") x = el["x"];
    EXPECT_NEAR(x, startX + travel, 25);
    // A travel of 400 units, for example, takes 2000 ms and calls for at least four checks.
    EXPECT_GE(strikes(*e), static_cast<int>(5 * travel / 500)) << "one check per 500 ms pass";
    runMs(1000);
    EXPECT_TRUE(elements(*e).empty());
}

} // namespace
} // namespace bestiarytest
