#pragma once
// The free-ruby dispenser: a ruby every 900 s of play, 10 a day. Least form:
// the count-down, its pause, and the app-wide save on suspend and exit.
#include <optional>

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

private:
    int systemListener_ = 0;
};

} // namespace Script::PlatformSpecific
