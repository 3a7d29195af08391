#include "Script/Game/Fields/EventManager.h"

#include "Script/Scene.h"
#include "platform/Log.h"

namespace Script::Game::Fields {

EventManager::EventManager() { listen(); }

EventManager::~EventManager() {
    if (startListener_) scene.removeEventListener("startEvent", startListener_);
}

void EventManager::listen() {
    if (startListener_) return;
    startListener_ = scene.addEventListener("startEvent", [](nlohmann::json& e) {
        std::string name = e.value("eventName", std::string());
        platform::log().once(platform::LogLevel::Info, "no-event-script:" + name,
                             "EventManager: no story script for \"" + name + "\"");
        if (!e.contains("result")) e["result"] = false;
    });
}

bool EventManager::willBeLoaded(const StoryGate& gate, const std::string& period) const {
    return passesGate(gate, [this](const std::string& n) { return hasStarted(n); }, period);
}

void EventManager::pause() {
    FieldManager::pause();
    if (startListener_) scene.removeEventListener("startEvent", startListener_);
    startListener_ = 0;
}

void EventManager::resume() {
    FieldManager::resume();
    listen();
}

} // namespace Script::Game::Fields
