/*
 * Turns scene events into a log that a probe can read: "testRecordEvents" names further events,
 * record() subscribes to each, and their listeners append to one shared array until it holds
 * kMaxRecords entries.
 */
#include "Script/Game/Fields/TestEventLog.h"

#include "Script/Scene.h"
#include "platform/Clock.h"
#include "platform/JsonReader.h"
#include "platform/Log.h"

namespace Script::Game::Fields {

TestEventLog::TestEventLog() {
    listener_ = scene.addEventListener("testRecordEvents", [this](nlohmann::json& e) {
        platform::JsonReader in(e, "testRecordEvents");
        in["names"].forEachItem([this](size_t, auto name) {
            if (auto n = name.optionalText(); n && !n->empty()) record(*n);
        });
    });
    // The destructor takes back listeners only, so the probe checks life_ before it reads
    // records_.
    std::weak_ptr<int> alive = life_;
    scene.addProbe("recordedEvents", [this, alive] { return alive.expired() ? nlohmann::json() : records_; });
}

TestEventLog::~TestEventLog() {
    scene.removeEventListener("testRecordEvents", listener_);
    for (auto& [name, id] : listeners_) scene.removeEventListener(name, id);
}

void TestEventLog::record(const std::string& name) {
    // A second listener for the same name would store each dispatch twice.
    if (listeners_.count(name)) return;
    listeners_[name] = scene.addEventListener(name, [this, name](nlohmann::json& e) {
        if (records_.size() >= kMaxRecords) return;
        records_.push_back({{"frame", platform::frameClock().frame()}, {"name", name}, {"payload", e}});
    });
}

} // namespace Script::Game::Fields
