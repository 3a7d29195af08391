#pragma once
// Small idle animations once the hero has stood still for a while: town
// idles by heading, battle idles (the weapon juggle among them). While one
// plays it takes over the hero's sprite listener.
#include <functional>
#include <memory>
#include <optional>

#include "platform/Display.h"
#include "platform/Timers.h"
#include "platform/Transitions.h"

namespace Script::Game::Creatures {
class Player;
}
namespace Script::Game::Creatures::Component {
class DisplayEffect;
}

namespace Script::Game::Creatures::Players {

class IdleHandler {
public:
    static constexpr long WAIT_MIN = 5000, WAIT_MAX = 10000; // ms

    ~IdleHandler();
    void start(Player& player);
    void stop(Player& player);
    void restart(Player& player);
    void pause();
    void resume();

    bool isWaiting() const { return idleTimer != nullptr; }
    bool isPlaying() const { return current != nullptr; }

    platform::TimerHandle idleTimer, timer;
    platform::TransitionHandle transition;
    std::shared_ptr<Component::DisplayEffect> weapon; // the juggled weapon
    std::function<void(const platform::SpriteEvent&)> current;
    std::optional<int> hold;

private:
    void begin(Player& player);
    void townIdle(Player& player);
    void battleIdle(Player& player);
    void install(Player& player, std::function<void(const platform::SpriteEvent&)> listener);
    void holdFor(Player& player, double ms);
    void moveWeapon(double x, double y, double ms, const char* easing);
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

} // namespace Script::Game::Creatures::Players
