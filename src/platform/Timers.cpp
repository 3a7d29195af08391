#include "platform/Timers.h"

#include <algorithm>
#include <cstring>

#include "platform/BlockPool.h"
#include "platform/Clock.h"

namespace platform {

namespace {
// A timer whose owner is gone leaves the list within about this many updates:
// each update asks the owners of this share of the list.
constexpr size_t OWNER_SWEEP_SHARE = 32, OWNER_SWEEP_MIN = 64;
constexpr double kGone = -1e300;
constexpr size_t kFetchAhead = 16;
// A timer's ahead steps come this many due timers apart, the last this many before it runs.
constexpr size_t kAheadEvery = 2;
static_assert(Timer::kAheadSteps * kAheadEvery < kFetchAhead, "a timer is asked for before its first step reads it");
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
    // An owner already gone still has its control block: such a timer is dropped
    // unfired, as if its owner had gone the frame after. Only a timer given no
    // owner at all runs free.
    const bool hasOwner = owner.owner_before(std::weak_ptr<void>{}) || std::weak_ptr<void>{}.owner_before(owner);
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

namespace {
// The owner's control block, for a prefetch only: libstdc++'s weak_ptr holds its
// address after the object's. Any other layout makes a useless prefetch, never a
// fault, since a prefetch reads nothing.
const void* controlBlockOf(const std::weak_ptr<void>& owner) {
    static_assert(sizeof owner == 2 * sizeof(void*));
    const void* words[2];
    std::memcpy(words, static_cast<const void*>(&owner), sizeof owner);
    return words[1];
}
// Asks the memory for what reading a timer's entry reaches: the timer and, for one
// with an owner, the owner's count.
[[gnu::always_inline]] inline void fetch(const TimerHandle& timer, bool hasOwner, const std::weak_ptr<void>& owner) {
    __builtin_prefetch(timer.get());
    if (hasOwner) __builtin_prefetch(controlBlockOf(owner));
}
} // namespace

void Timers::askAhead(const Entry& e, double limit, int step) const {
    const Timer& t = *e.timer;
    if (!t.done() && !t.paused && t.fireAt <= limit && !ownerGone(e)) t.ahead(t.aheadOf, step);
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
    const size_t sweep = std::min(n, std::max(OWNER_SWEEP_MIN, n / OWNER_SWEEP_SHARE));
    if (sweepAt_ >= n) sweepAt_ = 0;
    const size_t sweepEnd = sweepAt_ + sweep; // may wrap past n
    // The swept share is [sweepAt_, sweepEnd) with what passes n taken from the front.
    const size_t wrapped = sweepEnd > n ? sweepEnd - n : 0;
    const auto swept = [&](size_t i) { return i < wrapped || (i >= sweepAt_ && i < sweepEnd); };

    // First the entries to read, in the list's order: those whose due time has come. The
    // rest of the swept share is met between them, and only its owners are asked. Only the
    // walk writes the due times of [0, n), each at its own entry, so the list is what the
    // walk itself would meet.
    std::vector<size_t>& visit = visit_;
    std::vector<size_t>& ended = ended_;
    visit.clear();
    const double* due = due_.data();
    for (size_t i = 0; i < n;) {
        // Four at a time first, with one branch: thousands are read each frame.
        auto later = [&](size_t k) { return static_cast<int>(due[k] > limit); };
        while (i + 4 <= n && (later(i) & later(i + 1) & later(i + 2) & later(i + 3))) i += 4;
        while (i < n && due[i] > limit) ++i;
        if (i < n) visit.push_back(i++);
    }

    // Each read costs a timer's line and, for one with an owner, the owner's
    // count: those a few turns ahead are asked for now, so their cache misses
    // overlap (a prefetch of one about to leave is harmless).
    const size_t m = visit.size();
    for (size_t j = 0; j < std::min(m, kFetchAhead); ++j) {
        const Entry& e = timers_[visit[j]];
        fetch(e.timer, e.hasOwner, e.owner);
    }
    // The first few timers take their ahead steps at once; the rest, each step a couple of
    // timers after the last, while those before them run.
    constexpr size_t steps = Timer::kAheadSteps;
    for (size_t s = 0; s < steps; ++s)
        for (size_t k = 0; k < std::min(m, (steps - s) * kAheadEvery); ++k)
            if (const Entry& e = timers_[visit[k]]; e.timer->ahead) askAhead(e, limit, static_cast<int>(s));
    ended.clear();
    // The swept entries that are not due, met in their places between the due ones (so
    // those that end stay in the list's order): none fires, so no callback runs among them.
    // A list no longer than the least share is swept whole each update and stays in the
    // cache; a longer one's entries are asked for ahead.
    const bool cold = n > OWNER_SWEEP_MIN;
    const size_t segments[2][2] = {{0, wrapped}, {sweepAt_, std::min(sweepEnd, n)}};
    size_t from = 0; // the entries below it are passed
    const auto sweepBelow = [&](size_t below) {
        for (const auto& seg : segments)
            for (size_t i = std::max(from, seg[0]), to = std::min(below, seg[1]); i < to; ++i) {
                if (cold && i + kFetchAhead < to) {
                    const Entry& a = timers_[i + kFetchAhead];
                    fetch(a.timer, a.hasOwner, a.owner);
                }
                Entry& e = timers_[i];
                Timer& t = *e.timer;
                if (ownerGone(e)) t.cancelled = true;
                if (t.done()) {
                    due_[i] = kGone;
                    ended.push_back(i);
                } else {
                    due_[i] = t.fireAt;
                }
            }
        from = below + 1; // the due entry at `below` is the walk's own
    };
    for (size_t j = 0; j < m && clears == clears_; ++j) {
        if (j + kFetchAhead < m) {
            const Entry& a = timers_[visit[j + kFetchAhead]];
            fetch(a.timer, a.hasOwner, a.owner);
        }
        for (size_t s = 0; s < steps; ++s)
            if (const size_t k = j + (steps - s) * kAheadEvery; k < m)
                if (const Entry& e = timers_[visit[k]]; e.timer->ahead) askAhead(e, limit, static_cast<int>(s));
        const size_t i = visit[j];
        sweepBelow(i);
        Entry& e = timers_[i];
        if (swept(i) && ownerGone(e)) e.timer->cancelled = true;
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
            ended.push_back(i);
        } else {
            due_[i] = t.fireAt;
        }
    }
    if (clears == clears_) sweepBelow(n);
    sweepAt_ = sweepEnd % std::max<size_t>(n, 1);
    if (!ended.empty() && clears == clears_) {
        // Those before the first that ended stay where they are; each run between
        // two that ended moves down as one.
        Entry* entries = timers_.data();
        double* times = due_.data();
        const size_t size = timers_.size();
        size_t w = ended.front();
        for (size_t k = 0; k < ended.size(); ++k) {
            const size_t from = ended[k] + 1, to = k + 1 < ended.size() ? ended[k + 1] : size;
            std::move(entries + from, entries + to, entries + w);
            std::copy(times + from, times + to, times + w);
            w += to - from;
        }
        timers_.resize(w);
        due_.resize(w);
    }
}

} // namespace platform
