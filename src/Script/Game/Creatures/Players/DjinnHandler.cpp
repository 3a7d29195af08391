/*
 * Keeps the hero's djinns: which are owned, which sit in the active slots, their passive bonuses,
 * summons, cooldowns and level-up texts. instances_ owns the objects, djinns points at the owned
 * ones, and activeDjinns holds ids, with an empty string for a free slot. A summon spends soul,
 * shows the djinn, shares out experience and starts a cooldown timer; a level gained there renews
 * the bonuses and queues a text. Timers follow pause and resume, and the end of a summon is held
 * back while the player is paused. Roster, slots and skill progress go through save() and load().
 */
#include "Script/Game/Creatures/Players/DjinnHandler.h"

#include <algorithm>
#include <cctype>

#include "platform/Clock.h"
#include "platform/JsonReader.h"
#include "platform/Log.h"
#include "platform/Utf8.h"
#include "Script/Game/Creatures/Component/Status.h"
#include "Script/Game/Creatures/Djinns/DefaultState.h"
#include "Script/Game/Creatures/Djinns/Stats.h"
#include "Script/Game/Creatures/Player.h"
#include "Script/Game/Creatures/Players/Stats.h"
#include "Script/Game/Creatures/SpriteDescriptor.h"
#include "Script/Game/Fields/DroppedNames.h"
#include "Script/Globals.h"
#include "Script/Scene.h"
#include "Text/DjinnList.h"
#include "Text/NewGameState.h"

namespace Script::Game::Creatures::Players {

namespace {
using json = nlohmann::json;

// Works on the first byte alone. The cast to unsigned char is needed because toupper is undefined
// for negative char values.
std::string capitalised(std::string s) {
    if (!s.empty()) s[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(s[0])));
    return s;
}
} // namespace

// Granting a djinn slots it, adds its bonuses and refreshes the HUD, so the player's world and
// stats must be usable before this handler is built.
DjinnHandler::DjinnHandler(Player& player) : player_(player) {
    activeDjinns.fill("");
    const auto& ngs = Text::NewGameState::get();
    const std::string mode = Text::NewGameState::text("gameMode", "menu");
    const nlohmann::ordered_json* roster = nullptr;
    if (auto d = ngs.find("djinns"); d != ngs.end() && d->is_object())
        if (auto m = d->find(mode); m != d->end() && m->is_object()) roster = &*m;
    auto stateOf = [&](const std::string& id) {
        if (!roster) return std::string();
        auto it = roster->find(id);
        return it != roster->end() && it->is_string() ? it->get<std::string>() : std::string();
    };
    // The default mode starts with ziv unless the build settings keep it locked.
    if (mode == "default" && stateOf("ziv") != "locked") setAvailable("ziv");
    if (roster)
        for (auto& [id, state] : roster->items()) {
            const std::string s = stateOf(id);
            if (s == "available" || s == "active") setAvailable(id);
            // setAvailable() has already slotted most djinns, and for them this call changes
            // nothing. It matters for azalea, which gets a slot here only when its state is
            // "active".
            if (s == "active") setActive(id, true);
        }
    debugListener_ = scene.addEventListener("debugDjinn", [this](json& e) { debugDjinn(e); });
}

DjinnHandler::~DjinnHandler() {
    // The listener captures this, so it has to go before the handler does; the cooldown and
    // level-up timers are cancelled for the same reason.
    scene.removeEventListener("debugDjinn", debugListener_);
    *life_ = 1;
    for (auto& [id, t] : cooldownTracker)
        if (t) platform::timers().cancel(t);
    if (timerLevelUp) platform::timers().cancel(timerLevelUp);
    if (levelUpText) levelUpText->removeSelf();
    for (auto& [id, d] : instances_)
        if (d) d->group->removeSelf();
}

// Null means the id cannot be owned: it is empty, has no row, or its row is not marked full.
// Callers use this as their validity test.
const Text::DjinnRow* DjinnHandler::row(const std::string& id) const {
    if (id.empty()) return nullptr;
    const auto* r = Text::DjinnList::instance().row(id);
    return r && r->full ? r : nullptr;
}

