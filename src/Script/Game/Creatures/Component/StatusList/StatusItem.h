#pragma once
// What every status a creature can wear shares: activation with the
// resistance roll and the re-application rule, the HUD icon, the end timer
// with its countdown blink, pausing, one skeletal effect, the colour
// operation, and a default answer for every hook the container asks.
// Neighbours are reached through the wearer's world.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/Timers.h"
#include "platform/Transitions.h"
#include "Script/Game/Creatures/Component/Stats.h"
#include "Script/Game/Creatures/HitConfig.h"
#include "Script/Game/Fields/World.h"
#include "Script/Tools/BonefxWrapper.h"

namespace Script::Game {
class Creature;
}

namespace Script::Game::Creatures::Component {
class Status;
class ColorModifier;
}

namespace Script::Game::Creatures::Component::StatusList {

using nlohmann::json;

enum class Activation { Resisted, Started, Continued };


class StatusItem {
public:
    explicit StatusItem(Fields::World& world);
    virtual ~StatusItem();
    StatusItem(const StatusItem&) = delete;
    StatusItem& operator=(const StatusItem&) = delete;

    virtual void initialize();
    // The container and the item's row in its table: the container keeps a flag
    // for each row whose item is on, so its questions need not walk the items.
    void setStatusComponent(Status* container, size_t row) {
        statusComponent = container;
        row_ = row;
    }

    // The member's entry: fills the record, runs the base, applies its effects.
    virtual bool activate(Creature& creature, const json& params) = 0;
    // The end: the icon, the effect, the stats and colour modifiers go; then clear().
    virtual void deactivate();
    // Ends an active status; stops the timers and transitions it started.
    virtual void clear();
    void deactiveTimerFunction(const std::string& name, double duration);
    // The end timer's ahead (platform::Timer::Ahead): what an end reads, asked of the memory a
    // few due timers before it. A crowd's statuses end together, each item read cold.
    static void askEndAhead(const void* item, int step);
    // With the field: every timer and transition the status started.
    void pause();
    void resume();

    bool isIconAvailable(const std::string& name) const;
    void displayIcon();
    void hideIcon();
    Tools::BonefxWrapper* embedBonefxWrapper(const Tools::BonefxParams& params);
    struct EffectSpec {
        std::string pair;              // atlas folder; default the effect name
        std::string animation = "animation";
        std::optional<std::string> loop; // looped after the first animation
        std::optional<double> scale;
        std::optional<double> timeScale; // 0.5 when none is given
        double x = 0, y = 0;
        bool autoFlip = true;
        std::optional<platform::BlendMode> blendMode;
    };
    void displayBonefxEffect(const std::string& effectName, const EffectSpec& fx);
    void setColorModifier(Creature& creature, const std::shared_ptr<ColorModifier>& modifier);
    // The same for every status: the container calls it without a virtual hop.
    // Whether an event scene plays is asked of the world once for all the items
    // of a frame that need it (`eventScene` starts unknown).
    void enterFrame(Creature& creature, double timeMs, std::optional<bool>& eventScene) {
        if (!bonefxWrapper) return;
        // The count is checked first, so a frame the effect steps on does not ask
        // the world (Status::prefetchEffects reads the effect ahead of its frame).
        // The count runs on through an event scene, so its frames keep the creature's phase.
        const bool onCount = effectStepsNextFrame();
        bonefxDelay = onCount ? 0 : bonefxDelay + 1;
        if (!onCount) {
            if (!eventScene) eventScene = world.sceneKind() == Fields::SceneKind::Event;
            if (!*eventScene) return;
        }
        stepEffect(creature, timeMs);
    }

    // ---- hooks the container asks ------------------------------------------
    virtual bool isCriticalAttack() { return false; }
    virtual double getDamageModifier(double, double, bool) { return 0; }
    virtual double calculateDimaDropChange(double) { return 0; }
    virtual double calculatePlayerExpChange(double) { return 0; }
    virtual double calculateDjinnExpChange(double) { return 0; }
    virtual double calculateSoulOnAttack(double, bool) { return 0; }
    virtual double calculateOrbHPRegenPercentage(double) { return 0; }
    virtual double calculateOrbSPRegenPercentage(double) { return 0; }
    virtual std::optional<BuffRecord> inflictBuff() { return std::nullopt; }
    virtual void attackEvent(Creature*, Creature*, double) {}
    virtual void defendEvent(Creature*, Creature*, double, bool, bool) {}
    virtual int getLv() const { return 0; }
    virtual void setAsVariant() { variant = true; }
    virtual void setAsTemporary() { temporary = true; }

