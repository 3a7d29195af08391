/*
 * Flames and ground marks are built anew in show(), then enter() walks the strip through waiting,
 * spreading, burning, dying and back to waiting, each phase starting the timer or tween that leads
 * to the next. The flames are children of `fire`, so moving that one group moves the whole front.
 * The sensor keeps `victims` up to date, while isCatchFire() compares a creature with the front; a
 * hit needs both. Hits come from the first touch and then from enterFrame() in paced rounds.
 */
#include "Script/Game/FieldObjects/Obstacles/FireBurst.h"

#include <cmath>

#include "Script/Game/Creature.h"
#include "Script/Game/Fields/World.h"
#include "Script/Game/HUD/UIAtlas.h"
#include "platform/Clock.h"
#include "platform/JsonReader.h"
#include "platform/Random.h"

namespace Script::Game::FieldObjects {

namespace {
// Anything but a two-item array gives the default. A reversed pair is swapped, so [3000, 1000]
// becomes {1000, 3000} and the random draw gets its lower bound first.
std::pair<long, long> rangeIn(const platform::JsonReader<FieldObjectConfig>& in, std::pair<long, long> def) {
    if (!in.isArray() || in.size() != 2) return def;
    long a = static_cast<long>(in[size_t{0}].number(double(def.first), 0, 1e7)), b = static_cast<long>(in[size_t{1}].number(double(def.second), 0, 1e7));
    if (a > b) std::swap(a, b);
    return {a, b};
}
} // namespace

FireBurst::FireBurst(const FamilyContext& context, const std::string& type, const std::string& name, const FieldObjectConfig&)
    : Obstacle(context, type, name) {
    makeGroup(name);
    mark = platform::newGroup(objectGroup.get());
    fire = platform::newGroup(objectGroup.get());
}

FireBurst::~FireBurst() = default;

void FireBurst::show(const FieldObjectConfig& config) {
    platform::JsonReader in(config, "fireburst");
    width = in["width"].number(100, 1, 1e5);
    clear();
    auto sheet = trapSheet(name);
    auto addFlame = [&](double x, const char* state) {
        // Home and flame are stored at the same index, and both before setState(), which finds the
        // home through the flame's place in `flames`. The handler holds a raw pointer so that the
        // sprite doesn't own itself through its own callback.
        auto f = sheet->newSprite(fire.get(), state);
        f->alpha = FLAME_ALPHA;
        homes.push_back(x);
        platform::Sprite* raw = f.get();
        f->onSprite = [this, raw](const platform::SpriteEvent& e) { flameEvent(*raw, e); };
        flames.push_back(f);
        setState(*f, state);
    };
    // The extra flame makes up for the slide ending at -44. For width 100, n is 3 + 1 = 4 with
    // homes 22, 66, 110 and 154; after the slide they stand at -22, 22, 66 and 110, so the right
    // end is still covered.
    const int n = static_cast<int>(std::ceil(width / FLAME_SPACING)) + 1;
    for (int i = 0; i < n; ++i) addFlame(FLAME_SPACING / 2 + FLAME_SPACING * i, "second");
    addFlame(0, "first");
    int marks = static_cast<int>(std::ceil(width / MARK_SPACING)) + 1;
    marks += 10 * static_cast<int>(std::ceil(marks / MARK_SPACING));
    double mx = 0;
    for (int i = 0; i < marks; ++i) {
        auto m = platform::newImage(mark.get(), folderOf(name) + "/fire-mark.png", MARK_WIDTH, 20);
        m->x = mx;
        mx += MARK_WIDTH - MARK_OVERLAP;
    }
    group->x = in["x"].number(0);
    group->y = in["y"].number(0);
    // Placed from the group's position, which therefore has to be set first. Someone stepping into
    // the fire is hit at once, without waiting for the next round.
    sensor = TouchSensor::rect(world, "bottom", group->x, group->y + STRIP_TOP, width, STRIP_DEPTH,
                               [this](platform::DisplayObject& o, bool began) {
                                   Creature* c = creatureOf(o);
                                   if (!c) return;
                                   if (!began) {
                                       victims.erase(c->id);
                                       return;
                                   }
                                   if (isCatchFire(*c)) catchFire(*c);
                                   victims.insert(c->id);
                               });
    atk = in["atk"].number(DEFAULT_ATK, 0, 1e9);
    dashVal = in["dashVal"].number(DEFAULT_DASH_VAL, 0, 1e6);
    delay = rangeIn(in["delay"], {2000, 3000});
    duration = rangeIn(in["duration"], {2000, 3000});
    speed = in["speed"].number(DEFAULT_SPEED, 0.01, 1e4);
    // Despite its name this is the time of the last round of hits; the gap between rounds is
    // ATTACK_DELAY.
    atkDelay = platform::frameClock().nowMs();
    fire->alpha = 0;
    fire->isVisible = false;
    fire->x = width;
    enter("waiting");
    Obstacle::show(config);
}

void FireBurst::setState(platform::Sprite& flame, const std::string& state) {
    flame.setSequence(state);
    for (size_t i = 0; i < flames.size(); ++i)
        if (flames[i].get() == &flame) flame.x = homes[i];
    flame.y = 0;
    flame.play();
}

// The flames stay low, and rise through "third" into "fourth" only while the strip burns at full length.
void FireBurst::flameEvent(platform::Sprite& flame, const platform::SpriteEvent& e) {
    // "third" has to play to its end, but "second" and "fourth" change on whichever event comes
    // next after `flag` turns. The flame in "first" matches no branch and stays as it is.
    const std::string s = flame.sequence();
    if (s == "third" && e.phase == "ended") setState(flame, "fourth");
    else if (s == "second" && flag) setState(flame, "third");
    else if (s == "fourth" && !flag) setState(flame, "second");
}

// The phases form an endless ring, so enter() must be called from outside just once per showing; a
// second call would start a second chain of timers beside the first.
void FireBurst::enter(const std::string& next) {
    phase = next;
    auto wait = [this](std::pair<long, long> range, const char* then) {
        clock.after(double(platform::rng().random(range.first, range.second)),
                    [this, then](const platform::TimerEvent&) { enter(then); });
    };
    if (next == "waiting") {
        fire->isVisible = false;
        flag = false;
        removeSteering(); // creatures no longer steer round a cold strip
        wait(delay, "spreading");
    } else if (next == "spreading") {
        fire->alpha = 1;
        fire->isVisible = true;
        fire->x = width;
        addSteering({{"shape", "rectangle"}, {"x", group->x + width / 2}, {"y", group->y}, {"width", width},
                     {"height", std::max(20.0, objectGroup->height())}});
        // The time grows with the fire's drawn width: 300 units at speed 3 take 10 / 3 * 300 =
        // 1000 ms. The floor of 1 keeps the slide from having no length if the group measures
        // zero.
        const double slide = 10 / speed * std::max(1.0, fire->width());
        clock.tween(fire, {{"x", -FLAME_SPACING}}, slide, 0, "linear", [this](platform::DisplayObject*) { enter("burning"); });
    } else if (next == "burning") {
        flag = true;
        wait(duration, "dying");
    } else if (next == "dying") {
        // `fire` stays visible while it fades, so creatures are still hit during these 500 ms;
        // enter("waiting") hides it and ends that.
        clock.tween(fire, {{"alpha", 0}}, FADE_TIME, 0, "linear", [this](platform::DisplayObject*) { enter("waiting"); });
    }
}

// With the group at x 500 and the front at 60, creatures at 560 or further right burn. There is no
// right limit here: the sensor sets that for the callers in this class.
bool FireBurst::isCatchFire(const Creature& c) const { return fire->isVisible && fire->x <= c.getX() - group->x; }

void FireBurst::catchFire(Creature& c) {
    if (c.isDead()) return;
    ++hits;
    const auto p = throwPoint(c);
    c.getHit(atk);
    c.thrownAway(p.x, p.y, dashVal);
    displaySpark(c);
}

// Uses the target's own x, so the push has no sideways part; the y is the middle of the strip, 5 +
// 8 / 2 = 9 below the group.
platform::Point FireBurst::throwPoint(Creature& target) { return {target.getX(), group->y + STRIP_TOP + STRIP_DEPTH / 2}; }

FrameUse FireBurst::enterFrame(const platform::FrameEvent* event) {
    if (!event) return FrameUse::Used;
    // Rounds fall on frames, so the real gap is rounded up: with 16 ms frames, 48 is too early and
    // the hits come every 64 ms.
    if (event->time - atkDelay < ATTACK_DELAY) return FrameUse::Used;
    atkDelay = event->time;
    // Walks a copy because a hit throws the creature, and the sensor callback may then erase it
    // from `victims`. Ids are looked up afresh, as a creature may be gone by now.
    for (int id : std::set<int>(victims)) {
        Creature* c = Creature::byId(id);
        if (c && isCatchFire(*c)) catchFire(*c);
    }
    return FrameUse::Used;
}

nlohmann::json FireBurst::probeState() const {
    return {{"phase", phase}, {"flag", flag}, {"front", fire->x}, {"flames", flames.size()}, {"marks", mark->children().size()},
            {"hits", hits}};
}

void FireBurst::clear() {
    for (auto& f : flames) {
        f->onSprite = nullptr;
        f->removeSelf();
    }
    flames.clear();
    homes.clear();
    // The children are copied first, since removeSelf() takes each one out of the list being
    // walked.
    for (auto& m : std::vector<platform::DisplayPtr>(mark->children().begin(), mark->children().end())) m->removeSelf();
    sensor.reset();
    victims.clear();
}

void FireBurst::pause() {
    for (auto& f : flames) f->pause();
    if (sensor) sensor->listen(false);
    Obstacle::pause();
}

void FireBurst::resume() {
    Obstacle::resume();
    for (auto& f : flames) f->play();
    if (sensor) sensor->listen(true);
    // Restarts the gap, so time spent paused doesn't count towards the next round of hits.
    atkDelay = platform::frameClock().nowMs();
}

void FireBurst::setColorOverlay(double r, double g, double b, double a) {
    for (auto& f : flames) f->fill = platform::Color::rgb(r, g, b, a);
    for (auto& m : mark->children()) m->fill = platform::Color::rgb(r, g, b, a);
}

void FireBurst::dispose() {
    clear();
    Obstacle::dispose();
}

void FireBurst::remove() {
    clear();
    mark->removeSelf();
    fire->removeSelf();
    Obstacle::remove();
}

} // namespace Script::Game::FieldObjects