// Creates the djinn on first request and returns the same object afterwards. Pointers handed out
// stay good when djinns is cleared, since ownership lies in instances_.
Djinn* DjinnHandler::instance(const std::string& id) {
    auto& d = instances_[id];
    if (!d) d = std::make_unique<Djinn>(id, player_.world, *this);
    return d.get();
}

// ---- the roster ----------------------------------------------------------------------------

bool DjinnHandler::isAvailable(const std::string& id) const { return djinns.count(id) > 0; }

bool DjinnHandler::isActive(const std::string& id) const {
    // The empty id is refused first, because it would otherwise match a free slot and count as
    // active.
    return !id.empty() && std::find(activeDjinns.begin(), activeDjinns.end(), id) != activeDjinns.end();
}

Djinn* DjinnHandler::setAvailable(const std::string& id) {
    if (!row(id)) {
        platform::log().warning("Djinn roster: no djinn \"" + id + "\" can be owned; ignored");
        return nullptr;
    }
    const size_t count = djinns.size();
    Djinn* d = instance(id);
    djinns[id] = d;
    scene.dispatchEvent("achievementEvent",
                        {{"params", {{"achievementName", "STA_4_GET_ALL_DJINN"}, {"djinnCount", count + 1}}}});
    // Azalea is owned without a slot; every other djinn takes the first free one.
    if (id != "azalea") setActive(id, true);
    return d;
}

// Returns whether a slot changed. Switching on fails for a djinn that is not owned, is already
// slotted, or finds no free slot; switching off fails for one that has no slot.
bool DjinnHandler::setActive(const std::string& id, bool on) {
    bool changed = false;
    auto at = std::find(activeDjinns.begin(), activeDjinns.end(), id);
    if (on && isAvailable(id) && at == activeDjinns.end()) {
        auto free = std::find(activeDjinns.begin(), activeDjinns.end(), "");
        if (free != activeDjinns.end()) {
            *free = id;
            // The slot must be filled before the bonuses are added: they read their values through
            // getSkillConfig(), which answers only for active djinns.
            addStatsModifier(id);
            addStatsBuff(id);
            changed = true;
        }
    } else if (!on && !id.empty() && at != activeDjinns.end()) {
        removeStatsModifier(id);
        removeStatsBuff(id);
        *at = "";
        if (auto it = instances_.find(id); it != instances_.end() && it->second->states &&
                                           it->second->states->hasForceStop())
            it->second->states->forceStop(); // a storm that outlives its summon ends with the slot
        changed = true;
    }
    refreshHUD();
    return changed;
}

bool DjinnHandler::setMissing(bool missing) {
    if (missing) {
        // The copy keeps the slots as they were, gaps included, while setActive() empties the real
        // ones. It is also what save() writes, so the djinns can be given back after a reload.
        stolenDjinns.assign(activeDjinns.begin(), activeDjinns.end());
        for (auto& id : stolenDjinns)
            if (!id.empty()) setActive(id, false);
    } else {
        // Each djinn returns to the first free slot, so their order is kept but gaps between them
        // are not: "ziv", empty, "zelen" comes back as slots 1 and 2 when all slots are free.
        for (auto& id : stolenDjinns)
            if (!id.empty()) setActive(id, true);
    }
    return true;
}

// Positions count from 1. Either slot may be empty, and bonuses are left alone because the same
// djinns stay active.
bool DjinnHandler::swap(int first, int second) {
    if (first < 1 || first > MAX_ACTIVE_DJINN || second < 1 || second > MAX_ACTIVE_DJINN) return false;
    std::swap(activeDjinns[static_cast<size_t>(first - 1)], activeDjinns[static_cast<size_t>(second - 1)]);
    refreshHUD();
    return true;
}

// Gives 0 for a djinn that is not owned, which is no valid skill number, as those start at 1.
int DjinnHandler::getSelectedSkill(const std::string& id) const {
    auto it = djinns.find(id);
    return it == djinns.end() ? 0 : it->second->djinnStats->currentSkill;
}

bool DjinnHandler::setSelectedSkill(const std::string& id, int skill) {
    auto it = djinns.find(id);
    if (it == djinns.end() || skill < 1 || skill > Djinns::Stats::MAX_SKILL) return false;
    it->second->djinnStats->currentSkill = skill;
    return true;
}

