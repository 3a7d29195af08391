#pragma once
// The base of every actor on the field: a steering agent with an animated
// sprite built from its creature descriptor, a shadow, an invisible body
// image, stats, a status container, live projectiles, display effects and a
// colour stack. A creature's state is the name of its sprite's sequence.
// Subclasses attach physics bodies and behaviour objects.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/Display.h"
#include "platform/NameId.h"
#include "platform/Timers.h"
#include "Script/Boid/Boid.h"
#include "Script/Game/Creatures/Component/Stats.h"
#include "Script/Game/Creatures/CreatureDescriptor.h"
#include "Script/Game/Creatures/HitConfig.h"
#include "Script/Game/Fields/World.h"

namespace Script::Game::Creatures::Component {
class Status;
class ColorModifier;
class ColorStack;
class DisplayEffect;
struct EffectConfig;
class Projectile;
}

namespace Script::Game {

namespace Steering = ::Script::Boid;
using Creatures::BuffRecord;
using Creatures::HitConfig;

// The pending follow-up of a state: when `before` shows its last frame.
struct NextState {
    std::string before;
    std::optional<std::string> after;
    bool stop = false;
    std::function<void()> sentinel;
};

// One throw of a state's aim list: the aim is taken at `targetFrame`.
struct AimEntry {
    int throwFrame = 0;
    int targetFrame = 0;
    std::optional<Steering::Vector> targetPosition;
};

struct ShowConfig {
    std::optional<double> x, y;
    std::string state = "idle";
};

struct StateConfig {
    std::optional<double> x, y; // sprite offset; default the descriptor's
    std::optional<int> frame;   // start frame
};

class Creature : public Steering::Boid {
public:
    static constexpr double KNOCKDOWN_LIMIT = 0.5;
    static constexpr double HIT_TINTDURATION = 240;
    static constexpr platform::Color HIT_TINTCOLOR_NOON{1, 0.4, 0.4, 1};
    static constexpr platform::Color HIT_TINTCOLOR_NIGHT{0.8, 0.3, 0.3, 1};
    static constexpr double SPRITE_SCALE = 0.67;

    // Paths are files of the asset folder; the two modules are loaded by name.
    // A subclass that made its own stats passes them in `ownStats`. The world
    // is the field's (a fake one in tests) and outlives the creature.
    Creature(Fields::World& world, const std::string& shadowPath, const std::string& spritePath, const std::string& sheetModule,
             const std::string& statsModule, bool withoutSprite = false,
             std::unique_ptr<Creatures::Component::Stats> ownStats = nullptr);
    ~Creature() override;

    // ---- what a frame reads -----------------------------------------------
    // Next to the agent's lines: the frame step and the sprite's events read
    // these and little else of the creature. A sprite event asks only whether
    // a follow-up waits, and the answer lies at the end of `nextState`, so it
    // leads and its flag shares a line with the rest.
    std::optional<NextState> nextState;
    std::unique_ptr<Creatures::Component::Stats> stats;
    // Then what the frame step reads of the creature itself, in two lines.
    std::shared_ptr<Creatures::Component::Status> status;
    std::shared_ptr<Steering::BoidGroup> body; // invisible; follows the group
    std::function<void()> onTarget;
    std::map<platform::DisplayObject*, std::shared_ptr<Creatures::Component::Projectile>> projectiles;
    std::shared_ptr<const Creatures::CreatureDescriptor> sheet;
    Creature* selectedTarget = nullptr;
    std::shared_ptr<platform::Sprite> sprite;
    bool dead = false;
    bool persistHeading = false;
    bool isOnEvent = false, isOnSummon = false;
    bool isSequenceEnded = false;
    std::optional<std::vector<AimEntry>> targetData;

    // ---- identity and placement -------------------------------------------
    std::string name = "creature";
    // Scene events carry creatures by this id ("source", "target"); a
    // creature that is gone is never found again.
    const int id;
    static Creature* byId(int id);
    // Everything beyond the creature itself: the player, the scene kind, the
    // period, sounds, layers, the HUD and the managers.
    Fields::World& world;
    std::string getType() const { return group ? group->type : ""; }
    // Sets the type of the group and the body image, and the stand-in colour.
    void setType(const std::string& type, const std::string& standInKind = "");
    void setPosition(double x, double y);
    double getX() const { return group ? group->x : 0; }
    double getY() const { return group ? group->y : 0; }
    bool willRemoved(std::optional<bool> flag = std::nullopt);
    void setTarget(double x, double y) { targetX = x; targetY = y; }
    virtual void insertTo(platform::Group& layer);

