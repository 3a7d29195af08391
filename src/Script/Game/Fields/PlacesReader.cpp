/*
 * Turns a world map's table into a running map on the field's place manager. readPlaces drives the
 * work: it gets a checked copy of the table from readTable, and only then clears the old field,
 * adds places and roads, and puts the marker on its entry place. What the quests open and mark is
 * worked out separately by questPlaces and taskPlaces, so the listener set in the constructor can
 * refresh it later without a rebuild. Between stages step reports progress and lets the loading
 * screen catch up.
 */
#include "Script/Game/Fields/PlacesReader.h"

#include <set>

#include "Script/Game/Creatures/Component/DisplayEffect.h"
#include "Script/Game/Creatures/Players/DjinnHandler.h"
#include "Script/Game/Field.h"
#include "Script/Game/Fields/PlaceManager.h"
#include "Script/Game/HUD/DebugSwitches.h"
#include "Script/Game/LoadingScreen.h"
#include "Script/Game/Places/PlacePlayer.h"
#include "Script/Game/QuestSystem/Task.h"
#include "Script/Scene.h"
#include "Script/Tools/BonefxWrapper.h"
#include "Text/TownList.h"
#include "platform/DataModules.h"
#include "platform/JsonReader.h"
#include "platform/Log.h"

namespace Script::Game::Fields {

namespace Utils = Tools::Utils;
using nlohmann::json;

std::optional<PlacesReader::Table> PlacesReader::readTable(const std::string& name) {
    const std::string module = "Image.Places.Maps." + name;
    auto& data = platform::data();
    // The name is tested first, so one that is refused never reaches the data lookup.
    if (!SaveSlot::isPlainMapName(name) || !data.exists(module)) {
        platform::log().warning("PlacesReader: no world map \"" + name + "\"");
        return std::nullopt;
    }
    auto raw = data.get(module);
    if (!raw || !raw->is_object()) {
        platform::log().warning("PlacesReader: the world map \"" + name + "\" is not a record");
        return std::nullopt;
    }
    platform::JsonReader in(*raw, module);
    Table t;
    // The size is read before the places, because their x and y are bounded by it.
    t.width = in["width"].number(2000, 1, 100000);
    t.height = in["height"].number(1300, 1, 100000);
    std::set<std::string> names;
    auto places = in["place"];
    for (size_t i = 0; i < places.size(); ++i) {
        auto p = places[i];
        Places::PlaceRecord r;
        r.name = p["name"].text();
        // A skipped place also stays out of names, so the roads that start or end at it are
        // dropped further down.
        if (r.name.empty() || !::Text::TownList::instance().row(r.name)) {
            platform::log().warning("PlacesReader: world map place \"" + r.name + "\" has no place row; it is skipped");
            continue;
        }
        r.icon = p["icon"].text("dungeon");
        r.x = p["x"].number(0, 0, t.width);
        r.y = p["y"].number(0, 0, t.height);
        r.width = p["width"].number(64, 1, 1000);
        r.height = p["height"].number(52, 1, 1000);
        r.type = p["type"].text("Battle");
        // A single text becomes a list of one. In an array the entries that are not text are
        // passed over, so ["a", 3, "b"] gives a and b.
        if (p["eventTrigger"].isText()) r.eventTrigger = {p["eventTrigger"].text()};
        else if (p["eventTrigger"].isArray()) {
            for (size_t k = 0; k < p["eventTrigger"].size(); ++k)
                if (p["eventTrigger"][k].isText()) r.eventTrigger.push_back(p["eventTrigger"][k].text());
        }
        // The name must be copied before the move on the next line, which leaves r.name
        // unspecified.
        names.insert(r.name);
        t.places.push_back(std::move(r));
    }
    // A static empty object lets road refer either to the table's own roads or to nothing, without
    // a copy. contains is asked first, since operator[] is no harmless test for a missing key.
    static const nlohmann::ordered_json none = nlohmann::ordered_json::object();
    const nlohmann::ordered_json& road = raw->contains("road") ? (*raw)["road"] : none;
    if (road.is_object())
        for (auto& [from, neighbours] : road.items()) {
            if (!names.count(from) || !neighbours.is_object()) continue;
            for (auto& [to, dots] : neighbours.items()) {
                // The dots are looked at only once the outer shape fits, and one bad dot drops the
                // whole route. A route counts for its own direction: from A to B says nothing
                // about B to A.
                bool ok = names.count(to) && dots.is_array() && dots.size() >= 2;
                if (ok)
                    for (auto& d : dots) ok = ok && d.is_object() && d.contains("x") && d["x"].is_number() && d.contains("y") && d["y"].is_number();
                if (!ok) {
                    platform::log().warning("PlacesReader: road " + from + " -> " + to + " is not a route of two dots or more between listed places; it is skipped");
                    continue;
                }
                t.road[from][to] = json(dots); // converted in place, not through text
            }
        }
    // readPlaces relies on this check: its last resort is the front of placeOrder, which needs at
    // least one place.
    if (t.places.empty()) {
        platform::log().warning("PlacesReader: the world map \"" + name + "\" has no usable place");
        return std::nullopt;
    }
    return t;
}

namespace {
// The map a clear, kill or goto task sends the hero to, if any.
std::optional<std::string> placeOf(const QuestSystem::Task* task) {
    if (!task) return std::nullopt;
    // A dungeon named by the task wins; the map of a goto task is looked at only when there is
    // none.
    if (task->dungeon) return *task->dungeon;
    if (auto* go = dynamic_cast<const QuestSystem::GotoTask*>(task); go && go->map) return *go->map;
    return std::nullopt;
}
} // namespace

std::vector<std::string> PlacesReader::questPlaces() const {
    std::vector<std::string> out;
    if (!field_ || !field_->QuestManager) return out;
    for (const auto& [id, quest] : field_->QuestManager->active) {
        if (!quest) continue;
        // The index counts from 1, so it serves as the number of tasks to take: index 3 takes
        // tasks 0, 1 and 2. A quest without an index gives its first task.
        const size_t upTo = static_cast<size_t>(quest->currentTaskIndex.value_or(1));
        for (size_t i = 0; i < quest->tasks.size() && i < upTo; ++i)
            if (auto p = placeOf(quest->tasks[i].get())) out.push_back(*p);
    }
    return out;
}

std::vector<std::string> PlacesReader::taskPlaces() const {
    std::vector<std::string> out;
    if (!field_ || !field_->QuestManager) return out;
    for (const auto& [id, quest] : field_->QuestManager->active) {
        if (!quest) continue;
        if (quest->isCurrentTaskFinished()) continue; // done: the hero is sent on elsewhere
        const size_t current = static_cast<size_t>(quest->currentTaskIndex.value_or(1));
        // Index 2 reads tasks[1]; an index of 0 or past the end names nothing. Unlike in
        // questPlaces, the name goes through resolveEntryPlace, as the entry place in readPlaces
        // does.
        if (current >= 1 && current <= quest->tasks.size())
            if (auto p = placeOf(quest->tasks[current - 1].get())) out.push_back(PlaceManager::resolveEntryPlace(*p));
    }
    return out;
}

void PlacesReader::step(double percent, bool add, bool isLoading) {
    // The wait below needs a coroutine to suspend. Outside one, or without a loading screen, the
    // build runs straight through with no progress shown.
    if (!isLoading || !scene.LoadingScreen || !Utils::isInCoroutine()) return;
    scene.LoadingScreen->updateReadPlace(percent, add ? "add" : "");
    Utils::waitSignal("read-place");
}

PlacesReader::PlacesReader(Field* field) : field_(field) {
    // Sent on every change of the quests: a task opened or done on the world map shows at once.
    listener_ = scene.addEventListener("updateRecentTask", [this](nlohmann::json&) {
        // Until a map has been built there are no places to show, and quest changes are ignored.
        if (field_ && field_->PlaceManager && !field_->PlaceManager->places.empty()) showQuestPlaces();
    });
}

// The listener holds this object's address, so it must not outlive it.
PlacesReader::~PlacesReader() { scene.removeEventListener("updateRecentTask", listener_); }

// Needs the place manager to exist: the listener tests for it before calling.
void PlacesReader::showQuestPlaces() {
    auto& pm = *field_->PlaceManager;
    pm.showOpenedPlaces(questPlaces(), scene.DEBUG.allAreas);
    pm.markTaskPlaces(taskPlaces());
}

bool PlacesReader::readPlaces(const std::string& name, const std::string& lastPlace, bool isLoading) {
    auto table = readTable(name);
    if (!table) return false;
    auto& pm = *field_->PlaceManager;
    // Nothing is changed before this point, so a table that fails leaves scene.map as it was.
    scene.map = name;
    step(3, false, isLoading);
    field_->x = field_->y = 0;
    Creatures::Component::DisplayEffect::removeAll();
    Tools::BonefxWrapper::clearPreloadBonefxStatus();
    if (field_->Player && field_->Player->DjinnHandler) field_->Player->DjinnHandler->clearDjinnMemory();
    field_->Background->updateSize(table->width, table->height);
    field_->Background->addPlacesBg();
    pm.mapWidth = table->width;
    pm.mapHeight = table->height;
    // With 20 places the screen is sent 3, 30, then twenty additions of 1, then 100.
    step(30, false, isLoading);
    for (const auto& p : table->places) {
        pm.addPlace(p);
        step(1, true, isLoading);
    }
    pm.addRoads(table->road);
    showQuestPlaces();

    std::string entry = pm.resolveEntryPlace(lastPlace);
    // The fallbacks go from the default place to the first place in order that has a spot, and
    // last to the first place even without one. In that last case the name in the warning is
    // empty.
    if (!pm.places.count(entry) || !pm.spotOf(entry)) {
        std::string fallback = PlaceManager::DEFAULT_PLACE;
        if (!pm.places.count(fallback) || !pm.spotOf(fallback)) {
            fallback.clear();
            for (const auto& n : pm.placeOrder)
                if (pm.spotOf(n)) {
                    fallback = n;
                    break;
                }
        }
        platform::log().warning("PlacesReader: \"" + lastPlace + "\" leads to no place with a road on the world map; the marker starts on \"" + fallback + "\"");
        entry = fallback.empty() ? pm.placeOrder.front() : fallback;
    }
    // The marker's own place is always shown, so the map is never empty.
    if (!pm.isShown(entry)) {
        // showQuestPlaces ran before the entry was known, so a place the quests have not opened is
        // opened and made visible here.
        pm.openPlace(entry);
        pm.places[entry]->group->isVisible = true;
    }
    pm.hud().setPlaceName(entry);
    pm.hud().setDayNight(field_->getNoonOrNightPeriod() == "night" ? "night" : "noon");
    pm.showOutline(entry);
    pm.addPlacePlayer(entry);
    // The marker must exist by now, as its position is passed on.
    pm.initPlaceEnemyManager(pm.placePlayer->getX(), pm.placePlayer->getY());
    step(100, false, isLoading);
    // The last step that can wait is over, so the drag and the start follow without a break.
    pm.drag().build(*field_->layer("bottom"), table->width, table->height);
    pm.start();
    return true;
}

} // namespace Script::Game::Fields
