// Timers and transitions on the virtual clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <tuple>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/Clock.h"
#include "platform/Display.h"
#include "platform/Easing.h"
#include "platform/OwnedClock.h"
#include "platform/Timers.h"
#include "platform/Transitions.h"

using namespace platform;

namespace {

// Drives process-wide timers and transitions through a hand-stepped frame clock, so each test
// decides which frame it is in and checks what has fired or moved by then. Tests start something,
// step frames with runTo or runMs, then compare counts, positions or call lists. Since timers(),
// transitions() and frameClock() are shared by the tests, the fixture empties both lists around
// each one and restarts at frame 0 with 60 frames a second. Larger tests work out their expected
// firings independently, by formula or with a plain model, and compare frame by frame. The last
// part does the same for OwnedClock, which groups timers and transitions under one owner.
class VirtualTime : public ::testing::Test {
protected:
    void SetUp() override {
        // Lists are emptied before the clock goes back to 0, so nothing pending meets a time
        // earlier than the one it was started at.
        timers().cancelAll();
        transitions().cancelAll();
        frameClock().setFps(60);
        frameClock().setFrame(0);
    }
    void TearDown() override {
        // Callbacks left pending hold references to locals of the test body that has just
        // returned, so they have to go before any later update could call them.
        timers().cancelAll();
        transitions().cancelAll();
    }
    // Steps whole frames, as the frame loop does.
    void runTo(long frame) {
        // Visits every frame in between instead of jumping, and does nothing if the clock already
        // stands at or past the target. Timers update before transitions, so a transition started
        // by a timer's callback gets its first update in that same frame.
        for (long f = frameClock().frame() + 1; f <= frame; ++f) {
            frameClock().setFrame(f);
            timers().update(frameClock().nowMs());
            transitions().update(frameClock().nowMs());
        }
    }
    // Rounds to the nearest whole frame, counted from the current one: 83.3 ms gives 4.998 + 0.5,
    // cut to 5 frames, and 16.7 ms gives 1. Times that are not multiples of a frame therefore land
    // slightly before or after what was asked.
    void runMs(double ms) { runTo(frameClock().frame() + static_cast<long>(ms * 60 / 1000 + 0.5)); }
};

TEST_F(VirtualTime, TimerFiresOnceAtItsDelay) {
    int fired = 0;
    // Due at 100 ms, which is frame 6. The first run stops at frame 5 (83.3 ms) and the second
    // adds the one frame that makes it due.
    timers().performWithDelay(100, [&](const TimerEvent& e) { ++fired; EXPECT_EQ(e.count, 1); });
    runMs(83.3);
    EXPECT_EQ(fired, 0);
    runMs(16.7);
    EXPECT_EQ(fired, 1);
    runMs(1000);
    EXPECT_EQ(fired, 1);
    // A one-shot timer must also leave the list, not merely stay silent.
    EXPECT_EQ(timers().activeCount(), 0u);
}

TEST_F(VirtualTime, RepeatingTimerCountsAndStops) {
    std::vector<int> counts;
    // The last argument is the number of iterations; ticks come at 50, 100 and 150 ms (frames 3, 6
    // and 9), and e.count runs from 1.
    timers().performWithDelay(50, [&](const TimerEvent& e) { counts.push_back(e.count); }, 3);
    runMs(1000);
    EXPECT_EQ(counts, (std::vector<int>{1, 2, 3}));
}

TEST_F(VirtualTime, ZeroIterationsRepeatsForEver) {
    int fired = 0;
    auto t = timers().performWithDelay(100, [&](const TimerEvent&) { ++fired; }, 0);
    runMs(1000);
    // 1000 ms is 60 frames and the timer is due every 6th, the last at frame 60 itself, hence 10
    // and not 9.
    EXPECT_EQ(fired, 10);
    timers().cancel(t);
    runMs(1000);
    EXPECT_EQ(fired, 10);
}

TEST_F(VirtualTime, PauseReportsTimeLeftAndResumeKeepsIt) {
    int fired = 0;
    auto t = timers().performWithDelay(1000, [&](const TimerEvent&) { ++fired; });
    runMs(400);
    // 400 ms is exactly 24 frames, so 600 ms remain. The 5000 ms that follow would use that up
    // many times over if a paused timer still aged.
    double left = timers().pause(t);
    EXPECT_NEAR(left, 600, 1);
    runMs(5000);
    EXPECT_EQ(fired, 0);
    timers().resume(t);
    // 583 ms steps 35 frames (583.3 ms), just short of the 600 left; the next 34 ms add 2 frames,
    // and the first of them, the 36th since the resume, reaches 600.
    runMs(583);
    EXPECT_EQ(fired, 0);
    runMs(34);
    EXPECT_EQ(fired, 1);
}

TEST_F(VirtualTime, TimerOfAGoneOwnerIsDropped) {
    int fired = 0;
    auto owner = std::make_shared<int>(1);
    timers().performWithDelay(100, [&](const TimerEvent&) { ++fired; }, 1, owner);
    // The timer was given a shared_ptr but must keep no strong hold on it; otherwise this reset
    // would not end the owner and the timer would fire.
    owner.reset();
    runMs(500);
    EXPECT_EQ(fired, 0);
}

// An owner already gone when its timer is made (a callback made while the owner
// is torn down) must not fire on freed memory; no owner at all runs free.
TEST_F(VirtualTime, ATimerFiresOnlyWhileItsOwnerIsThereOrWhenItHasNone) {
    // An empty weak_ptr and one whose object has died both lock to null, yet the cases below
    // expect opposite results, so the timer has to tell "no owner" from "owner gone" by something
    // other than a failed lock.
    std::weak_ptr<void> goneBefore;
    {
        auto owner = std::make_shared<int>(1);
        goneBefore = owner;
    }
    auto alive = std::make_shared<int>(2);
    const struct {
        const char* what;
        std::weak_ptr<void> owner;
        int fires;
    } cases[] = {
        {"no owner", {}, 1},
        {"an owner there", alive, 1},
        {"an owner gone before the timer was made", goneBefore, 0},
    };
    for (const auto& c : cases) {
        int fired = 0;
        // Each case has its own counter, and 200 ms is twice the delay, so a timer that is going
        // to fire has done so before the counter leaves scope.
        timers().performWithDelay(100, [&fired](const TimerEvent&) { ++fired; }, 1, c.owner);
        runMs(200);
        EXPECT_EQ(fired, c.fires) << c.what;
    }
    EXPECT_EQ(timers().activeCount(), 0u);
}

// Owners are asked lazily; a timer that is not due (paused, or far off) must
// still leave the list soon after its owner, and let go of what it holds.
TEST_F(VirtualTime, TimerOfAGoneOwnerLeavesTheListWhileNotDue) {
    auto held = std::make_shared<int>(7);
    // Watches the value captured by both callbacks. Once the test drops its own pointer, it
    // expires as soon as the last callback is destroyed, which shows whether the timers really
    // released their functions.
    std::weak_ptr<int> watch = held;
    auto owner = std::make_shared<int>(1);
    auto paused = timers().performWithDelay(100, [held](const TimerEvent&) {}, 1, owner);
    timers().performWithDelay(60000, [held](const TimerEvent&) {}, 0, owner);
    timers().pause(paused);
    // The test's handle would itself keep the paused timer and its captured value alive, so it is
    // dropped before the check on the watch.
    paused.reset();
    held.reset();
    runMs(200);
    // Neither the pause nor the far-off due time may remove a timer whose owner lives; the count
    // of 2 rules out a list that shrinks for the wrong reason.
    EXPECT_EQ(timers().activeCount(), 2u); // the owner is still there
    owner.reset();
    runMs(200);
    EXPECT_EQ(timers().activeCount(), 0u);
    EXPECT_TRUE(watch.expired());
}

// A crowd's timers are not all read every update: those far off whose owner
// went must still leave the list, wherever they stand in it, and a timer that
// is due among them fires on time.
TEST_F(VirtualTime, AmongThousandsOfTimersGoneOwnersLeaveAndTheDueOneFires) {
    auto held = std::make_shared<int>(7);
    std::weak_ptr<int> watch = held;
    auto owner = std::make_shared<int>(1);
    auto stays = std::make_shared<int>(2);
    // Odd ones belong to the owner about to go and carry the watched value, even ones to the owner
    // that stays. Interleaving puts the dead between the living along the whole list, and a delay
    // of 600000 ms keeps them far from due.
    for (int i = 0; i < 5000; ++i)
        if (i % 2) timers().performWithDelay(600000, [held](const TimerEvent&) {}, 1, owner);
        else timers().performWithDelay(600000, [](const TimerEvent&) {}, 1, stays);
    int fired = 0;
    // Made last, so it stands behind the whole crowd; 500 ms is frame 30, and frame 29 is only
    // 483.3 ms.
    timers().performWithDelay(500, [&](const TimerEvent&) { ++fired; }, 1, stays);
    held.reset();
    owner.reset();
    runTo(29);
    EXPECT_EQ(fired, 0);
    runTo(30);
    EXPECT_EQ(fired, 1);
    // The 2500 even timers are left: those of the gone owner have dropped out by now, and the due
    // one left after its single tick.
    EXPECT_EQ(timers().activeCount(), 2500u);
    // Leaving the list and destroying the callback are checked apart: the count must be right by
    // frame 30, while the captured values may take until frame 120 to be released.
    runTo(120);
    EXPECT_TRUE(watch.expired()) << "the timers of the gone owner still hold their functions";
}

// Timers that end leave the list from between others: each one left keeps its
// own time, and one made by a callback waits for the next update.
TEST_F(VirtualTime, TimersLeftAfterOthersEndFireAtTheirOwnTimes) {
    std::vector<std::pair<std::string, long>> fired;
    // Records the frame with the name, so one comparison checks order and timing together.
    auto note = [&](const std::string& name) { fired.emplace_back(name, frameClock().frame()); };
    timers().performWithDelay(50, [&](const TimerEvent&) { note("once-50"); });
    timers().performWithDelay(100, [&](const TimerEvent&) { note("every-100"); }, 3);
    TimerHandle cancelled = timers().performWithDelay(50, [&](const TimerEvent&) { note("cancelled"); });
    timers().performWithDelay(200, [&](const TimerEvent&) {
        // The new timer has no delay and so is already due at frame 12, yet it is expected at
        // frame 13: an update does not reach timers made during it.
        note("once-200");
        timers().performWithDelay(0, [&](const TimerEvent&) { note("made-at-200"); });
    });
    timers().performWithDelay(400, [&](const TimerEvent&) { note("once-400"); });
    // Cancelled before the first update, from between timers that stay, so its name must not
    // appear even though its time equals that of "once-50".
    timers().cancel(cancelled);
    runMs(600);
    // 50 ms is frame 3, 100 is 6, 200 is 12 and 400 is 24. At frame 12 two are due, and
    // "every-100" comes first because it was made first.
    const std::vector<std::pair<std::string, long>> expected = {
        {"once-50", 3},   {"every-100", 6},    {"every-100", 12}, {"once-200", 12},
        {"made-at-200", 13}, {"every-100", 18}, {"once-400", 24}};
    EXPECT_EQ(fired, expected);
    EXPECT_EQ(timers().activeCount(), 0u);
}

// A crowd's walk reads only the due times outside the share whose owners it asks:
// each frame, the timers due fire in the order they were made, wherever they
// stand against that share, while those ending leave from between the others.
TEST_F(VirtualTime, ACrowdsDueTimersFireInTheOrderTheyWereMadeEachFrame) {
    constexpr int kTimers = 1500, kFrames = 240;
    auto gone = std::make_shared<int>(0);
    std::vector<std::pair<long, int>> fired, expected;
    for (int k = 0; k < kTimers; ++k) {
        // Delays run from 50 to 650 ms in steps of 50, scattered by the multiplier so that
        // neighbours differ. For k = 1 the delay is 50 * (1 + 7) = 400 ms with 2 iterations,
        // giving frames 24 and 48.
        const double delay = 50.0 * (1 + (k * 7) % 13);
        const int iterations = 1 + k % 4;
        // The shared owner is still alive while the timers are made, so each orphan receives a
        // real owner that dies later, not an empty one.
        const bool orphan = k % 5 == 3; // its owner goes before the first frame
        timers().performWithDelay(delay, [&fired, k](const TimerEvent&) { fired.emplace_back(frameClock().frame(), k); },
                                  iterations, orphan ? std::weak_ptr<void>(gone) : std::weak_ptr<void>());
        if (orphan) continue;
        // Works out each tick without the timers: the first frame whose time reaches it, with a
        // tiny allowance for rounding. The longest run is 4 ticks of 650 ms, 2600 ms or frame 156,
        // so the 240 frames hold them all.
        double at = delay;
        for (int i = 0; i < iterations; ++i, at += delay)
            for (long f = 1; f <= kFrames; ++f)
                if (at <= f * 1000.0 / 60 + 1e-9) {
                    expected.emplace_back(f, k);
                    break;
                }
    }
    gone.reset();
    // Pairs sort by frame and then by k, and k is the order of making, which is just the firing
    // order the test demands.
    std::sort(expected.begin(), expected.end());
    runTo(kFrames);
    // Guards against a vacuous match. Of every 20 timers 16 keep firing, 40 ticks between them, so
    // 1500 timers give 3000.
    ASSERT_GT(expected.size(), 2000u);
    EXPECT_EQ(fired, expected);
}

// A due timer asks the memory ahead for what it reads, step by step, before it fires: each
// step once and in order, and never for a timer that will not fire now, nor once its owner
// is gone (an ahead reads its owner), even when an earlier callback of the frame took it.
TEST_F(VirtualTime, EveryDueTimerTakesEachAheadStepOnceBeforeItFiresAndNoOtherTakesAny) {
    enum class Kind { Due, Later, Paused, Cancelled, OwnerGone, OwnerTakenByAnEarlierOne };
    // Timer 7 is due and comes before timer 40 in the list, so its callback can take away the
    // owner of one that was due when the update began.
    constexpr int kTimers = 60, kTaken = 40, kTaker = 7;
    // One record per ahead call, with the state at the moment of the call, since a check after the
    // frame could no longer tell what was true then.
    struct Asked {
        int timer, step;
        bool fired, ownerThere; // by then
    };
    std::vector<Asked> asked;
    std::vector<bool> fired(kTimers, false);
    std::vector<std::shared_ptr<int>> owners(kTimers);
    // What an ahead call reads. The callback below captures nothing and gets its data through a
    // plain pointer, so each timer needs such a bundle naming its own id.
    struct Of {
        int id;
        std::vector<Asked>* asked;
        const std::vector<bool>* fired;
        const std::vector<std::shared_ptr<int>>* owners;
    };
    std::vector<Of> of;
    std::vector<Kind> kinds;
    for (int k = 0; k < kTimers; ++k) {
        of.push_back({k, &asked, &fired, &owners});
        const int r = k % 7;
        // The taken timer is picked out first: 40 % 7 is 5, which would otherwise make it
        // OwnerGone. Remainders 0, 2 and 6 are the plain due ones.
        kinds.push_back(k == kTaken ? Kind::OwnerTakenByAnEarlierOne
                        : r == 1    ? Kind::Later
                        : r == 3    ? Kind::Paused
                        : r == 4    ? Kind::Cancelled
                        : r == 5    ? Kind::OwnerGone
                                    : Kind::Due);
    }
    // A second loop, because the timers store the address of their entry in the vector; taking
    // addresses while it was still growing could leave them pointing into freed storage.
    for (int k = 0; k < kTimers; ++k) {
        owners[k] = std::make_shared<int>(k);
        auto t = timers().performWithDelay(
            kinds[k] == Kind::Later ? 100 : 10,
            [&, k](const TimerEvent&) {
                fired[k] = true;
                if (k == kTaker) owners[kTaken].reset();
            },
            1, owners[k]);
        t->ahead = [](const void* with, int step) {
            const auto& o = *static_cast<const Of*>(with);
            o.asked->push_back({o.id, step, (*o.fired)[o.id], (*o.owners)[o.id] != nullptr});
        };
        t->aheadOf = &of[k];
        if (kinds[k] == Kind::Paused) timers().pause(t);
        if (kinds[k] == Kind::Cancelled) timers().cancel(t);
    }
    // Owners go after every timer is made and before the first update, so these timers began with
    // a living owner.
    for (int k = 0; k < kTimers; ++k)
        if (kinds[k] == Kind::OwnerGone) owners[k].reset();
    runTo(1);
    std::vector<int> allSteps;
    for (int s = 0; s < Timer::kAheadSteps; ++s) allSteps.push_back(s);
    std::vector<std::string> wrong;
    for (int k = 0; k < kTimers; ++k) {
        // The taken timer counts as not firing here: its owner dies in the same frame, before its
        // turn.
        const bool fires = kinds[k] == Kind::Due;
        EXPECT_EQ(fired[k], fires) << "timer " << k;
        std::vector<int> steps;
        for (const auto& a : asked)
            if (a.timer == k) {
                steps.push_back(a.step);
                if (a.fired) wrong.push_back("timer " + std::to_string(k) + " asked after it fired");
                // Applies to the taken timer as well. It may have had some steps while its owner
                // lived, which is why its step count is left open, but a call after the owner went
                // is an error for it too.
                if (!a.ownerThere) wrong.push_back("timer " + std::to_string(k) + " asked with its owner gone");
            }
        // Comparing whole lists catches a missing, repeated or swapped step alike.
        if (fires && steps != allSteps) wrong.push_back("timer " + std::to_string(k) + " took not every step once, in order");
        if (!fires && kinds[k] != Kind::OwnerTakenByAnEarlierOne && !steps.empty())
            wrong.push_back("timer " + std::to_string(k) + " asked though it does not fire now");
    }
    EXPECT_TRUE(wrong.empty()) << ::testing::PrintToString(wrong);
}

// A plain model of the timers: each update reads every timer made before it, in
// the order made, and fires those due whose owner is still there.
struct ModelTimers {
    // The left field has meaning only while paused; owner is an index into ownerThere, with -1 for
    // none. Zero iterations means the count never ends the timer, so only a cancel does.
    struct Timer {
        double delay = 0, fireAt = 0, left = 0;
        int iterations = 1, count = 0, owner = -1;
        bool paused = false, cancelled = false;
        bool done() const { return cancelled || (iterations > 0 && count >= iterations); }
    };
    std::vector<Timer> all;
    // Holds ids, not timers. The list shrinks as timers end, while the full vector only grows, so
    // an id stays valid and matches the position of the real timer's handle.
    std::vector<size_t> listed;
    std::vector<bool> ownerThere;
    bool cleared = false;
    // Negative delays and iteration counts are brought up to 0, which means due at the next update
    // and repeating without end.
    size_t make(double delay, int iterations, int owner) {
        Timer t;
        t.delay = std::max(0.0, delay);
        t.iterations = std::max(0, iterations);
        t.fireAt = frameClock().nowMs() + t.delay;
        // The real test hands a reset owner over as an empty pointer: no owner.
        t.owner = owner >= 0 && ownerThere[static_cast<size_t>(owner)] ? owner : -1;
        all.push_back(t);
        listed.push_back(all.size() - 1);
        return all.size() - 1;
    }
    void pause(size_t id) {
        auto& t = all[id];
        if (t.done() || t.paused) return;
        t.paused = true;
        // An overdue timer keeps 0 left, not a negative time, so on resuming it is due at the
        // current time and no earlier.
        t.left = std::max(0.0, t.fireAt - frameClock().nowMs());
    }
    void resume(size_t id) {
        auto& t = all[id];
        if (t.done() || !t.paused) return;
        t.paused = false;
        t.fireAt = frameClock().nowMs() + t.left;
    }
    template <class Fire> void update(double now, Fire fire) {
        const size_t n = listed.size();
        cleared = false;
        // The length is taken before the walk, so timers appended by callbacks wait for the next
        // update. The cleared flag has to stop the loop, as a clearing callback empties the very
        // list being indexed.
        for (size_t i = 0; i < n && !cleared; ++i) {
            auto& t = all[listed[i]];
            // Checked at the timer's own turn, so an owner dropped by an earlier callback in this
            // update already counts.
            if (t.owner >= 0 && !ownerThere[static_cast<size_t>(t.owner)]) t.cancelled = true;
            if (t.done() || t.paused || t.fireAt > now + 1e-9) continue;
            ++t.count;
            // The next time is counted from the previous due time, not from now, so lateness does
            // not add up: 16 ms ticks fall due at 16, 32, 48. The small minimum keeps a zero delay
            // moving forward.
            t.fireAt += std::max(t.delay, 1e-6);
            // Count and due time are settled first because the callback may cancel, pause or
            // resume this very timer, and may also make new ones, which can move the vector and
            // leave the reference t dangling. Nothing touches t after the call.
            fire(listed[i], t.count);
        }
        // Ended ones are removed after the walk, so positions do not shift under it, and the rest
        // keep the order they were made in.
        std::erase_if(listed, [&](size_t id) { return all[id].done(); });
    }
};

// Thousands of timers whose callbacks cancel, pause and resume others, make new
// ones and let owners go, one of them clearing every timer: each frame the real
// timers fire what the plain model fires, in the same order.
TEST_F(VirtualTime, TimersFireAsAPlainWalkOfEveryTimerWouldWhateverTheirCallbacksDo) {
    constexpr int kTimers = 3000, kOwners = 40, kFrames = 420, kClearAt = 400;
    std::vector<std::shared_ptr<int>> owners;
    ModelTimers model;
    for (int k = 0; k < kOwners; ++k) owners.push_back(std::make_shared<int>(k));
    model.ownerThere.assign(kOwners, true);
    std::vector<TimerHandle> handles;
    std::vector<std::tuple<long, size_t, int>> fired, expected;
    // What a timer's tick does to the others, the same for both.
    auto act = [](size_t id, int count) { return (id * 2654435761u + static_cast<size_t>(count) * 40503u) % 97; };
    // Declared before it is filled because the two depend on each other: a tick can make new
    // timers, and each new timer calls the tick through this reference.
    std::function<void(size_t, int)> realTick;
    auto makeReal = [&](double delay, int iterations, int owner) {
        // The id is the handle's index, read before the push, so the nth timer made has the same
        // id here and in the model as long as both make them in the same order.
        const size_t id = handles.size();
        handles.push_back(timers().performWithDelay(
            delay, [&realTick, id](const TimerEvent& e) { realTick(id, e.count); }, iterations,
            owner >= 0 ? std::weak_ptr<void>(owners[static_cast<size_t>(owner)]) : std::weak_ptr<void>()));
    };
    auto plan = [](size_t k) {
        // Derived from k alone, so timers made by callbacks match on both sides too. For k = 3 it
        // gives 16 * (1 + 21) = 352 ms, 3 iterations and owner 3; for k = 4, 944 ms, 4 iterations
        // and no owner.
        struct { double delay; int iterations, owner; } p{16.0 * (1 + (k * 37) % 90), static_cast<int>(k % 6),
                                                        k % 3 == 0 ? static_cast<int>(k % kOwners) : -1};
        return p;
    };
    realTick = [&](size_t id, int count) {
        fired.emplace_back(frameClock().frame(), id, count);
        // The target may be the ticking timer itself or one that ended long ago; the handles stay
        // in the vector, so either can still be addressed.
        const size_t a = act(id, count), other = (id * 7 + static_cast<size_t>(count)) % handles.size();
        // At the clearing frame the first firing timer whose id divides by 5 wipes the list, and
        // the remaining due timers of that frame must stay silent.
        if (frameClock().frame() == kClearAt && id % 5 == 0) timers().cancelAll();
        else if (a < 8) timers().cancel(handles[other]);
        else if (a < 16) timers().pause(handles[other]);
        else if (a < 30) timers().resume(handles[other]);
        else if (a < 36) {
            auto p = plan(handles.size());
            makeReal(p.delay, p.iterations, p.owner);
        } else if (a == 36) owners[id % kOwners].reset();
    };
    // Mirrors the real tick branch by branch, ranges included. A change to one without the other
    // shows up as a false mismatch.
    auto modelTick = [&](size_t id, int count) {
        expected.emplace_back(frameClock().frame(), id, count);
        const size_t a = act(id, count), other = (id * 7 + static_cast<size_t>(count)) % model.all.size();
        if (frameClock().frame() == kClearAt && id % 5 == 0) {
            // Ids handed out earlier can still be paused or resumed, so the timers are marked
            // ended as well as unlisted.
            for (auto& t : model.all) t.cancelled = true;
            model.listed.clear();
            model.cleared = true;
        } else if (a < 8) model.all[other].cancelled = true;
        else if (a < 16) model.pause(other);
        else if (a < 30) model.resume(other);
        else if (a < 36) {
            auto p = plan(model.all.size());
            model.make(p.delay, p.iterations, p.owner);
        } else if (a == 36) model.ownerThere[id % kOwners] = false;
    };
    for (size_t k = 0; k < kTimers; ++k) {
        auto p = plan(k);
        makeReal(p.delay, p.iterations, p.owner);
        model.make(p.delay, p.iterations, p.owner);
    }
    for (long f = 1; f <= kFrames; ++f) {
        frameClock().setFrame(f);
        timers().update(frameClock().nowMs());
        model.update(frameClock().nowMs(), modelTick);
        // The full histories are compared after each frame, so a failure names the frame in which
        // the two first part, before later differences pile up.
        if (fired != expected) {
            // The form with both end positions also copes with lists of different length;
            // whichever ran out is shown as "nothing".
            const auto at = std::mismatch(fired.begin(), fired.end(), expected.begin(), expected.end());
            const auto show = [](auto it, auto end) {
                return it == end ? std::string("nothing")
                                 : std::to_string(std::get<1>(*it)) + " tick " + std::to_string(std::get<2>(*it));
            };
            FAIL() << "frame " << f << ": fired " << show(at.first, fired.end()) << " where the model fires "
                   << show(at.second, expected.end());
        }
    }
    ASSERT_GT(expected.size(), 5000u);
    EXPECT_EQ(std::get<0>(expected.back()), kClearAt) << "the clearing tick came, and nothing fired after it";
}

// Each set of timers walks with lists of its own: one updated from a callback of
// another leaves the outer walk's due and ended timers as they were.
TEST_F(VirtualTime, TimersUpdatedFromAnotherSetsCallbackLeaveThatWalkWhole) {
    Timers inner;
    std::vector<std::string> fired;
    timers().performWithDelay(500, [&](const TimerEvent&) { fired.push_back("outer-late"); });
    timers().performWithDelay(10, [&](const TimerEvent& e) {
        fired.push_back("outer-1");
        // Runs a whole second walk in the middle of the outer one. The inner timers have no delay
        // and are due at once, so all five must appear between "outer-1" and "outer-2".
        inner.update(e.time);
    });
    timers().performWithDelay(10, [&](const TimerEvent&) { fired.push_back("outer-2"); });
    for (int k = 0; k < 5; ++k)
        inner.performWithDelay(0, [&, k](const TimerEvent&) { fired.push_back("inner-" + std::to_string(k)); });
    runMs(100);
    // Losing the outer walk's place would show as a missing or repeated "outer-2", or as
    // "outer-late" fired before its time.
    const std::vector<std::string> expected = {"outer-1", "inner-0", "inner-1", "inner-2",
                                               "inner-3", "inner-4", "outer-2"};
    EXPECT_EQ(fired, expected);
    EXPECT_EQ(inner.activeCount(), 0u);
    EXPECT_EQ(timers().activeCount(), 1u) << "the late one is still waiting";
    runMs(500);
    EXPECT_EQ(fired.back(), "outer-late");
    EXPECT_EQ(timers().activeCount(), 0u);
}

TEST_F(VirtualTime, CallbackMayCancelItsOwnTimer) {
    int fired = 0;
    TimerHandle t;
    // The handle is captured by reference and is still empty when the lambda is made; it is filled
    // when the call returns, before any update can run the callback. With endless iterations, the
    // cancel alone keeps the count at 1.
    t = timers().performWithDelay(10, [&](const TimerEvent&) { ++fired; timers().cancel(t); }, 0);
    runMs(500);
    EXPECT_EQ(fired, 1);
}

TEST_F(VirtualTime, TransitionReachesItsTargetAndCompletesOnce) {
    auto r = newRect(nullptr, 0, 0, 10, 10);
    r->alpha = 0;
    int done = 0;
    TransitionParams p;
    p.to.set("alpha", 1);
    p.to.set("x", 100);
    p.time = 1000;
    p.onComplete = [&](DisplayObject*) { ++done; };
    transitions().to(r, p);
    runMs(500);
    // Half of 1000 ms with no easing named, so x stands half-way from 0 to 100.
    EXPECT_NEAR(r->x, 50, 1);
    runMs(500);
    // The end value is demanded exactly, unlike the half-way one, so the last step has to land on
    // the target itself.
    EXPECT_DOUBLE_EQ(r->x, 100);
    EXPECT_DOUBLE_EQ(r->alpha, 1);
    // Runs on past the end, since a transition that stayed listed would call its completion again.
    runMs(500);
    EXPECT_EQ(done, 1);
}

TEST_F(VirtualTime, TransitionDelayAndEasing) {
    auto r = newRect(nullptr, 0, 0, 10, 10);
    TransitionParams p;
    p.to.set("x", 100);
    p.time = 1000;
    p.delay = 1000;
    p.easing = "inQuad";
    transitions().to(r, p);
    runMs(1000);
    // The delay has just run out, so progress is 0 and the object has not left its start.
    EXPECT_DOUBLE_EQ(r->x, 0);
    runMs(500);
    EXPECT_NEAR(r->x, 25, 1.5); // half-way through an ease-in is a quarter of the way
}

// Properties moved alongside by an easing of their own stand, each frame, where
// a transition of their own would put them, and the one end comes in the frame
// the later of the two would end; a property asked twice stays with the first.
TEST_F(VirtualTime, PropertiesAlongsideMoveEachFrameAsTheirOwnTransitionWould) {
    struct Case {
        const char* easing;
        const char* alongsideEasing;
        bool delta, from, sameProperty;
        int iterations;
    };
    const Case cases[] = {
        {"outQuad", "linear", false, false, false, 1}, {"inQuad", "linear", false, false, false, 1},
        {"linear", "inExpo", true, false, false, 1},   {"inOutBack", "outBounce", false, true, false, 1},
        {"outQuad", "inQuad", false, false, true, 1},  {"linear", "outExpo", false, false, false, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.easing) + " / " + c.alongsideEasing);
        timers().cancelAll();
        transitions().cancelAll();
        // The clock is rewound for each case so that frame numbers in the loop below count from
        // the start of the transitions.
        frameClock().setFrame(0);
        auto one = newRect(nullptr, 3, 4, 10, 10), two = newRect(nullptr, 3, 4, 10, 10);
        one->alpha = two->alpha = 0.5;
        int oneDone = 0, twoDone = 0;
        auto params = [&](PropertyTargets to, const char* easing, int* done) {
            // Runs 700 ms after a delay of 50, so one pass ends at 750 ms, frame 45, and three
            // passes at 2150 ms, frame 129. Both lie inside the loop's 70 and 190 frames.
            TransitionParams p = tweenParams(std::move(to), 700, 50, easing);
            p.delta = c.delta;
            p.iterations = c.iterations;
            if (done) p.onComplete = [done](DisplayObject*) { ++*done; };
            return p;
        };
        auto start = [&](const DisplayPtr& target, TransitionParams p) {
            return c.from ? transitions().from(target, std::move(p)) : transitions().to(target, std::move(p));
        };
        auto both = params({{"y", 90}, {"xScale", 2}}, c.easing, &oneDone);
        both.alongside = {{"x", -40}, {"alpha", 0.1}};
        // The main targets already hold y, so this 500 must have no effect: the other object is
        // moved to 90 alone.
        if (c.sameProperty) both.alongside.set("y", 500);
        both.alongsideEasing = c.alongsideEasing;
        start(one, std::move(both));
        start(two, params({{"y", 90}, {"xScale", 2}}, c.easing, nullptr));
        // The second object gets two separate transitions, one for each easing; one completion
        // callback between them is enough, as both run for the same time.
        start(two, params({{"x", -40}, {"alpha", 0.1}}, c.alongsideEasing, &twoDone));
        bool moved = false;
        for (long f = 1; f <= 60 * c.iterations + 10; ++f) {
            runTo(f);
            // Two objects that both stood still would agree in every comparison, so some movement
            // away from the starting x is required too.
            moved = moved || one->x != 3;
            // Compared for exact equality, not nearness: both ways must do the same arithmetic,
            // down to the last bit.
            ASSERT_EQ(one->x, two->x) << "frame " << f;
            ASSERT_EQ(one->y, two->y) << "frame " << f;
            ASSERT_EQ(one->xScale, two->xScale) << "frame " << f;
            ASSERT_EQ(one->alpha, two->alpha) << "frame " << f;
            ASSERT_EQ(oneDone, twoDone) << "frame " << f;
        }
        EXPECT_EQ(oneDone, 1);
        EXPECT_TRUE(moved) << "the alongside properties moved";
    }
}

