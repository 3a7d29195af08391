#pragma once
// The sandstorm a story scene drives itself: the veil of sand over the field
// and under the HUD, whose opacity wanders gust by gust, and now and then a
// sand wave sweeping across the hero. The gusts run on the veil's own
// transition and timer beside the scene, never waited for; at most one of
// each is pending.
#include <memory>

#include "platform/Display.h"
#include "platform/Timers.h"
#include "platform/Transitions.h"

namespace Script::Game {

class StorySandstorm {
public:
    // The veil put into `screen` (when there is one) at `alpha`.
    StorySandstorm(platform::Group* screen, double alpha);
    ~StorySandstorm();
    StorySandstorm(const StorySandstorm&) = delete;
    StorySandstorm& operator=(const StorySandstorm&) = delete;

    // The veil tinted for the night; at noon it keeps its own colours.
    void tintForNight();
    // Starts the heavy storm, or runs its next gust: a wave one time in four, the veil drifting in 75 to 95 percent.
    void heavySandStorm();
    // The same, lighter: a wave one time in twelve, the veil in 50 to 60 percent.
    void lightSandStorm();
    // The veil fades to nothing and the gusts end.
    void stopSandStorm();
    // The veil's opacity in percent.
    double percent() const;
    const platform::Image* veil() const { return veil_.get(); }

private:
    void gust(long waveOdds, long low, long high, void (StorySandstorm::*next)());
    void cancelGust();
    platform::TransitionHandle fadeVeil(double alpha, double ms, std::function<void()> done);

    std::shared_ptr<platform::Image> veil_;
    platform::TransitionHandle trans_;
    platform::TimerHandle timer_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

} // namespace Script::Game
