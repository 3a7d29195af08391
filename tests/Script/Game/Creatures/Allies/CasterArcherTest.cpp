// Dunia's held casts with their glow and Jafar's bow chains, on small
// descriptors of their own (no art of theirs ships yet).
#include "AllyFixture.h"

#include "platform/DataModules.h"
#include "Script/Game/Creatures/Component/DisplayEffect.h"

namespace combattest {
namespace {

using Seq = std::pair<const char*, int>; // name without the heading, frame count

// A descriptor on goltas's sheet with the given one-pass sequences (100 ms a frame) and skills.
nlohmann::ordered_json descriptor(const std::vector<Seq>& seqs, const nlohmann::ordered_json& skills) {
    // The copy keeps every field of goltas's descriptor that is not replaced below, and changing
    // it leaves the cached original alone.
    auto base = *platform::data().get("Image.Ally.goltas.sprite");
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (auto [name, n] : seqs) {
        std::vector<int> frames;
        // Picture numbers run from 1 and wrap after 23, so a 24th frame would show picture 1
        // again. The longest sequence here has 15 frames and never wraps.
        for (int i = 0; i < n; ++i) frames.push_back(1 + i % 23);
        const bool endless = std::string(name) == "idle" || std::string(name) == "walk";
        // A time of 100 * n keeps each frame at 100 ms, the unit behind the durations in the tests
        // below. Names get the "-left" ending here, so the tests look for "bow-left" although they
        // ask for "bow".
        list.push_back({{"name", std::string(name) + "-left"}, {"frames", frames}, {"time", 100 * n}, {"loopCount", endless ? 0 : 1}});
    }
    base["sequenceData"] = list;
    base["skills"] = skills;
    // Emptied so that no offsets meant for goltas's own sequences carry over to the made-up ones.
    base["relativeX"] = nlohmann::ordered_json::object();
    base["relativeY"] = nlohmann::ordered_json::object();
    return base;
}

// Puts the two made-up allies into the data cache before a test shows them, and offers a watcher
// that steps the fight while recording what the sprite does. The tests start a skill or sequence,
// watch it for a worked-out time and compare the recorded starts, frame entries and holds.
class CasterArcher : public AllyFight {
protected:
    void SetUp() override {
        AllyFight::SetUp();
        auto stats = *platform::data().get("Image.Ally.jameel.stats");
        // Both borrow jameel's stats, as these tests look at sequences and timing and not at
        // damage.
        for (const char* n : {"dunia", "jafar"}) platform::data().put(std::string("Image.Ally.") + n + ".stats", stats);
        platform::data().put("Image.Ally.dunia.sprite",
                             descriptor({{"idle", 4}, {"walk", 4}, {"standby", 12}, {"hit", 3}, {"die", 3}, {"magic-support", 9},
                                         {"magic-cast", 15}, {"magic-attack", 12}},
                                        {{"magic-cast", {{"low", 1}, {"high", 50}}}}));
        platform::data().put("Image.Ally.jafar.sprite",
                             descriptor({{"idle", 5}, {"walk", 4}, {"standby", 4}, {"hit", 3}, {"die", 3}, {"slide", 8}, {"bow", 3},
                                         {"headshot", 4}, {"piercing", 4}, {"spread", 4}, {"shower", 4}, {"shower-arrow", 3},
                                         {"shower-end", 3}, {"bow-end", 3}},
                                        {{"shower", {{"low", 1}, {"high", 50}}}}));
    }
    void TearDown() override {
        AllyFight::TearDown();
        // Drops the sprites and stats put in by SetUp, so that a later test does not find them in
        // the cache. It comes after the base has torn the fight down.
        platform::data().clearCache();
    }
    // Each sequence as it starts, and how often each frame was entered.
    struct Watch {
        std::vector<std::string> starts;
        std::map<std::string, std::map<int, int>> frames;
        // Includes the frame's own 100 ms. A frame that is still standing when the watch ends is
        // not recorded, so the watch must run past the end of a hold.
        std::vector<double> heldMs; // how long the sprite stood still on one frame, each time
    };
    Watch watch(Ally& a, double ms) {
        Watch w;
        std::string seq;
        int frame = 0;
        double since = now();
        auto note = [&] {
            const std::string s = a.sprite->sequence();
            const int f = a.sprite->frameIndex();
            // A falling frame number counts as a start too, so a jump back inside a sequence (10
            // to 7, say) adds its name again. Tests that compare the order have to allow for that.
            if (s != seq || f < frame) w.starts.push_back(s);
            if (s != seq || f != frame) {
                // 150 lies between a plain frame of 100 ms and the holds tested here, so ordinary
                // frames seen a step late are not taken for holds.
                if (now() - since > 150) w.heldMs.push_back(now() - since);
                since = now();
                ++w.frames[s][f];
            }
            seq = s;
            frame = f;
        };
        // Taken before the first step, so the sequence already running counts as a start and its
        // current frame as entered once.
        note();
        const double until = now() + ms;
        while (now() < until) {
            step();
            note();
        }
        return w;
    }
    static int count(const std::vector<std::string>& v, const std::string& s) {
        return static_cast<int>(std::count(v.begin(), v.end(), s));
    }
};

TEST_F(CasterArcher, DuniasCastHoldsItsFrameUnderAGlowThatRepeatsThenCloses) {
    Ally* d = show("dunia");
    step();
    d->states->skill(*d, "magic-cast");
    step();
    ASSERT_EQ(d->effects.size() >= 1, true) << "the skill-out and the glow";
    // 15 frames of 100 ms, the 1500 ms hold and 100 ms to spare: 3100 ms.
    auto w = watch(*d, 15 * 100 + 1500 + 100);
    ASSERT_EQ(w.heldMs.size(), 1u);
    EXPECT_NEAR(w.heldMs[0], 1500 + 100, 40) << "frame 13 holds 1500 ms on top of its own 100 ms";
    EXPECT_EQ(d->getState(), "idle");
    EXPECT_FALSE(d->readyAttack) << "a new attack wait when the skill ends";
    runFor(600); // the glow's closing sequence
    // Searched by name, because other effects may still be on her.
    bool glowLeft = false;
    for (auto& [g, e] : d->effects) glowLeft = glowLeft || e->name == "absorb-cast";
    EXPECT_FALSE(glowLeft) << "the glow closed after the cast";
}

TEST_F(CasterArcher, AHitWhileDuniaCastsTakesTheGlowAwayAtOnceAndTheHoldStillEnds) {
    Ally* d = show("dunia");
    step();
    d->states->skill(*d, "magic-support");
    // Frame 7 would normally run from 600 to 700 ms, so at 750 ms it is the hold that keeps the
    // sprite there.
    runFor(750); // held at frame 7
    auto glow = [&] {
        for (auto& [g, e] : d->effects)
            if (e->name == "absorb-cast") return true;
        return false;
    };
    EXPECT_TRUE(glow());
    EXPECT_FALSE(d->sprite->isPlaying()) << "held";
    d->getHit(1);
    ASSERT_EQ(d->getState(), "hit");
    step();
    EXPECT_FALSE(glow());
    // The hit has three frames, 300 ms. 1200 ms leaves ample room, so a hold left over from the
    // cast that froze the hit would show here.
    runFor(1200);
    EXPECT_NE(d->getState(), "hit") << "the hit played out";
}

TEST_F(CasterArcher, DuniasStandbySwaysFramesSevenToTenThreeMoreTimes) {
    Ally* d = show("dunia");
    step();
    d->play("standby");
    // The second 1200 ms is room for three more rounds of four frames. Frame 7 is entered once on
    // the way in and once for each round: 1 + 3 = 4.
    auto w = watch(*d, 12 * 100 + 12 * 100);
    EXPECT_EQ(w.frames["standby-left"][7], 4);
    EXPECT_EQ(w.frames["standby-left"][9], 4); // frame 10 jumps back at once: it shows once
    EXPECT_EQ(w.frames["standby-left"][11], 1);
}

TEST_F(CasterArcher, JafarsShowerDrawsTheBowLoosesSixVolleysAndPutsTheBowAway) {
    Ally* j = show("jafar");
    step();
    j->states->skill(*j, "shower");
    auto w = watch(*j, 3000);
    // The watcher also reports jumps back as starts, so neighbouring repeats are folded into one.
    // Repeats of shower-arrow are kept, since their number is the number of volleys.
    std::vector<std::string> order;
    for (auto& s : w.starts)
        if (order.empty() || order.back() != s || s == "shower-arrow-left") order.push_back(s);
    const std::vector<std::string> expected{"bow-left", "shower-left", "shower-arrow-left", "shower-arrow-left", "shower-arrow-left",
                                            "shower-arrow-left", "shower-arrow-left", "shower-arrow-left", "shower-end-left",
                                            "bow-end-left", "idle-left"};
    // Must stop the test when too little was seen: the next line builds a range of expected.size()
    // entries and would run past the end of a shorter list.
    ASSERT_GE(order.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(order.begin(), order.begin() + static_cast<long>(expected.size())), expected);
}

TEST_F(CasterArcher, JafarsSingleShotsEndInTheBowEndAndPlainSkillsAreTheDefault) {
    // None of the three is listed in the skills record given to jafar above, which names shower
    // alone.
    for (const char* shot : {"headshot", "piercing", "spread"}) {
        Ally* j = show("jafar");
        step();
        j->states->skill(*j, shot);
        EXPECT_EQ(j->getState(), "bow") << shot;
        // Bow, shot and bow-end take at most 300 + 400 + 300 = 1000 ms, which leaves 200 ms to be
        // back in idle.
        auto w = watch(*j, 1200);
        EXPECT_EQ(count(w.starts, std::string(shot) + "-left"), 1) << shot;
        EXPECT_EQ(count(w.starts, "bow-end-left"), 1) << shot;
        EXPECT_EQ(j->getState(), "idle") << shot;
        // Clears the field so that the next shot starts with a fresh jafar.
        allies->removeAll();
    }
}

TEST_F(CasterArcher, JafarsIdlePausesAtItsLastFrameAndHisSlideRepeatsFiveTimes) {
    Ally* j = show("jafar");
    step();
    // Fixes the random pause at 400 ms. It has to be set before the idle reaches its last frame,
    // where the pause is used.
    platform::rng().setSequence({roll(400, 100, 500)});
    // Four frames pass in 400 ms and the fifth stands 500 ms, so the hold ends near 900 ms, inside
    // the 1000 ms watched.
    auto w = watch(*j, 500 + 500);
    ASSERT_FALSE(w.heldMs.empty());
    EXPECT_NEAR(w.heldMs[0], 400 + 100, 40) << "the last idle frame stands 400 ms more";
    platform::rng().clearSequence();
    j->play("slide");
    // 800 ms for one pass, 1500 ms for five more rounds of three frames, and 200 ms to spare.
    // Frame 4 is entered 1 + 5 = 6 times.
    auto s = watch(*j, 8 * 100 + 15 * 100 + 200);
    EXPECT_EQ(s.frames["slide-left"][4], 6);
    EXPECT_EQ(s.frames["slide-left"][5], 6); // frame 6 jumps back at once: it shows once
    EXPECT_EQ(s.frames["slide-left"][7], 1);
}

TEST_F(CasterArcher, APauseHoldsTheHoldTimerToo) {
    Ally* d = show("dunia");
    step();
    d->states->skill(*d, "magic-attack");
    // Frame 11 would end at 1100 ms, so at 1150 ms the sprite is already standing in the hold.
    runFor(1150); // held at frame 11
    ASSERT_FALSE(d->sprite->isPlaying());
    d->pause();
    // Longer than the rest of the cast, which is over within the 1500 ms run after resuming. A
    // timer that ran on through the pause would have ended the hold by now.
    runFor(3000);
    d->resume();
    EXPECT_EQ(d->getState(), "magic-attack") << "the hold's time did not run while paused";
    runFor(1500);
    EXPECT_EQ(d->getState(), "idle");
}

} // namespace
} // namespace combattest
