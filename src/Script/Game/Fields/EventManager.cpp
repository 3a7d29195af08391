#include "Script/Game/Fields/EventManager.h"

#include <algorithm>
#include <regex>

#include "Script/Game/Events/EventList.h"
#include "Script/Game/Events/StoryOrder.h"
#include "Script/Game/Fields/DroppedNames.h"
#include "Script/Game/Fields/World.h"
#include "Script/Game/HUD.h"
#include "Script/Game/HUD/AreaName.h"
#include "Script/Scene.h"
#include "Script/Tools/Utils.h"
#include "Text/NewGameState.h"
#include "platform/JsonReader.h"
#include "platform/Log.h"
#include "platform/JsonBuild.h"

namespace Script::Game::Fields {

namespace Utils = Tools::Utils;

namespace {

// A record {name: true}: its names; anything else in it is dropped and said.
std::set<std::string> readRecord(const nlohmann::ordered_json& record, const std::string& where) {
    std::set<std::string> names;
    if (record.is_null()) return names;
    if (!record.is_object()) {
        platform::log().warning(where + " is not a record of event names; the story starts from nothing");
        return names;
    }
    // Said once with their number: a hostile record may hold any number of them.
    size_t dropped = 0;
    std::string first;
    for (auto& [name, value] : record.items()) {
        if (value.is_boolean() && value.get<bool>() && !name.empty()) {
            names.insert(names.end(), name);
        } else if (dropped++ == 0) {
            first = name;
        }
    }
    if (dropped == 1) platform::log().warning(where + ": \"" + platform::clipped(first) + "\" is not marked true; dropped");
    else if (dropped > 1)
        platform::log().warning(where + ": " + std::to_string(dropped) + " names are not marked true (the first \"" +
                                platform::clipped(first) + "\"); dropped");
    return names;
}

// "Get-Dagger", "Tutorial-Split-Tutorial-Dagger": capitalised words joined by "-".
bool isStoryEventName(const std::string& name) {
    static const std::regex shape("[A-Z][A-Za-z0-9]*(-[A-Za-z0-9]+)*");
    return name.size() <= 64 && std::regex_match(name, shape);
}

} // namespace

EventManager::EventManager(World& world) : world_(world) {
    startRecord();
    listen();
}

void EventManager::startRecord() {
    startedEvent.clear();
    const auto& ngs = Text::NewGameState::get();
    std::string mode = platform::JsonReader(ngs, "Text.NewGameState")["gameMode"].text("menu");
    auto it = ngs.find("startedEvent");
    if (it != ngs.end() && it->is_object() && it->contains(mode))
        startedEvent = readRecord((*it)[mode], "Text.NewGameState startedEvent." + mode);
}

EventManager::~EventManager() {
    for (auto& [event, id] : listeners_) scene.removeEventListener(event, id);
    for (auto& t : collisionTriggers) t->dispose();
}

void EventManager::listen() {
    if (!listeners_.empty()) return;
    auto on = [this](const std::string& event, platform::EventBus::Listener fn) {
        listeners_.push_back({event, scene.addEventListener(event, std::move(fn))});
    };
    on("startEvent", [this](nlohmann::json& e) { startEvent(e); });
    on("triggerConditionEvent", [this](nlohmann::json&) { triggerConditionEvent(); });
    on("triggerClearDungeonEvent", [this](nlohmann::json& e) { triggerClearDungeonEvent(e); });
    on("eventSleep", [this](nlohmann::json& e) { sleep(e); });
    // A scene that hands over to play before its own end tells the quests it has played.
    on("quitEvent", [this](nlohmann::json&) { quitEvent(); });
}

void EventManager::sleep(const nlohmann::json& request) {
    platform::JsonReader in(request, "eventSleep");
    Event::SleepPlace place;
    place.target = in["target"].text();
    place.section = in["section"].text("1");
    place.portal = in["portal"].text("1");
    place.portalID = in["portalID"].text("pintu1");
    place.type = in["type"].text("City");
    place.period = in["period"].text("night");
    place.x = in["x"].number(0);
    place.y = in["y"].number(0);
    // A task of its own: the bed's dialog ends while the sequence goes on.
    World& world = world_;
    Utils::runCoroutine([&world, place] { Event::sleep(world, place); });
}

EventClass* EventManager::loadClass(const std::string& name) {
    if (auto it = classes_.find(name); it != classes_.end()) return &it->second;
    const auto* module = findModule ? findModule(name) : Events::findEventModule(name);
    if (!module) return nullptr;
    EventClass& cls = classes_[name];
    cls.name = name;
    cls.useLoading = module->useLoading;
    cls.check = module->check;
    cls.make = module->make;
    return &cls;
}

bool EventManager::startEvent(const std::string& name) {
    nlohmann::json request{{"eventName", name}};
    return startEvent(request);
}

bool EventManager::startEvent(nlohmann::json& request) {
    const std::string name = platform::JsonReader(request, "startEvent")["eventName"].text("");
    scene.log("Dalam method startEvent", name);
    bool result = false;
    EventClass* cls = name.empty() ? nullptr : loadClass(name);
    if (!cls) {
        // Refused: callers read false as "nothing starts", the field stays as it is.
        platform::log().warning("startEvent: no story event \"" + name + "\"; refused");
    } else {
        cls->splitTele = request.contains("splitTele") ? request["splitTele"] : nlohmann::json();
        const bool recurrent = name.find("-Recurrent") != std::string::npos;
        if (hasStarted(name) && !recurrent) {
            result = false;
        } else if (!cls->checkDependencies(world_)) {
            result = false;
        } else {
            scene.dispatchEvent("trackEventStart", {{"eventName", name}});
            scene.dispatchEvent("logScreenName", {{"screenName", name}});
            failedEarly_.erase(name);
            Utils::runCoroutine([this, cls] { runTask(*cls); });
            // Control is back: the task waits, or has ended or failed.
            if (failedEarly_.count(name)) {
                failedEarly_.erase(name);
            } else {
                startedEvent.insert(name);
                startedThisRun.push_back(name);
                result = true;
            }
        }
    }
    request["result"] = result;
    return result;
}

void EventManager::runTask(EventClass& cls) {
    const std::string name = cls.name;
    eventName = name;
    curEventUseLoading = cls.useLoading;
    lastSceneType = world_.stage().sceneType();
    auto& stage = world_.stage();
    try {
        if (scene.HUD) scene.HUD->AreaName->skip();
        std::shared_ptr<Event> ev = cls.make(world_, cls);
        handedOver_ = false;
        running_ = ev;
        runningName_ = name;
        runningTask_ = Utils::currentTaskId();
        eventLog.emplace_back(name, "start");
        ev->initialize();
        const double soul = stage.soul(), hp = stage.hpRatio(), sp = stage.spRatio();
        soulSaved = soul;
        hpRatio = hp;
        spRatio = sp;
        ev->preEvent();
        ev->initializeEvent();
        ev->onEvent();
        ev->finishEvent();
        // The field is handed back: the HUD shows the task the scene gave, not the one before
        // it for the length of the fade-in.
        questTriggers(name);
        ev->postEvent();
        if (running_.lock() == ev) running_.reset();
        if (!endedAtHandOver_.erase(name)) eventLog.emplace_back(name, "end");
        endWork(soul, hp, sp);
    } catch (const SceneAbandoned& e) {
        if (runningName_ == name) running_.reset();
        endedAtHandOver_.erase(name);
        eventLog.emplace_back(name, "failed");
        recover(name, e.what(), false);
    } catch (const std::exception& e) {
        if (runningName_ == name) running_.reset();
        endedAtHandOver_.erase(name);
        eventLog.emplace_back(name, "failed");
        recover(name, e.what());
    }
}

// The tasks the event completes go first, then the quests it opens: a quest that
// follows one the event finished is taken before them, so the current-task panel
// shows what the event itself handed out (the house meeting: the ghost, not Masha's
// worry that waits on the ghost).
void EventManager::questTriggers(const std::string& name) {
    scene.dispatchEvent("taskQuestTrigger", {{"category", "event"}, {"eventName", name}});
    scene.dispatchEvent("availableQuestTrigger", {{"event", name}});
}

void EventManager::endWork(double soul, double hp, double sp) {
    auto& stage = world_.stage();
    stage.fadeInMusic();
    restoreHero(soul, hp, sp);
    stage.restartRegeneration();
}

// On a battle map the hero gets back what the scene took; what it gave stays: a map it built
// anew filled the bars, and taking that back would drop them with no blow struck.
void EventManager::restoreHero(double soul, double hp, double sp) {
    auto& stage = world_.stage();
    if (stage.sceneType() == SceneKind::Battle)
        stage.restorePlayer(soul, std::max(hp, stage.hpRatio()), std::max(sp, stage.spRatio()));
}

// A failed story task must not leave the field held and the HUD hidden, nor
// keep a name recorded whose one-time grants never ran.
void EventManager::recover(const std::string& name, const std::string& message, bool fault) {
    if (fault) platform::log().error("There is error on coroutine: " + message);
    else platform::log().warning("Event " + name + " stopped: " + message);
    auto& stage = world_.stage();
    stage.setOnEvent(false);
    if (stage.sceneType() == SceneKind::Event) stage.setSceneType(lastSceneType == SceneKind::Event ? SceneKind::Battle : lastSceneType);
    stage.fadeInFromBlack(0, false);
    scene.dispatchEvent("displayHUD", {{"mode", "default"}});
    scene.dispatchEvent("switchAllyMode", {{"active", true}});
    stage.cameraChase(nullptr);
    if (startedEvent.erase(name) == 0) failedEarly_.insert(name);
    platform::log().warning("Event " + name + " failed; the field is handed back and it may start again");
}

void EventManager::quitEvent() {
    if (!running_.expired() && !handedOver_ && endedAtHandOver_.insert(eventName).second)
        eventLog.emplace_back(eventName, "end");
    handedOver_ = true;
    startedEvent.insert(eventName);
    questTriggers(eventName);
    auto& stage = world_.stage();
    restoreHero(soulSaved, hpRatio, spRatio);
    stage.restartRegeneration();
}

void EventManager::mapChanging() {
    if (auto ev = running_.lock(); ev && !handedOver_) ev->abandon();
}

void EventManager::endRunning() {
    if (running_.expired()) return;
    const std::string name = runningName_;
    // From inside the scene's own task it cannot be unwound: it stops at its next wait.
    if (runningTask_ == Utils::currentTaskId() || !Utils::destroyTask(runningTask_)) {
        if (auto ev = running_.lock()) ev->abandon();
        return;
    }
    running_.reset();
    endedAtHandOver_.erase(name);
    eventLog.emplace_back(name, "ended");
    platform::log().warning("Event " + name + " ended: the field was replaced under it");
}

void EventManager::newGame() {
    endRunning();
    startRecord();
}

void EventManager::recheckQuest() {
    const std::vector<std::string> names(startedEvent.begin(), startedEvent.end()); // ascending
    for (const auto& n : names) {
        questTriggers(n);
    }
}

bool EventManager::willBeLoaded(const StoryGate& gate, const std::string& period) const {
    return passesGate(gate, [this](const std::string& n) { return hasStarted(n); }, period);
}

void EventManager::addTrigger(const nlohmann::ordered_json& data) {
    platform::JsonReader in(data, "eventTrigger");
    const std::string name = in["eventTrigger"].text("");
    if (name.empty()) {
        platform::log().warning("eventTrigger: a trigger without an event name; dropped");
        return;
    }
    if (in["type"].text("") == "clear") {
        clearDungeonTriggers[scene.current].push_back(name);
        return;
    }
    if (in["enemyRemainder"].exists()) {
        auto& list = enemyRemainderTriggers[in["section"].text("")];
        const int remainder = in["enemyRemainder"].integer(0, 0, 100000);
        for (auto& [n, r] : list)
            if (n == name) {
                r = remainder;
                return;
            }
        list.emplace_back(name, remainder);
        return;
    }
    if (in["appearOn"].isText()) storyGatedSpots.insert(name);
    collisionTriggers.push_back(TriggerArea::make(world_, "eventTrigger", name, in["x"].number(0, -1e6, 1e6),
                                                  in["y"].number(0, -1e6, 1e6), in["width"].number(0, 0, 1e6),
                                                  in["height"].number(0, 0, 1e6)));
}

void EventManager::triggerConditionEvent() {
    const std::string section = scene.section;
    auto it = enemyRemainderTriggers.find(section);
    if (it == enemyRemainderTriggers.end()) return;
    const int count = countInSection ? countInSection(section) : 0;
    const auto pairs = it->second; // a started event may clear the map
    for (const auto& [name, remainder] : pairs)
        if (count <= remainder && startEvent(name)) return;
}

void EventManager::triggerClearDungeonEvent(nlohmann::json& event) {
    const std::string dungeon = platform::JsonReader(event, "triggerClearDungeonEvent")["dungeonName"].text("");
    auto it = clearDungeonTriggers.find(dungeon);
    if (it == clearDungeonTriggers.end()) return;
    const auto names = it->second;
    for (const auto& n : names) {
        if (hasStarted(n)) continue;
        bool ok = startEvent(n);
        event["isSuccess"] = ok;
        if (ok) return;
    }
}

void EventManager::save(nlohmann::ordered_json& savedState) const {
    savedState["EventManager"] = {{"startedEvent", platform::flagsOf(startedEvent)}};
}

void EventManager::load(const nlohmann::ordered_json& loadedState) {
    auto it = loadedState.find("EventManager");
    if (it == loadedState.end() || !it->is_object()) {
        platform::log().warning("The save slot: EventManager is not a record; no story event has started");
        startedEvent.clear();
        return;
    }
    auto rec = it->find("startedEvent");
    startedEvent = rec == it->end() ? std::set<std::string>{} : readRecord(*rec, "The save slot: EventManager.startedEvent");
    // Only story events can have started: ours, or names of the story's shape (the
    // events of chapters still to come are told by name only, in the maps' gates).
    DroppedNames unknown("The save slot: EventManager.startedEvent");
    for (auto n = startedEvent.begin(); n != startedEvent.end();) {
        const bool known = (findModule && findModule(*n)) || Events::findEventModule(*n) || isStoryEventName(*n);
        if (known) {
            ++n;
            continue;
        }
        unknown.add(*n);
        n = startedEvent.erase(n);
    }
    unknown.report();
    // Flags ahead of the story are kept (they may come from a later build); the
    // story goes on from the events still to play.
    if (auto ahead = Events::aheadOfTheStory(startedEvent); !ahead.empty()) {
        std::string list;
        for (const auto& n : ahead) list += (list.empty() ? "\"" : ", \"") + n + "\" (before it \"" + *Events::storyPredecessor(n) + "\")";
        platform::log().warning("The save slot: story events marked started ahead of the story: " + list +
                                "; kept, the story goes on from the events still to play");
    }
}

void EventManager::removeAll() {
    for (auto& t : collisionTriggers) t->dispose();
    collisionTriggers.clear();
    storyGatedSpots.clear();
    enemyRemainderTriggers.clear();
}

void EventManager::pause() {
    FieldManager::pause();
    for (auto& [event, id] : listeners_) scene.removeEventListener(event, id);
    listeners_.clear();
}

void EventManager::resume() {
    FieldManager::resume();
    listen();
}

nlohmann::json EventManager::probe() const {
    nlohmann::json j;
    j["startedEvent"] = nlohmann::json::array();
    for (const auto& n : startedEvent) j["startedEvent"].push_back(n);
    j["startedThisRun"] = startedThisRun;
    j["eventLog"] = nlohmann::json::array();
    for (const auto& [name, phase] : eventLog) j["eventLog"].push_back({{"event", name}, {"phase", phase}});
    j["eventName"] = eventName;
    j["curEventUseLoading"] = curEventUseLoading;
    j["lastSceneType"] = sceneKindName(lastSceneType);
    if (auto ev = running_.lock()) {
        j["running"] = {{"name", ev->name()}, {"beat", ev->beat}, {"beatName", ev->beatName}};
    } else {
        j["running"] = nullptr;
    }
    nlohmann::json triggers = nlohmann::json::array();
    for (const auto& t : collisionTriggers)
        triggers.push_back({{"event", t->value}, {"x", t->x}, {"y", t->y}, {"width", t->width()}, {"height", t->height()}});
    j["collisionTriggers"] = triggers;
    nlohmann::json rem = nlohmann::json::object();
    for (const auto& [s, list] : enemyRemainderTriggers)
        for (const auto& [n, r] : list) rem[s].push_back({{"event", n}, {"remainder", r}});
    j["enemyRemainderTriggers"] = rem;
    j["clearDungeonTriggers"] = clearDungeonTriggers;
    return j;
}

} // namespace Script::Game::Fields
