#pragma once
// The summon gates of the current map: creating them at a level, the
// registry the hit checker reads, gate triggers (areas the hero walks into
// and conditions on the enemies left), the count of gates left, and the
// tint, holds, frame and pause of every gate.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/Timers.h"
#include "Script/Game/Creatures/SummonGate.h"
#include "Script/Game/Fields/CreatureManager.h"
#include "Script/Game/Fields/EnemyManager.h"
#include "Script/Game/Fields/TriggerArea.h"

namespace Script::Game::Creatures::Component {
class ColorModifier;
}

namespace Script::Game::Fields {

class World;

// One gate of a map's gate list or of a trigger's list: placed and levelled as
// an enemy entry is, with the gate's own values.
struct GateEntry : EnemyEntry {
    nlohmann::json data = nlohmann::json::object();
    // Null (one log line) for a record without a kind or a position.
    static std::optional<GateEntry> fromJson(const nlohmann::json& j, const std::string& where);
};

struct GateTrigger {
    std::string section, triggerID;
    std::optional<std::string> prev;
    std::optional<double> fromLastSpawn;
    std::optional<int> enemyRemainder;
    std::vector<GateEntry> gates;
    long order = 0;
    bool isActive = false, triggered = false;
    std::shared_ptr<TriggerArea> area; // a collision trigger
};

class SummonGateManager : public CreatureManager {
public:
    static constexpr const char* kName = "SummonGateManager";
    explicit SummonGateManager(World& world);
    ~SummonGateManager() override;

    // In registration order (a replay visits them the same way).
    std::vector<Creatures::SummonGate*> gates;
    std::map<std::string, std::map<std::string, std::shared_ptr<GateTrigger>>> collisionTriggers, conditionTriggers;
    std::map<const GateTrigger*, platform::TimerHandle> conditionTimers;
    Creatures::SummonGate* addGate(const std::string& section, const std::string& name, double x, double y,
                                   std::optional<int> minLevel, std::optional<int> maxLevel,
                                   std::optional<int> minRelativeLV, std::optional<int> maxRelativeLV,
                                   const nlohmann::json& data);
    Creatures::SummonGate* addGate(const GateEntry& entry);
    // A gate record of the map table.
    Creatures::SummonGate* addGate(const nlohmann::ordered_json& record);
    void addTrigger(const nlohmann::ordered_json& record);
    void triggerGates(const std::vector<GateEntry>& list);
    void triggerCollisionGate(const std::string& section, const std::string& triggerID);
    void nextConditionTrigger();
    void removeGate(const platform::DisplayObject* group);
    Creatures::SummonGate* gateOf(const platform::DisplayObject* group) const;
    // Keys "section", "name", "isDead"; absent means every gate.
    int countGates(const nlohmann::json& query = nlohmann::json::object()) const;
    // The count "noGatesLeft" answers, asked directly with nothing built (the portals ask it
    // every few frames). `section` null: every section; `isDead` empty: dead and living alike.
    int gatesLeft(const std::string* section, std::optional<bool> isDead) const;
    // Paused, the manager answers none of its events.
    bool answers() const { return !listeners_.empty(); }

    void enterFrame(platform::FrameEvent& event) override;
    void pause() override;
    void resume() override;
    void removeAll() override;
    void removeAllTriggers();

    nlohmann::json probe() const;

protected:
    void forEachHeld(const std::function<void(Creature&)>& fn) override {
        auto list = gates;
        for (auto* g : list) fn(*g);
    }

private:
    bool dependencyMet(const GateTrigger& t) const;
    void fireCondition(const std::shared_ptr<GateTrigger>& t);
    void removeCollisionTrigger(const std::shared_ptr<GateTrigger>& t);
    void listen();
    void unlisten();
    int enemiesIn(const std::string& section) const;

    World& world_;
    std::vector<std::pair<std::string, int>> listeners_;
    std::map<const GateTrigger*, platform::TimerHandle> collisionTimers_;
    long nextOrder_ = 0;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

} // namespace Script::Game::Fields
