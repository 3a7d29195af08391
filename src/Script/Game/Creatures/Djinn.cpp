/*
 * Runs a summoned djinn from its arrival to its departure. show() places it and starts the "start"
 * effect, whose smoke sprite reports the frames that time the light and the end of the arrival;
 * the attack itself is left to the states object. showEffect("end") plays the way out: its frames
 * fade the djinn and give the world back, and a last timer calls afterSummon() and dispose().
 * beforeSummon() and afterSummon() are a pair that switch the HUD, the player and the battle over
 * and back.
 */
#include "Script/Game/Creatures/Djinn.h"

#include "platform/DataModules.h"
#include "platform/JsonReader.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "Script/Game/Creatures/Component/DisplayEffect.h"
#include "Script/Game/Creatures/Djinns/DefaultState.h"
#include "Script/Game/Creatures/Djinns/Stats.h"
#include "Script/Scene.h"

namespace Script::Game::Creatures {

namespace {
using Json = nlohmann::ordered_json;

// Returns the same object on each call, which the constructor relies on when it compares an
// iterator from one call with end() from another. A descriptor without a source reads as an empty
// object.
const Json& sourceOf(const CreatureDescriptor& d) {
    static const Json none = Json::object();
    return d.source ? *d.source : none;
}

platform::Point pointOf(const Json& j, double x, double y) {
    platform::JsonReader in(j, "djinn descriptor");
    return {in["x"].number(x, -1e4, 1e4), in["y"].number(y, -1e4, 1e4)};
}
} // namespace

// ---- summon-effect sheets --------------------------------------------------------------

double SummonSheet::getRotation(const std::string& sequence, int frame) const {
    // A missing entry means no rotation, so callers may ask for a frame such as 0 that the sheet
    // does not list.
    auto s = rotation.find(sequence);
    if (s == rotation.end()) return 0;
    auto f = s->second.find(frame);
    return f == s->second.end() ? 0 : f->second;
}

// The sheet is cached and returned even when its sprite record has no source; its rotation table
// is then empty.
std::shared_ptr<const SummonSheet> SummonSheet::load(const std::string& module) {
    static platform::DataCache<std::shared_ptr<const SummonSheet>> built;
    auto& cache = built.entries();
    if (auto it = cache.find(module); it != cache.end()) return it->second;
    auto s = std::make_shared<SummonSheet>();
    s->sprite = SpriteDescriptor::load(module);
    if (s->sprite && s->sprite->source) {
        platform::JsonReader in(*s->sprite->source, module);
        in["rotation"].forEachMember([&](const std::string& seq, auto frames) {
            frames.forEachMember([&](const std::string& frame, auto deg) {
                s->rotation[seq][std::atoi(frame.c_str())] = deg.number(0, -3600, 3600);
            });
        });
    }
    cache[module] = s;
    return s;
}

// Also hands the sheet back through sheetOut, because the caller needs its rotations while the
// sprite plays.
std::shared_ptr<platform::Sprite> SummonSheet::makeSprite(const std::string& module, const std::string& image,
                                                          std::shared_ptr<const SummonSheet>& sheetOut) {
    sheetOut = load(module);
    auto sp = std::make_shared<platform::Sprite>();
    sp->path = image;
    sp->standInKind = "effect";
    // Takes the part after the last dot. Without a dot, rfind gives npos, and npos + 1 wraps to 0,
    // so the whole name is used.
    sp->label = module.substr(module.rfind('.') + 1);
    if (sheetOut->sprite && !sheetOut->sprite->missing) sp->setSheet(sheetOut->sprite->platformSheet(120, 120));
    // Covers both a missing descriptor and a sheet that yielded no sequences.
    if (sp->sequences().empty()) {
        // Without the sheet the effect is one stand-in frame; the summon still ends on its "ended".
        sp->setSheet({platform::Frame{0, 0, 120, 120}},
                     {platform::SpriteSequence{"start", {0}, 900, 1, "forward", ""},
                      platform::SpriteSequence{"end", {0}, 1100, 1, "forward", ""}});
    }
    sp->isVisible = false;
    return sp;
}

// ---- the creature -------------------------------------------------------------------------------

Djinn::Assets Djinn::getData(const std::string& name) {
    // Images go by slashed paths and data modules by dotted names: "ziv" gives
    // "Image/Djinn/ziv/sprite.png" and "Image.Djinn.ziv.stats".
    return {"Image/Djinn/" + name + "/" + name + "-shadow.png", "Image/Djinn/" + name + "/sprite.png",
            "Image.Djinn." + name + ".sprite", "Image.Djinn." + name + ".stats"};
}

Djinn::Djinn(const std::string& djinnName, Fields::World& w, SummonHost& summonHost)
    : Creature(w, getData(djinnName).shadow, getData(djinnName).sprite, getData(djinnName).sheet,
               getData(djinnName).stats, true, std::make_unique<Djinns::Stats>(getData(djinnName).stats)),
      host(summonHost) {
    // The cast holds because the constructor passes a Djinns::Stats to the base. djinnStats is a
    // typed view and owns nothing.
    djinnStats = static_cast<Djinns::Stats*>(stats.get());
    name = djinnName;
    setType("player", "djinn");
    auto make = [&](const char* module, const char* image, std::shared_ptr<const SummonSheet>& sheetOut) {
        auto sp = SummonSheet::makeSprite(module, image, sheetOut);
        sp->xScale = sp->yScale = SPRITE_SCALE;
        animated->insert(sp);
        return sp;
    };
    summonEffects.smoke = make(SMOKE_SHEET, "Image/Djinn/summon-effect/smoke.png", summonEffects.smokeSheet);
    summonEffects.effect = make(EFFECT_SHEET, "Image/Djinn/summon-effect/effect.png", summonEffects.effectSheet);
    summonEffects.light = make(LIGHT_SHEET, "Image/Djinn/summon-effect/light.png", summonEffects.lightSheet);
    if (auto a = sourceOf(*sheet).find("afterAttack"); a != sourceOf(*sheet).end() && a->is_string())
        afterAttack = a->get<std::string>();
    // The states receive the djinn itself, so they are made once its name, type, effects and
    // afterAttack are in place.
    states = Djinns::DefaultState::make(name, *this);
    stats->reset();
    initializeBoidVariables();
    group->isVisible = false;
}

Djinn::~Djinn() {
    // The smoke's listener captures this, and a running fade writes to the handle it was given.
    // Both must be cut off before the members they reach are destroyed.
    for (auto* s : {&summonEffects.smoke, &summonEffects.effect, &summonEffects.light})
        if (*s) (*s)->onSprite = nullptr;
    for (auto* t : {&shadowTrans, &fadeTrans})
        if (*t) platform::transitions().cancel(*t);
    if (leaveTimer_) platform::timers().cancel(leaveTimer_);
    // Ends the states by hand while the rest of the djinn they were given still exists.
    states.reset();
}

void Djinn::fade(platform::TransitionHandle& handle, const platform::DisplayPtr& target, double alpha, double ms,
                 std::function<void()> done) {
    // One handle carries one fade at a time, so a new fade replaces the old one. With a null
    // target the old fade is still cancelled, but done is not called.
    if (handle) platform::transitions().cancel(handle);
    handle.reset();
    if (!target) return;
    platform::TransitionParams p;
    p.to = {{"alpha", alpha}};
    p.time = ms;
    // The transition keeps the handle's address, so the handle must be a member that outlives the
    // fade, not a local.
    auto* slot = &handle;
    p.onComplete = [slot, done = std::move(done)](platform::DisplayObject*) {
        // The handle is cleared before done runs, so done may start another fade on it without
        // that one being wiped out.
        slot->reset();
        if (done) done();
    };
    handle = platform::transitions().to(target, p);
}

void Djinn::show(const SummonAt& config) {
    if (!sprite) loadSprite();
    const auto& src = sourceOf(*sheet);
    auto offset = pointOf(src.value("summonPosition", Json::object()), 0, 0);
    // The offset is written for a djinn heading left. With config.x at 100 and an offset of 30 it
    // stands at 130 heading left and at 70 heading right.
    if (!config.isHeadingLeft) offset.x = -offset.x;
    setPosition(config.x + offset.x, config.y + offset.y);
    config.isHeadingLeft ? headingLeft() : headingRight();
    out_ = true;
    // Cleared for each summon, so that worldBack() works again when the same djinn is shown a
    // second time.
    worldGivenBack = false;
    phase = "start";
    states->reset();
    Creature::show({getX(), getY(), "attack"});
    showEffect("start");
    setStateAfterFinish("attack", afterAttack);
}

void Djinn::showEffect(const std::string& state) {
    const auto& src = sourceOf(*sheet);
    // The height defaults to 30 for "start" and 20 otherwise. "effectPosition" can replace it for
    // each state, and a coordinate it leaves out keeps the default.
    platform::Point at{0, state == "start" ? 30.0 : 20.0};
    if (auto e = src.find("effectPosition"); e != src.end() && e->is_object() && e->contains(state))
        at = pointOf((*e)[state], at.x, at.y);
    // The effects are placed relative to the djinn's sprite, so its own offset is added.
    const double sx = sprite ? sprite->x : 0, sy = sprite ? sprite->y : 0;
    for (auto* s : {&summonEffects.smoke, &summonEffects.effect, &summonEffects.light}) {
        (*s)->x = at.x + sx;
        (*s)->y = at.y + sy;
        (*s)->rotation = 0;
    }
    summonEffects.light->isVisible = false;
    summonEffects.paused.clear();
    // Listening before the smoke plays: its first frame is told as it starts,
    // and the end's first frame is what leaves summon mode.
    summonEffects.smoke->onSprite = [this](const platform::SpriteEvent& e) { effectSpriteEvent(e); };
    for (auto* s : {summonEffects.smoke.get(), summonEffects.effect.get()}) {
        s->setSequence(state);
        s->play();
        s->isVisible = true;
    }
    if (sprite) sprite->isVisible = true;
    shadow->alpha = 0;
    if (state == "start") {
        world.hud().djinnSummonStarted();
        beforeSummon();
        world.battle().summonFlash();
        // Running fades are stopped before the alpha is set to 0; otherwise they could go on
        // changing it before the new ones begin.
        if (shadowTrans) platform::transitions().cancel(shadowTrans);
        if (fadeTrans) platform::transitions().cancel(fadeTrans);
        if (sprite) sprite->alpha = 0;
        fade(shadowTrans, shadow, 1, SHADOW_TIME);
        fade(fadeTrans, sprite, 1, FADE_TIME);
    } else {
        phase = "end";
    }
}

// The smoke alone is listened to, and its frames set the timing for the effect, the light and the
// djinn's fade.
void Djinn::effectSpriteEvent(const platform::SpriteEvent& e) {
    auto& fx = summonEffects;
    fx.smoke->rotation = fx.smokeSheet->getRotation(e.sequence, e.frame);
    fx.effect->rotation = fx.effectSheet->getRotation(e.sequence, e.frame);
    if (e.sequence == "start") {
        // The light starts at the smoke's frame 2, so its own frame is one behind: smoke frame 2
        // asks for light frame 1. In "end" it starts at frame 3, hence the 2 taken off there.
        fx.light->rotation = fx.lightSheet->getRotation("start", e.frame - 1);
        if (e.phase == "ended") {
            for (auto* s : {fx.smoke.get(), fx.effect.get(), fx.light.get()}) s->isVisible = false;
            fx.smoke->onSprite = nullptr;
            fade(shadowTrans, shadow, 0, SHADOW_TIME);
            // Moves on from "start" only, so a phase that has already changed is not set back.
            if (phase == "start") phase = "attack";
        } else if (e.frame == 2) {
            fx.light->isVisible = true;
            fx.light->setSequence("start");
            fx.light->play();
        }
        return;
    }
    if (e.sequence != "end") return;
    fx.light->rotation = fx.lightSheet->getRotation("end", e.frame - 2);
    if (e.phase == "ended") {
        // The world is certainly given back, even when frame 8 never showed.
        worldBack();
        fx.smoke->onSprite = nullptr;
        // The last entry shows for its whole time before the djinn leaves.
        const auto* seq = fx.smoke->current();
        const double last = seq && !seq->frames.empty() ? seq->time / static_cast<double>(seq->frames.size()) : 0;
        // The weak token lets the callback see that the djinn is gone before it touches any
        // member.
        std::weak_ptr<int> alive = life_;
        leaveTimer_ = platform::timers().performWithDelay(
            last,
            [this, alive](const platform::TimerEvent&) {
                if (alive.expired()) return;
                // The timer has fired, so its handle is dropped before anything below could pause
                // or cancel it.
                leaveTimer_.reset();
                for (auto* s : {summonEffects.smoke.get(), summonEffects.effect.get(), summonEffects.light.get()})
                    s->isVisible = false;
                afterSummon();
                // Comes last because it ends by handing the djinn to host.release(); nothing here
                // may use the djinn after that.
                dispose();
            },
            1, life_);
    } else if (e.frame == 1) {
        world.hud().djinnSummonEnding();
    } else if (e.frame == 3) {
        fx.light->isVisible = true;
        fx.light->setSequence("end");
        fx.light->play();
    } else if (e.frame == 4) {
        // The fade holds the sprite weakly, so it neither keeps it alive nor touches it once it is
        // gone.
        std::weak_ptr<platform::Sprite> sp = sprite;
        fade(fadeTrans, sprite, 0, FADE_TIME, [sp] {
            if (auto s = sp.lock()) s->isVisible = false;
        });
    } else if (e.frame >= WORLD_BACK_FRAME) {
        // Reached on every later frame too, so a skipped frame does no harm; worldBack() lets just
        // the first call through.
        worldBack();
    }
}

void Djinn::worldBack() {
    if (worldGivenBack) return;
    // Set before the host is called, so a call coming back here from the host returns at once.
    worldGivenBack = true;
    host.giveWorldBack();
}

// In the summon lesson it returns early: the HUD stays, and neither the player's statuses nor the
// battle are held. afterSummon() makes the same test and skips the matching undo steps, so a step
// added on one side of the return needs its counterpart on the same side there.
void Djinn::beforeSummon() {
    host.setOnSummon(true);
    Creature* player = world.player();
    if (player) player->stats->unaffected = true;
    scene.dispatchEvent("resume", {{"isPartial", true}});
    if (world.hud().tutorialState("ontutorial-summon")) { // the lesson keeps the HUD shown
        if (name == "ziv") world.hud().summonLessonDjinnOut();
        return;
    }
    scene.dispatchEvent("displayHUD", {{"mode", "hide"}});
    scene.dispatchEvent("switchAllyMode", {{"active", false}, {"summon", false}});
    if (player) player->statusPause();
    world.battle().holdForSummon(true);
}

void Djinn::afterSummon() {
    host.setOnSummon(false);
    Creature* player = world.player();
    // Taken back before the lesson test, just as beforeSummon() sets it before its own, so it is
    // undone in both cases.
    if (player) player->stats->unaffected = false;
    if (world.hud().tutorialState("ontutorial-summon")) {
        // ziv leaving ends the summon lesson, and the story goes on.
        if (name == "ziv") world.hud().endTutorial("summon-djinn");
        return;
    }
    scene.dispatchEvent("displayHUD", {{"mode", "default"}});
    scene.dispatchEvent("switchAllyMode", {{"active", true}, {"summon", true}});
    if (player) {
        player->statusResume();
        player->stats->resume();
    }
    host.createLevelUpText();
    world.battle().holdForSummon(false);
    world.playSound("disappear");
}

void Djinn::dispose() {
    // Stops the states, fades and effects before the base class disposes of its part;
    // host.release() follows when nothing is left to do.
    pause(true);
    group->isVisible = false;
    out_ = false;
    phase.clear();
    Creature::dispose();
    host.release(*this);
}

void Djinn::spriteEvent(const platform::SpriteEvent& event) {
    states->spriteEvent(event);
    Creature::spriteEvent(event);
}

void Djinn::enterFrame(double timeMs) {
    states->enterFrame(timeMs);
    Creature::enterFrame(timeMs);
}

void Djinn::continuousEnterFrame(double timeMs) { states->continuousEnterFrame(timeMs); }
bool Djinn::hasContinuousEffect() const { return states->hasContinuousEnterFrame(); }

// Notes which effect sprites were playing, so that resume() restarts those and no others. A second
// pause finds none playing and leaves the notes as they are. The leave timer is paused only when
// the djinn is not being disposed.
void Djinn::pause(bool isDisposed) {
    states->pause(isDisposed);
    for (auto* t : {&shadowTrans, &fadeTrans})
        if (*t) platform::transitions().pause(*t);
    if (leaveTimer_ && !isDisposed) platform::timers().pause(leaveTimer_);
    for (auto* s : {summonEffects.smoke.get(), summonEffects.effect.get(), summonEffects.light.get()})
        if (s->isPlaying()) {
            s->pause();
            summonEffects.paused[s] = true;
        }
    Creature::pause();
}

void Djinn::resume() {
    states->resume();
    for (auto* t : {&shadowTrans, &fadeTrans})
        if (*t) platform::transitions().resume(*t);
    if (leaveTimer_) platform::timers().resume(leaveTimer_);
    for (auto& [s, on] : summonEffects.paused)
        if (on) s->play();
    summonEffects.paused.clear();
    Creature::resume();
}

void Djinn::clearAdditionalMemory() { states->clearAdditionalMemory(); }

void Djinn::preloadAdditionalMemory() {
    // The two heavy atlases are warmed into the effect pool before they are needed.
    // Neither atlas has a sequence named after itself: the warm-up shows the first one it plays.
    struct Heavy {
        const char *djinn, *effect, *sequence;
    };
    static constexpr Heavy heavy[] = {{"siraj", "siraj-fire", "fire-spin"}, {"ziv", "ziv-rasengan", "start"}};
    for (const auto& h : heavy) {
        // A djinn warms just the atlas listed under its own name; the others pass through without
        // loading anything.
        if (name != h.djinn) continue;
        Component::EffectConfig config;
        config.sequence = h.sequence;
        if (auto e = displayEffect(h.effect, config)) removeEffect(*e);
    }
}

// An override, when set, decides alone. Otherwise each status in "possBuffs" gets its own roll,
// and one of those that pass is picked.
std::optional<BuffRecord> Djinn::inflictBuff() {
    if (buffOverride) return buffOverride();
    const auto& buffs = stats->other("possBuffs");
    if (!buffs.is_object()) return std::nullopt;
    std::vector<BuffRecord> candidates;
    for (auto& [status, entry] : buffs.items()) {
        // An entry is a list of a chance in percent and optional parameters. A chance of 30 passes
        // on rolls 1 to 30; a malformed entry counts as 0 and cannot pass, as the lowest roll is
        // 1.
        double chance = entry.is_array() && !entry.empty() && entry[0].is_number() ? entry[0].get<double>() : 0;
        if (platform::rng().random(1L, 100L) <= chance)
            candidates.push_back({status, entry.is_array() && entry.size() > 1 ? entry[1] : nlohmann::json()});
    }
    if (candidates.empty()) return std::nullopt;
    // The roll from 1 to n, less one, gives a valid index. With two statuses at 50 each, both pass
    // a quarter of the time and share it, so each is inflicted in 37.5% of calls and none in 25%.
    return candidates[static_cast<size_t>(platform::rng().random(1L, static_cast<long>(candidates.size())) - 1)];
}

nlohmann::json Djinn::probe() const {
    nlohmann::json j{{"name", name},   {"phase", phase},         {"visible", group->isVisible},
                     {"x", getX()},    {"y", getY()},            {"isHeadingLeft", isHeadingLeft},
                     {"state", getState()}, {"worldGivenBack", worldGivenBack}};
    j["attack"] = states->probe();
    return j;
}

} // namespace Script::Game::Creatures
