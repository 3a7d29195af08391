#pragma once
// A bird (or any small animal) that takes off the first time the player comes
// near: half a second later it flies off in a random heading, growing and
// fading out of view with its shadow. It hurts nobody and never takes the
// field's tint.
#include "Script/Game/FieldObjects/InteractiveObject.h"
#include "Script/Game/FieldObjects/TouchSensor.h"

namespace Script::Game::FieldObjects {

class InteractiveAnimal : public InteractiveObject {
public:
    static constexpr double TAKE_OFF_DELAY = 500, FLIGHT_TIME = 5000, FLIGHT_DISTANCE = 100, FINAL_SCALE = 3;
    InteractiveAnimal(const FamilyContext& context, const std::string& type, const std::string& name,
                      const FieldObjectConfig& config);
    ~InteractiveAnimal() override;

    void show(const FieldObjectConfig& config) override;
    void setColorOverlay(double, double, double, double = 1) override {}
    void pause() override;
    void resume() override;
    void dispose() override;
    void remove() override;
    nlohmann::json probeState() const override;

    std::shared_ptr<platform::Sprite> animal, animalShadow;
    std::unique_ptr<TouchSensor> trigger;
    bool isFirstTime = false;
    platform::TimerHandle interactionTimer;
    platform::TransitionHandle animalTrans;

private:
    void takeOff();
};

} // namespace Script::Game::FieldObjects
