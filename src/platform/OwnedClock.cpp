/*
 * Starts timers and transitions on the shared timers() and transitions() and keeps a handle to
 * each, so that one call can pause, resume or cancel an owner's whole set. Ended handles are
 * dropped by prune, which runs before a start, a pause, a resume or a count.
 */
#include "platform/OwnedClock.h"

#include <algorithm>

namespace platform {

void OwnedClock::prune() {
    std::erase_if(timers_, [](const TimerHandle& t) { return !t || t->done(); });
    std::erase_if(transitions_, [](const TransitionHandle& t) { return !t || t->cancelled || t->finished; });
}

TimerHandle OwnedClock::after(double delayMs, Timer::Fn fn, int iterations) {
    prune();
    auto t = timers().performWithDelay(delayMs, std::move(fn), iterations);
    // Paused after it is made, so that it waits for resume with the rest.
    if (paused_) timers().pause(t);
    timers_.push_back(t);
    return t;
}

TransitionHandle OwnedClock::tween(const DisplayPtr& target, TransitionParams params) {
    prune();
    auto t = transitions().to(target, std::move(params));
    // An empty handle is passed back and not kept.
    if (!t) return t;
    if (paused_) transitions().pause(t);
    transitions_.push_back(t);
    return t;
}

TransitionHandle OwnedClock::tween(const DisplayPtr& target, PropertyTargets to, double time,
                                   double delay, Easing easing, std::function<void(DisplayObject*)> done) {
    return tween(target, tweenParams(std::move(to), time, delay, easing, std::move(done)));
}

void OwnedClock::again(const TransitionHandle& transition, double to, double time) {
    if (!transition || transition->cancelled) return;
    transitions().again(transition, to, time);
    // A transition that has finished may have been pruned already, so it is put back for pause and
    // cancelAll to reach it; one still listed is not added twice.
    if (std::find(transitions_.begin(), transitions_.end(), transition) == transitions_.end()) transitions_.push_back(transition);
    if (paused_) transitions().pause(transition);
}

void OwnedClock::pause() {
    if (paused_) return;
    paused_ = true;
    prune();
    for (auto& t : timers_) timers().pause(t);
    for (auto& t : transitions_) transitions().pause(t);
}

void OwnedClock::resume() {
    if (!paused_) return;
    paused_ = false;
    prune();
    for (auto& t : timers_) timers().resume(t);
    for (auto& t : transitions_) transitions().resume(t);
}

void OwnedClock::cancel(TimerHandle& timer) {
    if (!timer) return;
    timers().cancel(timer);
    std::erase(timers_, timer);
    // The caller's handle is emptied too, so a second cancel with it does nothing.
    timer.reset();
}

void OwnedClock::cancel(TransitionHandle& transition) {
    if (!transition) return;
    transitions().cancel(transition);
    std::erase(transitions_, transition);
    transition.reset();
}

void OwnedClock::cancelAll() {
    for (auto& t : timers_) timers().cancel(t);
    for (auto& t : transitions_)
        if (t) transitions().cancel(t);
    timers_.clear();
    transitions_.clear();
}

// Pruned first, so ended ones are not counted; paused ones still are.
size_t OwnedClock::running() {
    prune();
    return timers_.size() + transitions_.size();
}

} // namespace platform
