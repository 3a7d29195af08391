#pragma once
// Transitions of numeric display properties over time, with easing by name,
// delay, completion callbacks, pause/resume/cancel by handle, tag or target.
// A transition whose target has been removed is dropped.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/Display.h"

namespace platform {

struct TransitionParams {
    std::map<std::string, double> to; // property -> value
    double time = 500;
    double delay = 0;
    std::string easing = "linear";
    std::string tag;
    bool delta = false; // values are offsets from the start
    int iterations = 1; // 0 or less: for ever
    std::function<void(DisplayObject*)> onStart;
    std::function<void(DisplayObject*)> onComplete;
    std::function<void(DisplayObject*)> onCancel;
};

class Transition {
public:
    std::weak_ptr<DisplayObject> target;
    TransitionParams params;
    std::map<std::string, double> from, to;
    double startAt = 0;
    double pausedAt = 0;
    bool started = false, paused = false, cancelled = false, finished = false;
    int iteration = 0;
};

using TransitionHandle = std::shared_ptr<Transition>;

class Transitions {
public:
    static Transitions& instance();

    TransitionHandle to(const DisplayPtr& target, TransitionParams p);
    // Sets the properties to the given values now and moves them back to the current ones.
    TransitionHandle from(const DisplayPtr& target, TransitionParams p);

    void pause(const TransitionHandle& t);
    void resume(const TransitionHandle& t);
    void cancel(const TransitionHandle& t);
    void pause(const std::string& tag);
    void resume(const std::string& tag);
    void cancel(const std::string& tag);
    void pauseTarget(const DisplayObject* target);
    void resumeTarget(const DisplayObject* target);
    void cancelTarget(const DisplayObject* target);
    void pauseAll();
    void resumeAll();
    void cancelAll();

    void update(double nowMs);
    size_t activeCount() const { return list_.size(); }

private:
    template <class Pred> void each(Pred pred, void (Transitions::*op)(const TransitionHandle&));
    std::vector<TransitionHandle> list_;
};

inline Transitions& transitions() { return Transitions::instance(); }

// The parameters of the common case below.
TransitionParams tweenParams(std::map<std::string, double> to, double time, double delay = 0,
                             const std::string& easing = "linear", std::function<void(DisplayObject*)> done = nullptr);
// The common case: move some properties to values over a time, with an optional delay, easing and end.
TransitionHandle tween(const DisplayPtr& target, std::map<std::string, double> to, double time, double delay = 0,
                       const std::string& easing = "linear", std::function<void(DisplayObject*)> done = nullptr);

} // namespace platform
