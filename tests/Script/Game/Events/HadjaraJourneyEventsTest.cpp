// The road to Hadjara on a fake world: the journey, the climb and the temple's
// teacher play their beats in order with every line in each language; the
// journey shows New Rabab and the tunnel at night and the countryside at noon
// whatever the hour it starts at, and enters Hadjara in the Book; the climb, the
// teacher, Lila's task and the ceremony keep the period they find and leave the
// hero where the next step begins, the task opening the town on the world map;
// each plays only once, its trigger armed by the scene before it.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "StoryEvents.h"
#include "../FakeWorld.h"
#include "../StoryClock.h"
#include "Script/Game/Fields/EventManager.h"
#include "Script/Game/Fields/MapTable.h"
#include "Script/Scene.h"
#include "platform/Log.h"

namespace {

using namespace Script::Game;
using nlohmann::json;

// The fake stage, also keeping the scene's map and section as the field would,
// so a change within the staged map is a section change.
struct StagingStage : testworld::FakeStage {
    bool stageMap(const std::string& name, Fields::SceneKind type, const std::optional<std::string>& section,
                  const std::optional<std::string>&, const std::optional<std::string>&,
                  const std::string& period) override {
        map = name;
        sectionName = section.value_or("1");
        note("stage " + name + " " + Fields::sceneKindName(type) + " " + sectionName + " " + period);
        return true;
    }
    void changeSection(const std::string& target, const std::string& portalID, std::function<void()> done) override {
        sectionName = target;
        note("section " + target + " by " + portalID);
        if (done) done();
    }
};

struct RoadWorld : testworld::FakeWorld {
    StagingStage staging;
    Fields::StageSide& stage() override { return staging; }
};

class HadjaraJourneyEvents : public storytest::StoryEvents<RoadWorld> {
protected:
    void SetUp() override {
        StoryEvents::SetUp();
        opened = Script::scene.addEventListener("openPlace", [this](json& e) { places.push_back(e.value("place", "")); });
    }
    void TearDown() override {
        Script::scene.removeEventListener("openPlace", opened);
        StoryEvents::TearDown();
    }
    std::vector<std::string> places; // opened on the world map
    int opened = 0;
    std::vector<std::string>& calls() { return world.staging.calls; }
    bool called(const std::string& c) { return std::find(calls().begin(), calls().end(), c) != calls().end(); }
    // The calls of the kinds given, in order.
    std::vector<std::string> only(std::initializer_list<const char*> kinds) {
        std::vector<std::string> out;
        for (const auto& c : calls())
            for (const char* k : kinds)
                if (c.rfind(k, 0) == 0) out.push_back(c);
        return out;
    }
    void play(const std::string& event, const std::string& lang, const std::string& period) {
        storytest::useLanguage(lang);
        platform::log().clear();
        world.hudSide.lines.clear();
        calls().clear();
        places.clear();
        manager->startedEvent.clear();
        world.staging.period = period;
        ASSERT_TRUE(manager->startEvent(event));
        storytest::runFor(400000);
        EXPECT_EQ(manager->running(), nullptr) << "the event has ended";
    }
    // The trigger of an event on a map: its section and what arms it.
    static void expectOneTrigger(const std::string& map, const std::string& event, const std::string& section,
                                 const std::string& appearOn) {
        auto table = Fields::MapTables::instance().get("City", map);
        ASSERT_TRUE(table) << map;
        size_t triggers = 0;
        for (const auto& e : table->eventTrigger)
            if (e.raw.value("eventTrigger", "") == event) {
                ++triggers;
                EXPECT_EQ(e.section, section);
                EXPECT_EQ(e.gate.appearOn.value_or(""), appearOn);
            }
        EXPECT_EQ(triggers, 1u) << event << " on " << map;
    }
};

TEST_F(HadjaraJourneyEvents, TheJourneyGoesByNightThroughTheTunnelAndArrivesAtNoonWhateverTheHour) {
    for (const char* lang : {"0", "1", "2"})
        for (const char* period : {"noon", "night"}) {
            SCOPED_TRACE(std::string(period) + " in language " + lang);
            play("Hadjara-Start", lang, period);
            EXPECT_EQ(storytest::beatsOf("Hadjara-Start"),
                      (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}));
            EXPECT_EQ(world.hudSide.lines.size(), 58u) << "every line of the road is spoken";
            EXPECT_EQ(storytest::missingTexts(world.hudSide.lines), std::vector<std::string>{});
            std::set<std::string> said;
            for (const auto& [who, text] : world.hudSide.lines)
                EXPECT_TRUE(said.insert(text).second) << "said twice on the road: " << text;
            EXPECT_EQ(only({"stage", "section"}),
                      (std::vector<std::string>{"stage new-rabab City 1 night", "stage frozen-tunnel Battle 1 night",
                                                "section 2 by pintu1", "stage hadjara-rural City 2 noon"}))
                << "the passage is the staged tunnel's second section";
            const auto periods = only({"period"});
            ASSERT_FALSE(periods.empty());
            EXPECT_EQ(periods.back(), "period noon") << "the hero is left at noon";
            EXPECT_EQ(only({"town", "rebuild"}), (std::vector<std::string>{"town hadjara", "rebuild hadjara-rural 2"}));
        }
}

