#pragma once
// What the story's unit tests share: a clean scene with no task, timer or log
// line left, and the virtual clock run on frame by frame.
#include "Script/Scene.h"
#include "Script/Tools/Utils.h"
#include "platform/Clock.h"
#include "platform/Log.h"
#include "platform/Timers.h"

namespace storytest {

inline void resetStory() {
    Script::Tools::Utils::destroyAllTasks();
    Script::scene.reset();
    platform::timers().cancelAll();
    platform::frameClock().reset();
    platform::log().clear();
}

// Runs the timers (and so the story tasks they resume) for ms at 60 frames a second.
inline void runFor(double ms) {
    const double end = platform::frameClock().nowMs() + ms;
    for (double t = platform::frameClock().nowMs(); t <= end; t += 1000.0 / 60) {
        platform::frameClock().setNow(t, 0);
        platform::timers().update(t);
    }
}

} // namespace storytest
