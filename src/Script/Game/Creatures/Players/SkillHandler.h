#pragma once
// The hero's twelve skills: their levels (bought with ability points, unlocked
// by the hero's level and by each other), the SP and checks of a use, the
// stats bonuses of learnt skills, and the overlay sprite that stands in for
// the hero while a skill plays. The moves themselves live in the
// SkillHandler*.cpp files beside this one, one per family.
//
// Everything a running skill starts (transitions, timers, effects, the
// mirage copies) is recorded here: paused and resumed with the hero and
// cancelled when the skill ends, so nothing fires after it.
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/Display.h"
#include "platform/Timers.h"
#include "platform/Transitions.h"
#include "Script/Game/Creatures/Players/PlayerDescriptor.h"
#include "Script/Game/Creatures/Players/SkillDescriptor.h"

namespace Script::Game {
class Creature;
}
namespace Script::Game::Creatures {
class Player;
}
namespace Script::Game::Creatures::Component {
class DisplayEffect;
}
namespace Text {
struct SkillRow;
}

namespace Script::Game::Creatures::Players {

class SkillHandler {
public:
    using ojson = nlohmann::ordered_json;

    static constexpr std::array<const char*, 5> DAMAGING_SKILL_STATE = {"x-slash", "moon-blade", "open-wound",
                                                                        "sword-dance", "fatal-dagger"};
    static constexpr double FATAL_DAGGER_SWARM_MUL = 1.0 / 7.0;
    static constexpr double DASH_SPEED = 2;            // ms of dash per unit of distance
    static constexpr double SLASH_EFFECT_DISTANCE = 10;
    static constexpr double BLEED_DURATION = 5000;
    static constexpr double BLEED_PROJECTILE_SPEED = 100, BLEED_PROJECTILE_RANGE = 100;
    static constexpr double SWORD_DANCE_RADIUS = 220;
    // The hop of a fatal dagger without a target: 240 units/s for 100 ms (24 units).
    static constexpr double FATAL_HOP_SPEED = 240, FATAL_HOP_TIME = 100;
    static const char* dashOppositeHeading(const std::string& heading);

    explicit SkillHandler(Player& player);
    ~SkillHandler();
    SkillHandler(const SkillHandler&) = delete;
    SkillHandler& operator=(const SkillHandler&) = delete;

    // ---- levels and points ---------------------------------------------------------
    void save(ojson& record) const;
    // Unknown ids, mistyped and out-of-range levels are logged and dropped or clamped.
    void load(const ojson& record);
    // The unlock pass.
    void update(Player& player);
    bool upgrade(Player& player, const std::string& name);
    // The ability points to give back: only the levels that were bought.
    int resetAllSkill(Player& player);
    int getLevel(const std::string& name) const;
    std::optional<double> getSpCost(const std::string& name) const;
    int getMinApCost() const;
    double getCooldownTime(const std::string& name) const;
    void updateSkillStats(Player& player, const std::string& name);
    void updateSkillHUD(const std::string& name, int level);

    // ---- use and the running skill ----------------------------------------------------
    bool use(const std::string& name);
    void execute(Player& player, const std::string& name);
    void setState(const std::string& sequence, const std::string& heading);
    void afterSkill(Player& player);
    bool isOnSkill() const;
    std::optional<std::string> getSkillName() const;
    Creature* getPinpointTarget() const;
    std::string getSpriteSequence() const;
    static bool isDamagingSkillState(const std::string& name);
    void showOpenSkillEffect(Player& player);
    void disposeEffect(Player& player);
    void pause();
    void resume();
    void cancel() {}
    void hideSkillSprite();

    // ---- the moves (SkillHandler*.cpp) ----------------------------------------------------
    void spriteEvent(const platform::SpriteEvent& event);
    // Pre-collision during a dash: false disables the contact.
    bool preCollision(const std::string& otherType, Creature* other);
    std::vector<Creature*> findTargets(Creature& object, double radius) const;
    Creature* getNextTarget(Creature& object, double radius, Creature* lastTarget, Creature* previousTarget) const;
    static Creature* creatureOf(int id);

    nlohmann::json probe() const;

    // The fatal dagger's persistent mark on a victim.
    bool hasDaggerMark(Creature& victim) const;
    void putDaggerMark(Creature& victim);
    void removeDaggerMark(Creature& victim);

