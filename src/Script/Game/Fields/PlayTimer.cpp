/*
 * Counts play time as a stored total plus the length of the run in progress. now() adds the two;
 * pause folds the run into the total, while resume, load and newGame begin a fresh run. Reading
 * the elapsed time also updates the mutable run state, so even the const methods move it. Once
 * listenToSystemEvents has been called, application suspend and resume drive pause and resume
 * until the timer is destroyed.
 */
#include "Script/Game/Fields/PlayTimer.h"

#include <algorithm>
#include <cmath>

#include "platform/Clock.h"
#include "platform/Log.h"
#include "platform/Runtime.h"
#include "platform/JsonReader.h"

namespace Script::Game::Fields {

PlayTimer::WallClock PlayTimer::gameClock() {
    return [] { return static_cast<int64_t>(std::floor(platform::frameClock().nowMs() / 1000)); };
}

std::string PlayTimer::formatTimeStamp(std::time_t t) {
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y/%m/%d %H:%M:%S", &tm);
    return buf;
}

// An empty function is replaced, since calling one would throw. The clock must be in place before
// initialize, which reads it.
PlayTimer::PlayTimer(WallClock clock) : clock_(clock ? std::move(clock) : gameClock()) { initialize(); }

PlayTimer::~PlayTimer() {
    cancelRefreshTimer();
    if (systemListener_) platform::runtime().removeSystemListener(systemListener_);
}

void PlayTimer::initialize() {
    totalElapsedTime = 0;
    startRun();
    cancelRefreshTimer();
}

int64_t PlayTimer::wallNow() const { return clock_(); }

int64_t PlayTimer::currentElapsedTime() const {
    if (!running_) return 0;
    // A clock set back never takes play time away: what was counted up to the
    // last reading is kept and the run goes on from the new reading.
    int64_t wall = wallNow();
    // Say a run began at 100, was last read at 130, and the clock now says 50: 30 is banked and
    // the run restarts at 50. At 60 the result is 30 + 60 - 50 = 40.
    if (wall < lastReading_) {
        banked_ += lastReading_ - currentStartTime;
        currentStartTime = wall;
    }
    lastReading_ = wall;
    return banked_ + wall - currentStartTime;
}

int64_t PlayTimer::now() const { return totalElapsedTime + currentElapsedTime(); }

void PlayTimer::pause() {
    if (!running_) return; // a second suspend must not count the run twice
    // The total is taken while running_ is still true; afterwards the current run would count as
    // 0.
    totalElapsedTime = now();
    running_ = false;
}

void PlayTimer::resume() {
    if (running_) totalElapsedTime = now(); // a resume without a suspend keeps the run
    startRun();
}

void PlayTimer::startRun() {
    currentStartTime = lastReading_ = wallNow();
    banked_ = 0;
    running_ = true;
}

void PlayTimer::newGame() {
    totalElapsedTime = 0;
    timeStamp.clear();
    startRun();
}

void PlayTimer::save(json& savedState) const {
    savedState["PlayTimer"] = {{"totalElapsedTime", now()},
                               {"timeStamp", formatTimeStamp(std::time(nullptr))}};
}

void PlayTimer::load(const json& loadedState) {
    // A save without a usable entry gives zero and an empty stamp, so nothing of the previous
    // playthrough stays behind.
    int64_t total = 0;
    std::string stamp;
    auto it = loadedState.find("PlayTimer");
    if (it != loadedState.end() && it->is_object()) {
        total = platform::JsonReader(*it, "The save slot: PlayTimer")["totalElapsedTime"].integer<int64_t>(0, 0, MAX_TOTAL);
        auto s = it->find("timeStamp");
        if (s != it->end() && s->is_string()) stamp = s->get<std::string>();
    }
    totalElapsedTime = total;
    timeStamp = stamp;
    startRun();
}

std::pair<std::string, std::string> PlayTimer::getHMFormat(std::optional<int64_t> time) const {
    int64_t t = std::max<int64_t>(0, time.value_or(now()));
    // 7384 seconds give "02" and "03". Hours do not wrap at 24, and from 100 on they take three
    // digits.
    int64_t h = t / 3600, m = (t % 3600) / 60;
    auto two = [](int64_t v) { return (v < 10 ? "0" : "") + std::to_string(v); };
    return {two(h), two(m)};
}

void PlayTimer::startRefreshTimer() {
    cancelRefreshTimer();
    refreshTimer = platform::timers().performWithDelay(
        REFRESH_RATE, [](const platform::TimerEvent&) { platform::log().info("timer onRefresh"); }, 0);
}

void PlayTimer::cancelRefreshTimer() {
    if (refreshTimer) platform::timers().cancel(refreshTimer);
    refreshTimer.reset();
}

void PlayTimer::listenToSystemEvents() {
    // One id is kept, so a second listener could not be removed and would outlive the timer.
    if (systemListener_) return;
    systemListener_ = platform::runtime().addSystemListener([this](const platform::SystemEvent& e) {
        if (e.type == "applicationSuspend") pause();
        else if (e.type == "applicationResume") resume();
    });
}

} // namespace Script::Game::Fields
