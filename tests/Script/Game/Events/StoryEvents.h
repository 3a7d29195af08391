#pragma once
// The fixture of the story's event tests: a clean scene in English and an
// event manager on a fake world, taken down with nothing left behind.
#include <memory>

#include <gtest/gtest.h>

#include "../FakeWorld.h"
#include "../StoryClock.h"
#include "Script/Game/Fields/EventManager.h"
#include "SpeakersOnField.h"
#include "platform/Log.h"

namespace storytest {

// The fake stage, also telling each map a scene stages: "stage <map> <type> <section> <period>".
struct StagingStage : testworld::FakeStage {
    bool stageMap(const std::string& name, Script::Game::Fields::SceneKind type, const std::optional<std::string>& section,
                  const std::optional<std::string>& portal, const std::optional<std::string>& portalID,
                  const std::string& period) override {
        FakeStage::stageMap(name, type, section, portal, portalID, period);
        note("stage " + name + " " + Script::Game::Fields::sceneKindName(type) + " " + sectionName + " " + period);
        return true;
    }
};

template <class World = testworld::FakeWorld>
class StoryEvents : public ::testing::Test {
protected:
    void SetUp() override {
        resetStory();
        useLanguage("1");
        manager = std::make_unique<Script::Game::Fields::EventManager>(world);
        manager->startedEvent.clear();
        world.hudSide.onLine = [this](const std::string& speaker, const Script::Game::Fields::DialogLine& l) {
            auto* fake = dynamic_cast<testworld::FakeStage*>(&world.stage());
            const auto* event = manager->running();
            if (fake && event && !speakers.heard(event->name(), *fake, speaker))
                unseen.push_back(event->name() + ": " + speaker + ": " + l.text + " (on the field: " + speakers.present + ")");
        };
    }
    SpeakersOnField speakers;
    // Lines whose speaker stood nowhere on the field: "event: speaker: text".
    std::vector<std::string> unseen;
    void TearDown() override {
        // Every line a scene shows wears its own speaker's bust.
        EXPECT_EQ(world.hudSide.wrongBusts, std::vector<std::string>{});
        // ... and is on the field, or a voice its scene hears unseen.
        EXPECT_EQ(unseen, std::vector<std::string>{});
        manager.reset();
        endStory();
    }
    // A fresh run of a scene in a language: no log, no lines shown, nothing started.
    void freshRun(const char* lang) {
        storytest::useLanguage(lang);
        platform::log().clear();
        world.hudSide.lines.clear();
        manager->startedEvent.clear();
    }
    World world;
    std::unique_ptr<Script::Game::Fields::EventManager> manager;
};

} // namespace storytest
