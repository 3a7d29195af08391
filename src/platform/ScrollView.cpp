/*
 * Scrolls by moving a content group inside a clipped view: the offset lives in content->y, and
 * once the view is built only scrollTo changes it here. A touch takes focus when it begins, drags
 * through scrollTo, and on release may add a frame listener that runs glide until the speed is too
 * low or the content stops moving.
 */
#include "platform/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "platform/Runtime.h"

namespace platform {

double ScrollView::maxScroll() const {
    double h = scrollHeight;
    if (h <= 0) {
        Bounds b = content->localRect();
        h = b.empty ? 0 : b.yMax;
    }
    return std::max(0.0, h - viewHeight);
}

double ScrollView::scrollY() const { return -(content->y + viewHeight / 2); }

void ScrollView::scrollTo(double y) {
    // Children are placed from the view's centre, so the top edge is at -viewHeight / 2: in a view
    // 200 high, scroll 50 puts content->y at -150, and scrollY turns that back into 50.
    content->y = -viewHeight / 2 - std::clamp(y, 0.0, maxScroll());
    if (onScroll) {
        auto f = onScroll; // the handler may replace itself
        f();
    }
}

void ScrollView::takeFocus(const TouchEvent& event) {
    stopGlide();
    grabY = event.y;
    grabScroll = scrollY();
    lastMoveY_ = event.y;
    lastMoveTime_ = event.time;
    velocity = 0;
    runtime().setFocus(shared_from_this(), event.id);
}

ScrollView::~ScrollView() { stopGlide(); }

void ScrollView::stopGlide() {
    if (glideListener_) runtime().removeEnterFrame(glideListener_);
    glideListener_ = 0;
}

void ScrollView::touch(TouchEvent& e) {
    if (e.phase == "began") {
        takeFocus(e);
        return;
    }
    if (runtime().focus(e.id) != this) return;
    if (e.phase == "moved") {
        if (isLocked) return;
        // Measured from where the finger took hold, not from the last move: content held at a
        // limit moves again only once the finger is back where it met that limit.
        scrollTo(grabScroll - (e.y - grabY));
        const double dt = e.time - lastMoveTime_;
        if (dt > 0) velocity = -(e.y - lastMoveY_) / dt;
        lastMoveY_ = e.y;
        lastMoveTime_ = e.time;
        return;
    }
    runtime().setFocus(nullptr, e.id);
    if (e.phase != "ended" || isLocked || std::abs(velocity) < MIN_SPEED) return;
    lastGlideTime_ = e.time;
    // Weak, so the listener does not keep the view alive.
    std::weak_ptr<ScrollView> weak = std::static_pointer_cast<ScrollView>(shared_from_this());
    glideListener_ = runtime().addEnterFrame([weak](FrameEvent& f) {
        if (auto self = weak.lock()) self->glide(f.time);
    });
}

void ScrollView::glide(double nowMs) {
    const double dt = std::max(0.0, nowMs - lastGlideTime_);
    lastGlideTime_ = nowMs;
    const double before = scrollY();
    // At velocity 0.5 a 100 ms frame moves 50 units, and a friction of 0.6 then leaves 0.3.
    scrollTo(before + velocity * dt);
    velocity *= std::pow(friction, dt / 100);
    // A limit or a slow enough glide ends it.
    if (std::abs(velocity) < MIN_SPEED || scrollY() == before) {
        velocity = 0;
        stopGlide();
    }
}

std::shared_ptr<ScrollView> newScrollView(Group* parent, double left, double top, double w, double h) {
    auto v = std::make_shared<ScrollView>();
    v->x = left + w / 2;
    v->y = top + h / 2;
    v->viewWidth = w;
    v->viewHeight = h;
    v->clips = true;
    v->clipRect.add(Point{-w / 2, -h / 2});
    v->clipRect.add(Point{w / 2, h / 2});
    v->content = newGroup(v.get());
    v->content->x = -w / 2;
    v->content->y = -h / 2;
    std::weak_ptr<ScrollView> weak = v;
    v->onTouch = [weak](TouchEvent& e) {
        auto self = weak.lock();
        if (!self) return false;
        self->touch(e);
        return true;
    };
    if (parent) parent->insert(v);
    return v;
}

} // namespace platform