    // ---- life ---------------------------------------------------------------
    // Expires with the creature: what holds it without owning it watches this.
    std::weak_ptr<const int> lifeToken() const { return life_; }
    virtual void show(const ShowConfig& config = {});
    virtual void hide();
    void pause() override;
    void resume() override;
    void dispose() override;
    void remove() override;
    virtual void removeBody();
    virtual void setOnEvent(bool flag);
    virtual void setOnSummon(bool flag);
    virtual bool isDead(std::optional<bool> flag = std::nullopt);

    // ---- states and sprite events -------------------------------------------
    // A view, not a string: it is asked many times a frame with literal names.
    virtual bool isState(std::string_view stateName) const;
    // The same for a name made an id (platform::names), as a frame asks it.
    virtual bool isState(platform::NameId state) const;
    // Whether `sequence` is "<state>-<heads>", the form heading creatures name their sequences in.
    static bool isHeadedSequence(std::string_view sequence, std::string_view state, std::string_view heads);
    virtual bool setState(const std::string& stateName, const StateConfig& config = {});
    virtual std::string getState() const;
    // A state from the kind's sheet of scene poses: it plays as its own sequence (its frames,
    // time and loop count), and the state's name is the pose's.
    bool isScenePose(const std::string& stateName) const { return scenePoses_.count(stateName) > 0; }
    void setStateAfterFinish(const std::string& before, std::optional<std::string> after,
                             std::function<void()> sentinel = nullptr);
    void cancelStateAfterFinish() { nextState.reset(); }
    virtual void spriteEvent(const platform::SpriteEvent& event);
    std::function<void(const platform::SpriteEvent&)> createSpriteListener();
    // The attack entry firing now and the entry whose box applies; the
    // player's descriptor overrides this with its per-pass trackers.
    // `entries` are the sheet's for the sequence (none when it has no entries).
    virtual std::optional<std::pair<double, int>> attackFrameAt(const std::string& sequence,
                                                                const Creatures::SequenceEntries* entries, int frame);

    // ---- heading and movement -----------------------------------------------
    virtual void headingLeft();
    virtual void headingRight();
    // Draws the heading it has: mirrored when going right (isHeadingLeft), as the art faces left.
    void showHeading();
    void setMoveHeading() override;
    virtual void setHeading(const std::string&) {}
    virtual void thrownAway(double fromX, double fromY, std::optional<double> dashVal);
    virtual void stopMove(bool unchanged = false, const std::string& state = "");
    virtual void walkOnEvent(double tx, double ty, std::function<void()> onTarget, std::optional<double> speed = {},
                             const std::string& state = "");
    virtual void runOnEvent(double tx, double ty, std::function<void()> onTarget);
    virtual void dragOnEvent(double tx, double ty, std::function<void()> onTarget, std::optional<double> speed = {});
    const Steering::Boid* avoidanceExempt() const override;

    // ---- frame step ---------------------------------------------------------
    virtual void enterFrame(double timeMs);
    virtual void staticEnterFrame(double timeMs);

    // ---- hits and damage ----------------------------------------------------
    virtual bool getHit(double point, const BuffRecord* buff = nullptr, const HitConfig* config = nullptr);
    void initializeDamageHistory();
    virtual void onOverDamage() {}
    virtual void hitInfo(double point, bool isCritical);
    // The pop-up of a hit taken, of the kind given, over this creature.
    void showHitPoint(const char* kind, double point) const;
    virtual void updateHUD() {}
    virtual void updateStats(const nlohmann::json& data);
    virtual std::optional<BuffRecord> inflictBuff();
    // The step of this creature's weapon combo (1 to 4, 0 while none runs);
    // none for a creature without a combo.
    virtual std::optional<int> attackHandlerCurrent() const { return std::nullopt; }

    // ---- statuses (through the status container) ------------------------------
    nlohmann::json setStatus(const std::string& statusName, const nlohmann::json& params = {});
    void removeStatus(const std::string& statusName);

    // ---- projectiles and effects ----------------------------------------------
    // Without a throw point the projectile is only recorded; the caller shows it.
    std::shared_ptr<Creatures::Component::Projectile> shoot(const std::string& projectileName,
                                                            std::optional<platform::Point> throwPoint,
                                                            const nlohmann::json& config, bool isCritical);
    void removeProjectile(Creatures::Component::Projectile& projectile);
    // A live projectile by the key that "checkProjectileCollision" carries.
    std::shared_ptr<Creatures::Component::Projectile> projectileByKey(uintptr_t key) const;
    std::shared_ptr<Creatures::Component::DisplayEffect> displayEffect(const std::string& effectName,
                                                                       const Creatures::Component::EffectConfig& config);
    std::shared_ptr<Creatures::Component::DisplayEffect> displayEffect(const std::string& effectName);
    void removeEffect(Creatures::Component::DisplayEffect& effect);
    // The effects it shows, for the probe: name, sequence, visible.
    nlohmann::json effectsProbe() const;

