#pragma once
// Story events: the started-event record (the whole story progress of a
// save), the start of events on request, each in one cooperative task that
// drives its six steps, the event triggers of the current map, and the story
// gate of every piece of map content.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "Script/Game/Event.h"
#include "Script/Game/Fields/FieldManager.h"
#include "Script/Game/Fields/MapTable.h"
#include "Script/Game/Fields/TriggerArea.h"

namespace Script::Game::Events {
struct EventModule;
}

namespace Script::Game::Fields {

class World;

class EventManager : public FieldManager {
public:
    static constexpr const char* kName = "EventManager";
    // The record starts as the build's game mode gives it.
    explicit EventManager(World& world);
    ~EventManager() override;

    std::set<std::string> startedEvent;
    std::string eventName;
    bool curEventUseLoading = true;
    SceneKind lastSceneType = SceneKind::None;
    double soulSaved = 0, hpRatio = 1, spRatio = 1;
    std::map<std::string, std::vector<std::string>> clearDungeonTriggers;
    std::map<std::string, std::vector<std::pair<std::string, int>>> enemyRemainderTriggers;
    std::vector<std::shared_ptr<TriggerArea>> collisionTriggers;
    // The spots among them that the story brought in at its stage (gated on an event started).
    std::set<std::string> storyGatedSpots;

    // The request {eventName, splitTele}; true when the event started (also in request.result).
    bool startEvent(nlohmann::json& request);
    bool startEvent(const std::string& name);
    bool hasStarted(const std::string& name) const { return startedEvent.count(name) > 0; }
    // The gate of one record at the given noon-or-night period.
    bool willBeLoaded(const StoryGate& gate, const std::string& period) const;
    void addTrigger(const nlohmann::ordered_json& record);
    void triggerConditionEvent();
    void triggerClearDungeonEvent(nlohmann::json& event);
    // "eventSleep" {target, section, portal, portalID, type, period, x, y}: the inn-sleep sequence.
    void sleep(const nlohmann::json& request);
    void quitEvent();
    // A map change begins: a scene that did not ask for it stops at its next wait.
    void mapChanging();
    // The field is about to be replaced under the running scene (a new game, a
    // slot loaded): the scene ends now, its task unwound where it waits, so it
    // never resumes on creatures the new field freed.
    void endRunning();
    // A new game: the running scene ends and the story record is the new game's.
    void newGame();
    void recheckQuest();

    void save(nlohmann::ordered_json& savedState) const;
    void load(const nlohmann::ordered_json& loadedState);
    void removeAll() override;
    void pause() override;
    void resume() override;

    // The running event and its beat, the events started in this run of the game.
    // Held weakly: a map change may end the event's task, and with it the event.
    const Event* running() const { return running_.lock().get(); }
    std::vector<std::string> startedThisRun;
    // Each event of this run as it starts, ends or fails, in that order.
    std::vector<std::pair<std::string, std::string>> eventLog;
    nlohmann::json probe() const;

    // Counts of enemies and gates in a section (the field's managers answer).
    std::function<int(const std::string& section)> countInSection;
    // Where event modules are found: the game's list; tests hand in their own.
    std::function<const Events::EventModule*(const std::string&)> findModule;

private:
    void listen();
    // The record a new game of the build's game mode starts from.
    void startRecord();
    void runTask(EventClass& cls);
    void endWork(double soul, double hp, double sp);
    void restoreHero(double soul, double hp, double sp);
    void questTriggers(const std::string& name);
    void recover(const std::string& name, const std::string& message, bool fault = true);
    EventClass* loadClass(const std::string& name);

    World& world_;
    std::map<std::string, EventClass> classes_;
    std::vector<std::pair<std::string, int>> listeners_;
    std::weak_ptr<Event> running_;
    std::string runningName_;
    std::uint64_t runningTask_ = 0;
    bool handedOver_ = false; // the running scene asked for the map change itself
    // Scenes that handed over and were logged as ended then: the map they asked
    // for may never let their task come back.
    std::set<std::string> endedAtHandOver_;
    // Names whose task failed before control came back: not recorded.
    std::set<std::string> failedEarly_;
};

} // namespace Script::Game::Fields
