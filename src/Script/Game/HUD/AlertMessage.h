#pragma once
// Short messages over the field: the upper alert bar (saves, level-ups,
// quests, notices), the lower line (what the player stands on), quick
// messages that rise and fade at a point, and the portal bar that fills
// while the player stands on a portal and takes him through when full.
#include <deque>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/Display.h"
#include "platform/Timers.h"
#include "platform/Transitions.h"

namespace Script::Game { class HUD; }

namespace Script::Game::HUDParts {

class AlertMessage : public platform::Group {
public:
    static constexpr double Y_INTERVAL = 60, PORTAL_DURATION = 3500, PORTAL_PUSHED_DURATION = 800, DEFAULT_SHOW = 1000;
    static constexpr double PORTAL_WIDTH = 102;

    explicit AlertMessage(HUD& root);
    ~AlertMessage() override;

    std::shared_ptr<platform::Rect> bg, portalRect;
    std::shared_ptr<platform::Text> alert, lowerAlertCustomText;
    std::shared_ptr<platform::Image> portalRectBGStroke;
    struct Quick {
        std::shared_ptr<platform::Text> text;
        double startY = 0;
        std::vector<platform::TransitionHandle> trans;
    };
    std::deque<Quick> quickAlertCustomTextArr;
    platform::TransitionHandle alertTransition, bgTransition, portalTransition;
    platform::TimerHandle timer;
    nlohmann::json portalAction;
    bool teleporting = false;
    double portalWidth = 1;

    void initialize();
    void resize();
    void pause();
    void resume();
    void onShow(); // the HUD shows: the lower line is cleared

    void displayAlertMessage(const nlohmann::json& event);
    void displayQuickMessage(const nlohmann::json& event);
    void hideAlertMessage(const nlohmann::json& event);
    void clearLowerAlertMessage();
    void clearQuickAlertText();
    void pushPortalButton();
    void releasePortalButton();
    // The portal bar stands at the hero: under his feet, or over his head where the screen ends below him.
    void placePortalBar();
    // The upper bar stands below the task panel while it shows: nothing covers the task's words.
    void placeUpperBar();

    nlohmann::json probe() const;

private:
    // withLower: the line under the bar goes with it.
    void showUpper(const std::string& text, std::optional<double> hideDelay, bool withLower = false);
    void clearUpper();
    void showLower(const std::string& text);
    void resumePortal(bool pushed);
    void portalFull();
    void setPortalWidth(double w);

    HUD& root_;
    std::vector<std::pair<std::string, int>> listeners_;
};

} // namespace Script::Game::HUDParts
