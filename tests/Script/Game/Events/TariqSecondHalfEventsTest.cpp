// Chapter 1's second-half events in Tariq on a fake world: each plays its
// beats in order with every line in each language, the ghost's two starts
// open only at night on the ghost's task and mark each other after the lane is
// rebuilt, the mayor's kick waits for the ghost quest's end, the djinn lesson
// of Misha's clue waits for each of the player's taps, and the chapter's text
// check visits every line of every section in each language.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "StoryEvents.h"
#include "../FakeWorld.h"
#include "../StoryClock.h"
#include "Script/Game/Fields/EventManager.h"
#include "Script/Globals.h"
#include "Script/Tools/Utils.h"
#include "Text/Localized.h"
#include "platform/Log.h"
#include "platform/Timers.h"

namespace {

using namespace Script::Game;
namespace Utils = Script::Tools::Utils;

// The player's tap that ends each step of the djinn lesson.
const std::map<std::string, std::string> kLessonSignal = {
    {"train-djinn", "enter-pause"}, {"menu-djinn", "djinn-tab"},     {"activate-djinn", "djinn-activate"},
    {"djinn-ziv", "move-to-ziv"},   {"skill-djinn-ziv", "djinn-train"}, {"close-pause", "press-close"}};

// The tap comes once the scene waits for it, as a player taps after the line.
void tapOnceAwaited(const std::string& signal) {
    platform::timers().performWithDelay(100, [signal](const platform::TimerEvent&) {
        if (Utils::isWaitingSignal(signal)) Utils::checkSignal(signal);
        else tapOnceAwaited(signal);
    });
}

class TariqSecondHalfEvents : public storytest::StoryEvents<testworld::FakeWorld> {
protected:
    bool answerLessons = true;
    void SetUp() override {
        StoryEvents::SetUp();
        world.hudSide.onStep = [this](const std::string& step) {
            auto it = kLessonSignal.find(step);
            if (it != kLessonSignal.end() && answerLessons) tapOnceAwaited(it->second);
        };
    }
    static void useLanguage(const std::string& code) { storytest::useLanguage(code); }
    // The ghost quest on its task, at the given period.
    void onTheGhostsTask(const std::string& period) {
        world.stageSide.activeQuests = {"ghost-at-tariq"};
        world.stageSide.taskNames = {{"ghost-at-tariq", "ghost-tariq"}};
        world.stageSide.period = period;
    }
    static std::vector<int> beatsOf(const std::string& event) { return storytest::beatsOf(event); }
    std::vector<std::string> missingTexts() const { return storytest::missingTexts(world.hudSide.lines); }
};

TEST_F(TariqSecondHalfEvents, EachEventPlaysItsBeatsInOrderWithEveryLineInEachLanguage) {
    const struct {
        const char* event;
        int beats;
    } cases[] = {{"Ghost-Start", 6},   {"Ghost-Start-2", 6}, {"Ghost-End", 6},     {"Masha-Kick", 11},
                 {"Brother-Scarf", 8}, {"Scarf-Back", 4},    {"Dunia-Request", 7}, {"Coop-End", 1},
                 {"EvilShaman-Clue", 11}, {"EvilShaman-Meeting", 17}, {"Azalea-Invite", 25},
                 {"Azalea-Meet", 8},      {"Azalea-Quest", 6},         {"Azalea-Fight", 7},
                 {"Azalea-End", 15},      {"Quake-Clue", 6},           {"Quake-Meet-End", 7},
                 {"Misha-Clue", 11}};
    for (const char* lang : {"0", "1", "2"})
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.event) + " in language " + lang);
            useLanguage(lang);
            platform::log().clear();
            world.hudSide.lines.clear();
            manager->startedEvent.clear();
            onTheGhostsTask("night");
            world.stageSide.activeQuests.insert("dunia-request");
            world.stageSide.finishedQuests = {"ghost-at-tariq"};
            world.started = {"Brother-Scarf", "Azalea-Meet", "Azalea-End"};
            ASSERT_TRUE(manager->startEvent(c.event));
            storytest::runFor(200000);
            EXPECT_EQ(manager->running(), nullptr) << "the event has ended";
            std::vector<int> expected(c.beats);
            for (int i = 0; i < c.beats; ++i) expected[i] = i + 1;
            EXPECT_EQ(beatsOf(c.event), expected);
            EXPECT_FALSE(world.hudSide.lines.empty());
            EXPECT_EQ(missingTexts(), std::vector<std::string>{});
        }
}