    // ---- colours --------------------------------------------------------------
    const Creatures::Component::ColorModifier& getColorStackTop() const;
    void setColorModifier(const std::shared_ptr<Creatures::Component::ColorModifier>& modifier);
    void removeColorModifier(const std::string& modifierName);
    std::unique_ptr<Creatures::Component::ColorStack> colorStack;
    platform::Color overlay{1, 1, 1, 1};
    virtual void setColorOverlay(double r, double g, double b, double a);
    // Applies a colour to sprite and shadow; a missing alpha keeps the overlay's.
    void setColor(const platform::Color& rgba, bool hasAlpha = true);

    // ---- sprite ---------------------------------------------------------------
    void loadSprite();
    void removeSprite();
    virtual void changeSprite(const std::string&) {}
    // Half the sprite's drawn height (the aim point of throws at this creature).
    double spriteHalfHeight() const;

    // ---- fields -----------------------------------------------------------
    std::string spritePath, shadowPath;
    std::shared_ptr<platform::DisplayObject> shadow;
    std::shared_ptr<platform::Group> animated;
    std::shared_ptr<platform::DisplayObject> facingMark; // stand-in art only
    platform::TimerHandle invulTimer, damageTimer;
    std::optional<std::vector<double>> damageHistory;
    bool noOverlay = false;
    bool maxEva = false; // set while dashing: enemy hits skip the creature
    // Resizeable dungeon bosses (set by the enemy subclass).
    bool isDungeonBoss = false, resizeable = false;
    double bossSize = 1;
    // This creature's active attack box, set on its attack entries; the hit
    // checker reads it right after "checkBoundaryCollision".
    std::optional<Creatures::Box> attackBoundary;
    // The player's auto-target box, set by its combo before it asks for a target.
    std::optional<Creatures::Box> autoTargetBoundary;
    std::function<void(const platform::SpriteEvent&)> spriteListener;
    double shadowWidth = 0, shadowHeight = 0;

    std::map<platform::DisplayObject*, std::shared_ptr<Creatures::Component::DisplayEffect>> effects;

    // ---- hooks of the status container and colour stack, until those
    // components are attached ---------------------------------------------------
    virtual double statusDamageModifier(double damage, bool percentage);
    virtual void statusReset(bool partial);
    virtual bool statusIsParalyzed() const;
    virtual void statusPause();
    virtual void statusResume();
    // The hit tint: a colour entry named "hit" of the type "Status".
    virtual void applyHitTint();
    // Launches a projectile from a throw record.
    virtual void shootThrow(const Creatures::ThrowRecord& record, const nlohmann::json& config, bool isCritical);

protected:
    void initializeBoidVariables();
    void arrivalCheck();
    void followBodyImage();
    void applyStateOffsets(const std::string& stateName, const StateConfig& config);
    void rebuildAimList(const std::string& stateName);
    void takeAims(int frame);
    void throwAt(const std::string& sequence, const Creatures::SequenceEntries* entries, int frame);
    void createDisplay();
    void standInFacingMark();
    std::string defaultSequence() const;

    void flipEffects();
    // The field's player is held by a story event (it may turn persistent headings).
    bool playerOnEvent() const;
    bool withoutSprite_ = false;
    std::shared_ptr<int> life_ = std::make_shared<int>(0); // effects release only to a live holder
    bool removed_ = false;
    std::string standInKind_ = "enemy";

    // Joins a sheet of scene poses (its module and picture) to the sprite's sheet, last: a kind
    // drawn another way (built from parts) wears the poses of its own name.
    void wearScenePoses(const std::string& posesModule, const std::string& posesImage);

private:
    void addScenePoses(platform::Sprite& sp, double frameWidth, double frameHeight);
    void joinScenePoses(platform::Sprite& sp, const std::string& posesModule, const std::string& posesImage, double frameWidth,
                        double frameHeight);
    // Stand-in frames are as large as the hit box once drawn at the sprite scale.
    std::pair<double, double> standInCell() const;
    std::set<std::string> scenePoses_;
};

} // namespace Script::Game