std::optional<DjinnHandler::LevelExp> DjinnHandler::getLevelExpSkill(const std::string& id, int skill) const {
    auto it = djinns.find(id);
    if (it == djinns.end()) return std::nullopt;
    const auto& s = *it->second->djinnStats;
    // A skill outside 1 to 3 means the currently selected one. Skill numbers start at 1 while the
    // level and experience arrays start at 0, hence k - 1.
    const int k = skill >= 1 && skill <= 3 ? skill : s.currentSkill;
    return LevelExp{s.skillsLevel[static_cast<size_t>(k - 1)], s.skillsExp[static_cast<size_t>(k - 1)], s.levelUpExp(k)};
}

int DjinnHandler::getLevel(const std::string& id) const {
    auto it = djinns.find(id);
    return it == djinns.end() ? 0 : it->second->djinnStats->level();
}

// Finds the value of a skill at the level this djinn has reached in it. A djinn without a slot
// gives nothing, even when owned, so its passive skills have no effect.
std::optional<nlohmann::json> DjinnHandler::getSkillConfig(const std::string& id, int skill) const {
    if (!isActive(id)) return std::nullopt;
    const auto* r = row(id);
    auto it = djinns.find(id);
    if (!r || it == djinns.end() || skill < 1 || skill > 3) return std::nullopt;
    const auto* v = r->skillValue(skill, it->second->djinnStats->skillsLevel[static_cast<size_t>(skill - 1)]);
    if (!v) return std::nullopt;
    return *v;
}

std::optional<double> DjinnHandler::skillValue(const std::string& djinn, int skillIndex) const {
    auto v = getSkillConfig(djinn, skillIndex);
    // Some skills hold an object of modifiers instead of a number; those give nothing here.
    if (!v || !v->is_number()) return std::nullopt;
    return v->get<double>();
}

std::optional<double> DjinnHandler::getSummonCost(const std::string& id) const {
    const auto* r = row(id);
    if (!r) return std::nullopt;
    auto it = djinns.find(id);
    const auto* s = it == djinns.end() ? nullptr : it->second->djinnStats;
    // A djinn that is not owned is priced as if at level 3, with its discount skill at level 1, so
    // a cost can be given before it is obtained.
    double cost = r->baseCost(s ? s->level() : 3);
    if (r->lowerSummonCostIndex) {
        // The skill value is subtracted from the base: a base of 50 and a value of 10 give 40. A
        // value that is not a number leaves the cost as it is.
        const int k = *r->lowerSummonCostIndex;
        if (const auto* v = r->skillValue(k, s ? s->skillsLevel[static_cast<size_t>(k - 1)] : 1); v && v->is_number())
            cost -= v->get<double>();
    }
    return cost;
}

// ---- passive bonuses -----------------------------------------------------------------------------

void DjinnHandler::addStatsModifier(const std::string& id) {
    const auto* r = row(id);
    if (!r) return;
    // The key joins the id and the skill index, such as "ziv-skill-2" for index 2.
    // removeStatsModifier() builds the same key, so the two must change together.
    if (r->statsModifierIndex)
        if (auto v = getSkillConfig(id, *r->statsModifierIndex); v && v->is_object())
            player_.stats->addModifier(id + "-skill-" + std::to_string(*r->statsModifierIndex),
                                       Component::StatsModifier::fromJson(*v), &player_);
    if (r->statusModifierIndex && player_.status)
        if (auto v = getSkillConfig(id, *r->statusModifierIndex); v && v->is_object())
            player_.status->addModifier(id + "-skill-" + std::to_string(*r->statusModifierIndex), *v);
    if (id == "zelen") player_.playerStats->resetHpRegen();
}

void DjinnHandler::removeStatsModifier(const std::string& id) {
    const auto* r = row(id);
    if (!r) return;
    // Removal goes by key alone and needs no skill value, so it also works after the level has
    // changed.
    if (r->statsModifierIndex)
        player_.stats->removeModifier(id + "-skill-" + std::to_string(*r->statsModifierIndex), &player_);
    if (r->statusModifierIndex && player_.status)
        player_.status->removeModifier(id + "-skill-" + std::to_string(*r->statusModifierIndex));
    if (id == "zelen") player_.playerStats->resetHpRegen();
}

