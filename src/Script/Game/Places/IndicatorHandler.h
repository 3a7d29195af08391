#pragma once
// Road encounters: treasure, a random dungeon or a random story event rolled
// for the dots of a planned journey, shown as a balloon over the marker for
// a short while, examined from the balloon or the place panel.
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/Display.h"
#include "platform/OwnedClock.h"

namespace Script::Game::Fields {
class PlaceManager;
}

namespace Script::Game::Places {

class PlacePlayer;

struct Encounter {
    std::string type;    // "" none, "treasure", "dungeon", "event"
    std::string subType; // "gold" or "ruby" for a treasure
    std::string value;   // the dungeon's map or the event's name
    int quantity = 0;    // a treasure's amount
    double duration = 1500;
    bool empty() const { return type.empty(); }
};

class IndicatorHandler {
public:
    static constexpr double INDICATOR_DURATION = 1500;
    static constexpr int TREASURE_PROBABILITY = 5, DUNGEON_PROBABILITY = 2, EVENT_PROBABILITY = 0;
    static constexpr int INDICATOR_EDGE_START = 5, INDICATOR_EDGE_END = 5;
    static constexpr int RUBY_DROP_RATE = 13, RUBY_RAND_START = 1, RUBY_RAND_END = 2;
    static constexpr int GOLD_RAND_START = 3, GOLD_RAND_END = 15, PLAYER_LVL_GOLD_MULTIPLIER = 5;
    static constexpr int EVENT_COUNT = 5;
    static constexpr int PER_EVENT_PROBABILITY[EVENT_COUNT] = {25, 25, 25, 25, 0};

    IndicatorHandler(Fields::PlaceManager& manager, PlacePlayer& player, platform::Group& markerGroup);
    ~IndicatorHandler();

    std::shared_ptr<platform::Group> group;
    std::shared_ptr<platform::Image> balloon, eventButton, dungeonButton, treasureButton;
    bool indicatorIsShowing = false;
    Encounter indicatorContent;

    Encounter random(int roadIndex, int roadLength);
    void showIndicatorImmediately(const Encounter& content);
    bool isShowing() const { return indicatorIsShowing; }
    void examine();
    void afterIndicatorShowed();
    void hideAllIndicators();
    void pause();
    void resume();
    void remove();
    bool timerRunning() const { return static_cast<bool>(timer_); }

    // A random dungeon of the dungeon table, or nothing when none qualifies.
    std::optional<std::string> randomDungeon() const;
    // A battle map an encounter may lead to: it has a map and a dungeon record (logged once when not).
    static bool isEncounterMap(const std::string& name);
    // The weighted pick: the first index whose running sum reaches the draw;
    // nothing when the draw passes every weight (or the weights sum to 0).
    static std::optional<size_t> pickByWeight(const std::vector<int>& weights, long draw);

    nlohmann::json probe() const;

private:
    bool touch(platform::TouchEvent& e);
    Fields::PlaceManager& manager_;
    PlacePlayer& player_;
    platform::OwnedClock clock_;
    platform::TimerHandle timer_;
    bool listening_ = true;
    std::optional<int> touchId_;
};

} // namespace Script::Game::Places
