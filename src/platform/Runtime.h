#pragma once
// The runtime: per-frame listeners, system events, keys and touches.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/Display.h"

namespace platform {

struct FrameEvent {
    double time = 0;     // ms since start
    int64_t frame = 0;
    double deltaTime = 0; // filled by the game's frame loop
};

struct SystemEvent {
    std::string type; // "applicationStart", "applicationSuspend", "applicationResume", "applicationExit"
};

struct KeyEvent {
    std::string keyName; // "back", "a", ...
    std::string phase;   // "down", "up"
};

class Runtime {
public:
    static Runtime& instance();

    int addEnterFrame(std::function<void(FrameEvent&)> fn);
    void removeEnterFrame(int id);
    int addSystemListener(std::function<void(const SystemEvent&)> fn);
    void removeSystemListener(int id);
    // Key listeners are asked newest first; one that returns true keeps the key.
    int addKeyListener(std::function<bool(const KeyEvent&)> fn);
    void removeKeyListener(int id);
    int addResizeListener(std::function<void()> fn);
    void removeResizeListener(int id);
    // Touches that no display object took.
    int addTouchListener(std::function<bool(TouchEvent&)> fn);
    void removeTouchListener(int id);

    void enterFrame(FrameEvent& ev);
    void systemEvent(const SystemEvent& ev);
    bool keyEvent(const KeyEvent& ev);
    void resize();

    // Touch delivery into the display tree under `root`.
    void touch(Group& root, TouchEvent ev);
    void tap(Group& root, TapEvent ev);
    // The number of taps a tap at (x, y) at timeMs makes: one more than the
    // last when it comes within DOUBLE_TAP_MS and DOUBLE_TAP_DISTANCE of it.
    static constexpr double DOUBLE_TAP_MS = 400, DOUBLE_TAP_DISTANCE = 20;
    int countTap(double x, double y, double timeMs);
    // A finger down and up at (x, y) at timeMs (touch id 1), then the tap: a scripted "tap".
    void tapAt(Group& root, double x, double y, double timeMs);
    // Focus is held per touch id: every later phase of that touch goes to the
    // object, whatever lies under the finger; other fingers are hit-tested.
    void setFocus(const DisplayPtr& obj, int touchId = 0);
    DisplayObject* focus(int touchId = 0) const;

    // An error that escaped a frame's callbacks goes to this handler; one that
    // returns true has dealt with it and the app keeps running.
    using ErrorHandler = std::function<bool(const std::string& message)>;
    void setUnhandledErrorHandler(ErrorHandler h) { errorHandler_ = std::move(h); }
    bool unhandledError(const std::string& message) { return errorHandler_ && errorHandler_(message); }

    void requestExit() { exitRequested_ = true; }
    bool exitRequested() const { return exitRequested_; }
    void reset();

private:
    template <class F> struct List {
        std::vector<std::pair<int, F>> items;
    };
    List<std::function<void(FrameEvent&)>> frame_;
    List<std::function<void(const SystemEvent&)>> system_;
    List<std::function<bool(const KeyEvent&)>> keys_;
    List<std::function<void()>> resize_;
    List<std::function<bool(TouchEvent&)>> touch_;
    std::vector<int> removedFrame_;
    // The frame's walk over a copy of its listeners keeps its room between frames.
    std::vector<std::pair<int, std::function<void(FrameEvent&)>>> frameWalk_;
    bool inFrameWalk_ = false;
    std::map<int, std::weak_ptr<DisplayObject>> focus_;
    int next_ = 1;
    struct LastTap { double x = 0, y = 0, time = 0; int count = 0; } lastTap_;
    bool exitRequested_ = false;
    ErrorHandler errorHandler_;
};

inline Runtime& runtime() { return Runtime::instance(); }

// The topmost visible object under a content point that has a listener.
DisplayObject* hitTest(Group& root, Point p, bool forTap);

} // namespace platform
