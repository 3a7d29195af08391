/*
 * Carries out what traps and interactive objects have in common: a display group that starts
 * hidden, a clock whose timers end on dispose or remove, one steering obstacle, and two ways to
 * hurt. checkObstacleCollision describes the attack box in a scene event and leaves the hitting to
 * its listener, while hurtBy goes to the creature directly. dispose hides the group but keeps it,
 * whereas remove takes it out of the display. FamilyClass::create picks the maker by name.
 */
#include "Script/Game/FieldObjects/Obstacle.h"

#include <cmath>

#include "Script/Game/Creature.h"
#include "Script/Game/Creatures/Component/Stats.h"
#include "Script/Game/Fields/FieldObstacleManager.h"
#include "Script/Game/Fields/World.h"
#include "Script/Game/HUD/UIAtlas.h"
#include "Script/Scene.h"
#include "platform/Clock.h"
#include "platform/Log.h"
#include "platform/Random.h"

namespace Script::Game::FieldObjects {

FamilyMember::FamilyMember(const FamilyContext& context, const std::string& type, const std::string& name)
    : FieldObject(context.world, type, name), manager(context.manager), obstacles(context.obstacles), holds(context.holds) {}

FamilyMember::~FamilyMember() = default;

std::shared_ptr<const HUDParts::UIAtlas> sheetOf(const std::string& module, const std::string& image) {
    return HUDParts::UIAtlas::load(module, image);
}

std::shared_ptr<const HUDParts::UIAtlas> FamilyMember::trapSheet(const std::string& trapName) {
    return sheetOf(moduleOf(trapName) + ".sprite", folderOf(trapName) + "/sprite.png");
}

void FamilyMember::addSteering(const nlohmann::ordered_json& params) {
    // The old obstacle goes first, so a member has one at most and calling this again replaces it.
    removeSteering();
    // When no obstacle comes back, steering_ stays null and the later removal does nothing. The
    // pointer owns nothing; it only identifies the obstacle to remove.
    if (auto* o = obstacles.addFieldObstacle(params)) steering_ = o->group.get();
}

void FamilyMember::removeSteering() {
    if (steering_) obstacles.removeFieldObstacle(steering_);
    steering_ = nullptr;
}

void FamilyMember::makeGroup(const std::string& displayType) {
    objectGroup = std::make_shared<ObjectGroup>();
    objectGroup->type = displayType;
    objectGroup->willRemoved = false;
    objectGroup->isVisible = false;
    objectGroup->alpha = 0;
    // Both pointers share one object: objectGroup gives access to the field's traits, group is the
    // one show and dispose work on.
    group = objectGroup;
}

void FamilyMember::show(const FieldObjectConfig&) {
    if (!group) return;
    group->isVisible = true;
    group->alpha = 1;
}

void FamilyMember::dispose() {
    // Cancelled first, so no timer or transition still acts on the object once it is hidden.
    clock.cancelAll();
    removeSteering();
    if (group) {
        group->isVisible = false;
        group->alpha = 0;
    }
    FieldObject::dispose();
}

void FamilyMember::remove() {
    clock.cancelAll();
    if (group) group->removeSelf();
}

platform::Point FamilyMember::throwPoint(Creature&) { return {getX(), getY()}; }

void FamilyMember::checkObstacleCollision(const std::optional<std::string>& applyStatus) {
    // Without an attack box there is nothing to test, so no event is sent.
    if (!attackBoundary) return;
    nlohmann::json source = {{"x", getX()},
                             {"y", getY()},
                             {"atk", atk},
                             {"type", getType()},
                             {"attackBoundary",
                              {{"x", attackBoundary->x},
                               {"y", attackBoundary->y},
                               {"width", attackBoundary->width},
                               {"height", attackBoundary->height}}}};
    // Optional keys are added only when set, so a listener finds them absent rather than null.
    if (dashVal) source["dashVal"] = *dashVal;
    nlohmann::json e = {{"source", source}};
    if (applyStatus) e["applyStatus"] = *applyStatus;
    scene.dispatchEvent("checkObstacleCollision", e);
}

void FamilyMember::displaySpark(Creature& target, const std::optional<std::string>& status) {
    nlohmann::json e = {{"target", target.id}, {"sourceType", "obstacle"}, {"sourceName", name}};
    if (status) e["buff"] = {{"name", *status}};
    scene.dispatchEvent("displaySpark", e);
}

// A pair such as [7.9, 3] is cut to 7 and 3, then swapped to lo 3 and hi 7. Anything but an array
// of two gives no range.
std::optional<DamageRange> DamageRange::read(const platform::JsonReader<FieldObjectConfig>& field) {
    if (!field.isArray() || field.size() != 2) return std::nullopt;
    DamageRange r{static_cast<long>(field[0].number(0, 0, 1e9)), static_cast<long>(field[1].number(0, 0, 1e9))};
    if (r.lo > r.hi) std::swap(r.lo, r.hi);
    return r;
}

double DamageRange::draw() const { return double(platform::rng().random(lo, hi)); }

bool HitPace::due(double now, double delay) {
    // The delay must be exceeded, not just reached: with the last hit at 1000 and a delay of 500,
    // 1500 is refused and 1501 counts. A refusal leaves the last time alone, so asking often does
    // not postpone the hit.
    if (now - last_ <= delay) return false;
    last_ = now;
    return true;
}

// Takes the frame clock's time, so the `now` passed to due has to come from that clock too.
void HitPace::restart() { last_ = platform::frameClock().nowMs(); }

void FamilyMember::hurtBy(Creature& creature, double value) {
    if (creature.stats) creature.getHit(creature.stats->damageBy(value, false, 1));
}

double FamilyMember::shareOfFullHp(Creature& creature, double fraction) {
    if (!creature.stats) return 0;
    // Halves round up, and small shares can vanish: 0.01 of 260 HP is 2.6 and gives 3, of 40 HP is
    // 0.4 and gives 0.
    return std::round(creature.stats->getFullHP() * fraction);
}

std::shared_ptr<FieldObject> FamilyClass::create(const std::string& type, const std::string& name,
                                                 const FieldObjectConfig& config) {
    auto it = table_.find(name);
    if (it == table_.end()) {
        // An unknown name is logged and yields null, which the caller has to expect.
        platform::log().warning("FieldObject: no " + family_ + " named \"" + name + "\"; nothing added");
        return nullptr;
    }
    return it->second(context_, type, name, config);
}

} // namespace Script::Game::FieldObjects
