#pragma once
// The area-name banner at the lower left: it slides in with the place's name
// (and sub name) when the hero enters a town or a battle map or a story event
// names a place, stays five seconds and fades out; the player can send it
// away early. Whoever waits on it is released once, also when another
// banner replaces it.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/Display.h"
#include "platform/OwnedClock.h"

namespace Script::Game { class HUD; }

namespace Script::Game::HUDParts {

class AreaName : public platform::Group {
public:
    static constexpr double FADE_TIME = 750, MOVE_TIME = 1000, STAY_TIME = 5000;
    static constexpr double TEXT_PAD = 0.08; // of the panel's width, at each end of the name

    explicit AreaName(HUD& root);
    ~AreaName() override;

    std::shared_ptr<platform::Image> bg;
    std::shared_ptr<platform::Group> areaText;
    std::shared_ptr<platform::Text> areaName, areaSubName;
    bool isMoveFinished = false, isSkipped = false;

    void initialize();
    void resize();
    // Absent names: the current map's. sentinel: called once when the banner has gone.
    void displayAreaName(const std::optional<std::string>& name, const std::optional<std::string>& subName,
                         std::function<void()> sentinel = nullptr);
    void skip();
    void hide();
    void pause();
    void resume();
    nlohmann::json probe() const;

private:
    void fadeOut(double delay);
    double bannerWidth() const; // the panel as drawn, stretched to a long name

    HUD& root_;
    platform::OwnedClock trans_;
    std::function<void()> sentinel_;
    int hideListener_ = 0;
};

} // namespace Script::Game::HUDParts
