// The tutorial's story events on a fake world: each plays its beats in order
// with every line found in each language, the lessons wait for the player
// however long he takes, and the summon lesson starts over when cancelled.
#include <gtest/gtest.h>

#include <algorithm>

#include "../FakeWorld.h"
#include "../StoryClock.h"
#include "Script/Game/Fields/EventManager.h"
#include "Script/Globals.h"
#include "Script/Scene.h"
#include "Script/Tools/Utils.h"
#include "Text/Localized.h"
#include "platform/Clock.h"
#include "platform/Log.h"
#include "platform/Timers.h"

namespace {

using namespace Script::Game;
namespace Utils = Script::Tools::Utils;

// The signal each lesson step waits for, released as the player would.
const std::map<std::string, std::string> kLessonSignal{{"roulette", "tutorialhand-drag-finished"},
                                                        {"item", "tutorialhand-click-finished"},
                                                        {"suck-orbs", "tutorial-suck-orbs"},
                                                        {"summon-button", "tutorial-summon-button"},
                                                        {"summon-djinn", "tutorial-summon-djinn"}};

// Each test gets its own world and manager over a reset story. Story time moves only as far as a
// test asks through `runFor`, so signals can be released between two stretches of it.
class TutorialEventsTest : public ::testing::Test {
protected:
    void SetUp() override {
        storytest::resetStory();
        useLanguage("1");
        manager = std::make_unique<Fields::EventManager>(world);
        manager->startedEvent.clear();
        // Plays the part of the player. A step without an entry in the table, such as "stats",
        // gets no answer. `answerLessons` is read at each step, so a test can still switch the
        // answers off after SetUp.
        world.hudSide.onStep = [this](const std::string& step) {
            auto it = kLessonSignal.find(step);
            if (it == kLessonSignal.end() || !answerLessons) return;
            const std::string signal = it->second;
            // The signal comes 500 ms later on a timer instead of inside the step's own callback,
            // since a signal released before its lesson waits for it is lost. The lambda keeps its
            // own copy of the string because it runs after this callback has returned.
            platform::timers().performWithDelay(500, [signal](const platform::TimerEvent&) { Utils::checkSignal(signal); });
        };
    }
    void TearDown() override {
        manager.reset();
        storytest::endStory();
    }
    static void useLanguage(const std::string& code) { storytest::useLanguage(code); }
    static void runFor(double ms) { storytest::runFor(ms); }
    static std::vector<int> beatsOf(const std::string& event) { return storytest::beatsOf(event); }
    std::vector<std::string> missingTexts() const { return storytest::missingTexts(world.hudSide.lines); }
    // Declared before the manager, which is built on it, so the world is destroyed last.
    testworld::FakeWorld world;
    std::unique_ptr<Fields::EventManager> manager;
    bool answerLessons = true;
};

TEST_F(TutorialEventsTest, EachEventPlaysItsBeatsInOrderWithEveryLineInEachLanguage) {
    const struct {
        const char* event;
        int beats;
        // The hud steps in exact order; an empty list means the event must show none.
        std::vector<std::string> steps;
    } cases[] = {
        {"Tutorial-Potion", 4, {"start stats", "end stats", "start roulette", "start item", "end roulette"}},
        {"Tutorial-Potion-End", 1, {}},
        {"Tutorial-Split-Tutorial-Dagger", 15, {}},
        {"Tutorial-Wanted", 3, {}},
        {"Tutorial-Djinn", 18, {"start suck-orbs", "start summon-button", "start summon-djinn"}},
    };
    for (const char* lang : {"0", "1", "2"}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.event) + " in language " + lang);
            useLanguage(lang);
            // One world and one manager serve all 15 rounds (3 languages by 5 events), so what the
            // last round gathered is cleared; otherwise its steps would still stand in front of
            // this round's.
            platform::log().clear();
            world.hudSide.lines.clear();
            world.hudSide.steps.clear();
            world.started = {"Get-Tongue"};
            // Meets the condition of "Tutorial-Wanted" and also drops the names left by earlier
            // rounds, so the same event can start again in the next language.
            manager->startedEvent = {"Get-Tongue"};
            ASSERT_TRUE(manager->startEvent(c.event));
            runFor(200000);
            EXPECT_EQ(manager->running(), nullptr) << "the event has ended";
            std::vector<int> expected(c.beats);
            // 4 beats give {1, 2, 3, 4}, so a skipped, repeated or swapped beat fails the
            // comparison.
            for (int i = 0; i < c.beats; ++i) expected[i] = i + 1;
            EXPECT_EQ(beatsOf(c.event), expected);
            EXPECT_EQ(world.hudSide.steps, c.steps);
            // Without any line spoken, the check for missing texts below would pass with nothing
            // to look at.
            EXPECT_FALSE(world.hudSide.lines.empty());
            EXPECT_EQ(missingTexts(), std::vector<std::string>{});
        }
    }
}

