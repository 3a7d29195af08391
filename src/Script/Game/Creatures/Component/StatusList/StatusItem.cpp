/*
 * Runs the life of a status from the resistance roll to its removal. A member's activate() calls
 * activateBase(), which clears an earlier run, records the wearer and starts the end timer; only
 * then can the member add effects and modifiers, since those helpers work on the recorded wearer.
 * The end timer calls deactivate(), which undoes what was recorded and finishes in clear(). Timers
 * and transitions started through the helpers are kept in lists, so that they can be paused,
 * resumed and cancelled with the status.
 */
#include "Script/Game/Creatures/Component/StatusList/StatusItem.h"

#include <algorithm>
#include <cmath>

#include "platform/Random.h"
#include "Script/Game/Creature.h"
#include "Script/Game/Creatures/Component/ColorModifier.h"
#include "Script/Game/Creatures/Component/Status.h"
#include "Script/Scene.h"

namespace Script::Game::Creatures::Component::StatusList {

namespace {
const char* const ISIS_RESISTED[] = {"bleeded", "blinded", "burned", "cursed", "freezed", "hexed", "poisoned", "stunned"};
}

// A missing key, a value that is not a number and params that are not an object all give the
// fallback.
double paramNumber(const json& params, const char* key, double fallback) {
    if (!params.is_object()) return fallback;
    auto it = params.find(key);
    return it != params.end() && it->is_number() ? it->get<double>() : fallback;
}

std::optional<double> paramDuration(const json& params) {
    if (!params.is_object()) return std::nullopt;
    auto it = params.find("duration");
    if (it == params.end() || !it->is_number()) return std::nullopt;
    return it->get<double>();
}

StatusItem::StatusItem(Fields::World& world_) : world(world_) {}

// Timers past the end are cancelled too, since their callbacks may still point to this item.
// Modifiers on the wearer are not touched here; deactivate() takes those off.
StatusItem::~StatusItem() {
    cancel(deactivateTimer);
    cancelOwned(true);
    if (bonefxWrapper) bonefxWrapper->dispose();
}

void StatusItem::initialize() {
    object = nullptr;
    objectType.clear();
    setActive(false);
    cancel(deactivateTimer);
    bonefxWrapper.reset();
    bonefxDelay = 0;
}

bool StatusItem::wornByParty() const {
    // By view: the lengths differ from an enemy's, so a crowd's ends compare no text.
    const std::string_view t = objectType;
    return t == "player" || t == "ally";
}

// Change isActive through here, or the container's flag for this row no longer matches the item.
void StatusItem::setActive(bool on) {
    isActive = on;
    if (statusComponent) statusComponent->noteActive(row_, on);
}

void StatusItem::cancel(platform::TimerHandle& t) {
    if (t) platform::timers().cancel(t);
    t.reset();
}

void StatusItem::cancel(platform::TransitionHandle& t) {
    if (t) platform::transitions().cancel(t);
    t.reset();
}

platform::TimerHandle StatusItem::startTimer(double delayMs, int iterations,
                                             std::function<void(const platform::TimerEvent&)> fn, Lasting lasting) {
    // Finished timers are dropped at each start, so a status that starts many does not grow the
    // list without end.
    std::erase_if(timers_, [](const OwnedTimer& o) { return !o.timer || o.timer->done(); });
    auto t = platform::timers().performWithDelay(delayMs, std::move(fn), iterations, life_);
    timers_.push_back({t, lasting});
    return t;
}

platform::TransitionHandle StatusItem::startTransition(const platform::DisplayPtr& target,
                                                       platform::TransitionParams params) {
    std::erase_if(transitions_, [](const platform::TransitionHandle& t) { return !t || t->cancelled || t->finished; });
    auto t = platform::transitions().to(target, std::move(params));
    transitions_.push_back(t);
    return t;
}

// With pastEndToo false, the PastEnd timers stay in the list and run on after a clear();
// transitions are cancelled either way.
void StatusItem::cancelOwned(bool pastEndToo) {
    for (auto& o : timers_)
        if (pastEndToo || o.lasting == Lasting::UntilClear) cancel(o.timer);
    std::erase_if(timers_, [](const OwnedTimer& o) { return !o.timer; });
    for (auto& t : transitions_) cancel(t);
    transitions_.clear();
}

Activation StatusItem::activateBase(Creature& creature, const std::string& name, std::optional<double> duration,
                                    std::function<void()> onCancel) {
    const std::string type = creature.getType();
    long roll = platform::rng().random(1L, 100L);
    double left = static_cast<double>(roll);
    if (statusComponent)
        for (auto& [id, data] : statusComponent->getModifiers(name))
            if (data.is_object() && data.contains("resistPercentage") && data["resistPercentage"].is_number())
                left -= 100 * data["resistPercentage"].get<double>();
    // Resistances add up. A single resistPercentage of 0.25 takes 25 off the roll, so rolls 1 to
    // 25 fall below 1 and resist: a 25 % chance. With no modifier the roll stays at 1 or more and
    // passes.
    bool resisted = left < 1;
    if (!resisted && statusComponent && (statusComponent->is("ring-of-isis-ed") || statusComponent->is("ring-of-isis-ed-2")))
        for (auto* n : ISIS_RESISTED)
            if (name == n) resisted = true;
    if (resisted) {
        if (onCancel) onCancel();
        showResist(creature);
        return Activation::Resisted;
    }
    // A burn applied again keeps its effects and modifiers and only restarts its end timer.
    // Continued tells the member that nothing was set up anew.
    if (isActive && name == "burned") {
        if (duration) deactiveTimerFunction(name, *duration);
        return Activation::Continued;
    }
    // The old run must end before the new wearer is recorded: its modifiers come off through the
    // old object, and clear() sets object to null.
    clear();
    object = &creature;
    objectType = type;
    statusName = name;
    if (wornByParty()) displayIcon();
    if (duration) deactiveTimerFunction(name, *duration);
    setActive(true);
    return Activation::Started;
}

void StatusItem::showResist(Creature& creature) {
    double x = creature.getX(), y = creature.getY();
    if (creature.sprite) {
        auto p = creature.sprite->localToContent(0, 0);
        x = p.x;
        // The text sits a quarter of the displayed height above the sprite's origin: height 200 at
        // yScale 0.5 gives 25.
        y = p.y - creature.sprite->height() * std::abs(creature.sprite->yScale) / 4;
    }
    Script::scene.dispatchEvent("displayQuickMessage",
                                {{"text", world.words("resist!")}, {"mode", "text"}, {"x", x}, {"y", y}});
    if (!statusComponent || !creature.animated) return;
    auto p = Tools::BonefxParams::named("vfx2");
    p.scale = 0.25;
    auto flash = std::make_unique<Tools::BonefxWrapper>(p);
    flash->name = "resist";
    flash->play({"resist", false, "loop", 1});
    creature.animated->insert(flash->group());
    // The container takes ownership, so the flash outlives this call and the item's own effect,
    // perhaps still running, is not replaced.
    statusComponent->holdResistFlash(std::move(flash));
}

// The icon and the modifiers need object, so they go first. setActive(false) must come before
// clear(), which would otherwise call deactivate() again.
void StatusItem::deactivate() {
    if (wornByParty()) hideIcon();
    // Off the display now, freed a few a frame after: a crowd's statuses end together.
    Tools::BonefxWrapper::giveBack(std::move(bonefxWrapper));
    if (object) {
        for (auto& name : colorModifiers_) object->removeColorModifier(name);
        for (auto& id : statsModifiers_) removeStatsModifier(id);
    }
    colorModifiers_.clear();
    statsModifiers_.clear();
    setActive(false);
    clear();
}

// An active status takes the long way through the virtual deactivate(), which comes back here with
// the flag down to stop the timers and forget the wearer.
void StatusItem::clear() {
    if (isActive) {
        deactivate();
        return;
    }
    cancel(deactivateTimer);
    cancelOwned(false);
    object = nullptr;
}

void StatusItem::deactiveTimerFunction(const std::string& name, double duration) {
    if (object && world.isPlayer(*object)) world.hud().blinkStatusIcon(name, duration);
    cancel(deactivateTimer);
    // Going through the virtual deactivate() lets a member's own cleanup run when the time is up.
    deactivateTimer = startTimer(duration, 1, [this](const platform::TimerEvent&) {
        deactivateTimer.reset();
        deactivate();
    });
    deactivateTimer->ahead = &StatusItem::askEndAhead;
    deactivateTimer->aheadOf = this;
}

void StatusItem::askEndAhead(const void* item, int step) {
    const auto& it = *static_cast<const StatusItem*>(item);
    const Creature* wearer = it.object;
    // Step 0 asks for bytes 64 to 383 of the item and for the wearer; later steps follow pointers
    // read from those. These are hints to the cache and change no state.
    if (step == 0) {
        // The item past the front that every frame reads, and the wearer's fields an end reaches.
        for (int line = 1; line <= 5; ++line) __builtin_prefetch(static_cast<const char*>(item) + 64 * line);
        if (wearer) {
            __builtin_prefetch(wearer);
            __builtin_prefetch(&wearer->stats);
            __builtin_prefetch(&wearer->maxForce);
        }
    } else if (step == 1) {
        __builtin_prefetch(it.timers_.data());
        __builtin_prefetch(it.statsModifiers_.data());
        __builtin_prefetch(it.colorModifiers_.data());
        if (it.statusComponent) it.statusComponent->prefetchRows();
    }
    if (it.bonefxWrapper) it.bonefxWrapper->prefetchDispose(step);
    // The stats count their own steps from 0, so step 1 here is their step 0.
    if (step >= 1 && wearer && wearer->stats) wearer->stats->prefetchRemoval(step - 1);
}

// The icon's blink counts down the end timer, so it is paused only when there is one.
void StatusItem::pause() {
    if (deactivateTimer) {
        platform::timers().pause(deactivateTimer);
        world.hud().pauseStatusBlink();
    }
    for (auto& o : timers_)
        if (o.timer && !o.timer->done()) platform::timers().pause(o.timer);
    for (auto& t : transitions_)
        if (t) platform::transitions().pause(t);
}

void StatusItem::resume() {
    if (deactivateTimer) {
        platform::timers().resume(deactivateTimer);
        world.hud().resumeStatusBlink();
    }
    for (auto& o : timers_)
        if (o.timer && !o.timer->done()) platform::timers().resume(o.timer);
    for (auto& t : transitions_)
        if (t) platform::transitions().resume(t);
}

bool StatusItem::isIconAvailable(const std::string& name) const { return world.hud().isStatusIconAvailable(name); }

void StatusItem::displayIcon() {
    if (object && isIconAvailable(statusName)) world.hud().showStatusIcon(*object, statusName);
}

void StatusItem::hideIcon() {
    if (object && isIconAvailable(statusName)) world.hud().hideStatusIcon(*object, statusName);
}

// An item holds one effect at a time. It owns the returned wrapper, so the pointer is good only
// until the next embed or the end of the status.
Tools::BonefxWrapper* StatusItem::embedBonefxWrapper(const Tools::BonefxParams& params) {
    if (bonefxWrapper) bonefxWrapper->dispose();
    bonefxWrapper = std::make_unique<Tools::BonefxWrapper>(params);
    return bonefxWrapper.get();
}

void StatusItem::displayBonefxEffect(const std::string& effectName, const EffectSpec& fx) {
    if (!object) return;
    auto p = Tools::BonefxParams::named(fx.pair.empty() ? effectName : fx.pair);
    p.scale = fx.scale.value_or(0.25);
    p.x = fx.x;
    p.y = fx.y;
    p.autoFlip = fx.autoFlip;
    p.blendMode = fx.blendMode;
    auto* w = embedBonefxWrapper(p);
    w->name = effectName;
    w->play({fx.animation, fx.loop.has_value(), fx.loop.value_or("loop"), 1});
    if (w->animation) w->animation->timeScale = fx.timeScale.value_or(0.5);
    if (object->animated) object->animated->insert(w->group());
    // The count starts at the wearer's phase instead of 0, which spreads a crowd's effects over
    // different frames.
    bonefxDelay = effectPhase(*object);
}

int StatusItem::effectPhase(const Creature& creature) {
    // Id 12 gives phase 2. The unsigned cast keeps a negative id within 0 to 4 as well.
    return static_cast<int>(static_cast<unsigned>(creature.id) % kEffectEvery);
}

void StatusItem::setColorModifier(Creature& creature, const std::shared_ptr<ColorModifier>& modifier) {
    if (creature.noOverlay || !modifier) return;
    creature.setColorModifier(modifier);
    // Setting the same name again must not list it twice, as deactivate() removes once for each
    // entry.
    if (std::find(colorModifiers_.begin(), colorModifiers_.end(), modifier->name) == colorModifiers_.end())
        colorModifiers_.push_back(modifier->name);
}

void StatusItem::stepEffect(Creature& creature, double timeMs) {
    // The wrapper is not checked here; enterFrame() returns early when there is none.
    bonefxWrapper->enterFrame(creature.isHeadingLeft, timeMs);
}

void StatusItem::addStatsModifier(const std::string& id, const json& add, const json& mul) {
    applyStatsModifier(id, StatsModifier::fromJson({{"add", add}, {"mul", mul}}));
}

void StatusItem::applyStatsModifier(const std::string& id, const StatsModifier& modifier) {
    // Without a wearer nothing is applied or recorded, so call this after activateBase().
    if (!object || !object->stats) return;
    object->stats->addModifier(id, modifier, world.player());
    object->updateHUD();
    if (std::find(statsModifiers_.begin(), statsModifiers_.end(), id) == statsModifiers_.end())
        statsModifiers_.push_back(id);
}

// The id stays in statsModifiers_, because deactivate() walks that list while it calls this.
void StatusItem::removeStatsModifier(const std::string& id) {
    if (!object || !object->stats) return;
    object->stats->removeModifier(id, world.player());
    object->updateHUD();
}

double StatusItem::stat(const std::string& name) const {
    return object && object->stats ? object->stats->get(name) : 0;
}

double StatusItem::stat(StatId id) const { return object && object->stats ? object->stats->get(id) : 0; }

void StatusItem::showEffect(const std::string& pair, const std::string& animation, double scale,
                            std::optional<double> timeScale, double raise, bool autoFlip,
                            std::optional<platform::BlendMode> blendMode) {
    EffectSpec fx;
    fx.pair = pair;
    fx.animation = animation;
    fx.scale = scale;
    fx.timeScale = timeScale;
    // Negative y is up: a raise of 0.25 on a displayed height of 200 gives -50.
    fx.y = -raise * displayedHeight();
    fx.autoFlip = autoFlip;
    fx.blendMode = blendMode;
    displayBonefxEffect(statusName, fx);
}

void StatusItem::showHarmAura(const char* pair, const char* intro, std::optional<std::string> loop,
                              std::optional<double> scale) {
    EffectSpec fx;
    fx.pair = pair;
    fx.animation = intro;
    fx.loop = std::move(loop);
    // An empty scale falls back to 0.25 in displayBonefxEffect().
    fx.scale = scale;
    fx.timeScale = 1;
    fx.autoFlip = false;
    displayBonefxEffect(statusName, fx);
}

double StatusItem::displayedHeight() const {
    // Without a sprite the height is 0, so a raised effect stays at the wearer's origin.
    if (!object || !object->sprite) return 0;
    return object->sprite->height() * std::abs(object->sprite->yScale);
}

bool StatusItem::isDungeonBoss() const { return object && object->isDungeonBoss; }

} // namespace Script::Game::Creatures::Component::StatusList
