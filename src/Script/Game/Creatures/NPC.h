#pragma once
// Every non-fighting character: townspeople, shopkeepers, quest givers and
// the actors of story scenes. An NPC carries an action sensor (the "talk" or
// "shop" balloon the hero walks into), decides what a talk opens (a story
// event, a shop, a mini-game, a quest or its plain dialog), shows its quest
// mark, and returns to its default facing after a conversation. Its kind's
// behaviour object drives anything more.
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/Physics.h"
#include "Script/Game/Creature.h"
#include "Script/Game/Fields/ActionSensor.h"
#include "Script/Game/Fields/Sorter.h"
#include "Script/Tools/StateMachine.h"

namespace Script::Game::Creatures {

namespace NPCs {
class DefaultState;
}

class NPC;

struct NPCAssets {
    std::string shadow, sprite, sheet, stats;
};

// The NPC's action sensor: an invisible circle at its feet.
class NPCSensor : public Fields::FieldDisplay<platform::Circle>, public Fields::ActionSensor {
public:
    NPC* npc = nullptr;
    std::string state = "talk";
    double offsetX = 15;
    std::string sensorState() const override { return state; }
    std::string sensorId() const override;
    bool isActive() override;
    Fields::IndicatorPosition getPosition() const override;
    void action(Creature& player) override;
};

class NPC : public Creature {
public:
    using Machine = Tools::StateMachine<NPC>;
    static constexpr double COLLISION_RADIUS = 50;
    static constexpr int COUNTER_START = 100;
    // Numbers the NPCs' physics group indices; the manager resets it with the map.
    static int counter;

    static NPCAssets getData(const std::string& name);
    // The kind has a sprite descriptor of its own (else a stand-in takes its place).
    static bool hasDescriptor(const std::string& name);

    NPC(const std::string& name, Fields::World& world);
    // With the assets a subclass chose; `drawn` names the physics records.
    NPC(const std::string& name, const NPCAssets& assets, Fields::World& world, const std::string& drawn);
    ~NPC() override;

    using Creature::enterFrame;
    using Creature::show;
    using Creature::staticEnterFrame;

    // ---- life ---------------------------------------------------------------
    virtual void show(const nlohmann::json& config);
    void insertTo(platform::Group& layer) override;
    void pause() override;
    void resume() override;
    void remove() override;

    // ---- talking --------------------------------------------------------------
    // `canBeFlipped` absent is true.
    virtual void talk(const std::string& talkWith, double posX, double posY,
                      std::optional<bool> canBeFlipped = std::nullopt);
    virtual void afterTalk();
    void updateQuestMark(const std::optional<std::string>& mark);
    void hideQuestMark();
    void placeQuestMark();

    // ---- frame ----------------------------------------------------------------
    void enterFrame(const platform::FrameEvent& event);
    void staticEnterFrame(const platform::FrameEvent& event);
    void spriteEvent(const platform::SpriteEvent& event) override;

    // ---- fields ---------------------------------------------------------------
    std::string alias;
    std::optional<std::string> section;
    std::optional<std::string> eventTrigger;
    std::string flip = "return";
    // The default facing ("right" or another word) and body side ("front" or "back").
    std::string defaultHeads[2] = {"right", "front"};
    std::shared_ptr<Component::DisplayEffect> questMark;
    std::optional<std::string> questMarkName;
    std::shared_ptr<NPCSensor> actionSensor;
    platform::BodyPtr sensorBody, shadowBody, hitBody;
    std::unique_ptr<NPCs::DefaultState> states;
    std::unique_ptr<Machine> fsm;
    int groupIndex = 0;
    // The alias the last talk used (quests and djinn cheats may swap it).
    std::string talkingAs;

    // The indicator state the alias gives: "shop" for a shopkeeper, else "talk".
    static std::string sensorStateOf(const std::string& alias);
    // The balloon point; parted NPCs measure their parts instead of the sprite.
    virtual Fields::IndicatorPosition balloonPoint() const;
    // The head as drawn, in content units (empty while nothing is drawn): the top of the
    // figure's frame; parted NPCs measure their head parts.
    virtual platform::Bounds headDrawnAt() const;
    void faceDefault();
    // The kind's own per-frame drawing (the parted NPC's bob), in both frame paths.
    virtual void drawStep() {}

protected:
    void placeSensor();
    // The alias a talk goes out under (djinn cheats and Hethie's stand-in).
    std::string aliasInUse() const;
    void questTalk(const std::string& talkWith, const std::string& speaker);
    void openDialog(const std::string& speaker, const std::string& partner, std::optional<nlohmann::json> content,
                    std::function<void(std::optional<int>)> sentinel);
    bool listening_ = false;
    bool removedNpc_ = false;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

} // namespace Script::Game::Creatures
