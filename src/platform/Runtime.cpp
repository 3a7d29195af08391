#include "platform/Runtime.h"

#include <cmath>

#include <algorithm>

namespace platform {

Runtime& Runtime::instance() {
    static Runtime r;
    return r;
}

namespace {
template <class V>
void eraseId(V& v, int id) {
    v.erase(std::remove_if(v.begin(), v.end(), [id](auto& p) { return p.first == id; }), v.end());
}
} // namespace

int Runtime::addEnterFrame(std::function<void(FrameEvent&)> fn) {
    frame_.items.emplace_back(next_, std::move(fn));
    return next_++;
}
void Runtime::removeEnterFrame(int id) {
    eraseId(frame_.items, id);
    removedFrame_.push_back(id);
}
int Runtime::addSystemListener(std::function<void(const SystemEvent&)> fn) {
    system_.items.emplace_back(next_, std::move(fn));
    return next_++;
}
void Runtime::removeSystemListener(int id) { eraseId(system_.items, id); }
int Runtime::addKeyListener(std::function<bool(const KeyEvent&)> fn) {
    keys_.items.emplace_back(next_, std::move(fn));
    return next_++;
}
void Runtime::removeKeyListener(int id) { eraseId(keys_.items, id); }
int Runtime::addResizeListener(std::function<void()> fn) {
    resize_.items.emplace_back(next_, std::move(fn));
    return next_++;
}
void Runtime::removeResizeListener(int id) { eraseId(resize_.items, id); }
int Runtime::addTouchListener(std::function<bool(TouchEvent&)> fn) {
    touch_.items.emplace_back(next_, std::move(fn));
    return next_++;
}
void Runtime::removeTouchListener(int id) { eraseId(touch_.items, id); }

void Runtime::enterFrame(FrameEvent& ev) {
    removedFrame_.clear();
    // The frame walks a copy of its listeners (one may add or remove others);
    // the copy's room is kept between frames, and a frame run from inside a
    // listener walks a list of its own.
    using Walk = decltype(frameWalk_);
    Walk nested;
    auto& walk = inFrameWalk_ ? nested : frameWalk_;
    // Cleared however the walk ends (an error may escape a listener): what the
    // listeners held goes now, and the next frame walks the kept room again.
    struct Walking {
        bool& flag;
        Walk& list;
        const bool outer = !flag;
        ~Walking() {
            list.clear();
            if (outer) flag = false;
        }
    } walking{inFrameWalk_, walk};
    inFrameWalk_ = true;
    walk.assign(frame_.items.begin(), frame_.items.end());
    for (auto& [id, fn] : walk) {
        // A listener removed earlier in this frame does not run.
        if (std::find(removedFrame_.begin(), removedFrame_.end(), id) != removedFrame_.end()) continue;
        fn(ev);
    }
}

void Runtime::systemEvent(const SystemEvent& ev) {
    auto copy = system_.items;
    for (auto& [id, fn] : copy) fn(ev);
    if (ev.type == "applicationExit") exitRequested_ = true;
}

bool Runtime::keyEvent(const KeyEvent& ev) {
    auto copy = keys_.items;
    for (auto it = copy.rbegin(); it != copy.rend(); ++it)
        if (it->second(ev)) return true;
    return false;
}

void Runtime::resize() {
    auto copy = resize_.items;
    for (auto& [id, fn] : copy) fn();
}

namespace {
// Whether the box round `o`'s content holds p, as contentBounds().contains(p)
// tells, without working the whole box out where it need not: a group's box
// holds p once some child reaches as far as p on each of the four sides, so a
// field whose ground alone spans the point asks none of its creatures.
struct Reach {
    Point p;
    bool left = false, right = false, top = false, bottom = false;
    bool all() const { return left && right && top && bottom; }
    void add(const Bounds& b) {
        if (b.empty) return;
        left = left || b.xMin <= p.x;
        right = right || b.xMax >= p.x;
        top = top || b.yMin <= p.y;
        bottom = bottom || b.yMax >= p.y;
    }
    // A group clipping its content has its clip's box; any other, the union of its children's.
    void walk(const DisplayObject& o) {
        const auto* g = dynamic_cast<const Group*>(&o);
        if (!g || g->clips) return add(o.contentBounds());
        for (const auto& c : g->children()) {
            walk(*c);
            if (all()) return;
        }
    }
};

bool boundsContain(const DisplayObject& o, Point p) {
    Reach r{p};
    r.walk(o);
    return r.all();
}

DisplayObject* hitRec(DisplayObject& o, Point p, bool forTap) {
    if (!o.isVisible && !o.isHitTestable) return nullptr;
    if (auto* g = dynamic_cast<Group*>(&o)) {
        if (g->clips && !g->contentBounds().contains(p)) return nullptr;
        auto kids = g->children(); // front to back
        for (auto it = kids.rbegin(); it != kids.rend(); ++it)
            if (auto* hit = hitRec(**it, p, forTap)) return hit;
    }
    bool listens = forTap ? static_cast<bool>(o.onTap) : static_cast<bool>(o.onTouch);
    if (!listens) return nullptr;
    if ((o.alpha <= 0 || !o.isVisible) && !o.isHitTestable) return nullptr;
    return boundsContain(o, p) ? &o : nullptr;
}
} // namespace

DisplayObject* hitTest(Group& root, Point p, bool forTap) { return hitRec(root, p, forTap); }

void Runtime::setFocus(const DisplayPtr& obj, int touchId) {
    if (obj) focus_[touchId] = obj;
    else focus_.erase(touchId);
}

DisplayObject* Runtime::focus(int touchId) const {
    auto it = focus_.find(touchId);
    return it == focus_.end() ? nullptr : it->second.lock().get();
}

void Runtime::touch(Group& root, TouchEvent ev) {
    // A new touch is hit-tested afresh: a focus its id still holds is left over
    // from an object that declined the last touch's end.
    if (ev.phase == "began") focus_.erase(ev.id);
    if (auto it = focus_.find(ev.id); it != focus_.end()) {
        auto f = it->second.lock();
        if (f && !f->isRemoved() && f->onTouch) {
            ev.target = f.get();
            auto fn = f->onTouch;
            fn(ev);
            return;
        }
        focus_.erase(ev.id);
    }
    // Offer the touch to every object under the point, front to back, until one takes it.
    std::vector<DisplayPtr> candidates;
    std::function<void(const DisplayPtr&)> collect = [&](const DisplayPtr& o) {
        if (!o->isVisible && !o->isHitTestable) return;
        if (auto* g = dynamic_cast<Group*>(o.get())) {
            if (g->clips && !g->contentBounds().contains({ev.x, ev.y})) return;
            const auto& kids = g->children(); // nothing runs while the touch is offered: no copy
            for (auto it = kids.rbegin(); it != kids.rend(); ++it) collect(*it);
        }
        if (o->onTouch && (o->isHitTestable || o->alpha > 0) && boundsContain(*o, {ev.x, ev.y}))
            candidates.push_back(o);
    };
    for (auto it = root.children().rbegin(); it != root.children().rend(); ++it) collect(*it);
    for (auto& c : candidates) {
        if (c->isRemoved()) continue;
        ev.target = c.get();
        auto fn = c->onTouch;
        if (fn(ev)) return;
    }
    ev.target = nullptr;
    auto copy = touch_.items;
    for (auto& [id, fn] : copy)
        if (fn(ev)) return;
}

void Runtime::tap(Group& root, TapEvent ev) {
    std::vector<DisplayPtr> candidates;
    std::function<void(const DisplayPtr&)> collect = [&](const DisplayPtr& o) {
        if (!o->isVisible && !o->isHitTestable) return;
        if (auto* g = dynamic_cast<Group*>(o.get())) {
            const auto& kids = g->children();
            for (auto it = kids.rbegin(); it != kids.rend(); ++it) collect(*it);
        }
        if (o->onTap && (o->isHitTestable || o->alpha > 0) && boundsContain(*o, {ev.x, ev.y}))
            candidates.push_back(o);
    };
    for (auto it = root.children().rbegin(); it != root.children().rend(); ++it) collect(*it);
    for (auto& c : candidates) {
        ev.target = c.get();
        auto fn = c->onTap;
        if (fn(ev)) return;
    }
}

int Runtime::countTap(double x, double y, double timeMs) {
    auto& l = lastTap_;
    const bool near = std::abs(x - l.x) <= DOUBLE_TAP_DISTANCE && std::abs(y - l.y) <= DOUBLE_TAP_DISTANCE;
    const bool soon = l.count > 0 && timeMs >= l.time && timeMs - l.time <= DOUBLE_TAP_MS;
    l.count = near && soon ? l.count + 1 : 1;
    l.x = x;
    l.y = y;
    l.time = timeMs;
    return l.count;
}

void Runtime::reset() {
    lastTap_ = {};
    frame_.items.clear();
    system_.items.clear();
    keys_.items.clear();
    resize_.items.clear();
    touch_.items.clear();
    focus_.clear();
    exitRequested_ = false;
    errorHandler_ = nullptr;
}

} // namespace platform
