#pragma once
// The timers and transitions one field thing starts, kept together so they
// pause, resume and cancel with it, and so no end runs after it is gone.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/Timers.h"
#include "platform/Transitions.h"

namespace Script::Game::Fields {

class OwnedMotions {
public:
    OwnedMotions() = default;
    ~OwnedMotions() { cancelAll(); }
    OwnedMotions(const OwnedMotions&) = delete;
    OwnedMotions& operator=(const OwnedMotions&) = delete;

    platform::TransitionHandle tween(const platform::DisplayPtr& target, std::map<std::string, double> to, double time,
                                     const std::string& easing, double delay, std::function<void()> done);
    platform::TimerHandle after(double ms, std::function<void()> fn);
    void pause();
    void resume();
    void cancelAll();
    bool isPaused() const { return paused_; }
    // Stays alive while the owner does: timers started elsewhere may hang on it.
    std::weak_ptr<void> life() const { return life_; }

private:
    std::vector<platform::TimerHandle> timers_;
    std::vector<platform::TransitionHandle> transitions_;
    bool paused_ = false;
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

} // namespace Script::Game::Fields
