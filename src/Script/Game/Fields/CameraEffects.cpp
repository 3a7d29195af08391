// The camera's screen effects: fades, zoom pulses, the summon flash, the
// shake and the weather layers.
#include <cmath>

#include "Script/Game/Fields/Camera.h"
#include "Script/Tools/BonefxWrapper.h"
#include "Script/Tools/Utils.h"
#include "platform/Clock.h"
#include "platform/Log.h"
#include "platform/Random.h"

namespace Script::Game::Fields {

namespace Utils = Script::Tools::Utils;

namespace {
constexpr const char* kCriticalSheet = "Image/HUD/effect/critical/critical-hit-quarter.png";
constexpr const char* kSummonImage = "Image/HUD/summon-layer.png";
constexpr double kPi = 3.14159265358979323846;
} // namespace

// Builds both overlays hidden under host_.filterScene, so the effects only have to switch them on.
// The four quarters are pinned by the same corner to the screen centre and differ only in
// mirroring: 0 is plain, 1 is flipped in x, 2 in y and 3 in both, which makes one whole frame out
// of a single picture.
void Camera::buildOverlays() {
    double w = host_.contentWidth, h = host_.contentHeight;
    platform::Group* parent = host_.filterScene.get();
    zoomLayer = platform::newGroup(parent);
    zoomLayer->name = "zoomLayer";
    for (int i = 0; i < 4; ++i) {
        platform::Frame quarter{0, 0, 240, 160};
        auto img = platform::newImageRect(zoomLayer.get(), kCriticalSheet, quarter);
        img->label = "critical";
        img->standInKind = "effect";
        img->anchorX = img->anchorY = 1;
        img->x = w / 2;
        img->y = h / 2;
        img->blendMode = platform::BlendMode::Add;
        if (i == 1 || i == 3) img->xScale = -1;
        if (i == 2 || i == 3) img->yScale = -1;
    }
    // The size is read before the scale is set, because the shift is a share of the unscaled size.
    // Scaling by 1.4 adds 0.4 of it, and moving back by half of that spreads the growth over both
    // sides: a width of 480 becomes 672 and x moves by 96.
    double gw = zoomLayer->width(), gh = zoomLayer->height();
    zoomLayer->xScale = zoomLayer->yScale = 1.4;
    zoomLayer->x -= 0.2 * gw;
    zoomLayer->y -= 0.2 * gh;
    zoomLayer->isVisible = false;

    summonLayer = platform::newImage(parent, kSummonImage, 570, 360);
    summonLayer->name = "summonLayer";
    summonLayer->label = "summon";
    summonLayer->standInKind = "effect";
    summonLayer->x = w / 2;
    summonLayer->y = h / 2;
    summonLayer->blendMode = platform::BlendMode::Add;
    summonLayer->isVisible = false;
}

// ---- fades ----------------------------------------------------------------------

platform::DisplayPtr Camera::coverOr(platform::DisplayPtr cover) const { return cover ? cover : host_.backScene; }

// Changes only the colour and keeps the fill's own alpha. An empty name means black; any other
// unknown name also gives black, with one warning per name.
void Camera::setCoverSceneColor(const platform::DisplayPtr& cover, const std::string& colorName) {
    if (!cover) return;
    if (colorName == "white") cover->fill = platform::Color::rgb(1, 1, 1, cover->fill.a);
    else {
        if (!colorName.empty() && colorName != "black")
            platform::log().once(platform::LogLevel::Warning, "cover-colour:" + colorName,
                                 "Camera: unknown fade colour \"" + colorName + "\", using black");
        cover->fill = platform::Color::rgb(0, 0, 0, cover->fill.a);
    }
}

// Starts the one fade a cover may have and records it in fadeTrans under the cover's address,
// where endFade finds it. Callers end the cover's earlier fade first, otherwise its handle would
// be overwritten here and could no longer be cancelled.
void Camera::startFade(const platform::DisplayPtr& cover, double to, double ms, const char* signal) {
    const platform::DisplayObject* key = cover.get();
    std::weak_ptr<int> life = life_;
    std::string name = signal;
    platform::TransitionParams p;
    p.to = {{"alpha", to}};
    p.time = std::max(0.0, ms);
    p.easing = "linear";
    p.onComplete = [this, life, key, to, name](platform::DisplayObject* obj) {
        if (obj) obj->alpha = to;
        // The camera may be gone when the fade ends, so life is checked before any member is
        // touched; the cover's final alpha above does not need the camera.
        if (life.expired()) return;
        // Erased before the signal goes out, so that a fade started in answer to it on the same
        // cover keeps its own entry.
        fadeTrans.erase(key);
        Utils::checkSignal(name);
    };
    auto t = platform::transitions().to(cover, std::move(p));
    fadeTrans[key] = t;
    // A fade begun while the camera is paused has to be held as well, or it would run during the
    // pause.
    if (paused_) platform::transitions().pause(t);
}

void Camera::fadeIn(const std::string& colorName, std::optional<double> ms, bool wuc, platform::DisplayPtr coverScene) {
    auto cover = coverOr(std::move(coverScene));
    // The view is put in place before the cover starts to clear, so the field does not jump in
    // sight. This happens even when there is no cover to fade.
    if (targetKind == TargetKind::Object) snapToFollowed();
    else if (targetKind == TargetKind::None) placeField(targetX, targetY);
    if (!cover) {
        platform::log().once(platform::LogLevel::Warning, "camera-no-cover", "Camera: no cover to fade");
        // Returning here also skips the wait below: no fade was started, so its finishing signal
        // would not come from this call.
        return;
    }
    // Ends whatever fade the cover has and sets its alpha to 1, so the fade-in starts fully
    // covered even if a fade-out was only half done.
    cancelFadeOutTransition(cover);
    setCoverSceneColor(cover, colorName);
    startFade(cover, 0, ms.value_or(DEFAULT_FADE_TIME), "camera-fadein-finished");
    if (wuc) waitIfInTask("camera-fadein-finished");
}

void Camera::fadeOut(const std::string& colorName, std::optional<double> ms, bool wuc,
                     platform::DisplayPtr coverScene) {
    auto cover = coverOr(std::move(coverScene));
    if (!cover) {
        platform::log().once(platform::LogLevel::Warning, "camera-no-cover", "Camera: no cover to fade");
        return;
    }
    // The mirror of fadeIn: the cover is set to alpha 0 first, so it darkens from fully clear even
    // if it was already opaque.
    cancelFadeInTransition(cover);
    setCoverSceneColor(cover, colorName);
    startFade(cover, 1, ms.value_or(DEFAULT_FADE_TIME), "camera-fadeout-finished");
    if (wuc) waitIfInTask("camera-fadeout-finished");
}

// These two use frontScene, so they can run beside a fade on backScene, as fadeTrans keeps one
// entry per cover. Without a frontScene, coverOr falls back to backScene.
void Camera::fadeInFromBlack(std::optional<double> ms, bool wuc) { fadeIn("black", ms, wuc, host_.frontScene); }
void Camera::fadeOutToBlack(std::optional<double> ms, bool wuc) { fadeOut("black", ms, wuc, host_.frontScene); }

namespace {
// Cancels the cover's recorded fade, if there is one, and jumps to the given alpha. The alpha is
// set even when no fade was running; a null cover is ignored.
void endFade(std::map<const platform::DisplayObject*, platform::TransitionHandle>& fades,
             const platform::DisplayPtr& cover, double alpha) {
    if (!cover) return;
    auto it = fades.find(cover.get());
    if (it != fades.end()) {
        platform::transitions().cancel(it->second);
        fades.erase(it);
    }
    cover->alpha = alpha;
}
} // namespace

// Both cancel whichever fade the cover has, in either direction. They differ in the alpha they
// leave, which is the end value of the fade they name: 0 for a fade-in, 1 for a fade-out.
void Camera::cancelFadeInTransition(platform::DisplayPtr coverScene) { endFade(fadeTrans, coverOr(coverScene), 0); }
void Camera::cancelFadeOutTransition(platform::DisplayPtr coverScene) { endFade(fadeTrans, coverOr(coverScene), 1); }
// Passes frontScene directly and not through coverOr, so a missing frontScene does not clear
// backScene instead.
void Camera::removeBlackScreen() { endFade(fadeTrans, host_.frontScene, 0); }

bool Camera::alreadyCovered() const {
    // The exact comparison works because startFade's completion and endFade both write the end
    // value itself. A cover still on its way, at 0.99 say, does not count.
    return (host_.backScene && host_.backScene->alpha == 1) || (host_.frontScene && host_.frontScene->alpha == 1);
}

// ---- zoom pulses and the summon flash --------------------------------------------

void Camera::zoomPulse(double peak, double duration, bool withOverlay) {
    auto f = followed();
    if (!f) return;
    // The zoom point is fixed where the followed object stands now; both legs return to it through
    // toZoomPoint, even if the object has moved since.
    zoomX = f->getX();
    zoomY = f->getY();
    if (withOverlay && zoomLayer) zoomLayer->isVisible = true;
    std::weak_ptr<int> life = life_;
    // The tween runs on the proxy's x, which stands for the zoom factor. It is seeded with the
    // current zoom so that the rise starts from there.
    zoomProxy_->x = zoom;
    // Counted once for the whole pulse: the rise leaves it alone and the end of the fall takes it
    // back.
    ++zoomTweens_;
    platform::TransitionParams up;
    up.to = {{"x", peak}};
    up.time = duration;
    up.easing = "linear";
    up.onComplete = [this, life, peak, duration, withOverlay](platform::DisplayObject*) {
        if (life.expired()) return;
        applyZoom(peak);
        toZoomPoint();
        platform::TransitionParams down;
        // The fall ends at zoom 1, not at the zoom the pulse started from. Each leg lasts the full
        // duration, so a duration of 100 gives a pulse of 200 ms.
        down.to = {{"x", 1.0}};
        down.time = duration;
        down.easing = "linear";
        down.onComplete = [this, life, withOverlay](platform::DisplayObject*) {
            if (life.expired()) return;
            --zoomTweens_;
            applyZoom(1);
            toZoomPoint();
            if (withOverlay && zoomLayer) zoomLayer->isVisible = false;
        };
        platform::transitions().to(zoomProxy_, std::move(down));
    };
    platform::transitions().to(zoomProxy_, std::move(up));
}

void Camera::criticalHitZoom() { zoomPulse(CRITICAL_HIT_ZOOM, CRITICAL_HIT_ZOOM_DURATION, true); }
void Camera::subtleZoom() { zoomPulse(SUBTLE_ZOOM, SUBTLE_ZOOM_DURATION, false); }

void Camera::djinnSummon() {
    if (!summonLayer) return;
    // A second summon during the flash restarts it at full alpha; without the cancel two tweens
    // would drive the same alpha.
    if (summonTrans) platform::transitions().cancel(summonTrans);
    summonLayer->alpha = 1;
    summonLayer->isVisible = true;
    std::weak_ptr<int> life = life_;
    platform::TransitionParams p;
    p.to = {{"alpha", 0.0}};
    p.time = DJINN_SUMMON_DURATION;
    p.easing = "linear";
    p.onComplete = [this, life](platform::DisplayObject* obj) {
        if (obj) obj->isVisible = false;
        if (!life.expired()) summonTrans.reset();
    };
    summonTrans = platform::transitions().to(summonLayer, std::move(p));
    if (paused_) platform::transitions().pause(summonTrans);
}

// ---- shake -----------------------------------------------------------------------

void Camera::vibrate(double ms) {
    // A call during a shake is ignored. Otherwise px and py would be taken from a displaced field,
    // and the shake would end off its real place.
    if (vibrateTimer) return;
    double px = fieldX(), py = fieldY();
    TargetKind rememberedKind = targetKind;
    std::weak_ptr<Followable> rememberedTarget = target;
    // A pan the shake interrupts is given back, goal and completion, when the
    // shake ends, so a task waiting on it is not left hanging.
    if (targetKind == TargetKind::Point && onTarget) interruptedPan_ = InterruptedPan{targetX, targetY, onTarget};
    // The number of whole steps in ms: 3.5 steps give 3, two displaced ticks and a third that
    // restores. Below one step the count is 0, the restoring branch never runs, and only
    // stopVibrate ends the shake.
    int count = ms < SHAKE_STEP ? 0 : static_cast<int>(std::floor(ms / SHAKE_STEP));
    targetKind = TargetKind::None;
    target.reset();
    std::weak_ptr<int> life = life_;
    vibrateTimer = platform::timers().performWithDelay(
        SHAKE_STEP,
        [this, life, px, py, count, rememberedKind, rememberedTarget](const platform::TimerEvent& ev) {
            if (life.expired()) return;
            if (count > 0 && ev.count == count) {
                placeField(px, py);
                // A target set during the shake wins; the remembered one comes back only if none
                // was set.
                if (targetKind == TargetKind::None) {
                    targetKind = rememberedKind;
                    target = rememberedTarget;
                    if (interruptedPan_ && rememberedKind == TargetKind::Point) {
                        targetX = interruptedPan_->x;
                        targetY = interruptedPan_->y;
                        onTarget = std::move(interruptedPan_->onTarget);
                    }
                }
                interruptedPan_.reset();
                vibrateTimer.reset();
                return;
            }
            // A random whole degree, turned into radians. SHAKE_STEP is both the time between
            // ticks and the radius of the offset, so each tick lies at that distance from the
            // starting point: 90 degrees gives an offset of (0, SHAKE_STEP).
            double a = static_cast<double>(platform::rng().random(1L, 360L)) * kPi / 180.0;
            setPosition(halfWidth - (px + SHAKE_STEP * std::cos(a)), halfHeight - (py + SHAKE_STEP * std::sin(a)),
                        true);
        },
        count, life_);
    if (paused_) platform::timers().pause(vibrateTimer);
}

// Ends the shake where it stands: the field is not put back and the remembered target is not
// restored, unlike at the last tick.
void Camera::stopVibrate() {
    if (vibrateTimer) platform::timers().cancel(vibrateTimer);
    vibrateTimer.reset();
    if (interruptedPan_) {
        // The pan will not be resumed: let its waiter go on from here.
        auto done = std::move(interruptedPan_->onTarget);
        // Cleared before the callback runs, so a callback that starts or stops a shake does not
        // meet the old pan.
        interruptedPan_.reset();
        if (done) done();
    }
}

// ---- weather ---------------------------------------------------------------------

void Camera::weatherEffect(std::optional<std::string> weather) {
    // Asking for the weather already shown keeps its layers running. An absent weather passes this
    // test and clears them.
    if (weather && currentWeather == weather) return;
    for (auto& layer : weatherLayers) {
        // A fade from weatherFadeOut may still be running on the group, so it is stopped before
        // the layer is disposed.
        if (auto g = layer->group()) platform::transitions().cancelTarget(g.get());
        layer->dispose();
    }
    weatherLayers.clear();
    currentWeather = weather;
    if (!weather) return;
    double w = host_.contentWidth, h = host_.contentHeight;
    bool sand = *weather == "sandstorm";
    struct LayerSpec {
        double timeScale, x, y;
    };
    // The centred main layer must stay first, as the ordering below goes by index. Other weathers
    // than a sandstorm add two off-centre layers: at a width of 480 the three stand at x 240, 336
    // and 96.
    std::vector<LayerSpec> specs{{1.2, w / 2, h / 2}};
    if (!sand) {
        specs.push_back({1.5, 0.7 * w, 0.5 * h});
        specs.push_back({0.9, 0.2 * w, 0.5 * h});
    }
    for (auto& s : specs) {
        auto params = Tools::BonefxParams::named("particle");
        params.x = s.x;
        params.y = s.y;
        params.scale = sand ? 0.25 : 0.375;
        auto layer = std::make_unique<Tools::BonefxWrapper>(params);
        layer->name = "weather-" + *weather;
        // Once, then looping.
        layer->play({*weather, true, *weather, s.timeScale});
        if (auto g = layer->group()) {
            g->name = layer->name;
            if (host_.filterScene) host_.filterScene->insert(g);
        }
        weatherLayers.push_back(std::move(layer));
    }
    // From the back: the main layer, the 0.9 layer, the 1.5 layer.
    auto toBack = [](const std::unique_ptr<Tools::BonefxWrapper>& l) {
        if (auto g = l->group(); g && g->parent()) g->toBack();
    };
    // Each toBack goes behind everything placed so far, so the last one called ends up rearmost.
    // Within filterScene this also puts the weather behind the zoom and summon overlays.
    if (weatherLayers.size() == 3) {
        toBack(weatherLayers[1]);
        toBack(weatherLayers[2]);
    }
    toBack(weatherLayers[0]);
}

// Only the alpha changes: the layers stay in weatherLayers, and currentWeather is kept, until
// weatherEffect replaces them.
void Camera::weatherFadeOut(double time) {
    for (auto& layer : weatherLayers) {
        auto g = layer->group();
        if (!g) continue;
        platform::TransitionParams p;
        p.to = {{"alpha", 0.0}};
        p.time = time;
        platform::transitions().to(g, std::move(p));
    }
}

void Camera::weatherStep() {
    // Layers advance on one call in WEATHER_STEP. They are handed the clock's current time, not a
    // step length.
    if (++weatherFrame_ % WEATHER_STEP != 0) return;
    weatherFrame_ = 0;
    double now = platform::frameClock().nowMs();
    for (auto& layer : weatherLayers) layer->enterFrame(std::nullopt, now);
}

} // namespace Script::Game::Fields
