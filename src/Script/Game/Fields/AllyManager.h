#pragma once
// The party and the allies on the field: the roster of joined allies, the
// allies shown on the current map (dead ones included), their placing at
// every map load and section change, their revival between sections, their
// levels, the switch between fighting and standing by, and the calls
// addressed to allies by scene event.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "Script/Game/Creatures/Ally.h"
#include "Script/Game/Fields/CreatureManager.h"
#include "Script/Game/Fields/World.h"

namespace Script::Game::Fields {

struct AllyParams {
    std::optional<double> x, y;
    std::optional<int> level;
    std::optional<double> mirageDuration;
    std::optional<bool> isHeadingLeft;
    nlohmann::json stats;
    // {x, y, level, mirageDuration, isHeadingLeft, stats}; a field of the wrong kind is left out.
    static AllyParams fromJson(const nlohmann::json& j);
};

struct ResetData {
    std::optional<bool> isActive, isOnSection;
};

class AllyManager : public CreatureManager {
public:
    using Ally = Creatures::Ally;
    using AllyPtr = std::shared_ptr<Ally>;
    static constexpr const char* kName = "AllyManager";

    explicit AllyManager(World& world);
    ~AllyManager() override;

    // On the field, dead ones too, in the order they were added.
    std::vector<AllyPtr> allies;
    // The party roster; an ally may be in it without being on the field.
    std::vector<AllyPtr> joined;
    bool isOnSummon = false;

    Ally* allyOf(const platform::DisplayObject* group) const;
    Ally* loadAlly(const std::string& name);
    Ally* joinAlly(const std::string& name);
    // Puts a roster ally on the field; one already there is placed again, never added twice.
    void addAlly(Ally& ally, const AllyParams& params = {});
    Ally* getJoinedAlly(const std::string& name) const;
    std::vector<AllyPtr> removeJoinedAlly(const std::string& name);
    void addJoinedAlly(const AllyPtr& ally);
    void removeAlly(const platform::DisplayObject* group);
    void resetAlly(const ResetData& data = {});
    void reviveAlly();
    // The revive item: every dead ally but the mirage copies starts its revival; how many did.
    int reviveDead();
    void killMirage();
    // The hero's mirage skill: a copy joined as "mirage" and shown with the given values.
    Ally* addMirage(const nlohmann::json& params);
    void setScale(double scale);
    void setOnSummon(bool flag);
    void setColorModifier(const std::shared_ptr<Creatures::Component::ColorModifier>& modifier) override;
    void switchAllyMode(const nlohmann::json& event);
    void addAllyLevel(int level);
    nlohmann::json callAllyFunction(const nlohmann::json& event);

    void enterFrame(platform::FrameEvent& event) override;
    void pause() override;
    void resume() override;
    void removeAll() override;

    std::vector<Creature*> creatures() const;
    // The same, appended to a list the caller keeps.
    void creaturesInto(std::vector<Creature*>& out) const;
    nlohmann::json probe() const;

protected:
    void forEachHeld(const std::function<void(Creature&)>& fn) override;

private:
    AllyPtr owned(const Ally& ally) const;
    AllyPtr build(const std::string& name);
    void park(const AllyPtr& ally);
    void dropParked();
    void switchOne(Ally& ally, bool fight);
    std::pair<double, double> playerPosition() const;
    int playerLevel() const;
    void listen();
    void unlisten();

    World& world_;
    // The class pool: one parked ally per name.
    std::map<std::string, AllyPtr> parked_;
    std::vector<std::pair<std::string, int>> listeners_;
    int joinListener_ = 0, testListener_ = 0;
};

} // namespace Script::Game::Fields
