#pragma once
// The camel race: four racers in four lanes on a scrolling track of plain
// rectangles, the player's in lane 2. The player jumps obstacles, jumps
// through pick-ups that refill the turbo, and holds turbo to run at double
// speed; the rivals jump most obstacles by chance. No finish line: it runs
// until the exit button is released. It saves nothing.
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Script/Game/HUD/MiniGames/Racer.h"
#include "platform/Display.h"
#include "platform/Runtime.h"

namespace Script::Game::HUDParts {
class MiniGame;
}

namespace Script::Game::HUDParts::MiniGames {

class CamelRace : public platform::Group {
public:
    using json = nlohmann::json;
    static constexpr const char* ACTION_JUMP = "jump";
    static constexpr const char* ACTION_TURBO_ON = "turbo-on";
    static constexpr const char* ACTION_TURBO_OFF = "turbo-off";
    static constexpr double PLAYER_ACCELERATE = 300, PLAYER_MAX_SPEED = 300;
    static constexpr double MARKER_W = 32, MARKER_H = 8, OBSTACLE_W = 12, OBSTACLE_H = 24, PICKUP_SIZE = 8;
    static constexpr double PICKUP_ENERGY = 100;

    struct TrackObject {
        std::shared_ptr<platform::Rect> rect;
        bool collided = false;
        int jumped = 0; // a rival's decision: 0 none yet, 1 jump, -1 no jump
        double x() const { return rect->x; }
    };

    ~CamelRace() override;
    void initialize(HUDParts::MiniGame& host);
    void startCamelRace();
    void exitCamelRace();
    void enterFrame(const platform::FrameEvent& event);
    void save(nlohmann::ordered_json&) const {}
    void load(const nlohmann::ordered_json&) {}
    void pause() {}
    void resume() {}
    json probe() const;

    HUDParts::MiniGame* MiniGame = nullptr; // the host
    std::vector<Racer> racers;
    Racer* player = nullptr;
    std::shared_ptr<platform::Group> background; // the scrolling track
    std::vector<std::vector<TrackObject>> obstacles;
    std::vector<TrackObject> pickups, markers;
    std::shared_ptr<platform::Rect> backdrop, buttonJump, buttonTurbo, buttonExit, barTurbo;
    std::string action;
    std::string state = "idle"; // idle, building, running, left (the probe shows it)
    int pickupsCaught = 0;      // in this race
    std::vector<std::string> decisions; // each rival's jump decisions in this race, "J" or "N" each
    std::vector<int> hits;              // each racer's hits in this race

private:
    void build();
    void removeRace();
    void exitCoroutine();
    void updateBackground();
    void updateObstacle();
    void updatePickup();
    // The scans leave the last entry of a list out.
    TrackObject* findNextCloseObstacle(size_t lane);
    TrackObject* findCollidedObstacle(size_t lane);
    TrackObject* findCollidedPickup();
    double trackLeft() const;
    double trackRight() const;
    std::shared_ptr<platform::Rect> trackRect(double x, double y, double w, double h, platform::Color c, double anchorY);
    void createTouchHandler(const std::shared_ptr<platform::Rect>& button, platform::Color normal, platform::Color pressed,
                            std::function<void()> press, std::function<void()> release, std::function<void()> cancel);
    void bindKeys();
    long draw(long m, long n) const;
    std::weak_ptr<int> life() const { return life_; }
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

} // namespace Script::Game::HUDParts::MiniGames
