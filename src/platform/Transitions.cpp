#include "platform/Transitions.h"

#include <algorithm>

#include "platform/BlockPool.h"
#include "platform/Clock.h"
#include "platform/DisplayPropertyWrite.h"

namespace platform {

namespace {
// A battle's transitions and their targets lie apart in memory: asking for
// those a few turns ahead lets their cache misses overlap the steps between.
// The target's address is read from a transition fetched a turn earlier; a
// prefetch of a freed block is harmless, what is used is checked in the step.
constexpr size_t kFetchAhead = 4;
void fetchAhead(const Transition* t) {
    const char* p = reinterpret_cast<const char*>(t);
    __builtin_prefetch(p);
    __builtin_prefetch(p + 64);
}

// Whether a property moved alongside is already among those `to` moves.
bool holds(const PropertyTargets& targets, DisplayProperty p) {
    return std::any_of(targets.begin(), targets.end(), [p](const PropertyValue& v) { return v.property == p; });
}
} // namespace

void Transitions::fetchTargetAhead(const Transition& t) {
    const char* p = reinterpret_cast<const char*>(t.object_);
    __builtin_prefetch(p - 16); // the shared block's counts sit before the object
    __builtin_prefetch(p + 48);
}

Transitions& Transitions::instance() {
    static Transitions t;
    return t;
}

TransitionParams tweenParams(PropertyTargets to, double time, double delay, Easing easing,
                             std::function<void(DisplayObject*)> done) {
    TransitionParams p;
    p.to = std::move(to);
    p.time = time;
    p.delay = delay;
    p.easing = easing;
    p.onComplete = std::move(done);
    return p;
}

TransitionHandle tween(const DisplayPtr& target, PropertyTargets to, double time, double delay, Easing easing,
                       std::function<void(DisplayObject*)> done) {
    return transitions().to(target, tweenParams(std::move(to), time, delay, easing, std::move(done)));
}

TransitionHandle Transitions::to(const DisplayPtr& target, TransitionParams p) {
    auto t = std::allocate_shared<Transition>(PooledAllocator<Transition>());
    t->target = target;
    t->object_ = target.get();
    t->tag = std::move(p.tag);
    t->onStart = std::move(p.onStart);
    t->onComplete = std::move(p.onComplete);
    t->onCancel = std::move(p.onCancel);
    t->easing = p.easing.id;
    t->time = std::max(0.0, p.time);
    t->iterations = p.iterations;
    t->delta = p.delta;
    for (const auto& [prop, value] : p.to) t->tracks[t->trackCount++] = {0, value, prop};
    t->eased = t->trackCount;
    if (!p.alongside.empty()) {
        t->alongsideEasing = p.alongsideEasing.id;
        for (const auto& asked : p.alongside)
            if (!holds(p.to, asked.property)) t->tracks[t->trackCount++] = {0, asked.value, asked.property};
    }
    t->startAt = frameClock().nowMs() + std::max(0.0, p.delay);
    list_.push_back(t);
    return t;
}

TransitionHandle Transitions::from(const DisplayPtr& target, TransitionParams p) {
    if (!target) return nullptr;
    // Each property takes the value asked and keeps where it stood as its end.
    const auto swapIn = [&](PropertyValue& v) {
        const double now = readProperty(*target, v.property);
        writeProperty(*target, v.property, v.value);
        v.value = now;
    };
    for (auto& v : p.to) swapIn(v);
    for (auto& v : p.alongside)
        if (!holds(p.to, v.property)) swapIn(v); // one also in `to` is moved by `to`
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
    if (t->onCancel && target) t->onCancel(target.get());
}

// Those made by a callback on the way wait for the next call.
template <class Pred>
void Transitions::each(Pred pred, void (Transitions::*op)(const TransitionHandle&)) {
    const size_t n = list_.size();
    for (size_t i = 0; i < n && i < list_.size(); ++i) {
        TransitionHandle t = list_[i]; // a callback may grow the list
        if (pred(*t)) (this->*op)(t);
    }
}

void Transitions::pause(const std::string& tag) { each([&](Transition& t) { return t.tag == tag; }, &Transitions::pause); }
void Transitions::resume(const std::string& tag) { each([&](Transition& t) { return t.tag == tag; }, &Transitions::resume); }
void Transitions::cancel(const std::string& tag) { each([&](Transition& t) { return t.tag == tag; }, &Transitions::cancel); }
void Transitions::pauseTarget(const DisplayObject* o) { each([&](Transition& t) { return !t.target.expired() && t.object_ == o; }, &Transitions::pause); }
void Transitions::resumeTarget(const DisplayObject* o) { each([&](Transition& t) { return !t.target.expired() && t.object_ == o; }, &Transitions::resume); }
void Transitions::cancelTarget(const DisplayObject* o) { each([&](Transition& t) { return !t.target.expired() && t.object_ == o; }, &Transitions::cancel); }
void Transitions::pauseAll() { each([](Transition&) { return true; }, &Transitions::pause); }
void Transitions::resumeAll() { each([](Transition&) { return true; }, &Transitions::resume); }
void Transitions::cancelAll() { each([](Transition&) { return true; }, &Transitions::cancel); }

namespace {
// What comes once in a transition's life, its start and the end of a pass, is
// called out of the step: the frame's walk runs the rest inline.
[[gnu::noinline]] bool startTracks(Transition& t, const DisplayObject& o) {
    t.started = true;
    for (int i = 0; i < t.trackCount; ++i) {
        auto& k = t.tracks[static_cast<size_t>(i)];
        const double asked = k.to;
        k.from = readProperty(o, k.property);
        k.to = t.delta ? k.from + asked : asked;
    }
    if (t.onStart) {
        auto keep = t.target.lock();
        t.onStart(keep.get());
        if (t.target.expired() || t.cancelled) return false;
    }
    return true;
}

[[gnu::noinline]] bool endPass(Transition& t, DisplayObject& o, double dur, const Transition*& completing) {
    ++t.iteration;
    if (t.iterations <= 0 || t.iteration < t.iterations) {
        t.startAt += dur;
        for (int i = 0; i < t.trackCount; ++i) {
            const auto& k = t.tracks[static_cast<size_t>(i)];
            writePropertyInline(o, k.property, k.from);
        }
        return true;
    }
    t.finished = true;
    if (t.onComplete) {
        auto keep = t.target.lock();
        const Transition* outer = completing;
        completing = &t;
        t.onComplete(keep.get());
        completing = outer;
    }
    return !t.finished && !t.cancelled; // run again by its callback: it keeps its place
}
} // namespace

[[gnu::always_inline]] inline bool Transitions::step(Transition& t, double nowMs) {
    if (t.cancelled || t.finished) return false;
    if (t.paused) return true;
    if (t.target.expired() || t.object_->isRemoved()) [[unlikely]] {
        t.cancelled = true; // the object is gone: drop it without a callback
        return false;
    }
    if (nowMs + 1e-9 < t.startAt) return true;
    if (!t.started && !startTracks(t, *t.object_)) return false;
    DisplayObject& o = *t.object_;
    const double dur = t.time;
    const double p = dur <= 0 ? 1 : std::clamp((nowMs - t.startAt) / dur, 0.0, 1.0);
    const double e = p >= 1 ? 1 : ease(t.easing, p);
    for (int i = 0; i < t.eased; ++i) {
        const auto& k = t.tracks[static_cast<size_t>(i)];
        writePropertyInline(o, k.property, k.from + (k.to - k.from) * e);
    }
    if (t.eased < t.trackCount) {
        const double a = p >= 1 ? 1 : ease(t.alongsideEasing, p);
        for (int i = t.eased; i < t.trackCount; ++i) {
            const auto& k = t.tracks[static_cast<size_t>(i)];
            writePropertyInline(o, k.property, k.from + (k.to - k.from) * a);
        }
    }
    if (p < 1) [[likely]] return true;
    return endPass(t, o, dur, completing_);
}

void Transitions::again(const TransitionHandle& t, double to, double time) {
    if (!t || t->cancelled || t->trackCount != 1) return;
    // One that ended before this call has left the list; one ending now or still running is in it.
    const bool listed = !t->finished || t.get() == completing_;
    t->tracks[0].to = to;
    t->time = std::max(0.0, time);
    t->iteration = 0;
    t->started = t->finished = false;
    t->startAt = frameClock().nowMs();
    if (t->paused) t->pausedAt = t->startAt; // a paused one starts its leg when resumed
    if (!listed) list_.push_back(t);
}

size_t Transitions::activeCount() const {
    return static_cast<size_t>(
        std::count_if(list_.begin(), list_.end(), [](const TransitionHandle& t) { return !t->cancelled && !t->finished; }));
}

void Transitions::update(double nowMs) {
    if (updating_) return; // a callback that steps the clock waits for the next frame
    updating_ = true;
    // In place: those a callback makes on the way wait for the next frame.
    // Only what this walk saw end leaves now, so the list is not read twice;
    // one ended by a callback under way leaves at the next update.
    const size_t n = list_.size();
    ended_.clear();
    for (size_t i = 0; i < n; ++i) {
        if (i + 2 * kFetchAhead < n) fetchAhead(list_[i + 2 * kFetchAhead].get());
        if (i + kFetchAhead < n) fetchTargetAhead(*list_[i + kFetchAhead]);
        if (!step(*list_[i], nowMs)) ended_.push_back(i);
    }
    if (!ended_.empty()) {
        size_t w = ended_.front(), next = 0;
        for (size_t i = w; i < list_.size(); ++i) {
            if (next < ended_.size() && ended_[next] == i) {
                ++next;
                continue;
            }
            list_[w++] = std::move(list_[i]);
        }
        list_.resize(w);
    }
    updating_ = false;
}

} // namespace platform
