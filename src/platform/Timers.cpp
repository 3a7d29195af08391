#include "platform/Timers.h"

#include <algorithm>

#include "platform/BlockPool.h"
#include "platform/Clock.h"

namespace platform {

namespace {
// A timer whose owner is gone leaves the list within about this many updates:
// each update asks the owners of this share of the list.
constexpr size_t OWNER_SWEEP_SHARE = 32, OWNER_SWEEP_MIN = 64;
constexpr double kGone = -1e300;
constexpr size_t kFetchAhead = 8;
} // namespace

Timers& Timers::instance() {
    static Timers t;
    return t;
}

TimerHandle Timers::performWithDelay(double delayMs, Timer::Fn fn, int iterations, std::weak_ptr<void> owner) {
    auto t = std::allocate_shared<Timer>(PooledAllocator<Timer>());
    t->delay = delayMs < 0 ? 0 : delayMs;
    t->iterations = iterations < 0 ? 0 : iterations;
    t->fireAt = frameClock().nowMs() + t->delay;
    t->fn = std::move(fn);
    const bool hasOwner = !owner.expired();
    timers_.push_back({hasOwner, std::move(owner), t});
    due_.push_back(t->fireAt);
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
    for (auto& e : timers_) e.timer->cancelled = true;
    timers_.clear();
    due_.clear();
    ++clears_;
}

size_t Timers::activeCount() const {
    size_t n = 0;
    for (size_t i = 0; i < timers_.size(); ++i)
        if (due_[i] != kGone && !timers_[i].timer->done() && !ownerGone(timers_[i])) ++n;
    return n;
}

void Timers::update(double nowMs) {
    // Timers added while ticking wait for the next update. Cancelling only
    // flags a timer, so the list is walked in place rather than copied.
    // A timer is read only when its entry says it may be due: pausing holds it
    // back and resuming only moves it later, so the entry's time is never late.
    // An owner is asked whether it is still there when its timer is due (so it
    // never fires for a gone owner), and for a share of the rest each update.
    const size_t n = timers_.size();
    const unsigned long clears = clears_;
    const double limit = nowMs + 1e-9;
    size_t gone = 0, firstGone = n;
    const size_t sweep = std::min(n, std::max(OWNER_SWEEP_MIN, n / OWNER_SWEEP_SHARE));
    if (sweepAt_ >= n) sweepAt_ = 0;
    const size_t sweepEnd = sweepAt_ + sweep; // may wrap past n
    // The swept share is [sweepAt_, sweepEnd) with what passes n taken from the front.
    const size_t wrapped = sweepEnd > n ? sweepEnd - n : 0;
    for (size_t i = 0; i < n && clears == clears_; ++i) {
        const bool swept = i < wrapped || (i >= sweepAt_ && i < sweepEnd);
        if (!swept) {
            // Up to the next swept entry, only the due times are read.
            const size_t stop = i < sweepAt_ ? sweepAt_ : n;
            const double* due = due_.data();
            // Four at a time first, with one branch: thousands are read each frame.
            auto later = [&](size_t k) { return static_cast<int>(due[k] > limit); };
            while (i + 4 <= stop && (later(i) & later(i + 1) & later(i + 2) & later(i + 3))) i += 4;
            while (i < stop && due[i] > limit) ++i;
            if (i == stop) {
                --i; // the loop's step lands on the swept share (or the end)
                continue;
            }
        }
        // The swept share reads each timer: those a few turns ahead are asked for
        // now, so their cache misses overlap (a prefetch of one about to leave is harmless).
        if (swept && i + kFetchAhead < n) __builtin_prefetch(timers_[i + kFetchAhead].timer.get());
        Entry& e = timers_[i];
        if (swept && ownerGone(e)) e.timer->cancelled = true;
        Timer& t = *e.timer;
        if (!t.done() && !t.paused && t.fireAt <= limit) {
            if (ownerGone(e)) {
                t.cancelled = true;
            } else {
                TimerHandle keep = e.timer; // the callback may drop the last handle
                ++t.count;
                TimerEvent ev{t.count, nowMs};
                // Repeat from the planned time so a slow frame does not drift the period.
                t.fireAt += std::max(t.delay, 1e-6);
                // Cancelling only flags and `keep` holds the timer, so its function lives through the call.
                if (t.fn) t.fn(ev);
                if (clears != clears_) break;
            }
        }
        // The callback may have grown the lists: indexed again.
        if (t.done()) {
            due_[i] = kGone;
            if (!gone++) firstGone = i;
        } else {
            due_[i] = t.fireAt;
        }
    }
    sweepAt_ = sweepEnd % std::max<size_t>(n, 1);
    if (gone && clears == clears_) {
        // Those before the first gone one stay where they are.
        size_t w = firstGone;
        for (size_t i = firstGone; i < timers_.size(); ++i) {
            if (due_[i] == kGone) continue;
            if (w != i) {
                timers_[w] = std::move(timers_[i]);
                due_[w] = due_[i];
            }
            ++w;
        }
        timers_.resize(w);
        due_.resize(w);
    }
}

} // namespace platform
