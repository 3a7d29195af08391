#pragma once
// The play-time clock of the current playthrough, in whole seconds of the
// game's own clock (the one the frames run on), so a replay's saves are the
// same on every machine. Time spent suspended is not counted; the game's own
// pause is. Only the save's time stamp reads the wall clock.
#include <cstdint>
#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/Timers.h"

namespace Script::Game::Fields {

class PlayTimer {
public:
    using json = nlohmann::ordered_json;
    // Whole seconds of a clock; tests inject their own.
    using WallClock = std::function<int64_t()>;
    static constexpr double REFRESH_RATE = 300000; // ms
    // Play time read from a save is at most this (about 3,000 years), so sums stay exact.
    static constexpr int64_t MAX_TOTAL = 100'000'000'000;

    static WallClock gameClock();
    // Local "YYYY/MM/DD hh:mm:ss".
    static std::string formatTimeStamp(std::time_t t);

    explicit PlayTimer(WallClock clock = gameClock());
    ~PlayTimer();
    PlayTimer(const PlayTimer&) = delete;
    PlayTimer& operator=(const PlayTimer&) = delete;

    void initialize();
    int64_t now() const;
    int64_t currentElapsedTime() const;
    void pause();
    void resume();
    // A new playthrough counts from zero, whatever ran before it.
    void newGame();
    void save(json& savedState) const;
    void load(const json& loadedState);
    std::pair<std::string, std::string> getHMFormat(std::optional<int64_t> time = std::nullopt) const;
    void startRefreshTimer();
    void cancelRefreshTimer();

    // Application suspend and resume pause and resume the clock.
    void listenToSystemEvents();

    int64_t totalElapsedTime = 0;
    mutable int64_t currentStartTime = 0; // rebased when the wall clock goes back
    std::string timeStamp;
    platform::TimerHandle refreshTimer;

private:
    int64_t wallNow() const;
    void startRun();
    WallClock clock_;
    bool running_ = true;
    mutable int64_t lastReading_ = 0, banked_ = 0;
    int systemListener_ = 0;
};

} // namespace Script::Game::Fields
