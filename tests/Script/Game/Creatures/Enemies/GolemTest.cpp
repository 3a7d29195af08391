// The golem's rage as its clock runs it: where it starts, the five sequences
// it runs through while nothing else moves the golem, the raging smash chosen
// from the hit points alone, and a golem felled in the middle of its rage.
#include "BestiaryFixture.h"

namespace bestiarytest {
namespace {

class Golem : public BestiaryTest {
protected:
    // The golem is brought in without its appearing phase, so its first frame can already start
    // the rage. Null comes back when the spawn fails.
    Enemy* golem() {
        Enemy* e = spawn("golem", 520, 300);
        if (e) {
            e->selectedTarget = player.get();
            e->immediateAppear();
        }
        return e;
    }
    // Writes the hit points directly instead of striking, so no hit reaction gets in the way.
    // Nothing happens until a frame, or an attack choice, looks at the new value.
    static void hurtTo(Enemy& e, double ratio) {
        e.stats->variableStats["hp"] = ratio * e.stats->getExtended(Script::Game::Creatures::Component::StatId::FullHP);
    }
    static nlohmann::json behaviour(const Enemy& e) { return e.states->probe(e); }
    // The sequences the golem shows, each once in the order it first shows them, until `last` or `ms` pass.
    std::vector<std::string> sequencesUntil(Enemy& e, const std::string& last, double ms) {
        std::vector<std::string> seen;
        const double end = platform::frameClock().nowMs() + ms;
        while (platform::frameClock().nowMs() < end) {
            if (seen.empty() || seen.back() != e.getState()) seen.push_back(e.getState());
            if (e.getState() == last) break;
            frame();
        }
        return seen;
    }
};

TEST_F(Golem, RagesFromFortyPercentOfItsHitPointsInItsRageSheet) {
    struct Case {
        double ratio;
        bool rages;
    };
    // The limit is inclusive: 0.4 rages and 0.41 does not.
    for (Case c : {Case{0.41, false}, Case{0.4, true}, Case{0.1, true}}) {
        SCOPED_TRACE(c.ratio);
        Enemy* e = golem();
        ASSERT_TRUE(e);
        hurtTo(*e, c.ratio);
        frame();
        EXPECT_EQ(behaviour(*e)["raging"], c.rages);
        EXPECT_EQ(e->sheet->moduleName, c.rages ? "Image.Enemy.golem.rage" : "Image.Enemy.golem.sprite");
        if (c.rages) {
            EXPECT_EQ(e->getState(), "hit-rage");
        }
        // Takes the golem away without its death animation or drops, so the next case starts with
        // a fresh one.
        Script::Game::Creatures::DieConfig gone;
        gone.withAnimation = false;
        gone.noItems = true;
        e->die(gone);
        runMs(100);
    }
}

TEST_F(Golem, ItsRageRunsFiveSequencesWithItsSmokeAndAuraWhileItNeitherWalksNorStrikes) {
    Enemy* e = golem();
    ASSERT_TRUE(e);
    hurtTo(*e, 0.3);
    frame();
    auto seen = sequencesUntil(*e, "hit-rage2", 2000);
    ASSERT_EQ(seen.back(), "hit-rage2");
    frame();
    EXPECT_EQ(behaviour(*e)["smokes"], 6) << "a cloud of six smokes";
    EXPECT_FALSE(e->readyAttack);
    EXPECT_FALSE(e->readyMove) << "held while the smoke hangs";
    // The golem is still in "hit-rage2", so the list starts with it. A walk or a strike slipped in
    // between would appear as an extra entry and break the exact comparison.
    const auto first = sequencesUntil(*e, "idle", 6000);
    EXPECT_EQ(first, (std::vector<std::string>{"hit-rage2", "hit-rage3", "hit-rage4", "hit-rage5", "idle"}))
        << "the machine neither walks nor strikes into the rage";
    const auto b = behaviour(*e);
    EXPECT_EQ(b["shown"]["destroyed-hand"], 1);
    // Smokes thrown up at random are counted in the same total, so they are taken off before
    // comparing with the twelve that belong to the rage.
    EXPECT_EQ(b["shown"]["smoke"].get<int>() - b["randomSmokes"].get<int>(), 12) << "six and six";
    EXPECT_EQ(b["shown"]["front-rage"], 1);
    EXPECT_EQ(b["shown"]["back-rage"], 1);
    for (auto& fx : b["effects"]) EXPECT_TRUE(fx != "front-rage" && fx != "back-rage" && fx != "smoke-hold") << "the aura and the smoke are gone: " << b["effects"];
    EXPECT_TRUE(b["raging"].get<bool>());
    EXPECT_EQ(b["rages"], 1);
}

TEST_F(Golem, PicksItsRagingSmashFromItsHitPointsBeforeItsRageSpriteIsOn) {
    Enemy* e = golem();
    ASSERT_TRUE(e);
    hurtTo(*e, 0.4);
    // No frame runs between the drop to 0.4 and this choice. The smash must therefore come from
    // the hit points themselves, since the raging flag is still false.
    choose(*e, 1);
    EXPECT_EQ(behaviour(*e)["moves"]["attack-rage"], 1);
    EXPECT_FALSE(behaviour(*e)["raging"].get<bool>()) << "no frame has passed";
}

TEST_F(Golem, FelledInTheMiddleOfItsRageItDiesOnceAndTheRageGoesNoFurther) {
    Enemy* e = golem();
    ASSERT_TRUE(e);
    hurtTo(*e, 0.3);
    frame();
    ASSERT_EQ(sequencesUntil(*e, "hit-rage2", 2000).back(), "hit-rage2");
    frame();
    // Makes sure a timer is pending when the blow falls; otherwise the test would pass without the
    // death having had anything to cancel.
    ASSERT_FALSE(behaviour(*e)["timers"].empty()) << "its smoke hangs";
    e->getHit(100000);
    ASSERT_TRUE(e->isDying());
    // The state is checked on each of the 120 frames, so a leftover timer that switched the golem
    // back into its rage for a moment would be caught.
    for (int i = 0; i < 120; ++i) {
        frame();
        ASSERT_EQ(e->getState(), "die") << i;
    }
    EXPECT_TRUE(behaviour(*e)["timers"].empty());
    // The tally has no entry for a sequence that was never shown, so a missing key is read as 0.
    EXPECT_EQ(behaviour(*e)["sequences"].value("hit-rage3", 0), 0) << "no rage after its fall";
    // A blow on the fallen golem must not bring a second quest trigger or a second drop, both
    // counted after 6000 ms.
    e->getHit(100000);
    runMs(6000);
    EXPECT_EQ(count("taskQuestTrigger"), 1) << "one death";
    EXPECT_EQ(count("requestItem"), 1);
    EXPECT_EQ(e->deathStep, "released");
}

} // namespace
} // namespace bestiarytest
