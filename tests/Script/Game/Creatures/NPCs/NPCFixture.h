#pragma once
// Townspeople without the field: a fake town world with a stand-in hero, the
// NPC manager, the scene events an NPC sends recorded, and a clock the test
// moves by hand.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../../FakeWorld.h"
#include "../../SmallWorld.h"
#include "Script/Game/Creature.h"
#include "Script/Game/Creatures/NPC.h"
#include "Script/Game/Fields/NPCManager.h"
#include "Script/Scene.h"
#include "platform/Clock.h"
#include "platform/Log.h"
#include "platform/Physics.h"
#include "platform/Random.h"
#include "platform/Timers.h"
#include "platform/Transitions.h"

namespace npctest {

using nlohmann::json;
using Script::Game::Creature;
using Script::Game::Creatures::NPC;

// The hero: a plain creature that remembers the headings it was given.
class Hero : public Creature {
public:
    explicit Hero(Script::Game::Fields::World& w)
        : Creature(w, "", "", "Image.NPC.stand-in.sprite", "Image.NPC.stand-in.stats") {
        name = "zared";
        setType("player");
        shadowWidth = 40;
        shadowHeight = 16;
    }
    std::vector<std::string> headings;
    void setHeading(const std::string& h) override { headings.push_back(h); }
};

class NPCTest : public smallworld::SmallWorldTest {
protected:
    void SetUp() override {
        SmallWorldTest::SetUp();
        world.kind = Script::Game::Fields::SceneKind::City;
        hero = std::make_unique<Hero>(world);
        hero->show({200, 300});
        world.thePlayer = hero.get();
        manager = std::make_unique<Script::Game::Fields::NPCManager>(world);
        listen({"startEvent", "getQuestDialog", "addMiniNPC", "removeMiniNPC", "activeQuestTrigger",
                "finishedQuestTrigger", "taskQuestTrigger", "somethingRemoved", "noEnemiesLeft", "noGatesLeft",
                "playerConversation"});
    }
    void dropManagers() override {
        manager.reset();
        hero.reset();
    }
    void managersFrame(platform::FrameEvent& e) override { manager->enterFrame(e); }
    NPC* add(const std::string& kind, json record) {
        if (!record.contains("x")) record["x"] = 300;
        if (!record.contains("y")) record["y"] = 300;
        if (!record.contains("section")) record["section"] = "1";
        return manager->addNPC(kind, record);
    }
    size_t warningsAbout(const std::string& word) const {
        size_t n = 0;
        for (const auto& l : platform::log().lines())
            if (l.level >= platform::LogLevel::Warning && l.message.find(word) != std::string::npos) ++n;
        return n;
    }
    static std::string facing(const Creature& c) { return c.isHeadingLeft ? "right" : "left"; }

    testworld::FakeWorld world;
    std::unique_ptr<Hero> hero;
    std::unique_ptr<Script::Game::Fields::NPCManager> manager;
};

// Townspeople inside a story scene, their sprites advanced each frame so
// their events reach the behaviours.
class SceneNPCTest : public NPCTest {
protected:
    void SetUp() override {
        NPCTest::SetUp();
        world.kind = Script::Game::Fields::SceneKind::Event;
    }
    void play() {
        frame();
        platform::advanceSprites(platform::frameClock().nowMs());
    }
    void playMs(double ms) {
        const double until = platform::frameClock().nowMs() + ms;
        while (platform::frameClock().nowMs() < until) play();
    }
};

} // namespace npctest
