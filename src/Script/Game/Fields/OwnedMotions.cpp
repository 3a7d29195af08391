/*
 * Starts tweens and one-shot timers for one owner and keeps their handles, so that a pause, resume
 * or cancel reaches them all. Work begun while paused is held at once, and the life_ token keeps
 * callbacks from running once the owner is gone.
 */
#include "Script/Game/Fields/OwnedMotions.h"

namespace Script::Game::Fields {

platform::TransitionHandle OwnedMotions::tween(const platform::DisplayPtr& target, std::map<std::string, double> to,
                                               double time, const std::string& easing, double delay,
                                               std::function<void()> done) {
    // The callback holds a weak reference, not the owner: once life_ is destroyed with it, a late
    // tween end finds the token expired and does nothing.
    std::weak_ptr<int> alive = life_;
    std::function<void(platform::DisplayObject*)> end;
    if (done) end = [alive, done = std::move(done)](platform::DisplayObject*) {
        if (!alive.expired()) done();
    };
    auto h = platform::tween(target, std::move(to), time, delay, easing, std::move(end));
    if (paused_) platform::transitions().pause(h);
    transitions_.push_back(h);
    return h;
}

platform::TimerHandle OwnedMotions::after(double ms, std::function<void()> fn) {
    auto t = platform::timers().performWithDelay(
        ms, [fn = std::move(fn)](const platform::TimerEvent&) { fn(); }, 1, life_);
    if (paused_) platform::timers().pause(t);
    timers_.push_back(t);
    return t;
}

void OwnedMotions::pause() {
    paused_ = true;
    for (auto& t : timers_) platform::timers().pause(t);
    for (auto& t : transitions_) platform::transitions().pause(t);
}

void OwnedMotions::resume() {
    paused_ = false;
    for (auto& t : timers_) platform::timers().resume(t);
    for (auto& t : transitions_) platform::transitions().resume(t);
}

void OwnedMotions::cancelAll() {
    // Both lists are emptied before the first cancel, so anything a cancel sets off cannot disturb
    // the loops below.
    auto timers = std::move(timers_);
    auto transitions = std::move(transitions_);
    timers_.clear();
    transitions_.clear();
    for (auto& t : timers) platform::timers().cancel(t);
    for (auto& t : transitions) platform::transitions().cancel(t);
}

} // namespace Script::Game::Fields
