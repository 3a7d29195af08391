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

// Offers `visit` every object under p that listens for taps (or touches), front
// to back, until it returns true. Trees where nothing listens are passed by
// unvisited; invisible trees too, unless hit-testable; a clipping group's tree
// where p is outside its clip, where `clipped`.
template <class Visit>
bool listenersUnder(DisplayObject& o, Point p, bool forTap, bool clipped, Visit& visit) {
    if (o.listenersInTree() == 0) return false;
    if (!o.isVisible && !o.isHitTestable) return false;
    if (auto* g = dynamic_cast<Group*>(&o)) {
        if (clipped && g->clips && !g->contentBounds().contains(p)) return false;
        const auto& kids = g->children(); // nothing runs while the tree is walked
        for (auto it = kids.rbegin(); it != kids.rend(); ++it)
            if (listenersUnder(**it, p, forTap, clipped, visit)) return true;
    }
    const bool listens = forTap ? static_cast<bool>(o.onTap) : static_cast<bool>(o.onTouch);
    return listens && (o.isHitTestable || o.alpha > 0) && boundsContain(o, p) && visit(o);
}

// The objects a touch or tap is offered to, in the room of the last one's: a
// listener that sends another touch on the way is given room of its own.
class TouchCandidates {
public:
    TouchCandidates() { list.swap(room()); }
    ~TouchCandidates() {
        list.clear(); // holds no object past its touch
        if (room().capacity() < list.capacity()) list.swap(room());
    }
    TouchCandidates(const TouchCandidates&) = delete;
    TouchCandidates& operator=(const TouchCandidates&) = delete;
    std::vector<DisplayPtr> list;

private:
    static std::vector<DisplayPtr>& room() {
        static std::vector<DisplayPtr> kept;
        return kept;
    }
};

// Every object under p that listens, front to back, below the root: the order a touch or tap is offered in.
void collectListeners(Group& root, Point p, bool forTap, bool clipped, std::vector<DisplayPtr>& out) {
    auto keep = [&out](DisplayObject& o) {
        out.push_back(o.shared_from_this());
        return false;
    };
    const auto& kids = root.children();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) listenersUnder(**it, p, forTap, clipped, keep);
}
} // namespace

DisplayObject* hitTest(Group& root, Point p, bool forTap) {
    DisplayObject* hit = nullptr;
    auto first = [&hit](DisplayObject& o) {
        hit = &o;
        return true;
    };
    listenersUnder(root, p, forTap, true, first);
    return hit;
}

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
            auto fn = f->onTouch.function();
            fn(ev);
            return;
        }
        focus_.erase(ev.id);
    }
    // Offer the touch to every object under the point, front to back, until one takes it.
    TouchCandidates candidates;
    collectListeners(root, {ev.x, ev.y}, false, true, candidates.list);
    for (auto& c : candidates.list) {
        if (c->isRemoved()) continue;
        ev.target = c.get();
        auto fn = c->onTouch.function();
        if (fn(ev)) return;
    }
    ev.target = nullptr;
    auto copy = touch_.items;
    for (auto& [id, fn] : copy)
        if (fn(ev)) return;
}

void Runtime::tap(Group& root, TapEvent ev) {
    // What a clip hides takes no tap, as it takes no touch: a bag slot scrolled
    // out of view is not used by a tap beside the list.
    TouchCandidates candidates;
    collectListeners(root, {ev.x, ev.y}, true, true, candidates.list);
    for (auto& c : candidates.list) {
        ev.target = c.get();
        auto fn = c->onTap.function();
        if (fn(ev)) return;
    }
}

void Runtime::tapAt(Group& root, double x, double y, double timeMs) {
    TouchEvent t;
    t.x = t.xStart = x;
    t.y = t.yStart = y;
    t.id = 1;
    t.time = timeMs;
    t.phase = "began";
    touch(root, t);
    t.phase = "ended";
    touch(root, t);
    TapEvent e;
    e.x = x;
    e.y = y;
    e.numTaps = countTap(x, y, timeMs);
    tap(root, e);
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
