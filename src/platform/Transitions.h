#pragma once
// Transitions of numeric display properties over time, with easing by name,
// delay, completion callbacks, pause/resume/cancel by handle, tag or target.
// A transition whose target has been removed is dropped.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Display.h"
#include "platform/DisplayProperty.h"
#include "platform/Easing.h"
#include "platform/PropertyTargets.h"

namespace platform {

struct TransitionParams {
    PropertyTargets to;
    double time = 500;
    double delay = 0;
    Easing easing;
    // Properties moved over the same time by an easing of their own (a fall's
    // drift beside its drop): one transition where two would step the same
    // frames. A property also in `to` stays with `to`.
    PropertyTargets alongside;
    Easing alongsideEasing;
    std::string tag;
    bool delta = false; // values are offsets from the start
    int iterations = 1; // 0 or less: for ever
    std::function<void(DisplayObject*)> onStart;
    std::function<void(DisplayObject*)> onComplete;
    std::function<void(DisplayObject*)> onCancel;
};

// One property a transition moves: named once when it is made. Until the
// transition starts, `to` holds the value asked (an offset when delta).
struct TransitionTrack {
    double from = 0, to = 0;
    DisplayProperty property = DisplayProperty::X;
};

class Transition {
public:
    // What a frame's step reads leads the block (a battle steps thousands a
    // frame, so each should cost a cache line or two, not five).
    double time = 500;
    double startAt = 0;
    int iterations = 1;
    int iteration = 0;
    bool delta = false;
    bool started = false, paused = false, cancelled = false, finished = false;
    std::uint8_t trackCount = 0;
    // The tracks before `eased` move by `easing`, the rest by `alongsideEasing`.
    std::uint8_t eased = 0;
    EasingId easing = kLinearEasing, alongsideEasing = kLinearEasing;
    std::weak_ptr<DisplayObject> target;

private:
    friend class Transitions;
    DisplayObject* object_ = nullptr; // valid while target has not expired

public:
    // At most one track per property, in the order of the names asked.
    std::array<TransitionTrack, kDisplayPropertyCount> tracks{};
    double pausedAt = 0;
    std::string tag;
    std::function<void(DisplayObject*)> onStart, onComplete, onCancel;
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
    // Runs a one-property transition again, in place, from where its property
    // stands to `to` over `time`: a loop that picks each leg in its end callback
    // takes nothing from the heap. Nothing for an empty or cancelled handle.
    void again(const TransitionHandle& t, double to, double time);

    void update(double nowMs);
    // Transitions still running (those ended by a callback leave the list at the next update).
    size_t activeCount() const;

private:
    template <class Pred> void each(Pred pred, void (Transitions::*op)(const TransitionHandle&));
    // Steps one transition; false once it has ended or been dropped.
    bool step(Transition& t, double nowMs);
    static void fetchTargetAhead(const Transition& t);
    std::vector<TransitionHandle> list_;
    std::vector<size_t> ended_; // kept between updates for its room
    bool updating_ = false;
    const Transition* completing_ = nullptr; // the one whose end callback runs
};

inline Transitions& transitions() { return Transitions::instance(); }

// The parameters of the common case below.
TransitionParams tweenParams(PropertyTargets to, double time, double delay = 0, Easing easing = {},
                             std::function<void(DisplayObject*)> done = nullptr);
// The common case: move some properties to values over a time, with an optional delay, easing and end.
TransitionHandle tween(const DisplayPtr& target, PropertyTargets to, double time, double delay = 0, Easing easing = {},
                       std::function<void(DisplayObject*)> done = nullptr);

} // namespace platform
