#pragma once
// A vertical scroll view: a clipped container whose content group moves up
// and down under a dragging finger, kept within its scrollable height. A
// child that takes a touch first can hand it over with takeFocus, as a
// press that turned out to be a drag does.
#include <functional>
#include <memory>

#include "platform/Display.h"

namespace platform {

class ScrollView : public Group {
public:
    const char* kind() const override { return "scrollView"; }

    // The content, placed from the view's top-left corner.
    std::shared_ptr<Group> content;
    double viewWidth = 0, viewHeight = 0;
    // 0: the content's own height.
    double scrollHeight = 0;

    // The largest distance the content can move up.
    double maxScroll() const;
    double scrollY() const; // 0 at the top, up to maxScroll()
    void scrollTo(double y);
    // Called after every scrollTo, by a finger, a glide or the code.
    std::function<void()> onScroll;

    // Takes the touch from here on (a child's press that became a drag).
    void takeFocus(const TouchEvent& event);

    double grabY = 0, grabScroll = 0; // where the dragging touch took hold

    // Momentum: a released drag glides on, its speed multiplied by `friction`
    // every 100 ms, until it falls under MIN_SPEED or meets a limit.
    static constexpr double MIN_SPEED = 0.02; // units per ms
    double friction = 0.6;
    double velocity = 0; // units per ms, positive scrolling down the content
    bool isLocked = false; // vertical scrolling switched off
    bool isGliding() const { return glideListener_ != 0; }
    void stopGlide();
    ~ScrollView() override;

    // The view's handling of a touch (the default touch handler).
    void touch(TouchEvent& e);

private:
    void glide(double nowMs);
    double lastMoveY_ = 0, lastMoveTime_ = 0, lastGlideTime_ = 0;
    int glideListener_ = 0;
};

// A view of w by h whose top-left corner is at (left, top) of the parent.
std::shared_ptr<ScrollView> newScrollView(Group* parent, double left, double top, double w, double h);

} // namespace platform
