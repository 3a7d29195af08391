#pragma once
// The four-step weapon combo with its aiming: a tap starts or extends the
// chain, each step aims at an enemy or summon gate in front (or turns to the
// nearest side that has one), the first step lunges toward the target, and a
// chain that stops plays its recovery pose before "stand".
#include <array>
#include <functional>
#include <optional>
#include <string>

#include "platform/Display.h"
#include "Script/Boid/Vector.h"

namespace Script::Game::Creatures {
class Player;
}

namespace Script::Game::Creatures::Players {

class AttackHandler {
public:
    static constexpr std::array<const char*, 4> ATTACK_ORDER = {"attack-1", "attack-2", "attack-3", "attack-4"};
    static constexpr std::array<const char*, 4> AFTER_ORDER = {"after-1", "after-2", "after-3", "after-4"};
    static constexpr int COMBO_THRESHOLD = 10;
    static constexpr double AUTO_DASH_RANGE = 20;
    static constexpr double AUTO_DASH_CONSTANT = 0.001;
    static constexpr double AUTO_DASH_TIME = 200;
    static constexpr std::array<const char*, 8> SORTED_HEADINGS = {
        "down", "left-downleft", "left-left", "left-upleft", "up", "right-upleft", "right-left", "right-downleft"};

    // Where the hit checker finds the first living enemy or gate whose box
    // meets the hero's aiming box; nothing when none does.
    using TargetTest = std::function<std::optional<Boid::Vector>(Player&)>;
    TargetTest isCollideEnemy;

    void attack(Player& player);
    // True and the target's position, turning the hero toward a side target.
    std::optional<Boid::Vector> autoTarget(Player& player, bool isFirstAttack = false);
    void cancel(Player& player);
    void sprite(Player& player, const platform::SpriteEvent& event);
    void setEnableCombo(bool isCombo) { enableCombo = isCombo; }
    bool isEnableToAttack(Player& player) const;
    bool isAttack(const Player& player) const;
    void pause() {}
    void resume() {}

    int current = 0, last = 0;
    double deltaX = 0;
    bool enableCombo = false;
    std::optional<Boid::Vector> target; // the last aimed position (the probe shows it)

private:
    std::optional<Boid::Vector> testAim(Player& player, const std::string& heading, bool isFirstAttack);
    void lunge(Player& player, const Boid::Vector& at);
};

} // namespace Script::Game::Creatures::Players
