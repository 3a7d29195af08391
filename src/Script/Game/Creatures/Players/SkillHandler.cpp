/*
 * Keeps the hero's skill levels and runs the one skill in use on an overlay sprite that takes the
 * place of the hero's own. A use goes from use, which checks and pays, through execute, which
 * swaps the sprites, to setState, which starts the sequence; afterSkill undoes all of it. Level
 * changes pass through updateSkillStats, then update opens what they unlock. Transitions and
 * timers are kept by name, so that a pause, a resume or the end of the skill reaches each of them.
 */
#include "Script/Game/Creatures/Players/SkillHandler.h"

#include <algorithm>
#include <limits>

#include "platform/JsonReader.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "Script/Game/Creatures/Component/DisplayEffect.h"
#include "Script/Game/Creatures/Component/Status.h"
#include "Script/Game/Creatures/Player.h"
#include "Script/Game/Creatures/Players/AttackHandler.h"
#include "Script/Game/Creatures/Players/IdleHandler.h"
#include "Script/Game/Creatures/Players/SpriteHandler.h"
#include "Script/Game/Creatures/Players/Stats.h"
#include "Script/Game/Fields/DroppedNames.h"
#include "Script/Scene.h"
#include "Text/NewGameState.h"
#include "Text/SkillList.h"

