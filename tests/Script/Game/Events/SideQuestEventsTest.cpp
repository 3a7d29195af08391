// The side quests' scenes on a fake world: each plays its beats and lines in
// each language; a quest's scene waits for its quest; the guide's farewell
// waits for all eleven djinn quests (an unclaimed reward counts, side quest 25
// does not) and enters the same map again behind black, the way the guide's
// records leave him out of it.
#include <gtest/gtest.h>

#include <algorithm>

#include "StoryEvents.h"
#include "../FakeWorld.h"
#include "../StoryClock.h"
#include "Script/Game/Creatures/NPCs/TalkRules.h"
#include "Script/Game/Fields/EventManager.h"
#include "platform/Log.h"
#include "platform/Timers.h"
#include "platform/Transitions.h"

namespace {

using namespace Script::Game;

std::set<std::string> allDjinnQuests() {
    std::set<std::string> out;
    for (auto [quest, hint] : Creatures::NPCs::TalkRules::DJINN_QUESTS) out.insert(quest);
    return out;
}

class SideQuestEvents : public storytest::StoryEvents<testworld::FakeWorld> {};

TEST_F(SideQuestEvents, EachSceneSpeaksEveryLineInEachLanguage) {
    const struct {
        const char* event;
        int beats;
        size_t lines;
    } cases[] = {{"Djinn-Cheat", 2, 4}, {"Finish-All-SideQuest", 2, 6}, {"Side-Quest-13", 5, 12},
                   {"Side-Quest-5", 7, 16}, {"Side-Quest-5-2", 1, 5},
                   {"Side-Quest-17", 3, 6}, {"Side-Quest-17-2", 7, 26},
                   {"Vashti-Usta", 2, 9}, {"Dungeon-Usta", 2, 9}, {"Get-Usta", 2, 4},
                   {"Side-Quest-21", 4, 24}, {"Side-Quest-21-2", 4, 13},
                   {"Side-Quest-20-1", 3, 5}, {"Side-Quest-20-2", 3, 5}, {"Side-Quest-20-3", 4, 20},
                   {"Side-Quest-37-0", 2, 3}, {"Side-Quest-37", 3, 8}, {"Side-Quest-37-2", 1, 5},
                   {"Side-Quest-18", 3, 7}, {"Side-Quest-18-2", 4, 13},
                   {"Side-Quest-22", 2, 3}, {"Side-Quest-22-2", 4, 22},
                   {"Side-Quest-38", 5, 34}, {"Side-Quest-38-2", 5, 34},
                   {"Side-Quest-23", 7, 19}, {"Side-Quest-23-2", 2, 9},
                   {"Side-Quest-26", 3, 12}, {"Side-Quest-26-2", 3, 9},
                   {"Side-Quest-25", 4, 9}, {"Side-Quest-25-2", 4, 20},
                   {"Side-Quest-24-Darkness", 2, 1}, {"Side-Quest-24-Silence", 2, 2}, {"Side-Quest-24-Fixing", 4, 25},
                   {"Side-Quest-24-Estel", 7, 43}};
    for (const char* lang : {"0", "1", "2"})
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.event) + " in language " + lang);
            freshRun(lang);
            world.stageSide.finishedQuests = allDjinnQuests();
            world.stageSide.activeQuests = {"side-quest-5", "side-quest-13", "side-quest-15", "side-quest-17", "side-quest-21",
                                             "side-quest-20", "side-quest-37", "side-quest-18",
                                             "side-quest-22", "side-quest-38", "side-quest-23", "side-quest-26", "side-quest-25",
                                             "side-quest-24"};
            world.stageSide.taskNames["side-quest-15"] = "side-quest-15-2";
            world.stageSide.taskNames["side-quest-24"] = "side-quest-24-2";
            // Hethie's talk in town is the second task, the deep hall's scene the third.
            world.stageSide.taskNames["side-quest-37"] = std::string(c.event) == "Side-Quest-37-0" ? "side-quest-37-2" : "side-quest-37-3";
            ASSERT_TRUE(manager->startEvent(c.event));
            storytest::runFor(120000);
            EXPECT_EQ(manager->running(), nullptr) << "the event has ended";
            std::vector<int> beats(c.beats);
            for (int i = 0; i < c.beats; ++i) beats[i] = i + 1;
            EXPECT_EQ(storytest::beatsOf(c.event), beats);
            EXPECT_EQ(world.hudSide.lines.size(), c.lines);
            EXPECT_EQ(storytest::missingTexts(world.hudSide.lines), std::vector<std::string>{});
        }
}