void DjinnHandler::addStatsBuff(const std::string& id) {
    const auto* r = row(id);
    if (!r || !player_.status || (!r->statusAtkBuffIndex && !r->statusDefBuffIndex)) return;
    // Attack and defence go in as one buff under one key. The half without an index, or whose
    // value is not an object, stays an empty object.
    json atk = json::object(), def = json::object();
    if (r->statusAtkBuffIndex)
        if (auto v = getSkillConfig(id, *r->statusAtkBuffIndex); v && v->is_object()) atk = *v;
    if (r->statusDefBuffIndex)
        if (auto v = getSkillConfig(id, *r->statusDefBuffIndex); v && v->is_object()) def = *v;
    player_.status->addEquipmentBuff(id + "-skill", atk, def);
}

void DjinnHandler::removeStatsBuff(const std::string& id) {
    const auto* r = row(id);
    // The guard is the same as in addStatsBuff(), so a djinn that could never have added a buff
    // does not ask for its removal.
    if (!r || !player_.status || (!r->statusAtkBuffIndex && !r->statusDefBuffIndex)) return;
    player_.status->removeEquipmentBuff(id + "-skill");
}

// ---- summons ---------------------------------------------------------------------------------------

Djinn* DjinnHandler::summon(Player& player, int djinnIndex) {
    // The wheel closes and its paused cooldowns run on, whether the summon succeeds or not.
    player.world.hud().closeSummonPad();
    resumeCooldowns();
    if (djinnIndex < 1 || djinnIndex > MAX_ACTIVE_DJINN) {
        platform::log().warning("Djinn roster: no active slot " + std::to_string(djinnIndex) + " to summon from");
        return nullptr;
    }
    const std::string id = activeDjinns[static_cast<size_t>(djinnIndex - 1)];
    const auto* r = row(id);
    // An entry in cooldownTracker is itself the sign that a djinn is still cooling down. Only one
    // djinn can be out at a time, whichever slot it came from.
    if (!r || !isAvailable(id) || cooldownTracker.count(id) || isOnSummon || summoned()) return nullptr;
    const double cost = getSummonCost(id).value_or(DEFAULT_SUMMON_COST);
    // Soul is spent last, after every other check, so a refused summon costs nothing.
    if (!player.playerStats->spendSoul(cost)) return nullptr;
    scene.dispatchEvent("trackDjinnUsage", {{"djinnName", id}});

    Djinn* d = djinns[id];
    d->show({player.getX(), player.getY(), player.isHeadingLeft});
    player.world.somethingAdded("sorted", d->group);
    player.world.playSound("flash");
    player.world.playSound(id + "-summon");

    // Every slotted djinn learns; the summoned one three times as much.
    const double e = 1 + (player.status ? player.status->getDjinnExpChange(1) : 0);
    for (auto& slot : activeDjinns) {
        auto it = djinns.find(slot);
        if (slot.empty() || it == djinns.end()) continue;
        // With an experience change of 0.5, e is 1.5: the summoned djinn gains 4.5 and the other
        // slotted ones 1.5 each. The branch runs only when gainEXP() reports a level gained.
        if (it->second->djinnStats->gainEXP(slot == id ? 3 * e : e)) {
            if (const auto* sr = row(slot)) queueLevelUp.push_back(sr->displayName);
            // The bonuses follow the new level.
            removeStatsModifier(slot);
            // The old bonuses come off under their keys before the add calls read the values of
            // the new level.
            removeStatsBuff(slot);
            addStatsModifier(slot);
            addStatsBuff(slot);
        }
    }
    if (player.status && player.status->is("constricted")) player.removeStatus("constricted");
    player.updateHUD();

    std::weak_ptr<int> alive = life_;
    // The cooldown starts with the summon itself, not when the djinn leaves. The callback erases
    // the entry, which is what allows the next summon, and does nothing once life_ is gone.
    cooldownTracker[id] = platform::timers().performWithDelay(
        r->cooldown,
        [this, id, alive](const platform::TimerEvent&) {
            if (alive.expired()) return;
            cooldownTracker.erase(id);
            refreshHUD();
        },
        1, life_);
    refreshHUD();
    return d;
}

// Looks through the owned djinns rather than the slots, so one that lost its slot while out is
// still found.
Djinn* DjinnHandler::summoned() const {
    for (auto& [id, d] : djinns)
        if (d->isOut()) return d;
    return nullptr;
}