// Every property, moved by the transition's easing or alongside by its own,
// stands each frame exactly where from + (to - from) * easing(progress) puts
// it (alpha kept within 0..1); a repeating one starts each pass from where it
// began; the start comes once before the one end, in the frame the last pass ends.
TEST_F(VirtualTime, EachPropertyStandsEveryFrameWhereItsEasingPutsIt) {
    struct Case {
        const char* property;
        const char* easing;
        double to;
        bool delta, alongside;
        int iterations;
    };
    const Case cases[] = {
        {"x", "outQuad", 50, false, false, 1},         {"y", "inExpo", -30, true, false, 1},
        {"xScale", "inOutBack", 2, false, false, 2},   {"yScale", "outBounce", 0.5, false, true, 1},
        {"rotation", "inOutSine", 90, true, false, 1}, {"alpha", "outBack", 1, false, false, 1},
        {"alpha", "inBack", 0, false, true, 1},        {"width", "inCubic", 80, false, false, 1},
        {"height", "outElastic", 5, false, true, 1},   {"anchorX", "linear", 1, false, false, 3},
        {"anchorY", "inOutExpo", 0, false, false, 1},  {"strokeWidth", "outCirc", 4, false, false, 1},
        {"filterAmount", "linear", 1.2, false, true, 1}, {"fillR", "inQuad", 0, false, false, 1},
        {"fillG", "outQuart", 0.2, true, false, 1},    {"fillB", "continuousLoop", 0, false, false, 2},
    };
    // The delay ends at frame 3 and one pass at 450 ms, frame 27, so a single pass is expected to
    // log "start 3" and "end 27". Two passes end at frame 51 and three at frame 75.
    constexpr double kTime = 400, kDelay = 50;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.property) + " " + c.easing);
        transitions().cancelAll();
        frameClock().setFrame(0);
        auto r = newRect(nullptr, 3, 4, 10, 20);
        r->alpha = 0.5;
        r->strokeWidth = 1;
        r->filterAmount = 0.3;
        r->fill = {0.25, 0.5, 0.75, 1};
        const DisplayProperty prop = *displayPropertyNamed(c.property);
        // With delta the given value is an offset from the start: y begins at 4, so -30 means a
        // target of -26.
        const double from = readProperty(*r, prop), to = c.delta ? from + c.to : c.to;
        std::vector<std::string> calls;
        // For an alongside case the main targets stay empty and the main easing is linear, so a
        // property moved by the wrong easing would be caught.
        TransitionParams p = tweenParams({}, kTime, kDelay, c.alongside ? "linear" : c.easing);
        (c.alongside ? p.alongside : p.to).set(c.property, c.to);
        p.alongsideEasing = c.easing;
        p.delta = c.delta;
        p.iterations = c.iterations;
        p.onStart = [&](DisplayObject*) { calls.push_back("start " + std::to_string(frameClock().frame())); };
        p.onComplete = [&](DisplayObject*) { calls.push_back("end " + std::to_string(frameClock().frame())); };
        transitions().to(r, std::move(p));

        const EasingFn easing = easingByName(c.easing);
        double startAt = kDelay;
        int pass = 0;
        long startFrame = 0, endFrame = 0;
        double expected = from;
        for (long f = 1; f <= static_cast<long>((kDelay + kTime * c.iterations) * 60 / 1000) + 3; ++f) {
            runTo(f);
            const double now = frameClock().nowMs();
            // Computes the position afresh from the clock. For x with outQuad at frame 15, 250 ms,
            // progress is 200 / 400 = 0.5, the easing gives 0.75 and x is 3 + 47 * 0.75 = 38.25.
            if (pass < c.iterations && now + 1e-9 >= startAt) {
                if (!startFrame) startFrame = f;
                const double progress = std::clamp((now - startAt) / kTime, 0.0, 1.0);
                // At the end the factor is exactly 1 without asking the easing, so the target is
                // reached whatever the shape returns there.
                const double e = progress >= 1 ? 1 : easing(progress);
                expected = from + (to - from) * e;
                // A pass that ends with another to come shows the starting value in that same
                // frame, not the target. The next start moves on by the pass length, not to the
                // current time, so passes do not drift.
                if (progress >= 1 && ++pass < c.iterations) {
                    startAt += kTime;
                    expected = from;
                } else if (progress >= 1) {
                    endFrame = f;
                }
            }
            // Back and elastic shapes overshoot: outBack carries alpha beyond its target of 1. The
            // computed value is left unclamped and only what is shown is limited, for alpha alone.
            const double shown = prop == DisplayProperty::Alpha ? std::clamp(expected, 0.0, 1.0) : expected;
            ASSERT_EQ(readProperty(*r, prop), shown) << "frame " << f;
        }
        // Both begin as 0, meaning not reached yet, so this also fails if the end frame was never
        // found.
        ASSERT_GT(endFrame, startFrame);
        EXPECT_EQ(calls, (std::vector<std::string>{"start " + std::to_string(startFrame), "end " + std::to_string(endFrame)}));
        EXPECT_EQ(transitions().activeCount(), 0u);
    }
}

