#pragma once
// Test tooling, not a part of the game: the scene event "testRecordEvents"
// {names: [...]} starts recording every later dispatch of those scene events,
// in order, with the frame and the payload, so a headless run can check
// through the probe ("recordedEvents") what was reported and in which order.
#include <map>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

namespace Script::Game::Fields {

class TestEventLog {
public:
    TestEventLog();
    ~TestEventLog();
    TestEventLog(const TestEventLog&) = delete;
    TestEventLog& operator=(const TestEventLog&) = delete;

    // Starts recording one event name (once per name); at most kMaxRecords are kept.
    void record(const std::string& name);
    const nlohmann::json& records() const { return records_; }
    static constexpr size_t kMaxRecords = 2000;

private:
    int listener_ = 0;
    std::map<std::string, int> listeners_;
    nlohmann::json records_ = nlohmann::json::array();
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

} // namespace Script::Game::Fields
