#pragma once
// The day-time tint of the field: the current period, the world tint and its
// transition, the night floors by kind and the lamp-lit maps. The field owns
// one and fans the tint out to its layer owners through `onApply`.
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "platform/Timers.h"

namespace Script::Game::Fields {

struct Rgb {
    double r = 1, g = 1, b = 1;
};

struct Rgba {
    double r = 1, g = 1, b = 1, a = 1;
};

class DayTime {
public:
    static const std::map<std::string, Rgb>& TIME_PERIOD();
    static const std::map<std::string, double>& COLOR_MODIFIER();
    static const std::set<std::string>& HAS_LAMP();
    static constexpr double DEFAULT_CHANGE_PERIOD_TIME = 2000;

    DayTime() = default;
    ~DayTime() { cancelTransition(); }
    DayTime(const DayTime&) = delete;
    DayTime& operator=(const DayTime&) = delete;

    // The name of the map now shown (for the lamp list and "Throne-Room").
    std::function<std::string()> currentMap;
    // Called with the new period whenever the tint changes (once when
    // immediate, at every step of a transition).
    std::function<void(const std::string& period)> onApply;

    void changePeriod(std::optional<std::string> period = std::nullopt, bool isImmediate = false,
                      std::optional<double> changePeriodTime = std::nullopt,
                      std::function<void()> sentinel = nullptr, std::optional<double> percentage = std::nullopt);
    std::string getNoonOrNightPeriod() const;
    Rgba getColorMultiply(const std::string& name, std::optional<std::string> period = std::nullopt) const;
    bool checkHasLamp(const std::string& mapName) const;
    // The tint as the plain layer owners take it; alpha absent once unset.
    Rgb tint() const { return {_r, _g, _b}; }

    // The target colour of a period in the current map.
    Rgb targetColor(const std::string& period, std::optional<double> percentage = std::nullopt) const;

    void pause();
    void resume();
    // Leaves the tint where it stands.
    void cancelTransition();
    bool isTransitionRunning() const { return static_cast<bool>(_rTransition); }

    // The period last set. The field keeps it as its own `lastPeriod` and
    // binds it here, so both always agree.
    std::string lastPeriod;
    void bindLastPeriod(std::string* store) { store_ = store; }
    std::string& period() { return store_ ? *store_ : lastPeriod; }
    const std::string& period() const { return store_ ? *store_ : lastPeriod; }
    double _r = 1, _g = 1, _b = 1;
    std::optional<double> _a = 1.0;
    double _changePeriodTime = DEFAULT_CHANGE_PERIOD_TIME;
    platform::TimerHandle _rTransition;

private:
    void apply(const std::string& period);
    std::string mapName() const { return currentMap ? currentMap() : std::string(); }

    std::string* store_ = nullptr;
    Rgb from_, to_;
    double duration_ = 0, elapsed_ = 0, lastTick_ = 0;
    bool paused_ = false;
    std::string transitionPeriod_;
    std::function<void()> sentinel_;
};

} // namespace Script::Game::Fields
