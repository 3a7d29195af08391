// The climb above Hadjara's countryside on a fake world: it plays its beats in
// order with its three lines in each language, keeps the period it finds,
// leaves the hero on the ledge's top, and plays only once.
#include <gtest/gtest.h>

#include <algorithm>

#include "StoryEvents.h"
#include "../FakeWorld.h"
#include "../StoryClock.h"
#include "Script/Game/Fields/EventManager.h"
#include "Script/Game/Fields/MapTable.h"
#include "platform/Log.h"

namespace {

using namespace Script::Game;

class HadjaraJourneyEvents : public storytest::StoryEvents<testworld::FakeWorld> {
protected:
    bool called(const std::string& c) const {
        const auto& calls = world.stageSide.calls;
        return std::find(calls.begin(), calls.end(), c) != calls.end();
    }
};

TEST_F(HadjaraJourneyEvents, TheClimbPlaysItsBeatsWithEveryLineAtThePeriodItFinds) {
    for (const char* lang : {"0", "1", "2"})
        for (const char* period : {"noon", "night"}) {
            SCOPED_TRACE(std::string(period) + " in language " + lang);
            storytest::useLanguage(lang);
            platform::log().clear();
            world.hudSide.lines.clear();
            world.stageSide.calls.clear();
            manager->startedEvent.clear();
            world.stageSide.period = period;
            ASSERT_TRUE(manager->startEvent("Hadjara-Start-2"));
            storytest::runFor(120000);
            EXPECT_EQ(manager->running(), nullptr) << "the event has ended";
            EXPECT_EQ(storytest::beatsOf("Hadjara-Start-2"), (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
            ASSERT_EQ(world.hudSide.lines.size(), 3u);
            EXPECT_EQ(storytest::missingTexts(world.hudSide.lines), std::vector<std::string>{});
            EXPECT_TRUE(called(std::string("period ") + period)) << "the scene keeps the period";
            EXPECT_FALSE(called(std::string("period ") + (std::string(period) == "noon" ? "night" : "noon")));
            EXPECT_TRUE(called("rebuild hadjara-rural 1")) << "the hero is left on the ledge's top";
        }
}

TEST_F(HadjaraJourneyEvents, TheClimbPlaysOnceAndItsTriggerWaitsForTheJourney) {
    ASSERT_TRUE(manager->startEvent("Hadjara-Start-2"));
    storytest::runFor(120000);
    EXPECT_FALSE(manager->startEvent("Hadjara-Start-2")) << "not a scene that plays again";
    auto rural = Fields::MapTables::instance().get("City", "hadjara-rural");
    ASSERT_TRUE(rural);
    size_t triggers = 0;
    for (const auto& e : rural->eventTrigger)
        if (e.raw.value("eventTrigger", "") == "Hadjara-Start-2") {
            ++triggers;
            EXPECT_EQ(e.section, "1");
            EXPECT_EQ(e.gate.appearOn.value_or(""), "Hadjara-Start");
        }
    EXPECT_EQ(triggers, 1u);
}

} // namespace
