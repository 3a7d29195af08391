#pragma once
// A one-time map event: a standing pillar that comes down with a shake and a
// white flash the first time the player walks into its trigger, replaced by
// its fallen form. That it fell is kept in the save.
#include "Script/Game/FieldObjects/InteractiveObject.h"
#include "Script/Game/FieldObjects/TouchSensor.h"

namespace Script::Game::FieldObjects {

class FallingPillar : public InteractiveObject {
public:
    FallingPillar(const FamilyContext& context, const std::string& type, const std::string& name,
                  const FieldObjectConfig& config);
    ~FallingPillar() override;

    void show(const FieldObjectConfig& config) override;
    void setColorOverlay(double r, double g, double b, double a = 1) override;
    FrameUse enterFrame(const platform::FrameEvent*) override { return FrameUse::Used; }
    void pause() override;
    void resume() override;
    void remove() override;

    std::unique_ptr<TouchSensor> trigger;
    std::string triggerID, section, mapName;
    std::shared_ptr<FieldObject> before, after;
    bool noOverlay = true;
    bool isFalling = false;
    nlohmann::json probeState() const override { return {{"isFalling", isFalling}, {"hasFallen", after && after->group && after->group->isVisible}}; }
    // The fall's own timers: the fall holds the field objects, this one included, and goes on.
    platform::OwnedClock fall;

private:
    void touch(platform::DisplayObject& other);
    void startFall();
    void endHolds();
    bool holdingForFall_ = false;
};

} // namespace Script::Game::FieldObjects
