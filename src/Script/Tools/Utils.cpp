#include "Script/Tools/Utils.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include <boost/context/fiber.hpp>
#include <boost/context/fixedsize_stack.hpp>
#include <boost/context/protected_fixedsize_stack.hpp>

#include "platform/Log.h"
#include "platform/Timers.h"

// Cooperative tasks: one fiber each. While a task runs, `back` is the
// context that resumed it; while it is suspended, `self` is its own context.
// Whoever holds the last reference to a suspended task (the wake-up table or
// the signal table) destroys it by letting go, which unwinds its stack.
namespace Script::Tools::Utils {

namespace ctx = boost::context;

namespace {

#if defined(__SANITIZE_ADDRESS__) || defined(BOOST_USE_ASAN)
constexpr std::size_t kStackSize = 256 * 1024; // instrumented frames are much larger
// Heap stacks, so the leak checker reads a waiting task's locals; never
// reused, so no stale poisoning carries over.
using SystemStack = ctx::fixedsize_stack;
constexpr bool kReuseStacks = false;
#else
constexpr std::size_t kStackSize = 64 * 1024;
using SystemStack = ctx::protected_fixedsize_stack; // a guard page below each stack
constexpr bool kReuseStacks = true;
#endif

const char* const kKeptSignal = "popup-show-confirmation";

// The last few freed stacks are kept for the next tasks: making one costs
// system calls, and tasks come and go all game long.
class StackCache {
public:
    ctx::stack_context allocate() {
        auto& free = freeList();
        if (!free.empty()) {
            ctx::stack_context sctx = free.back();
            free.pop_back();
            return sctx;
        }
        return SystemStack(kStackSize).allocate();
    }
    void deallocate(ctx::stack_context& sctx) noexcept {
        auto& free = freeList();
        if (kReuseStacks && free.size() < kKept) {
            free.push_back(sctx);
            return;
        }
        SystemStack(kStackSize).deallocate(sctx);
    }

private:
    static constexpr std::size_t kKept = 32;
    static std::vector<ctx::stack_context>& freeList() {
        // Lives as long as any task; room made up front so giving back never allocates.
        static auto* list = [] {
            auto* l = new std::vector<ctx::stack_context>;
            l->reserve(kKept);
            return l;
        }();
        return *list;
    }
};

struct Task : std::enable_shared_from_this<Task> {
    uint64_t id = 0;
    ctx::fiber self;
    ctx::fiber back;
    std::function<void()> fn;
    std::string error;
    bool failed = false;
    bool running = false;
    bool unwinding = false;

