#pragma once
// Timers on the virtual clock: delay, repeat count (0 = for ever), pause with
// the time left, resume, cancel. A timer tied to an owner is dropped once the
// owner is gone, so it never touches freed memory.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace platform {

struct TimerEvent {
    int count = 0; // 1 for the first tick
    double time = 0;
};

class Timer {
public:
    using Fn = std::function<void(const TimerEvent&)>;
    // Asks the memory for what `fn` reads, a few due timers before it runs: called with
    // step 0, 1, ... kAheadSteps - 1, each a couple of timers after the step before, so a
    // step may follow the pointers that the one before asked for. It only asks.
    using Ahead = void (*)(const void* of, int step);
    static constexpr int kAheadSteps = 5;
    double delay = 0;
    int iterations = 1;
    int count = 0;
    double fireAt = 0;
    double leftWhenPaused = 0;
    bool paused = false;
    bool cancelled = false;
    Fn fn;
    Ahead ahead = nullptr;
    const void* aheadOf = nullptr;

    bool done() const { return cancelled || (iterations > 0 && count >= iterations); }
};

using TimerHandle = std::shared_ptr<Timer>;

class Timers {
public:
    static Timers& instance();

    TimerHandle performWithDelay(double delayMs, Timer::Fn fn, int iterations = 1,
                                 std::weak_ptr<void> owner = {});
    // Returns the time left; 0 for a timer that is gone.
    double pause(const TimerHandle& t);
    double resume(const TimerHandle& t);
    void cancel(const TimerHandle& t);
    void cancelAll();

    void update(double nowMs);
    // Timers still to fire (those cancelled or left by their owner leave the list lazily).
    size_t activeCount() const;

private:
    // The list an update walks without touching the timers that are not due:
    // a battle holds thousands, and each one read costs a cache miss.
    struct Entry {
        bool hasOwner = false;
        std::weak_ptr<void> owner;
        TimerHandle timer;
    };
    bool ownerGone(const Entry& e) const { return e.hasOwner && e.owner.expired(); }
    // A due timer's ahead (it has one), at `step`: never for one whose owner is gone.
    void askAhead(const Entry& e, double limit, int step) const;
    std::vector<Entry> timers_;
    // Each entry's due time, side by side, so the walk past those not due reads
    // eight bytes apiece: never later than the timer's fireAt; kGone once it has left.
    std::vector<double> due_;
    // The entries an update reads and those that ended, kept for their room
    // (an update never runs inside itself).
    std::vector<size_t> visit_, ended_;
    size_t sweepAt_ = 0; // where the next owner sweep starts
    // Bumped by cancelAll: an update stops walking a list that was emptied under it.
    unsigned long clears_ = 0;
};

inline Timers& timers() { return Timers::instance(); }

} // namespace platform
