#pragma once
// The final boss: after each of its actions it picks a normal attack, a split
// (it re-forms at one end of a short vertical span while a clone takes shape at
// the other) or, when due and close to the hero, its ultimate: the arena goes
// dark and it sweeps it as a giant snake, seizing and squeezing the hero it
// touches. It may dash while chasing (a dash ending in an attack stuns), its
// counter throws small snakes, and two afterimages trail it.
#include <memory>
#include <string>

#include "platform/Display.h"
#include "Script/Game/Creatures/Enemies/DefaultState.h"
#include "Script/Game/Creatures/Enemies/KindTools.h"
#include "Script/Game/Creatures/Enemies/final-boss/Shade.h"

namespace Script::Game::Creatures::Enemies::final_boss {

constexpr double MAP_LEFT = 1350, MAP_RIGHT = 2800;
constexpr double VALID_TOP = 350, VALID_LEFT = 1700, VALID_RIGHT = 2400, VALID_BOTTOM = 700;
constexpr int CLONE_LIMIT = 3;
constexpr double ULTIMATE_DISTANCE = 150;
constexpr double ULTIMATE_DELAY = 500, ULTIMATE_DURATION = 5200;
constexpr double ROW_STEP = 70;
// Its first moment: once the field is handed back it stands facing the hero this long before
// it moves, so a player still tapping through the last line sees the fight begin.
constexpr double OPENING = 2500;

class SpecialState final : public DefaultState {
public:
    explicit SpecialState(std::shared_ptr<const SpriteDescriptor> fx) : shade_(std::move(fx)) {}

    void reset(Enemy& enemy) override;
    void patrol(Enemy& enemy) override;
    void chase(Enemy& enemy) override;
    void attack(Enemy& enemy) override;
    void spriteEvent(Enemy& enemy, const platform::SpriteEvent& ev) override;
    void enterFrame(Enemy& enemy, const platform::FrameEvent& ev) override { shade_.enterFrame(enemy, ev.time); }
    void setColorOverlay(Enemy&, double r, double g, double b, double a) override { shade_.setColorOverlay(r, g, b, a); }
    void ondie(Enemy& enemy) override;
    void pause(const std::string&) override;
    void resume() override;
    void remove() override;
    nlohmann::json probe(const Enemy& enemy) const override;

    void determineNextMove(Enemy& enemy);
    void executeNextMove(Enemy& enemy);
    void startUltimateCooldown(Enemy& enemy);
    void startCloneCooldown();
    void handleClone(Enemy& enemy);
    void handleUltimate(Enemy& enemy);

private:
    int clones(Enemy& enemy) const;
    bool bodiesActive(const Enemy& enemy) const;
    void setBodiesActive(Enemy& enemy, bool on);
    void restoreSpeed(Enemy& enemy);
    void cancelDash(Enemy& enemy);
    // Untouchable and still while a split or the ultimate plays (evasion 9999, no bodies).
    void vanish(Enemy& enemy);
    void reform(Enemy& enemy);
    void cutShort(Enemy& enemy);
    // The hero as the boss leaves it: seen, free and able to use skills again.
    void freePlayer(Enemy& enemy);
    void clearDarkness(Enemy& enemy);
    void cancelAll();
    void fade(platform::TransitionHandle& handle, const std::shared_ptr<platform::DisplayObject>& o, double alpha,
              double ms);
    double halfWidth(const Enemy& enemy) const;
    // The field objects and the minimap, hidden while the arena is dark.
    static void showArena(bool visible);

    // ---- the ultimate (Ultimate.cpp) ------------------------------------------------------------
    void ultimateEvent(Enemy& enemy, const platform::SpriteEvent& ev);
    bool touches(const Enemy& enemy, const Creature& player) const;
    void seize(Enemy& enemy, Creature& player);
    void squeeze(Enemy& enemy);
    void release(Enemy& enemy);
    void reappear(Enemy& enemy);
    // The end of the sweep or of the hold: back beside the hero through "clone-finish".
    void comeBack(Enemy& enemy);
    // True while the boss still holds its first moment (started at its first live frame).
    bool holdsItsOpening(Enemy& enemy);

    Shade shade_;
    std::string nextMove_ = "attack";
    bool shouldClone_ = false, fastChase_ = false;
    bool ultimate_ = false, dark_ = false;
    // A split or the ultimate is under way, from its choice to the end of "clone-finish".
    bool busy_ = false;
    bool dead_ = false;
    bool vanished_ = false;
    int ultimateType_ = 0;
    double initialEvasion_ = 0;
    bool initialRetaliate_ = true;
    platform::TimerHandle cooldownTimer_, cloneTimer_, speedTimer_, ultimateTimer_, constrictTimer_, openingTimer_;
    enum class Opening { Due, Held, Over } opening_ = Opening::Due;
    platform::TransitionHandle ultimateTransition_, shadowTransition_, darknessTransition_;
    std::shared_ptr<platform::Rect> darkness_, cover_;
    // What the fight has shown so far, for the probe.
    struct Tally {
        int attacks = 0, splits = 0, dashes = 0, stuns = 0, ultimates = 0, passes = 0, seized = 0, squeezes = 0,
            releases = 0;
        double splitTop = 0, splitBottom = 0;
    } tally_;
    OwnClock clock_;
};

} // namespace Script::Game::Creatures::Enemies::final_boss
