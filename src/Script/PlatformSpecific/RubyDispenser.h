#pragma once
// The free-ruby dispenser: a ruby every 900 s of play, 10 a day. Least form:
// the count-down, its pause, and the app-wide save on suspend and exit.
#include <optional>
#include <string>

namespace Script::PlatformSpecific {

class RubyDispenser {
public:
    static constexpr double kRefillSeconds = 900;
    static constexpr int kRubiesADay = 10;

    double timeLeft = kRefillSeconds;   // seconds to the next ruby
    int rubyLeft = kRubiesADay;                 // rubies left today
    int lastUpdateDays = 1;             // the dispenser's day counter
    std::optional<double> startTime;    // ms of the frame clock when it last ran

    ~RubyDispenser();
    void init();
    // Books the time since it last ran into timeLeft and stops counting.
    void pause();
    // Counts down while the world runs.
    void enterFrame();

    // The dispenser day: days change at midnight UTC+9.
    static int today();
    // Claims left today; a new day gives 10 with a claim ready at once.
    int getRubyLeft();
    // The refill time has passed.
    bool isUp() const { return timeLeft <= 0; }
    // Uses one claim, restarts the refill and grants the rubies; nothing without a claim left.
    void charge(int amount);
    // The refill time left as hh:mm(:ss); with no claim left the time to the next day;
    // "ready-to-get" when up.
    std::string getTimeStr(bool withSeconds);
    double getTimePercentage() const { return timeLeft / kRefillSeconds; }

private:
    int systemListener_ = 0;
};

} // namespace Script::PlatformSpecific
