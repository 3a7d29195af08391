#pragma once
// The timers and transitions one owner starts, kept together so they pause,
// resume and end with it: a trap, a djinn's attack or a skill move never
// leaves one running through a pause or after the owner is gone. Anything
// started while the clock is paused starts paused.
#include <vector>

#include "platform/Timers.h"
#include "platform/Transitions.h"

namespace platform {

class OwnedClock {
public:
    OwnedClock() = default;
    OwnedClock(const OwnedClock&) = delete;
    OwnedClock& operator=(const OwnedClock&) = delete;
    ~OwnedClock() { cancelAll(); }

    TimerHandle after(double delayMs, Timer::Fn fn, int iterations = 1);
    TransitionHandle tween(const DisplayPtr& target, TransitionParams params);
    // The common tween: properties to values over a time, with a delay, easing and end.
    TransitionHandle tween(const DisplayPtr& target, PropertyTargets to, double time, double delay = 0,
                           Easing easing = {}, std::function<void(DisplayObject*)> done = nullptr);

    // Runs one of its one-property transitions again in place (see Transitions::again).
    void again(const TransitionHandle& transition, double to, double time);

    void pause();
    void resume();
    // Cancels one the clock started (and forgets it); nothing for an empty handle.
    void cancel(TimerHandle& timer);
    void cancel(TransitionHandle& transition);
    void cancelAll();

    // Room for that many at once, so an owner made ahead starts its first ones without the heap.
    void reserve(size_t timers, size_t transitions) {
        timers_.reserve(timers);
        transitions_.reserve(transitions);
    }

    bool isPaused() const { return paused_; }
    // Timers and transitions still to run.
    size_t running();

private:
    void prune();
    std::vector<TimerHandle> timers_;
    std::vector<TransitionHandle> transitions_;
    bool paused_ = false;
};

} // namespace platform
