/*
 * Declares decor that keeps no state variable of its own: the sprite's sequence name is the state,
 * which isState and probeState read back. Beside it stands one flag for the player's contact, so
 * that entering and leaving are each acted on once.
 */
#pragma once
// Animated decor that opens while the player stands on it (or once, for good,
// when the record is not `triggered`): begin-spread, spread, begin-end, end.
#include "Script/Game/FieldObjects/InteractiveObject.h"
#include "Script/Game/FieldObjects/TouchSensor.h"

namespace Script::Game::HUDParts {
class UIAtlas;
}

namespace Script::Game::FieldObjects {

class TriggeredAnimatedObject : public InteractiveObject {
public:
    TriggeredAnimatedObject(const FamilyContext& context, const std::string& type, const std::string& name,
                            const FieldObjectConfig& config);
    ~TriggeredAnimatedObject() override;

    void show(const FieldObjectConfig& config) override;
    FrameUse enterFrame(const platform::FrameEvent*) override { return FrameUse::Used; }
    void setColorOverlay(double r, double g, double b, double a = 1) override;
    void pause() override;
    void resume() override;
    void remove() override;

    // Expects a sequence name of the sheet, which is also the key for the sprite's offsets.
    void setState(const std::string& state);
    bool isState(const std::string& state) const { return animObject && animObject->sequence() == state; }
    nlohmann::json probeState() const override {
        return {{"state", animObject ? animObject->sequence() : std::string()}, {"isTriggerActive", isTriggerActive}};
    }

    // The first and last come from the record; isTriggerActive is true while the player is on the
    // sensor.
    bool isTriggered = false, isTriggerActive = false, noOverlay = true;
    std::shared_ptr<platform::Sprite> animObject;
    // Kept after the sprite is made, because setState reads the offsets from its descriptor at
    // every change.
    std::shared_ptr<const HUDParts::UIAtlas> sheet;
    std::unique_ptr<TouchSensor> trigger;

private:
    void touch(platform::DisplayObject& other, bool began);
};

} // namespace Script::Game::FieldObjects
