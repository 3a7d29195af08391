/*
 * Drives decor as a small state machine whose state is the name of the sprite's current sequence.
 * The player's contact starts begin-spread or begin-end, and the sprite's "ended" event moves
 * these on to spread or end. An object that is not triggered has its sensor switched off in show
 * and opens by itself, so nothing closes it again. Every change goes through setState, which also
 * places the sprite for the new sequence.
 */
#include "Script/Game/FieldObjects/InteractiveObjects/TriggeredAnimatedObject.h"

#include "Script/Game/HUD/UIAtlas.h"
#include "platform/JsonReader.h"

namespace Script::Game::FieldObjects {

TriggeredAnimatedObject::TriggeredAnimatedObject(const FamilyContext& context, const std::string& type,
                                                 const std::string& name, const FieldObjectConfig& config)
    : InteractiveObject(context, type, name) {
    makeGroup(name);
    platform::JsonReader in(config, "triggerAnim");
    isTriggered = in["triggered"].flag(false);
    noOverlay = in["noOverlay"].flag(true);
    const double x = in["x"].number(0), y = in["y"].number(0);
    const double w = in["width"].number(64, 1, 1e5), h = in["height"].number(64, 1, 1e5);
    // The sensor and the display group share the record's x, y and size, so the touch area follows
    // the decor's own place.
    trigger = TouchSensor::rect(world, "bottom", x, y, w, h,
                                [this](platform::DisplayObject& o, bool began) { touch(o, began); });
    const std::string object = in["object"].text("fly");
    sheet = sheetOf("Image.FieldObject.InteractiveObject.TriggeredAnimatedObject." + object + ".sprite",
                    "Image/FieldObject/InteractiveObject/TriggeredAnimatedObject/" + object + "/sprite.png");
    animObject = sheet->newSprite(objectGroup.get(), "begin-spread");
    animObject->setFrame(1);
    animObject->onSprite = [this](const platform::SpriteEvent& e) {
        // Other phases are ignored. Only the two begin sequences lead on; an "ended" event from
        // spread or end changes nothing.
        if (e.phase != "ended") return;
        if (e.sequence == "begin-spread") setState("spread");
        else if (e.sequence == "begin-end") setState("end");
    };
    objectGroup->x = x;
    objectGroup->y = y;
    objectGroup->setSize(w, h);
}

TriggeredAnimatedObject::~TriggeredAnimatedObject() = default;

void TriggeredAnimatedObject::show(const FieldObjectConfig& config) {
    if (!isTriggered) {
        trigger->setActive(false);
        setState("begin-spread");
    }
    // Read again from the record of this show, which may differ from the one the object was built
    // with.
    noOverlay = platform::JsonReader(config, "triggerAnim")["noOverlay"].flag(true);
    InteractiveObject::show(config);
}

void TriggeredAnimatedObject::setState(const std::string& state) {
    // A sequence already set is not set again, only played. The constructor has chosen
    // begin-spread, so the first opening takes this path.
    if (animObject->sequence() != state) animObject->setSequence(state);
    // The descriptor's offset of the sprite for the state; 0 where it gives none.
    auto offset = [&](const char* table) {
        // Each level is checked, so a missing table, state or number gives 0 and the sprite goes
        // back to the group's origin instead of keeping the last state's offset.
        const auto& src = sheet->descriptor->source;
        if (!src || !src->is_object() || !src->contains(table)) return 0.0;
        const auto& t = (*src)[table];
        return t.is_object() && t.contains(state) && t[state].is_number() ? t[state].get<double>() : 0.0;
    };
    animObject->x = offset("relativeX");
    animObject->y = offset("relativeY");
    animObject->timeScale = 1;
    animObject->play();
}

// The flag pairs each begin with one end, so a repeated begin does not restart the opening.
// Leaving early switches straight to begin-end, without waiting for spread.
void TriggeredAnimatedObject::touch(platform::DisplayObject& other, bool began) {
    if (!creatureOf(other, {"player"})) return;
    if (began && !isTriggerActive) {
        isTriggerActive = true;
        setState("begin-spread");
    } else if (!began && isTriggerActive) {
        isTriggerActive = false;
        setState("begin-end");
    }
}

void TriggeredAnimatedObject::setColorOverlay(double r, double g, double b, double a) {
    // The flag defaults to true, so a tint reaches the sprite only when the record sets noOverlay
    // to false.
    if (!noOverlay) animObject->fill = {r, g, b, a};
}

void TriggeredAnimatedObject::pause() {
    animObject->pause();
    trigger->listen(false);
    InteractiveObject::pause();
}

void TriggeredAnimatedObject::resume() {
    InteractiveObject::resume();
    if (animObject->isPlaying() || isTriggerActive || !isTriggered) animObject->play();
    trigger->listen(true);
}

void TriggeredAnimatedObject::remove() {
    // The handler captures this object, while the sprite is shared and may outlive it.
    animObject->onSprite = nullptr;
    trigger.reset();
    InteractiveObject::remove();
}

} // namespace Script::Game::FieldObjects
