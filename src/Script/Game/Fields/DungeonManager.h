#pragma once
// One dungeon run at a time: every battle map is a dungeon whose record in
// Text.Dungeons gives its clear condition, score step, bonus experience and
// prize chests. The run sums the damage the hero takes and the sections he
// visits, tests its condition when enemies and gates leave, shows the clear
// banner, ranks the run and hands the result to the clear screen. A death
// in a battle map leads to the revive offer instead of a game over.
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/Display.h"
#include "platform/Timers.h"
#include "platform/Transitions.h"
#include "Script/Game/Fields/FieldManager.h"

namespace Script::Game {
class Field;
}

namespace Script::Game::Fields {

struct ChestEntry {
    std::string name;
    int num = 1;
};
// Index 0 to 4: the prizes of ranks D to S.
using ChestTable = std::array<std::vector<ChestEntry>, 5>;

struct ScoreStats {
    std::optional<double> baseTime; // seconds
    std::optional<int> baseRoom;    // sections
};

// A record of Text.Dungeons as the run reads it; what it lacks is logged and defaulted.
struct DungeonRecord {
    double maxScore = 0, expBonus = 0;
    ChestTable itemChest;
    std::string requisiteType; // "kill", "boss", "section", "time" or empty (met at once)
    std::string boss, last;
    std::optional<double> time;
    std::set<std::string> party;
    ScoreStats scoreStats;
    bool isRandomDungeon = false, repeatable = false;
    static std::optional<DungeonRecord> fromJson(const std::string& id, const nlohmann::json& j);
    static ChestTable chestFrom(const std::string& where, const nlohmann::json& j);
};

// What the ranking reads of a finished run.
struct RunFigures {
    double elapsedMs = 0;
    double damage = 0;
    double fullHP = 0;
    int rooms = 0;
    ScoreStats scoreStats;
    std::string map;
};

struct ScoreRecord {
    double score = 0;
    int rank = 1, timeRank = 1, damageRank = 1, roomRank = 1;
    double bonusExp = 0;
    std::string time = "--/--", damage = "--/--", room = "--/--";
    nlohmann::json scoreJson() const;
    nlohmann::json calculationJson() const;
};

class DungeonManager : public FieldManager {
public:
    static constexpr const char* kName = "DungeonManager";
    static constexpr double CLEAR_DELAY = 10000;
    static constexpr double FAILSAFE_DELAY = 5000;
    // Also the least the wallet must hold for the ruby choice, on either offer.
    static constexpr double REVIVE_COST = 7;
    static constexpr double ALLY_REVIVE_COST = REVIVE_COST / 2;
    static constexpr double FADE_TIME = 2000;
    static constexpr double WAIT_BEFORE_FADE = 1000;
    static constexpr double REVIVE_OFFER_DELAY = WAIT_BEFORE_FADE + FADE_TIME;

    explicit DungeonManager(Field* field = nullptr);
    ~DungeonManager() override;

    // ---- the run ------------------------------------------------------------------------
    std::string name;
    bool isActive = false, isFinished = false, isPaused = false, isRevive = false, checking = false;
    double damage = 0, overkill = 0, soulUsed = 0;
    double startTime = 0, pausedTime = 0;
    std::map<std::string, bool> rooms;
    std::string lastSection;
    std::optional<DungeonRecord> record;
    platform::TimerHandle clearDungeonTimer, failSafeTimer;
    // The last result handed to the clear screen (the probe shows it).
    nlohmann::json lastResult;

    void load(const std::string& dungeonName);
    void reset();
    void cancel();
    void removeAll() override { cancel(); }
    void addDungeonScore(const nlohmann::json& event);
    void checkDungeonProgress(const nlohmann::json& event);
    bool isFinishDungeon(const nlohmann::json& event = nlohmann::json::object());
    ScoreRecord countScore();
    std::pair<std::vector<ChestEntry>, std::vector<ChestEntry>> randomItemChest(int rank) const;
    ChestTable dynamicChest() const;
    void clearDungeon();
    std::optional<std::string> isOnTutorial() const;
    void setOnEvent(bool flag);
    void pause() override;
    void resume() override;

    // The ranking of a run's figures; the best rank is kept by the caller.
    static ScoreRecord rank(const RunFigures& figures, double maxScore);
    static std::string rankLetter(int rank);

    // ---- death and revive ------------------------------------------------------------------
    void reviveConfirmation(bool fromPause, bool ally);
    // What the offer costs: 7 rubies for the hero, half of that for an ally.
    static double reviveCost(bool ally) { return ally ? ALLY_REVIVE_COST : REVIVE_COST; }
    // The revive pop-up's answer, "ruby" or "load": a ruby revive needs at
    // least REVIVE_COST in the wallet on either offer.
    void answerOffer(const std::string& answer);
    // The load page's clean-up before a load; none while nothing waits.
    std::function<void()> cleanUpAfterLoad;
    bool allyOffer = false;
    std::string offerState; // "", "darkening", "offer", "reviving", "menu"
    double offerCost = 0;
    double deadSince = 0;

    nlohmann::json probe() const;

private:
    void showOffer();
    void revive(double cost);
    void returnToColour();
    void liftHold();
    void onReviveFrame(int frame);
    void showBanner();
    void removeBanner();
    void displayResult();
    void hold(bool on);
    double now() const;
    Field* field_;
    std::vector<std::pair<std::string, int>> listeners_;
    std::shared_ptr<platform::Group> clearGroup_;
    std::shared_ptr<platform::DisplayObject> clearPanel_;
    platform::TransitionHandle bannerZoom_;
    std::shared_ptr<platform::Group> tmpGroup_;
    struct Parked {
        bool haveData = false;
        double damage = 0, startTime = 0, pausedTime = 0;
        std::string lastSection;
        std::map<std::string, bool> rooms;
    } parked_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

} // namespace Script::Game::Fields
