#pragma once
// The enemies of the current map: spawning with the level rules, the placed
// enemies of each section, the collision and condition triggers that bring
// waves, the counts that gate portals and dungeon progress, and the frame,
// pause, tint and holds of every registered enemy.
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/Display.h"
#include "platform/Physics.h"
#include "platform/Timers.h"
#include "Script/Game/Creatures/Enemy.h"
#include "Script/Game/Fields/ActionSensor.h"
#include "Script/Game/Fields/CreatureManager.h"
#include "Script/Game/Fields/World.h"

namespace Script::Game::Creatures::Component {
class ColorModifier;
}

namespace Script::Game::Fields {


// One enemy of a map's enemy list or of a trigger's wave.
struct EnemyEntry {
    std::string section, name;
    double x = 0, y = 0;
    std::optional<int> minLevel, maxLevel, minRelativeLV, maxRelativeLV;
    bool isDungeonBoss = false;
    std::optional<std::pair<double, double>> approach;
    // Null (one log line) for a record that names no kind or no position;
    // an upside-down level range is turned the right way round.
    static std::optional<EnemyEntry> fromJson(const nlohmann::json& j, const std::string& where);
};

// The sensor of a collision trigger: the hero's body touching it reports "<section>/<triggerID>".
class EnemyTriggerSensor : public platform::Rect, public TriggerSensor {
public:
    std::string value;
    std::string triggerValue() const override { return value; }
};

struct EnemyTrigger {
    std::string section, triggerID;
    std::optional<std::string> prev;
    std::optional<std::array<double, 4>> area; // x, y, width, height: a collision trigger
    std::optional<double> fromLastSpawn;
    std::optional<int> enemyRemainder;
    std::vector<EnemyEntry> enemies;
    bool approach = false;
    std::optional<std::string> bgm;
    long order = 0;
    // Condition trigger: armed, fired. Collision trigger: touched and waiting for its steps.
    bool isActive = false, triggered = false;
    std::shared_ptr<EnemyTriggerSensor> sensor;
    platform::BodyPtr sensorBody;
    bool isCollision() const { return area.has_value(); }
};

class EnemyManager : public CreatureManager, public CreatureManagersSide {
public:
    static constexpr const char* kName = "EnemyManager";
    explicit EnemyManager(World& world);
    ~EnemyManager() override;

    // ---- registry ----------------------------------------------------------------------
    // In registration order (a replay visits them the same way).
    std::vector<Creatures::Enemy*> enemies;
    Creatures::Enemy* enemyOf(const platform::DisplayObject* group) const;
    std::map<std::string, std::map<std::string, std::shared_ptr<EnemyTrigger>>> collisionTriggers, conditionTriggers;
    std::map<const EnemyTrigger*, platform::TimerHandle> conditionTimers, delayedTriggers, collisionTimers;
    bool isOnSummon = false;

    // ---- spawning ------------------------------------------------------------------------
    Creatures::Enemy* addEnemy(const std::string& section, const std::string& name, double x, double y,
                               std::optional<int> minLevel = std::nullopt, std::optional<int> maxLevel = std::nullopt,
                               std::optional<int> minRelativeLV = std::nullopt,
                               std::optional<int> maxRelativeLV = std::nullopt, bool isDungeonBoss = false);
    Creatures::Enemy* addEnemy(const EnemyEntry& entry);
    // The placed enemies of the map now read; each spawns once per map load.
    void addPlacedEnemy(const nlohmann::json& record);
    void addEnemiesOnSection(const std::string& section);
    // Whether a kind has what an enemy is built from (row, stats, descriptor with "die" and "hit").
    bool kindUsable(const std::string& name);

    // ---- triggers ------------------------------------------------------------------------------
    void addTrigger(const nlohmann::ordered_json& data);
    void triggerCollisionEnemy(const std::string& section, const std::string& triggerID);
    void nextConditionTrigger();
    void finishApproaching();
    void removeAllTriggers();

    // ---- queries ---------------------------------------------------------------------------------
    // Keys "section", "name", "isDead" (any other key names nothing and counts none).
    int countEnemies(const nlohmann::json& query = nlohmann::json::object()) const;
    int noEnemiesLeft(const nlohmann::json& event) const;
    // The same count asked directly, with nothing built: the portals ask it every few frames.
    // `section` null: every section; `isDead` empty: the dying and the living alike.
    int enemiesLeft(const std::string* section, std::optional<bool> isDead, bool withTriggers) const;
    // Paused, the manager answers none of its events.
    bool answers() const { return !listeners_.empty(); }

    // ---- bulk ----------------------------------------------------------------------------------------
    void killAll(const nlohmann::json& config = nlohmann::json::object());
    // An operation of a registered enemy by name ("getHit", "die", "approach", "thrownAway",
    // "immediateAppear", "isDead"); without one, the enemy's id; none for a group not registered.
    nlohmann::json callEnemyFunction(const nlohmann::json& event);
    void removeEnemy(const platform::DisplayObject* group);
    void removeAll() override;
    void enterFrame(platform::FrameEvent& event) override;
    void pause() override;
    void resume() override;
    void setOnSummon(bool flag);

    // ---- for the statuses of the enemies --------------------------------------------------------
    void changeAtNextFrame(Creature& creature, const std::string& state) override;
    void returnFromHex(const nlohmann::json& realData, double x, double y, double hpFraction) override;
    void removeToad(Creature& toad) override;

    // What the probe reports.
    nlohmann::json probe() const;

    // The section ids of the map now read (a trigger naming another is skipped).
    std::set<std::string> sections;

protected:
    void forEachHeld(const std::function<void(Creature&)>& fn) override {
        auto list = enemies;
        for (auto* e : list) fn(*e);
    }

private:
    std::vector<Creatures::Enemy*> frameWalk_;
    bool dependencyMet(const EnemyTrigger& t) const;
    void spawnWave(const EnemyTrigger& t);
    void fireCondition(const std::shared_ptr<EnemyTrigger>& t);
    void removeCollisionTrigger(const std::shared_ptr<EnemyTrigger>& t);
    void listen();
    void unlisten();
    template <class Fn> platform::TimerHandle after(double ms, Fn fn);

    World& world_;
    std::vector<std::pair<EnemyEntry, bool>> placed_; // entry, consumed
    std::map<std::string, bool> usable_;
    std::vector<std::pair<std::string, int>> listeners_;
    long nextOrder_ = 0;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

} // namespace Script::Game::Fields
