// The story actors' own behaviours: Jameel's djinn and its fade that ends
// with him, the hovering djinn, the poses aliases name, the merchant's tint
// and pulls, the panicking huntsman's turns and Sanaz's struggles.
#include "NPCFixture.h"

#include "Script/Game/Creatures/NPCs/SpecialStates.h"

namespace npctest {
namespace {

using Script::Game::Creatures::NPCs::ExoticState;
using Script::Game::Creatures::NPCs::HoverState;
using Script::Game::Creatures::NPCs::JameelState;

class StoryActorTest : public SceneNPCTest {
protected:
    // setState picks the sequence and play sets it running; the tests step the clock only after
    // both, as a scene would.
    static void start(NPC* n, const std::string& seq) {
        n->setState(seq);
        n->sprite->play();
    }
};

TEST_F(StoryActorTest, JameelsDjinnRisesOnceAndFadesWhenHeLeavesTheState) {
    NPC* n = add("jameel", {{"alias", "Jameel"}});
    auto* j = dynamic_cast<JameelState*>(n->states.get());
    ASSERT_TRUE(j);
    start(n, "djinn");
    playMs(100);
    ASSERT_TRUE(j->djinnSprite);
    EXPECT_EQ(j->shown, (std::vector<std::string>{"alzirr-soul"}));
    EXPECT_DOUBLE_EQ(j->djinnSprite->xScale, 0.67);
    EXPECT_DOUBLE_EQ(j->djinnSprite->x, -30);
    EXPECT_EQ(n->animated->indexOf(j->djinnSprite), 0) << "behind everything else";
    // A second "djinn" later raises nothing new, and the fall after it shows no collapse.
    start(n, "idle");
    // The djinn's fade is sampled twice: still running 100 ms after he leaves the state, and over
    // by 1100 ms with the alpha at 0.
    playMs(100);
    EXPECT_TRUE(j->fading());
    playMs(1000);
    EXPECT_FALSE(j->fading());
    EXPECT_DOUBLE_EQ(j->djinnSprite->alpha, 0);
    // The list in shown keeps what was raised before, so it must still hold its single entry after
    // both a second djinn and a fall.
    start(n, "djinn");
    playMs(100);
    start(n, "dying-fall");
    playMs(600);
    EXPECT_EQ(j->shown, (std::vector<std::string>{"alzirr-soul"}));
    EXPECT_DOUBLE_EQ(n->sprite->xScale, 0.67);
}

TEST_F(StoryActorTest, JameelsFadeEndsWithHimAndHisCollapseShowsWithoutADjinn) {
    NPC* n = add("jameel", {{"alias", "Jameel"}});
    auto* j = dynamic_cast<JameelState*>(n->states.get());
    start(n, "djinn");
    playMs(100);
    start(n, "walk");
    playMs(100);
    ASSERT_TRUE(j->fading());
    // Counted while the fade is still running, so that a lower count after the removal can show
    // that it was stopped. Taken any later, the fade might have ended by itself.
    const size_t running = platform::transitions().activeCount();
    manager->removeAll();
    play();
    EXPECT_LT(platform::transitions().activeCount(), running) << "the fade went with Jameel";
    // Longer than the fade takes, so that a callback left behind would come due here, after Jameel
    // is gone.
    playMs(1200);

    // The counterpart of the test above: this Jameel has never raised a djinn, so the same fall
    // does add its collapse to shown.
    NPC* k = add("jameel", {{"alias", "Jameel"}});
    auto* f = dynamic_cast<JameelState*>(k->states.get());
    start(k, "dying-fall");
    playMs(600);
    EXPECT_EQ(f->shown, (std::vector<std::string>{"jameel-event"}));
    NPC* dead = add("jameel", {{"alias", "Jameel-die"}});
    playMs(100);
    EXPECT_EQ(dead->getState(), "dying-laydown");
}

TEST_F(StoryActorTest, HoveringLegsTakeTheirDistanceTimesTheFactor) {
    struct Case {
        std::string kind;
        double first, later;
    };
    // The first leg takes half the time of the later ones, as a move from the middle to one end
    // does against a move from end to end: 700 and then 1400 ms for aslan.
    for (const auto& c : {Case{"aslan", 700, 1400}, Case{"ayn", 525, 1050}, Case{"avatar", 250, 500}}) {
        SCOPED_TRACE(c.kind);
        NPC* n = add(c.kind, {{"alias", "Spirit"}});
        auto* h = dynamic_cast<HoverState*>(n->states.get());
        ASSERT_TRUE(h);
        // For aslan this is 700 + 2 * 1400 + 100 = 3600 ms, enough for the first leg and two full
        // ones with a little to spare.
        playMs(c.first + 2 * c.later + 100);
        ASSERT_GE(h->hover.legTimes.size(), 3u);
        EXPECT_DOUBLE_EQ(h->hover.legTimes[0], c.first);
        EXPECT_DOUBLE_EQ(h->hover.legTimes[1], c.later);
        EXPECT_DOUBLE_EQ(h->hover.legTimes[2], c.later);
        EXPECT_TRUE(h->hover.running());
        const auto moving = platform::transitions().activeCount();
        manager->removeAll(); // h goes with its NPC
        playMs(20);
        EXPECT_LT(platform::transitions().activeCount(), moving) << "its leg went with it";
    }
}

TEST_F(StoryActorTest, TheFinalBossHoversOnlyWhileItFloatsAndTheSpiritStopsToShowItself) {
    NPC* boss = add("final-boss", {{"alias", "final-boss"}});
    auto* b = dynamic_cast<HoverState*>(boss->states.get());
    playMs(100);
    // A HoverState alone does not mean hovering: the boss has one from the start, but it runs only
    // once the state is "float".
    EXPECT_FALSE(b->hover.running()) << "no hovering in idle";
    start(boss, "float");
    playMs(100);
    EXPECT_TRUE(b->hover.running());

    NPC* spirit = add("avatar", {{"alias", "Azalea"}});
    auto* s = dynamic_cast<HoverState*>(spirit->states.get());
    playMs(100);
    EXPECT_EQ(spirit->getState(), "azalea-idle");
    start(spirit, "azalea-show");
    playMs(100);
    EXPECT_FALSE(s->hover.running());
    // legTimes keeps the legs from before the show, so the old length is the index of the first
    // leg after it. That leg must take 250 ms, the short first leg of an avatar, and not the 500
    // ms of a full one.
    const size_t legs = s->hover.legTimes.size();
    playMs(700); // the show has ended: hovering again from offset 0
    EXPECT_TRUE(s->hover.running());
    ASSERT_GT(s->hover.legTimes.size(), legs);
    EXPECT_DOUBLE_EQ(s->hover.legTimes[legs], 250);
}

TEST_F(StoryActorTest, AliasesNameTheirPosesInOrderAndOthersStayIdle) {
    struct Case {
        std::string kind, alias, pose;
    };
    // The pose cannot always be cut out of the alias: "orange" gives "idle-red" and "child-event2"
    // gives "hug". Upper and lower case both occur, and a suffix such as "-CAM" does not get in
    // the way.
    const Case cases[] = {
        {"lila", "lila-uplefthoody", "stand-uplefthoody"}, {"lila", "Lila-downleft-CAM", "stand-downleft"},
        {"lila", "Lila", "idle"}, {"weaver", "green", "idle-green"}, {"weaver", "orange", "idle-red"},
        {"cloth-tenda", "cloth-2", "idle-2"}, {"manasseh", "Manasseh-laying", "laying"}, {"jafar", "Jafar-dead", "dead"},
        {"ziba", "ziba-tied", "tied-tired"}, {"rebel-army", "corpse-3", "corpse-3"}, {"sanaz", "sanaz-tied", "tied-idle"},
        {"misha", "misha-cry", "cry"}, {"behran", "Behran-sit", "sit"}, {"dunia-city", "Final-upright", "idle-upright"},
        {"hunter", "expert-cry", "cry"}, {"crying-npc-1", "child-event2", "hug"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind + " " + c.alias);
        NPC* n = add(c.kind, {{"alias", c.alias}});
        playMs(100);
        EXPECT_EQ(n->getState(), c.pose);
        manager->removeAll();
    }
    // Asked once after the loop, so it covers every kind in the table.
    EXPECT_EQ(warningsAbout("descriptor"), 0u);
}

TEST_F(StoryActorTest, APoseTheDescriptorLacksLeavesTheNPCStandingWithOneLine) {
    NPC* n = add("soldier-corpse", {{"alias", "corpse-9"}});
    NPC* m = add("soldier-corpse", {{"alias", "corpse-9"}});
    playMs(600);
    EXPECT_EQ(n->getState(), "idle");
    EXPECT_EQ(m->getState(), "idle");
    // Two NPCs ask for the same missing pose and only one line is logged, so the report is not
    // made per NPC.
    EXPECT_EQ(warningsAbout("corpse-9"), 1u);
    NPC* k = add("soldier-corpse", {{"alias", "corpse-3"}});
    playMs(100);
    EXPECT_EQ(k->getState(), "corpse-3") << "the kind goes on for aliases it can show";
}

TEST_F(StoryActorTest, PosesThatChangeMoreThanTheSequence) {
    NPC* balir = add("balir-sword", {{"alias", "Balir-dead"}});
    // The alias wins over the state a scene sets: "talk" is asked for, and "dead" is back within
    // 100 ms.
    start(balir, "talk");
    playMs(100);
    EXPECT_EQ(balir->getState(), "dead") << "a fallen Balir leaves a talk too";

    NPC* rebel = add("rebel-army", {{"alias", "corpse-1"}});
    NPC* misha = add("misha", {{"alias", "misha-sleep"}});
    NPC* behran = add("behran", {{"alias", "Behran-sit"}});
    playMs(100);
    // The shadow is taken away in two ways, by alpha for the rebel and by isVisible for Misha and
    // Behran, so each has to be checked on its own field.
    EXPECT_DOUBLE_EQ(rebel->shadow->alpha, 0);
    EXPECT_EQ(misha->getState(), "sleep");
    EXPECT_FALSE(misha->shadow->isVisible);
    EXPECT_DOUBLE_EQ(misha->sprite->xScale, 0.8375);
    EXPECT_FALSE(behran->shadow->isVisible) << "seated, his hand drawn over the seat";
    // Behran's missing shadow belongs to the seat, not to the alias: it returns as soon as he
    // walks.
    start(behran, "walk");
    playMs(100);
    EXPECT_TRUE(behran->shadow->isVisible);
}

TEST_F(StoryActorTest, TheMerchantIsGreyedPastHisAngerAndPullsOnlyFromIdle) {
    NPC* n = add("exotic", {{"alias", "Jamal"}});
    auto* e = dynamic_cast<ExoticState*>(n->states.get());
    start(n, "angry");
    playMs(600);
    EXPECT_TRUE(e->tinted) << "placed in idle, so tinted before his anger";
    EXPECT_DOUBLE_EQ(n->sprite->fill.r, 0.8) << "the field's tint of a new NPC does not wipe it";
    platform::rng().setSequence(std::vector<double>(50, 0.0)); // every draw is a 1
    start(n, "talk");
    // With every draw a 1 a pull would come at the first chance, so a talk that lasts 1300 ms
    // shows that no chance is given there.
    playMs(1300);
    EXPECT_DOUBLE_EQ(n->sprite->fill.r, 0.8);
    EXPECT_EQ(n->getState(), "talk") << "no pull from a talk";
    start(n, "idle");
    // Twelve entries in 2400 ms are 200 ms each, so four of them take 800 ms.
    playMs(2400.0 / 12 * 4);
    EXPECT_EQ(n->getState(), "pull") << "at the peak of the fourth entry";
    playMs(500);
    EXPECT_EQ(n->getState(), "idle");
    platform::rng().clearSequence();
}

TEST_F(StoryActorTest, ThePanickingHuntsmanTurnsAboutOnceASecondUntilRemoved) {
    // Taken before the huntsman exists, so the count can be compared for equality once he is
    // removed.
    const size_t timers = platform::timers().activeCount();
    NPC* n = add("hunter", {{"alias", "expert-panic"}});
    playMs(50);
    EXPECT_EQ(n->getState(), "attack");
    const bool before = n->isHeadingLeft;
    playMs(1100); // the turn is due a second after the swing's first event
    EXPECT_NE(n->isHeadingLeft, before);
    // 2250 ms in all: the second turn has come and the third has not, so he faces as he did at
    // first.
    playMs(1100);
    EXPECT_EQ(n->isHeadingLeft, before);
    EXPECT_GT(platform::timers().activeCount(), timers) << "a turn is pending";
    manager->removeAll();
    // Longer than the second between turns, so a turn that outlived him would come due here.
    playMs(1100);
    EXPECT_EQ(platform::timers().activeCount(), timers) << "the turn went with him";
}

TEST_F(StoryActorTest, SanazStrugglesOnlyAtALoopOfHerTiedIdle) {
    // Every draw favours a struggle, so the timing alone decides: still "tied-idle" at 50 ms,
    // "tied-alter" by 950 ms once the idle has looped, and back to the idle 600 ms later.
    platform::rng().setSequence(std::vector<double>(50, 0.0));
    NPC* n = add("sanaz", {{"alias", "sanaz-tied"}});
    playMs(50);
    EXPECT_EQ(n->getState(), "tied-idle") << "not at its start";
    playMs(900);
    EXPECT_EQ(n->getState(), "tied-alter");
    playMs(600);
    EXPECT_EQ(n->getState(), "tied-idle");
    platform::rng().clearSequence();
}

} // namespace
} // namespace npctest