void DjinnHandler::clearAllCooldown() {
    for (auto& [id, t] : cooldownTracker)
        if (t) platform::timers().cancel(t);
    cooldownTracker.clear();
    refreshHUD();
}

// Nothing means no cooldown is running. A paused timer answers with the time stored at the pause;
// a running one with fireAt minus now, so 12000 at time 9500 leaves 2500. The result never drops
// below 0.
std::optional<double> DjinnHandler::cooldownLeft(const std::string& id) const {
    auto it = cooldownTracker.find(id);
    if (it == cooldownTracker.end() || !it->second) return std::nullopt;
    const auto& t = *it->second;
    return std::max(0.0, t.paused ? t.leftWhenPaused : t.fireAt - platform::frameClock().nowMs());
}

double DjinnHandler::cooldownTime(const std::string& id) const {
    const auto* r = row(id);
    // The result is always positive, with 1 standing in for a missing row or a cooldown of zero,
    // so it can be used as a divisor.
    return r && r->cooldown > 0 ? r->cooldown : 1;
}

void DjinnHandler::pauseCooldowns() {
    for (auto& [id, t] : cooldownTracker)
        if (t) platform::timers().pause(t);
}

void DjinnHandler::resumeCooldowns() {
    for (auto& [id, t] : cooldownTracker)
        if (t) platform::timers().resume(t);
}

void DjinnHandler::giveWorldBack() {
    // The hero does not listen while the game is fully paused: the end waits for the resume.
    if (player_.isPaused) {
        // The flag is picked up by enterFrame() or release(), whichever runs first once the player
        // is no longer paused.
        endPending_ = true;
        return;
    }
    deliverEnd();
}

void DjinnHandler::deliverEnd() {
    // The flag is cleared before the event goes out, so a listener that leads back here does not
    // send the end twice.
    endPending_ = false;
    scene.dispatchEvent("summonDjinn", {{"isStart", false}});
}

void DjinnHandler::release(Djinn&) {
    // An end that is still waiting is sent now, without waiting for the next frame.
    if (endPending_ && !player_.isPaused) deliverEnd();
}

// ---- level-up texts -------------------------------------------------------------------------------------

void DjinnHandler::createLevelUpText() {
    // One text shows at a time, and a live timerLevelUp marks that. The name stays at the front of
    // the queue while it is shown and is removed when its time is up.
    if (queueLevelUp.empty() || timerLevelUp) return;
    showLevelUpText(queueLevelUp.front());
    std::weak_ptr<int> alive = life_;
    timerLevelUp = platform::timers().performWithDelay(
        LEVEL_UP_TIME,
        [this, alive](const platform::TimerEvent&) {
            if (alive.expired()) return;
            // The timer handle must be cleared before createLevelUpText() is called again below,
            // or its guard would stop the queue after the first name.
            timerLevelUp.reset();
            if (levelUpText) levelUpText->removeSelf();
            levelUpText.reset();
            if (!queueLevelUp.empty()) queueLevelUp.pop_front();
            createLevelUpText();
        },
        1, life_);
}