TEST_F(SideQuestEvents, AQuestsSceneWaitsForItsQuestAndPlaysOnce) {
    const struct {
        const char *event, *quest;
    } cases[] = {{"Side-Quest-13", "side-quest-13"}, {"Side-Quest-5", "side-quest-5"}, {"Side-Quest-5-2", "side-quest-5"},
                   {"Side-Quest-17", "side-quest-17"}, {"Side-Quest-17-2", "side-quest-17"}, {"Vashti-Usta", "side-quest-15"},
                   {"Side-Quest-21", "side-quest-21"}, {"Side-Quest-20-1", "side-quest-20"}, {"Side-Quest-20-2", "side-quest-20"},
                   {"Side-Quest-20-3", "side-quest-20"}, {"Side-Quest-18", "side-quest-18"}, {"Side-Quest-18-2", "side-quest-18"},
                   {"Side-Quest-22", "side-quest-22"}, {"Side-Quest-22-2", "side-quest-22"}, {"Side-Quest-38", "side-quest-38"},
                   {"Side-Quest-38-2", "side-quest-38"},
                   {"Side-Quest-23", "side-quest-23"}, {"Side-Quest-23-2", "side-quest-23"},
                   {"Side-Quest-26", "side-quest-26"}, {"Side-Quest-26-2", "side-quest-26"},
                   {"Side-Quest-25", "side-quest-25"}, {"Side-Quest-25-2", "side-quest-25"},
                   {"Side-Quest-24-Silence", "side-quest-24"}};
    for (const auto& [event, quest] : cases) {
        SCOPED_TRACE(event);
        world.stageSide.activeQuests.clear();
        world.stageSide.finishedQuests = {quest};
        EXPECT_FALSE(manager->startEvent(event)) << "not taken, or already done";
        world.stageSide.activeQuests = {quest};
        ASSERT_TRUE(manager->startEvent(event));
        storytest::runFor(120000);
        EXPECT_FALSE(manager->startEvent(event)) << "played once";
    }
}

// The nest's scene is the quest's second task: with the first still to do it waits.
TEST_F(SideQuestEvents, VashtisSecondSceneWaitsForItsTask) {
    world.stageSide.activeQuests = {"side-quest-15"};
    world.stageSide.taskNames["side-quest-15"] = "side-quest-15-1";
    EXPECT_FALSE(manager->startEvent("Dungeon-Usta"));
    world.stageSide.taskNames["side-quest-15"] = "side-quest-15-2";
    EXPECT_TRUE(manager->startEvent("Dungeon-Usta"));
}

// The back room's door plays the way out only after alev's release and once the
// quest is no longer under way (reported or given up); it goes where the door says.
TEST_F(SideQuestEvents, TheWayOutOfJameelsRoomWaitsForTheReleaseAndTheQuestsEnd) {
    const auto through = [&](const char* splitTele) {
        nlohmann::json request{{"eventName", "Side-Quest-23-3"}, {"splitTele", splitTele}};
        return manager->startEvent(request);
    };
    world.stageSide.activeQuests = {"side-quest-23"};
    EXPECT_FALSE(through("rebellion-HQ")) << "before the release";
    world.started = {"Side-Quest-23-2"};
    EXPECT_FALSE(through("rebellion-HQ")) << "released, the quest still to report";
    world.stageSide.activeQuests.clear();
    const struct {
        const char *splitTele, *rebuild;
    } cases[] = {{"rebellion-HQ", "rebuild rebellion-HQ 2"}, {"hadjara", "rebuild hadjara-residential 1"}, {"nowhere", "rebuild rebellion-HQ 2"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.splitTele);
        freshRun("1");
        world.stageSide.calls.clear();
        world.started = {"Side-Quest-23-2"};
        ASSERT_TRUE(through(c.splitTele));
        storytest::runFor(30000);
        ASSERT_EQ(manager->running(), nullptr);
        const auto& calls = world.stageSide.calls;
        EXPECT_NE(std::find(calls.begin(), calls.end(), c.rebuild), calls.end());
        EXPECT_TRUE(world.hudSide.lines.empty()) << "no scene, no line";
        EXPECT_FALSE(through(c.splitTele)) << "once only: an ordinary door from then on";
    }
}

