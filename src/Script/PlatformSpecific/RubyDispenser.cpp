#include "Script/PlatformSpecific/RubyDispenser.h"

#include "Script/PlatformSpecific/IndependentSave.h"
#include "Script/Scene.h"
#include "platform/Clock.h"
#include "platform/Runtime.h"

namespace Script::PlatformSpecific {

RubyDispenser::~RubyDispenser() {
    if (systemListener_) platform::runtime().removeSystemListener(systemListener_);
}

void RubyDispenser::init() {
    timeLeft = kRefillSeconds;
    rubyLeft = kRubiesADay;
    lastUpdateDays = 1;
    startTime.reset();
    if (systemListener_) return;
    systemListener_ = platform::runtime().addSystemListener([](const platform::SystemEvent& e) {
        if (e.type != "applicationSuspend" && e.type != "applicationExit") return;
        IndependentSave::pauseDispenserAndSave();
    });
}

void RubyDispenser::pause() {
    if (!startTime) return;
    double elapsed = (platform::frameClock().nowMs() - *startTime) / 1000;
    timeLeft = timeLeft - elapsed > 0 ? timeLeft - elapsed : 0;
    startTime.reset();
}

void RubyDispenser::enterFrame() {
    double now = platform::frameClock().nowMs();
    if (startTime) {
        double elapsed = (now - *startTime) / 1000;
        timeLeft = timeLeft - elapsed > 0 ? timeLeft - elapsed : 0;
    }
    startTime = now;
}

} // namespace Script::PlatformSpecific