void DjinnHandler::showLevelUpText(const std::string& displayName) {
    if (levelUpText) levelUpText->removeSelf();
    // The group is a child of the hero's own group, so the text moves along with him.
    levelUpText = platform::newGroup(player_.group.get());
    levelUpText->name = "levelUpText";
    levelUpText->x = -30;
    levelUpText->y = -60;
    if (Script::lang == "2") {
        const std::string text = displayName + " レベルアップ！";
        std::shared_ptr<platform::Text> top;
        // Four black copies, each shifted by one unit, form an outline; the unshifted copy is
        // inserted last and keeps its default fill.
        const double offsets[5][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {0, 0}};
        for (auto& o : offsets) {
            auto t = std::make_shared<platform::Text>();
            t->text = text;
            t->font = "HermeneusOne-Regular";
            t->fontSize = 10;
            t->anchorX = 0;
            t->anchorY = 1;
            t->x = o[0];
            t->y = o[1];
            if (o[0] != 0 || o[1] != 0) t->fill = {0, 0, 0, 1};
            levelUpText->insert(t);
            top = t;
        }
        // The copies start at their left edge, so moving the group back by half the width centres
        // the text: 80 wide gives x = -40.
        levelUpText->x = -(top->width() / 2);
        levelUpText->name = "levelUpText:" + text;
        return;
    }
    const std::string text = capitalised(displayName) + " Level Up!!";
    // probe() cuts the first 12 characters, "levelUpText:", off this name to report the text, so
    // the prefix must keep its length.
    levelUpText->name = "levelUpText:" + text;
    auto font = SpriteDescriptor::load(FONT_SHEET);
    double width = 0;
    bool first = true;
    // By character, not byte: a name outside ASCII skips its glyph whole.
    for (char32_t c : platform::decodeUtf8(text)) {
        const std::string ch = platform::encodeUtf8(c);
        // When the font sheet fails to load, no character finds an index and the text stays empty.
        // The warning is given once per distinct character.
        auto index = font ? font->getFrameIndex(ch) : std::nullopt;
        const auto& frames = font ? font->getSheet().frames : std::vector<platform::Frame>{};
        if (!index || *index < 1 || static_cast<size_t>(*index) > frames.size()) {
            // A glyph the sheet lacks is left out rather than drawn as a gap.
            platform::log().once(platform::LogLevel::Warning, "levelup-glyph:" + ch,
                                 std::string("Level-up text: the font sheet has no glyph \"") + ch + "\"; it is skipped");
            continue;
        }
        // Frame indexes count from 1, so index 1 is frames[0]; the check above rejects 0 and
        // anything past the end.
        auto img = platform::newImageRect(levelUpText.get(), FONT_IMAGE, frames[static_cast<size_t>(*index - 1)]);
        img->anchorX = 0;
        img->anchorY = 1;
        // Each glyph overlaps the one before it by one unit: widths 8 and 6 are placed at 0 and 7,
        // and the next one starts at 12.
        img->x = first ? 0 : width - 1;
        img->y = 0;
        width = img->x + img->width();
        first = false;
    }
}

// ---- memory, frames, pause ----------------------------------------------------------------------------------

void DjinnHandler::clearDjinnMemory() {
    // A djinn that is out keeps its sprite because it is still being shown. The additional memory
    // is cleared for every owned djinn, out or not.
    for (auto& [id, d] : djinns)
        if (!d->isOut()) d->removeSprite();
    for (auto& [id, d] : djinns) d->clearAdditionalMemory();
}

void DjinnHandler::preloadDjinn() {
    // Only slotted djinns are loaded ahead, since summon() takes its djinn from a slot. A sprite
    // already present is kept.
    for (auto& id : activeDjinns) {
        auto it = djinns.find(id);
        if (id.empty() || it == djinns.end()) continue;
        if (!it->second->sprite) it->second->loadSprite();
        it->second->preloadAdditionalMemory();
    }
}

// Ends all cooldowns like clearAllCooldown(), but leaves the HUD alone; load() calls this too and
// refreshes the HUD at its end.
void DjinnHandler::onMapChange() {
    for (auto& [id, t] : cooldownTracker)
        if (t) platform::timers().cancel(t);
    cooldownTracker.clear();
}

void DjinnHandler::enterFrame(platform::FrameEvent& event) {
    // An end held back by the pause goes out before any djinn is moved on in this frame.
    if (endPending_ && !player_.isPaused) deliverEnd();
    for (auto& id : activeDjinns) {
        if (id.empty()) continue; // an empty slot is looked up nowhere
        auto it = djinns.find(id);
        if (it == djinns.end()) continue;
        Djinn& d = *it->second;
        // A hidden djinn is still stepped while it has a continuous effect, which can run on after
        // the djinn itself is gone from view.
        if (d.group->isVisible) d.enterFrame(event.time);
        else if (d.hasContinuousEffect()) d.continuousEnterFrame(event.time);
    }
}

void DjinnHandler::pause() {
    pauseCooldowns();
    for (auto& id : activeDjinns) {
        auto it = djinns.find(id);
        // The same test as in enterFrame(): only djinns that are being stepped need to be paused,
        // and resume() picks them the same way.
        if (!id.empty() && it != djinns.end() && (it->second->group->isVisible || it->second->hasContinuousEffect()))
            it->second->pause(false);
    }
    if (timerLevelUp) platform::timers().pause(timerLevelUp);
}

