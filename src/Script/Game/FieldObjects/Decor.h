#pragma once
// What still and animated decor share: the display object's decor fields
// (what the camera's parallax, the building tags and the probe read), the
// counted tag fade, the building-tag membership and the placement of a map
// record's box.
#include <optional>
#include <string>

#include "Script/Game/Fields/FieldManager.h"
#include "Script/Game/Fields/MapTable.h"
#include "Script/Game/Fields/Sorter.h"
#include "platform/Display.h"
#include "platform/Transitions.h"

namespace Script::Game::Fields {
class BuildingManager;
}

namespace Script::Game::FieldObjects {

struct DecorInfo : public Fields::Fadable {
    std::string kind, folder, sequence, tag, layerName;
    bool noOverlay = false;
    std::optional<double> movementSpeed;
    double startX = 0, startY = 0;
};

// A display object of class Base that is decor: a building tag fades it to
// half, and nested fades hold until the last one ends.
template <class Base>
class DecorDisplay : public Fields::FieldDisplay<Base>, public DecorInfo {
public:
    static constexpr double FADE_ALPHA = 0.5;
    // The decor's kind, not the display class name the base answers.
    using DecorInfo::kind;
    void fadeOut() override { fade_.fadeOut(this->shared_from_this()); }
    void fadeIn() override { fade_.fadeIn(this->shared_from_this()); }
    int fadeCounter() const { return fade_.counter(); }
    // A new use starts unfaded: the count back to 0, a running fade dropped.
    void resetFade() {
        platform::transitions().cancelTarget(this);
        fade_ = Fields::CountedFade(FADE_ALPHA);
    }

private:
    Fields::CountedFade fade_{FADE_ALPHA};
};

// The building tag a decor object joined in its current use.
class DecorTag {
public:
    explicit DecorTag(Fields::BuildingManager* buildings) : buildings_(buildings) {}
    ~DecorTag() = default;
    DecorTag(const DecorTag&) = delete;
    DecorTag& operator=(const DecorTag&) = delete;
    // Leaves the tag joined before, then joins `tag` (none when empty).
    void join(const std::string& tag, Fields::Fadable* object);
    void leave();
    // Leaves the tag and takes `object` off the field: hidden at alpha 0 when
    // it goes back to its pool, as it stands when it is destroyed.
    void takeDown(platform::DisplayObject& object, bool intoPool);

private:
    Fields::BuildingManager* buildings_;
    std::string tag_;
    Fields::Fadable* object_ = nullptr;
};

// The record's display scale, rotation and mirroring, and the centre of its
// box as the position (the record gives the box's top-left corner).
void placeDecor(platform::DisplayObject& o, DecorInfo& info, const Fields::PictureRecord& record);

} // namespace Script::Game::FieldObjects
