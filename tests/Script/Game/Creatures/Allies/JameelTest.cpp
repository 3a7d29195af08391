// Jameel's own moves: the charged punch, the barrage, the party buff and the
// djinn companion that shows beside him for his three djinn moves.
#include "AllyFixture.h"

#include "Script/Game/Creatures/Allies/jameel/DjinnCompanion.h"
#include "Script/Game/Creatures/Component/Status.h"

namespace combattest {
namespace {

// Watches Jameel's sprite step by step and reads the djinn companion through the creature's probe,
// a JSON picture of its state. The tests start a move by name, then check sprite, position, state,
// sounds and companion at worked-out times.
class JameelMoves : public AllyFight {
protected:
    // The sprite's sequences in the order shown (repeats of one sequence count
    // once each time it starts again) and how often each frame was entered.
    struct Watch {
        std::vector<std::string> sequences;
        std::map<std::string, std::map<int, int>> frames;
    };
    Watch watch(Ally& a, double ms) {
        Watch w;
        std::string seq;
        int frame = 0;
        const double until = now() + ms;
        auto note = [&] {
            const std::string s = a.sprite->sequence();
            const int f = a.sprite->frameIndex();
            if (s != seq || f < frame) {
                // A falling frame number counts as a new start if it lands on frame 1. The
                // charge's jump from 5 to 3 is therefore not listed, while a barrage that begins
                // again is.
                if (s != seq || f == 1) w.sequences.push_back(s);
            }
            if (s != seq || f != frame) ++w.frames[s][f];
            seq = s;
            frame = f;
        };
        note();
        while (now() < until) {
            step();
            note();
        }
        return w;
    }
    // Gives a snapshot, so it must be called again after stepping. Without a djinn entry the
    // result is null, and value() on null throws, which fails the test.
    nlohmann::json djinn(Ally& a) {
        auto j = a.probe();
        return j.contains("djinn") ? j["djinn"] : nlohmann::json();
    }
    // Steps while the djinn shows, at most `limit` ms; how long it showed since `since`.
    double runWhileTheDjinnShows(Ally& a, double since, double limit) {
        while (djinn(a).value("showing", false) && now() - since < limit) step();
        // A djinn that never hides stops the loop at the limit, and the time returned then misses
        // the expected one instead of hanging the test.
        return now() - since;
    }
    static int count(const std::vector<std::string>& v, const std::string& s) {
        return static_cast<int>(std::count(v.begin(), v.end(), s));
    }
};

TEST_F(JameelMoves, APunchChargesWithThreeMoreRoundsThenRecoilsAndSettlesFiveUnitsBack) {
    Ally* j = show("jameel");
    step();
    // Fixes the direction of the recoil: with this heading, back means a smaller x.
    j->headingLeft();
    const double x = j->getX();
    j->states->skill(*j, "punch");
    auto w = watch(*j, 1650); // the charge: 7 frames of 100 ms, frames 3 to 5 three more times
    // Entered once on the way in and once for each of the three extra rounds: 1 + 3 = 4.
    EXPECT_EQ(w.frames["charge-left"][3], 4);
    EXPECT_EQ(w.frames["charge-left"][4], 4); // frame 5 jumps back at once: it shows once
    EXPECT_EQ(w.frames["charge-left"][6], 1);
    EXPECT_EQ(j->getState(), "punch");
    bool jolted = false;
    // The cap of 400 steps ends the loop even if the punch never does; the idle check below then
    // fails.
    for (int i = 0; i < 400 && j->getState() == "punch"; ++i) {
        step();
        // The resting place is 5 back, so passing 7 proves the larger jolt. The full 10 is not
        // asked for, as the peak may fall between two steps.
        jolted = jolted || j->getX() < x - 7; // on its way to 10 back
    }
    EXPECT_TRUE(jolted) << "10 units back first";
    runFor(100);
    EXPECT_NEAR(j->getX(), x - 5, 0.01);
    EXPECT_EQ(j->getState(), "idle");
    EXPECT_FALSE(j->readyAttack) << "a new attack wait started";
}

TEST_F(JameelMoves, ABarragePlaysFourTimesThenItsEndWithARecoil) {
    Ally* j = show("jameel");
    step();
    j->headingLeft();
    const double x = j->getX();
    j->states->skill(*j, "barrage");
    // Four passes of 714 ms, 2000 ms for the end sequence and 300 ms to spare: 5156 ms.
    auto w = watch(*j, 4 * 714 + 2000 + 300);
    EXPECT_EQ(count(w.sequences, "barrage-left"), 4);
    EXPECT_EQ(count(w.sequences, "barrageend-left"), 1);
    EXPECT_EQ(w.frames["barrageend-left"][22], 1);
    EXPECT_NEAR(j->getX(), x - 5, 0.01);
    EXPECT_EQ(j->getState(), "idle");
}

TEST_F(JameelMoves, OnATutorialSectionDjinnAndBarrageRollsPlayThePlainPunch) {
    // Set before the moves are started, since it decides which one is played.
    sides.battleSide.tutorialSection = true;
    for (const char* move : {"djinn-area", "barrage", "djinn-punch"}) {
        Ally* j = show("jameel");
        step();
        j->states->skill(*j, move);
        EXPECT_EQ(j->getState(), "punch") << move;
        auto dj = djinn(*j);
        // The default of true makes a missing field fail the check instead of passing as hidden.
        EXPECT_FALSE(dj.value("showing", true)) << move << ": no djinn in the tutorial";
        runFor(2400);
        EXPECT_EQ(j->getState(), "idle") << move;
        allies->removeAll();
    }
}

// One row for each djinn move: what the probe must report for the companion right after the move
// starts, and when its sound is due.
struct PoseCase {
    const char* move;
    const char* pose;
    double gx, gy;
    bool fxShown, buffsShown;
    // Compared only when fxShown is true, so the zeros in the djinn-buff row are not checked.
    double fxX, fxY;
    const char* djinnSequence;
    const char* sound;
    // In ms from the start of the move; 0 means the sound is already there when the skill call
    // returns.
    double soundAfter;
};

TEST_F(JameelMoves, EachDjinnMoveShowsTheCompanionInItsPoseAndHidesItAfterTheDjinnsSequence) {
    const PoseCase cases[] = {
        {"djinn-punch", "atk1", -50, -30, true, false, 60, -10, "atk1", "alziir-punch", 0},
        {"djinn-area", "atk2", 0, -60, true, false, 0, 0, "atk2", "alziir-area", 0},
        {"djinn-buff", "buff", -60, -60, false, true, 0, 0, "buff", "alziir-buff", 2000},
    };
    // The djinn's sequence ends as its last frame shows: its time less one frame.
    const double djinnTime[] = {1750 - 1750 / 22.0, 2000 - 2000 / 21.0, 1625 - 1625 / 14.0};
    // Walks djinnTime alongside the cases, so both arrays must keep the same order.
    int n = 0;
    for (const auto& c : cases) {
        Ally* j = show("jameel");
        step();
        EXPECT_FALSE(djinn(*j).value("visible", true)) << c.move << ": hidden between moves";
        // Drops sounds from earlier cases, so the counts below belong to this move alone.
        sides.sounds.clear();
        // Taken before the move starts; the djinn's showing time and the late sound are both
        // measured from here.
        const double t0 = now();
        j->states->skill(*j, c.move);
        // Read before any step, so this is the companion as the skill call left it, with the fade
        // still at 0.
        auto d = djinn(*j);
        ASSERT_TRUE(d.is_object()) << c.move;
        EXPECT_TRUE(d["showing"].get<bool>()) << c.move;
        EXPECT_EQ(d["pose"], c.pose);
        EXPECT_EQ(d["sequence"], c.djinnSequence);
        EXPECT_DOUBLE_EQ(d["x"].get<double>(), c.gx) << c.move;
        EXPECT_DOUBLE_EQ(d["y"].get<double>(), c.gy) << c.move;
        EXPECT_DOUBLE_EQ(d["scale"].get<double>(), 0.67);
        EXPECT_EQ(d["fx"]["visible"].get<bool>(), c.fxShown) << c.move;
        if (c.fxShown) {
            EXPECT_DOUBLE_EQ(d["fx"]["x"].get<double>(), c.fxX) << c.move;
            EXPECT_DOUBLE_EQ(d["fx"]["y"].get<double>(), c.fxY) << c.move;
        }
        for (auto& b : d["buffs"]) EXPECT_EQ(b["visible"].get<bool>(), c.buffsShown) << c.move;
        EXPECT_TRUE(j->stats->unaffected) << c.move;
        EXPECT_DOUBLE_EQ(d["alpha"].get<double>(), 0) << c.move << ": fades in";
        const bool soundAtOnce = std::count(sides.sounds.begin(), sides.sounds.end(), c.sound) == 1;
        EXPECT_EQ(soundAtOnce, c.soundAfter == 0) << c.move;
        runFor(520);
        EXPECT_DOUBLE_EQ(djinn(*j)["alpha"].get<double>(), 1) << c.move << ": in after 500 ms";
        // Measured from t0, so the 520 ms already run are included. For djinn-punch one frame is
        // 1750 / 22 = 79.5 ms, which gives about 1670 ms; the 20 ms allow for the end being seen a
        // step late.
        EXPECT_NEAR(runWhileTheDjinnShows(*j, t0, 3000), djinnTime[n], 20) << c.move;
        EXPECT_FALSE(j->stats->unaffected) << c.move << ": affected again when the djinn's sequence ends";
        EXPECT_FALSE(djinn(*j)["showing"].get<bool>());
        // Showing ends with the djinn's sequence, while visible stays true through the 200 ms fade
        // that follows.
        EXPECT_TRUE(djinn(*j)["visible"].get<bool>()) << c.move << ": still fading out";
        runFor(220);
        EXPECT_FALSE(djinn(*j)["visible"].get<bool>()) << c.move << ": gone 200 ms later";
        if (c.soundAfter > 0) {
            // The buff's djinn hides near 1509 ms and 220 ms have passed since, so it is about
            // 1730 ms and the sound at 2000 ms is still to come.
            EXPECT_EQ(std::count(sides.sounds.begin(), sides.sounds.end(), c.sound), 0) << c.move;
            // Runs only the remainder, up to 2020 ms after the start.
            runFor(t0 + c.soundAfter + 20 - now());
            EXPECT_EQ(std::count(sides.sounds.begin(), sides.sounds.end(), c.sound), 1) << c.move << ": 2000 ms after the start";
        }
        // Jameel's own part of the move may outlast the djinn, so he gets time to reach idle.
        runFor(800);
        EXPECT_EQ(j->getState(), "idle") << c.move;
        if (std::string(c.move) == "djinn-buff") {
            EXPECT_TRUE(j->status->is("buffed"));
        }
        allies->removeAll();
        ++n;
    }
}

TEST_F(JameelMoves, TheBlessingsPlayTheirOwnEffectsAtTheirOwnPlaces) {
    Ally* j = show("jameel");
    step();
    j->states->skill(*j, "djinn-buff");
    auto buffs = djinn(*j)["buffs"];
    // Must stop the test on a wrong size: indexing a JSON array past its end would add null
    // entries, and reading a number from those throws.
    ASSERT_EQ(buffs.size(), 4u);
    // In the order the probe lists them, which is not the order of their numbers; each row of
    // positions below belongs to the name at the same index.
    const char* seq[] = {"fx-buff3", "fx-buff4", "fx-buff1", "fx-buff2"};
    const double at[4][2] = {{-15, -20}, {35, -30}, {40, -10}, {80, -20}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(buffs[i]["sequence"], seq[i]) << i;
        EXPECT_DOUBLE_EQ(buffs[i]["x"].get<double>(), at[i][0]) << i;
        EXPECT_DOUBLE_EQ(buffs[i]["y"].get<double>(), at[i][1]) << i;
    }
}

TEST_F(JameelMoves, AHitDuringTheDjinnPunchNeitherStaggersNorPushesButALastHitStillKills) {
    Ally* j = show("jameel");
    step();
    j->states->skill(*j, "djinn-punch");
    // Well inside the roughly 1670 ms the djinn shows, during which Jameel is unaffected.
    runFor(300);
    j->getHit(1);
    EXPECT_EQ(j->getState(), "djinn-punch") << "no hit animation";
    // Far more than his health, to show that being unaffected holds off the stagger but not death.
    j->getHit(1e6);
    EXPECT_EQ(j->getState(), "die");
    EXPECT_TRUE(j->isDead());
}

TEST_F(JameelMoves, PausingFreezesTheCompanionsSpritesAndFadeAndResumingPlaysThemOn) {
    Ally* j = show("jameel");
    step();
    j->states->skill(*j, "djinn-area");
    // Stops inside the 500 ms fade, so alpha lies strictly between 0 and 1 and a fade that ran on
    // would be noticed.
    runFor(200);
    j->pause();
    const double alpha = djinn(*j)["alpha"].get<double>();
    EXPECT_GT(alpha, 0);
    EXPECT_LT(alpha, 1);
    EXPECT_FALSE(djinn(*j)["playing"].get<bool>());
    // Longer than the whole djinn sequence of about 1905 ms, so an unfrozen companion would be
    // hidden by now.
    runFor(3000);
    EXPECT_DOUBLE_EQ(djinn(*j)["alpha"].get<double>(), alpha);
    EXPECT_TRUE(djinn(*j)["showing"].get<bool>()) << "the djinn's sequence did not run on";
    j->resume();
    EXPECT_TRUE(djinn(*j)["playing"].get<bool>());
    // With the 200 ms before the pause this makes 600 ms of running time, past the end of the
    // fade.
    runFor(400);
    EXPECT_DOUBLE_EQ(djinn(*j)["alpha"].get<double>(), 1);
    runFor(2000);
    EXPECT_FALSE(djinn(*j)["showing"].get<bool>());
}

} // namespace
} // namespace combattest