namespace Script::Game::Creatures::Players {

namespace {
const Text::SkillList& table() { return Text::SkillList::instance(); }

// The new-game state's starting levels of the game mode: id -> level.
std::map<std::string, int> newGameLevels() {
    std::map<std::string, int> out;
    const auto& ngs = Text::NewGameState::get();
    const std::string mode = Text::NewGameState::text("gameMode", "menu");
    platform::JsonReader<nlohmann::ordered_json> in(ngs, "Text.NewGameState");
    in["skills"][mode].forEachMember([&](const std::string& id, auto r) {
        const auto* row = table().row(id);
        if (!row) {
            platform::log().warning("Text.NewGameState: skills." + mode + " names \"" + id +
                                    "\", which no skill row has; ignored");
            return;
        }
        // Levels run from -1, locked, over 0, open for upgrades but not usable, to the row's
        // maxUpgrade.
        out[id] = r.integer(-1, -1, row->maxUpgrade);
    });
    return out;
}
} // namespace

// Turns only the vertical part: "upleft" becomes "downleft", while a side heading stays "left".
// Which way the hero is mirrored is kept apart, in isHeadingLeft.
const char* SkillHandler::dashOppositeHeading(const std::string& h) {
    if (h == "up") return "down";
    if (h == "upleft") return "downleft";
    if (h == "downleft") return "upleft";
    if (h == "down") return "up";
    return "left";
}

// ---- creation ----------------------------------------------------------------------------

SkillHandler::SkillHandler(Player& player) : player_(player) {
    sheet = SkillDescriptor::load();
    // The overlay: drawn above the main sprite and mirrored with it, hidden until a skill runs.
    double fw = 72, fh = 96;
    if (player.sheet && player.sheet->hitBoundary && !player.sheet->hitBoundary->isEmpty()) {
        // Divided by the scale because the sprite is enlarged by it again below. A hit box 40 wide
        // and 60 high thus gives a frame that measures 60 by 60 once scaled.
        fw = player.sheet->hitBoundary->width / Creature::SPRITE_SCALE * 1.5;
        fh = player.sheet->hitBoundary->height / Creature::SPRITE_SCALE;
    }
    sprite = std::make_shared<platform::Sprite>();
    sprite->path = SkillDescriptor::IMAGE;
    sprite->label = "skill";
    sprite->standInKind = "player";
    auto sequences = sheet->platformSequences();
    for (auto& s : sequences) s.sheetPath = SkillDescriptor::IMAGE;
    sprite->setSheet(sheet->platformFrames(fw, fh), std::move(sequences));
    sprite->xScale = sprite->yScale = Creature::SPRITE_SCALE;
    // The player's group shares the sprite and may keep it longer than this handler lives; the
    // weak pointer lets the callback notice that before it touches this.
    std::weak_ptr<int> alive = alive_;
    sprite->onSprite = [this, alive](const platform::SpriteEvent& e) {
        if (!alive.expired()) spriteEvent(e);
    };
    sprite->isVisible = false;
    if (player.animated) player.animated->insert(sprite);

    auto given = newGameLevels();
    for (const auto& id : table().ids()) {
        auto it = given.find(id);
        // Every row of the table gets an entry, locked unless the new game names it.
        skills[id] = it != given.end() ? it->second : -1;
        if (it != given.end()) updateSkillStats(player, id);
    }
    // What the new game gave is free: a reset gives back only what was bought.
    for (auto& [id, level] : given) freeLevels_[id] = std::max(0, level);
}

SkillHandler::~SkillHandler() {
    // Goes first, so that a timer or sprite callback arriving during the teardown finds the
    // pointer expired and returns.
    alive_.reset();
    cancelOwned();
    if (sprite) sprite->onSprite = nullptr;
}

const Text::SkillRow* SkillHandler::row(const std::string& name) const { return table().row(name); }

// A name that was never stored reads as -1, the same as a locked skill.
int SkillHandler::levelOf(const std::string& name) const {
    auto it = skills.find(name);
    return it == skills.end() ? -1 : it->second;
}

std::optional<double> SkillHandler::rowValue(const std::string& name, const char* value) const {
    const auto* r = row(name);
    return r ? r->value(value, levelOf(name)) : std::nullopt;
}

// ---- levels and points -------------------------------------------------------------------

void SkillHandler::save(ojson& record) const {
    ojson out = ojson::object();
    // Goes by the table and not by the stored map, so each row is written, locked ones as -1, and
    // an id without a row never reaches the record.
    for (const auto& id : table().ids()) out[id] = levelOf(id);
    record["skills"] = out;
}

void SkillHandler::load(const ojson& record) {
    platform::JsonReader<ojson> in(record, "Player record");
    auto saved = in["skills"];
    if (!saved.isObject())
        platform::log().warning(std::string("Player record: \"skills\" is ") +
                                (saved.exists() ? "not a record" : "missing") + "; every skill starts locked");
    Fields::DroppedNames unknown("Player record: skills", "skill that no row has", "skills that no row has");
    saved.forEachMember([&](const std::string& id, auto) {
        if (!row(id)) unknown.add(id);
    });
    unknown.report();
    // Also goes by the table, so a row the record lacks is locked again. For the free levels, 2
    // given and 1 saved leaves 1 free, and a saved -1 leaves 0.
    for (const auto& id : table().ids()) {
        auto entry = saved[id];
        skills[id] = entry.exists() ? entry.integer(-1, -1, row(id)->maxUpgrade) : -1;
        // Only what the slot holds now can have been free; a reset already took the rest.
        if (auto f = freeLevels_.find(id); f != freeLevels_.end()) f->second = std::min(f->second, std::max(0, skills[id]));
        updateSkillStats(player_, id);
        updateSkillHUD(id, skills[id]);
    }
    // Comes after the loop because a skill's dependency may stand later in the table and must have
    // its saved level by then.
    update(player_);
}

// Opens locked skills only, so a level already reached is never set back. A dependency at 0 does
// not count; it must have at least level 1.
void SkillHandler::update(Player& player) {
    const int heroLevel = player.playerStats->level();
    for (const auto& id : table().ids()) {
        const auto* r = row(id);
        if (levelOf(id) != -1 || heroLevel < r->unlockedLevel) continue;
        if (r->dependency && levelOf(*r->dependency) <= 0) continue;
        skills[id] = r->baseLevel;
        updateSkillStats(player, id);
        updateSkillHUD(id, skills[id]);
    }
}

bool SkillHandler::upgrade(Player& player, const std::string& name) {
    const auto* r = row(name);
    if (!r) {
        platform::log().warning("SkillHandler: no skill \"" + name + "\" to upgrade");
        return false;
    }
    const int level = levelOf(name);
    auto cost = r->apCostOf(level + 1);
    // gainSkill stands last, so that it is asked for the points only when the upgrade is otherwise
    // allowed. With maxUpgrade 3, level 2 asks for the cost of level 3, and level 3 is refused.
    if (level < 0 || level >= r->maxUpgrade || !cost || !player.playerStats->gainSkill(*cost)) return false;
    skills[name] = level + 1;
    // Sent after the level is raised, since getMinApCost must look at the cost of the level that
    // comes next now.
    scene.dispatchEvent("updatePlayerHUD",
                        {{"notifications", {{"ability-point", player.playerStats->abilityPoint >= getMinApCost()}}}});
    updateSkillStats(player, name);
    updateSkillHUD(name, skills[name]);
    // A skill that has just reached level 1 may be the dependency another one waits for.
    update(player);
    return true;
}

// Locks every skill and returns the points paid for them; adding those to the hero's points is
// left to the caller.
int SkillHandler::resetAllSkill(Player& player) {
    int refund = 0;
    for (const auto& id : table().ids()) {
        const auto* r = row(id);
        const int free = freeLevels_.count(id) ? freeLevels_[id] : 0;
        // Counts down to the free level: at level 4 with 1 free, the costs of levels 4, 3 and 2
        // come back. A level without a cost adds nothing.
        for (int l = levelOf(id); l > free; --l) refund += r->apCostOf(l).value_or(0);
        // The free levels are lost with the reset, so whatever is bought afterwards is refunded
        // down to 0.
        freeLevels_.erase(id);
        skills[id] = -1;
        updateSkillStats(player, id);
        updateSkillHUD(id, -1);
    }
    // Opens again, at their base level, the skills the hero's level and the dependencies allow.
    update(player);
    return refund;
}

int SkillHandler::getLevel(const std::string& name) const { return std::max(levelOf(name), -1); }

// A passive or unknown skill has no cost at all, which is not the same as a cost of 0.
std::optional<double> SkillHandler::getSpCost(const std::string& name) const {
    const auto* r = row(name);
    if (!r || r->isPassive) return std::nullopt;
    return r->spCostAt(levelOf(name));
}

int SkillHandler::getMinApCost() const {
    // Stays at the largest int when nothing can be upgraded, so that comparing the hero's points
    // with it gives no notification.
    int least = std::numeric_limits<int>::max();
    for (const auto& id : table().ids()) {
        const auto* r = row(id);
        const int level = levelOf(id);
        if (level < 0 || level >= r->maxUpgrade) continue;
        if (auto c = r->apCostOf(level + 1)) least = std::min(least, *c);
    }
    return least;
}

double SkillHandler::getCooldownTime(const std::string& name) const {
    const auto* r = row(name);
    if (!r) return 0;
    // A factor on the cooldown that falls back to 1: a cooldown of 10 with a factor of 0.8 becomes
    // 8.
    double factor = player_.world.djinn().skillValue("estel", 3).value_or(1);
    return r->cooldownAt(levelOf(name)).value_or(0) * factor;
}

// The effect modifier already counts at level 0, the damage boost only from level 1. Both are
// filed under the skill's name, so skills do not overwrite each other's.
void SkillHandler::updateSkillStats(Player& player, const std::string& name) {
    const auto* r = row(name);
    if (!r) return;
    const int level = levelOf(name);
    if (level >= 0)
        if (auto m = r->effectModifier.find(level); m != r->effectModifier.end())
            player.playerStats->addModifier(name + "-modifier", Component::StatsModifier::fromJson(m->second), &player);
    if (level > 0)
        if (auto d = r->damageModifier.find(level); d != r->damageModifier.end())
            player.playerStats->specialAttack[name] = Component::AttackBoost{d->second.add, d->second.mul};
}

// The skill page's cells and the quick slots that show the level are not
// built yet; the roulette reads the level it needs when it is filled.
void SkillHandler::updateSkillHUD(const std::string&, int) {}

// ---- use ----------------------------------------------------------------------------------

bool SkillHandler::use(const std::string& name) {
    const auto* r = row(name);
    if (!r) {
        platform::log().warning("SkillHandler: no skill \"" + name + "\"; nothing is used");
        return false;
    }
    const int level = levelOf(name);
    if (level < 1 || r->isPassive) return false;
    const double cost = r->spCostAt(level).value_or(0);
    auto* status = player_.status.get();
    // Checked before the cost, so a hero who cannot act gets no blinking bar. It also keeps a
    // second skill from starting while one runs.
    if ((status && (status->isParalyzed() || status->isImmobilized() || status->isSilenced())) || isOnSkill())
        return false;
    // Having exactly the cost is enough: 30 points pay for a skill of 30 and leave 0.
    if (cost <= player_.stats->getSP()) {
        player_.stats->gain("sp", Component::GainValue{-cost, 0});
        player_.updateHUD();
        execute(player_, name);
        player_.world.playSound("open-skill");
        player_.world.playSound("attack" + std::to_string(platform::rng().random(1, 4)));
        return true;
    }
    player_.world.hud().blinkSpBar();
    player_.world.playSound("not-enough-sp");
    return false;
}

void SkillHandler::execute(Player& player, const std::string& name) {
    player.setState("stand");
    player.IdleHandler->stop(player);
    // Holds for the whole skill; afterSkill takes it back, as it does the swap of the two sprites
    // below.
    player.stats->unaffected = true;
    if (player.sprite) player.sprite->isVisible = false;
    // From here isOnSkill answers true, as it reads nothing but this visibility.
    sprite->isVisible = true;
    sprite->alpha = 1;
    sprite->xScale = Creature::SPRITE_SCALE;
    sprite->fill = player.overlay;
    if (player.status) player.status->skillEvent(&player);
    auto aim = player.AttackHandler->autoTarget(player);
    ExecutedSkill s;
    s.name = name;
    // Read after autoTarget, so that a turn made while aiming would be the heading the skill
    // starts with and returns to.
    s.heading = player.SpriteHandler->heads;
    s.isHeadingLeft = player.isHeadingLeft;
    s.isAutoTarget = aim.has_value();
    // These two start from their "left" sequence whatever the hero's heading.
    if (name == "chain-slice" || name == "sword-dance") s.heading = "left";
    // Must be set before setState: when the sequence is missing, setState calls afterSkill, which
    // does nothing without a skill on record, and the hero would stay hidden and unaffected.
    executedSkill = s;
    strikes = 0;
    setState(name, s.heading);
}

// Joins the two parts with a dash, "chain-slice" and "left" to "chain-slice-left"; an empty
// heading leaves the sequence name alone.
void SkillHandler::setState(const std::string& sequence, const std::string& heading) {
    const std::string name = heading.empty() ? sequence : sequence + "-" + heading;
    // The same sequence may have run before; without this its attack entries could still count as
    // fired.
    trackers_.resetTracker(name);
    if (!sprite->setSequence(name)) {
        platform::log().once(platform::LogLevel::Warning, "skill-sequence:" + name,
                             "SkillHandler: " + sheet->moduleName + " has no sequence \"" + name +
                                 "\"; the skill ends here");
        if (executedSkill) afterSkill(player_);
        return;
    }
    sprite->setFrame(1);
    // Offsets belong to the sequence, so they are set anew at each change.
    sprite->x = sheet->offsetX(name);
    sprite->y = sheet->offsetY(name);
    if (!paused_) sprite->play();
}

void SkillHandler::afterSkill(Player& player) {
    // Makes a second call harmless, as when a skill is both hidden and ended.
    if (!executedSkill) return;
    // Copied because the record is emptied further down.
    const ExecutedSkill done = *executedSkill;
    // Nothing the skill started outlives it.
    cancelOwned();
    disposeEffect(player);
    removeCopies();
    if (player.group && player.group->physicsBody) setDashListener(false);
    // Gives the hero the side and heading noted at the start, whatever the skill did to them in
    // between.
    done.isHeadingLeft ? player.headingLeft() : player.headingRight();
    player.setHeading(done.heading);
    player.stats->unaffected = false;
    sprite->pause();
    sprite->isVisible = false;
    if (player.sprite) player.sprite->isVisible = true;
    executedSkill.reset();
    chainPinpointTarget = 0;
    lastChainHeading = false;
    setShadowAlpha(1);
    // Drawing the weapon is the one state left to go on; any other becomes "stand".
    if (!player.isState("draw-weapon")) player.setState("stand");
    player.cancelAttack();
    // Comes last, or the "stand" above would replace the death of a hero whose health ran out
    // during the skill.
    if (player.stats->getHP() <= 0) player.setState("die");
}

bool SkillHandler::isOnSkill() const { return sprite && sprite->isVisible; }

std::optional<std::string> SkillHandler::getSkillName() const {
    if (!executedSkill) return std::nullopt;
    return executedSkill->name;
}

// Only chain-slice has such a target. It is held as an id and looked up at each call, so no
// pointer to a creature is kept between frames.
Creature* SkillHandler::getPinpointTarget() const {
    return executedSkill && executedSkill->name == "chain-slice" ? creatureOf(chainPinpointTarget) : nullptr;
}

// The id 0 means no target.
Creature* SkillHandler::creatureOf(int id) { return id ? Creature::byId(id) : nullptr; }

std::string SkillHandler::getSpriteSequence() const { return sprite ? sprite->sequence() : ""; }

bool SkillHandler::isDamagingSkillState(const std::string& name) {
    return std::find(DAMAGING_SKILL_STATE.begin(), DAMAGING_SKILL_STATE.end(), name) != DAMAGING_SKILL_STATE.end();
}

// A running skill has to end through afterSkill, because hiding the overlay alone would leave the
// hero invisible and unaffected.
void SkillHandler::hideSkillSprite() {
    if (executedSkill) afterSkill(player_);
    else if (sprite) sprite->isVisible = false;
}

// ---- what a skill owns -------------------------------------------------------------------------

platform::TransitionHandle SkillHandler::own(const std::string& name, platform::TransitionHandle h) {
    // One name holds one transition: a new one cancels its predecessor, and a null handle just
    // clears the name.
    if (auto it = trans.find(name); it != trans.end()) platform::transitions().cancel(it->second);
    if (!h) {
        trans.erase(name);
        return h;
    }
    // A transition started during a pause waits with the others and is set going by resume.
    if (paused_) platform::transitions().pause(h);
    trans[name] = h;
    return h;
}

platform::TransitionHandle SkillHandler::tween(const std::string& name, const platform::DisplayPtr& target,
                                               platform::PropertyTargets to, double time, double delay,
                                               const std::string& easing,
                                               std::function<void(platform::DisplayObject*)> done) {
    // A missing target still passes through own, so the older tween of that name is cancelled all
    // the same.
    return own(name, target ? platform::tween(target, std::move(to), time, delay, easing, std::move(done)) : nullptr);
}

platform::TransitionHandle SkillHandler::tweenFrom(const std::string& name, const platform::DisplayPtr& target,
                                                   platform::PropertyTargets from, double time, double delay,
                                                   const std::string& easing,
                                                   std::function<void(platform::DisplayObject*)> done) {
    if (!target) return own(name, nullptr);
    platform::TransitionParams p;
    // The starting values travel in the field called to, as this is the one the parameters hand to
    // from().
    p.to = std::move(from);
    p.time = time;
    p.delay = delay;
    p.easing = easing;
    p.onComplete = std::move(done);
    return own(name, platform::transitions().from(target, std::move(p)));
}

void SkillHandler::startTimer(const std::string& name, double delay, std::function<void()> fn) {
    if (auto it = timers.find(name); it != timers.end()) platform::timers().cancel(it->second);
    std::weak_ptr<int> alive = alive_;
    // A delay of 0 or less becomes 1, so fn goes through the timer and is not run on the spot by
    // this method.
    auto t = platform::timers().performWithDelay(
        std::max(delay, 1.0),
        [this, alive, name, fn = std::move(fn)](const platform::TimerEvent&) {
            if (alive.expired()) return;
            // Erased before fn runs, so that fn can start a timer of the same name without losing
            // the new entry.
            timers.erase(name);
            fn();
        },
        1, alive_);
    if (paused_) platform::timers().pause(t);
    timers[name] = t;
}

void SkillHandler::cancelTransitions() {
    // Moved out before cancelling: should a cancel lead back into this handler, it changes the
    // emptied map and not the one being walked.
    auto ts = std::move(trans);
    trans.clear();
    for (auto& [n, t] : ts) platform::transitions().cancel(t);
}

void SkillHandler::cancelOwned() {
    cancelTransitions();
    auto tm = std::move(timers);
    timers.clear();
    for (auto& [n, t] : tm) platform::timers().cancel(t);
}

void SkillHandler::pause() {
    paused_ = true;
    for (auto& [n, t] : trans) platform::transitions().pause(t);
    for (auto& [n, t] : timers) platform::timers().pause(t);
    // Only a playing overlay plays again: the dash holds its first frame on its own timer.
    if (sprite && sprite->isVisible && sprite->isPlaying()) {
        overlayMarked_ = true;
        sprite->pause();
    }
}

void SkillHandler::resume() {
    paused_ = false;
    for (auto& [n, t] : trans) platform::transitions().resume(t);
    for (auto& [n, t] : timers) platform::timers().resume(t);
    // An overlay hidden since the pause stays still, as its skill is over.
    if (sprite && sprite->isVisible && overlayMarked_) sprite->play();
    // Cleared in any case, so that an old mark cannot set a later skill's overlay playing.
    overlayMarked_ = false;
}

// ---- shared effect steps -------------------------------------------------------------------

void SkillHandler::showOpenSkillEffect(Player& player) {
    Component::EffectConfig c;
    const double h = player.spriteHeight();
    c.x = player.getX();
    // For a sprite 80 high the effect sits 20 above the hero's y, with a relativeY of 24.
    c.y = player.getY() - h / 4;
    c.relativeY = 0.3 * h;
    // The older flash goes first: the pool may hand the same effect out again.
    removeEffect("skill-out");
    auto e = player.displayEffect("skill-out", c);
    if (!e) return;
    if (e->group) player.world.somethingAdded("sorted", e->group);
    effect["skill-out"] = e;
}

void SkillHandler::removeEffect(const std::string& name) {
    auto it = effect.find(name);
    if (it == effect.end()) return;
    auto e = it->second;
    // Taken out of the map before the player removes it; an effect already parked is merely
    // forgotten.
    effect.erase(it);
    if (e && !e->isParked()) player_.removeEffect(*e);
}

void SkillHandler::disposeEffect(Player&) {
    // Stops every named transition, not only those on effects, so that none goes on changing an
    // object removed below. Timers run on; cancelOwned stops those too.
    cancelTransitions();
    auto es = std::move(effect);
    effect.clear();
    for (auto& [n, e] : es)
        if (e && !e->isParked()) player_.removeEffect(*e);
}

void SkillHandler::removeCopies() {
    for (auto& c : copy)
        if (c) c->removeSelf();
    copy.clear();
}

void SkillHandler::setShadowAlpha(double a) {
    if (player_.shadow) player_.shadow->alpha = a;
}

// ---- the probe -----------------------------------------------------------------------------------

nlohmann::json SkillHandler::probe() const {
    nlohmann::json levels = nlohmann::json::object();
    for (const auto& id : table().ids()) levels[id] = levelOf(id);
    // Stays null while no skill runs, which tells that case from a skill with empty fields.
    nlohmann::json running;
    if (executedSkill) {
        running = {{"name", executedSkill->name},
                   {"heading", executedSkill->heading},
                   {"isHeadingLeft", executedSkill->isHeadingLeft},
                   {"isAutoTarget", executedSkill->isAutoTarget},
                   {"collided", executedSkill->collided},
                   {"enemies", executedSkill->enemies.size()}};
    }
    nlohmann::json copies = nlohmann::json::array();
    for (auto& c : copy)
        if (c) copies.push_back({{"x", c->x}, {"y", c->y}, {"alpha", c->alpha}});
    nlohmann::json ownedTrans = nlohmann::json::array(), ownedTimers = nlohmann::json::array();
    for (auto& [n, t] : trans) ownedTrans.push_back(n);
    for (auto& [n, t] : timers) ownedTimers.push_back(n);
    // The sequence is given only while the overlay shows, because the hidden sprite still holds
    // the name of its last one.
    return {{"levels", levels},
            {"isOnSkill", isOnSkill()},
            {"skill", running},
            {"sequence", isOnSkill() ? getSpriteSequence() : ""},
            {"frame", sprite ? sprite->frameIndex() : 0},
            {"isPlaying", sprite && sprite->isPlaying()},
            {"strikes", strikes},
            {"chainCounter", chainCounter},
            {"swordLoop", swordLoop},
            {"copies", copies},
            {"trans", ownedTrans},
            {"timers", ownedTimers},
            {"effects", effect.size()}};
}

} // namespace Script::Game::Creatures::Players
