/*
 * Plays a timed fall when the player touches the trigger, then swaps the standing part for the
 * fallen one. The constructor builds both parts through the manager and shows the one that fits
 * the recorded state of this map, section and trigger id. A touch asks the manager to record the
 * event, and only a yes starts the fall. The steps are nested timers on a clock of their own,
 * ending in endHolds, which gives back what the fall held.
 */
#include "Script/Game/FieldObjects/InteractiveObjects/FallingPillar.h"

#include "Script/Game/Fields/FieldObjectManager.h"
#include "Script/Game/Fields/World.h"
#include "platform/JsonReader.h"

namespace Script::Game::FieldObjects {

namespace {
// Accepts a null part, since a record may give only one of the two or none.
void setShown(const std::shared_ptr<FieldObject>& part, bool on) {
    if (!part || !part->group) return;
    part->group->isVisible = on;
    part->group->alpha = on ? 1 : 0;
}
} // namespace

FallingPillar::FallingPillar(const FamilyContext& context, const std::string& type, const std::string& name,
                             const FieldObjectConfig& config)
    : InteractiveObject(context, type, name) {
    makeGroup(name);
    platform::JsonReader in(config, "falling-pillar");
    auto t = in["config"]["trigger"];
    trigger = TouchSensor::rect(world, "bottom", t["x"].number(0), t["y"].number(0), t["width"].number(50, 1, 1e5),
                                t["height"].number(50, 1, 1e5), [this](platform::DisplayObject& o, bool) { touch(o); });
    triggerID = in["config"]["triggerID"].text("");
    // An id written as the number 7 becomes "7", so it is looked up in the same way as a text id.
    if (triggerID.empty() && in["config"]["triggerID"].isNumber())
        triggerID = std::to_string(in["config"]["triggerID"].integer(0));
    section = in["section"].text("");
    mapName = in["mapName"].text("");
    noOverlay = in["noOverlay"].flag(true);
    const bool fallen = manager.isInteractiveObjectTriggered(mapName, section, triggerID);
    auto part = [&](const char* key) -> std::shared_ptr<FieldObject> {
        if (!config.contains("config") || !config["config"].contains(key) || !config["config"][key].is_object())
            return nullptr;
        const auto& rec = config["config"][key];
        platform::JsonReader r(rec, std::string("falling-pillar ") + key);
        return manager.addFieldObject(r["type"].text("random-object"), r["name"].text(""), rec);
    };
    before = part("before");
    after = part("after");
    setShown(before, !fallen);
    // Without a standing part the fallen one shows from the start, even if the event has not
    // happened.
    setShown(after, fallen || !before);
}

FallingPillar::~FallingPillar() = default;

void FallingPillar::show(const FieldObjectConfig& config) {
    noOverlay = platform::JsonReader(config, "falling-pillar")["noOverlay"].flag(true);
    InteractiveObject::show(config);
}

void FallingPillar::setColorOverlay(double r, double g, double b, double a) {
    if (noOverlay) return;
    for (auto* p : {&before, &after})
        if (*p && (*p)->group) (*p)->group->fill = {r, g, b, a};
}

void FallingPillar::touch(platform::DisplayObject& other) {
    if (!creatureOf(other, {"player"})) return;
    // The manager's answer decides whether this touch counts; no flag is kept here.
    if (!manager.TriggerInteractiveObject(mapName, section, triggerID)) return;
    startFall();
}

// Counted from the touch, the world is held at 100 ms, the white fade starts at 1100, the parts
// swap at 1600 and the holds end at 1900. Each step schedules the next, so cancelling the clock
// stops the whole chain.
void FallingPillar::startFall() {
    isFalling = true;
    if (holds) holds->setFallingPillar(true);
    fall.after(100, [this](const platform::TimerEvent&) {
        if (holds) {
            holds->stopPlayer();
            // Holding the world pauses this object too. Without the flag, pause would stop the
            // fall clock and the step that releases the hold would not come.
            holdingForFall_ = true;
            holds->holdWorld(true);
            holdingForFall_ = false;
            holds->shakeCamera(1000);
        }
        fall.after(1000, [this](const platform::TimerEvent&) {
            if (holds) holds->fadeFront("white", true, 200);
            fall.after(500, [this](const platform::TimerEvent&) {
                // The 200 ms fade began 500 ms earlier, so the swap happens behind full white.
                setShown(before, false);
                setShown(after, true);
                if (holds) holds->fadeFront("white", false, 200);
                fall.after(300, [this](const platform::TimerEvent&) { endHolds(); });
            });
        });
    });
}

void FallingPillar::endHolds() {
    if (!isFalling) return;
    // Cleared before the release, so a second call, as from remove after a finished fall, releases
    // nothing twice.
    isFalling = false;
    if (!holds) return;
    holdingForFall_ = true;
    holds->holdWorld(false);
    holdingForFall_ = false;
    holds->setFallingPillar(false);
}

void FallingPillar::pause() {
    trigger->listen(false);
    InteractiveObject::pause();
    // The fall's own hold does not stop the fall; any other pause does.
    if (!holdingForFall_) fall.pause();
}

void FallingPillar::resume() {
    InteractiveObject::resume();
    if (!holdingForFall_) fall.resume();
    trigger->listen(true);
}

void FallingPillar::remove() {
    // A map cleared in the middle of the fall still ends its holds.
    fall.cancelAll();
    endHolds();
    // Dropped only after endHolds, because releasing the world can lead back into resume, which
    // uses the trigger without a null check.
    trigger.reset();
    before.reset();
    after.reset();
    InteractiveObject::remove();
}

} // namespace Script::Game::FieldObjects
