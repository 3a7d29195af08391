/*
 * Runs one looping sprite through the pool's cycle. The constructor fills it from its sheet and
 * leaves it hidden; `show` places it by that use's record, joins the building tag and starts
 * playback; `dispose` pauses it, leaves the tag and returns it to the pool. `remove` takes it down
 * without pooling it.
 */
#include "Script/Game/FieldObjects/AnimatedObject.h"

#include "Script/Game/FieldObjects/Obstacle.h"
#include "Script/Game/FieldObjects/Picture.h"
#include "Script/Game/HUD/UIAtlas.h"

namespace Script::Game::FieldObjects {

namespace {
bool isAdditive(const std::string& name, const std::string& sequence) {
    // Either test is enough: "water" is additive in any sequence, and a "torch" sequence under any
    // name.
    return name == "water" || name == "partikel-api" || name == "bar" || sequence == "torch";
}
} // namespace

AnimatedObject::AnimatedObject(Fields::World& world, const Fields::PictureRecord& r, Fields::BuildingManager* buildings)
    : FieldObject(world, r.type, r.name), sequence(r.sequence), noOverlay(r.noOverlay), tag_(buildings) {
    sprite = std::make_shared<AnimatedSprite>();
    // Both pointers share one sprite: the base class reads position and traits through `group`,
    // the methods here use `sprite`.
    group = sprite;
    auto sheet = sheetOf("Image.FieldObject.animated-object." + r.name, "Image/FieldObject/animated-object/" + r.name + ".png");
    sheet->fill(*sprite, sequence);
    auto& o = *sprite;
    // The sprite has its own kind and sequence(): the decor's are named through their base.
    DecorInfo& info = o;
    info.kind = r.type;
    info.sequence = sequence;
    info.noOverlay = noOverlay;
    o.name = r.name;
    o.label = r.name + " " + sequence;
    o.type = r.type;
    o.willRemoved = false;
    // Holds only until the first `show`, which writes the section of its own record.
    o.section = r.section;
    if (isAdditive(r.name, sequence)) o.blendMode = platform::BlendMode::Add;
    if (r.name == "darknessdun") {
        o.filter = "blur";
        o.filterAmount = DARKNESS_BLUR;
    }
    o.isVisible = false;
    o.alpha = 0;
}

AnimatedObject::~AnimatedObject() = default;

void AnimatedObject::show(const FieldObjectConfig& config) {
    auto r = Picture::readUse(type, name, config);
    // An unreadable record leaves the sprite as it was, so a fresh one stays hidden and unplayed.
    if (!r) return;
    auto& o = *sprite;
    placeDecor(o, o, *r);
    o.section = r->section;
    tag_.join(r->tag, sprite.get());
    o.resetFade();
    o.isVisible = true;
    o.alpha = 1;
    o.willRemoved = false;
    o.setSequence(sequence);
    o.play();
}

void AnimatedObject::dispose() {
    sprite->pause();
    tag_.takeDown(*sprite, true);
    // Last, because from here `get` may hand the instance out again.
    FieldObject::dispose();
}

void AnimatedObject::remove() {
    sprite->pause();
    tag_.takeDown(*sprite, false);
}

void AnimatedObject::pause() { sprite->pause(); }

void AnimatedObject::resume() {
    // A sprite that is not visible stays paused, such as one built but not yet shown.
    if (sprite->isVisible) sprite->play();
}

void AnimatedObject::setColorOverlay(double r, double g, double b, double a) {
    if (!noOverlay) sprite->fill = {r, g, b, a};
}

nlohmann::json AnimatedObject::probeState() const {
    // The qualifier picks the sprite's own `sequence()` over the decor field of the same name.
    return {{"sequence", sprite->platform::Sprite::sequence()}, {"frame", sprite->frameIndex()}, {"playing", sprite->isPlaying()},
            {"fades", sprite->fadeCounter()}};
}

std::shared_ptr<FieldObject> AnimatedObjectClass::create(const std::string& type, const std::string& name,
                                                         const FieldObjectConfig& config) {
    auto r = Picture::readCreation(type, name, config);
    // Null passes through `get` to its caller, and ends a `stockUp` early.
    if (!r) return nullptr;
    return std::make_shared<AnimatedObject>(world, *r, buildings_);
}

} // namespace Script::Game::FieldObjects
