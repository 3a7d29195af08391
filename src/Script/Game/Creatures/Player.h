#pragma once
// The hero: one creature made with the field and kept for the whole game
// scene. Its six handlers carry the combo, the contacts, the idles, the
// sprites and walking, the skills and the djinn; this class holds its life
// cycle, state names, damage and healing, input and pick-up, and its save
// record.
#include <deque>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/Physics.h"
#include "platform/Runtime.h"
#include "platform/Timers.h"
#include "Script/Game/Creature.h"
#include "Script/Game/Fields/Watched.h"
#include "Script/Game/Creatures/Players/PlayerDescriptor.h"

namespace Script::Game::Fields {
class ActionSensor;
class PickupItem;
}

namespace Script::Game::Creatures {

class Avatar;

namespace Players {
class AttackHandler;
class CollisionHandler;
class DjinnHandler;
class IdleHandler;
class SkillHandler;
class SpriteHandler;
class Stats;
}

class Player : public Creature {
public:
    using ojson = nlohmann::ordered_json;
    static constexpr const char* kName = "Player";
    static constexpr const char* SHADOW_IMAGE = "Image/Player/player-shadow.png";
    static constexpr const char* STATS_MODULE = "Image.Player.stats";
    static constexpr double ITEM_TEXT_DELAY = 200;    // ms between two pick-up texts
    static constexpr double INVULNERABLE_TIME = 3000; // ms after an over-damage
    // Names are typed in at most 8 characters; a saved one far longer is no name of ours.
    static constexpr size_t MAX_NAME_LENGTH = 32;

    explicit Player(Fields::World& world);
    ~Player() override;

    // ---- fields -----------------------------------------------------------------
    std::string camel;
    ojson lastPosition = ojson::object();
    Players::Stats* playerStats = nullptr; // the creature's stats, as the hero's
    std::unique_ptr<Players::AttackHandler> AttackHandler;
    std::unique_ptr<Players::CollisionHandler> CollisionHandler;
    std::unique_ptr<Players::IdleHandler> IdleHandler;
    std::unique_ptr<Players::SkillHandler> SkillHandler;
    std::unique_ptr<Players::SpriteHandler> SpriteHandler;
    std::unique_ptr<Players::DjinnHandler> DjinnHandler;
    Players::DescriptorTrackers trackers;
    double remainingHp = 0, remainingSp = 0;
    bool isDrawingWeapon = false;
    bool horizon = false;
    bool isPaused = false;
    bool isOnDungeon = false;
    Fields::Touching<Fields::PickupItem> takeItem;
    Fields::Watched<Fields::ActionSensor> actionIndicator;
    // The soul avatar joined to the hero (set and cleared by the avatar manager).
    Avatar* avatar = nullptr;
    struct ItemText {
        std::string text;
        bool isItem = false;
    };
    std::deque<ItemText> queueItemText;
    platform::TimerHandle timerItemText, drawWeaponTimer;
    // The HUD stick's angle as the hero last turned it (after an aimed attack).
    std::optional<double> stickAngle;

private:
    // Whether the shown sequence is the state's ("state-" and more), kept while the sequence and
    // the state asked by id stay: every foe asks whether he is dead each frame, and only a
    // sequence of that state has its heading read.
    struct StateAsked {
        platform::NameId sequence = 0, state = 0;
        bool headed = false, known = false;
    };
    mutable StateAsked stateAsked_;
    // The answer when the kept one does not settle it: out of line, so a kept "no" saves nothing.
    bool isStateAnew(platform::NameId state) const;

public:

    // ---- state and heading ------------------------------------------------------
    bool setState(const std::string& state, const StateConfig& config = {}) override;
    bool isState(std::string_view state) const override;
    // Its sequences carry a heading: the id's name is matched as above.
    bool isState(platform::NameId state) const override;
    // The sequence without its heading ("attack-1-upleft" gives "attack-1").
    std::string getState() const override;
    std::string sequenceName(const std::string& state) const;
    void setHeading(const std::string& heading) override;
    // The sprite heading alone; the state plays on and shows it at its next change.
    void setSpriteHeading(const std::string& heading);
    static std::optional<double> getAngle(const std::string& heading);
    void setStick(const std::string& heading, bool isHeadingLeft);
    void setScale(double scale);
    bool moveToTarget(double dx, double dy);
    void stopMove(bool unchanged = false, const std::string& state = "") override;
    void spriteEvent(const platform::SpriteEvent& event) override;
    std::optional<std::pair<double, int>> attackFrameAt(const std::string& sequence,
                                                        const Creatures::SequenceEntries* entries, int frame) override;
    void collision(const platform::ContactEvent& event);
    void slashEffect(const std::string& sequence, const Players::SlashRecord& config);
    void setEnableCombo(bool flag);
    // The combo step whose animation plays; 0 while no chain runs.
    std::optional<int> attackHandlerCurrent() const override;

