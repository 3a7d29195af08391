/*
 * Runs the shared part of a djinn's attack: it owns timers and transitions, reads skill values
 * through the host, finds targets and places effects. An attack calls after() and tween(), which
 * file each handle in a list; pause() and resume() walk those lists, and cancelOwned() empties
 * them when a summon is over or the state is destroyed. The flag paused_ joins the two sides, so
 * work started during a pause is held until resume(). An attack finishes through end(), which
 * hands over to the djinn's end effect.
 */
#include "Script/Game/Creatures/Djinns/DefaultState.h"

#include <algorithm>
#include <cmath>

#include "platform/JsonReader.h"
#include "Script/Game/Creatures/Component/DisplayEffect.h"
#include "Script/Game/Creatures/Djinn.h"

namespace Script::Game::Creatures::Djinns {

DefaultState::DefaultState(Djinn& d) : djinn(d) {}

DefaultState::~DefaultState() { cancelOwned(); }

// The name must match a table key exactly; any other name gets the default state without a report.
std::unique_ptr<DefaultState> DefaultState::make(const std::string& name, Djinn& d) {
    const auto& table = specialStates();
    if (auto it = table.find(name); it != table.end()) return it->second(d);
    return std::make_unique<DefaultState>(d);
}

// An override that doesn't call this one has to reach end() itself to finish the summon.
void DefaultState::spriteEvent(const platform::SpriteEvent& event) {
    // A djinn without an attack of its own still leaves once its attack is shown.
    if (event.sequence == "attack" && event.phase == "ended") end();
}

void DefaultState::pause(bool isDisposed) {
    if (isDisposed) {
        // The summon is over: nothing the attack started may act later.
        cancelOwned();
        return;
    }
    paused_ = true;
    // Null and finished handles are dropped first, so the timer loop below needs no check of its
    // own.
    std::erase_if(timers_, [](const platform::TimerHandle& t) { return !t || t->done(); });
    for (auto& t : timers_) platform::timers().pause(t);
    for (auto& t : transitions_)
        if (t && !t->cancelled && !t->finished) platform::transitions().pause(t);
}

void DefaultState::resume() {
    paused_ = false;
    for (auto& t : timers_)
        if (t && !t->done()) platform::timers().resume(t);
    for (auto& t : transitions_)
        if (t && !t->cancelled && !t->finished) platform::transitions().resume(t);
}

nlohmann::json DefaultState::probe() const {
    size_t timers = 0, tweens = 0;
    // The condition adds 1 or 0. Finished handles stay listed until a later prune, so three listed
    // timers with one done count as 2.
    for (auto& t : timers_) timers += t && !t->done();
    for (auto& t : transitions_) tweens += t && !t->cancelled && !t->finished;
    return {{"timers", timers}, {"transitions", tweens}};
}

std::optional<nlohmann::json> DefaultState::skill(int index) const { return djinn.host.skillConfig(djinn.name, index); }

double DefaultState::skillNumber(int index, double fallback) const {
    auto v = skill(index);
    return v && v->is_number() ? v->get<double>() : fallback;
}

void DefaultState::ownModifierFromSkill(const std::string& id, int index) {
    if (auto v = skill(index); v && v->is_object())
        djinn.stats->addModifier(id, Component::StatsModifier::fromJson(*v));
}

void DefaultState::refillHero(const std::string& stat, int index) {
    Creature* hero = player();
    auto v = skill(index);
    if (!hero || !v) return;
    platform::JsonReader in(*v, djinn.name + " skill " + std::to_string(index));
    const double full = stat == "hp" ? hero->stats->getFullHP() : hero->stats->getFullSP();
    // mul is a share of the full value: with 200 full, mul 0.1 and add 15 the hero gains 200 x 0.1
    // + 15 = 35. A missing field counts as 0.
    const double amount = full * in["mul"].number(0, 0, 100) + in["add"].number(0, 0, 1e9);
    hero->updateStats({{"category", "var"}, {"value", {{stat, {{"add", amount}}}}}});
}

platform::TimerHandle DefaultState::after(double ms, std::function<void()> fn, int iterations) {
    // Each new timer first clears out the finished ones, so an attack that keeps starting timers
    // doesn't grow the list without end.
    std::erase_if(timers_, [](const platform::TimerHandle& t) { return !t || t->done(); });
    auto t = platform::timers().performWithDelay(
        ms, [fn = std::move(fn)](const platform::TimerEvent&) { fn(); }, iterations, life_);
    if (paused_) platform::timers().pause(t);
    timers_.push_back(t);
    return t;
}

platform::TransitionHandle DefaultState::tween(const platform::DisplayPtr& target, platform::TransitionParams params) {
    std::erase_if(transitions_, [](const platform::TransitionHandle& t) { return !t || t->cancelled || t->finished; });
    // No target gives a null handle, which cancel() accepts.
    if (!target) return nullptr;
    auto t = platform::transitions().to(target, std::move(params));
    if (paused_) platform::transitions().pause(t);
    transitions_.push_back(t);
    return t;
}

void DefaultState::cancelOwned() {
    // The lists are moved out before anything is cancelled, so a call back into after() or tween()
    // during the loops would change the members and not the vectors being walked.
    auto timers = std::move(timers_);
    auto tweens = std::move(transitions_);
    timers_.clear();
    transitions_.clear();
    for (auto& t : timers)
        if (t) platform::timers().cancel(t);
    for (auto& t : tweens)
        if (t) platform::transitions().cancel(t);
}

void DefaultState::cancel(platform::TimerHandle& t) {
    if (t) platform::timers().cancel(t);
    t.reset();
}

void DefaultState::cancel(platform::TransitionHandle& t) {
    if (t) platform::transitions().cancel(t);
    t.reset();
}

void DefaultState::end() {
    if (djinn.phase == "end" || !djinn.isOut()) return; // one end effect per summon
    djinn.showEffect("end");
}

double DefaultState::h() const { return djinn.facing(); }

std::vector<Creature*> DefaultState::enemiesAround(double x, double y, double radius) const {
    std::vector<Creature*> out;
    for (Creature* c : djinn.world.battle().enemies()) {
        if (!c || !c->group->isVisible || c->getType() != "enemy" || c->isDead()) continue;
        const double dx = c->getX() - x, dy = c->getY() - y;
        // Squares are compared, which saves a root, and the rim counts: at radius 5 an enemy 3 and
        // 4 away gives 9 + 16 = 25 and is in.
        if (dx * dx + dy * dy <= radius * radius) out.push_back(c);
    }
    return out;
}

Creature* DefaultState::player() const { return djinn.world.player(); }

std::vector<int> DefaultState::idsOf(const std::vector<Creature*>& creatures) {
    std::vector<int> ids;
    for (Creature* c : creatures)
        if (c) ids.push_back(c->id);
    return ids;
}

Creature* DefaultState::byId(int id) { return Creature::byId(id); }

double DefaultState::heroAttackWith(int skillIndex) const {
    Creature* hero = player();
    const double a = hero ? hero->stats->countatk() : 0;
    auto v = skill(skillIndex);
    if (!v || !v->is_object()) return a;
    platform::JsonReader in(*v, djinn.name + " skill " + std::to_string(skillIndex));
    // An attack of 100 with mul 0.5 and add 20 gives 100 x 1.5 + 20 = 170. Without a hero the
    // attack is 0 and only add is left.
    return a * (1 + in["mul"]["atk"].number(0, -1e6, 1e6)) + in["add"]["atk"].number(0, -1e9, 1e9);
}

std::shared_ptr<Component::DisplayEffect> DefaultState::effectOn(const std::string& name, const std::string& sequence,
                                                                 double x, double y, double scale, Listener listener,
                                                                 Creature* holder) {
    Component::EffectConfig c;
    c.x = x;
    c.y = y;
    c.xScale = c.yScale = scale;
    c.sequence = sequence;
    c.listener = std::move(listener);
    return (holder ? *holder : static_cast<Creature&>(djinn)).displayEffect(name, c);
}

std::shared_ptr<Component::DisplayEffect> DefaultState::effectInField(const std::string& name,
                                                                      const std::string& sequence, double x, double y,
                                                                      const std::string& layer, double xScale,
                                                                      double yScale, std::optional<double> raised) {
    auto e = effectOn(name, sequence, x, y);
    if (!e) return nullptr;
    e->group->xScale = xScale;
    e->group->yScale = yScale;
    // The scale's sign is dropped so that a flipped effect keeps the direction of its offset:
    // raised 0.25, height 80 and yScale -0.5 give 0.25 x 80 x 0.5 = 10.
    if (raised) e->group->relativeY = *raised * e->sprite->height() * std::abs(yScale);
    djinn.world.somethingAdded(layer, e->group);
    return e;
}

platform::TransitionParams DefaultState::to(platform::PropertyTargets values, double time, double delay,
                                            const std::string& easing, std::function<void()> done) {
    platform::TransitionParams p;
    p.to = std::move(values);
    p.time = time;
    p.delay = delay;
    p.easing = easing;
    // Set only when there is something to call, because calling an empty std::function throws.
    if (done) p.onComplete = [done = std::move(done)](platform::DisplayObject*) { done(); };
    return p;
}

} // namespace Script::Game::Creatures::Djinns
