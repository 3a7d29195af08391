#pragma once
// A sprite stopped on the frame it shows and played on after a time: the
// casting and aiming poses of some allies stand still for a moment. A pause
// of the game pauses the wait, and the sprite stays held when play resumes.
#include <memory>
#include <string>

#include "platform/Display.h"
#include "platform/OwnedClock.h"

namespace Script::Game::Creatures::Allies {

class SpriteHold {
public:
    // A hold still running is replaced.
    void start(const std::shared_ptr<platform::Sprite>& sprite, double ms);
    bool isHolding() const { return static_cast<bool>(timer_); }
    void pause() { clock_.pause(); }
    // Call after the sprite itself was played on.
    void resume();
    void cancel();

private:
    std::weak_ptr<platform::Sprite> sprite_;
    std::string sequence_;
    platform::TimerHandle timer_;
    platform::OwnedClock clock_;
};

} // namespace Script::Game::Creatures::Allies