// Hashiba's storm: the veil of sand lies over the field under the HUD from the
// scene's start at eight tenths, tinted at night; its gusts keep it within three
// quarters and nineteen twentieths until Ziv clears the air, after which it fades
// to nothing at 50 ms a hundredth, and it goes with the scene.
TEST_F(SideQuestEvents, HashibasStormDriftsInItsBandUntilZivClearsItAndGoesWithTheScene) {
    auto hudGroup = std::make_shared<platform::Group>();
    world.hudSide.behind = hudGroup.get();
    for (const char* period : {"night", "noon"}) {
        SCOPED_TRACE(period);
        freshRun("1");
        world.stageSide.period = period;
        world.stageSide.activeQuests = {"side-quest-26"};
        ASSERT_TRUE(manager->startEvent("Side-Quest-26"));
        platform::DisplayPtr veil;
        double now = platform::frameClock().nowMs(), stormFrom = -1, clearedAt = -1;
        std::vector<std::pair<double, double>> storm, after; // ms into the storm or after the clearing, alpha
        for (int frame = 0; frame < 60 * 120 && manager->running(); ++frame) {
            now += 1000.0 / 60;
            platform::frameClock().setNow(now, 0);
            platform::timers().update(now);
            platform::transitions().update(now);
            const int beat = manager->running() ? manager->running()->beat : 0;
            if (beat == 1 && stormFrom < 0) {
                stormFrom = now;
                ASSERT_EQ(hudGroup->numChildren(), 1u) << "the sand lies over the screen";
                veil = hudGroup->children()[0];
                EXPECT_DOUBLE_EQ(veil->alpha, 0.8) << "as it is made";
            }
            if (beat == 2 && clearedAt < 0) clearedAt = now;
            if (beat == 1) storm.emplace_back(now - stormFrom, veil->alpha);
            if (beat >= 2) after.emplace_back(now - clearedAt, veil->alpha);
        }
        EXPECT_EQ(manager->running(), nullptr) << "the scene has ended";
        ASSERT_TRUE(veil) << "the storm began";
        ASSERT_FALSE(storm.empty());
        ASSERT_FALSE(after.empty());
        const bool night = std::string(period) == "night";
        EXPECT_DOUBLE_EQ(veil->fill.r, night ? 0.33 : 1);
        EXPECT_DOUBLE_EQ(veil->fill.g, night ? 0.6 : 1);
        // The first gust moves at most fifteen hundredths from 0.8, so 750 ms.
        for (const auto& [ms, a] : storm) {
            if (ms < 750) continue;
            EXPECT_GE(a, 0.75 - 1e-9) << ms;
            EXPECT_LE(a, 0.95 + 1e-9) << ms;
        }
        // At most 95 hundredths to fade at 50 ms each.
        for (const auto& [ms, a] : after)
            if (ms > 4750 + 300) {
                EXPECT_DOUBLE_EQ(a, 0) << ms;
            }
        EXPECT_EQ(hudGroup->numChildren(), 0u) << "the veil goes with the scene";
    }
}

