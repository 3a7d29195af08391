/*
 * Takes an orb through launch, landing, waiting, blinking and disappearance, with a flight to a
 * collector that can cut in. Tweens and launch steps run on `motions_`, while the wait before the
 * blink has its own clock, `expiry_`, so that it can be held without stopping the motion. show()
 * starts the launch, whose end calls startBlink() and then onLand. animate() flies the orb to a
 * point and ends in onPickUp and gone(), unless slowAndStopAnimate() breaks it off and hands back
 * to resumeBlink().
 */
#include "Script/Game/FieldObjects/Orb.h"

#include <cmath>

#include "Script/Tools/Utils.h"
#include "platform/Clock.h"
#include "platform/Random.h"

namespace Script::Game::FieldObjects {

namespace {
std::shared_ptr<platform::Image> part(platform::Group* g, const std::string& path, double w, double h, const char* kind) {
    auto i = platform::newImage(g, path, w, h);
    i->standInKind = kind;
    return i;
}
} // namespace

Orb::Orb(Fields::World& w, const std::string& t, const std::string& n, const FieldObjectConfig&) : FieldObject(w, t, n) {
    auto g = std::make_shared<Fields::FieldDisplay<platform::Group>>();
    g->type = t;
    g->name = t;
    // Named once: every kill may make an orb.
    static const std::string shadowOrb = "Image/FieldObject/orb/shadow-orb.png", shadow = "Image/FieldObject/orb/shadow.png",
                             glowing = "Image/FieldObject/orb/glow.png";
    groundShadow = part(g.get(), shadowOrb, 24, 20, "shadow");
    landingShadow = part(g.get(), shadow, 114, 69, "shadow");
    groundShadow->y = landingShadow->y = SHADOW_POSITION_Y;
    sphere = part(g.get(), "Image/FieldObject/" + t + "/sprite.png", 24, 24, "effect");
    glow = part(g.get(), glowing, 39, 39, "effect");
    glow->blendMode = platform::BlendMode::Add;
    glow->x = SOUL_POSITION_X;
    glow->y = SOUL_POSITION_Y;
    group = g;
    group->isVisible = false;
}

Orb::~Orb() { remove(); }

void Orb::stopTransitions() { motions_.cancelAll(); }

void Orb::show(const FieldObjectConfig& config) {
    // Tweens and timers of an earlier run would otherwise act on the orb shown anew.
    stopTransitions();
    removeBlink();
    if (config.contains("x") && config["x"].is_number()) group->x = config["x"].get<double>();
    if (config.contains("y") && config["y"].is_number()) group->y = config["y"].get<double>();
    group->isVisible = true;
    group->alpha = 1;
    sphere->x = sphere->y = 0;
    landingShadow->alpha = groundShadow->alpha = glow->alpha = 0;
    isAnimated = false;
    landed = false;
    isEternalOrb = config.value("isEternalOrb", false);
    const bool summonZiv = config.value("summonZiv", false);
    motions_.tween(landingShadow, {{"alpha", 1}}, 500, 0, "linear", [this](platform::DisplayObject*) {
        motions_.tween(landingShadow, {{"alpha", 0}}, 500, 0, "linear", nullptr);
        motions_.tween(groundShadow, {{"alpha", 1}}, 500, 0, "linear", nullptr);
    });
    // The sphere's flight out of the source ends in its floating loop.
    motions_.after(LAND_TIME / 2, [this](const platform::TimerEvent&) {
        glow->alpha = 1;
        motions_.tween(glow, {{"alpha", 0}}, 500, 0, "linear", nullptr);
        sphere->x = SOUL_POSITION_X;
        sphere->y = SOUL_POSITION_Y;
    });
    motions_.after(LAND_TIME, [this, summonZiv](const platform::TimerEvent&) {
        stopTransitions();
        landed = true;
        startBlink();
        // Such an orb fades in 250 ms and never reports onLand, so nobody is told that it may be
        // drawn in.
        if (summonZiv) {
            motions_.tween(group, {{"alpha", 0}}, 250, 0, "linear", [this](platform::DisplayObject*) { gone(); });
            return;
        }
        // Called through a copy, as the callback may lead to dispose(), which clears onLand.
        if (auto cb = onLand) cb(*this);
    });
}

void Orb::gone() {
    removeBlink();
    stopTransitions();
    // Leaving the field disposes this orb, which drops the callbacks: hold a copy.
    auto cb = onGone;
    if (cb) cb(*this);
}

void Orb::startBlink() {
    // With no timer set, an eternal orb neither blinks nor expires.
    if (isEternalOrb) return;
    blinkStart_ = platform::frameClock().nowMs();
    holdExpiry();
    // (30 - 5) * 1000 gives a wait of 25000 ms, and the blink fills the last 5 s.
    blinkTimer_ = expiry_.after((LIFE_TIME - BLINK_TIME) * 1000, [this](const platform::TimerEvent&) {
        blinkTimer_.reset();
        blink(static_cast<int>(BLINK_TIME));
    });
}

// The wait before the blink runs only while nothing holds the orb: a pause, a story
// scene, or its flight towards the one drawing it in.
void Orb::holdExpiry() {
    if (paused_ || onEvent_ || drawnIn_) expiry_.pause();
    else expiry_.resume();
}

void Orb::blink(int loops) {
    isBlink = true;
    group->alpha = 1;
    blinkStep(loops);
}

// Each step but the last dips to half alpha and back in 1 s; the last is a 1 s fade-out. blink(5)
// thus makes four dips and the fade, 5 s in all, and blink(3) two dips and the fade.
void Orb::blinkStep(int n) {
    --n;
    if (n > 0) {
        blinkTrans_ = motions_.tween(group, {{"alpha", 0.5}}, 500, 0, "linear", [this, n](platform::DisplayObject*) {
            blinkTrans_ = motions_.tween(group, {{"alpha", 1}}, 500, 0, "linear", [this, n](platform::DisplayObject*) { blinkStep(n); });
        });
    } else {
        blinkTrans_ = motions_.tween(group, {{"alpha", 0}}, 1000, 0, "linear", [this](platform::DisplayObject*) { gone(); });
    }
}

// `isBlink` stays set on purpose: resumeBlink() reads it to tell whether the flight broke into the
// blink or into the wait.
void Orb::pauseBlink() {
    motions_.cancel(blinkTrans_);
    group->alpha = 1;
    drawnIn_ = true;
    holdExpiry();
}

void Orb::resumeBlink() {
    drawnIn_ = false;
    if (isBlink) {
        expiry_.cancel(blinkTimer_);
        // A broken blink starts over with 3 s however much of it was left; a broken wait goes on
        // from where it was held.
        blink(static_cast<int>(REMAIN_TIME));
    } else {
        holdExpiry();
    }
}

// Also clears the story and flight holds, so that a stale one cannot freeze the next countdown; a
// pause stays in force.
void Orb::removeBlink() {
    motions_.cancel(blinkTrans_);
    expiry_.cancelAll();
    blinkTimer_.reset();
    drawnIn_ = onEvent_ = false;
    holdExpiry();
    isBlink = false;
    blinkStart_ = -1;
}

std::optional<double> Orb::timeLeft() const {
    if (!landed || isEternalOrb || blinkStart_ < 0) return std::nullopt;
    // Still waiting: the blink is yet to come, so its length is added. With 10000 ms left on the
    // timer the answer is 15 s.
    if (blinkTimer_) {
        const double left = blinkTimer_->paused ? blinkTimer_->leftWhenPaused
                                                : blinkTimer_->fireAt - platform::frameClock().nowMs();
        return std::max(0.0, left / 1000 + BLINK_TIME);
    }
    return std::max(0.0, LIFE_TIME - (platform::frameClock().nowMs() - blinkStart_) / 1000);
}

void Orb::animate(double x, double y) {
    pauseBlink();
    stopTransitions();
    // Raises the goal by half the sphere's height, 12 for a sphere 24 high.
    y -= sphere->height() / 2;
    targetX = x;
    targetY = y;
    isAnimated = true;
    const double d = std::hypot(x - group->x, y - group->y);
    const int parts = static_cast<int>(std::ceil(d / 20));
    auto pickUp = [this](platform::DisplayObject*) {
        isAnimated = false;
        removeBlink();
        stopTransitions();
        // Runs before gone(), so onPickUp comes ahead of onGone.
        if (auto cb = onPickUp) cb(*this);
        gone();
    };
    // Up to 40 units away the orb flies straight there in 100 ms; farther off it takes the curve
    // below.
    if (parts <= 2) {
        motions_.tween(group, {{"x", x}, {"y", y}}, 100, 0, "linear", pickUp);
        return;
    }
    const Tools::Utils::Point a{group->x, group->y}, dd{x, y}, m{(a.x + dd.x) / 2, (a.y + dd.y) / 2};
    const double k = static_cast<double>(platform::rng().random(2, 3));
    // The two control points lie on opposite sides of the line, which bends the path into an S.
    // For a flight of 100 units with k = 2, each is 100 units from the midpoint.
    const Tools::Utils::Point b{m.x - (dd.y - m.y) * k, m.y + (dd.x - m.x) * k};
    const Tools::Utils::Point c{m.x + (dd.y - m.y) * k, m.y - (dd.x - m.x) * k};
    const int n = parts + 5;
    auto samples = Tools::Utils::bezierSegment(n, {a, b, c, dd});
    // Short tweens follow one another every 70 ms. At 100 units, parts is 5 and n is 10: nine
    // tweens start from 70 to 630 ms, and the last runs from 700 to 800 ms and ends in the
    // pick-up.
    for (int i = 1; i < n && static_cast<size_t>(i) < samples.size(); ++i)
        motions_.tween(group, {{"x", samples[static_cast<size_t>(i)].x}, {"y", samples[static_cast<size_t>(i)].y}}, 70, i * 70.0, "linear", nullptr);
    motions_.tween(group, {{"x", x}, {"y", y}}, 100, n * 70.0, "linear", pickUp);
}

void Orb::slowAndStopAnimate() {
    stopTransitions();
    // Points away from the target, so the orb recoils 50 units. At (30, 40) with the target at (0,
    // 0) it ends at (60, 80); on the target itself it stays put.
    const double dx = group->x - targetX, dy = group->y - targetY;
    const double len = std::hypot(dx, dy);
    const double ux = len > 0 ? dx / len : 0, uy = len > 0 ? dy / len : 0;
    motions_.tween(group, {{"x", group->x + ux * 50}, {"y", group->y + uy * 50}}, 800, 0, "outExpo", [this](platform::DisplayObject*) {
        isAnimated = false;
        resumeBlink();
    });
}

void Orb::pause() {
    paused_ = true;
    motions_.pause();
    holdExpiry();
}

void Orb::resume() {
    paused_ = false;
    motions_.resume();
    // Lifts only the pause: an orb in a story scene or in flight keeps its wait held.
    holdExpiry();
}

void Orb::setOnEvent(bool isEvent) {
    // Matters only during the wait; an orb already blinking goes on through the scene.
    if (isBlink || !blinkTimer_) return;
    onEvent_ = isEvent;
    holdExpiry();
}

void Orb::dispose() {
    removeBlink();
    stopTransitions();
    landed = isAnimated = false;
    onLand = onGone = onPickUp = nullptr;
    if (group) group->isVisible = false;
    FieldObject::dispose();
}

void Orb::remove() {
    removeBlink();
    stopTransitions();
    if (group) group->removeSelf();
}

} // namespace Script::Game::FieldObjects