// The scenes that keep the hour they find, with their beats, lines, where they
// leave the hero and the places they open on the world map.
TEST_F(HadjaraJourneyEvents, TheClimbTheTeacherTheTaskAndTheCeremonyPlayEveryLineAtThePeriodTheyFind) {
    struct Scene {
        const char* event;
        int beats;
        size_t lines;
        const char* leaves;
        std::vector<std::string> opens;
    };
    const Scene scenes[] = {{"Hadjara-Start-2", 7, 3, "rebuild hadjara-rural 1", {}},
                            {"Hadjara-Teacher", 6, 12, "rebuild hadjara-temple 1", {}},
                            {"Hadjara-Task", 6, 13, "rebuild hadjara 2", {"hadjara"}},
                            {"Hadjara-Temple-Clue", 8, 14, "rebuild hadjara 2", {}},
                            {"Hadjara-Temple-Clue-2", 8, 13, "rebuild hadjara-temple2 1", {}},
                            {"Temple-Closeup", 2, 0, "rebuild hadjara-temple2 1", {}}};
    for (const auto& sc : scenes)
        for (const char* lang : {"0", "1", "2"})
            for (const char* period : {"noon", "night"}) {
                SCOPED_TRACE(std::string(sc.event) + " at " + period + " in language " + lang);
                play(sc.event, lang, period);
                EXPECT_EQ(storytest::beatsOf(sc.event).size(), size_t(sc.beats));
                ASSERT_EQ(world.hudSide.lines.size(), sc.lines);
                EXPECT_EQ(storytest::missingTexts(world.hudSide.lines), std::vector<std::string>{});
                EXPECT_TRUE(called(std::string("period ") + period)) << "the scene keeps the period";
                EXPECT_FALSE(called(std::string("period ") + (std::string(period) == "noon" ? "night" : "noon")));
                EXPECT_EQ(only({"rebuild"}), std::vector<std::string>{sc.leaves});
                EXPECT_EQ(places, sc.opens);
            }
}

TEST_F(HadjaraJourneyEvents, TheFirstNightInTheTempleAlwaysWakesTheHeroAtNoon) {
    for (const char* lang : {"0", "1", "2"})
        for (const char* period : {"noon", "night"}) {
            SCOPED_TRACE(std::string(period) + " in language " + lang);
            play("Hadjara-First-Sleep", lang, period);
            EXPECT_EQ(storytest::beatsOf("Hadjara-First-Sleep").size(), 6u);
            ASSERT_EQ(world.hudSide.lines.size(), 12u);
            EXPECT_EQ(storytest::missingTexts(world.hudSide.lines), std::vector<std::string>{});
            EXPECT_EQ(only({"stage"}), std::vector<std::string>{"stage hadjara-temple City 3 noon"});
            EXPECT_FALSE(called("period night"));
            EXPECT_EQ(only({"rebuild"}), std::vector<std::string>{"rebuild hadjara-temple 1"});
        }
}

TEST_F(HadjaraJourneyEvents, EachPlaysOnceAndItsTriggerWaitsForTheSceneBefore) {
    for (const char* event : {"Hadjara-Start", "Hadjara-Start-2", "Hadjara-Teacher", "Hadjara-First-Sleep", "Hadjara-Task",
                              "Hadjara-Temple-Clue", "Hadjara-Temple-Clue-2", "Temple-Closeup"}) {
        SCOPED_TRACE(event);
        ASSERT_TRUE(manager->startEvent(event));
        storytest::runFor(400000);
        EXPECT_FALSE(manager->startEvent(event)) << "not a scene that plays again";
    }
    expectOneTrigger("hadjara-rural", "Hadjara-Start-2", "1", "Hadjara-Start");
    expectOneTrigger("hadjara-temple", "Hadjara-Teacher", "1", "Hadjara-Start-2");
    expectOneTrigger("hadjara", "Hadjara-Task", "2", "Hadjara-First-Sleep");
    expectOneTrigger("hadjara", "Hadjara-Temple-Clue", "2", "Hadjara-Temple-Silence");
    expectOneTrigger("hadjara-temple2", "Hadjara-Temple-Clue-2", "1", "Hadjara-Temple-Clue");
}

} // namespace
