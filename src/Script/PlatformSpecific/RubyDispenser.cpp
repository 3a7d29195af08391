/*
 * Counts down to the next ruby claim on the frame clock and renews the claims when the wall clock
 * reaches a later day. enterFrame() drives it: restartDay() acts first on a new day, then whole
 * elapsed seconds move from the clock into timeLeft. timeLeft is exact only together with
 * startTime, so pause() books the difference before it clears startTime.
 */
#include "Script/PlatformSpecific/RubyDispenser.h"

#include <cmath>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "Script/PlatformSpecific/IndependentSave.h"
#include "Script/Scene.h"
#include "platform/Clock.h"
#include "platform/Runtime.h"

namespace Script::PlatformSpecific {

namespace {
constexpr std::time_t kDayOffset = 9 * 3600; // the dispenser's days begin at midnight UTC+9
constexpr long kFullDay = 86400;

std::string clock(long seconds, bool withSeconds) {
    char out[32];
    const long h = seconds / 3600, m = seconds % 3600 / 60, sec = seconds % 60;
    if (withSeconds) std::snprintf(out, sizeof out, "%02ld:%02ld:%02ld", h, m, sec);
    else std::snprintf(out, sizeof out, "%02ld:%02ld", h, m);
    return out;
}
} // namespace

RubyDispenser::~RubyDispenser() {
    if (systemListener_) platform::runtime().removeSystemListener(systemListener_);
}

void RubyDispenser::init() {
    timeLeft = kRefillSeconds;
    rubyLeft = kRubiesADay;
    // Day 1 lies below any present date, so the first enterFrame() refills unless a later day has
    // been put here by then.
    lastUpdateDays = 1;
    startTime.reset();
    if (systemListener_) return;
    systemListener_ = platform::runtime().addSystemListener([](const platform::SystemEvent& e) {
        if (e.type != "applicationSuspend" && e.type != "applicationExit") return;
        IndependentSave::pauseDispenserAndSave();
    });
}

double RubyDispenser::elapsedSeconds() const {
    if (!startTime) return 0;
    return std::floor(std::max(0.0, platform::frameClock().nowMs() - *startTime) / 1000);
}

void RubyDispenser::pause() {
    if (startTime && !isUp()) timeLeft -= elapsedSeconds();
    startTime.reset();
}

void RubyDispenser::enterFrame() {
    if (!startTime) startTime = platform::frameClock().nowMs();
    if (today() > lastUpdateDays) restartDay();
    if (!isUp()) {
        const double elapsed = elapsedSeconds();
        // Whole seconds only: the part of a second not yet counted stays on the clock.
        if (elapsed > 0) {
            // After 1300 ms, one second leaves timeLeft and startTime moves on by 1000, so the
            // other 300 ms count next time.
            timeLeft -= elapsed;
            *startTime += elapsed * 1000;
        }
    } else {
        timeLeft = 0;
    }
}

int RubyDispenser::dayNumber(std::time_t utc) {
    const std::time_t shifted = utc + kDayOffset;
    std::tm date{};
    gmtime_r(&shifted, &date);
    // 31 December 2023 gives 752959 and 1 January 2024 gives 752960. Short months leave gaps, so a
    // difference is not a count of days.
    return (date.tm_year + 1900) * 12 * 31 + (date.tm_mon + 1) * 31 + date.tm_mday;
}

int RubyDispenser::today() const {
    const std::time_t now = wallClock();
    if (now >= dayFrom_ && now < dayTo_) return day_;
    day_ = dayNumber(now);
    // The second remainder keeps this within 0 ... 86399 for times before 1970 too.
    const std::time_t into = ((now + kDayOffset) % kFullDay + kFullDay) % kFullDay;
    dayFrom_ = now - into;
    dayTo_ = dayFrom_ + kFullDay;
    // Kept only where both ends read the same day (a clock with leap seconds would not).
    if (dayNumber(dayFrom_) != day_ || dayNumber(dayTo_ - 1) != day_) dayTo_ = dayFrom_;
    return day_;
}

void RubyDispenser::restartDay() {
    rubyLeft = kRubiesADay;
    timeLeft = 0;
    startTime = platform::frameClock().nowMs();
    lastUpdateDays = today();
}

// isUp() is not tested here: a call during the count-down also spends a claim. The counters change
// before the event goes out, so its listeners see the claim as used.
void RubyDispenser::charge(int amount) {
    if (timeLeft < 0) timeLeft = 0;
    if (rubyLeft <= 0) return;
    --rubyLeft;
    timeLeft = kRefillSeconds;
    startTime = platform::frameClock().nowMs();
    nlohmann::json grant{{"quantity", amount}};
    scene.dispatchEvent("acquireRuby", grant);
}

std::string RubyDispenser::getTimeStr(bool withSeconds) const {
    if (rubyLeft <= 0) {
        const long now = static_cast<long>(wallClock() + kDayOffset);
        // At 23:30 UTC+9 this is 86400 - 84600 = 1800 s, shown as 00:30.
        return clock(kFullDay - now % kFullDay, withSeconds);
    }
    if (isUp()) return "ready-to-get";
    return clock(static_cast<long>(timeLeft), withSeconds);
}

} // namespace Script::PlatformSpecific