void DjinnHandler::resume() {
    resumeCooldowns();
    for (auto& id : activeDjinns) {
        auto it = djinns.find(id);
        if (!id.empty() && it != djinns.end() && (it->second->group->isVisible || it->second->hasContinuousEffect()))
            it->second->resume();
    }
    if (timerLevelUp) platform::timers().resume(timerLevelUp);
}

void DjinnHandler::refreshHUD() { player_.world.hud().refreshSummonButton(); }

// ---- saves ----------------------------------------------------------------------------------------------------

void DjinnHandler::save(ojson& record) const {
    // The slots are written with their empty entries, so positions survive a reload. Skill
    // progress is keyed by id and covers every owned djinn, slotted or not.
    ojson owned = ojson::array(), stats = ojson::object();
    for (auto& [id, d] : djinns) {
        owned.push_back(id);
        stats[id] = d->djinnStats->save();
    }
    record["stolenDjinns"] = stolenDjinns;
    record["activeDjinns"] = activeDjinns;
    record["djinns"] = owned;
    record["djinnStats"] = stats;
}

void DjinnHandler::load(const ojson& record) {
    platform::JsonReader in(record, "Player record");
    // Reads a slot list into a fixed array. Missing entries stay empty and surplus ones are
    // dropped with a warning, so an odd record cannot change the number of slots.
    auto slots = [&](const char* key) {
        std::array<std::string, MAX_ACTIVE_DJINN> out;
        out.fill("");
        auto list = in[key];
        if (list.exists() && !list.isArray())
            platform::log().warning(std::string("Player record: \"") + key + "\" is not a list; empty slots are kept");
        if (list.size() > MAX_ACTIVE_DJINN)
            platform::log().warning(std::string("Player record: \"") + key + "\" has " + std::to_string(list.size()) +
                                    " slots; only the first six are kept");
        list.forEachItem([&](size_t i, auto s) {
            if (i < MAX_ACTIVE_DJINN) out[i] = s.text("");
        });
        return out;
    };
    stolenDjinns.clear();
    // An absent or empty list leaves stolenDjinns empty instead of filling it with blank slots.
    if (in["stolenDjinns"].size() > 0) {
        auto stolen = slots("stolenDjinns");
        stolenDjinns.assign(stolen.begin(), stolen.end());
    }
    auto saved = slots("activeDjinns");

    // Forget the owned djinn and their cooldowns; djinn not in this save start afresh.
    for (auto& id : activeDjinns) removeStatsModifier(id), removeStatsBuff(id);
    // Only the pointers are dropped here; the objects stay in instances_ and are used again below.
    // The bonuses had to come off first, while activeDjinns still named their owners.
    djinns.clear();
    activeDjinns.fill("");
    onMapChange();
    for (auto& [id, d] : instances_) d->stats->reset();

    Fields::DroppedNames unknown("Player record: djinns", "djinn that has no row", "djinns that have no row");
    Fields::DroppedNames repeated("Player record: djinns", "repeated entry", "repeated entries");
    in["djinns"].forEachItem([&](size_t, auto idReader) {
        // An entry that is not text is turned into its JSON form, so a number 7 is reported as "7"
        // among the unknown ids.
        const std::string id = idReader.isText() ? idReader.json().template get<std::string>() : idReader.json().dump();
        // Asked of the table quietly: an id it lacks is told once below, not once per id.
        if (!Text::DjinnList::instance().has(id) || !row(id)) {
            unknown.add(id);
            return;
        }
        if (djinns.count(id)) { // the game writes each djinn once
            repeated.add(id);
            return;
        }
        // setAvailable() is bypassed on purpose of order: it would put the djinn in the first free
        // slot and send an achievement event, while here the saved slots decide the places.
        Djinn* d = instance(id);
        djinns[id] = d;
        if (in["djinnStats"][id].isObject()) d->djinnStats->load(in["djinnStats"][id].json(), "Player record djinnStats." + id);
        else if (in["djinnStats"][id].exists())
            platform::log().warning("Player record: djinnStats." + id + " is not a record; the djinn starts at its first level");
    });
    unknown.report();
    repeated.report();
    Fields::DroppedNames notOwned("Player record: activeDjinns", "slot that holds no owned djinn",
                                  "slots that hold no owned djinn", "left empty");
    for (size_t i = 0; i < MAX_ACTIVE_DJINN; ++i) {
        const std::string& id = saved[i];
        if (id.empty()) continue;
        // The owned list has to be loaded before this check. A djinn named in two slots keeps the
        // first, and the second stays empty.
        if (!isAvailable(id) || isActive(id)) {
            notOwned.add(std::to_string(i + 1) + ": " + id);
            continue;
        }
        // The id is written to its saved position directly, so gaps between slots are kept, unlike
        // with setActive().
        activeDjinns[i] = id;
    }
    notOwned.report();
    if (isActive("ziv"))
        for (auto& id : activeDjinns)
            if (!id.empty()) addStatsModifier(id), addStatsBuff(id);
    refreshHUD();
}

