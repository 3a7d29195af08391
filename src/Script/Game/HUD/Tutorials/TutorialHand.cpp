/*
 * Plays the teaching hand as chains of named timers. click, hold and drag each place the open hand
 * through appear, and their timers then press it, move it and drop ripples at the fingertip.
 * startTimer replaces a timer of the same name, but timers with other names run on, so callers use
 * hide() before they start a new gesture. Gestures take the fingertip's position; the hand's own
 * is offset from it by adjustPosition. Ripples are reused, going from the pool to live_ and back.
 */
#include "Script/Game/HUD/Tutorials/TutorialHand.h"

#include <algorithm>
#include <cmath>

#include "Script/Game/HUD/UIAtlas.h"
#include "platform/Clock.h"
#include "platform/Log.h"

namespace Script::Game::HUDParts {

using platform::Point;

TutorialHand::TutorialHand(platform::Group& layer, std::shared_ptr<const UIAtlas> sheet) : sheet_(std::move(sheet)) {
    ripples_ = platform::newGroup(&layer);
    ripples_->name = "hand-ripples";
    hands_ = platform::newGroup(&layer);
    hands_->name = "hand";
    hands_->isVisible = false;
    std::shared_ptr<platform::DisplayObject> open, pressing;
    if (sheet_) {
        open = sheet_->newImage(hands_.get(), "hand-1");
        pressing = sheet_->newImage(hands_.get(), "hand-2");
    } else {
        open = platform::newRect(hands_.get(), 0, 0, 36, 44);
        pressing = platform::newRect(hands_.get(), 0, 0, 32, 38);
        open->standInKind = pressing->standInKind = "hud"; // shapes where pictures belong
    }
    open->name = "hand-1";
    pressing->name = "hand-2";
    pressing->isVisible = false;
    open_ = open;
    pressing_ = pressing;
}

TutorialHand::~TutorialHand() { stopAll(); }

// Turns the point to touch into the place of the hand's picture, and back when inverted. With a
// ripple 40 by 40, (100, 100) would give (105, 110), and the inverse leads back to (100, 100).
Point TutorialHand::adjustPosition(double x, double y, bool isInverted) {
    const double dx = 0.125 * RIPPLE_W, dy = 0.25 * RIPPLE_H;
    return isInverted ? Point{x - dx, y - dy} : Point{x + dx, y + dy};
}

Point TutorialHand::fingertip() const { return adjustPosition(hands_->x, hands_->y, true); }

void TutorialHand::startTimer(const std::string& name, double ms, std::function<void()> fn, int iterations) {
    // The old timer has to go first, or both would run and only the newer could still be cancelled
    // by name.
    if (auto it = timers_.find(name); it != timers_.end()) platform::timers().cancel(it->second);
    timers_[name] = platform::timers().performWithDelay(ms, [fn](const platform::TimerEvent&) { fn(); }, iterations, life_);
}

void TutorialHand::stopAll() {
    for (auto& [n, t] : timers_) platform::timers().cancel(t);
    timers_.clear();
    motion_.reset();
}

void TutorialHand::press(bool on) {
    pressed = on;
    open_->isVisible = !on;
    pressing_->isVisible = on;
    if (on) ++presses;
}

void TutorialHand::appear(double x, double y) {
    auto p = adjustPosition(x, y);
    hands_->x = p.x;
    hands_->y = p.y;
    hands_->isVisible = true;
    press(false);
    --presses; // showing the open hand is not a press
    presses = std::max(presses, 0);
    hands_->alpha = 0;
    // The fade-in over 500 ms, stepped by the hand's own clock.
    auto step = std::make_shared<int>(0);
    startTimer("fade", 50, [this, step] { hands_->alpha = std::min(1.0, ++*step * 50 / (5 * FADE_TIME)); }, 10);
}

void TutorialHand::click(double x, double y) {
    appear(x, y);
    gesture = "click";
    // The first press comes a full interval after the hand appears, then one per interval; each
    // press starts its own release timer.
    startTimer("click", CLICK_INTERVAL, [this] {
        platform::log().info("timer clickEffect");
        press(true);
        auto tip = fingertip();
        ripple(tip.x, tip.y);
        startTimer("release", RELEASE_INTERVAL, [this] { press(false); });
    }, 0);
}

// One round presses, ripples on every hold tick and opens the hand on the last, then calls hold
// again, so it goes on until hide(). A RIPPLE_HOLD_COUNT of 4 would show five ripples, counting
// the one at the press.
void TutorialHand::hold(double x, double y) {
    appear(x, y);
    gesture = "hold";
    std::function<void()> cycle;
    auto self = this;
    cycle = [self] {
        self->press(true);
        auto tip = self->fingertip();
        self->ripple(tip.x, tip.y);
        auto count = std::make_shared<int>(0);
        self->startTimer("hold", RIPPLE_HOLD_TIME, [self, count] {
            auto t = self->fingertip();
            self->ripple(t.x, t.y);
            if (++*count == RIPPLE_HOLD_COUNT) {
                self->press(false);
                // The fingertip is passed on, not the hand's position: hold adds the offset again,
                // and the hand would otherwise creep by it every round.
                auto t2 = self->fingertip();
                self->hold(t2.x, t2.y); // the next hold press follows 1500 ms later
            }
        }, RIPPLE_HOLD_COUNT);
    };
    startTimer("click", CLICK_INTERVAL, cycle);
}

void TutorialHand::drag(double xStart, double yStart, double xEnd, double yEnd, DragOptions options) {
    appear(xStart, yStart);
    gesture = "drag";
    const double distance = std::hypot(xEnd - xStart, yEnd - yStart);
    // Without a duration the speed is constant, so a path twice as long takes twice the time.
    const double travel = options.duration ? *options.duration / 2 : DRAG_TIME * distance;
    startTimer("drag", 100, [this, xStart, yStart, xEnd, yEnd, travel, options] {
        press(true);
        auto tip = fingertip();
        ripple(tip.x, tip.y);
        auto n = std::make_shared<int>(0);
        // Skips its first tick, so the trail starts at 0.6 of RIPPLE_INTERVAL, while the hand sets
        // off after a whole one.
        startTimer("ripple", 0.3 * RIPPLE_INTERVAL, [this, n] {
            if (++*n < 2) return;
            auto t = fingertip();
            ripple(t.x, t.y);
        }, 0);
        startTimer("motion", RIPPLE_INTERVAL, [this, xStart, yStart, xEnd, yEnd, travel, options] {
            const auto from = adjustPosition(xStart, yStart), to = adjustPosition(xEnd, yEnd);
            // Progress is reckoned from the clock and not from ticks, so late frames do not
            // stretch the movement.
            motion_ = Motion{from.x, from.y, to.x, to.y, travel, platform::frameClock().nowMs(), options.isAngular};
            auto stepper = [this] {
                if (!motion_) return;
                // A drag of zero length has no travel time; taking it as finished avoids dividing
                // by zero.
                const double f = motion_->duration <= 0 ? 1
                                 : std::min(1.0, (platform::frameClock().nowMs() - motion_->startedAt) / motion_->duration);
                // Half way through, an angular drag has covered 0.5 of x but 0.25 of y.
                const double fy = motion_->angular ? f * f : f;
                hands_->x = motion_->fromX + (motion_->toX - motion_->fromX) * f;
                hands_->y = motion_->fromY + (motion_->toY - motion_->fromY) * fy;
                if (f >= 1) {
                    motion_.reset();
                    if (auto r = timers_.find("ripple"); r != timers_.end()) platform::timers().cancel(r->second);
                    auto t = fingertip();
                    ripple(t.x, t.y);
                }
            };
            stepper();
            startTimer("dragStep", 1000.0 / 60, stepper, 0);
        });
        // Counted from the press. The movement ends at RIPPLE_INTERVAL + travel, which leaves two
        // intervals of rest at the end point.
        startTimer("release", 3 * RIPPLE_INTERVAL + travel, [this, xStart, yStart, xEnd, yEnd, options] {
            if (auto s = timers_.find("dragStep"); s != timers_.end()) platform::timers().cancel(s->second);
            if (options.isReleased) {
                press(false);
                auto t = fingertip();
                ripple(t.x, t.y);
            }
            // A pause rather than a fade, despite the name it shares with the fade-in. With
            // iteration 1 the drag hands over to the sentinel and the hand stays in sight; any
            // other value plays it again from the start.
            startTimer("fade", FADE_TIME, [this, xStart, yStart, xEnd, yEnd, options] {
                if (options.iteration == 1) {
                    if (options.sentinel) options.sentinel();
                    return;
                }
                drag(xStart, yStart, xEnd, yEnd, options);
            });
        });
    });
}

void TutorialHand::ripple(double x, double y, platform::Group* parent) {
    std::shared_ptr<platform::DisplayObject> r;
    if (!pool_.empty()) {
        r = pool_.back();
        pool_.pop_back();
    } else {
        if (sheet_) r = sheet_->newImage(ripples_.get(), "hand-ripple");
        else {
            r = platform::newRect(ripples_.get(), 0, 0, RIPPLE_W, RIPPLE_H);
            r->standInKind = "hud";
        }
        r->name = "hand-ripple";
    }
    // A lent ripple moves into the caller's group, and goes back to ripples_ when its time is up.
    if (parent) parent->insert(r);
    else ripples_->insert(r);
    r->x = x;
    r->y = y;
    r->alpha = 1;
    r->isVisible = true;
    ++ripplesShown_;
    live_.push_back(r);
    std::weak_ptr<platform::DisplayObject> weak = r;
    platform::timers().performWithDelay(RIPPLE_TIME, [this, weak](const platform::TimerEvent&) {
        auto back = weak.lock();
        if (!back || std::find(live_.begin(), live_.end(), back) == live_.end()) return; // already back
        back->isVisible = false;
        ripples_->insert(back);
        std::erase(live_, back);
        pool_.push_back(back);
    }, 1, life_);
}

void TutorialHand::hide() {
    stopAll();
    hands_->isVisible = false;
    gesture.clear();
    // Walks a copy, because live_ shrinks inside the loop.
    for (auto& r : std::vector(live_)) {
        if (r->parent() != ripples_.get()) continue; // one lent to another parent plays to its end
        r->isVisible = false;
        std::erase(live_, r);
        pool_.push_back(r);
    }
}

nlohmann::json TutorialHand::probe() const {
    auto tip = fingertip();
    return {{"visible", isVisible()}, {"gesture", gesture}, {"pressed", pressed}, {"presses", presses},
            {"x", tip.x}, {"y", tip.y}, {"ripples", ripplesShown_}, {"pool", pool_.size()}};
}

} // namespace Script::Game::HUDParts
