#pragma once
// The world-map layer of the HUD: the place panel at the bottom left, the
// back-to-player button and the day dial in the top right corner, whose sun
// and moon turn with the time travelled and which tells the field when
// morning, noon, afternoon and night begin.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Script/Game/Places/PlaceHUDLink.h"
#include "platform/Display.h"
#include "platform/OwnedClock.h"

namespace Script::Game {
class HUD;
}

namespace Script::Game::HUDParts {

class PlaceHUD : public platform::Group, public Places::PlaceHUDLink {
public:
    static constexpr double DELAY_STEP = 600;
    static constexpr int STAR_COUNT = 3;
    static constexpr double STARS_Y_POSITION = 0.375;
    static constexpr const char* EXAMINE_INDICATOR_STR = "EXAMINE_INDICATOR";

    explicit PlaceHUD(HUD& root);
    ~PlaceHUD() override;
    void initialize();
    void resize();

    // ---- PlaceHUDLink
    void setPlaceName(const std::string& place) override;
    void setDayNight(const std::string& period) override { setPeriod(period); }
    void moveDayNight(double ms) override { move(ms); }
    void arrive() override { select(); }
    void unselect() override;
    void toggle() override;
    void showExamineIndicator(std::function<void()> examine) override;
    bool isCentered() const override { return centered; }
    void setCentered(bool c) override { centered = c; }
    void showCenterButton() override { setCenterVisibility(true); }
    void toCenter() override;
    void pause() override;
    void resume() override;
    void reset() override;

    // ---- the place panel
    std::shared_ptr<platform::Group> popUpPanel;
    std::string state = "unselect";
    std::string currentPlace;
    bool isIndicator = false;
    std::function<void()> examineIndicatorCallback;
    std::string buttonMode = "enter";
    void select();
    void indicatorSelect();
    double selectY() const;
    double unselectY() const;
    double indicatorSelectY() const;
    void enterPlace();

    // ---- the dial
    int sunPoint = 26;
    std::string shownPeriod; // "noon" or "night" of the last set or cross-fade
    void setPeriod(const std::string& period);
    void move(double time);
    // What turns the dial, told for a while when the map shows, then faded so it lies over no place.
    void showDialHint();
    static constexpr double DIAL_HINT_MS = 5000;
    std::pair<double, double> pointAt(int i) const;
    // The dial's rim, which the save button stands under on the world map.
    const platform::Image* dayNightPanel() const { return frame_.get(); }
    size_t pendingDial() { return dialClock_.running(); }

    // ---- the back-to-player button
    bool centered = true;
    void setCenterVisibility(bool visible);

    nlohmann::json probe() const;

private:
    void buildPanel();
    void buildDial();
    void buildCenterButton();
    void fillPanel(const std::string& place, const std::string& displayName);
    void slideTo(double y, double time);
    void dayNightTransition(bool day, double delay);
    bool panelTouch(platform::TouchEvent& e);
    bool buttonTouch(platform::TouchEvent& e);
    bool centerTouch(platform::TouchEvent& e);
    bool releaseAllowed() const;
    std::vector<std::string> questsAt(const std::string& place) const;

    HUD& root_;
    bool built_ = false;
    // panel pieces
    double panelH_ = 190, panelW_ = 230;
    std::shared_ptr<platform::Image> panelBg_, stamp_, button_, buttonPressed_;
    std::shared_ptr<platform::Text> caption_, name_, buttonLabel_, bonusLabel_, bonusValue_;
    std::shared_ptr<platform::Group> buildings_, quests_, bonus_;
    std::vector<std::pair<std::shared_ptr<platform::Image>, std::shared_ptr<platform::Text>>> buildingRows_, questRows_;
    std::optional<int> panelTouchId_, buttonTouchId_, centerTouchId_;
    double pressY_ = 0, buttonY_ = 0;
    bool panelListening_ = false;
    platform::OwnedClock slideClock_;
    // dial pieces
    std::shared_ptr<platform::Group> dial_;
    std::shared_ptr<platform::Image> dayBg_, nightBg_, sun_, moon_, dayLand_, nightLand_, dayFont_, nightFont_, frame_;
    // The captions' words and what turns the dial, in the player's language.
    std::shared_ptr<platform::Text> dayWord_, nightWord_, dialHint_;
    std::shared_ptr<platform::DisplayObject> dialHintPlate_;
    platform::OwnedClock hintClock_;
    std::vector<std::shared_ptr<platform::Image>> stars_;
    std::vector<std::pair<double, double>> starHome_;
    double skyW_ = 96, skyH_ = 96;
    platform::OwnedClock dialClock_;
    int runStart_ = 26;               // where the running dial run began
    std::optional<int> startedPoint_; // the point the sun last started towards in it
    bool runPending_ = false;
    // back-to-player button
    std::shared_ptr<platform::Group> centerPanel_;
    std::shared_ptr<platform::Image> centerIdle_, centerPressed_;
    bool centerListening_ = false;
};

} // namespace Script::Game::HUDParts
