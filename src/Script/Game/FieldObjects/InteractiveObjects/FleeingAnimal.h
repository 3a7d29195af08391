#pragma once
// A small animal that runs off when the player comes near or leaves: hops of
// random length away from him and, at its last reaction, a long run out of
// sight; or, given a start and an end, one run along that path. It hurts
// nobody and never takes the field's tint.
#include <optional>

#include "Script/Game/FieldObjects/InteractiveObject.h"
#include "Script/Game/FieldObjects/TouchSensor.h"

namespace Script::Game::FieldObjects {

class FleeingAnimal : public InteractiveObject {
public:
    static constexpr double HOP_X = 25, HOP_Y = 5, LAST_FLIGHT = 100, MS_PER_MULTIPLIER = 125, RUN_MS_PER_UNIT = 10,
                            SENSOR_RADIUS = 30;
    FleeingAnimal(const FamilyContext& context, const std::string& type, const std::string& name,
                  const FieldObjectConfig& config);
    ~FleeingAnimal() override;

    FrameUse enterFrame(const platform::FrameEvent* event) override;
    void setColorOverlay(double, double, double, double = 1) override {}
    void pause() override;
    void resume() override;
    void remove() override;
    nlohmann::json probeState() const override;

    // One reaction to the player at `playerX`; refused while a move runs or none is left.
    void react(double playerX);
    bool isMoving() const { return static_cast<bool>(movementTrans); }

    int triggerCount = 1;
    std::optional<platform::Point> beforeConfig, afterConfig;
    std::shared_ptr<platform::Sprite> animal;
    std::shared_ptr<platform::Image> shadow;
    bool isHeadingLeft = false;
    std::unique_ptr<TouchSensor> trigger, actionSensor;
    platform::TransitionHandle movementTrans;

private:
    void faceLeft(bool left);
    void run(double x, double y, double ms, bool switchOffTrigger);
};

} // namespace Script::Game::FieldObjects
