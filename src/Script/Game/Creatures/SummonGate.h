#pragma once
// A summon gate: a stationary creature of battle maps (scorpion pit, snake
// pit, sand maker) that sends enemies of one kind around itself at random
// intervals, up to a cap in its section, until it is destroyed. Pooled per
// kind; the summon-gate manager shows, holds and removes them.
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/OwnedClock.h"
#include "Script/Class.h"
#include "Script/Game/Creature.h"

namespace Script::Game::Creatures {

namespace Component {
class HPBar;
}
namespace SummonGates {
class DefaultState;
}

struct GateShowConfig {
    double x = 0, y = 0;
    std::string section;
    int level = 1;
    nlohmann::json data = nlohmann::json::object();
};

class SummonGate : public Creature {
public:
    static constexpr int COUNTER_START = 10000;
    static int counter;
    static Pool<SummonGate>& Instances();
    // The first idle gate of the kind; one is built when none is idle.
    static SummonGate* get(const std::string& name, Fields::World& world);
    // Destroys every gate of every kind and resets the counter.
    static void removeAll();

    SummonGate(const std::string& name, Fields::World& world);
    ~SummonGate() override;

    using Creature::show;
    void show(const GateShowConfig& config);
    void setSize(double size, double width);
    void loadStates(const std::string& name);

    void dispatchEnemies();
    void startDispatchTimer();
    void stopDispatchTimer();

    bool getHit(double point, const BuffRecord* buff = nullptr, const HitConfig* config = nullptr) override;
    void updateHUD() override { updateHUD(false); }
    void updateHUD(bool hide);
    void die();
    void setOnEvent(bool flag) override;
    void enterFrame(double timeMs) override;
    void spriteEvent(const platform::SpriteEvent& event) override;
    void setColorOverlay(double r, double g, double b, double a) override;
    void pause() override;
    void resume() override;
    void dispose() override;
    void remove() override;

    // The behaviour state: "idle", "waiting" or "die".
    std::string behaviour = "idle";
    // Gate values (the module's, replaced by the map record's data at show).
    double scale = 1;
    std::pair<int, int> dispatchNum{0, 0};
    std::pair<int, int> dispatchInterval{10000, 10000};
    std::string dispatchEnemy;
    int maxNum = 0;
    int minLevel = 1, maxLevel = 1;
    bool isDestroyable = true;
    // Whether this showing's death has run (one death, one kill report).
    bool hasDied() const { return died_; }
    // A gate killed while the field was held dies when the hold ends.
    bool diesAtHoldEnd() const { return dieAtHoldEnd_; }
    bool isDispatching() const { return static_cast<bool>(dispatchTimer_); }

    std::unique_ptr<SummonGates::DefaultState> states;
    std::unique_ptr<Component::HPBar> hpBar;

private:
    void readModuleValues();
    void releaseBodies();
    void applyData(const nlohmann::json& data, int level);
    platform::OwnedClock dispatchClock_; // paused with the gate
    platform::OwnedClock removalClock_;  // the removal and its fade run through a pause
    platform::TimerHandle dispatchTimer_;
    platform::BodyPtr shadowBody_, hitBody_;
    bool died_ = false, dieAtHoldEnd_ = false;
};

} // namespace Script::Game::Creatures
