#pragma once
// The hero's soul avatar: placed by the hero's heading, bobbing and winking,
// jumping back beside him when it lags behind, and playing the orb-sucking,
// summoning and showing sequences.
#include <memory>

#include "platform/OwnedClock.h"
#include "platform/Random.h"
#include "Script/Game/Creatures/Avatars/DefaultState.h"

namespace Script::Game::Creatures::Component {
class DisplayEffect;
}

namespace Script::Game::Creatures::Avatars::player {

class SpecialState : public DefaultState {
public:
    static constexpr int MIN_DELTA = 5, MAX_DELTA = 5;
    static constexpr double MOVE_AFTER_CRAWL = 34;
    static constexpr double MOVE_WHEN_CRAWL = 350;
    static constexpr double BLADE_OFFSET_X = 35, BLADE_OFFSET_Y = -46;
    static constexpr double BURPASH_OFFSET_X = 14, BURPASH_OFFSET_Y = 4;
    static constexpr double TELEPORT_DELAY = 2000;
    static constexpr double AWAY_FROM_PLAYER = 90;

    SpecialState();
    Machine::Options options() override;

    void show(Avatar& avatar, const AvatarPlace& config) override;
    void resetAvatar(Avatar& avatar, const AvatarPlace& config) override;
    StateConfig getSetStateConfig(Avatar& avatar, const StateConfig& config) override;
    void enterFrame(Avatar& avatar, const platform::FrameEvent& event) override;
    void spriteEvent(Avatar& avatar, const platform::SpriteEvent& event) override;
    void pause() override { clock_.pause(); }
    void resume() override { clock_.resume(); }
    void teleport(Avatar& avatar) override;
    void summonEnded(Avatar&) override { endSuckEffect(); }
    void remove() override;
    double bobOffset() const override;

    void onidle(Avatar& avatar) override;
    void onfollow(Avatar& avatar) override;
    void follow(Avatar& avatar) override;

    // The teleport timer runs (for tests and the probe).
    bool teleportPending() const { return static_cast<bool>(teleportTimer_); }
    bool isWink = false, isSuckStart = false;
    std::shared_ptr<Component::DisplayEffect> suckEffect;

private:
    // The bob, wink and blink are looks only: their draws come from a stream of
    // their own, so a soul avatar on the field leaves the game's seeded draws as they were.
    platform::Random looks_;
    void bobUp();
    void bobTo(double target, bool thenDown);
    double bobTime(double target) const; // from where the bob stands
    void cancelTweens();
    void cancelTeleport();
    void placeBesidePlayer(Avatar& avatar);
    void moveAfterCrawl(Avatar& avatar);
    void crawlToBlade(Avatar& avatar);
    void releaseSuckEffect(Avatar& avatar);
    void endSuckEffect();
    void newSuckEffect(Avatar& avatar);
    void faceAsPlayer(Avatar& avatar);
    void applyBob(Avatar& avatar);

    platform::OwnedClock clock_;
    platform::TransitionHandle bobTween_, bladeTween_;
    platform::TimerHandle teleportTimer_;
    std::shared_ptr<platform::Rect> bob_; // its y is the bob offset
    bool bobThenDown_ = false;             // the way the next leg goes
    Avatar* avatar_ = nullptr;
};

} // namespace Script::Game::Creatures::Avatars::player
