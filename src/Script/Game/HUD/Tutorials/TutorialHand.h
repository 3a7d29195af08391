#pragma once
// The pointing hand of the tutorial layer: a tap, a hold and a drag, each
// marked by pooled ripples at the fingertip. Its timers are plain ones that
// go on while the game is paused, so lessons inside the pause menu keep it.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/Display.h"
#include "platform/Timers.h"

namespace Script::Game::HUDParts {

class UIAtlas;

class TutorialHand {
public:
    static constexpr double RELEASE_INTERVAL = 100;
    static constexpr double CLICK_INTERVAL = 1500;
    static constexpr double RIPPLE_INTERVAL = 125;
    static constexpr double DRAG_TIME = 3;
    static constexpr double FADE_TIME = 100;
    static constexpr double RIPPLE_TIME = 500;
    static constexpr double RIPPLE_HOLD_TIME = 1000;
    static constexpr int RIPPLE_HOLD_COUNT = 4;
    // The size of the ripple frame, which places the fingertip.
    static constexpr double RIPPLE_W = 40, RIPPLE_H = 40;

    struct DragOptions {
        bool isReleased = false, isAngular = false, isTrailEffect = false;
        int iteration = 0; // 0: without end; 1: one run
        std::function<void()> sentinel;
        std::optional<double> duration;
    };

    // The hands and ripples are the HUD sheet's pictures; without a sheet, plain shapes of their size.
    explicit TutorialHand(platform::Group& layer, std::shared_ptr<const UIAtlas> sheet = nullptr);
    ~TutorialHand();

    void click(double x, double y);
    void hold(double x, double y);
    void drag(double xStart, double yStart, double xEnd, double yEnd, DragOptions options);
    void ripple(double x, double y, platform::Group* parent = nullptr);
    void hide();
    static platform::Point adjustPosition(double x, double y, bool isInverted = false);

    // For the probe and tests.
    std::string gesture; // "", "click", "hold", "drag"
    bool pressed = false;
    int presses = 0;
    bool isVisible() const { return hands_ && hands_->isVisible; }
    platform::Point fingertip() const;
    size_t ripplesShown() const { return ripplesShown_; }
    size_t poolSize() const { return pool_.size(); }
    nlohmann::json probe() const;

private:
    void appear(double x, double y);
    void press(bool on);
    void startTimer(const std::string& name, double ms, std::function<void()> fn, int iterations = 1);
    void stopAll();
    std::shared_ptr<const UIAtlas> sheet_;
    std::shared_ptr<platform::Group> ripples_, hands_;
    std::shared_ptr<platform::DisplayObject> open_, pressing_;
    std::map<std::string, platform::TimerHandle> timers_;
    std::vector<std::shared_ptr<platform::DisplayObject>> pool_;
    std::vector<std::shared_ptr<platform::DisplayObject>> live_;
    size_t ripplesShown_ = 0;
    // Drag motion stepped by the hand's own timer.
    struct Motion {
        double fromX, fromY, toX, toY, duration, startedAt;
        bool angular;
    };
    std::optional<Motion> motion_;
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

} // namespace Script::Game::HUDParts