TEST_F(VirtualTime, TransitionOnRemovedObjectIsDroppedWithoutCallback) {
    int done = 0;
    {
        // The group and the test's own pointer both go at the end of the block, after the object
        // has been removed from its parent and before the first update.
        auto g = newGroup(nullptr);
        auto r = newRect(g.get(), 0, 0, 10, 10);
        TransitionParams p;
        p.to.set("x", 100);
        p.time = 100;
        p.onComplete = [&](DisplayObject*) { ++done; };
        transitions().to(r, p);
        r->removeSelf();
    }
    runMs(500);
    EXPECT_EQ(done, 0);
    EXPECT_EQ(transitions().activeCount(), 0u);
}

TEST_F(VirtualTime, TransitionPauseByTagAndCancelByTarget) {
    auto a = newRect(nullptr, 0, 0, 10, 10);
    auto b = newRect(nullptr, 0, 0, 10, 10);
    TransitionParams p;
    p.to.set("x", 100);
    p.time = 1000;
    p.tag = "field";
    transitions().to(a, p);
    transitions().to(b, p);
    runMs(500);
    // The tag stops both transitions at once, half-way at about x = 50.
    transitions().pause("field");
    double ax = a->x;
    runMs(2000);
    EXPECT_DOUBLE_EQ(a->x, ax);
    // Cancelled while paused, so the resume by tag that follows must not bring it back; b stays
    // near 50 while a covers its remaining half.
    transitions().cancelTarget(b.get());
    transitions().resume("field");
    runMs(500);
    EXPECT_DOUBLE_EQ(a->x, 100);
    EXPECT_LT(b->x, 100);
}

