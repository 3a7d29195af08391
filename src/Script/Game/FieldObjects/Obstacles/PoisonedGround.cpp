/*
 * Two ways of dealing damage live here. The land has no sensor: enterFrame() paces its hits and
 * checks a box scaled to the picture's current size. The puddle works by touch: its sensor starts
 * a repeating timer for each creature, kept in `atkTimer` under the creature's id, and stops it
 * when the touch ends. Both consult `disarmed` before they hurt anyone, and show() clears that
 * flag so a pooled object starts armed.
 */
#include "Script/Game/FieldObjects/Obstacles/PoisonedGround.h"

#include "Script/Game/Creature.h"
#include "Script/Game/Fields/World.h"
#include "platform/Clock.h"
#include "platform/JsonReader.h"
#include "platform/Log.h"
#include "platform/Random.h"

namespace Script::Game::FieldObjects {

// ---- poisoned land -------------------------------------------------------------------------------

PoisonedLand::PoisonedLand(const FamilyContext& context, const std::string& type, const std::string& name,
                           const FieldObjectConfig&)
    : Obstacle(context, type, name) {
    makeGroup(name);
    land = platform::newImage(objectGroup.get(), folderOf(name) + "/poisoned-land.png", WIDTH, HEIGHT);
    // Drawn once at construction, so a land taken from the pool again keeps its stain.
    const std::string b = platform::rng().random(1L, 2L) == 1 ? "blend1" : "blend2";
    blend = platform::newImage(objectGroup.get(), folderOf(name) + "/" + b + ".png", WIDTH, HEIGHT);
    blend->blendMode = platform::BlendMode::Multiply;
    blend->alpha = 0;
}

void PoisonedLand::show(const FieldObjectConfig& config) {
    platform::JsonReader in(config, "poisoned land");
    group->x = in["x"].number(0);
    group->y = in["y"].number(0);
    disarmed = false;
    atk = in["atk"].number(DEFAULT_ATK, 0, 1e9);
    atkDelay = in["atkDelay"].number(DEFAULT_ATK_DELAY, 1, 1e7);
    dashVal = in["dashVal"].number(DEFAULT_DASH_VAL, 0, 1e6);
    pace.restart();
    for (auto& img : {land, blend}) img->xScale = img->yScale = 0.1;
    for (auto& img : {land, blend}) clock.tween(img, {{"xScale", 1}, {"yScale", 1}}, SPREAD_TIME);
    // Must come before pulse(), which times its first swing from the current alpha.
    blend->alpha = 0;
    pulse(true);
    // Registered at full size from the start, so creatures steer round the whole ground while the
    // stain is still small.
    addSteering({{"shape", "rectangle"}, {"x", group->x}, {"y", group->y}, {"width", WIDTH}, {"height", HEIGHT}});
    Obstacle::show(config);
}

// The stain breathes: up to 40-70 % and down to 0-20 %, 25 ms a percent.
void PoisonedLand::pulse(bool rise) {
    const double now = blend->alpha * 100;
    const double target = rise ? double(platform::rng().random(40L, 70L)) : double(platform::rng().random(0L, 20L));
    // Rising from 0 to 55 takes 1375 ms, and falling from 55 to 10 takes 1125. Each finished swing
    // starts the opposite one.
    const double ms = std::max(25.0, std::abs(target - now) * 25);
    clock.tween(blend, {{"alpha", target / 100}}, ms, 0, "linear", [this, rise](platform::DisplayObject*) { pulse(!rise); });
}

FrameUse PoisonedLand::enterFrame(const platform::FrameEvent* event) {
    if (!event) return FrameUse::Used;
    if (!disarmed && pace.due(event->time, atkDelay)) {
        // The box follows the picture's scale: at 0.5 it becomes {-43.5, -21.5, 87.5, 43}, so only
        // ground already covered hurts.
        const double s = spread();
        attackBoundary = Creatures::Box{ATTACK_BOUNDARY.x * s, ATTACK_BOUNDARY.y * s, ATTACK_BOUNDARY.width * s,
                                        ATTACK_BOUNDARY.height * s};
        checkObstacleCollision();
    }
    return FrameUse::Used;
}

void PoisonedLand::resume() {
    Obstacle::resume();
    // Starts the pace afresh after a pause, as show() does for a new showing.
    pace.restart();
}

void PoisonedLand::setColorOverlay(double r, double g, double b, double a) {
    for (auto& img : {land, blend}) img->fill = platform::Color::rgb(r, g, b, a);
}

// ---- poisoned puddle and cursed statue -------------------------------------------------------------

PoisonedPuddle::PoisonedPuddle(const FamilyContext& context, const std::string& type, const std::string& name,
                               const FieldObjectConfig& config)
    : Obstacle(context, type, name) {
    makeGroup("obstacle");
    platform::JsonReader in(config, name);
    // A pooled puddle keeps the picture and shape it was built with.
    const std::string id = in["id"].text(name);
    width_ = in["width"].number(80, 1, 1e5);
    height_ = in["height"].number(40, 1, 1e5);
    image = platform::newImage(objectGroup.get(), folderOf(name) + "/" + id + ".png", width_, height_);
    image->blendMode = platform::BlendMode::Multiply;
}

PoisonedPuddle::~PoisonedPuddle() = default;

void PoisonedPuddle::show(const FieldObjectConfig& config) {
    platform::JsonReader in(config, name);
    disarmed = false;
    // The configured point is the top left corner while the group stands at the centre: x 100 with
    // width 80 gives 140. The steering and the sensor below use the centre too.
    group->x = in["x"].number(0) + width_ / 2;
    group->y = in["y"].number(0) + height_ / 2;
    // Tinting is off unless the config holds an explicit false.
    noOverlay = !config.contains("noOverlay") || in["noOverlay"].flag(true);
    atkDelay = in["atkDelay"].number(DEFAULT_ATK_DELAY, 1, 1e7);
    atkTimer.clear();
    ticks = 0;
    addSteering({{"shape", "rectangle"}, {"x", group->x}, {"y", group->y}, {"width", width_}, {"height", height_}});
    sensor = TouchSensor::rect(world, "bottom", group->x, group->y, width_, height_,
                               [this](platform::DisplayObject& o, bool began) { touch(o, began); }, true);
    Obstacle::show(config);
}

void PoisonedPuddle::touch(platform::DisplayObject& other, bool began) {
    if (disarmed) return;
    Creature* c = creatureOf(other, {"player", "enemy"});
    if (!c) return;
    const int id = c->id;
    // Cancelling before the erase ends the repeat; the creature's next touch then starts over with
    // an immediate tick.
    if (!began) {
        if (auto it = atkTimer.find(id); it != atkTimer.end()) {
            clock.cancel(it->second);
            atkTimer.erase(it);
        }
        return;
    }
    // One timer per creature: without this check a repeated "began" would poison it twice per
    // period.
    if (atkTimer.count(id)) return;
    tick(id);
    // With the default delay the ticks fall at 0, 1500 and 3000 ms, the first being the direct
    // call above.
    atkTimer[id] = clock.after(atkDelay, [this, id](const platform::TimerEvent&) { tick(id); }, 0);
}

// Takes an id instead of a pointer because the creature may vanish between two ticks. `ticks`
// counts only the ones that did damage.
void PoisonedPuddle::tick(int creatureId) {
    platform::log().info("timer applyPoisonDamage");
    Creature* c = Creature::byId(creatureId);
    if (disarmed || !c || c->isDead()) return;
    ++ticks;
    c->getHit(shareOfFullHp(*c, 0.01));
    c->setStatus("poisoned");
    displaySpark(*c, std::string("poisoned"));
}

void PoisonedPuddle::pause() {
    // There is no sensor before the first show() or after dispose(), hence the check.
    if (sensor) sensor->listen(false);
    Obstacle::pause();
}

void PoisonedPuddle::resume() {
    Obstacle::resume();
    if (sensor) sensor->listen(true);
}

void PoisonedPuddle::dispose() {
    // The sensor goes first, so no new touch can add a timer while the map is being emptied.
    sensor.reset();
    atkTimer.clear();
    Obstacle::dispose();
}

void PoisonedPuddle::remove() {
    sensor.reset();
    atkTimer.clear();
    Obstacle::remove();
}

void PoisonedPuddle::setColorOverlay(double r, double g, double b, double a) {
    if (!noOverlay) image->fill = platform::Color::rgb(r, g, b, a);
}

} // namespace Script::Game::FieldObjects
