#pragma once
// One way to make a display object pressable, as every title and EULA
// control behaves: a press takes the touch focus and shows the pressed look;
// a release by the same touch inside the object acts; a cancel, or a release
// outside, only restores the idle look. Inside a scroll view a press that
// moves `handOver` units or more (5 unless told) is handed to the view,
// which scrolls instead.
// A control that is hidden or transparent (itself or a parent) takes no
// touch, so what lies under it gets it.
#include <functional>
#include <memory>

#include "platform/Display.h"
#include "platform/ScrollView.h"

namespace Script::Tools::PressControl {

struct Options {
    std::function<void()> onPress;   // pressed look
    std::function<void()> onRestore; // idle look (release, cancel, hand-over)
    std::function<void()> onRelease; // released inside: the action
    std::weak_ptr<platform::ScrollView> scroll;
    double handOver = 5;
    // False: touches are taken and ignored (a control that is not ready yet).
    std::function<bool()> enabled;

    Options& press(std::function<void()> f) { onPress = std::move(f); return *this; }
    Options& restore(std::function<void()> f) { onRestore = std::move(f); return *this; }
    Options& release(std::function<void()> f) { onRelease = std::move(f); return *this; }
    Options& scrollIn(std::weak_ptr<platform::ScrollView> v, double distance = 5) {
        scroll = std::move(v);
        handOver = distance;
        return *this;
    }
    Options& enabledWhen(std::function<bool()> f) { enabled = std::move(f); return *this; }
};

void attach(const std::shared_ptr<platform::DisplayObject>& object, Options options);
void detach(platform::DisplayObject& object);

// Shown and opaque, up to the stage.
bool takesTouches(const platform::DisplayObject& object);

} // namespace Script::Tools::PressControl
