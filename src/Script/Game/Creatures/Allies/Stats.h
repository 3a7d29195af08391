#pragma once
// An ally's stats: the creature stats that follow the hero's level (the
// extended values rescaled by the growth table) and regenerate HP and SP on
// battle maps by two repeating timers that pause with the game.
#include <memory>
#include <optional>
#include <string>

#include "platform/Timers.h"
#include "Script/Game/Creatures/Component/Stats.h"

namespace Script::Game::Creatures {
class Ally;
}

namespace Script::Game::Creatures::Allies {

class Stats : public Component::Stats {
public:
    static constexpr double SP_REGEN_DELAY = 1000;
    static constexpr double HP_REGEN_DELAY = 1000;

    Stats(const std::string& statsModule, Ally& parent, std::optional<double> statsMultiplier = std::nullopt);
    ~Stats() override;

    void reset(std::optional<int> level = std::nullopt) override;
    void resetSpRegen();
    void resetHpRegen();
    // Keeps the HP and SP ratios; acc, cri and eva move by the level bonus, the rest in proportion.
    void gainLevel(int level);
    void addModifier(const std::string& id, const Component::StatsModifier& modifier, Creature* player = nullptr) override;
    bool removeModifier(const std::string& id, Creature* player = nullptr, Component::StatsModifier* removed = nullptr) override;
    void pause() override;
    void resume() override;
    // Both timers cancelled for good (the ally is removed).
    void stopRegen();

    Ally& parent;
    platform::TimerHandle spRegenTimer, hpRegenTimer;
    bool spRegenPaused = false, hpRegenPaused = false;

private:
    void restart(platform::TimerHandle& timer, bool& pausedMark, bool isHP);
    void tick(bool isHP);
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

} // namespace Script::Game::Creatures::Allies