TEST_F(VirtualTime, FromSetsStartValuesAndReturns) {
    auto r = newRect(nullptr, 40, 0, 10, 10);
    TransitionParams p;
    p.to.set("x", 0);
    p.time = 100;
    transitions().from(r, p);
    // Checked before any frame is stepped: from puts the object at the given value at once and
    // takes the value it had, 40, as the place to return to.
    EXPECT_DOUBLE_EQ(r->x, 0);
    runMs(200);
    EXPECT_DOUBLE_EQ(r->x, 40);
}

TEST(PropertyTargets, OnePropertyOnceInNameOrderAndNoUnknownName) {
    using P = DisplayProperty;
    // Targets are given in a scrambled order and held lists what iterating must yield. Names
    // compare letter by letter, so "fillR" stands before "filterAmount" and "x" before "xScale".
    struct Case {
        const char* what;
        PropertyTargets targets;
        std::vector<std::pair<P, double>> held;
    } cases[] = {
        {"in the order of the names", {{"y", 1}, {"x", 2}, {"alpha", 3}}, {{P::Alpha, 3}, {P::X, 2}, {P::Y, 1}}},
        {"width before xScale", {{"xScale", 1}, {"x", 3}, {"width", 2}}, {{P::Width, 2}, {P::X, 3}, {P::XScale, 1}}},
        {"the first of a repeated name", {{"x", 1}, {"x", 2}}, {{P::X, 1}}},
        {"no such property", {{"colour", 1}, {"x", 2}}, {{P::X, 2}}},
        {"nothing", {}, {}},
        // Named in the code: the same order and the same first of a repeat.
        {"in the order of the names, by enum", {{P::Y, 1}, {P::X, 2}, {P::Alpha, 3}}, {{P::Alpha, 3}, {P::X, 2}, {P::Y, 1}}},
        {"width before xScale, by enum", {{P::XScale, 1}, {P::X, 3}, {P::Width, 2}}, {{P::Width, 2}, {P::X, 3}, {P::XScale, 1}}},
        {"fills before the filter, by enum", {{P::FilterAmount, 1}, {P::FillR, 2}, {P::FillB, 3}},
         {{P::FillB, 3}, {P::FillR, 2}, {P::FilterAmount, 1}}},
        {"the first of a repeat, by enum", {{P::X, 1}, {P::X, 2}}, {{P::X, 1}}},
    };
    for (auto& c : cases) {
        std::vector<std::pair<P, double>> held;
        for (const auto& [p, v] : c.targets) held.emplace_back(p, v);
        EXPECT_EQ(held, c.held) << c.what;
    }
    PropertyTargets t{{"x", 1}};
    // Repeats are treated differently here: in a braced list the first value wins, while set
    // replaces the value held, so x goes from 1 to 5.
    t.set("x", 5);
    t.set("alpha", 2);
    // An unknown name is ignored by set just as it is in a braced list.
    t.set("colour", 3);
    std::vector<std::pair<P, double>> held;
    for (const auto& [p, v] : t) held.emplace_back(p, v);
    EXPECT_EQ(held, (std::vector<std::pair<P, double>>{{P::Alpha, 2}, {P::X, 5}})) << "set overwrites or adds in order";
}

