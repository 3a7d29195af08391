#pragma once
// The soul avatar: the small djinn that floats beside the hero, follows him
// by his heading, jumps back when left behind, crawls into his blade to suck
// soul orbs and burps them out, and hides while he summons a djinn. Run by
// its kind's behaviour object through the state machine.
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "Script/Game/Creature.h"
#include "Script/Tools/StateMachine.h"

namespace Script::Game::Creatures {

namespace Avatars {
class DefaultState;
}

struct AvatarAssets {
    std::string shadow, sprite, sheet, stats;
};

// Where the avatar is shown or reset: beside `parent` standing at (x, y).
struct AvatarPlace {
    double x = 0, y = 0;
    Creature* parent = nullptr;
};

class Avatar : public Creature {
public:
    using Machine = Tools::StateMachine<Avatar>;
    static AvatarAssets getData(const std::string& name);

    Avatar(const std::string& name, Fields::World& world);
    ~Avatar() override;

    using Creature::enterFrame;
    using Creature::show;
    void show(const AvatarPlace& config);
    void reset(const AvatarPlace& config);
    // Steers towards its target this frame (true), or rests (false).
    bool walk();
    // The state change keeps the sprite's height (the bob) unless told otherwise.
    bool setState(const std::string& state, const StateConfig& config = {}) override;
    double getSuckX() const;
    double getSuckY() const;
    void spriteEvent(const platform::SpriteEvent& event) override;
    void setColorOverlay(double r, double g, double b, double a) override;
    void enterFrame(const platform::FrameEvent& event);
    void pause() override;
    void resume() override;
    void dispose() override;
    void remove() override;
    void setOnEvent(bool flag) override;
    // The hero's calls: a suction or summon starts (the machine waits, the crawl plays),
    // a sequence plays now (the suction's end), the summon ends.
    void crawl(const std::string& sequence);
    void playNow(const std::string& sequence);
    void summonEnded();
    // The follow offset the parent's heading gives: the stats' position entry, mirrored
    // when the parent faces the other way.
    Steering::Vector followOffset() const;
    // The bob offset the behaviour adds to the sprite's height.
    double bobOffset() const;

    std::unique_ptr<Avatars::DefaultState> states;
    std::unique_ptr<Machine> fsm;
    platform::BodyPtr shadowBody, hitBody;

private:
    bool removedAvatar_ = false;
};

} // namespace Script::Game::Creatures
