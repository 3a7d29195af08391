#pragma once
// Townspeople and the actors of story scenes: builds an NPC (a parted one for
// the kinds of the parted-NPC list) for each record a map or a story scene
// places, ticks the NPCs of the current section (all of them in story
// scenes), tints, holds and removes them, and answers "callNPCFunction".
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/EventBus.h"
#include "Script/Game/Fields/FieldManager.h"

namespace Script::Game::Creatures {
class NPC;
namespace Component {
class ColorModifier;
}
}

namespace Script::Game::Fields {

class World;

class NPCManager : public FieldManager {
public:
    static constexpr const char* kName = "NPCManager";
    explicit NPCManager(World& world);
    ~NPCManager() override;

    Creatures::NPC* addNPC(const std::string& name, const nlohmann::ordered_json& config);
    Creatures::NPC* addNPC(const std::string& name, const nlohmann::json& config);
    Creatures::NPC* getNPCByAlias(const std::string& alias) const;
    void removeNPC(const platform::DisplayObject* group);
    void removeAll() override;
    void setColorOverlay(double r, double g, double b, std::optional<double> a = std::nullopt) override;
    void setColorModifier(const std::shared_ptr<Creatures::Component::ColorModifier>& modifier);
    void setOnEvent(bool flag);
    void enterFrame(platform::FrameEvent& event) override;
    void pause() override;
    void resume() override;
    nlohmann::json callNPCFunction(nlohmann::json& event);
    nlohmann::json probe() const;

    // In the order they were added.
    std::vector<std::unique_ptr<Creatures::NPC>> npcs;
    bool isOnEvent = false;

    // The kind is parted (the parted-NPC list names it).
    static bool isParted(const std::string& name);

private:
    void tint(Creatures::NPC& npc);
    nlohmann::json call(Creatures::NPC& npc, const std::string& func, const nlohmann::json& params);
    World& world_;
    std::shared_ptr<Creatures::Component::ColorModifier> modifier_;
    int listener_ = 0, talkListener_ = 0;
};

} // namespace Script::Game::Fields
