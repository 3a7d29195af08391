#include "Script/PlatformSpecific/RubyDispenser.h"

#include <cstdio>
#include <ctime>

#include <nlohmann/json.hpp>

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

namespace {
constexpr long kDayOffset = 9 * 3600; // the dispenser's days begin at midnight UTC+9

std::string clock(long seconds, bool withSeconds) {
    char out[32];
    const long h = seconds / 3600, m = seconds / 60 % 60, sec = seconds % 60;
    if (withSeconds) std::snprintf(out, sizeof out, "%02ld:%02ld:%02ld", h, m, sec);
    else std::snprintf(out, sizeof out, "%02ld:%02ld", h, m);
    return out;
}
} // namespace

int RubyDispenser::today() { return static_cast<int>((static_cast<long>(std::time(nullptr)) + kDayOffset) / 86400); }

int RubyDispenser::getRubyLeft() {
    if (const int day = today(); day != lastUpdateDays) {
        lastUpdateDays = day;
        rubyLeft = kRubiesADay;
        timeLeft = 0;
    }
    return rubyLeft;
}

void RubyDispenser::charge(int amount) {
    if (getRubyLeft() <= 0) return;
    --rubyLeft;
    timeLeft = kRefillSeconds;
    startTime.reset();
    nlohmann::json grant{{"quantity", amount}};
    scene.dispatchEvent("acquireRuby", grant);
}

std::string RubyDispenser::getTimeStr(bool withSeconds) {
    if (getRubyLeft() <= 0) {
        const long now = static_cast<long>(std::time(nullptr)) + kDayOffset;
        return clock(86400 - now % 86400, withSeconds);
    }
    if (isUp()) return "ready-to-get";
    return clock(static_cast<long>(timeLeft + 0.999), withSeconds);
}

} // namespace Script::PlatformSpecific
