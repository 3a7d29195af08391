/*
 * Keeps the state of the world map and ties its icons, road dots, marker and soldiers together.
 * Names of opened places come from the new-game table, a save slot, story events or quest tasks,
 * and showOpenedPlaces turns them into visible icons and dots. Order matters when a map is built:
 * icons must be added before showOpenedPlaces, which drops names that have none, and roads before
 * the marker, whose spot is read from the road graph. Pause, resume, colour and removal are passed
 * on to the parts from here.
 */
#include "Script/Game/Fields/PlaceManager.h"

#include <algorithm>
#include <limits>

#include "Script/Game/Fields/DroppedNames.h"
#include "Script/Game/Fields/World.h"
#include "Script/Game/HUD.h"
#include "Script/Game/HUD/PlaceHUD.h"
#include "Script/Game/HUD/UIAtlas.h"
#include "Script/Game/Places/IndicatorHandler.h"
#include "Script/Game/Places/PlaceEnemyManager.h"
#include "Script/Game/Places/PlacePlayer.h"
#include "Script/Game/Places/Road.h"
#include "Script/Scene.h"
#include "Text/NewGameState.h"
#include "Text/TownList.h"
#include "platform/DataModules.h"
#include "platform/JsonReader.h"
#include "platform/Log.h"
#include "platform/JsonBuild.h"

