#pragma once
// The current-task panel at the top right: the main quest taken last and what
// to do next. The player minimises it to a tab (its button or a swipe right),
// opens it again (the button or a swipe left), and taps its text to open the
// pause menu on that quest. Filled only by "updateRecentTask" from the quest manager.
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/Display.h"
#include "platform/OwnedClock.h"

namespace Script::Tools { class TextArea; }
namespace Script::Game { class HUD; }

namespace Script::Game::HUDParts {

class RecentTask : public platform::Group {
public:
    static constexpr double SELECT_X = -77, UNSELECT_X = 60, SLIDE_TIME = 500;
    static constexpr double TEXT_MARGIN = 7; // between the texts and what stands beside them (the panel's rim too)

    explicit RecentTask(HUD& root);
    ~RecentTask() override;

    std::shared_ptr<platform::Image> bg, seal, button, buttonClick;
    std::shared_ptr<platform::Text> questDisplayName;
    std::shared_ptr<Tools::TextArea> taskDescription;
    std::shared_ptr<platform::Rect> touchArea, minimizeArea;
    double bgwidth = 0, bgheight = 0;

    std::string questName, taskName, taskdescriptionText;
    bool isAnyActiveTask = false, isHidden = false, isTutorial = false;
    bool isWorldMap = false;
    std::optional<int> isFocused;

    void initialize();
    void resize();
    void updateRecentTask(const nlohmann::json& event);
    void setVisibility(bool visible);
    void worldMapMode();
    void exitWorldMapMode();
    void clearTask();
    void toggle();
    bool isSliding() const { return sliding_; }
    bool touch(platform::TouchEvent& e);
    nlohmann::json probe() const;

private:
    void select();
    void unselect();
    void recomputeHidden();
    double buttonWidth() const;
    void place();
    void fitTexts();
    void fitPanelHeight();
    // The minimap (or the world map's dial) the panel stands beside is on screen.
    bool besideShown() const;
    void openQuestPage();

    HUD& root_;
    platform::OwnedClock slide_;
    bool sliding_ = false;
    int listener_ = 0;
};

} // namespace Script::Game::HUDParts