// Jameel stands in the square with his bet long before the hero takes it: a word with him
// leads to the scorpion nest only while the bet is on, and only once; it ends in the nest's
// first room with Jameel in the party.
TEST_F(TariqSecondHalfEvents, JameelLeadsToTheNestOnlyWhileHisBetIsOn) {
    EXPECT_FALSE(manager->startEvent("With-Jameel")) << "the bet not taken";
    world.stageSide.activeQuests = {"coop-jameel"};
    ASSERT_TRUE(manager->startEvent("With-Jameel"));
    storytest::runFor(60000);
    EXPECT_EQ(manager->running(), nullptr);
    const auto& calls = world.stageSide.calls;
    const auto rebuilt = std::find(calls.begin(), calls.end(), std::string("rebuild DungeonCoop 1"));
    ASSERT_NE(rebuilt, calls.end()) << "the nest's first room";
    EXPECT_NE(std::find(rebuilt, calls.end(), std::string("party jameel")), calls.end()) << "Jameel joins on the rebuilt map";
    EXPECT_FALSE(manager->startEvent("With-Jameel")) << "once only";
}

TEST_F(TariqSecondHalfEvents, TheGhostsStartsOpenOnlyAtNightOnTheGhostsTask) {
    const struct {
        const char* period;
        bool active;
        const char* task;
        bool starts;
    } cases[] = {{"night", true, "ghost-tariq", true},
                 {"noon", true, "ghost-tariq", false},
                 {"morning", true, "ghost-tariq", false}, // not night counts as noon
                 {"night", false, "ghost-tariq", false},
                 {"night", true, "some-other-task", false}};
    for (const char* twin : {"Ghost-Start", "Ghost-Start-2"})
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(twin) + " at " + c.period + " on " + c.task);
            manager->startedEvent.clear();
            world.stageSide.activeQuests.clear();
            if (c.active) world.stageSide.activeQuests.insert("ghost-at-tariq");
            world.stageSide.taskNames = {{"ghost-at-tariq", c.task}};
            // The field reads a period other than night as noon.
            world.stageSide.period = std::string(c.period) == "night" ? "night" : "noon";
            EXPECT_EQ(manager->startEvent(twin), c.starts);
            storytest::runFor(60000);
        }
}

TEST_F(TariqSecondHalfEvents, EachGhostStartMarksTheOtherAfterTheLaneIsRebuilt) {
    for (auto [twin, other] : {std::pair{"Ghost-Start", "Ghost-Start-2"}, {"Ghost-Start-2", "Ghost-Start"}}) {
        SCOPED_TRACE(twin);
        manager->startedEvent.clear();
        world.stageSide.calls.clear();
        onTheGhostsTask("night");
        ASSERT_TRUE(manager->startEvent(twin));
        storytest::runFor(60000);
        const auto& calls = world.stageSide.calls;
        auto record = std::find(calls.begin(), calls.end(), std::string("record ") + other);
        ASSERT_NE(record, calls.end()) << "the twin is marked";
        EXPECT_EQ(std::find(calls.begin(), calls.end(), std::string("record ") + twin), calls.end());
        auto lastReset = std::find(calls.rbegin(), calls.rend(), std::string("reset"));
        ASSERT_NE(lastReset, calls.rend());
        EXPECT_LT(lastReset.base() - calls.begin(), record - calls.begin()) << "marked after the rebuild";
    }
}

TEST_F(TariqSecondHalfEvents, TheMayorsKickWaitsForTheGhostQuestsEndNotForTheGhostsEnd) {
    manager->startedEvent = {"Ghost-End"};
    world.stageSide.activeQuests = {"ghost-at-tariq", "abnormality"};
    EXPECT_FALSE(manager->startEvent("Masha-Kick"));
    world.stageSide.activeQuests = {"abnormality"};
    world.stageSide.finishedQuests = {"ghost-at-tariq"};
    EXPECT_TRUE(manager->startEvent("Masha-Kick"));
}

