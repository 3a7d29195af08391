/*
 * Turns a set of callbacks into one touch handler stored on a display object. The runtime's focus
 * for the touch id is the only record of a press under way, so a touch without it gets in by a
 * "began" alone, and only where takesTouches agrees.
 */
#include "Script/Tools/PressControl.h"

#include <cmath>

#include "platform/Runtime.h"

namespace Script::Tools::PressControl {

using namespace platform;

bool takesTouches(const DisplayObject& object) {
    for (const DisplayObject* o = &object; o; o = o->parent())
        if ((!o->isVisible && !o->isHitTestable) || o->alpha <= 0) return false;
    return true;
}

void attach(const std::shared_ptr<DisplayObject>& object, Options options) {
    // The object owns the handler, so a strong pointer caught in it would keep the object alive
    // for ever.
    std::weak_ptr<DisplayObject> weak = object;
    object->onTouch = [weak, opt = std::move(options)](TouchEvent& e) {
        auto self = weak.lock();
        if (!self) return false;
        bool focused = runtime().focus(e.id) == self.get();
        if (!focused && (e.phase != "began" || !takesTouches(*self))) return false;
        if (opt.enabled && !opt.enabled()) return true;
        auto restore = [&] {
            if (opt.onRestore) opt.onRestore();
        };
        if (e.phase == "began") {
            runtime().setFocus(self, e.id);
            if (opt.onPress) opt.onPress();
        } else if (e.phase == "moved") {
            auto view = opt.scroll.lock();
            if (view && (std::fabs(e.x - e.xStart) >= opt.handOver || std::fabs(e.y - e.yStart) >= opt.handOver)) {
                restore();
                view->takeFocus(e);
            }
        } else if (e.phase == "ended") {
            runtime().setFocus(nullptr, e.id);
            // Tested before the callbacks run, as either may move or remove the object; the idle
            // look then comes before the action.
            bool inside = self->contentBounds().contains({e.x, e.y});
            restore();
            if (inside && opt.onRelease) opt.onRelease();
        } else {
            runtime().setFocus(nullptr, e.id);
            restore();
        }
        return true;
    };
}

void detach(DisplayObject& object) { object.onTouch = nullptr; }

} // namespace Script::Tools::PressControl