    // ---- state --------------------------------------------------------------------------
    struct ExecutedSkill {
        std::string name, heading;
        bool isHeadingLeft = true;
        bool isAutoTarget = false;
        std::vector<int> enemies; // ids of the creatures a dash went through
        bool collided = false;
    };
    std::map<std::string, int> skills; // id -> level (-1 locked, 0 unlocked, 1.. learnt)
    std::shared_ptr<platform::Sprite> sprite;
    std::shared_ptr<const SkillDescriptor> sheet;
    std::optional<ExecutedSkill> executedSkill;
    std::map<std::string, platform::TransitionHandle> trans;
    std::map<std::string, platform::TimerHandle> timers;
    std::map<std::string, std::shared_ptr<Component::DisplayEffect>> effect;
    std::vector<std::shared_ptr<platform::DisplayObject>> copy; // the mirage copies
    // Chain-slice, sword-dance and fatal-dagger.
    // Creature ids (0 for none): a target may be gone by the next step.
    int lastTarget = 0, previousTarget = 0, chainPinpointTarget = 0;
    int chainCount = 0, chainCounter = 0, lastStep = 0;
    double startChainX = 0, startChainY = 0, chainSpriteX = 0, chainSpriteY = 0, chainX = 0, chainY = 0;
    std::string chainSequenceName;
    bool lastChainHeading = false;
    int swordLoop = 0;
    bool evenOddToggle = false;
    // Hits made by the skills, counted for the probe.
    int strikes = 0;

private:
    const Text::SkillRow* row(const std::string& name) const;
    int levelOf(const std::string& name) const;
    std::optional<double> rowValue(const std::string& name, const char* value) const;
    // Named tween and timer of the running skill; an older one of the same name is cancelled.
    platform::TransitionHandle tween(const std::string& name, const platform::DisplayPtr& target,
                                     platform::PropertyTargets to, double time, double delay = 0,
                                     const std::string& easing = "linear",
                                     std::function<void(platform::DisplayObject*)> done = nullptr);
    platform::TransitionHandle tweenFrom(const std::string& name, const platform::DisplayPtr& target,
                                         platform::PropertyTargets from, double time, double delay = 0,
                                         const std::string& easing = "linear",
                                         std::function<void(platform::DisplayObject*)> done = nullptr);
    void startTimer(const std::string& name, double delay, std::function<void()> fn);
    // Records a transition under its name (cancelling an older one), paused while the skill is.
    platform::TransitionHandle own(const std::string& name, platform::TransitionHandle h);
    void cancelTransitions();
    void cancelOwned();
    // The sprite shows entry `frame` of its sequence now (not its start or end).
    static bool atEntry(const platform::SpriteEvent& e, int frame) { return e.phase == "next" && e.frame == frame; }
    void removeEffect(const std::string& name);
    void removeCopies();
    void setShadowAlpha(double a);
    std::shared_ptr<Component::DisplayEffect> showZared(const std::string& sequence, double x, double y,
                                                        platform::BlendMode blend, double xScale = 1,
                                                        const std::string& storeAs = "");
    // The unit vector of the skill's heading and facing.
    std::pair<double, double> skillDirection() const;

    // Shared steps, then the move of the sequence.
    void lungeAndHit(const platform::SpriteEvent& event);
    void dashMove(const platform::SpriteEvent& event);
    void openWoundMove(const platform::SpriteEvent& event);
    void xSlashMove(const platform::SpriteEvent& event);
    void moonBladeMove(const platform::SpriteEvent& event);
    void mirageMove(const platform::SpriteEvent& event);
    void makeMirage(int i);
    void chainMove(const platform::SpriteEvent& event);
    void nextChainStep();
    void swordMove(const platform::SpriteEvent& event);
    void nextSwordRound();
    void swordStrike();
    void fatalMove(const platform::SpriteEvent& event);

    // Attaches or removes the dash's pre-collision listener on the hero's bodies.
    void setDashListener(bool on);

    Player& player_;
    std::map<std::string, int> freeLevels_; // levels the new game gave, not bought
    std::map<int, std::weak_ptr<Component::DisplayEffect>> daggerMarks_; // victim id -> mark
    DescriptorTrackers trackers_;
    bool overlayMarked_ = false;
    bool paused_ = false;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

} // namespace Script::Game::Creatures::Players
