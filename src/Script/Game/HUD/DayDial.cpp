// The day dial of the world-map HUD.
#include <cmath>
#include <numbers>

#include "Script/Game/Field.h"
#include "Script/Game/HUD.h"
#include "Script/Game/HUD/PlaceHUD.h"
#include "Script/Game/HUD/UIAtlas.h"
#include "Script/Scene.h"
#include "Script/Tools/Utils.h"
#include "Text/Dictionary.h"

namespace Script::Game::HUDParts {

// Layers are added from back to front: the skies, the stars, the sun and moon, then the land,
// which covers the two when they are low, and last the rim and words. The sizes of the day sky
// scale the rest.
void PlaceHUD::buildDial() {
    dial_ = platform::newGroup(this);
    dial_->name = "dayDial";
    auto& s = *root_.sheet;
    dayBg_ = s.newImage(dial_.get(), "day-night/day-bg");
    nightBg_ = s.newImage(dial_.get(), "day-night/night-bg");
    skyW_ = dayBg_->width();
    skyH_ = dayBg_->height();
    const double starAt[STAR_COUNT][2] = {{-0.3, -0.125}, {-0.15, -0.25}, {0.25, -0.125}};
    for (const auto& at : starAt) {
        auto star = s.newImage(dial_.get(), "day-night/star");
        star->x = at[0] * skyW_;
        star->y = at[1] * skyH_;
        // The resting place at night. setPeriod and dayNightTransition work out the daytime offset
        // from it, so repeated changes can't add up.
        starHome_.push_back({star->x, star->y});
        stars_.push_back(star);
    }
    sun_ = s.newImage(dial_.get(), "day-night/sun");
    moon_ = s.newImage(dial_.get(), "day-night/moon");
    dayLand_ = s.newImage(dial_.get(), "day-night/day-land");
    nightLand_ = s.newImage(dial_.get(), "day-night/night-land");
    dayFont_ = s.newImage(dial_.get(), "day-night/day-font");
    nightFont_ = s.newImage(dial_.get(), "day-night/night-font");
    for (auto* o : {dayLand_.get(), nightLand_.get(), dayFont_.get(), nightFont_.get()}) o->y = 0.2 * skyH_;
    // The rim first: the period's word is printed over it.
    frame_ = s.newImage(dial_.get(), "day-night/panel");
    const std::string font = Tools::Utils::getFontName("Humanist521BT-Bold");
    dayWord_ = platform::newText(dial_.get(), Text::D().words("dial-day"), 0, 0.2 * skyH_, font, 10);
    nightWord_ = platform::newText(dial_.get(), Text::D().words("dial-night"), 0, 0.2 * skyH_, font, 10);
    dayWord_->name = nightWord_->name = "dialWord";
    // Inside its ribbon in every language ("MALAM" is wider than "NIGHT").
    for (auto* w : {dayWord_.get(), nightWord_.get()}) Tools::Utils::fitTextWidth(*w, 0.8 * dayFont_->width(), 10, 7);
    dayWord_->fill = nightWord_->fill = platform::Color{1, 0.96, 0.86, 1};
    // Beside the frame, on a dark plate of its own: what brings the night on.
    auto plate = platform::newRoundedRect(dial_.get(), 0, 0, 10, 10, 4);
    plate->name = "dialHintPlate";
    plate->fill = platform::Color{0.12, 0.09, 0.06, 0.8};
    dialHint_ = platform::newText(dial_.get(), Text::D().longText("DayDialHint"), 0, 0, font, 10);
    dialHint_->name = "dialHint";
    dialHint_->wrapWidth = 0; // one line
    dialHint_->align = "right";
    dialHint_->fill = platform::Color{1, 0.96, 0.86, 1};
    const double hw = dialHint_->width(), hh = dialHint_->height();
    // Below the dial's foot, clear of the task panel and the alert bar that stand beside its top.
    dialHint_->x = -skyW_ / 2 - 8 - hw / 2;
    dialHint_->y = skyH_ / 2 + hh / 2 + 8;
    plate->x = dialHint_->x;
    plate->y = dialHint_->y;
    // Leaves a margin of 5 at the sides and 3 above and below the text.
    plate->setSize(hw + 10, hh + 6);
    dialHintPlate_ = plate;
    // Without the art, an opaque rim would hide the sun and moon it frames.
    frame_->standInKind = "frame";
    sun_->standInKind = "lamp";
    moon_->standInKind = "compositing";
    for (auto& star : stars_) star->standInKind = "effect";
    // Comes last, as it sets the place and alpha of nearly everything built above.
    setPeriod("noon");
}

void PlaceHUD::showDialHint() {
    if (!dialHint_) return;
    // A second call restarts the full showing time. The hint has a clock of its own, so a move
    // that clears dialClock_ leaves it alone.
    hintClock_.cancelAll();
    for (const platform::DisplayPtr& o : {platform::DisplayPtr(dialHint_), dialHintPlate_}) {
        o->alpha = 1;
        hintClock_.tween(o, {{"alpha", 0.0}}, 500, DIAL_HINT_MS);
    }
}

// Point i of 36 on the circle the sun and moon travel, 10 degrees apart. As y grows downwards, 1
// is at the right, 10 at the bottom, 19 at the left and 28 at the top, so rising numbers run
// clockwise.
std::pair<double, double> PlaceHUD::pointAt(int i) const {
    const double radius = 0.25 * skyW_;
    const double a = 10.0 * (i - 1) * std::numbers::pi / 180;
    return {radius * std::cos(a), radius * std::sin(a)};
}

// Sets the dial at once, without animation. Names other than noon and night leave it as it is.
void PlaceHUD::setPeriod(const std::string& period) {
    if (!dial_) return;
    bool day;
    if (period == "noon") day = true;
    else if (period == "night") day = false;
    else return;
    shownPeriod = period;
    // 26 lies near the top and 8 opposite it, 18 points on, so the hidden body waits below.
    sunPoint = day ? 26 : 8;
    auto [sx, sy] = pointAt(sunPoint);
    auto [mx, my] = pointAt(day ? 8 : 26);
    sun_->x = sx, sun_->y = sy;
    moon_->x = mx, moon_->y = my;
    sun_->alpha = day ? 1 : 0;
    moon_->alpha = day ? 0 : 1;
    for (size_t i = 0; i < stars_.size(); ++i) {
        stars_[i]->x = starHome_[i].first;
        stars_[i]->y = starHome_[i].second + (day ? STARS_Y_POSITION * skyH_ : 0);
    }
    for (auto* o : std::initializer_list<platform::DisplayObject*>{dayBg_.get(), dayLand_.get(), dayFont_.get(), dayWord_.get()})
        o->alpha = day ? 1 : 0;
    for (auto* o : std::initializer_list<platform::DisplayObject*>{nightBg_.get(), nightLand_.get(), nightFont_.get(), nightWord_.get()})
        o->alpha = day ? 0 : 1;
}

void PlaceHUD::dayNightTransition(bool day, double delay) {
    // The sky and stars take four steps to change; the land, words, sun and moon swap within half
    // a step.
    const double fade = DELAY_STEP * 4, quick = DELAY_STEP * 0.5;
    // The night sky lies over the day's: only it fades, so the dial never shows the map through it.
    if (day) {
        dialClock_.tween(dayBg_, {{"alpha", 1.0}}, 1, delay);
        dialClock_.tween(nightBg_, {{"alpha", 0.0}}, fade, delay);
    } else {
        dialClock_.tween(nightBg_, {{"alpha", 1.0}}, fade, delay);
        dialClock_.tween(dayBg_, {{"alpha", 0.0}}, 1, delay + fade);
    }
    for (auto& o : std::initializer_list<platform::DisplayPtr>{dayLand_, dayFont_, dayWord_, sun_})
        dialClock_.tween(o, {{"alpha", day ? 1.0 : 0.0}}, quick, delay);
    for (auto& o : std::initializer_list<platform::DisplayPtr>{nightLand_, nightFont_, nightWord_, moon_})
        dialClock_.tween(o, {{"alpha", day ? 0.0 : 1.0}}, quick, delay);
    for (size_t i = 0; i < stars_.size(); ++i)
        dialClock_.tween(stars_[i], {{"y", starHome_[i].second + (day ? STARS_Y_POSITION * skyH_ : 0)}}, fade, delay, "outBounce");
    // move plans this ahead of time, so shownPeriod waits for the same delay as the change it
    // reports.
    dialClock_.after(delay, [this, day](const platform::TimerEvent&) { shownPeriod = day ? "noon" : "night"; });
}

void PlaceHUD::move(double time) {
    if (!dial_) return;
    // A run that starts while an earlier one is pending (a re-routed journey)
    // takes its place: the steps not yet started are cancelled, so only the
    // time actually travelled turns the dial.
    if (runPending_) {
        dialClock_.cancelAll();
        // Resumes at the point after the last one started, or at the run's first if none was. A
        // run from 26 over five steps leaves sunPoint at 31; cancelled once 28 has started, it
        // goes on from 29.
        sunPoint = startedPoint_ ? *startedPoint_ % 36 + 1 : runStart_;
    }
    runStart_ = sunPoint;
    startedPoint_.reset();
    runPending_ = true;
    double delay = 0;
    int p = sunPoint;
    for (double left = time; left > 0; left -= DELAY_STEP) {
        // The moon keeps half a circle away from the sun, wrapped into 1 to 36: the sun at 10 puts
        // it at 28, the sun at 20 at 2.
        const int moonPoint = p + 18 > 36 ? p + 18 - 36 : p + 18;
        const char* period = p == 20 ? "morning" : p == 26 ? "noon" : p == 33 ? "afternoon" : p == 3 ? "night" : nullptr;
        dialClock_.after(delay, [this, p, period](const platform::TimerEvent&) {
            // Recorded when the step begins, not when it is planned, because a later run needs to
            // know how far this one really got.
            startedPoint_ = p;
            if (period && scene.Field) scene.Field->changePeriod(std::string(period));
        });
        // At 20 the sun is at the left, just above the middle of the dial; at 3 it is at the
        // right, just below it. The skies change there, not at the noon and afternoon points.
        if (p == 20) dayNightTransition(true, delay);
        if (p == 3) dayNightTransition(false, delay);
        auto [sx, sy] = pointAt(p);
        auto [mx, my] = pointAt(moonPoint);
        dialClock_.tween(sun_, {{"x", sx}, {"y", sy}}, DELAY_STEP, delay);
        dialClock_.tween(moon_, {{"x", mx}, {"y", my}}, DELAY_STEP, delay);
        // Steps from 36 back to 1, so the points never reach 0.
        p = p % 36 + 1;
        delay += DELAY_STEP;
    }
    dialClock_.after(delay, [this](const platform::TimerEvent&) { runPending_ = false; });
    // Already the point after the planned run, where the next one begins; the sun itself gets
    // there later.
    sunPoint = p;
}

} // namespace Script::Game::HUDParts