    // ---- life cycle ---------------------------------------------------------------
    using Creature::show;
    void show(double x, double y);
    void teleport(const std::string& portal, const std::string& portalID, double x, double y);
    // Puts the hero (group, steering position and bodies) at a field point at once.
    void placeAt(double x, double y);
    void updateMapPosition();
    void onClearMap();
    void restartStats();
    // Writes and reads the key "Player" of a save slot.
    void save(ojson& savedState) const;
    void load(const ojson& loadedState);
    void newGame();
    void enterFrame(platform::FrameEvent& event);
    void pause() override;
    void resume() override;

    // ---- damage and healing ---------------------------------------------------------
    bool getHit(double point, const BuffRecord* buff = nullptr, const HitConfig* config = nullptr) override;
    void onOverDamage() override;
    void hitInfo(double point, bool isCritical) override;
    void updateStats(const nlohmann::json& data) override;
    bool isFullHP() const;
    bool isFullSP() const;
    void updateHUD() override;
    double getMinimumSummonCost() const;
    bool upgradeSkill(const std::string& name);

    // ---- scripted movement -------------------------------------------------------------
    void runOnEvent(double tx, double ty, std::function<void()> onArrive) override;
    void dragOnEvent(double tx, double ty, std::function<void()> onArrive, std::optional<double> speed = {}) override;
    void setOnEvent(bool flag) override;
    void changeSprite(const std::string& type) override;

    // ---- input, actions and pick-up --------------------------------------------------------
    void movePlayer(const nlohmann::json& event);
    void playerAction(const nlohmann::json& event);
    void cancelAttack();
    void playerConversation(const nlohmann::json& event);
    bool summonDjinn(nlohmann::json& event);
    bool isEnableToAction() const;
    bool isEnableToSummon() const;
    bool suckOrbs(bool isStart, const std::string& hasAnimated = "");
    void drawWeapon();
    // From the draw's start to its end the field's frame loop stays stopped.
    bool isHoldingForDraw() const { return (drawWeaponTimer && !drawWeaponTimer->done()) || isDrawingWeapon; }
    void getItem(Fields::PickupItem* specific = nullptr);
    void checkNextItem();
    void clearTakenItemText();
    void bagFull();

    // ---- for the handlers, the field and the probe -------------------------------------------
    std::shared_ptr<const Players::PlayerDescriptor> descriptor() const { return descriptor_; }
    void wearSprite(const std::shared_ptr<platform::Sprite>& sprite,
                    const std::shared_ptr<const Players::PlayerDescriptor>& descriptor, const std::string& imagePath);
    double spriteHeight() const;
    // The stick has been moved since the last map or section change.
    bool stickEverMoved() const { return stickMoved_; }
    nlohmann::json probe() const;
    // The shadow's dynamic body and the hit body (null before the first show).
    platform::Body* shadowBody() const { return shadowBody_.get(); }
    platform::Body* hitBody() const { return hitBody_.get(); }

private:
    // The hero steps by the frame event only; the creature's step by time stays out of reach.
    using Creature::enterFrame;
    Player(Fields::World& world, std::unique_ptr<Players::Stats> stats);
    void listen();
    void unlisten();
    void showNextItemText();
    void finishDrawWeapon();
    void fill();
    bool tutorialState(const char* id) const;
    void setLastPosition(double x, double y, const std::optional<std::string>& portal,
                         const std::optional<std::string>& portalID);

    std::shared_ptr<const Players::PlayerDescriptor> descriptor_;
    platform::BodyPtr shadowBody_, hitBody_;
    bool holdDrawFrame_ = false;
    std::vector<std::pair<std::string, int>> listeners_;
    bool stickMoved_ = false;
    // The records of every hit and kill, kept with their room: the HUD's, and a hit's score and combo's end.
    nlohmann::json hudBars_, hudPoints_, hitScore_, comboEnd_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

} // namespace Script::Game::Creatures
