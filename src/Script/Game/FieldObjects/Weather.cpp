/*
 * Launches cloud shadows, fog and sand gusts by random draws each frame, and runs each instance's
 * motion. The class objects hold the switches and the waiting timers, the instances their group,
 * picture and tweens. setActive arms a class, classEnterFrame asks the manager for instances, and
 * show() starts them. Drifting clouds, gusts and sand trails hand themselves back to the manager
 * when their motion or animation ends; fog starts no tween and does not. dispose() hides an
 * instance, while remove() detaches its display objects.
 */
#include "Script/Game/FieldObjects/Weather.h"

#include <map>

#include "Script/Game/Creature.h"
#include "Script/Game/FieldObjects/Obstacle.h"
#include "Script/Game/Fields/FieldObjectManager.h"
#include "Script/Game/Fields/MapTable.h"
#include "Script/Game/Fields/World.h"
#include "Script/Game/HUD/UIAtlas.h"
#include "Script/Scene.h"
#include "platform/JsonReader.h"
#include "platform/Random.h"

namespace Script::Game::FieldObjects {

namespace {

std::shared_ptr<WeatherGroup> newGroup(const std::string& type) {
    auto g = std::make_shared<WeatherGroup>();
    g->type = type;
    g->willRemoved = false;
    g->isVisible = false;
    g->alpha = 0;
    return g;
}

// Names outside the table, the fog pictures among them, get 478 by 295.
std::pair<double, double> cloudSize(const std::string& name) {
    static const std::map<std::string, std::pair<double, double>> sizes{
        {"cloud1", {273, 111}}, {"cloud2", {257, 100}}, {"cloud3", {257, 110}}, {"cloud4", {106, 39}}};
    auto it = sizes.find(name);
    return it != sizes.end() ? it->second : std::pair{478.0, 295.0};
}

// Clouds, fog and gusts read nothing from a config: they go on the top layer.
const FieldObjectConfig& noConfig() {
    // One shared empty record, so that launching does not build a new one each time.
    static const FieldObjectConfig none = FieldObjectConfig::object();
    return none;
}
const Fields::FieldObjectManager::Placement& onTop() {
    static const Fields::FieldObjectManager::Placement top{"top", std::nullopt};
    return top;
}

// Room in the top layer for the ones made ahead: each stays in it once shown.
void roomOnTop(Fields::World& world, size_t count) {
    if (auto* top = world.layer("top")) top->reserveChildren(top->numChildren() + count);
}

double playerX(Fields::World& world) { return world.player() ? world.player()->getX() : 0; }

// Bounds lose their fraction, and an upper bound below the lower is raised to it: (5.9, 2) always
// draws 5. Flat or missing boxes therefore still give a valid range.
long drawn(platform::Random& from, double lo, double hi) { return from.random(static_cast<long>(lo), static_cast<long>(std::max(lo, hi))); }

// The table of the map the field stands on. During a scene the field's type reads
// "Event", which names no map: the reader keeps the table of the map it staged.
const Fields::MapTable* standingMap() {
    return scene.mapTable && scene.mapTable->name == scene.current ? scene.mapTable.get() : nullptr;
}

} // namespace

// ---- clouds and fog -------------------------------------------------------------------------------

std::optional<SectionBox> CloudClass::sectionBox() {
    if (scene.type == Fields::SceneKind::Places || scene.current.empty()) return std::nullopt;
    const auto* table = standingMap();
    const auto* s = table ? table->sectionRecord(scene.section) : nullptr;
    if (!s) return std::nullopt;
    return SectionBox{s->x, s->y, s->width, s->height};
}

Cloud::Cloud(CloudClass& cls, const std::string& type, const std::string& name, const FieldObjectConfig&)
    : FieldObject(cls.world, type, name), cls_(cls) {
    // Any name containing "fog" counts as fog, and this choice decides which half of show() runs.
    kind = name.find("fog") != std::string::npos ? "fog" : "cloud";
    groupOf = newGroup("cloud");
    const auto [w, h] = cloudSize(name);
    img = platform::newImage(groupOf.get(), "Image/FieldObject/cloud/" + name + ".png", w, h);
    img->blendMode = platform::BlendMode::Multiply;
    group = groupOf;
    clock_.reserve(0, 3); // the fade in, the drift and the fade out
}

void Cloud::setPosition(double x, double y) {
    group->x = x;
    group->y = y;
}

void Cloud::show(const FieldObjectConfig&) {
    const double px = playerX(world);
    // Without a section the box is all zeros, so the height drawn is 0.
    const auto box = CloudClass::sectionBox().value_or(SectionBox{});
    if (kind == "cloud") {
        // Start and end are fixed from the player's x at launch, 500 to each side; with the player
        // at 1000 the cloud goes from 1500 to 500 wherever the player walks next.
        setPosition(px + 500, double(drawn(cls_.draws(), box.y, box.y + box.height)));
        targetX = px - 500;
        time = double(drawn(cls_.draws(), CloudClass::DRIFT_MIN, CloudClass::DRIFT_MAX));
        group->isVisible = true;
        group->alpha = 0;
        clock_.tween(group, {{"alpha", 1}}, CloudClass::FADE, 1, "inExpo");
        // The drift runs alongside the fade in. The fade out is started by the drift's end and the
        // return to the manager by the fade's end, so cancelling the clock stops the whole chain.
        clock_.tween(group, {{"x", targetX}}, time, 0, "linear", [this](platform::DisplayObject*) {
            clock_.tween(group, {{"alpha", 0}}, CloudClass::FADE, 1, "linear", [this](platform::DisplayObject*) {
                cls_.manager.removeFieldObject(group.get());
            });
        });
        return;
    }
    auto& from = cls_.draws();
    // Each fog goes 50 to 200 past the last one, unless that lies more than 500 left of the
    // player. With the player at 1000 and lastX 0, it lands between 550 and 700; after one at 600
    // the next lands between 650 and 800.
    double x = cls_.lastX < px - 500 ? px - 500 + double(drawn(from, 50, 200)) : cls_.lastX + double(drawn(from, 50, 200));
    setPosition(x, double(drawn(from, box.y, box.y + box.height)));
    cls_.lastX = x;
    group->isVisible = true;
    group->alpha = 1;
}

void Cloud::setColorOverlay(double r, double g, double b, double a) { img->fill = platform::Color::rgb(r, g, b, a); }

void Cloud::dispose() {
    // The tweens act on this group and end by removing it, so they must stop before the instance
    // is put away, or an old one could move or remove it in its next use.
    clock_.cancelAll();
    group->isVisible = false;
    group->alpha = 0;
    FieldObject::dispose();
}

void Cloud::remove() {
    clock_.cancelAll();
    img->removeSelf();
    group->removeSelf();
}

void CloudClass::reset() {
    // A timer left running would set `cloud` back to ACTIVE after the reset.
    clock_.cancelAll();
    cloud = noonFog = nightFog = INACTIVE;
    lastX = 0;
    visitedSection.clear();
    lastSection.clear();
}

// Takes one word or an array of words and ignores anything else. It only switches kinds on;
// reset() switches them off.
void CloudClass::setActive(const nlohmann::ordered_json& kinds) {
    auto take = [&](const std::string& word) {
        if (word == "cloud") {
            cloud = ACTIVE;
            // Made now, not while the clouds drift: the scene then takes nothing from the heap.
            for (int n = 1; n <= 4; ++n) stockUp(manager.instances, "cloud", "cloud" + std::to_string(n), MOST_AT_ONCE);
            // MOST_AT_ONCE is 41998 / 5000, rounded down to 8, plus 1, so four pictures need 4 * 9
            // = 36 places.
            roomOnTop(world, 4 * MOST_AT_ONCE);
        }
        // The period is read at this call, so nightfall alone does not swap the fog.
        if (word == "fog") (world.noonOrNightPeriod() == "night" ? nightFog : noonFog) = ACTIVE;
    };
    if (kinds.is_string()) take(kinds.get<std::string>());
    if (kinds.is_array())
        for (auto& k : kinds)
            if (k.is_string()) take(k.get<std::string>());
}

platform::Random& CloudClass::draws() { return scene.type == Fields::SceneKind::Event ? sceneDraws_ : platform::rng(); }

void CloudClass::classEnterFrame(const platform::FrameEvent*) {
    const auto box = sectionBox();
    if (!box) return;
    const double right = box->x + box->width;
    auto& from = draws();
    // The draw is made only while ACTIVE, so a waiting cloud takes no number from the stream.
    // About 40 frames in 100 succeed, which makes the wait below, not this chance, set the pace.
    if (cloud == ACTIVE && from.random(1L, 100L) <= CLOUD_RATE) {
        manager.addFieldObject("cloud", "cloud" + std::to_string(from.random(1L, 4L)), noConfig(), onTop());
        cloud = DISPATCH;
        clock_.after(double(drawn(from, DELAY_MIN, DELAY_MAX)), [this](const platform::TimerEvent&) { cloud = ACTIVE; });
    }
    bool lay = false;
    // A section's first visit opens it for fog, and later frames go on while it stays the last one
    // opened. Coming back to A after B lays nothing, because A is visited but lastSection is B.
    // With the right edge at 2000, laying ends once lastX reaches 1700; Cloud::show is what moves
    // lastX on.
    if (scene.section == lastSection) {
        lay = lastX + 300 < right;
    } else if (!visitedSection.count(scene.section)) {
        lay = lastX + 300 < right;
        visitedSection.insert(scene.section);
        lastSection = scene.section;
    }
    if (!lay) return;
    for (const auto& [fog, state] : {std::pair{"noon-fog", noonFog}, std::pair{"night-fog", nightFog}})
        if (state == ACTIVE)
            manager.addFieldObject("cloud", fog + std::to_string(from.random(1L, 2L)), noConfig(), onTop());
}

void CloudClass::classRemove() {
    clock_.cancelAll();
    lastX = 0;
    visitedSection.clear();
}

// ---- sand and water trails --------------------------------------------------------------------------

SandTrail::SandTrail(Fields::World& world, const std::string& type, const std::string& name, const FieldObjectConfig&)
    : FieldObject(world, type, name) {
    groupOf = newGroup("sand-trail");
    sprite = sheetOf("Image.FieldObject.sand-trail.sprite", "Image/FieldObject/sand-trail/sprite.png")
                 ->newSprite(groupOf.get(), "sandtrail");
    group = groupOf;
}

void SandTrail::show(const FieldObjectConfig& config) {
    platform::JsonReader in(config, "sand-trail");
    const std::string seq = in["sequence"].text("sandtrail");
    const double s = in["scale"].number(1, 0.01, 100);
    sprite->setSequence(seq);
    sprite->xScale = sprite->yScale = s;
    group->rotation = in["rotation"].number(0);
    // Used for the offset below: with h 20, scale 1 adds 10 to y, scale 2 adds 10 + 60, and scale
    // 0.5 adds 10 - 7.5, so a small trail sits higher.
    const double h = sprite->height();
    group->x = in["x"].number(0);
    // At another scale the trail sits lower, as the hero's feet do.
    group->y = in["y"].number(0) + h / 2 + 1.5 * h * s * (s - 1);
    // Set before play() so that the end of a short sequence cannot be missed. Without a manager a
    // finished trail simply stays where it is.
    sprite->onSprite = [this](const platform::SpriteEvent& e) {
        if (e.phase != "ended") return;
        sprite->onSprite = nullptr;
        if (manager) manager->removeFieldObject(group.get());
    };
    group->isVisible = true;
    group->alpha = 0.5;
    sprite->play();
}

void SandTrail::pause() { sprite->pause(); }
void SandTrail::resume() {
    const auto* seq = sprite->current();
    // Goes on only below the frame count: with 8 frames, index 7 plays and index 8 stays still, so
    // a trail at its end is not started again.
    if (seq && sprite->frameIndex() < static_cast<int>(seq->frames.size())) sprite->play();
}

void SandTrail::setColorOverlay(double r, double g, double b, double a) { sprite->fill = platform::Color::rgb(r, g, b, a); }

void SandTrail::dispose() {
    // Cleared first, so that nothing in putting the trail away can hand it back a second time.
    sprite->onSprite = nullptr;
    sprite->pause();
    group->isVisible = false;
    group->alpha = 0;
    FieldObject::dispose();
}

void SandTrail::remove() {
    sprite->onSprite = nullptr;
    sprite->removeSelf();
    group->removeSelf();
}

std::shared_ptr<FieldObject> SandTrailClass::create(const std::string& type, const std::string& name,
                                                    const FieldObjectConfig& config) {
    auto t = std::make_shared<SandTrail>(world, type, name, config);
    // The constructor does not take the manager, so it has to be set here before the trail is
    // first shown.
    t->manager = &manager;
    return t;
}

// ---- sand wind ----------------------------------------------------------------------------------

SandWind::SandWind(Fields::World& world, const std::string& type, const std::string& name, const FieldObjectConfig&)
    : FieldObject(world, type, name) {
    groupOf = newGroup("sand-wind");
    img = platform::newImage(groupOf.get(), "Image/FieldObject/sand-wind/sand-wind.png", 400, 120);
    img->alpha = 0.5;
    group = groupOf;
    clock_.reserve(0, 2); // the sweep and the fade
}

void SandWind::show(const FieldObjectConfig&) {
    const double px = playerX(world), h = img->height();
    // Without a map table the picture's own height stands in: at 120, y0 is drawn from 60 to 120.
    double mapHeight = h;
    if (const auto* table = standingMap()) mapHeight = table->height;
    const double y0 = double(drawn(platform::rng(), h / 2, std::max(h / 2, mapHeight)));
    group->x = px + 500;
    group->y = y0 - 0.3 * h; // the image spans y0 - 0.8 h to y0 + 0.2 h
    targetX = px - 500;
    group->isVisible = true;
    group->alpha = 1;
    // The sweep takes 3 per unit of distance, so 1000 units last 3000, and the fade adds 500. That
    // total of 3500 is below DELAY_MIN, so a gust is over before the next may start.
    clock_.tween(group, {{"x", targetX}}, 3 * std::abs(group->x - targetX), 0, "linear", [this](platform::DisplayObject*) {
        clock_.tween(group, {{"alpha", 0}}, 500, 0, "linear", [this](platform::DisplayObject*) {
            if (manager) manager->removeFieldObject(group.get());
        });
    });
}

void SandWind::setColorOverlay(double r, double g, double b, double a) { img->fill = platform::Color::rgb(r, g, b, a); }

void SandWind::dispose() {
    clock_.cancelAll();
    group->isVisible = false;
    group->alpha = 0;
    FieldObject::dispose();
}

void SandWind::remove() {
    clock_.cancelAll();
    img->removeSelf();
    group->removeSelf();
}

std::shared_ptr<FieldObject> SandWindClass::create(const std::string& type, const std::string& name,
                                                   const FieldObjectConfig& config) {
    auto w = std::make_shared<SandWind>(world, type, name, config);
    w->manager = &manager;
    return w;
}

// The config is not looked at: any call arms the wind, and it also ends a wait in progress.
void SandWindClass::setActive(const nlohmann::ordered_json&) {
    delayed = false;
    stockUp(manager.instances, "sand-wind", "sand-wind", MOST_AT_ONCE);
    roomOnTop(world, MOST_AT_ONCE);
}

void SandWindClass::reset() {
    // Cancelled before the state is emptied, since a pending timer would write false into it and
    // so switch an inactive wind on.
    clock_.cancelAll();
    delayed.reset();
}

void SandWindClass::classEnterFrame(const platform::FrameEvent*) {
    // An empty optional is unequal to false, so this one test turns away both the inactive and the
    // waiting state.
    if (delayed != false) return;
    if (platform::rng().random(1L, 100L) > WIND_RATE) return;
    const long n = platform::rng().random(1L, 3L);
    // Each of the one to three draws its own height in show(), so a gust is spread over the map.
    for (long i = 0; i < n; ++i) manager.addFieldObject("sand-wind", "sand-wind", noConfig(), onTop());
    delayed = true;
    clock_.after(double(drawn(platform::rng(), DELAY_MIN, DELAY_MAX)), [this](const platform::TimerEvent&) { delayed = false; });
}

void SandWindClass::classRemove() {
    // The test below asks whether `delayed` holds a value, not whether that value is true.
    clock_.cancelAll();
    // A wait cut short by a map clear leaves the wind ready; an inactive wind stays inactive.
    if (delayed) delayed = false;
}

} // namespace Script::Game::FieldObjects
