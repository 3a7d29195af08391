#pragma once
// A door or exit of a map section. Its sensor offers the player an action;
// using it lets the story take over first, then moves the player to another
// section or map.
#include <array>
#include <functional>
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
    std::string shutWhy() override;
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
    // Where the sign stands, and which way (up -1, down 1) it gives way into the room when the
    // HUD's panels or controls would cover it there.
    double signX = 0, signY = 0, signInward = 0;
    // The sign drawn inside the view of `width` x `height` content units, moved into the room as
    // far as it must to stand clear of what `covered` says the HUD covers; hidden where it cannot.
    void keepSignClear(double width, double height, const std::function<bool(const platform::Bounds&)>& covered);

    struct Position {
        platform::DisplayObject* parent = nullptr;
        double x = 0, y = 0;
    };
    Position getPosition() const;
    bool isActive();
    // Foes of its room, or their gates, still stand (those still to come by a trigger too).
    bool heldByFoes() const;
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
    // What a way shows: the name of the place it leads to, then of those past it that the record
    // names, in the current language; none for a door between rooms that names nothing past it.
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
