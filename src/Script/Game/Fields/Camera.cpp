/*
 * Turns the point to look at into a position for the field group and brings the field there, at
 * once or by a glide. setTarget clamps the point through countTarget and stores where the field
 * should stand; enterFrame then moves towards it, for a fixed point or a followed object, and
 * calls onTarget when a pan arrives. A separate sight shift moves the field's children rather than
 * the field, so the hero stays visible beside the HUD. The bounds come from update, which has to
 * run after a change of scene or section and before targets are computed from them.
 */
#include "Script/Game/Fields/Camera.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Script/Tools/BonefxWrapper.h"
#include "Script/Tools/Utils.h"
#include "platform/Log.h"

namespace Script::Game::Fields {

namespace Utils = Script::Tools::Utils;

Camera::Camera(Host host)
    : halfWidth(host.contentWidth * 0.5), halfHeight(host.contentHeight * 0.5), host_(std::move(host)) {
    // The goal starts where the field already stands, so nothing glides before a first target is
    // set.
    targetX = fieldX();
    targetY = fieldY();
    buildOverlays();
    if (host_.bus) {
        // The callbacks hold a weak token besides the raw this pointer: once life_ is reset they
        // do nothing. The order of the two registrations matters, as the destructor removes them
        // by index.
        std::weak_ptr<int> life = life_;
        listeners_.push_back(host_.bus->addEventListener("criticalHitZoom", [this, life](nlohmann::json&) {
            if (!life.expired()) criticalHitZoom();
        }));
        listeners_.push_back(host_.bus->addEventListener("subtleZoom", [this, life](nlohmann::json&) {
            if (!life.expired()) subtleZoom();
        }));
    }
}

Camera::~Camera() {
    if (host_.bus) {
        host_.bus->removeEventListener("criticalHitZoom", listeners_.size() > 0 ? listeners_[0] : 0);
        host_.bus->removeEventListener("subtleZoom", listeners_.size() > 1 ? listeners_[1] : 0);
    }
    life_.reset();
    cancelMove();
    if (vibrateTimer) platform::timers().cancel(vibrateTimer);
    for (auto& [_, t] : fadeTrans) platform::transitions().cancel(t);
    if (summonTrans) platform::transitions().cancel(summonTrans);
    platform::transitions().cancelTarget(zoomProxy_.get());
    weatherEffect();
    if (zoomLayer) zoomLayer->removeSelf();
    if (summonLayer) summonLayer->removeSelf();
}

std::shared_ptr<Followable> Camera::followed() const {
    return targetKind == TargetKind::Object ? target.lock() : nullptr;
}

void Camera::placeField(double x, double y) {
    auto* f = fieldGroup();
    if (!f) return;
    f->x = x;
    f->y = y;
}

// Resetting the handle as well lets callers cancel at any time, and keeps pause and resume off a
// finished glide.
void Camera::cancelMove() {
    if (moveTransition) platform::transitions().cancel(moveTransition);
    moveTransition.reset();
}

void Camera::applyZoom(double value) {
    if (host_.fieldZoom) host_.fieldZoom(value);
    else if (auto* f = fieldGroup()) f->xScale = f->yScale = value;
    zoom = value;
}

// ---- view bounds and goal ---------------------------------------------------

void Camera::update() {
    // Recomputes the view bounds for the current scene. If a section scene has no section data,
    // the former bounds stay in force.
    const SceneKind type = sceneType();
    if (type == SceneKind::Places) {
        auto [w, h] = host_.backgroundSize ? host_.backgroundSize() : std::pair<double, double>{0, 0};
        minX = minY = 0;
        mapWidth = w;
        mapHeight = h;
    } else if (type == SceneKind::City || type == SceneKind::Battle || type == SceneKind::Event) {
        auto rect = host_.sectionData ? host_.sectionData() : std::nullopt;
        if (rect) {
            minX = rect->x;
            minY = rect->y;
            mapWidth = rect->width;
            mapHeight = rect->height;
            if (host_.immersive && host_.immersive() && host_.screenOrigin) {
                auto [ox, oy] = host_.screenOrigin();
                // The origin offsets are 0 or negative, so the bounds shrink on both sides by the
                // extra strip the wider screen shows. With an offset of -20, a section from 0 to
                // 1000 gives bounds from 20 to 980, and the strip beyond the content area still
                // ends at the section's edge.
                minX = rect->x - ox;
                minY = rect->y - oy;
                mapWidth = rect->width + 2 * ox;
                mapHeight = rect->height + 2 * oy;
            }
        }
    }
    // A story scene keeps the view where it stands, so its pans start from there. Elsewhere the
    // view jumps to the followed object, which also drops a pending onTarget through setTarget.
    if (type != SceneKind::Event) snapToFollowed();
    cancelMove();
}

void Camera::snapToFollowed() {
    auto f = followed();
    if (!f || !f->group()) return;
    setTarget(f->getX(), f->getY());
    placeField(targetX, targetY);
    stepSight(true);
}

// Where the bounds put the followed hero off the screen or under a HUD panel (a door at
// the section's edge, a corner under the minimap), the field's layers are drawn shifted just
// enough to show all of him. The camera keeps its own place and pace (pans, the enemies'
// sense of the screen, parallax), as the view bounds give them.
void Camera::stepSight(bool snap) {
    if (zoom != 1) return; // a zoom pulse passes over the shift as it stands
    // The goal is no shift at all unless a hero is followed in a city or battle, so a shift left
    // from before eases back to zero.
    double tx = 0, ty = 0;
    const SceneKind type = sceneType();
    auto f = followed();
    if (f && f->group() && (type == SceneKind::City || type == SceneKind::Battle)) {
        auto [dx, dy] = sightShift(*f, fieldX(), fieldY());
        tx = dx;
        ty = dy;
    }
    // A step of his own is followed at once; a panel coming or going eases over a few frames.
    auto ease = [snap](double now, double to) {
        // From 0 to 20 the shift goes 6, 10.2, 13.14 and then straight to 20, since the last 6.86
        // is within SIGHT_FOLLOW.
        return snap || std::abs(to - now) <= SIGHT_FOLLOW ? to : now + (to - now) * SIGHT_EASE;
    };
    placeSight(ease(sightX, tx), ease(sightY, ty));
}

void Camera::placeSight(double x, double y) {
    auto field = host_.field.lock();
    if (!field || (x == sightX && y == sightY)) return;
    // The children sit inside the field's zoom.
    const double k = zoom > 0 ? zoom : 1, dx = (x - sightX) / k, dy = (y - sightY) / k;
    // Just the difference from the last shift is added, so the children's own movement in between
    // is kept. sightX and sightY must therefore match what has been applied to the children.
    for (auto& child : field->children()) child->x += dx, child->y += dy;
    sightX = x;
    sightY = y;
}

std::pair<double, double> Camera::sightShift(const Followable& f, double fx, double fy) const {
    const auto body = f.body();
    if (!body) return {0, 0};
    // These member vectors are cleared and refilled on each call to reuse their memory. clearing
    // reads panels_ and controls_, so both must be filled before it is called.
    panels_.clear();
    if (host_.hudPanels) host_.hudPanels(panels_);
    controls_.clear();
    if (host_.hudControls) host_.hudControls(controls_);
    const ScreenBox hero{fx + f.getX() + body->left, fy + f.getY() + body->top, fx + f.getX() + body->right,
                         fy + f.getY() + body->bottom};
    // The hero comes first: his shift is the starting point, and the needs may add to it but not
    // push him out of view.
    auto [dx, dy] = clearing(hero, true, Way::Shorter);
    needs_.clear();
    if (host_.sightNeeds) host_.sightNeeds(needs_);
    if (needs_.empty()) return {dx, dy};
    // Each need as the field is drawn without the shift, nearest first as the host gives them;
    // a need's step is taken only where the hero and the needs cleared before stay clear.
    auto moved = [](ScreenBox b, double x, double y) { return ScreenBox{b.xMin + x, b.yMin + y, b.xMax + x, b.yMax + y}; };
    auto clearAt = [&](const ScreenBox& b, double x, double y, bool onScreen) {
        const auto [sx, sy] = clearing(moved(b, x, y), onScreen, Way::Shorter);
        return std::abs(sx) < 0.5 && std::abs(sy) < 0.5;
    };
    // Whether the hero and the needs taken so far stay clear under a shift. What is taken stays
    // taken, so a shift that did not fit never will in this ask; and the need that kept the last
    // shift out is looked at first, as it most often keeps the next out too.
    size_t taken = 0, blocker = 0;
    unfit_.clear();
    auto fits = [&](double x, double y) {
        // Exact comparison is enough here: the list merely saves testing again a shift that comes
        // out the same.
        for (const auto& [ux, uy] : unfit_)
            if (ux == x && uy == y) return false;
        bool clear = (blocker >= taken || clearAt(needs_[blocker], x, y, false)) && clearAt(hero, x, y, true);
        for (size_t k = 0; k < taken && clear; ++k)
            if (k != blocker && !clearAt(needs_[k], x, y, false)) {
                clear = false;
                blocker = k;
            }
        if (!clear) unfit_.push_back({x, y});
        return clear;
    };
    for (size_t i = 0; i < needs_.size(); ++i) {
        // The boxes arrive as drawn, with the present shift in them. Taking it out makes the
        // result independent of last frame's shift, which would otherwise feed back into itself.
        const ScreenBox need = moved(needs_[i], -sightX, -sightY);
        // Out of a control the shorter way, or else the other way, where the hero stays clear.
        for (const Way way : {Way::Shorter, Way::Side, Way::Up}) {
            const auto [sx, sy] = clearing(moved(need, dx, dy), false, way);
            if (sx == 0 && sy == 0) {
                // Accepted needs are packed into the front of the same vector. taken does not run
                // ahead of i, so no need is overwritten before it has been read. A need that fits
                // in none of the three ways is left out and the shift stays as it was.
                needs_[taken++] = need; // clear as it stands: kept so
                break;
            }
            const double nx = dx + sx, ny = dy + sy;
            if (!fits(nx, ny)) continue;
            dx = nx;
            dy = ny;
            needs_[taken++] = need;
            break;
        }
    }
    return {dx, dy};
}

std::pair<double, double> Camera::clearing(ScreenBox b, bool onScreen, Way way) const {
    const double w = host_.contentWidth, h = host_.contentHeight, m = SIGHT_MARGIN;
    double left = b.xMin, right = b.xMax;
    double dx = 0;
    if (onScreen) {
        // With a width of 480 and a margin of 4, a box from -10 to 30 moves by 14 to 4..44, and
        // one ending at 490 moves by -14. The left edge wins if the box is too wide for both.
        if (left < m) dx = m - left;
        else if (right > w - m) dx = w - m - right;
    }
    // The sideways step is applied before the panels are looked at, since it decides which of them
    // lie above or below the box.
    left += dx;
    right += dx;
    const double top = b.yMin, bottom = b.yMax;
    // A box that need not be on the screen gets limits far outside it, so it is moved up or down
    // just for panels and controls.
    double highest = onScreen ? m : -1e9, lowest = onScreen ? h - m : 1e9;
    for (const auto& p : panels_) {
        if (p.xMax <= left || p.xMin >= right) continue; // not above or below it
        // A panel centred in the upper half of the screen pushes the box down below it; one
        // centred lower pushes it up.
        if (p.yMin + p.yMax < h) highest = std::max(highest, p.yMax + m);
        else lowest = std::min(lowest, p.yMin - m);
    }
    double dy = 0;
    if (top < highest) dy = highest - top;
    else if (bottom > lowest) dy = lowest - bottom;
    // A control it meets: out of it up, or sideways towards the screen's middle, whichever is
    // shorter (or the way asked) and keeps it on the screen.
    // A step out of one may lead under another: looked over again until none meets it.
    for (size_t pass = 0; pass <= controls_.size(); ++pass) {
        bool moved = false;
        for (const auto& c : controls_) {
            const double l = left, r = right, t = top + dy, bt = bottom + dy;
            if (c.xMax <= l || c.xMin >= r || c.yMax <= t || c.yMin >= bt) continue;
            moved = true;
            // Take a control spanning 0..100 across and 220..320 down, and a box spanning 80..110
            // and 200..260. Going up costs 260 - 216 = 44, going sideways 104 - 80 = 24, so the
            // box moves right to 104..134.
            const double up = bt - (c.yMin - m);
            const double side = c.xMin + c.xMax < w ? (c.xMax + m) - l : (c.xMin - m) - r;
            const bool sideFits = l + side >= m && r + side <= w - m;
            // Sideways is also chosen when the upward step would lift the box past the highest
            // place allowed. If the sideways step would leave the screen, the box goes up whatever
            // way was asked.
            const bool sideways = way == Way::Side || (way == Way::Shorter && (std::abs(side) < up || t - up < highest));
            if (sideFits && way != Way::Up && sideways) {
                dx += side;
                left += side;
                right += side;
            } else {
                dy -= up;
            }
        }
        if (!moved) break;
    }
    return {dx, dy};
}

std::pair<double, double> Camera::countTarget(double x, double y, std::optional<double> z) const {
    auto clampAxis = [](double v, double half, double lo, double size) {
        // The centre is kept half a screen inside the bounds. With a half width of 240 and bounds
        // 0..1000, x 900 becomes 760 and the field goes to 240 - 760 = -520; x 100 becomes 240 and
        // the field goes to 0.
        if (v > size - half + lo) v = size - half + lo;
        else if (v < half + lo) v = half + lo;
        if (size <= 2 * half) v = lo + size / 2; // bounds no wider than the screen: centred
        return v;
    };
    double k = z.value_or(zoom);
    double cx = clampAxis(x, halfWidth, minX, mapWidth);
    double cy = clampAxis(y, halfHeight, minY, mapHeight);
    return {halfWidth - cx * k, halfHeight - cy * k};
}

// Stores the goal for zoom 1 whatever the current zoom, as the glide runs just at that zoom. The
// new callback replaces the old one, which is then not called: a pan cut short by another target
// does not report its end.
void Camera::setTarget(double x, double y, std::function<void()> onTargetFn, bool isVibrate) {
    if (!isVibrate) stopVibrate();
    auto [tx, ty] = countTarget(x, y, 1.0);
    targetX = tx;
    targetY = ty;
    onTarget = std::move(onTargetFn);
    cancelMove();
}

bool Camera::isOnTarget() const {
    return std::abs(targetX - fieldX()) <= 1 && std::abs(targetY - fieldY()) <= 1;
}

// Holds zoomX, zoomY at the screen's centre while the scale changes. The field is placed directly,
// since a glide would lag behind the pulse.
void Camera::toZoomPoint() {
    auto [tx, ty] = countTarget(zoomX, zoomY, zoom);
    placeField(tx, ty);
    cancelMove();
}

void Camera::chaseCharacter(std::weak_ptr<Followable> who) {
    // An empty or dead pointer means the player. If there is none either, the camera follows
    // nothing.
    if (who.expired() && host_.player) who = host_.player();
    target = std::move(who);
    targetKind = target.expired() ? TargetKind::None : TargetKind::Object;
    update();
}

void Camera::waitIfInTask(const std::string& signal) {
    if (Utils::isInCoroutine()) {
        Utils::waitSignal(signal);
        return;
    }
    platform::log().once(platform::LogLevel::Warning, "camera-main-wait:" + signal,
                         "Camera: asked to wait for " + signal + " outside a task; going on without waiting");
}

void Camera::pan(double x, double y, std::optional<double> panSpeed, bool wuc) {
    targetKind = TargetKind::Point;
    target.reset();
    speed = panSpeed;
    std::weak_ptr<int> life = life_;
    // The signal is sent from enterFrame, not from setTarget, so the wait below has begun before
    // it can come, even if the view is already there.
    setTarget(x, y, [life] {
        if (!life.expired()) Utils::checkSignal("camera-pan-finished");
    });
    if (wuc) waitIfInTask("camera-pan-finished");
}

void Camera::panToCharacter(const std::weak_ptr<Followable>& who, std::optional<double> panSpeed, bool wuc) {
    auto t = who.lock();
    if (!t) return;
    pan(t->getX(), t->getY(), panSpeed, wuc);
}

void Camera::setPosition(double x, double y, bool isVibrate) {
    setTarget(x, y, nullptr, isVibrate);
    // The kind is cleared after setTarget so that enterFrame leaves the field at this place
    // instead of going on with a former pan or chase.
    targetKind = TargetKind::None;
    target.reset();
    placeField(targetX, targetY);
    cancelMove();
}

std::pair<double, double> Camera::getPosition() const {
    // Undoes countTarget: with the field at -520 and zoom 1 this gives (240 + 520) / 1 = 760, the
    // clamped centre rather than the point asked for.
    return {(halfWidth - fieldX()) / zoom, (halfHeight - fieldY()) / zoom};
}

std::optional<std::string> Camera::positionOf(double x, double) const {
    double s = x + fieldX();
    double w = host_.contentWidth;
    // On a 480 wide screen the corners are 0..96 and 384..480 and the centre is 192..288. Anything
    // between them or off the screen gives no answer.
    if ((s > 0 && s < 0.2 * w) || (s > 0.8 * w && s < w)) return "corner";
    if (s > 0.4 * w && s < 0.6 * w) return "center";
    return std::nullopt;
}

std::optional<std::string> Camera::isOnBorder(const platform::DisplayObject& group) const {
    double half = group.width() / 2;
    if (group.x < minX + half || group.x > minX + mapWidth - half) return "border";
    return std::nullopt;
}

// ---- per-frame step -----------------------------------------------------------

void Camera::moveStep(std::optional<double> moveSpeed) {
    // While zoomed, the pulse's point governs the field and no glide is started; the glide resumes
    // from the stored target once zoom is back to exactly 1.
    if (zoom != 1) {
        applyZoom(zoom);
        toZoomPoint();
        return;
    }
    double s = moveSpeed.value_or(DEFAULT_SPEED);
    cancelMove();
    // Rounding down makes the test uneven: a remainder of 0.5 counts as arrived, one of -0.5
    // becomes -1 and keeps the glide going.
    double dX = std::floor(targetX - fieldX()), dY = std::floor(targetY - fieldY());
    auto field = host_.field.lock();
    if ((dX == 0 && dY == 0) || !field) return;
    platform::TransitionParams p;
    p.to = {{"x", targetX}, {"y", targetY}};
    // Speed 0 never arrives: the view holds still until the speed rises.
    p.time = s > 0 ? 80000.0 / s : std::numeric_limits<double>::max() / 4;
    p.easing = "linear";
    moveTransition = platform::transitions().to(field, std::move(p));
    // A step taken during a pause makes a new transition that pause() did not see, so it has to be
    // stopped here.
    if (paused_) platform::transitions().pause(moveTransition);
}

void Camera::enterFrame(const platform::FrameEvent&) {
    if (zoomTweens_ > 0) zoom = zoomProxy_->x;
    if (targetKind == TargetKind::Point) {
        moveStep(speed);
        if (onTarget && isOnTarget()) {
            // The callback is taken out and the member cleared before the call, so a callback that
            // sets a new target with its own onTarget does not have it wiped.
            auto done = std::move(onTarget);
            onTarget = nullptr;
            done();
        }
    } else if (targetKind == TargetKind::Object) {
        auto f = target.lock();
        if (!f || !f->group()) {
            target.reset();
            targetKind = TargetKind::None;
            return;
        }
        auto maxSpeed = f->maxSpeed();
        setTarget(f->getX(), f->getY());
        moveStep(maxSpeed);
    } else {
        cancelMove();
    }
    // Comes after the field's step, as the shift is computed from the field's current position.
    stepSight(false);
    weatherStep();
}

// ---- parallax -------------------------------------------------------------------

void Camera::setParallaxInfo(const platform::DisplayPtr& object, ParallaxInfo info) {
    if (!object) return;
    // Registering an object again replaces its entry, and with it the offsets worked out earlier.
    parallax_[object.get()] = {object, std::move(info)};
}

ParallaxInfo* Camera::parallaxInfo(const platform::DisplayObject* object) {
    auto it = parallax_.find(object);
    // The key is a bare address, which a new object may reuse; the weak pointer keeps a dead
    // object's entry from being applied to it.
    if (it == parallax_.end() || it->second.first.expired()) return nullptr;
    return &it->second.second;
}

void Camera::paralaxPosition(platform::Group& group, bool instant) {
    for (auto it = parallax_.begin(); it != parallax_.end();)
        it = it->second.first.expired() ? parallax_.erase(it) : std::next(it);
    std::string section = host_.section ? host_.section() : std::string();
    std::optional<std::pair<double, double>> used;
    auto children = group.children(); // update() may not change them, but stay safe
    for (auto& child : children) {
        ParallaxInfo* info = parallaxInfo(child.get());
        if (!info || info->section != section) continue;
        if (!info->offsetX || !info->offsetY) {
            // The offsets depend on the bounds, so these are refreshed first. This may also move
            // the field to the followed object, which is why the centre is read further down.
            update();
            auto reference = [](double start, double lo, double size, double half, double quarter) {
                // Picks the camera centre at which the object sits exactly at its start. With
                // bounds 0..1000, half 240 and quarter 120, a start of 450 takes the middle, 500;
                // 800 takes the furthest centre, 760; 100 takes the nearest, 240.
                double mid = lo + size / 2;
                if (std::abs(start - mid) < quarter) return mid;
                return start > mid ? size - half + lo : half + lo;
            };
            info->offsetX = reference(info->startX, minX, mapWidth, halfWidth, host_.contentWidth / 4) - info->startX;
            info->offsetY =
                reference(info->startY, minY, mapHeight, halfHeight, host_.contentHeight / 4) - info->startY;
        }
        double cx = halfWidth - fieldX() / zoom, cy = halfHeight - fieldY() / zoom;
        // While a zoom pulse runs the objects hold still at the last point.
        if (!instant && lastCameraX && zoom != 1) {
            cx = *lastCameraX;
            cy = lastCameraY.value_or(cy);
        }
        // With start 450, offset 50, speed 1.5 and the centre at 600, x is 450 + (500 - 600) * 0.5
        // = 400. Speed 1 leaves the object at its start.
        child->x = info->startX + (info->startX + *info->offsetX - cx) * (info->movementSpeed - 1);
        child->y = info->noParY ? info->startY
                                : info->startY + (info->startY + *info->offsetY - cy) * (info->movementSpeed - 1);
        used = {cx, cy};
    }
    // Kept unless no object was placed, so the next zoom pulse has a centre to hold to.
    if (used) {
        lastCameraX = used->first;
        lastCameraY = used->second;
    }
}

// ---- pause ------------------------------------------------------------------------

void Camera::pause() {
    // The flag outlasts this call for moveStep, which may still create glides while paused.
    paused_ = true;
    if (moveTransition) platform::transitions().pause(moveTransition);
    if (vibrateTimer) platform::timers().pause(vibrateTimer);
    if (summonTrans) platform::transitions().pause(summonTrans);
    for (auto& [_, t] : fadeTrans) platform::transitions().pause(t);
}

void Camera::resume() {
    paused_ = false;
    if (moveTransition) platform::transitions().resume(moveTransition);
    if (vibrateTimer) platform::timers().resume(vibrateTimer);
    if (summonTrans) platform::transitions().resume(summonTrans);
    for (auto& [_, t] : fadeTrans) platform::transitions().resume(t);
}

namespace {
bool whiteShowing(const platform::DisplayPtr& cover) {
    return cover && cover->isVisible && cover->alpha > 0.05 && cover->fill.r > 0.9 && cover->fill.g > 0.9 && cover->fill.b > 0.9;
}
} // namespace

nlohmann::json Camera::probe() const {
    auto [x, y] = getPosition();
    // A missing cover is reported as null, which tells it apart from one with alpha 0.
    auto alphaOf = [](const platform::DisplayPtr& d) { return d ? nlohmann::json(d->alpha) : nlohmann::json(); };
    const char* kind = targetKind == TargetKind::Point ? "point" : targetKind == TargetKind::Object ? "object" : "none";
    return {{"x", x},
            {"y", y},
            {"fieldX", fieldX()},
            {"fieldY", fieldY()},
            {"zoom", zoom},
            {"sight", {{"x", sightX}, {"y", sightY}}},
            {"target", kind},
            {"bounds", {{"minX", minX}, {"minY", minY}, {"mapWidth", mapWidth}, {"mapHeight", mapHeight}}},
            {"backSceneAlpha", alphaOf(host_.backScene)},
            {"frontSceneAlpha", alphaOf(host_.frontScene)},
            {"fading", fadeTrans.size()},
            // A white cover showing: the screen is a flash, meant to be white.
            {"flash", whiteShowing(host_.backScene) || whiteShowing(host_.frontScene)},
            {"vibrating", static_cast<bool>(vibrateTimer)},
            {"weather", currentWeather ? nlohmann::json(*currentWeather) : nlohmann::json()}};
}

} // namespace Script::Game::Fields
