#pragma once
// The hero's djinn roster: which djinn he owns, which six stand in the active
// slots, which the story took away, what a summon costs, which djinn cool
// down, how the slotted djinn gain experience, and the passive bonuses the
// active djinn put on him. It keeps the djinn instances and hands each
// summon's end back to the world.
#include <array>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/Display.h"
#include "platform/Runtime.h"
#include "platform/Timers.h"
#include "Script/Game/Creatures/Djinn.h"
#include "Script/Game/Fields/World.h"

namespace Text {
struct DjinnRow;
}
namespace Script::Game::Creatures {
class Player;
}

namespace Script::Game::Creatures::Players {

class DjinnHandler final : public Fields::DjinnSide, public SummonHost {
public:
    using ojson = nlohmann::ordered_json;
    static constexpr int MAX_ACTIVE_DJINN = 6;
    static constexpr double DEFAULT_SUMMON_COST = 100;
    static constexpr double LEVEL_UP_TIME = 3000;
    static constexpr const char* FONT_SHEET = "Image.HUD.enemy-bar.enemy-name";
    static constexpr const char* FONT_IMAGE = "Image/HUD/enemy-bar/enemy-name.png";

    explicit DjinnHandler(Player& player);
    ~DjinnHandler() override;

    // ---- the roster -------------------------------------------------------------------
    bool isAvailable(const std::string& id) const;
    bool isActive(const std::string& id) const;
    const std::array<std::string, MAX_ACTIVE_DJINN>& getActiveDjinns() const { return activeDjinns; }
    Djinn* setAvailable(const std::string& id);
    bool setActive(const std::string& id, bool isActive);
    bool setMissing(bool missing);
    bool swap(int first, int second);
    int getSelectedSkill(const std::string& id) const;
    bool setSelectedSkill(const std::string& id, int skill);
    struct LevelExp {
        int level = 1;
        double exp = 0;
        std::optional<double> next;
    };
    std::optional<LevelExp> getLevelExpSkill(const std::string& id, int skill = 0) const;
    int getLevel(const std::string& id) const;
    // A skill's value at its current level while the djinn is in a slot; none otherwise.
    std::optional<nlohmann::json> getSkillConfig(const std::string& id, int skill) const;
    std::optional<double> getSummonCost(const std::string& id) const;

    // ---- passive bonuses ------------------------------------------------------------------
    void addStatsModifier(const std::string& id);
    void removeStatsModifier(const std::string& id);
    void addStatsBuff(const std::string& id);
    void removeStatsBuff(const std::string& id);

    // ---- summons ------------------------------------------------------------------------------
    // The djinn of a filled slot (1 to 6), shown at the hero; none when he cannot pay.
    Djinn* summon(Player& player, int djinnIndex);
    void clearAllCooldown();
    std::optional<double> cooldownLeft(const std::string& id) const;
    double cooldownTime(const std::string& id) const;
    void pauseCooldowns();
    void resumeCooldowns();
    Djinn* summoned() const;
    void createLevelUpText() override;
    void setOnSummon(bool on) override { isOnSummon = on; }
    void giveWorldBack() override;
    std::optional<nlohmann::json> skillConfig(const std::string& djinn, int skill) const override {
        return getSkillConfig(djinn, skill);
    }
    void release(Djinn& djinn) override;

    // ---- memory, frames and the field ------------------------------------------------------------
    void clearDjinnMemory();
    void preloadDjinn();
    // A map change: every cooldown ends and the djinn memory is released.
    void onMapChange();
    void enterFrame(platform::FrameEvent& event);
    void pause();
    void resume();

    // ---- saves ---------------------------------------------------------------------------------------
    void save(ojson& record) const;
    void load(const ojson& record);

    // ---- the world's djinn side ------------------------------------------------------------------------
    std::optional<double> skillValue(const std::string& djinn, int skillIndex) const override;

    nlohmann::json probe() const;
    // Test tooling: "debugDjinn" {grant: [ids] or "all", slots: [ids], soul, clearCooldown, smokeEndFrames}.
    void debugDjinn(const nlohmann::json& event);

    std::map<std::string, Djinn*> djinns;
    std::array<std::string, MAX_ACTIVE_DJINN> activeDjinns;
    // The slots as the story took them; empty while it never did.
    std::vector<std::string> stolenDjinns;
    std::map<std::string, platform::TimerHandle> cooldownTracker;
    bool isOnSummon = false;
    std::deque<std::string> queueLevelUp;
    platform::TimerHandle timerLevelUp;
    std::shared_ptr<platform::Group> levelUpText;

private:
    const Text::DjinnRow* row(const std::string& id) const;
    Djinn* instance(const std::string& id);
    void refreshHUD();
    void showLevelUpText(const std::string& displayName);
    void deliverEnd();

    Player& player_;
    // One instance per djinn, built when first owned and reused by every summon.
    std::map<std::string, std::unique_ptr<Djinn>> instances_;
    bool endPending_ = false;
    int debugListener_ = 0;
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

} // namespace Script::Game::Creatures::Players
