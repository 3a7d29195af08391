/*
 * Runs a sandstorm as a self-renewing cycle: each gust picks a random opacity for the veil, fades
 * to it, and sets a timer that calls the same storm method again. Starting the other storm or
 * stopping cancels the pending fade and timer before anything new begins, so one cycle replaces
 * another instead of running beside it.
 */
#include "Script/Game/StorySandstorm.h"

#include <cmath>

#include "Script/Game/Creatures/SandstormFilter.h"
#include "Script/Scene.h"
#include "platform/Random.h"

namespace Script::Game {

StorySandstorm::StorySandstorm(platform::Group* screen, double alpha) : veil_(Creatures::makeSandstormFilter()) {
    Creatures::placeSandstormFilter(*veil_, screen);
    veil_->alpha = alpha;
}

StorySandstorm::~StorySandstorm() {
    // The timer and the closing fade's callback both hold a bare this, so they are cancelled
    // before the members go.
    cancelGust();
    veil_->removeSelf();
}

void StorySandstorm::tintForNight() { veil_->fill = {0.33, 0.6, 1, 1}; }

void StorySandstorm::heavySandStorm() { gust(4, 75, 95, &StorySandstorm::heavySandStorm); }
void StorySandstorm::lightSandStorm() { gust(12, 50, 60, &StorySandstorm::lightSandStorm); }

void StorySandstorm::stopSandStorm() {
    const double from = percent();
    cancelGust();
    // No timer is set here, which is what ends the cycle. At 80 percent the fade takes 80 * 50 =
    // 4000 ms.
    trans_ = fadeVeil(0, from * 50, [this] {
        veil_->alpha = 0;
        trans_.reset();
    });
}

double StorySandstorm::percent() const { return veil_->alpha * 100; }

// 50 ms for each percent the veil moves; the next gust when it gets there.
void StorySandstorm::gust(long waveOdds, long low, long high, void (StorySandstorm::*next)()) {
    if (platform::rng().random(1L, waveOdds) == 1)
        scene.dispatchEvent("addFieldObject",
                            {{"type", "obstacle"},
                             {"object", "sandstorm"},
                             {"config", {{"order", "top"}, {"noSandStorm", true},
                                         {"sandY", static_cast<double>(platform::rng().random(4600L, 4700L))}}}});
    cancelGust();
    const double target = static_cast<double>(platform::rng().random(low, high));
    // The time follows the distance, so the veil's speed stays constant: from 60 to 80 percent
    // takes 20 * 50 = 1000 ms, and an equal target gives 0 ms.
    const double ms = std::abs(target - percent()) * 50;
    trans_ = fadeVeil(target / 100, ms, nullptr);
    timer_ = platform::timers().performWithDelay(ms, [this, next](const platform::TimerEvent&) { (this->*next)(); }, 1, alive_);
}

void StorySandstorm::cancelGust() {
    if (timer_) platform::timers().cancel(timer_);
    timer_.reset();
    if (trans_) platform::transitions().cancel(trans_);
    trans_.reset();
}

platform::TransitionHandle StorySandstorm::fadeVeil(double alpha, double ms, std::function<void()> done) {
    platform::TransitionParams p;
    p.to = {{"alpha", alpha}};
    p.time = ms;
    if (done) p.onComplete = [done](platform::DisplayObject*) { done(); };
    return platform::transitions().to(veil_, p);
}

} // namespace Script::Game
