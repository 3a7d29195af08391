#pragma once
// The small world the manager tests share, without the field: the clock the
// test moves by hand frame by frame, the scene events a test asks to hear
// recorded (with fields it may write into their replies), and the same clean
// timers, transitions, physics, log and draws before and after each test.
// A fixture builds its fake world and managers on top and steps them.
#include <algorithm>
#include <initializer_list>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "Script/Scene.h"
#include "platform/Clock.h"
#include "platform/Log.h"
#include "platform/Physics.h"
#include "platform/Random.h"
#include "platform/Timers.h"
#include "platform/Transitions.h"

namespace smallworld {

class SmallWorldTest : public ::testing::Test {
protected:
    void SetUp() override {
        clean();
        platform::rng().seed(7);
    }
    void TearDown() override {
        for (auto& [n, id] : listeners) Script::scene.removeEventListener(n, id);
        listeners.clear();
        dropManagers();
        clean();
    }
    // The fixture's managers go before the world is cleaned.
    virtual void dropManagers() {}
    // The fixture's managers take one frame.
    virtual void managersFrame(platform::FrameEvent& e) = 0;

    // Each of these scene events is recorded in `events` and `records`; the
    // fields `replies` holds for it are written into its payload.
    void listen(std::initializer_list<const char*> names) {
        for (const char* e : names)
            listeners.push_back({e, Script::scene.addEventListener(e, [this, e](nlohmann::json& j) {
                                     events.push_back(e);
                                     records[e].push_back(j);
                                     auto r = replies.find(e);
                                     if (r != replies.end())
                                         for (auto& [k, v] : r->second.items()) j[k] = v;
                                 })});
    }
    int count(const std::string& e) const { return static_cast<int>(std::count(events.begin(), events.end(), e)); }

    // One frame: the clock, timers, transitions, then the fixture's managers.
    void frame() {
        ++frameNo;
        platform::frameClock().setFrame(frameNo);
        const double now = platform::frameClock().nowMs();
        platform::timers().update(now);
        platform::transitions().update(now);
        platform::FrameEvent e{now, frameNo, 1000.0 / 60};
        managersFrame(e);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    double now() const { return platform::frameClock().nowMs(); }

    std::vector<std::string> events;
    std::map<std::string, std::vector<nlohmann::json>> records;
    std::map<std::string, nlohmann::json> replies;
    std::vector<std::pair<std::string, int>> listeners;
    int64_t frameNo = 0;

private:
    static void clean() {
        Script::scene.reset();
        platform::timers().cancelAll();
        platform::transitions().cancelAll();
        platform::physics().removeAll();
        platform::frameClock().reset();
        platform::log().clear();
        platform::rng().clearSequence();
    }
};

} // namespace smallworld