void DjinnHandler::debugDjinn(const nlohmann::json& event) {
    platform::JsonReader in(event, "debugDjinn event");
    if (in["grant"].isText() && in["grant"].text("") == "all") {
        for (auto& id : Text::DjinnList::instance().ids())
            if (row(id) && !isAvailable(id)) setAvailable(id);
    }
    in["grant"].forEachItem([&](size_t, auto id) {
        if (!isAvailable(id.text(""))) setAvailable(id.text(""));
    });
    if (in["slots"].isArray()) {
        for (auto& id : activeDjinns)
            if (!id.empty()) setActive(id, false);
        in["slots"].forEachItem([&](size_t, auto id) {
            const std::string name = id.text("");
            // A newly granted djinn is normally slotted by this call already; the setActive()
            // below serves those that were owned before, and azalea.
            if (!isAvailable(name)) setAvailable(name);
            setActive(name, true);
        });
    }
    if (in["soul"].exists()) player_.playerStats->soul = in["soul"].number(0, 0, 1e6);
    if (in["clearCooldown"].flag(false)) clearAllCooldown();
    // Test tooling: a smoke whose end is cut short never shows the frame the world comes back at.
    if (in["smokeEndFrames"].exists()) {
        const auto n = static_cast<size_t>(in["smokeEndFrames"].integer(11, 1, 11));
        // On a sheet of its own: the shared one stays whole for every other sprite.
        for (auto& [id, d] : djinns)
            if (d && d->summonEffects.smoke) {
                auto& smoke = d->summonEffects.smoke;
                auto sequences = smoke->sequences();
                // Only an "end" sequence longer than n is cut: with n = 4, one of 11 frames keeps
                // its first 4.
                for (auto& seq : sequences)
                    if (seq.name == "end" && seq.frames.size() > n) seq.frames.resize(n);
                smoke->setSheet(smoke->sheetFrames(), std::move(sequences));
            }
    }
    platform::log().info("debugDjinn: slots " + nlohmann::json(activeDjinns).dump());
}

// ---- the probe ----------------------------------------------------------------------------------------------------

nlohmann::json DjinnHandler::probe() const {
    json slots = json::array();
    for (size_t i = 0; i < MAX_ACTIVE_DJINN; ++i) {
        const std::string& id = activeDjinns[i];
        // Every slot gets an entry, numbered from 1, even when empty; skills, level, cost and
        // cooldown are added only when it holds an owned djinn.
        json s{{"slot", i + 1}, {"djinn", id}};
        if (auto it = djinns.find(id); !id.empty() && it != djinns.end()) {
            const auto& st = *it->second->djinnStats;
            s["skillsLevel"] = st.skillsLevel;
            s["skillsExp"] = st.skillsExp;
            s["currentSkill"] = st.currentSkill;
            s["level"] = st.level();
            s["summonCost"] = getSummonCost(id).value_or(DEFAULT_SUMMON_COST);
            if (auto c = cooldownLeft(id)) s["cooldown"] = *c;
        }
        slots.push_back(s);
    }
    json owned = json::array();
    for (auto& [id, d] : djinns) owned.push_back(id);
    json j{{"slots", slots}, {"djinns", owned}, {"isOnSummon", isOnSummon}, {"queueLevelUp", queueLevelUp},
           {"levelUpText", levelUpText ? json(levelUpText->name.substr(12)) : json()}, {"endPending", endPending_}};
    // The "summoned" key is present only while a djinn is out.
    if (auto* d = summoned()) j["summoned"] = d->probe();
    j["stolenDjinns"] = stolenDjinns;
    return j;
}

} // namespace Script::Game::Creatures::Players
