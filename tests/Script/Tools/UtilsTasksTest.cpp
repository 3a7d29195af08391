/*
 * Runs cooperative tasks through their whole life: runCoroutine starts a function at once, wait
 * and waitSignal park it, and a timer update or checkSignal lets it go on. Tasks, timers, frame
 * clock and log are shared by the process, so the fixture clears them before each test and ends
 * leftover tasks after it. Time moves only when a test calls toFrame or framesUntil. Tests mostly
 * note events in `seen` and compare their order, or look for failures in the error log.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Script/Tools/Utils.h"
#include "platform/Clock.h"
#include "platform/Log.h"
#include "platform/Timers.h"

namespace Utils = Script::Tools::Utils;
using platform::frameClock;
using platform::timers;

namespace {

// Sets a flag when destroyed: shows that a task's stack was unwound.
struct Unwound {
    // Points at a variable of the test, which must outlive the task: the write comes when the
    // task's stack goes, possibly long after runCoroutine has returned.
    bool* flag;
    ~Unwound() { *flag = true; }
};

class Tasks : public ::testing::Test {
protected:
    // Starting at frame 0 with 60 fps lets the tests turn frames into time directly: frame n is n
    // * 1000 / 60 ms.
    void SetUp() override {
        Utils::destroyAllTasks();
        timers().cancelAll();
        frameClock().setFps(60);
        frameClock().setFrame(0);
        platform::log().clear();
    }
    // Ends tasks a test left parked, such as one that waits in an endless loop. This runs before
    // the fixture's members are destroyed, so no task outlives the `seen` it refers to.
    void TearDown() override {
        Utils::destroyAllTasks();
        timers().cancelAll();
        EXPECT_EQ(Utils::liveTaskCount(), 0u);
    }
    // At 60 fps, 60 frames are exactly one second.
    void toFrame(int64_t frame) {
        // The clock must move first, because the timers are updated to the time read back from it.
        frameClock().setFrame(frame);
        timers().update(frameClock().nowMs());
    }
    // Steps through each frame instead of jumping, so the timers are updated as in a running game.
    // It does nothing when `last` is not ahead of the current frame.
    void framesUntil(int64_t last) {
        for (int64_t f = frameClock().frame() + 1; f <= last; ++f) toFrame(f);
    }
    std::vector<std::string> errorLines() const {
        std::vector<std::string> out;
        for (auto& l : platform::log().lines())
            if (l.level == platform::LogLevel::Error) out.push_back(l.message);
        return out;
    }
    // Events in the order they happened, written by tasks and test bodies alike.
    std::vector<std::string> seen;
};

TEST_F(Tasks, RunsAtOnceUpToTheFirstWaitThenResumesOnTheTimer) {
    EXPECT_FALSE(Utils::isInCoroutine());
    bool ok = Utils::runCoroutine([&] {
        seen.push_back(Utils::isInCoroutine() ? "in task" : "outside");
        Utils::wait(1000);
        seen.push_back("after wait");
    });
    EXPECT_TRUE(ok);
    // The first part has already run when runCoroutine returns; true means it parked or finished
    // without an error.
    EXPECT_EQ(seen, (std::vector<std::string>{"in task"}));
    EXPECT_EQ(Utils::waitingOnTimeCount(), 1u);
    // Frame 59 is about 983 ms, still short of the 1000 ms wait that frame 60 meets exactly.
    framesUntil(59);
    EXPECT_EQ(seen.size(), 1u);
    toFrame(60);
    EXPECT_EQ(seen.back(), "after wait");
    EXPECT_EQ(Utils::waitingOnTimeCount(), 0u);
    EXPECT_EQ(Utils::liveTaskCount(), 0u);
}

TEST_F(Tasks, WaitingOutsideATaskRaisesInTheCaller) {
    // The unary plus turns both lambdas into plain function pointers. Without it they would have
    // different types and could not stand in one list.
    for (auto call : {+[] { Utils::wait(10); }, +[] { Utils::waitSignal("x"); }}) {
        try {
            call();
            FAIL() << "no error";
        } catch (const Utils::MainThreadWaitError& e) {
            EXPECT_STREQ(e.what(), "The main thread can not wait!");
        }
    }
    // A refused wait must leave no entry behind, or a later timer or signal would try to resume a
    // task that does not exist.
    EXPECT_EQ(Utils::waitingOnTimeCount() + Utils::waitingOnSignalCount(), 0u);
}

TEST_F(Tasks, AnErrorOnTheFirstRunIsLoggedOnceAndTheTaskDropped) {
    bool unwound = false;
    bool ok = Utils::runCoroutine([&] {
        Unwound guard{&unwound};
        throw std::runtime_error("boom");
    });
    // The exception ends at the task's boundary: the starter gets false and the log gets the text
    // of what().
    EXPECT_FALSE(ok);
    EXPECT_TRUE(unwound);
    EXPECT_EQ(errorLines(), (std::vector<std::string>{"There is error on coroutine: false boom"}));
    EXPECT_EQ(Utils::liveTaskCount(), 0u);
}

TEST_F(Tasks, AnErrorAfterAResumeNeverReachesTheReleasingCode) {
    Utils::runCoroutine([&] {
        Utils::waitSignal("read-map");
        throw std::runtime_error("late");
    });
    Utils::runCoroutine([&] {
        Utils::wait(100);
        throw std::logic_error("on timer");
    });
    // The task throws while checkSignal is running it, so without a boundary around the resumed
    // part the error would come out of this call.
    EXPECT_NO_THROW(Utils::checkSignal("read-map"));
    // Frame 6 is 100 ms, when the second task's wait ends and it throws from within the timer
    // update.
    EXPECT_NO_THROW(framesUntil(6));
    EXPECT_EQ(errorLines(), (std::vector<std::string>{"There is error on coroutine: false late",
                                                      "There is error on coroutine: false on timer"}));
    EXPECT_EQ(Utils::liveTaskCount(), 0u);
}

TEST_F(Tasks, WaitingOutsideATaskFromInsideOneIsCaughtAtItsBoundary) {
    // The error text is the same whichever side raises it.
    EXPECT_FALSE(Utils::runCoroutine([] { throw Utils::MainThreadWaitError(); }));
    EXPECT_EQ(errorLines().at(0), "There is error on coroutine: false The main thread can not wait!");
}

TEST_F(Tasks, ASignalIsNotRemembered) {
    // Nobody waits yet, so this call releases nothing and must not let the later wait pass
    // straight through.
    Utils::checkSignal("x");
    Utils::runCoroutine([&] {
        Utils::waitSignal("x");
        seen.push_back("released");
    });
    EXPECT_TRUE(Utils::isWaitingSignal("x"));
    EXPECT_TRUE(seen.empty());
    Utils::checkSignal("x");
    EXPECT_EQ(seen, (std::vector<std::string>{"released"}));
    EXPECT_FALSE(Utils::isWaitingSignal("x"));
}

TEST_F(Tasks, ReleasedTaskRunsInsideCheckSignal) {
    Utils::runCoroutine([&] {
        Utils::waitSignal("new-game-finished");
        seen.push_back("task step");
        Utils::wait(50);
        seen.push_back("task end");
    });
    seen.push_back("before");
    Utils::checkSignal("new-game-finished");
    seen.push_back("after");
    // "task end" is missing because checkSignal returns as soon as the task parks again in its 50
    // ms wait, and the clock does not move here.
    EXPECT_EQ(seen, (std::vector<std::string>{"before", "task step", "after"}));
}

TEST_F(Tasks, ANewerWaiterReplacesTheOlderWhichIsUnwound) {
    bool firstUnwound = false;
    Utils::runCoroutine([&] {
        Unwound guard{&firstUnwound};
        Utils::waitSignal("x");
        seen.push_back("first");
    });
    Utils::runCoroutine([&] {
        Utils::waitSignal("x");
        seen.push_back("second");
    });
    // A signal name holds one waiter. The second task's wait on "x" drops the first, whose stack
    // is unwound without reaching its push_back.
    EXPECT_TRUE(firstUnwound);
    EXPECT_EQ(Utils::liveTaskCount(), 1u);
    Utils::checkSignal("x");
    // The waiter was used up by the call before, so this one finds nobody.
    Utils::checkSignal("x");
    EXPECT_EQ(seen, (std::vector<std::string>{"second"}));
}

TEST_F(Tasks, OneCheckSignalReleasesAReWaitingTaskOnce) {
    int rounds = 0;
    Utils::runCoroutine([&] {
        // The task waits for the same signal again while checkSignal is still running. If that
        // call went on to release the new wait too, it would never return.
        for (;;) {
            Utils::waitSignal("enter-pause");
            ++rounds;
        }
    });
    Utils::checkSignal("enter-pause");
    EXPECT_EQ(rounds, 1);
    EXPECT_TRUE(Utils::isWaitingSignal("enter-pause"));
    Utils::checkSignal("enter-pause");
    EXPECT_EQ(rounds, 2);
}

TEST_F(Tasks, WaitStandsStillWhileTheFieldIsPaused) {
    int64_t resumedAt = -1;
    Utils::runCoroutine([&] {
        Utils::wait(1000);
        resumedAt = frameClock().frame();
    });
    framesUntil(24); // 400 ms
    // The pause comes 400 ms into the wait and must keep the other 600 ms. These are 36 frames, so
    // the task is due at frame 24 + 300 + 36 = 360, and frame 359 is still too early.
    Utils::pause();
    framesUntil(24 + 300); // paused for 5 s
    EXPECT_EQ(resumedAt, -1);
    Utils::resume();
    framesUntil(24 + 300 + 35);
    EXPECT_EQ(resumedAt, -1);
    toFrame(24 + 300 + 36); // 600 ms after the resume
    EXPECT_EQ(resumedAt, 24 + 300 + 36);
}

TEST_F(Tasks, AWaitStartedDuringAPauseRuns) {
    // A pop-up over the paused field still animates with its own waits.
    Utils::pause();
    bool done = false;
    // Only waits already running when the pause began are held. This one starts afterwards and
    // ends on time, at frame 6.
    Utils::runCoroutine([&] {
        Utils::wait(100);
        done = true;
    });
    framesUntil(6);
    EXPECT_TRUE(done);
    // Neither SetUp nor TearDown calls resume(), so the test ends its own pause.
    Utils::resume();
}

TEST_F(Tasks, ClearSignalTableKeepsOnlyTheConfirmationWaiter) {
    bool unwound[3] = {false, false, false};
    const char* names[3] = {"read-map", "popup-show-confirmation", "popup-show-info"};
    for (int i = 0; i < 3; ++i) {
        // `i` is captured by value because the task reads it again after the loop has moved on;
        // the arrays are captured by reference and outlive the tasks.
        Utils::runCoroutine([&, i] {
            Unwound guard{&unwound[i]};
            Utils::waitSignal(names[i]);
            seen.push_back(names[i]);
        });
    }
    Utils::clearSignalTable();
    EXPECT_TRUE(unwound[0]);
    EXPECT_FALSE(unwound[1]);
    // The exact name decides: this waiter goes although its signal also begins with "popup-show-".
    EXPECT_TRUE(unwound[2]);
    EXPECT_FALSE(Utils::isWaitingSignal("read-map"));
    EXPECT_TRUE(Utils::isWaitingSignal("popup-show-confirmation"));
    for (auto n : names) Utils::checkSignal(n);
    EXPECT_EQ(seen, (std::vector<std::string>{"popup-show-confirmation"}));
    EXPECT_EQ(Utils::liveTaskCount(), 0u);
}

TEST_F(Tasks, TasksWaitingOnTimeSurviveClearSignalTable) {
    bool done = false;
    Utils::runCoroutine([&] {
        Utils::wait(10);
        done = true;
    });
    Utils::clearSignalTable();
    // Frame 1 is about 16.7 ms, past the 10 ms wait.
    framesUntil(1);
    EXPECT_TRUE(done);
}

TEST_F(Tasks, RunInMainThreadIsImmediateOutsideAndDeferredFromATask) {
    Utils::runInMainThread([&] { seen.push_back("outside"); });
    EXPECT_EQ(seen, (std::vector<std::string>{"outside"}));
    // The second argument puts the call off as if it came from a task, although it is made outside
    // one.
    Utils::runInMainThread([&] { seen.push_back("given a task"); }, true);
    Utils::runCoroutine([&] {
        Utils::runInMainThread([&] { seen.push_back(Utils::isInCoroutine() ? "inside" : "deferred"); });
        seen.push_back("task goes on");
        Utils::wait(100);
    });
    // Only "outside" and "task goes on" so far; both deferred calls wait for the next timer
    // update, which runs them in the order they were handed over.
    EXPECT_EQ(seen.size(), 2u);
    toFrame(1);
    EXPECT_EQ(seen, (std::vector<std::string>{"outside", "task goes on", "given a task", "deferred"}));
}

// Waits deep in a call chain, with sizeable frames on the way.
int deepWait(int depth, std::vector<std::string>& seen) {
    // Volatile forces the byte to be written and read back, so the compiler can't replace it with
    // `depth`.
    volatile char frame[512];
    frame[0] = static_cast<char>(depth);
    if (depth == 0) {
        Utils::wait(16);
        Utils::waitSignal("read-place");
        seen.push_back("bottom");
        return frame[0];
    }
    return deepWait(depth - 1, seen) + frame[0];
}

TEST_F(Tasks, NestedWaitsAtDepthKeepTheirFrames) {
    int result = -1;
    Utils::runCoroutine([&] { result = deepWait(40, seen); });
    // The 16 ms wait is over at frame 1, but the task then parks on its signal, so there is no
    // result yet.
    toFrame(1);
    EXPECT_EQ(result, -1);
    Utils::checkSignal("read-place");
    EXPECT_EQ(seen, (std::vector<std::string>{"bottom"}));
    EXPECT_EQ(result, 40 * 41 / 2);
}

TEST_F(Tasks, TasksReleaseEachOtherAndStartEachOther) {
    Utils::runCoroutine([&] {
        Utils::waitSignal("b-done");
        seen.push_back("a released by b");
    });
    Utils::runCoroutine([&] {
        // The inner task runs up to its own wait inside this call, then control returns to the
        // outer task.
        bool inner = Utils::runCoroutine([&] {
            seen.push_back("inner runs at once");
            Utils::wait(16);
            seen.push_back("inner after wait");
        });
        seen.push_back(inner ? "inner started" : "inner failed");
        Utils::waitSignal("go");
        // The first task runs to its end inside this call, before the next line here.
        Utils::checkSignal("b-done");
        seen.push_back("b after releasing a");
        // Releasing another task must leave this one as the current task again, not clear the
        // mark.
        EXPECT_TRUE(Utils::isInCoroutine());
    });
    Utils::checkSignal("go");
    EXPECT_FALSE(Utils::isInCoroutine());
    toFrame(1);
    EXPECT_EQ(seen, (std::vector<std::string>{"inner runs at once", "inner started", "a released by b",
                                              "b after releasing a", "inner after wait"}));
}

TEST_F(Tasks, AnUnwoundTaskCleansUpWithoutWaiting) {
    // Clean-up code that waits (a fade-out, say) must not hang a forgotten task.
    struct WaitsInDestructor {
        bool* flag;
        ~WaitsInDestructor() {
            // While a task is being unwound, a wait returns at once instead of parking. It can't
            // throw its way out either, because an exception leaving a destructor ends the
            // program.
            Utils::wait(500);
            *flag = true;
        }
    };
    bool cleaned = false;
    Utils::runCoroutine([&] {
        WaitsInDestructor w{&cleaned};
        Utils::waitSignal("read-map");
    });
    Utils::clearSignalTable();
    EXPECT_TRUE(cleaned);
    EXPECT_EQ(Utils::waitingOnTimeCount(), 0u);
}

TEST_F(Tasks, ATasksOwnTryBlocksWorkAcrossWaitsAndDoNotStopItsUnwinding) {
    bool unwound = false;
    Utils::runCoroutine([&] {
        try {
            Utils::wait(16);
            throw std::runtime_error("handled");
        } catch (const std::exception& e) {
            seen.push_back(e.what());
        }
        Unwound guard{&unwound};
        try {
            // Clearing the table unwinds the task from this wait. The handler for std::exception
            // must not stop that, or the task would run on past a wait that was dropped.
            Utils::waitSignal("read-map");
        } catch (const std::exception&) {
            seen.push_back("must not catch the unwinding");
        }
        seen.push_back("must not go on");
    });
    toFrame(1);
    EXPECT_EQ(seen, (std::vector<std::string>{"handled"}));
    Utils::clearSignalTable();
    EXPECT_TRUE(unwound);
    EXPECT_EQ(seen.size(), 1u);
}

TEST_F(Tasks, DestroyAllTasksUnwindsEveryWaiter) {
    int unwound = 0;
    struct Count {
        int* n;
        ~Count() { ++*n; }
    };
    for (int i = 0; i < 5; ++i) {
        Utils::runCoroutine([&, i] {
            Count c{&unwound};
            // Tasks 1 and 3 wait 2 and 4 seconds; tasks 0, 2 and 4 wait on signals of their own,
            // since with a shared name each would replace the one before.
            if (i % 2) Utils::wait(1000 * (i + 1));
            else Utils::waitSignal("s" + std::to_string(i));
        });
    }
    EXPECT_EQ(Utils::liveTaskCount(), 5u);
    Utils::destroyAllTasks();
    EXPECT_EQ(unwound, 5);
    EXPECT_EQ(Utils::liveTaskCount(), 0u);
    // 400 frames are about 6.7 s, past the longest wait of 4 s, so a timer left behind would have
    // fired on a destroyed task.
    framesUntil(400); // their timers are gone too
    EXPECT_TRUE(errorLines().empty());
}

} // namespace