// The engineer's talk is the second task of estel's quest: before and after it,
// or with the quest not taken, it starts nothing and records nothing. The scenes
// in the dark ruins and the swamp cave have no test of their own: their
// records in the maps decide.
TEST_F(SideQuestEvents, TheEngineersTalkWaitsForItsTaskAndTheStormsScenesForNothing) {
    for (const char* task : {"side-quest-24-1", "side-quest-24-3"}) {
        world.stageSide.activeQuests = {"side-quest-24"};
        world.stageSide.taskNames["side-quest-24"] = task;
        EXPECT_FALSE(manager->startEvent("Side-Quest-24-Fixing")) << task;
    }
    world.stageSide.activeQuests.clear();
    world.stageSide.taskNames["side-quest-24"] = "side-quest-24-2";
    EXPECT_FALSE(manager->startEvent("Side-Quest-24-Fixing")) << "not taken";
    EXPECT_TRUE(manager->startedEvent.empty()) << "nothing recorded";
    world.stageSide.activeQuests = {"side-quest-24"};
    EXPECT_TRUE(manager->startEvent("Side-Quest-24-Fixing"));
    storytest::runFor(120000);
    world.stageSide.activeQuests.clear();
    world.stageSide.finishedQuests = {"side-quest-24"};
    for (const char* scene : {"Side-Quest-24-Darkness", "Side-Quest-24-Estel"}) {
        EXPECT_TRUE(manager->startEvent(scene)) << scene;
        storytest::runFor(120000);
    }
}

TEST_F(SideQuestEvents, TheFarewellWaitsForEveryDjinnQuestOfTheGuideAndNoOther) {
    const auto all = allDjinnQuests();
    for (const auto& missing : all) {
        SCOPED_TRACE("without " + missing);
        auto done = all;
        done.erase(missing);
        done.insert("side-quest-25");
        world.stageSide.finishedQuests = done;
        EXPECT_FALSE(manager->startEvent("Finish-All-SideQuest"));
    }
    world.stageSide.finishedQuests = all;
    EXPECT_TRUE(manager->startEvent("Finish-All-SideQuest")) << "side quest 25 is not one of them";
    storytest::runFor(60000);
    EXPECT_FALSE(manager->startEvent("Finish-All-SideQuest")) << "said once";
}

TEST_F(SideQuestEvents, TheFarewellEntersTheSameMapAgainBehindBlack) {
    world.stageSide.map = "hadjara";
    world.stageSide.sectionName = "1";
    world.stageSide.type = Fields::SceneKind::City;
    world.stageSide.finishedQuests = allDjinnQuests();
    ASSERT_TRUE(manager->startEvent("Finish-All-SideQuest"));
    storytest::runFor(60000);
    const auto& calls = world.stageSide.calls;
    auto black = std::find(calls.begin(), calls.end(), "fadeOutToBlack 1000 wait");
    auto rebuilt = std::find(calls.begin(), calls.end(), "rebuild hadjara 1");
    auto back = std::find(calls.begin(), calls.end(), "fadeInFromBlack 1000");
    ASSERT_NE(black, calls.end());
    ASSERT_NE(rebuilt, calls.end()) << "the same map and section";
    ASSERT_NE(back, calls.end());
    EXPECT_LT(black, rebuilt);
    EXPECT_LT(rebuilt, back);
}

// The huntsman's question: each answer has its own lines, then the scene goes
// on alike and ends on the same rebuilt hall.
TEST_F(SideQuestEvents, TheHuntsmansSceneGoesOnAlikeWhateverTheHeroAnswers) {
    std::vector<std::vector<std::string>> tails;
    for (const int option : {1, 2, 3}) {
        SCOPED_TRACE("option " + std::to_string(option));
        freshRun("1");
        world.stageSide.activeQuests = {"side-quest-38"};
        world.hudSide.option = option;
        world.stageSide.calls.clear();
        ASSERT_TRUE(manager->startEvent("Side-Quest-38"));
        storytest::runFor(120000);
        EXPECT_EQ(manager->running(), nullptr);
        const auto& said = world.hudSide.lines;
        EXPECT_EQ(said.size(), 34u + (option == 2 ? 2 : option == 3 ? 5 : 0));
        std::vector<std::string> tail;
        for (size_t i = said.size() >= 7 ? said.size() - 7 : 0; i < said.size(); ++i) tail.push_back(said[i].second);
        tails.push_back(tail);
        const auto& calls = world.stageSide.calls;
        EXPECT_NE(std::find(calls.begin(), calls.end(), "rebuild DungeonVulture 12"), calls.end());
    }
    EXPECT_EQ(tails[0], tails[1]);
    EXPECT_EQ(tails[0], tails[2]);
}

} // namespace
