#pragma once
// The hero's marker on the world map. A tap on a reachable place plans the
// whole journey at once: the moves from dot to dot, the encounter rolls and
// the soldier requests; the day dial is advanced by the planned time. A new
// goal during a journey re-plans from where the marker stands.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Script/Game/Fields/Camera.h"
#include "Script/Game/Fields/Sorter.h"
#include "Script/Tools/Utils.h"
#include "platform/Display.h"
#include "platform/OwnedClock.h"

namespace Script::Game::Fields {
class PlaceManager;
}

namespace Script::Game::Places {

class IndicatorHandler;
struct Encounter;

// The walk for a move of (dx, dy), chosen once per road: sideways (mirrored
// when going left) when the move is wider than tall, else up or down.
struct Heading {
    std::string sequence;
    bool left = false;
};
Heading headingFor(double dx, double dy);

class PlacePlayer : public Fields::Followable, public std::enable_shared_from_this<PlacePlayer> {
public:
    static constexpr double DELAY_STEP = 200;
    static constexpr double CAMEL_SCALE = 2;

    PlacePlayer(Fields::PlaceManager& manager, double x, double y, const std::string& lastPlace);
    ~PlacePlayer() override;

    std::string lastPlace;
    std::optional<std::string> nextPlace;
    std::string lastTarget;
    bool onJourney = false;
    double delayStep = DELAY_STEP;
    bool isHeadingLeft = false;
    std::unique_ptr<IndicatorHandler> indicatorHandler;
    std::shared_ptr<Fields::FieldDisplay<platform::Group>> displayGroup;
    std::shared_ptr<platform::Sprite> sprite;
    // What the last plan scheduled (the probe and tests read it).
    int plannedMoves = 0;
    double plannedTime = 0;

    // True when moves were scheduled, false when the marker already stands
    // idle on the target, nothing when the request is ignored.
    std::optional<bool> goTo(const std::string& target);
    bool checkAccessible(const std::string& target) const;
    void setState(const std::string& state);
    void setCorrectSpriteForWalk();
    void pausePlayerMovement();
    void resumePlayerMovement();
    void pause();
    void resume();
    void remove();
    void setPosition(double x, double y);
    void insertTo(platform::Group& parent);
    void setColorOverlay(double r, double g, double b, std::optional<double> a = std::nullopt);
    size_t runningMoves() { return clock_.running(); }

    // Followable
    double getX() const override { return displayGroup ? displayGroup->x : 0; }
    double getY() const override { return displayGroup ? displayGroup->y : 0; }
    std::shared_ptr<platform::DisplayObject> group() const override { return displayGroup; }

    nlohmann::json probe() const;

private:
    enum class Done { None, Visit, Arrive, Encounter };
    struct Move;
    void move(const nlohmann::ordered_json& dot, double delay, Done done, std::string place = {}, std::string next = {},
              std::shared_ptr<Encounter> encounter = nullptr);
    // Schedules the roads from `from` through `path` from delay d; returns the new d.
    double scheduleRoads(const std::string& from, const std::vector<std::string>& path, double d);
    double reroute(const std::string& target);
    void finishPlan(double d);
    const nlohmann::ordered_json* road(const std::string& from, const std::string& to) const;
    size_t resumeIndex(const nlohmann::ordered_json& dots, bool goingOn) const;
    Fields::PlaceManager& manager_;
    platform::OwnedClock clock_;
    std::string state_ = "idle";
    bool removed_ = false;
};

} // namespace Script::Game::Places
