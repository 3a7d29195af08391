#pragma once
// The field's world: what the field itself knows (layers, scene kind, day
// period, sounds, tables, words) it answers; for each neighbour it forwards
// to the neighbour's slot, and while a slot is empty it gives the least
// answer that neighbour allows, logging once the first time it is asked.
#include <memory>
#include <string>

#include "Script/Game/Fields/World.h"

namespace Script::Game {
class Field;
}

namespace Script::Game::Fields {

// What the field does for a story event (FieldStage.cpp).
std::unique_ptr<StageSide> makeFieldStage(Field& field);

class FieldWorld final : public World {
public:
    explicit FieldWorld(Field& field);
    ~FieldWorld() override;
    FieldWorld(const FieldWorld&) = delete;
    FieldWorld& operator=(const FieldWorld&) = delete;

    // ---- slots: a neighbour fills its own when it is made, empties it when it goes
    Creature* playerSlot = nullptr;
    HudSide* hudSlot = nullptr;
    DjinnSide* djinnSlot = nullptr;
    CreatureManagersSide* managersSlot = nullptr;
    SparkSide* sparkSlot = nullptr;

    // ---- World -----------------------------------------------------------------
    Creature* player() const override;
    SceneKind sceneKind() const override;
    bool isNight() const override;
    void playSound(const std::string& name) override;
    void stopSound(const std::string& name) override;
    std::string words(const std::string& key) const override;
    nlohmann::json itemRow(const std::string& itemName) const override;
    std::pair<std::string, std::string> enemyNames(const std::string& kind) const override;
    HudSide& hud() override;
    DjinnSide& djinn() override;
    CreatureManagersSide& creatureManagers() override;
    SparkSide& sparks() override;
    BattleSide& battle() override;
    StageSide& stage() override;

    // ---- FieldLayers, from the field ---------------------------------------------
    platform::Group* layer(const std::string& name) override;
    void somethingAdded(const std::string& mode, const platform::DisplayPtr& object) override;
    std::string noonOrNightPeriod() const override;
    bool hasStarted(const std::string& eventName) const override;
    bool questIn(const std::string& quest, const std::string& set) const override;

    // One line in the log the first time a missing neighbour is asked `what`.
    static void absent(const char* neighbour, const char* what);

private:
    struct Least;
    struct Battle;
    Field& field_;
    std::unique_ptr<Least> least_;
    std::unique_ptr<Battle> battle_;
    std::unique_ptr<StageSide> stage_;
};

} // namespace Script::Game::Fields
