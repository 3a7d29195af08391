#pragma once
// One drop on the ground: an item, gold or rubies that flies out of a point,
// lands, lies for 50 s, blinks for 10 s and vanishes unless the hero takes
// it. Drops are pooled by item name; a pooled drop keeps its place in the
// layer and its sensor, invisible and unused.
#include <memory>
#include <string>
#include <vector>

#include "Script/Game/Fields/ActionSensor.h"
#include "platform/OwnedClock.h"
#include "Script/Game/Fields/Sorter.h"
#include "platform/Display.h"
#include "platform/Physics.h"
#include "platform/Timers.h"
#include "platform/Transitions.h"

namespace Script::Game {

class DroppedItem;

// What the hero's collision handler sees of a drop.
class DropGroup : public Fields::FieldDisplay<platform::Group>, public Fields::PickupItem {
public:
    DroppedItem* owner = nullptr;
    std::string itemName() const override;
    double quantity() const override;
    void leaveOnGround(double rest) override;
    bool isUsed() const override;
};

class DroppedItem {
public:
    static constexpr double BOUNDARY = 20;
    static constexpr double BOUNDING_BOX_SCALE = 1.5;
    static constexpr double SHADOW_OFFSET_Y = 6;
    static constexpr double SCALE = 0.8;
    static constexpr double LIFE_TIME = 60; // s after landing
    static constexpr double BLINK_TIME = 10; // s of blinking at the end

    // Builds the drop, invisible and unused, into the field's "sorted" layer.
    explicit DroppedItem(const std::string& name);
    ~DroppedItem();
    DroppedItem(const DroppedItem&) = delete;
    DroppedItem& operator=(const DroppedItem&) = delete;

    std::string name;
    std::shared_ptr<DropGroup> group;
    std::shared_ptr<platform::DisplayObject> img, shadow;
    platform::BodyPtr body;
    double amount = 1;
    // A breakable's one-time item: counted as opened when it is picked up.
    std::string uniqueBreakable;
    bool used = false;
    bool blinking = false;
    bool onEvent = false;
    // Called when the drop has lived out its life.
    std::function<void(DroppedItem&)> onExpire;

    void show(double x, double y, double radius = BOUNDARY);
    void dispose();
    void remove();
    void pause();
    void resume();
    void setOnEvent(bool isEvent);
    void setColorOverlay(double r, double g, double b, double a = 1);
    // Seconds until it vanishes (while it lies or blinks); nothing while flying or pooled.
    std::optional<double> timeLeft() const;

private:
    void createBlinkTransition();
    void blinkStep(int count);
    void stopAll();
    void holdExpiry();
    platform::OwnedClock motions_;
    platform::OwnedClock expiry_; // the wait before the blink, held apart by story scenes
    platform::TimerHandle blinkTimer_;
    double landedAt_ = -1; // clock ms when it landed
    double pausedAt_ = -1;
    double lostMs_ = 0; // time spent paused or on hold since landing
    double landX_ = 0, landY_ = 0;
    bool paused_ = false;
};

} // namespace Script::Game