    // Whether the next frame steps the effect by the count (every fifth frame;
    // an event scene steps it on every frame).
    bool effectStepsNextFrame() const { return bonefxDelay + 1 >= kEffectEvery; }
    static constexpr int kEffectEvery = 5;
    // Where a creature's auras start their count: its own place in the five, from
    // its id, so a crowd given its statuses on one frame steps them over five frames.
    static int effectPhase(const Creature& creature);

    // The wearer's world: the HUD's icons, the djinn, the managers, the period.
    Fields::World& world;
    Creature* object = nullptr;
    // What the frame step reads, together at the front of the item. Set and
    // cleared through setActive, so the container's flags follow it.
    bool isActive = false;
    int bonefxDelay = 0;
    std::unique_ptr<Tools::BonefxWrapper> bonefxWrapper;
    std::string objectType;
    std::string statusName;
    platform::TimerHandle deactivateTimer;
    Status* statusComponent = nullptr;
    std::optional<double> lastPlayed; // kept by the container: the status sound
    bool variant = false, temporary = false;

protected:
    void setActive(bool on);
    // The wearer is the player or an ally: the HUD shows its icons.
    bool wornByParty() const;
    // The base activation: resistance, re-application, icon, end timer.
    Activation activateBase(Creature& creature, const std::string& name, std::optional<double> duration,
                            std::function<void()> onCancel = {});
    // How long a timer of the status runs at most: until the status is
    // cleared, or past its end (then the status cancels it itself).
    enum class Lasting { UntilClear, PastEnd };
    // The timers and transitions a status starts are recorded here: they are
    // paused and resumed with it, cancelled when it is cleared (those past the
    // end when the item goes), and none fires once the item is gone.
    platform::TimerHandle startTimer(double delayMs, int iterations, std::function<void(const platform::TimerEvent&)> fn,
                                     Lasting lasting = Lasting::UntilClear);
    platform::TransitionHandle startTransition(const platform::DisplayPtr& target, platform::TransitionParams params);
    static void cancel(platform::TimerHandle& t);
    static void cancel(platform::TransitionHandle& t);
    // Stats modifiers through the creature ("modifier" category); each one
    // added is taken off again when the status ends.
    void addStatsModifier(const std::string& id, const json& add, const json& mul = json::object());
    void applyStatsModifier(const std::string& id, const StatsModifier& modifier);
    double stat(const std::string& name) const;
    double stat(StatId id) const;
    bool isDungeonBoss() const;
    void showResist(Creature& creature);
    // A skeletal effect of one animation from `pair`, `raise` times the sprite's height up.
    void showEffect(const std::string& pair, const std::string& animation, double scale,
                    std::optional<double> timeScale, double raise = 0, bool autoFlip = true,
                    std::optional<platform::BlendMode> blendMode = std::nullopt);
    double displayedHeight() const;
    // The aura of a harmful status: its intro, then its loop when it has one,
    // at normal speed and never mirrored.
    void showHarmAura(const char* pair, const char* intro, std::optional<std::string> loop = std::nullopt,
                      std::optional<double> scale = std::nullopt);

    std::shared_ptr<int> life_ = std::make_shared<int>(0);

private:
    void stepEffect(Creature& creature, double timeMs);
    size_t row_ = 0;
    void removeStatsModifier(const std::string& id);
    // Cancels what the status started: those until its clear, or all.
    void cancelOwned(bool pastEndToo);
    struct OwnedTimer {
        platform::TimerHandle timer;
        Lasting lasting;
    };
    std::vector<OwnedTimer> timers_;
    std::vector<platform::TransitionHandle> transitions_;
    std::vector<std::string> statsModifiers_, colorModifiers_;
};

double paramNumber(const json& params, const char* key, double fallback);
std::optional<double> paramDuration(const json& params);

} // namespace Script::Game::Creatures::Component::StatusList
