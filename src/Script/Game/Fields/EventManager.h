#pragma once
// Story events: the least form the field needs. It keeps the started-event
// record and judges the story and day gate of map records; story scripts do
// not exist yet, so "startEvent" starts nothing and answers false.
#include <set>
#include <string>
#include <vector>

#include "Script/Game/Fields/FieldManager.h"
#include "Script/Game/Fields/MapTable.h"

namespace Script::Game::Fields {

class EventManager : public FieldManager {
public:
    static constexpr const char* kName = "EventManager";
    EventManager();
    ~EventManager() override;

    std::set<std::string> startedEvent;
    bool curEventUseLoading = true;
    SceneKind lastSceneType = SceneKind::None;
    std::vector<nlohmann::ordered_json> triggers;

    bool hasStarted(const std::string& eventName) const { return startedEvent.count(eventName) > 0; }
    // The gate of one record at the given noon-or-night period.
    bool willBeLoaded(const StoryGate& gate, const std::string& period) const;
    void addTrigger(const nlohmann::ordered_json& record) { triggers.push_back(record); }
    void removeAll() override { triggers.clear(); }
    void pause() override;
    void resume() override;

private:
    void listen();
    int startListener_ = 0;
};

} // namespace Script::Game::Fields
