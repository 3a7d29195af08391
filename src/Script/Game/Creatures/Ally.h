#pragma once
// A companion that walks and fights beside the hero under its own behaviour:
// the party allies and the hero's mirage copies. Its group and body carry
// the type "ally", so the hit checker counts its blows as the hero's side.
// Shown next to the hero at his level, it fills HP and SP gains step by step,
// falls, reports its death to the dungeon and can be revived.
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/Timers.h"
#include "platform/Transitions.h"
#include "Script/Game/Creature.h"
#include "Script/Game/Creatures/Allies/AllyDescriptor.h"
#include "Script/Tools/StateMachine.h"

namespace Script::Game::Creatures {

namespace Allies {
class DefaultState;
class Stats;
}

struct AllyAssets {
    std::string shadow, sprite, sheet, stats;
};

struct AllyShowConfig {
    double x = 0, y = 0;
    int level = 1;
    std::optional<bool> isHeadingLeft;
    std::optional<double> mirageDuration;
    // Extended values the hero's mirage skill gives its copies.
    nlohmann::json stats;
};

class Ally : public Creature {
public:
    using Machine = Tools::StateMachine<Ally>;
    static constexpr const char* HEADING = "left";
    static constexpr double MIRAGE_FADE = 1500;

    static AllyAssets getData(const std::string& name);

    Ally(const std::string& name, Fields::World& world, std::optional<double> statsMultiplier = std::nullopt);
    ~Ally() override;

    // ---- showing and placing -----------------------------------------------------
    void show(const AllyShowConfig& config);
    void reset(double px, double py, int level, std::optional<bool> isHeadingLeft = std::nullopt);
    // The manager takes it off the field: hidden, paused and parked.
    void dispose() override;
    void remove() override;
    void pause() override;
    void resume() override;

    // ---- stats and HUD ------------------------------------------------------------------
    void updateStats(const nlohmann::json& data) override;
    void updateHUD() override;
    Allies::Stats& allyStats();

    // ---- states ---------------------------------------------------------------------------
    bool setState(const std::string& state, const StateConfig& config = {}) override;
    bool isState(std::string_view state) const override;
    // Its sequences carry a heading: the id's name is matched as above.
    bool isState(platform::NameId state) const override { return isState(platform::nameOf(state)); }
    std::string getState() const override;
    std::string heading(std::optional<double> vx = std::nullopt, std::optional<double> vy = std::nullopt);
    void setHeading(const std::string& heading) override;
    void setMoveHeading() override;
    void drawWeapon();
    bool isAttack() const;
    bool isAfterAttack() const;
    bool isSkill() const;
    void setEnableCombo(bool isCombo);
    void setReadyAttack(bool value) { readyAttack = value; }
    void waitToAttack();
    void waitToStandby();
    // A state shown now and "idle" once it finishes.
    void play(const std::string& state, const std::string& after = "idle", std::function<void()> sentinel = nullptr);

    // ---- combat ---------------------------------------------------------------------------
    bool getHit(double point, const BuffRecord* buff = nullptr, const HitConfig* config = nullptr) override;
    void hitInfo(double point, bool isCritical) override;
    // False for a living ally; otherwise the revival starts.
    bool revive();

    // ---- moving ------------------------------------------------------------------------------
    bool walk();
    void walkOnEvent(double tx, double ty, std::function<void()> onTarget, std::optional<double> speed = {},
                     const std::string& state = "") override;

    // ---- frame, sprite and colour -------------------------------------------------------------
    void enterFrame(double timeMs) override;
    void spriteEvent(const platform::SpriteEvent& event) override;
    void setColorOverlay(double r, double g, double b, double a) override;
    void setColorModifierOf(const std::shared_ptr<Component::ColorModifier>& modifier);

    // ---- holds and life -------------------------------------------------------------------------
    void setOnEvent(bool flag) override;
    void setOnSummon(bool flag) override;
    void mirageEnd();
    // Asks the machine for a state at its next step (the manager's mode switch too).
    void changeAtNextFrame(const std::string& state);

    // ---- fields ------------------------------------------------------------------------------------
    bool isMirage = false;
    std::optional<std::string> deathSection; // where it fell; none while alive
    bool readyAttack = true, readyStandby = false;
    std::string heads = HEADING;
    double remainingHp = 0, remainingSp = 0;
    std::shared_ptr<const Allies::AllyDescriptor> allyDescriptor;
    std::unique_ptr<Allies::DefaultState> states;
    std::unique_ptr<Machine> fsm;
    platform::TransitionHandle reviveTransition, mirageTransition;
    platform::TimerHandle standbyTimer, attackTimer, hpStepTimer, hpRestTimer, spStepTimer, spRestTimer,
        deathReportTimer, lifetimeTimer;
    std::shared_ptr<Component::DisplayEffect> reviveEffect;
    bool mirageEnded = false;
    nlohmann::json shownWith = nlohmann::json::object(); // the last showing's x, y and level
    bool shown = false;
    // Set by the manager: how an ally takes itself off the field (the mirage's end).
    std::function<void(Ally&)> removeFromField;

    nlohmann::json probe() const;

private:
    // An ally is shown with its level and lifetime; the creature's plain show stays out of reach.
    using Creature::show;
    struct Fill {
        platform::TimerHandle* step;
        platform::TimerHandle* rest;
        double* remaining;
        Component::StatId stat, full;
    };
    Fill fillOf(bool hp);
    void startFill(bool hp, double amount);
    void cancelFill(bool hp);
    void reportDeath();
    void reviveFrame(const platform::SpriteEvent& e);
    void holdOn(bool on);
    void cancel(platform::TimerHandle& t);
    template <class Fn> platform::TimerHandle after(double ms, Fn fn);
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
    static int counter_;
};

} // namespace Script::Game::Creatures
