#pragma once
// Every hostile creature of battle maps and story scenes: pooled per kind,
// driven by its kind's behaviour object through the state machine, with
// readiness pauses for moving and attacking, patrol and approach steps, the
// reaction to hits (interrupted attacks, retaliation, the knock-down window)
// and its death steps with their scene events and loot request.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Timers.h"
#include "platform/Transitions.h"
#include "Script/Class.h"
#include "Script/Game/Creature.h"
#include "Script/Tools/StateMachine.h"
#include "Setting/BattleSetting.h"

namespace Script::Game::Fields {
class World;
}
namespace Script::Game::Creatures::Component {
class HPBar;
}

namespace Script::Game::Creatures {

namespace Enemies {
class DefaultState;
}

struct EnemyAssets {
    std::string stats, shadow, sprite, sheet;
};

struct EnemyShowConfig {
    double x = 0, y = 0;
    std::string section;
    int level = 1;
    bool isDungeonBoss = false;
};

struct DieConfig {
    bool withAnimation = true;
    bool noItems = false;
    bool dontRespawnOther = false;
    bool isEternalOrb = false;
    bool withoutReport = false; // swept away by a dungeon's clear: no kill for the quests
    std::optional<double> delay;
};

class Enemy : public Creature {
public:
    using Machine = Tools::StateMachine<Enemy>;
    static constexpr int COUNTER_START = 1000;

    // ---- class-wide -------------------------------------------------------------
    static EnemyAssets getData(const std::string& name);
    // The first pooled enemy of the kind; one is built when the pool is empty.
    static Enemy* get(const std::string& name, Fields::World& world);
    // Destroys every enemy of every pool, in use or not, and resets the counter.
    static void removeAll();
    static Pool<Enemy>& Instances();
    static int counter;
    // The battle settings, copied when the first enemy is built.
    static const Setting::BattleSettingValues& settings();

    Enemy(const std::string& name, Fields::World& world);
    ~Enemy() override;

    // ---- life ---------------------------------------------------------------------
    void show(const EnemyShowConfig& config);
    void dispose() override;
    void remove() override;
    void pause() override { pause("pause"); }
    void pause(const std::string& callerID);
    void resume() override;
    void immediateAppear();
    void setSize(double size, double barWidth);
    void updateHUD() override { updateHUD(false); }
    void updateHUD(bool hide);

    // ---- behaviour ------------------------------------------------------------------
    void loadStates(const std::string& name);
    void spriteEvent(const platform::SpriteEvent& event) override;
    void enterFrame(double timeMs) override;
    void enterFrame(const platform::FrameEvent& event);
    // Asks the memory for the enemy's own lines that a frame step reads first
    // (its showing, its blocks' pointers, its steering); changes nothing.
    void prefetchFrame() const {
        __builtin_prefetch(&shown_);
        __builtin_prefetch(&fsm);
        __builtin_prefetch(&status);
        __builtin_prefetch(&dead);
        __builtin_prefetch(&position);
        __builtin_prefetch(&group);
        __builtin_prefetch(&token);
    }
    void waitToMove();
    void setReadyAttack(bool value) { readyAttack = value; }
    bool isAttack() const;
    std::optional<std::string> getRetaliateAttack() const;
    void waitToAttack(std::optional<double> delay = std::nullopt);
    void attack(const std::string& name = "attack", const std::string& after = "idle",
                std::function<void()> sentinel = nullptr);
    std::optional<BuffRecord> inflictBuff() override;
    void shootThrow(const ThrowRecord& record, const nlohmann::json& config, bool isCritical) override;
    void thrownAway(double fromX, double fromY, std::optional<double> dashVal) override;
    void setMoveHeading() override;
    bool addMovementForce(const Steering::Vector& movement, std::string_view state = "walk");
    // The steer away from obstacles, else from neighbours; zero when the way is clear.
    Steering::Vector avoidance();
    bool walk();
    bool walkAway();
    bool patrol();
    void approach(double x, double y);

    // ---- hits and death -----------------------------------------------------------------
    bool getHit(double point, const BuffRecord* buff = nullptr, const HitConfig* config = nullptr) override;
    void onOverDamage() override;
    void die(const DieConfig& config = {});
    // Whether this showing's death has begun (once per showing).
    bool isDying() const { return dying_; }
    std::string getRealName() const;

    // ---- holds and colours ------------------------------------------------------------------
    void setOnEvent(bool flag) override;
    void setOnSummon(bool flag) override;
    void setColorOverlay(double r, double g, double b, double a) override;

    // ---- fields (the map section is the grid entry's own `section`) ---------------------------
    double normalSize = 1;
    std::vector<std::string> stolenItems;
    // Set by a kind that fixes the buff of its own hits: it replaces the roll over
    // "possBuffs" and stays with the pooled enemy.
    std::optional<BuffRecord> hitBuff;
    // What a frame reads of the enemy's own lies together, up to the state machine.
    int level = 1;
    bool readyMove = true, readyAttack = true;
    bool canRetaliate = true;
    int retaliateCounter = 0;
    bool approaching = false;
    bool dontRespawnOther = false;
    bool isPause = false;

private:
    bool dying_ = false;
    bool shown_ = false;
    bool bossKind_ = false; // the enemy table calls the kind a boss

public:
    // Held waiting where it stands, idle (a scene, a summon, a boss's first moment), or let go.
    void holdOn(bool on);
    // Half extents of the boxes from the stats' "maxRadius" (sight) and "minRadius" (reach).
    struct HalfBox {
        double x = 0, y = 0;
    };
    HalfBox sightBox, reachBox;
    std::unique_ptr<Enemies::DefaultState> states;
    std::unique_ptr<Machine> fsm;
    std::unique_ptr<Component::HPBar> hpBar;
    platform::TimerHandle waitMoveTimer, waitAttackTimer, timerTurn, timer;
    platform::TransitionHandle transition;
    platform::BodyPtr shadowBody, hitBody;
    // The step of the death now pending ("A" to "D"), for the probe and tests.
    std::string deathStep;

private:
    // An enemy is shown with its section and level; the creature's plain show stays out of reach.
    using Creature::show;
    // Both physics bodies gone from the world and from the groups.
    void releaseBodies();
    void stepA(const DieConfig& config);
    void stepB();
    void stepC();
    void stepD();
    void cancel(platform::TimerHandle& t);
    template <class Fn> platform::TimerHandle after(double ms, Fn fn);
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
    std::string dieModifier_;
};

} // namespace Script::Game::Creatures
