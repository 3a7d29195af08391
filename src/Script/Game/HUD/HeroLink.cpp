/*
 * Answers the controls' questions by passing them to the hero in the current field, his handlers,
 * or the field's item and media managers. Each call looks its target up again from the global
 * scene and keeps nothing between calls. Where there is no field or hero, commands do nothing and
 * queries return a neutral value, so the HUD can ask before a field is loaded.
 */
#include "Script/Game/HUD/HeroLink.h"

#include "Script/Game/Creatures/Players/AttackHandler.h"
#include "Script/Game/Creatures/Players/CollisionHandler.h"
#include "Script/Game/Creatures/Players/DjinnHandler.h"
#include "Script/Game/Creatures/Players/SkillHandler.h"
#include "Script/Game/Creatures/Players/Stats.h"
#include "Script/Game/Field.h"
#include "Script/Scene.h"
#include "Text/DjinnList.h"
#include "Text/NewGameState.h"
#include "platform/Log.h"

namespace Script::Game::HUDParts {

namespace {
// The pointer is borrowed from the field. Use it within the call and do not store it, because the
// field owns the hero.
Creatures::Player* fieldHero() { return scene.Field ? scene.Field->Player.get() : nullptr; }
} // namespace

void HeroLink::suckOrbs(bool on) {
    if (auto* p = fieldHero()) p->suckOrbs(on);
}
// Nothing is returned, rather than zeros, while the hero or his stats are absent, so a caller can
// tell no hero from an empty bar.
std::optional<HeroBars> HeroLink::bars() const {
    auto* p = fieldHero();
    if (!p || !p->playerStats) return std::nullopt;
    auto& st = *p->playerStats;
    HeroBars b;
    b.hp = st.getHP();
    b.fullHp = st.getFullHP();
    b.sp = st.getSP();
    b.fullSp = st.getFullSP();
    b.level = st.level();
    b.expMin = st.getPrevEXP();
    b.exp = st.getEXP();
    b.expMax = st.getFullEXP();
    b.soul = st.soul;
    return b;
}
void HeroLink::stopMove() {
    if (auto* p = fieldHero()) p->stopMove();
}
void HeroLink::cancelAttack() {
    // The handler is tested apart from the hero, because a hero can be there without one.
    if (auto* p = fieldHero(); p && p->AttackHandler) p->AttackHandler->cancel(*p);
}
void HeroLink::setOnEvent(bool onEvent) {
    if (auto* p = fieldHero()) p->setOnEvent(onEvent);
}
void HeroLink::resetCollision() {
    if (auto* p = fieldHero(); p && p->CollisionHandler) p->CollisionHandler->reset(*p);
}
void HeroLink::standAndRestartIdle() {
    if (auto* p = fieldHero()) p->setState("stand"); // standing starts the idle wait again
}
void HeroLink::getItem() {
    if (auto* p = fieldHero()) p->getItem();
}
// The index is ignored; the hero picks the next item himself.
void HeroLink::checkNextItem(int) {
    if (auto* p = fieldHero()) p->checkNextItem();
}

double HeroLink::soul() const {
    auto* p = fieldHero();
    return p ? p->playerStats->soul : 0;
}

namespace {
// Null without a hero as well as without a handler, so the djinn methods below need just one test.
Creatures::Players::DjinnHandler* roster() {
    auto* p = fieldHero();
    return p ? p->DjinnHandler.get() : nullptr;
}
} // namespace

std::vector<std::string> HeroLink::activeDjinns() const {
    // Six empty names stand in when there is no roster. Otherwise assign replaces them all, and
    // the length is that of the roster's own list.
    std::vector<std::string> slots(6);
    if (auto* r = roster()) slots.assign(r->activeDjinns.begin(), r->activeDjinns.end());
    return slots;
}

bool HeroLink::isDjinnActive(const std::string& name) const {
    auto* r = roster();
    return r && r->isActive(name);
}

bool HeroLink::isDjinnAvailable(const std::string& name) const {
    auto* r = roster();
    return r && r->isAvailable(name);
}

// The default cost serves two cases: no roster, and a roster that knows no cost for this name.
double HeroLink::summonCost(const std::string& name) const {
    auto* r = roster();
    return r ? r->getSummonCost(name).value_or(Creatures::Players::DjinnHandler::DEFAULT_SUMMON_COST)
             : Creatures::Players::DjinnHandler::DEFAULT_SUMMON_COST;
}

std::optional<double> HeroLink::cooldownLeft(const std::string& name) const {
    auto* r = roster();
    return r ? r->cooldownLeft(name) : std::nullopt;
}

// The fallback is 1 and not 0, so dividing a remaining time by it stays finite.
double HeroLink::cooldownTime(const std::string& name) const {
    auto* r = roster();
    return r ? r->cooldownTime(name) : 1;
}

bool HeroLink::isOnSummon() const {
    auto* r = roster();
    return r && r->isOnSummon;
}

void HeroLink::pauseCooldowns() {
    if (auto* r = roster()) r->pauseCooldowns();
}

void HeroLink::resumeCooldowns() {
    if (auto* r = roster()) r->resumeCooldowns();
}

// A name without a row in the list is shown as it is.
std::string HeroLink::djinnDisplayName(const std::string& name) const {
    if (const auto* row = Text::DjinnList::instance().row(name)) return row->displayName;
    return name;
}

// The entry is passed on by reference, so the item manager can change the caller's slot. False
// also means that there was no manager to ask.
bool HeroLink::useItem(SlotEntry& entry) {
    return scene.Field && scene.Field->ItemManager && scene.Field->ItemManager->useItem(entry);
}

void HeroLink::useSkill(const SlotEntry& entry) {
    if (scene.Field && scene.Field->ItemManager) scene.Field->ItemManager->useSkill(entry);
}

std::optional<double> HeroLink::getCooldown(const std::string& name, bool isSkill) const {
    return scene.Field && scene.Field->ItemManager ? scene.Field->ItemManager->getCooldown(name, isSkill) : std::nullopt;
}

bool HeroLink::isRare(const std::string& name) const {
    return scene.Field && scene.Field->ItemManager && scene.Field->ItemManager->isRare(name);
}

bool HeroLink::isOnSkill() const {
    auto* p = fieldHero();
    return p && p->SkillHandler->isOnSkill();
}

double HeroLink::spCost(const std::string& name) const {
    auto* p = fieldHero();
    return p ? p->SkillHandler->getSpCost(name).value_or(0) : 0;
}

void HeroLink::playSound(const std::string& name) {
    if (scene.Field && scene.Field->MediaManager) scene.Field->MediaManager->playSound(name);
}

// Without a field the answer is "noon", a valid period name rather than an empty string.
std::string HeroLink::period() const { return scene.Field ? scene.Field->lastPeriod : "noon"; }

void HeroLink::changePeriod(const std::string& period, bool immediate, double timeMs) {
    if (scene.Field) scene.Field->changePeriod(period, immediate, timeMs);
}

} // namespace Script::Game::HUDParts
