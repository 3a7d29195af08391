#pragma once
// The virtual stick in the lower left: touches that begin in the lower 70 %
// of the left half lean its thumb from the centre towards the finger and
// send "movePlayer". It keeps the last bearing and heading the player chose.
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/Display.h"
#include "platform/Timers.h"

namespace Script::Game { class HUD; }

namespace Script::Game::HUDParts {

class Stick : public platform::Group {
public:
    static constexpr double THUMB_SIZE = 23;
    static constexpr double BORDER_SIZE = 36;
    static constexpr double THUMB_LIMIT = BORDER_SIZE - 10;
    static constexpr double WALK_THRESHOLD = 0.2;
    static constexpr double HORIZONTAL_PLACE = THUMB_LIMIT + THUMB_SIZE + 20;
    static constexpr double VERTICAL_PLACE = 59;
    static constexpr double RELEASE_DELAY = 35;

    explicit Stick(HUD& root);
    ~Stick() override;

    std::shared_ptr<platform::Image> border, thumb;
    std::optional<int> thumbFocus; // the touch that steers it
    double angle = 0;
    double distance = 0;
    double percent = 0;
    double maxDist = THUMB_LIMIT;
    bool everMove = false;
    platform::TimerHandle timer;
    bool listening = false;

    void initialize();
    void resize();
    void setVisibility(bool visible);
    void pause();
    void resume();
    std::string getHeading() const;
    bool isHeadingLeft() const { return angle <= 180; }
    void move();
    void onDrag(const platform::TouchEvent& touch);
    void stickTouch(const platform::TouchEvent& touch);
    // Listening, holding no finger, and a finger put down on it now would take it: the field
    // hands the stick its touches here, and no summoning or lesson holds it back.
    bool awaitsFinger() const;
    // The finger on the thumb, if any, lets go where the stick stands.
    void letGo();
    // Whether a screen point lies in the area whose touches steer the stick.
    static bool inTouchArea(double x, double y);
    // The heading of a bearing in degrees.
    static std::string headingOf(double bearing);
    // Where the stick's centre is on the screen.
    platform::Point centre() const { return {x, y}; }

private:
    bool summoning() const;
    bool lessonHides() const; // the attack lessons keep the stick hidden
    void moveThumb(double ex, double ey);
    void release();
    void snapBack();
    HUD& root_;
    int stickListener_ = 0, moveListener_ = 0;
    nlohmann::json still_, moving_; // the records move sends, kept with their room
};

} // namespace Script::Game::HUDParts