    ~Task();
};

struct WakeUp {
    std::shared_ptr<Task> task;
    platform::TimerHandle timer;
};

struct State {
    Task* current = nullptr;
    uint64_t nextId = 1;
    std::size_t live = 0;
    std::map<uint64_t, WakeUp> wakeUpTimer;                       // WAKEUP_TIMER
    std::map<std::string, std::shared_ptr<Task>> signalTable;     // SIGNAL_TABLE
};

// Never destroyed: tasks still waiting at exit must not unwind into a
// half torn-down program.
State& state() {
    static State* s = new State;
    return *s;
}

Task::~Task() {
    State& st = state();
    if (self) {
        // Still suspended: unwind its stack now. Code in its destructors runs
        // as part of this task, but can no longer wait.
        Task* outer = st.current;
        st.current = this;
        unwinding = true;
        self = ctx::fiber{};
        st.current = outer;
    }
    --st.live;
}

void logTaskError(const std::string& message) {
    platform::log().error("There is error on coroutine: false " + message);
}

// Runs the task until it waits again or ends. False when it raised.
bool resumeTask(const std::shared_ptr<Task>& task) {
    if (!task || !task->self) return true;
    if (task->running) {
        platform::log().error("There is error on coroutine: false cannot resume a running task");
        return false;
    }
    State& st = state();
    Task* outer = st.current;
    st.current = task.get();
    task->running = true;
    task->self = std::move(task->self).resume();
    task->running = false;
    st.current = outer;
    if (task->failed) {
        task->failed = false;
        logTaskError(task->error);
        return false;
    }
    return true;
}

// The running task, or MainThreadWaitError.
Task& runningTask() {
    Task* t = state().current;
    if (!t) throw MainThreadWaitError();
    return *t;
}

void suspend(Task& t) {
    t.back = std::move(t.back).resume();
}

void wakeUp(uint64_t id) {
    State& st = state();
    auto it = st.wakeUpTimer.find(id);
    if (it == st.wakeUpTimer.end()) return;
    std::shared_ptr<Task> task = std::move(it->second.task);
    st.wakeUpTimer.erase(it);
    resumeTask(task);
}

std::shared_ptr<Task> makeTask(std::function<void()> fn) {
    State& st = state();
    auto task = std::make_shared<Task>();
    task->id = st.nextId++;
    task->fn = std::move(fn);
    ++st.live;
    Task* raw = task.get();
    task->self = ctx::fiber(std::allocator_arg, StackCache(),
                            [raw](ctx::fiber&& back) {
                                raw->back = std::move(back);
                                try {
                                    raw->fn();
                                } catch (const ctx::detail::forced_unwind&) {
                                    throw; // the task is being destroyed
                                } catch (const std::exception& e) {
                                    raw->failed = true;
                                    raw->error = e.what();
                                } catch (...) {
                                    raw->failed = true;
                                    raw->error = "unknown error";
                                }
                                raw->fn = nullptr; // its captures die on the task's side
                                return std::move(raw->back);
                            });
    return task;
}

} // namespace

MainThreadWaitError::MainThreadWaitError() : std::logic_error("The main thread can not wait!") {}

bool runCoroutine(std::function<void()> fn) {
    if (!fn) return true;
    std::shared_ptr<Task> task;
    try {
        task = makeTask(std::move(fn));
    } catch (const std::exception& e) { // no memory left for a stack
        logTaskError(e.what());
        return false;
    }
    return resumeTask(task);
}

void wait(double ms) {
    Task& t = runningTask();
    if (t.unwinding) return;
    State& st = state();
    uint64_t id = t.id;
    auto timer = platform::timers().performWithDelay(ms, [id](const platform::TimerEvent&) { wakeUp(id); });
    st.wakeUpTimer[id] = WakeUp{t.shared_from_this(), std::move(timer)};
    suspend(t);
}

void waitSignal(const std::string& name) {
    Task& t = runningTask();
    if (t.unwinding) return;
    State& st = state();
    // The older waiter is never released: destroy it before this one is
    // listed, so its clean-up cannot release this task by accident.
    auto it = st.signalTable.find(name);
    if (it != st.signalTable.end()) {
        std::shared_ptr<Task> replaced = std::move(it->second);
        st.signalTable.erase(it);
        replaced.reset();
    }
    st.signalTable[name] = t.shared_from_this();
    suspend(t);
}

void checkSignal(const std::string& name) {
    State& st = state();
    auto it = st.signalTable.find(name);
    if (it == st.signalTable.end()) return;
    // Off the table before it runs: a task that waits again for the same
    // name is released by the next signal, not by this one.
    std::shared_ptr<Task> task = std::move(it->second);
    st.signalTable.erase(it);
    resumeTask(task);
}

bool isWaitingSignal(const std::string& name) {
    return state().signalTable.count(name) > 0;
}

void clearSignalTable() {
    State& st = state();
    std::map<std::string, std::shared_ptr<Task>> forgotten;
    forgotten.swap(st.signalTable);
    auto kept = forgotten.find(kKeptSignal);
    if (kept != forgotten.end()) {
        st.signalTable[kKeptSignal] = std::move(kept->second);
        forgotten.erase(kept);
    }
    forgotten.clear(); // unwinds them, in name order
}

void runInMainThread(std::function<void()> func, bool fromTask) {
    if (!func) return;
    if (fromTask || isInCoroutine()) {
        platform::timers().performWithDelay(1, [func = std::move(func)](const platform::TimerEvent&) { func(); });
        return;
    }
    func();
}

bool isInCoroutine() { return state().current != nullptr; }

void pause() {
    for (auto& [id, w] : state().wakeUpTimer) platform::timers().pause(w.timer);
}

void resume() {
    for (auto& [id, w] : state().wakeUpTimer) platform::timers().resume(w.timer);
}

std::size_t waitingOnTimeCount() { return state().wakeUpTimer.size(); }
std::size_t waitingOnSignalCount() { return state().signalTable.size(); }
std::size_t liveTaskCount() { return state().live; }

void destroyAllTasks() {
    State& st = state();
    // Unwinding may list new waiters; repeat until both tables stay empty.
    while (!st.wakeUpTimer.empty() || !st.signalTable.empty()) {
        std::map<uint64_t, WakeUp> timed;
        timed.swap(st.wakeUpTimer);
        for (auto& [id, w] : timed) platform::timers().cancel(w.timer);
        std::map<std::string, std::shared_ptr<Task>> signalled;
        signalled.swap(st.signalTable);
        timed.clear();
        signalled.clear();
    }
}

std::uint64_t currentTaskId() {
    const Task* t = state().current;
    return t ? t->id : 0;
}

bool destroyTask(std::uint64_t id) {
    State& st = state();
    std::shared_ptr<Task> doomed;
    if (auto it = st.wakeUpTimer.find(id); it != st.wakeUpTimer.end()) {
        platform::timers().cancel(it->second.timer);
        doomed = std::move(it->second.task);
        st.wakeUpTimer.erase(it);
    } else {
        for (auto s = st.signalTable.begin(); s != st.signalTable.end(); ++s)
            if (s->second && s->second->id == id) {
                doomed = std::move(s->second);
                st.signalTable.erase(s);
                break;
            }
    }
    if (!doomed) return false;
    doomed.reset(); // the last holder of a waiting task: its stack unwinds here
    return true;
}

} // namespace Script::Tools::Utils