TEST(Easing, EndpointsAndKnownShapes) {
    for (const char* name : {"linear", "inQuad", "outQuad", "inOutQuad", "outInQuad", "inCubic", "outCubic",
                             "inQuart", "outQuart", "inOutQuart", "inExpo", "outExpo", "inOutExpo", "inSine",
                             "outSine", "inCirc", "outCirc", "inBack", "outBack", "inElastic", "outElastic",
                             "inBounce", "outBounce", "inOutBounce"}) {
        EXPECT_TRUE(isKnownEasing(name)) << name;
        auto f = easingByName(name);
        // Whatever the shape does in between, it must begin at 0 and end at 1, or a property would
        // jump at the start or finish; elastic and back shapes may leave that range on the way.
        EXPECT_NEAR(f(0), 0, 1e-9) << name;
        EXPECT_NEAR(f(1), 1, 1e-9) << name;
    }
    EXPECT_DOUBLE_EQ(easingByName("inQuad")(0.5), 0.25);
    EXPECT_DOUBLE_EQ(easingByName("outQuad")(0.5), 0.75);
    EXPECT_DOUBLE_EQ(easingByName("easing.inQuad")(0.5), 0.25);
    EXPECT_DOUBLE_EQ(easingByName("inOutQuad")(0.5), 0.5);
    // 0.5 to the fourth power is 0.0625.
    EXPECT_NEAR(easingByName("inQuart")(0.5), 0.0625, 1e-12);
    EXPECT_FALSE(isKnownEasing("wobble"));
    EXPECT_DOUBLE_EQ(easingByName("wobble")(0.3), 0.3); // unknown names are linear
}

