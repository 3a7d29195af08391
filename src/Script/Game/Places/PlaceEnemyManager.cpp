/*
 * Decides when soldiers appear, owns them, and turns contact with the marker into a battle map.
 * randomSummon() applies the limits and the rest period, then summon() chooses a place and starts
 * the soldier's fall. enterFrame() looks for contact on each frame. The tint and the paused flag
 * are stored here as well as passed on, so that a soldier summoned later starts in the same state
 * as the others.
 */
#include "Script/Game/Places/PlaceEnemyManager.h"

#include <algorithm>

#include "Script/Game/Creature.h"
#include "Script/Game/Creatures/Component/Status.h"
#include "Script/Game/Fields/PlaceManager.h"
#include "Script/Game/Fields/World.h"
#include "Script/Game/Places/IndicatorHandler.h"
#include "Script/Game/Places/PlaceEnemy.h"
#include "Script/Game/Places/PlacePlayer.h"
#include "Script/Scene.h"
#include "Text/NewGameState.h"
#include "platform/Random.h"

namespace Script::Game::Places {

PlaceEnemyManager::PlaceEnemyManager(Fields::PlaceManager& manager) : manager_(manager) {
    auto& ngs = ::Text::NewGameState::get();
    auto it = ngs.find("isShowingSoldier");
    // A missing or non-boolean setting counts as on; only an explicit false turns soldiers off.
    ENABLE_SOLDIER_DUNGEON = it == ngs.end() || !it->is_boolean() || it->get<bool>();
}

PlaceEnemyManager::~PlaceEnemyManager() { removeAll(); }

// Starts a fresh visit; the coordinates are not used. canSummon has to be set by hand, because
// removeAll() cancels the timer that would have set it again.
void PlaceEnemyManager::initialize(double, double) {
    removeAll();
    idlePlace.clear();
    canSummon = true;
    summonTimer_.reset();
    for (double& v : overlay) v = 1;
}

void PlaceEnemyManager::randomSummon() {
    if (!ENABLE_SOLDIER_DUNGEON || !canSummon) return;
    const double n = static_cast<double>(manager_.openedPlaces.size());
    // At most one soldier for every three opened places: 9 places allow 3, while 2 places allow
    // none, since 1 is more than 2/3.
    if (static_cast<double>(enemies.size() + 1) > n / 3) return;
    // Closed before the attempt, so the five-second rest follows even when summon() finds no
    // place.
    canSummon = false;
    summon(enemies.size() / 4 == 3 ? "idle" : "chase");
    summonTimer_ = clock_.after(MINIMUM_TIME, [this](const platform::TimerEvent&) {
        canSummon = true;
        summonTimer_.reset();
    });
}

// Draws among opened places with a known spot. Guards are also kept from places already in
// idlePlace, and a place stays in that set after its guard has faded, until initialize() clears
// it.
bool PlaceEnemyManager::summon(const std::string& type) {
    std::vector<std::string> candidates;
    for (const auto& p : manager_.openedPlaces)
        if (manager_.spotOf(p) && (type != "idle" || !idlePlace.count(p))) candidates.push_back(p);
    // Every place has had its guard this visit: nobody comes (drawing again would never end).
    if (candidates.empty()) return false;
    const std::string place = candidates[static_cast<size_t>(platform::rng().random(1, static_cast<long>(candidates.size())) - 1)];
    if (type == "idle") idlePlace.insert(place);
    // Can be dereferenced unchecked because places without a spot were left out of the candidates.
    auto spot = *manager_.spotOf(place);
    auto e = std::make_shared<PlaceEnemy>(*this, spot.first, spot.second, type, place);
    enemies.push_back(e);
    // A newcomer takes the current tint at once, so one that drops at night matches the rest.
    if (e->sprite) e->sprite->fill = platform::Color{overlay[0], overlay[1], overlay[2], overlay[3]};
    e->fallIn();
    Fields::setRelativeY(*e->group, 5);
    manager_.world.somethingAdded("sorted", e->group);
    // The fall has already been started on the soldier's own clock, so a paused map must stop it
    // here.
    if (paused_) e->pause();
    return true;
}

// False as well when there is no hero or the hero has no status yet.
bool PlaceEnemyManager::heroHasStealth() const {
    auto* hero = manager_.world.player();
    return hero && hero->status && (hero->status->is("stealth-ring-ed") || hero->status->is("stealth-ring-ed-2"));
}

void PlaceEnemyManager::enterFrame(platform::FrameEvent&) {
    if (!ENABLE_SOLDIER_DUNGEON || !manager_.placePlayer) return;
    auto& marker = *manager_.placePlayer;
    // Walks a copy of the list, so the soldiers stay alive and the loop stays valid if the real
    // list changes meanwhile.
    for (auto& e : std::vector<std::shared_ptr<PlaceEnemy>>(enemies)) {
        if (e->willRemoved || e->isFalling() || !e->isCollide(marker.getX(), marker.getY(), COLLIDE_RADIUS)) continue;
        if (heroHasStealth() || manager_.isPaused) continue;
        // The weights add up to 80 while the roll runs from 1 to 100. When nothing is picked the
        // soldier stays, and the roll is made again on the next frame if the two still touch.
        std::vector<int> w(PER_SOLDIER_DUNGEON_PROBABILITY, PER_SOLDIER_DUNGEON_PROBABILITY + SOLDIER_DUNGEON_COUNT);
        auto i = IndicatorHandler::pickByWeight(w, platform::rng().random(1, 100));
        if (!i) continue;
        // The index counts from 0 and the map names from 1, so index 4 gives
        // RandomSoldierDungeon5.
        const std::string target = "RandomSoldierDungeon" + std::to_string(*i + 1);
        if (!IndicatorHandler::isEncounterMap(target)) continue;
        const auto& next = marker.nextPlace;
        // Notes the place the marker was heading for, or its last one if there is no next, before
        // the map is left.
        manager_.lastPlaceBeforeRandomDungeon = next && !next->empty() ? *next : marker.lastPlace;
        manager_.hud().reset();
        manager_.pause();
        scene.dispatchEvent("changeMap", {{"target", target}, {"type", "Battle"}});
        // One map change is enough, so other soldiers in contact on this frame are not looked at.
        return;
    }
}

// The list may hold the last owner of the soldier, so everything done to it comes before the erase
// and the reference is not used afterwards.
void PlaceEnemyManager::remove(PlaceEnemy& enemy) {
    enemy.pause();
    enemy.remove();
    enemies.erase(std::remove_if(enemies.begin(), enemies.end(), [&](auto& e) { return e.get() == &enemy; }), enemies.end());
    scene.dispatchEvent("somethingRemoved");
}

void PlaceEnemyManager::removeAll() {
    clock_.cancelAll();
    summonTimer_.reset();
    for (auto& e : enemies) e->remove();
    enemies.clear();
}

void PlaceEnemyManager::pause() {
    paused_ = true;
    clock_.pause();
    for (auto& e : enemies) e->pause();
}

void PlaceEnemyManager::resume() {
    paused_ = false;
    clock_.resume();
    for (auto& e : enemies) e->resume();
}

// Without an alpha the stored one is kept, unlike the place icons, which fall back to 1.
void PlaceEnemyManager::setColorOverlay(double r, double g, double b, std::optional<double> a) {
    overlay[0] = r;
    overlay[1] = g;
    overlay[2] = b;
    overlay[3] = a.value_or(overlay[3]);
    for (auto& e : enemies)
        if (e->sprite) e->sprite->fill = platform::Color{r, g, b, overlay[3]};
}

nlohmann::json PlaceEnemyManager::probe() const {
    nlohmann::json list = nlohmann::json::array();
    for (auto& e : enemies) list.push_back(e->probe());
    return {{"enabled", ENABLE_SOLDIER_DUNGEON}, {"canSummon", canSummon}, {"enemies", list},
            {"idlePlace", std::vector<std::string>(idlePlace.begin(), idlePlace.end())}};
}

} // namespace Script::Game::Places
