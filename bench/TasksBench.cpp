// Cost of the cooperative tasks: a wait-and-resume cycle, a signal round
// trip, starting a task, and the memory of many tasks waiting at once.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <vector>

#include "Script/Tools/Utils.h"
#include "platform/Clock.h"
#include "platform/Timers.h"

namespace Utils = Script::Tools::Utils;
using platform::frameClock;
using platform::timers;

namespace {

void resetTime() {
    Utils::destroyAllTasks();
    timers().cancelAll();
    frameClock().setFps(60);
    frameClock().setFrame(0);
}

// Resident and virtual size of the process, in bytes.
struct Memory {
    double rss = 0;
    double virt = 0;
};
Memory memoryNow() {
    Memory m;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        long pages = 0, resident = 0;
        if (std::fscanf(f, "%ld %ld", &pages, &resident) == 2) {
            double page = static_cast<double>(::sysconf(_SC_PAGESIZE));
            m.virt = static_cast<double>(pages) * page;
            m.rss = static_cast<double>(resident) * page;
        }
        std::fclose(f);
    }
    return m;
}

// One task waits one frame, is woken by the frame's timer update, waits again.
void BM_WaitResumeCycle(benchmark::State& state) {
    resetTime();
    int64_t resumes = 0;
    Utils::runCoroutine([&] {
        for (;;) {
            Utils::wait(16);
            ++resumes;
        }
    });
    int64_t frame = 0;
    for (auto _ : state) {
        frameClock().setFrame(++frame);
        timers().update(frameClock().nowMs());
    }
    if (resumes != frame) state.SkipWithError("a wait was missed");
    state.SetItemsProcessed(resumes);
    resetTime();
}
BENCHMARK(BM_WaitResumeCycle);

// checkSignal releases a waiting task, which runs and waits for the name again.
void BM_SignalRoundTrip(benchmark::State& state) {
    resetTime();
    int64_t rounds = 0;
    Utils::runCoroutine([&] {
        for (;;) {
            Utils::waitSignal("popup-show-info");
            ++rounds;
        }
    });
    for (auto _ : state) Utils::checkSignal("popup-show-info");
    state.SetItemsProcessed(rounds);
    resetTime();
}
BENCHMARK(BM_SignalRoundTrip);

// A task from start to end with no wait: stack made, run, stack freed.
void BM_StartAndFinishTask(benchmark::State& state) {
    resetTime();
    int64_t ran = 0;
    for (auto _ : state) Utils::runCoroutine([&] { ++ran; });
    state.SetItemsProcessed(ran);
}
BENCHMARK(BM_StartAndFinishTask);

// Many tasks waiting on time at once, each a few frames deep in its own
// stack; reports what one costs in resident and in reserved memory.
void BM_TenThousandWaiting(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    resetTime();
    double rssPerTask = 0, virtPerTask = 0;
    for (auto _ : state) {
        Memory before = memoryNow();
        for (int i = 0; i < count; ++i)
            Utils::runCoroutine([] {
                Utils::wait(60000);
                Utils::waitSignal("never");
            });
        Memory after = memoryNow();
        state.PauseTiming();
        if (Utils::waitingOnTimeCount() != static_cast<std::size_t>(count)) state.SkipWithError("tasks missing");
        rssPerTask = (after.rss - before.rss) / count;
        virtPerTask = (after.virt - before.virt) / count;
        resetTime();
        state.ResumeTiming();
    }
    state.counters["rss_per_task_B"] = rssPerTask;
    state.counters["reserved_per_task_B"] = virtPerTask;
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_TenThousandWaiting)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