// Every easing the game names is found as itself, with its prefix or without,
// and a name near one (its case, a letter more or less) is the linear one.
TEST(Easing, EachNameFindsItsOwnShape) {
    const std::vector<std::string> names = {
        "linear", "inQuad", "outQuad", "inOutQuad", "outInQuad", "inCubic", "outCubic", "inOutCubic", "outInCubic",
        "inQuart", "outQuart", "inOutQuart", "outInQuart", "inQuint", "outQuint", "inOutQuint", "outInQuint",
        "inSine", "outSine", "inOutSine", "outInSine", "inExpo", "outExpo", "inOutExpo", "outInExpo", "inCirc",
        "outCirc", "inOutCirc", "outInCirc", "inBack", "outBack", "inOutBack", "outInBack", "inElastic",
        "outElastic", "inOutElastic", "outInElastic", "inBounce", "outBounce", "inOutBounce", "outInBounce",
        "continuousLoop"};
    // Keyed on the function itself, so two names that lead to the same one show up as a failed
    // insert. That catches an entry wired to its neighbour's shape, which endpoint checks cannot
    // see.
    std::set<EasingFn> shapes;
    for (const auto& name : names) {
        const EasingFn f = easingByName(name);
        EXPECT_TRUE(shapes.insert(f).second) << name << " finds the shape of another name";
        EXPECT_EQ(easingByName("easing." + name), f) << name;
        // Near misses for "inQuad" are "inQuadx", "inQua" and "InQuad"; the bare prefix leaves an
        // empty name behind it.
        for (const std::string& near : {name + "x", name.substr(0, name.size() - 1), "In" + name.substr(2), std::string("easing.")}) {
            // Skips a near miss that happens to be a real name, so the list can grow without this
            // check turning against it.
            if (std::find(names.begin(), names.end(), near) != names.end()) continue;
            EXPECT_EQ(easingByName(near), easingByName("linear")) << near;
        }
    }
    EXPECT_EQ(easingByName(""), easingByName("linear"));
}