namespace Script::Game::Fields {

using Tools::Utils::RoadGraph;

// The names load accepts as places and the debug switch opens. A place left out here is dropped
// from openedPlaces when a slot is loaded, even if it was saved as open.
const std::vector<std::string>& PlaceManager::ALL_PLACE() {
    static const std::vector<std::string> all{
        "tariq",         "zuhal",           "new-rabab",       "hadjara",      "DungeonToad",
        "DungeonDillo",  "DungeonSnake",    "DungeonEvilShaman", "DungeonFlies", "DungeonQuake",
        "DungeonAyn",    "DungeonAslan",    "DungeonWolf",     "DungeonDeath", "DungeonDarkness",
        "DungeonSilence", "DungeonEgg",     "DungeonArxa",     "DungeonHamid", "DungeonSandman",
        "DungeonLetter", "DungeonBigSwarm", "frozen-tunnel",   "DungeonVulture", "DungeonWall"};
    return all;
}

namespace {
// The new-game set of open places of the build's game mode.
std::set<std::string> newGameOpenedPlaces() {
    // Only names set to a true boolean under the current game mode count. A missing table, mode or
    // true entry leaves the set empty, and the default place is then put in, so callers get at
    // least one name.
    std::set<std::string> out;
    const auto& ngs = Text::NewGameState::get();
    std::string mode = platform::JsonReader(ngs, "Text.NewGameState")["gameMode"].text("menu");
    auto it = ngs.find("openedPlaces");
    if (it != ngs.end() && it->is_object() && it->contains(mode) && (*it)[mode].is_object())
        for (auto& [name, on] : (*it)[mode].items())
            if (on.is_boolean() && on.get<bool>()) out.insert(name);
    if (out.empty()) out.insert(PlaceManager::DEFAULT_PLACE);
    return out;
}
} // namespace

// The new-game places are set here, so a game that never loads a slot still has an opened place.
PlaceManager::PlaceManager(World& w) : world(w), placeEnemyManager(std::make_unique<Places::PlaceEnemyManager>(*this)) {
    openedPlaces = newGameOpenedPlaces();
    listen();
}

PlaceManager::~PlaceManager() {
    // The listeners capture this manager, so they are taken off the scene before its parts are
    // torn down.
    for (auto& [event, id] : listeners_) scene.removeEventListener(event, id);
    removeAll();
}

void PlaceManager::listen() {
    // Registers a listener and keeps the event name with its id, the pair the destructor needs to
    // remove it. Listeners added without this helper would outlive the manager.
    auto on = [this](const std::string& event, platform::EventBus::Listener fn) {
        listeners_.push_back({event, scene.addEventListener(event, std::move(fn))});
    };
    // A story event that ends on the world map hands it back: the balloon
    // hides and a map paused for the event (the place panel's Enter) runs again.
    on("afterIndicatorShowed", [this](nlohmann::json&) {
        if (!placePlayer) return;
        if (placePlayer->indicatorHandler->isShowing()) placePlayer->indicatorHandler->afterIndicatorShowed();
        if (isPaused) resume();
    });
    on("resumePlayerMovement", [this](nlohmann::json&) {
        if (placePlayer) placePlayer->resumePlayerMovement();
    });
    // {place}: story scenes open a place; it shows from the next read of the world map.
    on("openPlace", [this](nlohmann::json& e) {
        if (auto n = platform::JsonReader(e, "openPlace event")["place"].optionalText()) openPlace(*n);
    });
    on("testEncounterRoll", [this](nlohmann::json& e) {
        platform::JsonReader in(e, "testEncounterRoll event");
        auto draw = [&](const char* key) -> std::optional<long> {
            if (!in[key].exists()) return std::nullopt;
            return static_cast<long>(in[key].integer(100, 1, 100));
        };
        // Both draws are replaced together: a key the event lacks becomes empty, so an event with
        // neither key clears the earlier draws.
        testRolls = {draw("roll"), draw("subRoll")};
    });
}

// Picks the link set by setHud first, then the scene's own panel, then a quiet stand-by held here.
// Callers therefore get a usable link without a null check.
Places::PlaceHUDLink& PlaceManager::hud() {
    if (hudOverride_) return *hudOverride_;
    if (scene.HUD && scene.HUD->PlaceHUD) return *scene.HUD->PlaceHUD;
    return quietHud_;
}

std::shared_ptr<const HUDParts::UIAtlas> PlaceManager::hudSheet() const {
    if (scene.HUD && scene.HUD->sheet) return scene.HUD->sheet;
    return HUDParts::UIAtlas::load("Image.HUD.HUD", "Image/HUD/HUD.png");
}

void PlaceManager::openPlace(const std::string& name) {
    openedPlaces.insert(name);
    // A place opened by the story or a quest loses its debug mark, so from now on it is saved even
    // if the debug switch had opened it first.
    debugOpened_.erase(name);
}

void PlaceManager::showOpenedPlaces(const std::vector<std::string>& questPlaces, bool allAreas) {
    // Quest places go in before the debug switch, so they are not marked as debug openings. In the
    // loop below, insert reports true only for a new name: a place that was already open stays
    // unmarked and is still saved.
    for (const auto& p : questPlaces) openPlace(p);
    if (allAreas)
        for (const auto& p : ALL_PLACE())
            if (openedPlaces.insert(p).second) debugOpened_.insert(p);
    for (auto it = openedPlaces.begin(); it != openedPlaces.end();) {
        auto place = places.find(*it);
        if (place == places.end()) {
            scene.log("Old Place Data! Removing it...", *it);
            // The debug mark goes first, because erasing from openedPlaces destroys the name the
            // iterator points to. That erase returns the next element, hence the continue past the
            // increment.
            debugOpened_.erase(*it);
            it = openedPlaces.erase(it);
            continue;
        }
        place->second->group->isVisible = true;
        ++it;
    }
    // Runs after the icons are set, since isShown asks the places. A dot is visible only when both
    // ends of its road are, and is hidden again otherwise.
    for (auto& r : roads) r->group->isVisible = isShown(r->from) && isShown(r->to);
}

// Every place is told true or false, so a mark left from a finished task goes away without a
// separate clearing step.
void PlaceManager::markTaskPlaces(const std::vector<std::string>& taskPlaces) {
    for (auto& [name, place] : places)
        place->showTaskMark(std::find(taskPlaces.begin(), taskPlaces.end(), name) != taskPlaces.end());
}

void PlaceManager::addPlace(const Places::PlaceRecord& record) {
    if (places.count(record.name)) {
        platform::log().warning("PlaceManager: the world map lists place \"" + record.name + "\" twice; the second is skipped");
        return;
    }
    auto p = std::make_shared<Places::Place>(*this, record);
    if (auto* bottom = world.layer("bottom")) p->insertTo(*bottom);
    // The map and placeOrder must hold the same names: pause and resume look up each ordered name
    // with places[n], which would create a null entry for a name the map lacks.
    places[record.name] = p;
    placeOrder.push_back(record.name);
}

// One Road object stands for a single dot, carrying the names of both ends, so a route of ten dots
// makes ten entries in roads.
void PlaceManager::addRoad(double x, double y, const std::string& from, const std::string& to) {
    auto r = std::make_shared<Places::Road>(x, y, from, to);
    if (auto* bottom = world.layer("bottom")) r->insertTo(*bottom);
    roads.push_back(r);
}

void PlaceManager::addRoads(const RoadGraph& road) {
    adjacentList = road;
    std::set<std::string> drawn;
    for (const auto& [from, neighbours] : road)
        for (const auto& [to, dots] : neighbours) {
            // The graph may list a route from both ends, but its dots are drawn once. After tariq
            // to zuhal, both "tariq-zuhal" and "zuhal-tariq" are in the set, so zuhal's row skips
            // the way back.
            if (drawn.count(from + "-" + to)) continue;
            drawn.insert(from + "-" + to);
            drawn.insert(to + "-" + from);
            for (const auto& d : dots)
                addRoad(d.value("x", 0.0), d.value("y", 0.0), from, to);
        }
}

// Takes the first neighbour whose dot list is not empty. A place missing from the graph, or one
// without any dots, gives no spot, and addPlacePlayer then falls back to 0, 0.
std::optional<std::pair<double, double>> PlaceManager::spotOf(const std::string& place) const {
    auto it = adjacentList.find(place);
    if (it == adjacentList.end()) return std::nullopt;
    for (const auto& [to, dots] : it->second)
        if (dots.is_array() && !dots.empty()) return std::pair{dots[0].value("x", 0.0), dots[0].value("y", 0.0)};
    return std::nullopt;
}

void PlaceManager::addPlacePlayer(const std::string& placeName) {
    auto spot = spotOf(placeName).value_or(std::pair{0.0, 0.0});
    placePlayer = std::make_shared<Places::PlacePlayer>(*this, spot.first, spot.second, placeName);
    // The marker goes in through the world, not straight into the layer, so that the world learns
    // of the addition; without a "sorted" layer it is created but not inserted.
    if (auto* sorted = world.layer("sorted")) world.somethingAdded("sorted", placePlayer->displayGroup), (void)sorted;
}

void PlaceManager::initPlaceEnemyManager(double x, double y) { placeEnemyManager->initialize(x, y); }

bool PlaceManager::isShown(const std::string& place) const {
    auto it = places.find(place);
    return it != places.end() && it->second->isShown();
}

// Depth-first search with found as the stack. Each neighbour must be shown to be entered, but
// start is not tested, so a search from a place to itself succeeds at once. The visited set ends
// loops such as A to B to A; a place may wait on the stack twice, which costs only a second look.
bool PlaceManager::pathExist(const std::string& start, const std::string& finish, const RoadGraph& graph) const {
    std::vector<std::string> found{start};
    std::set<std::string> visited;
    while (!found.empty()) {
        std::string taken = found.back();
        found.pop_back();
        if (taken == finish) return true;
        visited.insert(taken);
        auto it = graph.find(taken);
        if (it == graph.end()) continue;
        for (const auto& [n, dots] : it->second)
            if (!visited.count(n) && isShown(n)) found.push_back(n);
    }
    return false;
}

// Filters by the opened set, not by visible icons as pathExist does, so a place opened since the
// last showOpenedPlaces already counts. An opened place with no opened neighbour keeps an empty
// row.
RoadGraph PlaceManager::openedGraph() const {
    RoadGraph g;
    for (const auto& [from, neighbours] : adjacentList) {
        if (!openedPlaces.count(from)) continue;
        auto& out = g[from];
        for (const auto& [to, dots] : neighbours)
            if (openedPlaces.count(to)) out[to] = dots;
    }
    return g;
}

namespace {
template <class Pick>
double extreme(const std::map<std::string, std::shared_ptr<Places::Place>>& places, double none, Pick pick) {
    std::optional<double> v;
    // The first shown place is compared with none, not taken as it is, so none also bounds the
    // result. With places at x 300 and 750 the furthest is 750; if all lay at negative x it would
    // be 0.
    for (const auto& [n, p] : places)
        if (p->isShown()) v = v ? pick(*v, p.get()) : pick(none, p.get());
    return v.value_or(none);
}
} // namespace

double PlaceManager::furthestPlaceX() const {
    return extreme(places, 0, [](double v, const Places::Place* p) { return std::max(v, p->getX()); });
}
double PlaceManager::furthestPlaceY() const {
    return extreme(places, 0, [](double v, const Places::Place* p) { return std::max(v, p->getY()); });
}
// With no place shown this gives 999999, larger than the 0 of furthestPlaceX, so a caller that
// subtracts the two must expect a negative width.
double PlaceManager::nearestPlaceX() const {
    return extreme(places, 999999, [](double v, const Places::Place* p) { return std::min(v, p->getX()); });
}
double PlaceManager::nearestPlaceY() const {
    return extreme(places, 999999, [](double v, const Places::Place* p) { return std::min(v, p->getY()); });
}

void PlaceManager::showOutline(const std::string& placeName) {
    // The old outline goes off before the new one comes on, so naming the active place again
    // leaves it lit. The name is stored even when it has no icon, and save writes it.
    if (auto it = places.find(currentActive); !currentActive.empty() && it != places.end()) it->second->showOutline(false);
    if (auto it = places.find(placeName); it != places.end()) it->second->showOutline(true);
    currentActive = placeName;
}

std::optional<int> PlaceManager::rankOf(const std::string& place) const {
    auto it = ranks.find(place);
    if (it == ranks.end()) return std::nullopt;
    return it->second;
}

void PlaceManager::keepRank(const std::string& dungeon, int rank) {
    // The rank is forced into 1 to 5 before it is compared. With 3 stored, a run of 2 changes
    // nothing, while 7 counts as 5 and replaces it.
    rank = std::clamp(rank, 1, 5);
    auto [it, fresh] = ranks.emplace(dungeon, rank);
    if (!fresh && rank > it->second) it->second = rank;
}

std::string PlaceManager::resolveEntryPlace(const std::string& lastPlace) {
    std::string name = lastPlace;
    auto& towns = Text::TownList::instance();
    if (const auto* row = towns.row(name); row && row->dummyName) name = *row->dummyName;
    // A map filed under a town that the world map reaches through another place (the tower
    // under Shammas, Shammas at its wall): a few steps at most, never round a loop.
    for (int step = 0; step < 4; ++step) {
        const auto* row = towns.row(name);
        if (!row || !row->onMapName || *row->onMapName == name) break;
        name = *row->onMapName;
    }
    return name;
}

void PlaceManager::placeTapped(Places::Place& place) {
    // A tap on a place the marker cannot reach ends here, with neither sound nor panel.
    if (!placePlayer || !placePlayer->checkAccessible(place.name)) return;
    auto r = placePlayer->goTo(place.name);
    // When goTo reports true the outline and the view move to the target. Otherwise the panel is
    // toggled, but only with no journey under way; a tap during one gives just the sound.
    if (r && *r) {
        showOutline(place.name);
        // A journey takes the view along with the marker, wherever a drag left it.
        hud().toCenter();
    }
    else if (!placePlayer->onJourney) hud().toggle();
    world.playSound("item");
}

// ---- save ---------------------------------------------------------------------------

void PlaceManager::save(nlohmann::ordered_json& s) const {
    auto opened = platform::orderedObject(openedPlaces.size());
    // Written as name and true pairs, the shape load reads. Debug openings are left out, so trying
    // the switch does not change the player's progress.
    for (const auto& p : openedPlaces)
        if (!debugOpened_.count(p)) platform::appendMember(opened, p, true);
    auto r = platform::orderedObject(ranks.size());
    for (const auto& [k, v] : ranks) platform::appendMember(r, k, v);
    s[kName] = {{"openedPlaces", std::move(opened)}, {"currentActive", currentActive}, {"ranks", std::move(r)}};
}

void PlaceManager::load(const nlohmann::ordered_json& record) {
    // Static because s may refer to it for the rest of the call. An absent or malformed record
    // then reads like an empty one, without a separate branch.
    static const nlohmann::ordered_json none = nlohmann::ordered_json::object();
    auto it = record.find(kName);
    const nlohmann::ordered_json& s = it != record.end() && it->is_object() ? *it : none;
    platform::JsonReader in(s, "The save slot: PlaceManager");
    // The slot replaces what was opened before; nothing is merged. Only the names change here, so
    // icons and dots follow at the next showOpenedPlaces.
    openedPlaces.clear();
    debugOpened_.clear();
    const auto& all = ALL_PLACE();
    auto isPlace = [&](const std::string& n) { return std::find(all.begin(), all.end(), n) != all.end(); };
    DroppedNames unknown("The save slot: PlaceManager.openedPlaces");
    // The type test also guards the lookup below: s is const, and indexing a const object with an
    // absent key is not allowed.
    if (in["openedPlaces"].isObject())
        for (auto& [name, on] : s["openedPlaces"].items()) {
            if (!on.is_boolean() || !on.get<bool>()) continue;
            if (isPlace(name)) openedPlaces.insert(name);
            else unknown.add(name);
        }
    unknown.report();
    // A slot without the record (or with an empty one) opens as a new game does.
    if (openedPlaces.empty()) openedPlaces = newGameOpenedPlaces();
    // Empty (a slot never saved on the world map): the world map opens on the default place.
    currentActive = in["currentActive"].text("");
    // An unknown name is reported and cleared, so currentActive ends up either empty or a name
    // from ALL_PLACE.
    if (!currentActive.empty() && !isPlace(currentActive)) {
        DroppedNames bad("The save slot: PlaceManager.currentActive");
        bad.add(currentActive);
        bad.report();
        currentActive.clear();
    }
    ranks.clear();
    // The clear screen ranks every dungeon it scores, also those the world map
    // does not show (the siege's inner maps): those ranks are ours too.
    const auto dungeons = platform::data().exists("Text.Dungeons") ? platform::data().get("Text.Dungeons") : nullptr;
    auto isRanked = [&](const std::string& n) {
        return isPlace(n) || (dungeons && dungeons->is_object() && dungeons->contains(n));
    };
    DroppedNames unranked("The save slot: PlaceManager.ranks");
    if (in["ranks"].isObject())
        for (auto& [name, v] : s["ranks"].items()) {
            if (!isRanked(name)) unranked.add(name);
            else if (v.is_number()) ranks[name] = static_cast<int>(std::clamp(v.get<double>(), 1.0, 5.0));
        }
    unranked.report();
}

// ---- lifecycle ------------------------------------------------------------------------

void PlaceManager::start() {
    isPaused = false;
    placeEnemyManager->start();
}

// The flag is raised before the parts are stopped, and resume lowers it only after all of them run
// again, so it reads true during either change.
void PlaceManager::pause() {
    isPaused = true;
    for (auto& n : placeOrder) places[n]->pause();
    for (auto& r : roads) r->pause();
    if (placePlayer) placePlayer->pause();
    placeEnemyManager->pause();
    hud().pause();
}

void PlaceManager::resume() {
    for (auto& n : placeOrder) places[n]->resume();
    for (auto& r : roads) r->resume();
    if (placePlayer) placePlayer->resume();
    placeEnemyManager->resume();
    hud().resume();
    isPaused = false;
}

void PlaceManager::enterFrame(platform::FrameEvent& e) {
    ++frameSteps;
    // Of the parts held here, only the soldiers are driven by this frame step.
    placeEnemyManager->enterFrame(e);
}

// Takes down what is on the map but keeps opened places, ranks, the active name and the road
// graph. The destructor runs it too, perhaps after an earlier call, so emptied lists and a null
// marker must be fine here.
void PlaceManager::removeAll() {
    for (auto& [n, p] : places) p->remove();
    places.clear();
    placeOrder.clear();
    for (auto& r : roads) r->remove();
    roads.clear();
    if (placePlayer) placePlayer->remove();
    placePlayer.reset();
    if (placeEnemyManager) placeEnemyManager->removeAll();
    drag_.remove();
    if (!hudOverride_ && !scene.HUD) return; // the HUD may already be gone at the end of the run
    hud().reset();
}

void PlaceManager::insertTo(platform::Group& parent) {
    if (placePlayer) placePlayer->insertTo(parent);
}

void PlaceManager::setColorOverlay(double r, double g, double b, std::optional<double> a) {
    FieldManager::setColorOverlay(r, g, b, a);
    for (auto& [n, p] : places) p->setColorOverlay(r, g, b, a);
    // Roads are coloured from the last added to the first, while places go in name order.
    for (auto it = roads.rbegin(); it != roads.rend(); ++it) (*it)->setColorOverlay(r, g, b, a);
    if (placePlayer) placePlayer->setColorOverlay(r, g, b, a);
    placeEnemyManager->setColorOverlay(r, g, b, a);
}

nlohmann::json PlaceManager::probe() const {
    nlohmann::json j;
    nlohmann::json ps = nlohmann::json::array();
    for (const auto& n : placeOrder) ps.push_back(places.at(n)->probe());
    j["places"] = ps;
    nlohmann::json shownRoads = nlohmann::json::array();
    std::set<std::string> pairs;
    size_t shownDots = 0;
    for (const auto& r : roads)
        if (r->isShown()) {
            ++shownDots;
            // A pair is listed once but each of its dots is counted: a shown route of 12 dots adds
            // one name to roadsShown and 12 to dotsShown.
            if (pairs.insert(r->from + "-" + r->to).second) shownRoads.push_back(r->from + "-" + r->to);
        }
    j["roadsShown"] = shownRoads;
    j["dots"] = roads.size();
    j["dotsShown"] = shownDots;
    j["openedPlaces"] = std::vector<std::string>(openedPlaces.begin(), openedPlaces.end());
    j["debugOpened"] = std::vector<std::string>(debugOpened_.begin(), debugOpened_.end());
    j["currentActive"] = currentActive;
    j["ranks"] = ranks;
    j["isPaused"] = isPaused;
    j["lastPlaceBeforeRandomDungeon"] = lastPlaceBeforeRandomDungeon ? nlohmann::json(*lastPlaceBeforeRandomDungeon) : nlohmann::json();
    j["marker"] = placePlayer ? placePlayer->probe() : nlohmann::json();
    j["soldiers"] = placeEnemyManager->probe();
    j["drag"] = {{"exists", drag_.exists()}, {"nearX", drag_.nearX}, {"nearY", drag_.nearY}, {"farX", drag_.farX}, {"farY", drag_.farY}};
    return j;
}

} // namespace Script::Game::Fields
