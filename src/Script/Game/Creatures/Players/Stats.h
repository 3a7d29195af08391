#pragma once
// The hero's stats: the creature stats plus experience and levels against
// the experience table, stat and ability points, the soul count, wanted
// points, unlocked arenas, the equipment and quick-slot records, timed
// regeneration on battle maps and the once-per-frame critical roll.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/Timers.h"
#include "Script/Game/Creatures/Component/Stats.h"

namespace Script::Game::Creatures {
class Player;
}

namespace Script::Game::Creatures::Players {

class Stats : public Component::Stats {
public:
    using ojson = nlohmann::ordered_json;
    static constexpr int POINTS_PER_LEVEL = 3;
    static constexpr double REGEN_PERIOD = 5000; // ms, divided by the regeneration stat
    static constexpr double SOUL_CAP = 60;       // without the djinn ziv's third skill
    static constexpr double MAX_WANTED = 1000000;
    static constexpr int QUICK_SLOTS = 8;

    explicit Stats(const std::string& statsModule);
    ~Stats() override;

    // The hero, once made; the stats reach the world and the HUD through it.
    Player* player = nullptr;

    double soul = 0;
    int statPoint = 0, abilityPoint = 0;
    double wantedPoint = 0;
    std::vector<std::string> arenaState;
    // Slot name -> slot record {name, num, time, deleted, isNew, isSkill}.
    ojson equipments = ojson::object();
    ojson quicks = ojson::object();
    platform::TimerHandle spRegenTimer, hpRegenTimer;
    bool isOtherFrame = true;

    // ---- life cycle -------------------------------------------------------------
    void reset(std::optional<int> level = std::nullopt) override;
    void newGame();
    void save(ojson& record) const;
    // Missing or mistyped keys keep their present value, logged; the rest is read.
    void load(const ojson& record);
    // A loaded soul count above the cap is cut to it, once the djinn that set the cap are back.
    void settleLoadedSoul();
    void pause() override;
    void resume() override;

    // ---- reading ------------------------------------------------------------------
    using Component::Stats::get;
    double get(const std::string& name) const override;
    double get(const std::string& name, std::optional<int> level) const;
    int level() const { return static_cast<int>(getBase(Component::StatId::Level)); }
    // The highest level the table lets the hero reach: its last entry only
    // marks where the next bar would end.
    int topLevel() const;
    double expAt(int level) const;
    double maxExp() const;
    double getEXP() const { return exp; }
    // The HUD reads these each frame: no name looked up.
    double getFullEXP() const { return expAt(level() + 1); }
    double getPrevEXP() const { return expAt(level()); }

    // ---- gains --------------------------------------------------------------------
    void gainEXP(Component::GainValue gain);
    void gainSoul(double n);
    bool spendSoul(double n);
    double soulCap() const;
    void gainWanted(double n);
    bool gainSkill(int n);
    void gainBase(const std::string& name, int n);
    void resetAllStat();
    void resetAllSkill();
    void countExtendedStats();
    std::map<std::string, double> countExtendedStatsTemp(const std::map<std::string, int>& changeStat);

    // ---- modifiers, equipment, quick slots ---------------------------------------------
    void addModifier(const std::string& id, const Component::StatsModifier& modifier, Creature* who = nullptr) override;
    bool removeModifier(const std::string& id, Creature* who = nullptr, Component::StatsModifier* removed = nullptr) override;
    void removeAllModifier();
    // Without records, the build settings' new-game ones.
    void defaultEquip(std::optional<ojson> records = std::nullopt);
    void defaultQuickSlot(std::optional<ojson> records = std::nullopt);

    // ---- regeneration and combat --------------------------------------------------------
    void resetSpRegen();
    void resetHpRegen();
    bool isCurrentAttackCritical() override;
    // The skill and back-stab rules on top of the creature's (StatsSkillDamage.cpp).
    Component::AttackValue damageTo(const Component::AttackData& attackData) override;

private:
    const nlohmann::json* expTable() const;
    // The module whose table expTable last found, held so its address names no other: the
    // HUD reads the experience bounds each frame.
    mutable std::shared_ptr<const Component::StatsModule> tableOf_;
    mutable const nlohmann::json* table_ = nullptr;
    void restartRegen(platform::TimerHandle& timer, bool isHp);
    void regenTick(bool isHp);
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

} // namespace Script::Game::Creatures::Players
