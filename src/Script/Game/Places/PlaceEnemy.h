#pragma once
// A soldier on the world map: it drops onto a place, then chases the marker
// along the roads (at most eight legs) or stands guard for a few seconds,
// and fades away.
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "Script/Game/Fields/Sorter.h"
#include "platform/Display.h"
#include "platform/OwnedClock.h"

namespace Script::Game::Places {

class PlaceEnemyManager;

class PlaceEnemy : public std::enable_shared_from_this<PlaceEnemy> {
public:
    static constexpr double DELAY_STEP = 300;
    static constexpr int MAX_STEP = 8;
    static constexpr double MIN_IDLE_DURATION = 5000, MAX_IDLE_DURATION = 10000;
    static constexpr double MIN_CHASE_REST_DURATION = 2000, MAX_CHASE_REST_DURATION = 4000;
    static constexpr double FALLING_ANIMATION_DURATION = 600, DISAPPEAR_DURATION = 2000;

    PlaceEnemy(PlaceEnemyManager& manager, double x, double y, std::string type, std::string placeName);
    ~PlaceEnemy();

    std::string type, placeName;
    int step = 0;
    bool isHeadingLeft = false, falling = true, willRemoved = false, vanishing = false;
    std::shared_ptr<Fields::FieldDisplay<platform::Group>> group;
    std::shared_ptr<platform::Sprite> sprite;

    void fallIn();
    void chase();
    void dissappear();
    bool isFalling() const { return falling; }
    bool isCollide(double x1, double y1, double radius) const;
    void setState(const std::string& state);
    void pause();
    void resume();
    void remove();
    double getX() const { return group ? group->x : 0; }
    double getY() const { return group ? group->y : 0; }
    nlohmann::json probe() const;

private:
    PlaceEnemyManager& manager_;
    platform::OwnedClock clock_;
    double spotY_ = 0;
    std::string state_ = "idle";
};

} // namespace Script::Game::Places
