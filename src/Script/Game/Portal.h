#pragma once
// A door or exit of a map section. Its sensor offers the player an action;
// using it lets the story take over first, then moves the player to another
// section or map.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/Display.h"
#include "platform/Physics.h"
#include "Script/Game/Fields/ActionSensor.h"
#include "Script/Game/Fields/MapTable.h"
#include "Script/Game/Fields/SceneKind.h"
#include "Script/Game/Fields/Sorter.h"

namespace Script::Game {

class Portal;

// The sensor: what the player's collision handler and the HUD see.
class PortalSensor : public Fields::FieldDisplay<platform::Image>, public Fields::ActionSensor {
public:
    std::string id;
    std::string state; // "door" or "foot"
    Portal* portal = nullptr;

    std::string sensorState() const override { return state; }
    std::string sensorId() const override { return id; }
    bool isActive() override;
    Fields::IndicatorPosition getPosition() const override;
    void action(Creature& player) override;
};

class Portal {
public:
    static constexpr double ACTION_OFFSET_X = 15;

    // `sceneType` is the scene type of the map the portal is read for.
    Portal(const Fields::PortalRecord& record, bool isEvent, Fields::SceneKind sceneType);
    ~Portal();

    std::shared_ptr<PortalSensor> group;
    platform::BodyPtr body;
    std::string source, id, target, type;
    std::string targetKey; // the key the map files it under: a section's doors may share an id
    nlohmann::json splitTele;
    std::optional<std::string> targetSection, targetPortal;
    std::vector<std::string> eventTrigger;
    bool unlocked = false, hidden = false, isHasBeenActivated = false;
    platform::DisplayPtr open, close;
    // A way out of the map names where it leads, by its arrow, as the area card there will.
    std::shared_ptr<platform::Group> sign; // its words on a dark plate

    struct Position {
        platform::DisplayObject* parent = nullptr;
        double x = 0, y = 0;
    };
    Position getPosition() const;
    bool isActive();
    // Runs the portal's action in a task when it is active and not hidden.
    void action();
    // The sensor's bounds on the map, its reach and turn included: x0, y0, x1, y1.
    std::array<double, 4> sensorBounds() const;
    double getX() const { return group ? group->x : 0; }
    double getY() const { return group ? group->y : 0; }
    void remove();

    // The pictures that show a door: its arrow on the ground, its frame or a cave's mouth.
    static bool isArrowPicture(const std::string& pictureName);
    static bool isDoorPicture(const std::string& pictureName);
    // The record's reach grown, in the door's own frame, over the arrows and door pictures drawn on its sensor.
    static Fields::PortalRecord::Reach reachOverPictures(const Fields::PortalRecord& record, const Fields::MapTable* table);
    static std::string indicatorState(const std::string& portalType, Fields::SceneKind sceneType);
    // The name a way out shows: the place's name in the current language; none for a door of the same map.
    static std::optional<std::string> signText(const Fields::PortalRecord& record);

private:
    void placeSign(const Fields::PortalRecord& record);

public:

    // What a move needs, copied when the portal is used.
    struct Move {
        std::string source, id, target, type;
        nlohmann::json splitTele;
        std::optional<std::string> targetSection, targetPortal;
        std::vector<std::string> eventTrigger;
    };

private:
    static void run(const Move& move);
};

} // namespace Script::Game
