#pragma once
// A stalagmite hanging over a round shadow: the first player or enemy on the
// shadow sets it off; it shakes, drops and shatters, hurting everyone then on
// the shadow by a hundredth of their full HP. Once per showing.
#include <map>

#include "Script/Game/FieldObjects/Obstacle.h"
#include "Script/Game/FieldObjects/TouchSensor.h"

namespace Script::Game::FieldObjects {

class FallingStalagmite : public Obstacle {
public:
    static constexpr double TRIGGER_RADIUS = 30, SHAKE_STEP = 10, SHAKE_JOLT = 10, FALL_TIME = 500;
    static constexpr int SHAKE_STEPS = 50;
    FallingStalagmite(const FamilyContext& context, const std::string& type, const std::string& name,
                      const FieldObjectConfig& config);
    ~FallingStalagmite() override;

    void show(const FieldObjectConfig& config) override;
    void pause() override;
    void resume() override;
    void remove() override;
    void setColorOverlay(double, double, double, double = 1) override {} // the parts take the tint themselves

    void activateFalling();
    std::shared_ptr<FieldObject> stalagmite, shadow;
    std::unique_ptr<TouchSensor> trigger;
    std::shared_ptr<platform::Sprite> effect;
    std::map<int, bool> victims; // creature ids on the shadow
    bool isFirstTime = false;
    nlohmann::json probeState() const override { return {{"setOff", isFirstTime}, {"onShadow", victims.size()}}; }

private:
    void touch(platform::DisplayObject& other, bool began);
    void impact();
    FieldObjectConfig stalagmiteRecord_;
    double restX_ = 0, restY_ = 0;
};

} // namespace Script::Game::FieldObjects
