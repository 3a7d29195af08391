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
#include "Script/Game/Fields/CreatureManager.h"

namespace Script::Game::Creatures {
class NPC;
namespace Component {
class ColorModifier;
}
}

namespace Script::Game::Fields {

class World;

class NPCManager : public CreatureManager {
public:
    static constexpr const char* kName = "NPCManager";
    explicit NPCManager(World& world);
    ~NPCManager() override;

    Creatures::NPC* addNPC(const std::string& name, const nlohmann::ordered_json& config);
    Creatures::NPC* addNPC(const std::string& name, const nlohmann::json& config);
    Creatures::NPC* getNPCByAlias(const std::string& alias) const;
    void removeNPC(const platform::DisplayObject* group);
    void removeAll() override;
    void setColorModifier(const std::shared_ptr<Creatures::Component::ColorModifier>& modifier) override;
    void enterFrame(platform::FrameEvent& event) override;
    void pause() override;
    void resume() override;
    nlohmann::json callNPCFunction(nlohmann::json& event);
    nlohmann::json probe() const;

    // In the order they were added.
    std::vector<std::unique_ptr<Creatures::NPC>> npcs;

    // The kind is parted (the parted-NPC list names it).
    static bool isParted(const std::string& name);
    // A kind a map may place: its own descriptor, or parts of the townspeople.
    static bool isKnownKind(const std::string& name);

protected:
    void forEachHeld(const std::function<void(Creature&)>& fn) override;

private:
    void tint(Creatures::NPC& npc);
    nlohmann::json call(Creatures::NPC& npc, const std::string& func, const nlohmann::json& params);
    World& world_;
    int listener_ = 0, talkListener_ = 0;
};

} // namespace Script::Game::Fields
