#pragma once
// The tutorial layer and its lesson steps: each step reveals what it teaches,
// points the hand at the control to use and sets its flags (kept in the HUD's
// tutorial state); the story events wait on the signals the steps release.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "Script/Game/HUD/Tutorials/TutorialHand.h"
#include "platform/Display.h"
#include "platform/OwnedClock.h"
#include "platform/Timers.h"

namespace Script::Game {
class HUD;
}

namespace Script::Game::HUDParts {

class ActionButton;

class Tutorial : public platform::Group {
public:
    explicit Tutorial(HUD& root);
    void initialize(double contentWidth, double contentHeight);

    void startTutorial(const std::string& id);
    void endTutorial(const std::string& id);
    void setVisibility(bool visible) { isVisible = visible; }
    void ripple(double x, double y, platform::Group* parent = nullptr);

    std::unique_ptr<TutorialHand> Hand;
    std::string step;             // the last step started
    std::vector<std::string> log; // steps started and ended, in order
    nlohmann::json probe() const;

    // The layer's touch handler while a step captures touches: true keeps the touch.
    std::function<bool(platform::TouchEvent&)> touchListener;

private:
    // Where the HUD root keeps the player panel a lesson borrows (0-based).
    static constexpr size_t kPlayerHUDAt = 9;
    bool set(const std::string& flag, nlohmann::json value = true);
    void clear(const std::string& flag);
    void holdTaskPanel(bool hold);
    bool has(const std::string& flag) const;
    platform::Point stickCentre() const;
    platform::Point attackCentre() const;
    platform::Point slotCentre(int index) const;
    platform::Point summonCentre() const;
    // The step handlers (TutorialTouches.cpp) and the one touch the layer captures.
    void attachRoulette();
    void attachOrbs();
    void attachSummonButton();
    void attachSummonDjinn();
    void detach();
    void letGoOfHeldButton();
    void moveIn(const std::shared_ptr<platform::DisplayObject>& part);
    void putBack(const std::shared_ptr<platform::DisplayObject>& part, size_t position);
    void capture(const platform::TouchEvent& t);
    void release(const platform::TouchEvent& t);
    bool isCaptured(const platform::TouchEvent& t) const;
    void summonHint();
    void stopSummonHint();
    // The pause-menu lessons (TutorialPause.cpp): true when id is one of them.
    bool startPauseStep(const std::string& id);
    bool endPauseStep(const std::string& id);
    // A signal the lesson waits for, raised a frame later by the lesson itself
    // where the page that would raise it is not in this build.
    void passOn(const std::string& signal, int frames);
    platform::OwnedClock passClock_;
    std::optional<int> isFocus;
    ActionButton* held_ = nullptr;
    int heldSlot_ = 0;
    platform::TouchEvent heldTouch_; // the touch that pressed held_
    bool swiped_ = false;
    platform::TimerHandle hintTimer_;
    HUD& root_;
    std::shared_ptr<platform::Rect> catcher_;
    double w_ = 480, h_ = 320;
};

} // namespace Script::Game::HUDParts