// Majeed's whisper waits for Dunia's request to be under way: before it is taken
// and after it is done the clue stays unplayed, so it can still play later.
TEST_F(TariqSecondHalfEvents, TheShamansClueWaitsForDuniasRequestToBeActive) {
    const struct {
        const char* what;
        std::set<std::string> active, finished;
        bool starts;
    } cases[] = {{"not yet taken", {"find-brother"}, {}, false},
                 {"already done", {}, {"dunia-request"}, false},
                 {"under way", {"dunia-request"}, {}, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        manager->startedEvent.clear();
        world.stageSide.activeQuests = c.active;
        world.stageSide.finishedQuests = c.finished;
        EXPECT_EQ(manager->startEvent("EvilShaman-Clue"), c.starts);
        EXPECT_EQ(manager->startedEvent.count("EvilShaman-Clue") > 0, c.starts);
        storytest::runFor(100000);
    }
}

// The camp's night raid plays only once Ziba has shown the hero Azalea, and the market's
// talk of the quake only once Azalea is freed: before that a trigger starts nothing and
// leaves the scene to come.
TEST_F(TariqSecondHalfEvents, TheRaidAndTheQuakesTalkWaitForTheSceneBeforeThem) {
    const struct {
        const char* event;
        const char* before;
    } cases[] = {{"Azalea-Quest", "Azalea-Meet"}, {"Quake-Clue", "Azalea-End"}, {"Misha-Clue", "Azalea-End"}};
    for (const auto& c : cases)
        for (const bool played : {false, true}) {
            SCOPED_TRACE(std::string(c.event) + (played ? " after " : " before ") + c.before);
            manager->startedEvent.clear();
            world.started.clear();
            if (played) world.started.push_back(c.before);
            EXPECT_EQ(manager->startEvent(c.event), played);
            EXPECT_EQ(manager->startedEvent.count(c.event) > 0, played);
            storytest::runFor(60000);
        }
}

// Misha's clue and the quake's talk open on Azalea's release alike: either may
// play first, and each plays once.
TEST_F(TariqSecondHalfEvents, MishasClueAndTheQuakesTalkPlayInEitherOrderOnceEach) {
    for (auto [first, second] : {std::pair{"Misha-Clue", "Quake-Clue"}, {"Quake-Clue", "Misha-Clue"}}) {
        SCOPED_TRACE(std::string(first) + " first");
        manager->startedEvent.clear();
        world.started = {"Azalea-End"};
        ASSERT_TRUE(manager->startEvent(first));
        storytest::runFor(200000);
        ASSERT_EQ(manager->running(), nullptr);
        world.started.push_back(first);
        EXPECT_TRUE(manager->startEvent(second));
        storytest::runFor(200000);
        ASSERT_EQ(manager->running(), nullptr);
        world.started.push_back(second);
        for (const char* again : {first, second}) EXPECT_FALSE(manager->startEvent(again)) << again << " again";
    }
}

// The lesson goes on only on the player's taps: each step waits without end for
// its own, a tap made while a line is still open is lost, and the steps come in
// the lesson's order.
TEST_F(TariqSecondHalfEvents, MishasDjinnLessonWaitsForEachTapInTurn) {
    world.started = {"Azalea-End"};
    answerLessons = false;
    ASSERT_TRUE(manager->startEvent("Misha-Clue"));
    storytest::runFor(300000);
    ASSERT_NE(manager->running(), nullptr) << "no tap, no way on";
    EXPECT_EQ(world.hudSide.steps, std::vector<std::string>{"start train-djinn"});

    // From here each step's tap comes at once, before its line has closed, then again once awaited.
    world.hudSide.onStep = [](const std::string& step) {
        const std::string signal = kLessonSignal.at(step);
        Utils::checkSignal(signal);
        tapOnceAwaited(signal);
    };
    tapOnceAwaited("enter-pause");
    storytest::runFor(300000);
    EXPECT_EQ(manager->running(), nullptr);
    const std::vector<std::string> expected{
        "start train-djinn",     "end train-djinn",    "start menu-djinn",      "end menu-djinn",
        "start activate-djinn",  "end activate-djinn", "start djinn-ziv",       "end djinn-ziv",
        "start skill-djinn-ziv", "end skill-djinn-ziv", "start djinn-ziv",      "end djinn-ziv",
        "start close-pause",     "end close-pause"};
    EXPECT_EQ(world.hudSide.steps, expected);
    EXPECT_EQ(missingTexts(), std::vector<std::string>{});
}

TEST_F(TariqSecondHalfEvents, TheTextCheckShowsEveryLineOfTheChapterOnceInEachLanguage) {
    Script::lang = "1";
    Text::resetTextSelectors();
    size_t lines = 0;
    for (const auto& [section, keys] : Text::Chapter1::instance().modules().byCode("1").items()) lines += keys.size();
    ASSERT_GT(lines, 100u);
    for (const char* lang : {"0", "1", "2"}) {
        SCOPED_TRACE(std::string("language ") + lang);
        useLanguage(lang);
        platform::log().clear();
        world.hudSide.lines.clear();
        manager->startedEvent.clear();
        ASSERT_TRUE(manager->startEvent("Event-Loop"));
        storytest::runFor(double(lines) * 40 + 10000);
        EXPECT_EQ(manager->running(), nullptr);
        size_t checked = 0;
        for (const auto& l : platform::log().lines()) checked += l.message.rfind("checked, ", 0) == 0;
        EXPECT_EQ(checked, lines);
        EXPECT_EQ(world.hudSide.lines.size(), lines);
        EXPECT_EQ(missingTexts(), std::vector<std::string>{});
    }
}

} // namespace
