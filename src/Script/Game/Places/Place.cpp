/*
 * Builds one map icon as a display group of stacked images and answers touches on it. The group's
 * onTouch leads to touch(), which passes presses and moves on to the manager's shared drag and
 * reports a tap only if the finger stayed close to where it landed. Some towns also get a picture
 * or sprite kept going by cycle(), a chain of tweens on clock_ in which the end of one step starts
 * the next. pause() and resume() hold touches, sprite playback and clock together, and remove()
 * must run before the icon is dropped, because the touch handler keeps a bare pointer to it.
 */
#include "Script/Game/Places/Place.h"

#include <cmath>

#include "Script/Game/Fields/PlaceManager.h"
#include "Script/Game/HUD/UIAtlas.h"
#include "Script/Tools/Utils.h"
#include "Text/TownList.h"
#include "platform/Runtime.h"

namespace Script::Game::Places {

namespace {
std::shared_ptr<const HUDParts::UIAtlas> animSheet() {
    return HUDParts::UIAtlas::load("Image.Places.Icons.worldmap-anim", std::string(Place::FOLDER) + "worldmap-anim.png");
}
} // namespace

Place::Place(Fields::PlaceManager& manager, const PlaceRecord& data)
    : name(data.name), type(data.type), eventTrigger(data.eventTrigger),
      manager_(manager) {
    group = std::make_shared<Fields::FieldDisplay<platform::Group>>();
    group->type = "place";
    group->name = "place:" + name;
    group->x = data.x;
    group->y = data.y;
    // Offsets below are fractions of the icon's height, so they follow its size: at a height of 52
    // the shadow sits 5.2 lower and the name plate 28.6 lower.
    const double w = data.width, h = data.height;
    // Sorted by its name plate's lower edge, so the end dots of its roads pass under the icon and its name.
    group->relativeY = h;
    shadow = platform::newImage(group.get(), std::string(FOLDER) + "shadow.png", w, h);
    shadow->y = 0.1 * h;
    shadow->standInKind = "shadow";
    icon = platform::newImage(group.get(), std::string(FOLDER) + data.icon + "-icon.png", w, h);
    icon->standInKind = type == "City" ? "npc" : "gate";
    icon->label = name;
    outline = platform::newImage(group.get(), std::string(FOLDER) + data.icon + "-selected.png", w, h);
    outline->standInKind = "portal";
    outline->isVisible = false;
    panel = platform::newImage(group.get(), "Image/Places/panel-nama-place.png", 100, 13.5);
    panel->y = 0.55 * h;
    panel->standInKind = "hud";
    // A place without a row in the town list shows its raw name instead of a display name.
    const auto* row = Text::TownList::instance().row(name);
    label = platform::newText(group.get(), row ? row->displayName : name, 0, panel->y,
                              Tools::Utils::getFontName("HermeneusOne-Regular"), 10);
    label->align = "center";
    rank = manager.rankOf(name);
    // Without a rank no stamp is made and the pointer stays null, which setColorOverlay allows
    // for.
    if (rank) {
        stamp = manager.hudSheet()->newImage(group.get(), "stamp-" + std::to_string(*rank));
        stamp->xScale = stamp->yScale = 0.3;
        stamp->x = 15;
        stamp->y = -0.3 * h;
    }
    buildAnimation(data);
    // The quest mark the minimap gives a person with a step, over the icon's top.
    taskMark = manager.hudSheet()->newImage(group.get(), "mini-map/quest-progress");
    taskMark->xScale = taskMark->yScale = 2.4;
    taskMark->y = -0.5 * h - 14;
    taskMark->isVisible = false;
    // Built hidden; until the group is made visible, touch() turns every event down.
    group->isVisible = false;
    group->onTouch = [this](platform::TouchEvent& e) { return touch(e); };
}

Place::~Place() { clock_.cancelAll(); }

// Sets anim and, where the picture also moves, the steps_ for cycle(). Names not listed here leave
// anim null and steps_ empty, so nothing runs for them.
void Place::buildAnimation(const PlaceRecord& data) {
    auto sheet = animSheet();
    auto still = [&](const std::string& frame, double w, double h, double x, double y) {
        anim = sheet->newImage(group.get(), frame);
        anim->setSize(w, h);
        anim->x = x;
        anim->y = y;
    };
    if (data.name == "new-rabab") {
        auto s = sheet->newSprite(group.get(), "blink");
        s->x = s->y = 3;
        // Additive blending lets the sprite brighten the icon beneath it instead of covering it.
        s->blendMode = platform::BlendMode::Add;
        s->play();
        anim = s;
    } else if (data.name == "zuhal") {
        auto s = sheet->newSprite(group.get(), "smoke");
        s->x = 20;
        s->y = -30;
        s->play();
        anim = s;
        // The smoke plays as a sprite while its alpha swings to 0.5 in 300 ms and back to 1 in 400
        // ms. The last step ends where the first one sets out, so no start pose is needed.
        steps_ = {{"lower-glow", {{"alpha", 0.5}}, 300}, {"mid-glow", {{"alpha", 1}}, 400}};
    } else if (data.name == "tariq") {
        still("pasir", 24, 30, 40, 20);
        anim->alpha = 0;
        // One lap takes 500 + 600 + 900 = 2000 ms. The first step targets the start pose itself,
        // so it is a pause of 500 ms while invisible; then the picture drifts left from x 40 over
        // 5 to -30, fading in and out again.
        steps_ = {{"lower-glow", {{"x", 40}, {"y", 20}}, 500},
                  {"mid-glow", {{"x", 5}, {"y", 10}, {"alpha", 1}}, 600},
                  {"higher-glow", {{"x", -30}, {"y", 0}, {"alpha", 0}}, 900}};
        // Puts the picture back at x 40 at the start of each lap. Both ends of the lap have alpha
        // 0, so the jump can't be seen.
        startPose_ = {{"x", 40}, {"y", 20}, {"alpha", 0}};
    } else if (data.name == "hadjara") {
        still("awan", 80, 30, 0, 20);
        steps_ = {{"lower-glow", {{"y", 20}, {"alpha", 0.8}}, 700}, {"mid-glow", {{"y", 15}, {"alpha", 0.5}}, 800}};
    }
    if (!steps_.empty()) cycle(0);
}

// Runs one step and hands over to the next when its tween ends; with three steps the index goes 0,
// 1, 2, 0. The callback holds a bare this, so remove() and the destructor must cancel the clock.
void Place::cycle(size_t step) {
    if (removed_ || !anim || steps_.empty()) return;
    if (step == 0)
        for (auto& [k, v] : startPose_) anim->setProperty(k, v);
    const Step& s = steps_[step];
    runningStep_ = s.name;
    size_t next = (step + 1) % steps_.size();
    clock_.tween(anim, s.to, s.time, 0, "linear", [this, next](platform::DisplayObject*) { cycle(next); });
}

void Place::showOutline(bool isShow) {
    if (outline) outline->isVisible = isShow;
}

void Place::showTaskMark(bool isShow) {
    if (taskMark) taskMark->isVisible = isShow;
}

// Tints the parts of the icon, taking a missing alpha as 1. The quest mark is left out and keeps
// its own colours.
void Place::setColorOverlay(double r, double g, double b, std::optional<double> a) {
    platform::Color c{r, g, b, a.value_or(1)};
    for (auto* o : {static_cast<platform::DisplayObject*>(outline.get()), static_cast<platform::DisplayObject*>(icon.get()),
                    static_cast<platform::DisplayObject*>(shadow.get()), static_cast<platform::DisplayObject*>(label.get()),
                    static_cast<platform::DisplayObject*>(panel.get()), static_cast<platform::DisplayObject*>(stamp.get())})
        if (o) o->fill = c;
    // The lamps of new-rabab keep their own colours at night.
    if (anim && name != "new-rabab") anim->fill = c;
}

void Place::insertTo(platform::Group& parent) { parent.insert(group); }

void Place::pause() {
    listening_ = false;
    // A sprite's frames don't run on clock_, so they are stopped separately. The cast gives null
    // when anim is a plain image or absent.
    if (auto s = std::dynamic_pointer_cast<platform::Sprite>(anim)) s->pause();
    clock_.pause();
}

void Place::resume() {
    listening_ = true;
    if (auto s = std::dynamic_pointer_cast<platform::Sprite>(anim)) s->play();
    clock_.resume();
}

void Place::remove() {
    removed_ = true;
    clock_.cancelAll();
    if (group) {
        // The group may outlive this object through other owners, so the handler that points back
        // here is cleared first.
        group->onTouch = nullptr;
        group->removeSelf();
    }
}

// Returns false only while paused or hidden. Otherwise it returns true, even for the end of a
// touch by another finger.
bool Place::touch(platform::TouchEvent& e) {
    if (!listening_ || !isShown()) return false;
    auto& drag = manager_.drag();
    if (e.phase == "began") {
        touchId_ = e.id;
        isDrag_ = false;
        // Focus keeps this finger's later events coming here after it slides off the icon.
        platform::runtime().setFocus(group, e.id);
        drag.began(e);
    } else if (e.phase == "moved") {
        // Five units along either axis make it a drag, and that sticks until the touch ends: a
        // finger that moves 6 away and comes back no longer counts as a tap.
        if (std::abs(e.x - e.xStart) >= 5 || std::abs(e.y - e.yStart) >= 5) isDrag_ = true;
        drag.moved(e);
    } else if (e.phase == "ended") {
        if (!touchId_ || *touchId_ != e.id) return true;
        platform::runtime().setFocus(nullptr, e.id);
        touchId_.reset();
        // The tap is reported before the drag is ended. placeTapped must leave this object alive,
        // since isDrag_ is written right after it.
        if (!isDrag_) manager_.placeTapped(*this);
        isDrag_ = false;
        drag.ended(e);
    } else if (e.phase == "cancelled") {
        // A cancelled touch gives up the focus and its state without counting as a tap.
        platform::runtime().setFocus(nullptr, e.id);
        touchId_.reset();
        isDrag_ = false;
    }
    return true;
}

// A snapshot of the icon's state. The keys rank and animStep appear only when there is a value for
// them, and tint is just the red channel of the icon's fill.
nlohmann::json Place::probe() const {
    nlohmann::json j{{"name", name}, {"type", type}, {"x", getX()}, {"y", getY()}, {"shown", isShown()},
                     {"outlined", outline && outline->isVisible}, {"listening", listening_},
                     {"label", label ? label->text : ""}, {"tint", icon ? icon->fill.r : 1.0}};
    if (group) {
        auto c = group->localToContent(0, 0); // where a finger taps it
        j["screenX"] = c.x;
        j["screenY"] = c.y;
    }
    if (rank) j["rank"] = *rank;
    j["taskMark"] = taskMark && taskMark->isVisible;
    if (!runningStep_.empty()) j["animStep"] = runningStep_;
    return j;
}

} // namespace Script::Game::Places