// ---- an owner's clock ------------------------------------------------------------------------

TEST_F(VirtualTime, OwnedClockFreezesOnlyWhatItStartedAndResumesWithTheTimeLeft) {
    OwnedClock clock;
    int mine = 0, other = 0;
    clock.after(500, [&](const TimerEvent&) { ++mine; });
    // A control on the shared list, outside the owned clock: it must fire while the clock is
    // paused, which shows the pause reaches no further than what the clock started.
    timers().performWithDelay(500, [&](const TimerEvent&) { ++other; });
    auto box = newRect(nullptr, 0, 0, 10, 10);
    box->x = 0;
    clock.tween(box, {{"x", 100}}, 1000);
    runMs(250);
    // At 250 ms the timer has 250 left and the box stands at about 25.
    clock.pause();
    runMs(2000);
    EXPECT_EQ(mine, 0);
    EXPECT_EQ(other, 1);
    EXPECT_NEAR(box->x, 25, 2);
    clock.resume();
    // 200 of the remaining 250 ms pass without a tick; the next 100 ms take it over the line.
    runMs(200);
    EXPECT_EQ(mine, 0);
    runMs(100);
    EXPECT_EQ(mine, 1);
    runMs(1000);
    EXPECT_DOUBLE_EQ(box->x, 100);
    // What ended by itself must no longer count as running.
    EXPECT_EQ(clock.running(), 0u);
}

