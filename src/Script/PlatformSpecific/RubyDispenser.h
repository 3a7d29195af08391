#pragma once
// The free-ruby dispenser: a claim every 900 s of running game, 10 claims a
// day, the day changing at midnight UTC+9. The count-down runs on the frame
// clock, so neither a restart nor a wall clock set back shortens it; the day
// only ever moves forward.
#include <ctime>
#include <functional>
#include <optional>
#include <string>

namespace Script::PlatformSpecific {

class RubyDispenser {
public:
    static constexpr double kRefillSeconds = 900;
    static constexpr int kRubiesADay = 10;

    double timeLeft = kRefillSeconds;   // seconds to the next claim, as of startTime
    int rubyLeft = kRubiesADay;         // claims left today
    int lastUpdateDays = 1;             // the day number of the last refill
    std::optional<double> startTime;    // ms of the frame clock when counting last resumed
    // The wall clock, in seconds since 1970 (tests turn it).
    std::function<std::time_t()> wallClock = [] { return std::time(nullptr); };

    ~RubyDispenser();
    void init();
    // Books the time since it last ran into timeLeft and stops counting.
    void pause();
    // Counts down while the world runs; the first frame of a later day refills.
    void enterFrame();

    // The dispenser's day: year x 372 + month x 31 + day of the date at UTC+9.
    // Only compared: a later day has a larger number.
    static int dayNumber(std::time_t utc);
    // Today's number, kept with the seconds its day spans: each frame asks it.
    int today() const;
    int getRubyLeft() const { return rubyLeft; }
    bool isUp() const { return timeLeft <= 0; }
    // Uses one claim, restarts the refill and grants the rubies; nothing without a claim left.
    void charge(int amount);
    // The refill time left as hh:mm(:ss); with no claim left the time to the next day;
    // "ready-to-get" when up.
    std::string getTimeStr(bool withSeconds) const;
    double getTimePercentage() const { return timeLeft / kRefillSeconds; }
    // Ten claims, the first ready now (a new day, or the developer panel).
    void restartDay();
    void clearTime() { timeLeft = 0; }

private:
    double elapsedSeconds() const;
    int systemListener_ = 0;
    mutable std::time_t dayFrom_ = 1, dayTo_ = 0; // the seconds [from, to) of day_; none at first
    mutable int day_ = 0;
};

} // namespace Script::PlatformSpecific
