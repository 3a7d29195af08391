/*
 * Works out the field's tint for a period of the day and moves to it, at once or frame by frame.
 * changePeriod gets its goal from targetColor, stores the period and then either writes the tint
 * directly or starts a timer that blends towards it; both ways report through onApply.
 * getColorMultiply reads the tint as it stands, even in mid-transition, and lifts it to a floor
 * for certain kinds. Night colours depend on currentMap, so the map must be known before the
 * period is changed.
 */
#include "Script/Game/Fields/DayTime.h"

#include <algorithm>

#include "platform/Clock.h"
#include "platform/Log.h"

namespace Script::Game::Fields {

const std::map<std::string, Rgb>& DayTime::TIME_PERIOD() {
    static const std::map<std::string, Rgb> t{
        {"noon", {1, 1, 1}},          {"morning", {0.75, 0.84, 1}},   {"afternoon", {1, 0.83, 0.66}},
        {"night", {1, 1, 1}},         {"new-night", {0.33, 0.6, 1}},  {"summon-djinn", {0.2, 0.2, 0.5}},
    };
    return t;
}

// Amounts added to the night colour to get the least brightness of each kind; a kind not listed
// takes the plain tint.
const std::map<std::string, double>& DayTime::COLOR_MODIFIER() {
    static const std::map<std::string, double> t{{"Player", 0.32}, {"Enemy", 0.32},       {"NPC", 0.32},
                                                 {"Ally", 0.32},   {"DroppedItem", 0.32}, {"Avatar", 0.4},
                                                 {"Place", 0.2}};
    return t;
}

const std::set<std::string>& DayTime::HAS_LAMP() {
    static const std::set<std::string> t{
        "tariq", "tariq-residential", "tariq-market", "black-market", "encampment", "zuhal", "zuhal-residential",
        "zuhal-market", "zuhal-oasis", "restaurant", "hideout", "Tutorial", "Mayor-Mansion", "Camp-Battle",
        "Dungeon-Tariq-Ghost", "DungeonShaman", "DungeonCarnival", "new-rabab", "new-rabab-market",
        "new-rabab-riverside", "new-rabab-center", "rebellion-HQ", "new-rabab-bar", "carnival", "camel-gate",
        "hadjara", "hadjara-rural", "hadjara-temple", "hadjara-temple2", "hadjara-residential", "hadjara-inventor",
        "hadjara-summit", "hadjara-top", "DungeonEnlightment", "DungeonWall", "DungeonTower", "DungeonLever",
        "tower-out", "open-gate", "meeting-point", "balir-trap", "bridge-balir", "burning-bridge"};
    return t;
}

bool DayTime::checkHasLamp(const std::string& mapName) const { return HAS_LAMP().count(mapName) > 0; }

std::string DayTime::getNoonOrNightPeriod() const { return period() == "night" ? "night" : "noon"; }

Rgb DayTime::targetColor(const std::string& period, std::optional<double> percentage) const {
    const auto& table = TIME_PERIOD();
    // Night is settled before the table lookup: maps with lamps stay white, the others take
    // new-night.
    if (period == "night") return checkHasLamp(mapName()) ? Rgb{1, 1, 1} : table.at("new-night");
    if (period == "final") {
        if (!percentage) return {1, 1, 1};
        double p = std::clamp(*percentage, 0.0, 1.0);
        // Runs from the new-night colour at 0 to white at 1; 0.5 gives (0.665, 0.8, 1).
        return {0.33 + 0.67 * p, 0.6 + 0.4 * p, 1};
    }
    auto it = table.find(period);
    if (it != table.end()) return it->second;
    platform::log().once(platform::LogLevel::Warning, "period:" + period,
                         "changePeriod: unknown period \"" + period + "\", shown as noon");
    return {1, 1, 1};
}

Rgba DayTime::getColorMultiply(const std::string& name, std::optional<std::string> period) const {
    // Without an explicit period only noon or night can result, so a stored "morning" counts as
    // noon here and gets no floor.
    std::string p = period.value_or(getNoonOrNightPeriod());
    Rgba c{_r, _g, _b, _a.value_or(1.0)};
    auto floorIt = COLOR_MODIFIER().find(name);
    bool hasFloor = floorIt != COLOR_MODIFIER().end() && !(name == "NPC" && mapName() == "Throne-Room");
    if (hasFloor && (p == "night" || p == "morning" || p == "summon-djinn")) {
        Rgb base = checkHasLamp(mapName()) ? Rgb{1, 1, 1}
                   : p == "summon-djinn"   ? TIME_PERIOD().at("summon-djinn")
                                           : TIME_PERIOD().at("new-night");
        double f = floorIt->second;
        // The floor only raises a channel. For a Player at new-night it is 0.65, 0.92 and 1, the
        // last capped from 1.32. On a lamp map the base is white, so each floor is 1.
        c.r = std::max(c.r, std::min(1.0, base.r + f));
        c.g = std::max(c.g, std::min(1.0, base.g + f));
        c.b = std::max(c.b, std::min(1.0, base.b + f));
    }
    return c;
}

void DayTime::changePeriod(std::optional<std::string> period, bool isImmediate,
                           std::optional<double> changePeriodTime, std::function<void()> sentinel,
                           std::optional<double> percentage) {
    std::string p = period.value_or(getNoonOrNightPeriod());
    Rgb target = targetColor(p, percentage);
    // Stops a running transition and drops its sentinel uncalled. The new period is stored right
    // away, not when the blend ends.
    cancelTransition();
    this->period() = p;
    if (isImmediate) {
        _r = target.r;
        _g = target.g;
        _b = target.b;
        // From here on getColorMultiply takes the alpha as 1. The sentinel is not called on this
        // immediate path.
        _a.reset();
        apply(p);
        return;
    }
    // Starts from the present tint, so replacing a half-done transition causes no jump.
    from_ = {_r, _g, _b};
    to_ = target;
    duration_ = std::max(0.0, changePeriodTime.value_or(_changePeriodTime));
    elapsed_ = 0;
    lastTick_ = platform::frameClock().nowMs();
    paused_ = false;
    transitionPeriod_ = p;
    sentinel_ = std::move(sentinel);
    // One step per frame; the tint is linear in the time that is not paused.
    _rTransition = platform::timers().performWithDelay(0, [this](const platform::TimerEvent& ev) {
        elapsed_ += ev.time - lastTick_;
        lastTick_ = ev.time;
        // A zero duration finishes on the first tick and avoids the division. With 2000 ms, 500
        // elapsed gives 0.25, and red going from 1 to 0.33 stands at 0.8325.
        double k = duration_ <= 0 ? 1 : std::min(1.0, elapsed_ / duration_);
        _r = from_.r + (to_.r - from_.r) * k;
        _g = from_.g + (to_.g - from_.g) * k;
        _b = from_.b + (to_.b - from_.b) * k;
        apply(transitionPeriod_);
        if (k >= 1) {
            platform::timers().cancel(_rTransition);
            _rTransition.reset();
            // Moved out and cleared before the call, so the callback can start another transition
            // with a sentinel of its own.
            auto done = std::move(sentinel_);
            sentinel_ = nullptr;
            if (done) done();
        }
    }, 0);
}

void DayTime::apply(const std::string& period) {
    if (onApply) onApply(period);
}

void DayTime::pause() {
    if (!_rTransition || paused_) return;
    paused_ = true;
    platform::timers().pause(_rTransition);
}

void DayTime::resume() {
    if (!_rTransition || !paused_) return;
    paused_ = false;
    // Restarts the measurement from now; otherwise the first tick would add the whole pause to
    // elapsed_.
    lastTick_ = platform::frameClock().nowMs();
    platform::timers().resume(_rTransition);
}

// The timer's callback holds this, so the destructor relies on this call to stop it.
void DayTime::cancelTransition() {
    if (_rTransition) platform::timers().cancel(_rTransition);
    _rTransition.reset();
    sentinel_ = nullptr;
    paused_ = false;
}

} // namespace Script::Game::Fields