TEST_F(VirtualTime, OwnedClockStartsPausedWhilePausedAndCancelsEverythingWhenGone) {
    int fired = 0;
    {
        OwnedClock clock;
        clock.pause();
        // Started while paused, so its full 100 ms are still to come when the clock resumes,
        // however long that takes.
        clock.after(100, [&](const TimerEvent&) { ++fired; });
        runMs(500);
        EXPECT_EQ(fired, 0);
        clock.resume();
        runMs(100);
        EXPECT_EQ(fired, 1);
        // Repeats without end, so the destruction of the clock at the closing brace is the one
        // thing that can stop it; the counter outlives the block to show it did.
        clock.after(100, [&](const TimerEvent&) { ++fired; }, 0);
    }
    runMs(1000);
    EXPECT_EQ(fired, 1);
}

// A looping bob picks each leg in its end callback and runs the same transition
// again: no new one is made, it keeps its owner clock, and one that ended
// earlier rejoins the list.
TEST_F(VirtualTime, AgainRunsTheSameTransitionToANewValueFromWhereItStands) {
    OwnedClock clock;
    auto box = newRect(nullptr, 0, 0, 10, 10);
    box->x = 0;
    int legs = 0;
    TransitionHandle h;
    h = clock.tween(box, {{"x", 10}}, 500, 0, "linear", [&](DisplayObject*) {
        // Legs alternate by parity: after the first end the box goes back to 0, after the second
        // to 10 again, and the third starts nothing. The handle is captured by reference, as it is
        // filled only once tween returns.
        if (++legs < 3) clock.again(h, legs % 2 ? 0 : 10, 500);
    });
    // Kept to show at the end that the handle still leads to the same object, not to a new one
    // made for each leg.
    const Transition* first = h.get();
    // Time to run, then the x and leg count expected after it. Each leg takes 500 ms, so the steps
    // of 250 stop once in the middle, at 5, and once at the turn, where the end value shows in the
    // same frame as the new leg is started.
    struct Step {
        double ms, x;
        int legs;
    } steps[] = {{500, 10, 1}, {250, 5, 1}, {250, 0, 2}, {250, 5, 2}, {250, 10, 3}, {500, 10, 3}};
    for (auto& s : steps) {
        runMs(s.ms);
        EXPECT_NEAR(box->x, s.x, 1e-9) << frameClock().nowMs();
        EXPECT_EQ(legs, s.legs) << frameClock().nowMs();
        EXPECT_EQ(transitions().activeCount(), legs < 3 ? 1u : 0u) << frameClock().nowMs();
    }
    EXPECT_EQ(h.get(), first);

    // Moves from where the box stands, 10, so after 200 of 400 ms x is 10 + 30 * 0.5 = 25. The
    // pause in between must hold the restarted transition, which shows it is still under its
    // clock.
    clock.again(h, 40, 400); // ended a while ago
    EXPECT_EQ(clock.running(), 1u);
    clock.pause();
    runMs(1000);
    EXPECT_DOUBLE_EQ(box->x, 10);
    clock.resume();
    runMs(200);
    EXPECT_NEAR(box->x, 25, 1e-9);
    runMs(200);
    EXPECT_DOUBLE_EQ(box->x, 40);
    // The end callback survived the rerun and was called once more; with legs at 4 it starts no
    // further leg.
    EXPECT_EQ(legs, 4);

    clock.again(h, 0, 100);
    // A transition that ran to its end can be run again, one that was cancelled cannot, so the
    // second call leaves the box at 40.
    transitions().cancel(h);
    clock.again(h, 0, 100);
    runMs(200);
    EXPECT_DOUBLE_EQ(box->x, 40) << "a cancelled one stays ended";
}

} // namespace
