#pragma once
// The result screen of a cleared dungeon: the three aspect ranks count up,
// the score pours into the hero's wanted points, the rank is stamped, one
// prize chest opens, the bonus experience counts up, and a last tap hands
// back to a story event bound to the clear or to the world map. The game is
// paused while it shows; its own timers run.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/Display.h"
#include "platform/Timers.h"
#include "platform/Transitions.h"

namespace Script::Game { class HUD; }

namespace Script::Game::HUDParts {

class ClearDungeon : public platform::Group {
public:
    static constexpr double SCORE_INCREASE_TIME = 1;
    static constexpr double SUBSCORE_INCREASE_TIME = 50;

    explicit ClearDungeon(HUD& root);
    ~ClearDungeon() override;

    void initialize();
    void displayClearDungeon(const nlohmann::json& event);
    // A tap anywhere on the screen moves it on (the step table).
    void tap();
    void backToMap(bool isCleared);
    void reset();

    nlohmann::json score, calculation;
    std::vector<nlohmann::json> itemChest, allItem;
    std::optional<nlohmann::json> bonusItem;
    int prizeNum = 0;
    int prizeStored = 0; // of prizeNum, what the bag has taken so far
    std::string current; // the step
    nlohmann::json prize;

    nlohmann::json probe() const;

private:
    void startRank(int index);
    void finishRank();
    void startScore();
    void finishScore();
    void stamp();
    void openPrizePanel();
    void openChest();
    void prizeRisen();
    void startBonus();
    void finishBonus();
    void stopTimer();
    double heroWanted() const;

    HUD& root_;
    int listener_ = 0;
    std::shared_ptr<platform::Rect> touchArea_, prizeShade_;
    std::shared_ptr<platform::Group> chest_;
    std::shared_ptr<platform::DisplayObject> chestLid_, chestLock_;
    void closeChest();
    static std::string itemName(const std::string& id);
    std::shared_ptr<platform::Text> title_, wanted_, stampText_, prizeText_, chooseText_, bonusItemText_, bonusExpText_;
    std::vector<std::shared_ptr<platform::Text>> labels_, values_;
    std::shared_ptr<platform::Group> prizePanel_;
    platform::TimerHandle timer_;
    platform::TransitionHandle stampTrans_;
    int rankIndex_ = 0, shown_ = 0;
    double scoreShown_ = 0, wantedBefore_ = 0, expShown_ = 0;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

} // namespace Script::Game::HUDParts
