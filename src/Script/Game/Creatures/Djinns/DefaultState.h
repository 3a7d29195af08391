#pragma once
// The behaviour protocol of a summoned djinn: the hooks its creature calls at
// each summon, sprite event, frame, pause, resume and memory release. Each
// djinn's own attack derives from this one. Every timer and transition an
// attack starts goes through after()/tween(): the state owns them, so they
// pause, resume and are cancelled with the djinn and never fire once it is
// gone. Without an attack of its own a djinn ends after its "attack".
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

namespace Script::Game {
class Creature;
}
namespace Script::Game::Creatures {
class Djinn;
namespace Component {
class DisplayEffect;
}
}

namespace Script::Game::Creatures::Djinns {

class DefaultState {
public:
    explicit DefaultState(Djinn& djinn);
    virtual ~DefaultState();
    DefaultState(const DefaultState&) = delete;
    DefaultState& operator=(const DefaultState&) = delete;

    // The state of a djinn by name: its own when one is registered, else this one.
    static std::unique_ptr<DefaultState> make(const std::string& name, Djinn& djinn);

    // ---- hooks ---------------------------------------------------------------------------
    // At every summon, before the djinn enters "attack".
    virtual void reset() {}
    // Every event of the djinn's own sprite, before the creature's handling.
    virtual void spriteEvent(const platform::SpriteEvent& event);
    virtual void enterFrame(double) {}
    // Only states whose effect outlives the visible djinn tick while it is hidden.
    virtual bool hasContinuousEnterFrame() const { return false; }
    virtual void continuousEnterFrame(double) {}
    // With the game, and at the end of each summon (`isDisposed`): what the
    // state owns is held, or at the end cancelled.
    virtual void pause(bool isDisposed);
    virtual void resume();
    virtual void clearAdditionalMemory() {}
    // Only a state with a lasting effect has a stop for it (hashiba's storm).
    virtual bool hasForceStop() const { return false; }
    virtual void forceStop() {}
    // What the probe shows of the attack.
    virtual nlohmann::json probe() const;

protected:
    // A skill value of this djinn at its current level (none when not in a slot).
    std::optional<nlohmann::json> skill(int index) const;
    double skillNumber(int index, double fallback) const;
    // A skill's power record put on the djinn's own stats under `id` (kept when the skill has none).
    void ownModifierFromSkill(const std::string& id, int index);
    // The hero's "hp" or "sp" raised by full x mul + add of a skill's heal record, through its gradual fill.
    void refillHero(const std::string& stat, int index);
    // An owned timer and an owned transition.
    platform::TimerHandle after(double ms, std::function<void()> fn, int iterations = 1);
    platform::TransitionHandle tween(const platform::DisplayPtr& target, platform::TransitionParams params);
    void cancelOwned();
    void cancel(platform::TimerHandle& t);
    void cancel(platform::TransitionHandle& t);
    // The end of the attack: the djinn's end effect.
    void end();
    // +1 when the djinn faces increasing x.
    double h() const;
    // Living enemies within `radius` of a point (the proximity search of the section).
    std::vector<Creature*> enemiesAround(double x, double y, double radius) const;
    Creature* player() const;
    // Creatures an attack keeps across frames are kept by id, so one removed meanwhile is skipped.
    static std::vector<int> idsOf(const std::vector<Creature*>& creatures);
    static Creature* byId(int id);
    // The hero's attack before modifiers raised by a skill's power record: A x (1 + mul) + add.
    double heroAttackWith(int skillIndex) const;
    using Listener = std::function<void(const platform::SpriteEvent&)>;
    // An effect on a creature (the djinn by default), at an offset in its mirrored group.
    std::shared_ptr<Component::DisplayEffect> effectOn(const std::string& name, const std::string& sequence, double x,
                                                       double y, double scale = 1, Listener listener = nullptr,
                                                       Creature* holder = nullptr);
    // An effect of the djinn moved into a field layer at field coordinates; with
    // `raised` its depth offset is its own height times that.
    std::shared_ptr<Component::DisplayEffect> effectInField(const std::string& name, const std::string& sequence,
                                                            double x, double y, const std::string& layer,
                                                            double xScale = 1, double yScale = 1,
                                                            std::optional<double> raised = std::nullopt);
    // Transition parameters in one line.
    static platform::TransitionParams to(platform::PropertyTargets values, double time, double delay = 0,
                                         const std::string& easing = "linear", std::function<void()> done = nullptr);

    Djinn& djinn;

private:
    std::vector<platform::TimerHandle> timers_;
    std::vector<platform::TransitionHandle> transitions_;
    bool paused_ = false;
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

// The djinn that have an attack of their own, by name (Djinns/StateTable.cpp).
using StateFactory = std::function<std::unique_ptr<DefaultState>(Djinn&)>;
const std::map<std::string, StateFactory>& specialStates();

} // namespace Script::Game::Creatures::Djinns