TEST_F(TutorialEventsTest, TheRouletteLessonWaitsForTheSwipeThenTheTapHoweverLongEvenWithDialogsSkipped) {
    answerLessons = false;
    world.stageSide.skip = true;
    ASSERT_TRUE(manager->startEvent("Tutorial-Potion"));
    runFor(120000);
    ASSERT_NE(manager->running(), nullptr);
    // Both halves of the lesson belong to beat 3 of 4, so the beat must not change until the tap
    // is accepted.
    EXPECT_EQ(manager->running()->beat, 3);
    // A tap before the step "item" is not the tap the lesson waits for.
    Utils::checkSignal("tutorialhand-click-finished");
    runFor(3000);
    EXPECT_EQ(world.hudSide.steps.back(), "start roulette");
    Utils::checkSignal("tutorialhand-drag-finished");
    runFor(60000);
    EXPECT_EQ(world.hudSide.steps.back(), "start item");
    EXPECT_EQ(manager->running()->beat, 3);
    Utils::checkSignal("tutorialhand-click-finished");
    runFor(60000);
    EXPECT_EQ(manager->running(), nullptr);
    EXPECT_EQ(world.hudSide.steps.back(), "end roulette");
}

TEST_F(TutorialEventsTest, ACancelledSummonStartsTheLessonAgainFromTheButtonWithTheSameTargets) {
    answerLessons = false;
    ASSERT_TRUE(manager->startEvent("Tutorial-Djinn"));
    auto stepsNamed = [this](const std::string& s) {
        return std::count(world.hudSide.steps.begin(), world.hudSide.steps.end(), s);
    };
    // Runs second by second and stops once the step shows, so the signal meets a waiting lesson.
    // The bound of 400 turns keeps a step that never comes from hanging the test.
    for (int i = 0; i < 400 && stepsNamed("start suck-orbs") == 0; ++i) runFor(1000);
    Utils::checkSignal("tutorial-suck-orbs");
    for (int i = 0; i < 60 && stepsNamed("start summon-button") == 0; ++i) runFor(1000);
    ASSERT_EQ(stepsNamed("start summon-button"), 1);
    Utils::checkSignal("tutorial-summon-button");
    runFor(100);
    // Set before the signal, so the cancel is already in place when the lesson resumes.
    world.hudSide.summonCancelled = true;
    Utils::checkSignal("tutorial-summon-djinn");
    runFor(100);
    EXPECT_EQ(stepsNamed("start summon-button"), 2) << "a cancel starts over at the button";
    world.hudSide.summonCancelled = false;
    Utils::checkSignal("tutorial-summon-button");
    runFor(100);
    Utils::checkSignal("tutorial-summon-djinn");
    runFor(100000);
    EXPECT_EQ(manager->running(), nullptr);
    EXPECT_EQ(stepsNamed("start summon-djinn"), 2);
    // Two tries, one cancelled and one completed, give two records; the size is asserted first
    // because the loop would pass on an empty list.
    ASSERT_EQ(world.hudSide.valuesSet.size(), 2u) << "the record is set again for each try";
    for (const auto& record : world.hudSide.valuesSet) {
        EXPECT_EQ(record["targets"].size(), 12u);
        EXPECT_EQ(record["soulAttack"], 18);
    }
    // One in total, so the cancelled try did not show it as well.
    EXPECT_EQ(world.hudSide.infos.size(), 1u) << "the closing pop-up";
}

TEST_F(TutorialEventsTest, TheWantedPosterWaitsForTheTongueErrand) {
    EXPECT_FALSE(manager->startEvent("Tutorial-Wanted"));
    // A refused start must leave no record.
    EXPECT_FALSE(manager->hasStarted("Tutorial-Wanted")) << "its trigger can be met again later";
    world.started = {"Get-Tongue"};
    manager->startedEvent = {"Get-Tongue"};
    EXPECT_TRUE(manager->startEvent("Tutorial-Wanted"));
}

} // namespace
