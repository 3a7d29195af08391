#pragma once
// What the world map asks of the world-map HUD (the place panel, the day dial
// and the back-to-player button). The HUD's PlaceHUD answers; a map read
// before the HUD exists talks to the quiet stand-in.
#include <functional>
#include <string>

namespace Script::Game::Places {

class PlaceHUDLink {
public:
    virtual ~PlaceHUDLink() = default;
    virtual void setPlaceName(const std::string& place) = 0;
    virtual void setDayNight(const std::string& period) = 0;
    virtual void moveDayNight(double ms) = 0;
    virtual void arrive() = 0;   // raise the panel at the end of a journey
    virtual void unselect() = 0; // lower it
    virtual void toggle() = 0;
    virtual void showExamineIndicator(std::function<void()> examine) = 0;
    virtual bool isCentered() const = 0;
    virtual void setCentered(bool centered) = 0;
    virtual void showCenterButton() = 0;
    virtual void toCenter() = 0;
    virtual void pause() = 0;
    virtual void resume() = 0;
    virtual void reset() = 0;
};

class QuietPlaceHUD final : public PlaceHUDLink {
public:
    void setPlaceName(const std::string&) override {}
    void setDayNight(const std::string&) override {}
    void moveDayNight(double) override {}
    void arrive() override {}
    void unselect() override {}
    void toggle() override {}
    void showExamineIndicator(std::function<void()>) override {}
    bool isCentered() const override { return centered; }
    void setCentered(bool c) override { centered = c; }
    void showCenterButton() override {}
    void toCenter() override { centered = true; }
    void pause() override {}
    void resume() override {}
    void reset() override { centered = true; }
    bool centered = true;
};

} // namespace Script::Game::Places
