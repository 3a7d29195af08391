#include "platform/ScrollView.h"

#include <algorithm>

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

void ScrollView::scrollTo(double y) { content->y = -viewHeight / 2 - std::clamp(y, 0.0, maxScroll()); }

void ScrollView::takeFocus(const TouchEvent& event) {
    grabY = event.y;
    grabScroll = scrollY();
    runtime().setFocus(shared_from_this(), event.id);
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
        if (e.phase == "began") {
            self->takeFocus(e);
        } else if (e.phase == "moved") {
            if (runtime().focus(e.id) == self.get()) self->scrollTo(self->grabScroll - (e.y - self->grabY));
        } else if (runtime().focus(e.id) == self.get()) {
            runtime().setFocus(nullptr, e.id);
        }
        return true;
    };
    if (parent) parent->insert(v);
    return v;
}

} // namespace platform
