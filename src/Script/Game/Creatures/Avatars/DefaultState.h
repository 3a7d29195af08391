#pragma once
// The follow machine every avatar kind starts from: rest near the target
// ("idle"), follow it when it moves away ("follow"), and stand by while a
// story scene, a suction or a summon holds it ("waiting").
#include <memory>
#include <string>

#include "Script/Game/Creatures/Avatar.h"

namespace Script::Game::Creatures::Avatars {

class DefaultState {
public:
    using Machine = Avatar::Machine;
    virtual ~DefaultState() = default;

    // The kind's own behaviour when it has one, else this one.
    static std::unique_ptr<DefaultState> make(const std::string& kind);

    std::string initial = "idle";
    virtual Machine::Options options();

    // The near test of both events: the follow point is the target plus the
    // stored offset; it also slows the avatar as it closes in.
    bool nearTarget(Avatar& avatar);

    // ---- hooks the avatar calls -----------------------------------------------------
    virtual void show(Avatar&, const AvatarPlace&) {}
    virtual void resetAvatar(Avatar& avatar, const AvatarPlace& config);
    virtual StateConfig getSetStateConfig(Avatar&, const StateConfig& config) { return config; }
    virtual void setColorOverlay(Avatar&, double, double, double, double) {}
    virtual void enterFrame(Avatar&, const platform::FrameEvent&) {}
    virtual void spriteEvent(Avatar&, const platform::SpriteEvent&) {}
    virtual void pause() {}
    virtual void resume() {}
    virtual void teleport(Avatar&) {}
    // The summon is over: the suck effect plays its end.
    virtual void summonEnded(Avatar&) {}
    virtual void remove() { removed = true; }
    virtual double bobOffset() const { return 0; }

    // ---- callbacks and frames ---------------------------------------------------------
    virtual void onidle(Avatar&) {}
    virtual void onfollow(Avatar&) {}
    virtual void onwaiting(Avatar& avatar);
    virtual void follow(Avatar&) {}

    double followX = 0, followY = 0;
    bool removed = false;
};

} // namespace Script::Game::Creatures::Avatars
