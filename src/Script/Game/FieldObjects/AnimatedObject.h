#pragma once
// Looping animated decor (running water, flames, flags, a turning mill
// wheel): one sprite of the object's sheet that plays the sequence it was
// built with, in every use. It fades with its building tag, takes the
// day-time colour unless told not to, and ignores the field's show-all and
// hide-all.
#include <memory>
#include <string>

#include "Script/Game/FieldObject.h"
#include "Script/Game/FieldObjects/Decor.h"

namespace Script::Game::FieldObjects {

using AnimatedSprite = DecorDisplay<platform::Sprite>;

class AnimatedObject : public FieldObject {
public:
    static constexpr double DARKNESS_BLUR = 1;
    AnimatedObject(Fields::World& world, const Fields::PictureRecord& record, Fields::BuildingManager* buildings);
    ~AnimatedObject() override;

    void show(const FieldObjectConfig& config) override;
    void dispose() override;
    void remove() override;
    void pause() override;
    void resume() override;
    void setColorOverlay(double r, double g, double b, double a = 1) override;
    void fadeIn() { sprite->fadeIn(); }
    void fadeOut() { sprite->fadeOut(); }
    nlohmann::json probeState() const override;

    std::shared_ptr<AnimatedSprite> sprite;
    // Fixed at construction: a reuse for a record with another sequence still plays this one.
    const std::string sequence;
    const bool noOverlay;

private:
    DecorTag tag_;
};

class AnimatedObjectClass : public FieldObjectClass {
public:
    AnimatedObjectClass(Fields::World& world, Fields::BuildingManager* buildings)
        : FieldObjectClass(world), buildings_(buildings) {}

protected:
    std::shared_ptr<FieldObject> create(const std::string& type, const std::string& name,
                                        const FieldObjectConfig& config) override;

private:
    Fields::BuildingManager* buildings_;
};

} // namespace Script::Game::FieldObjects
