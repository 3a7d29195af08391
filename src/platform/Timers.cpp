#include "platform/Timers.h"

#include <algorithm>

#include "platform/Clock.h"

namespace platform {

namespace {
// A timer whose owner is gone leaves the list within this many updates.
constexpr unsigned long OWNER_SWEEP_EVERY = 8;
unsigned long updateCount = 0;
} // namespace

Timers& Timers::instance() {
    static Timers t;
    return t;
}

TimerHandle Timers::performWithDelay(double delayMs, Timer::Fn fn, int iterations, std::weak_ptr<void> owner) {
    auto t = std::make_shared<Timer>();
    t->delay = delayMs < 0 ? 0 : delayMs;
    t->iterations = iterations < 0 ? 0 : iterations;
    t->fireAt = frameClock().nowMs() + t->delay;
    t->fn = std::move(fn);
    t->hasOwner = !owner.expired();
    t->owner = std::move(owner);
    timers_.push_back(t);
    return t;
}

double Timers::pause(const TimerHandle& t) {
    if (!t || t->done()) return 0;
    if (!t->paused) {
        t->paused = true;
        t->leftWhenPaused = std::max(0.0, t->fireAt - frameClock().nowMs());
    }
    return t->leftWhenPaused;
}

double Timers::resume(const TimerHandle& t) {
    if (!t || t->done() || !t->paused) return 0;
    t->paused = false;
    t->fireAt = frameClock().nowMs() + t->leftWhenPaused;
    return t->leftWhenPaused;
}

void Timers::cancel(const TimerHandle& t) {
    if (t) t->cancelled = true;
}

void Timers::cancelAll() {
    for (auto& t : timers_) t->cancelled = true;
    timers_.clear();
    ++clears_;
}

void Timers::update(double nowMs) {
    // Timers added while ticking wait for the next update. Cancelling only
    // flags a timer, so the list is walked in place rather than copied (a
    // frame may hold thousands).
    // An owner is asked whether it is still there when its timer is due (so it
    // never fires for a gone owner), and for the rest only every few updates:
    // asking costs a cache miss per timer.
    const bool sweepOwners = ++updateCount % OWNER_SWEEP_EVERY == 0;
    const size_t n = timers_.size();
    const unsigned long clears = clears_;
    for (size_t i = 0; i < n && clears == clears_; ++i) {
        Timer& t = *timers_[i];
        if (t.done()) continue;
        const bool due = !t.paused && t.fireAt <= nowMs + 1e-9;
        if ((due || sweepOwners) && t.hasOwner && t.owner.expired()) t.cancelled = true;
        if (!due || t.done()) continue;
        TimerHandle keep = timers_[i]; // the callback may drop the last handle
        ++t.count;
        TimerEvent ev{t.count, nowMs};
        // Repeat from the planned time so a slow frame does not drift the period.
        t.fireAt += std::max(t.delay, 1e-6);
        // Cancelling only flags and `keep` holds the timer, so its function lives through the call.
        if (t.fn) t.fn(ev);
    }
    timers_.erase(std::remove_if(timers_.begin(), timers_.end(), [](auto& t) { return t->done(); }),
                  timers_.end());
}

} // namespace platform
