#pragma once
// A fresh world with the field loaded, and a clock that the test moves by
// hand: timers, physics and the field's frame step, frame by frame.
#include <gtest/gtest.h>

#include "Script/Game/Field.h"
#include "Script/Game/Fields/MapTable.h"
#include "Script/Game/LoadingScreen.h"
#include "Script/Scene.h"
#include "Script/Tools/Utils.h"
#include "WorldReset.h"
#include "platform/Clock.h"
#include "platform/DataModules.h"
#include "platform/Display.h"
#include "platform/Log.h"
#include "platform/Physics.h"
#include "platform/Runtime.h"
#include "platform/Timers.h"
#include "platform/Transitions.h"

namespace fieldtest {

class FieldTest : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::resetWorld();
        Script::scene.view = platform::newGroup();
        field = Script::Game::Field::load();
    }
    void TearDown() override {
        field.reset(); // the scene holds it until the world goes
        testsupport::resetWorld();
    }

    // One frame of the game loop: the clock, timers, sprites, physics and the field.
    void frame() {
        ++frameNo;
        platform::frameClock().setFrame(frameNo);
        double now = platform::frameClock().nowMs();
        platform::timers().update(now);
        platform::transitions().update(now);
        platform::advanceSprites(now);
        platform::physics().step(1000.0 / 60);
        platform::FrameEvent e{now, frameNo, 1000.0 / 60};
        field->enterFrame(e);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    bool enter(const std::string& map, const std::string& type = "Battle", std::optional<std::string> section = {}) {
        Script::Game::MapEntry e;
        e.name = map;
        e.type = Script::Game::Fields::sceneKindFromName(type);
        e.section = section;
        e.isLoading = false;
        return field->initialize(e);
    }
    bool logged(const std::string& part) const {
        for (auto& l : platform::log().lines())
            if (l.message.find(part) != std::string::npos) return true;
        return false;
    }
    std::vector<std::string> namesIn(const std::string& layer) const {
        std::vector<std::string> out;
        for (auto& c : field->layers.at(layer)->children()) out.push_back(c->name);
        return out;
    }

    std::shared_ptr<Script::Game::Field> field;
    int64_t frameNo = 0;
};

} // namespace fieldtest
