#include "platform/Transitions.h"

#include <algorithm>

#include "platform/Clock.h"
#include "platform/Easing.h"

namespace platform {

Transitions& Transitions::instance() {
    static Transitions t;
    return t;
}

TransitionParams tweenParams(std::map<std::string, double> to, double time, double delay, const std::string& easing,
                             std::function<void(DisplayObject*)> done) {
    TransitionParams p;
    p.to = std::move(to);
    p.time = time;
    p.delay = delay;
    p.easing = easing;
    p.onComplete = std::move(done);
    return p;
}

TransitionHandle tween(const DisplayPtr& target, std::map<std::string, double> to, double time, double delay,
                       const std::string& easing, std::function<void(DisplayObject*)> done) {
    return transitions().to(target, tweenParams(std::move(to), time, delay, easing, std::move(done)));
}

TransitionHandle Transitions::to(const DisplayPtr& target, TransitionParams p) {
    auto t = std::make_shared<Transition>();
    t->target = target;
    t->params = std::move(p);
    t->startAt = frameClock().nowMs() + std::max(0.0, t->params.delay);
    list_.push_back(t);
    return t;
}

TransitionHandle Transitions::from(const DisplayPtr& target, TransitionParams p) {
    if (!target) return nullptr;
    std::map<std::string, double> back;
    for (auto& [k, v] : p.to) {
        double cur = 0;
        if (target->getProperty(k, cur)) {
            back[k] = cur;
            target->setProperty(k, v);
        }
    }
    p.to = back;
    p.delta = false;
    return to(target, std::move(p));
}

void Transitions::pause(const TransitionHandle& t) {
    if (!t || t->paused || t->cancelled || t->finished) return;
    t->paused = true;
    t->pausedAt = frameClock().nowMs();
}

void Transitions::resume(const TransitionHandle& t) {
    if (!t || !t->paused) return;
    t->paused = false;
    t->startAt += frameClock().nowMs() - t->pausedAt;
}

void Transitions::cancel(const TransitionHandle& t) {
    if (!t || t->cancelled || t->finished) return;
    t->cancelled = true;
    auto target = t->target.lock();
    if (t->params.onCancel && target) t->params.onCancel(target.get());
}

template <class Pred>
void Transitions::each(Pred pred, void (Transitions::*op)(const TransitionHandle&)) {
    auto copy = list_;
    for (auto& t : copy)
        if (pred(*t)) (this->*op)(t);
}

void Transitions::pause(const std::string& tag) { each([&](Transition& t) { return t.params.tag == tag; }, &Transitions::pause); }
void Transitions::resume(const std::string& tag) { each([&](Transition& t) { return t.params.tag == tag; }, &Transitions::resume); }
void Transitions::cancel(const std::string& tag) { each([&](Transition& t) { return t.params.tag == tag; }, &Transitions::cancel); }
void Transitions::pauseTarget(const DisplayObject* o) { each([&](Transition& t) { return t.target.lock().get() == o; }, &Transitions::pause); }
void Transitions::resumeTarget(const DisplayObject* o) { each([&](Transition& t) { return t.target.lock().get() == o; }, &Transitions::resume); }
void Transitions::cancelTarget(const DisplayObject* o) { each([&](Transition& t) { return t.target.lock().get() == o; }, &Transitions::cancel); }
void Transitions::pauseAll() { each([](Transition&) { return true; }, &Transitions::pause); }
void Transitions::resumeAll() { each([](Transition&) { return true; }, &Transitions::resume); }
void Transitions::cancelAll() { each([](Transition&) { return true; }, &Transitions::cancel); }

void Transitions::update(double nowMs) {
    auto copy = list_;
    for (auto& t : copy) {
        if (t->cancelled || t->finished || t->paused) continue;
        auto target = t->target.lock();
        if (!target || target->isRemoved()) {
            t->cancelled = true; // the object is gone: drop it without a callback
            continue;
        }
        if (nowMs + 1e-9 < t->startAt) continue;
        if (!t->started) {
            t->started = true;
            for (auto& [k, v] : t->params.to) {
                double cur = 0;
                if (!target->getProperty(k, cur)) continue;
                t->from[k] = cur;
                t->to[k] = t->params.delta ? cur + v : v;
            }
            if (t->params.onStart) t->params.onStart(target.get());
        }
        double dur = std::max(0.0, t->params.time);
        double p = dur <= 0 ? 1 : std::clamp((nowMs - t->startAt) / dur, 0.0, 1.0);
        double e = p >= 1 ? 1 : easingByName(t->params.easing)(p);
        for (auto& [k, a] : t->from) target->setProperty(k, a + (t->to[k] - a) * e);
        if (p >= 1) {
            ++t->iteration;
            if (t->params.iterations <= 0 || t->iteration < t->params.iterations) {
                t->startAt += dur;
                for (auto& [k, a] : t->from) target->setProperty(k, a);
                continue;
            }
            t->finished = true;
            if (t->params.onComplete) t->params.onComplete(target.get());
        }
    }
    list_.erase(std::remove_if(list_.begin(), list_.end(), [](auto& t) { return t->cancelled || t->finished; }),
                list_.end());
}

} // namespace platform
