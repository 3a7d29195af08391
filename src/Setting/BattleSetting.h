#pragma once
// The numbers that tune combat ("Setting.BattleSetting"), read from the module
// once and again only when the data modules change; the enemy class copies its own once.
#include <nlohmann/json.hpp>

namespace Setting {

struct BattleSettingValues {
    int autoCriticalAttackIndex = 4;    // combo step whose hits are always critical
    double gainHPPercentage = 0.04;     // fraction of full HP per soul orb
    double gainSPPercentage = 0.06;     // fraction of full SP per soul orb
    double removeBodyDelay = 1200;      // ms, death to body removal and loot
    double bossRemoveBodyDelay = 3000;  // ms, the same for a dungeon boss
    double addOrbDelay = 400;           // ms, body removal to the closing fade
    double interruptedAttackDelay = 700; // ms an interrupted enemy waits to attack
    int retaliateNumber = 4;            // hits between retaliation chances
    double retaliatePercentage = 35;    // percent, a 1..100 roll strictly below
    double bonusBossHP = 4;             // dungeon boss full-HP factor
    double dungeonBossSize = 1.3;       // sprite scale of a resizable boss
    double dungeonNormalSize = 1;       // sprite scale of other enemies
    double normalHPWidth = 16;          // HP-bar middle-piece stretch factors
    double minibossHPWidth = 24;
    double bossHPWidth = 36;
    double drawWeaponDelay = 600;       // ms before the hero draws the weapon
    int playerGetHitSoundMin = 1;       // "hit<N>" bounds, both included
    int playerGetHitSoundMax = 5;
};

class BattleSetting {
public:
    // The record; an empty object (logged) when the module is missing.
    static const nlohmann::ordered_json& get();
    // Every value; a key that is missing or not a number keeps the default
    // above and is logged once. A hit asks, so the module is not read again each time.
    static const BattleSettingValues& values();
};

} // namespace Setting
