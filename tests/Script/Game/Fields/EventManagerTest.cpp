// The event manager and the event base, on a fake world: start rules, the
// life cycle's order and holds, failures, triggers, the start test and saves.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "../FakeWorld.h"
#include "../StoryClock.h"
#include "Script/Game/Creature.h"
#include "Script/Game/CreatureHandle.h"
#include "Script/Game/Event.h"
#include "Script/Game/Events/EventList.h"
#include "Script/Game/Fields/EventManager.h"
#include "Script/Scene.h"
#include "Script/Tools/Utils.h"
#include "platform/Clock.h"
#include "platform/Log.h"
#include "platform/Timers.h"

namespace {

using namespace Script::Game;
using Fields::SceneKind;
namespace Utils = Script::Tools::Utils;

// What the test events do, set by each test.
int g_runs = 0;
// Two places to fail: g_failAtOnce throws while the event is being set up, inside the start
// request, and g_failAfterWait throws in the script, which a loading event reaches only after its
// first wait.
bool g_failAfterWait = false, g_failAtOnce = false;
nlohmann::json g_tele; // the splitTele the last run found on its class

// Stands in for a story scene. It records that it ran and what it was given, then lets the base
// event do the rest, so the tests see the base life cycle with almost nothing added.
struct ScriptedEvent : Event {
    using Event::Event;
    void initialize() override {
        if (g_failAtOnce) throw std::runtime_error("broken before its first wait");
        Event::initialize();
    }
    void onEvent() override {
        ++g_runs;
        // Copied during the run, so a test can still compare it after the event has ended.
        g_tele = cls.splitTele;
        setBeat(1, "the only beat");
        // Thrown before the base onEvent is reached, so the manager has to hand the field back
        // without the event's normal ending.
        if (g_failAfterWait) throw std::runtime_error("a script error");
        Event::onEvent();
    }
};

// A scene that holds a creature of the field it does not own, waits, and
// then moves it, as the story's scenes do with their actors.
CreatureHandle g_actor;
bool g_resumed = false, g_actorGone = false;

struct HoldingEvent : Event {
    using Event::Event;
    void onEvent() override {
        setBeat(1, "holds its actor");
        // The task is suspended here. If it is destroyed during the wait, the lines below do not
        // run and g_resumed stays false, which is how the tests tell an ended scene from a resumed
        // one.
        wait(1000);
        g_resumed = true;
        // Read through the handle after the wait. A plain pointer kept across the wait would still
        // hold the address of a creature that may have been freed.
        g_actorGone = g_actor.get() == nullptr;
        // Runs even when the actor is gone. The scene must get past this call and reach its normal
        // end.
        setPosition(g_actor, 10, 20);
        Event::onEvent();
    }
};

// A start test that turns down each request; kRefused uses it in place of a condition that is not
// met.
bool refuse(EventClass&, Fields::World&) { return false; }

// The flag after the name makes this the one loading event of the set: it fades the screen and
// waits, so tests must advance the clock before its script runs. The others start without that
// wait.
const Events::EventModule kPlain{"Plain", true, nullptr, &makeEvent<ScriptedEvent>};
const Events::EventModule kInline{"Inline", false, nullptr, &makeEvent<ScriptedEvent>};
// Differs from kInline in nothing but its name, so the right to start more than once comes from
// the name's "-Recurrent" ending.
const Events::EventModule kAgain{"Again-Recurrent", false, nullptr, &makeEvent<ScriptedEvent>};
const Events::EventModule kRefused{"Refused", false, &refuse, &makeEvent<ScriptedEvent>};
const Events::EventModule kHolding{"Holding", false, nullptr, &makeEvent<HoldingEvent>};

class EventManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The story state, the scene and the g_ variables outlive a single test, so all are put
        // back before the manager is built.
        storytest::resetStory();
        g_runs = 0;
        g_failAfterWait = g_failAtOnce = false;
        g_resumed = g_actorGone = false;
        g_actor = nullptr;
        manager = std::make_unique<Fields::EventManager>(world);
        manager->startedEvent.clear();
        // Replaces the lookup of the real story events with the five modules above. A name outside
        // them gives null, which the manager must treat as an unknown event.
        manager->findModule = [](const std::string& n) -> const Events::EventModule* {
            for (const auto* m : {&kPlain, &kInline, &kAgain, &kRefused, &kHolding})
                if (n == m->name) return m;
            return nullptr;
        };
        // Each message is stored as its event name, a space and its fields as JSON. The name field
        // is removed from a copy, so other listeners still get the whole message.
        for (const char* e : {"displayHUD", "availableQuestTrigger", "taskQuestTrigger"})
            ids.push_back({e, Script::scene.addEventListener(e, [this, e](nlohmann::json& p) {
                               auto fields = p;
                               fields.erase("name");
                               sent.push_back(std::string(e) + " " + fields.dump());
                           })});
    }
    void TearDown() override {
        // The listeners write into this fixture while the scene is shared between tests, so they
        // are removed before the fixture goes.
        for (auto& [e, id] : ids) Script::scene.removeEventListener(e, id);
        manager.reset();
        Utils::destroyAllTasks();
        platform::timers().cancelAll();
        Script::scene.reset();
    }
    static void runFor(double ms) { storytest::runFor(ms); }
    // Matches the start of a line only, so a test can give the fields it cares about or the
    // complete text.
    bool sentLine(const std::string& prefix) const {
        return std::any_of(sent.begin(), sent.end(), [&](const std::string& s) { return s.rfind(prefix, 0) == 0; });
    }
    // Declared before the manager, which is built on it, and therefore destroyed after it.
    testworld::FakeWorld world;
    std::unique_ptr<Fields::EventManager> manager;
    std::vector<std::pair<std::string, int>> ids;
    std::vector<std::string> sent;
};

TEST_F(EventManagerTest, ANameStartsOnceAndIsRecordedBeforeTheRequestReturns) {
    nlohmann::json first{{"eventName", "Plain"}};
    EXPECT_TRUE(manager->startEvent(first));
    EXPECT_EQ(first["result"], true);
    // The loading event waits its first second: already recorded, still running.
    EXPECT_TRUE(manager->hasStarted("Plain"));
    ASSERT_NE(manager->running(), nullptr);
    // The name was recorded at the first request, so the second is refused while the event is
    // still running and has not yet reached its script.
    EXPECT_FALSE(manager->startEvent("Plain"));
    // Long enough for both fades of a loading event. A single run is counted although two starts
    // were asked for.
    runFor(5000);
    EXPECT_EQ(g_runs, 1);
    EXPECT_EQ(manager->running(), nullptr);
}

// A map change ends the waiting tasks, and with them their events: the
// manager's running event and its probe must not outlive the event.
// What the door hands on reaches the event as it was sent, and a start without
// it leaves none behind from the start before.
TEST_F(EventManagerTest, EachStartHandsItsSplitTeleToTheEventAsSent) {
    const nlohmann::json record{{"mapName", "DungeonLever"}, {"section", "5"}, {"x", 10}, {"y", 20}};
    // The order matters: a record, then a plain string, then nothing. The last start leaves the
    // field out, so a value kept from the string before it would show up in g_tele.
    for (const nlohmann::json& tele : {record, nlohmann::json("rebellion-HQ"), nlohmann::json()}) {
        SCOPED_TRACE(tele.dump());
        nlohmann::json request{{"eventName", "Again-Recurrent"}};
        if (!tele.is_null()) request["splitTele"] = tele;
        ASSERT_TRUE(manager->startEvent(request));
        runFor(100);
        EXPECT_EQ(g_tele, tele);
    }
}

TEST_F(EventManagerTest, AnEventWhoseTaskIsEndedIsNoLongerTheRunningOne) {
    ASSERT_TRUE(manager->startEvent("Plain"));
    ASSERT_NE(manager->running(), nullptr);
    ASSERT_EQ(manager->probe()["running"]["name"], "Plain");
    // Ends the event from outside the manager. The manager must notice this when asked, since a
    // pointer it kept would lead to a destroyed event.
    Utils::destroyAllTasks();
    EXPECT_EQ(manager->running(), nullptr);
    EXPECT_TRUE(manager->probe()["running"].is_null());
}

// A new game or a slot load replaces the field: the scene in play ends first,
// its task unwound where it waits, so it never resumes on the freed creatures.
TEST_F(EventManagerTest, AFieldReplacedUnderARunningSceneEndsTheSceneFirst) {
    struct Case {
        const char* what;
        // A pointer to the manager's method, so a slot load and a new game go through the same
        // steps.
        void (Fields::EventManager::*replace)();
    };
    const Case cases[] = {{"a slot loaded", &Fields::EventManager::endRunning},
                          {"a new game", &Fields::EventManager::newGame}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        g_resumed = false;
        // The case before left the name recorded, and without this the second start would be
        // refused.
        manager->startedEvent.erase("Holding");
        auto actor = std::make_unique<Creature>(world, "", "", "Image.Enemy.bandit.sprite", "Image.Enemy.bandit.stats");
        g_actor = actor.get();
        // Other tasks may already be alive, so the test compares with this number and not with
        // zero.
        const auto tasksBefore = Utils::liveTaskCount();
        ASSERT_TRUE(manager->startEvent("Holding"));
        ASSERT_NE(manager->running(), nullptr);
        ASSERT_EQ(Utils::liveTaskCount(), tasksBefore + 1) << "the scene waits in a task of its own";
        ((*manager).*c.replace)();
        // The creature is freed only after the replacement call has returned, the order in which
        // the scene must be ended first and its actors released afterwards.
        actor.reset(); // the old field's creatures go
        EXPECT_EQ(manager->running(), nullptr);
        EXPECT_EQ(Utils::liveTaskCount(), tasksBefore) << "the scene's task is gone";
        // Three seconds go well past the scene's one-second wait, so a task that survived would
        // have resumed by now.
        runFor(3000);
        EXPECT_FALSE(g_resumed) << "the scene resumed on the freed field";
        EXPECT_EQ(manager->eventLog.back(), (std::pair<std::string, std::string>{"Holding", "ended"}));
    }
    // The new game's record: the scene may play again.
    EXPECT_FALSE(manager->hasStarted("Holding"));
    EXPECT_TRUE(manager->startEvent("Holding"));
}

// A creature freed while a scene waits reads as gone through the scene's handle.
TEST_F(EventManagerTest, ASceneFindsItsFreedActorGoneThroughItsHandle) {
    auto actor = std::make_unique<Creature>(world, "", "", "Image.Enemy.bandit.sprite", "Image.Enemy.bandit.stats");
    g_actor = actor.get();
    ASSERT_TRUE(g_actor);
    ASSERT_TRUE(manager->startEvent("Holding"));
    // Only the creature goes; the scene's task is left alone and wakes at 1000 ms, inside the 1500
    // ms that follow.
    actor.reset();
    runFor(1500);
    ASSERT_TRUE(g_resumed);
    EXPECT_TRUE(g_actorGone);
    EXPECT_EQ(manager->running(), nullptr) << "the scene ran to its end";
}

TEST_F(EventManagerTest, ARecurrentEventRunsEachTimeAndReportsToTheQuestsEachTime) {
    EXPECT_TRUE(manager->startEvent("Again-Recurrent"));
    EXPECT_TRUE(manager->startEvent("Again-Recurrent"));
    // No time has been run: an event without the loading flag plays through inside startEvent, so
    // both runs are finished here.
    EXPECT_EQ(g_runs, 2);
    EXPECT_EQ(std::count(sent.begin(), sent.end(), std::string("availableQuestTrigger {\"event\":\"Again-Recurrent\"}")), 2);
    // This message carries further fields, so the test looks for the event's name inside the line
    // and does not compare the whole text.
    EXPECT_EQ(std::count_if(sent.begin(), sent.end(),
                            [](auto& s) { return s.find("taskQuestTrigger") == 0 && s.find("Again-Recurrent") != s.npos; }),
              2);
}

TEST_F(EventManagerTest, ALoadingEventHoldsTheFieldThenHandsItBackInOrder) {
    world.stageSide.type = SceneKind::Battle;
    manager->startEvent("Plain");
    runFor(5000);
    // The first pair of fades covers the start: the field is held and its type becomes Event
    // before the picture returns. The second pair covers the end: release comes first, then the
    // camera chase, and the music and regeneration return last. The whole list is compared, so one
    // added, lost or moved call fails the test.
    const std::vector<std::string> expected{"fadeOutToBlack 1000", "hold", "resetStatuses", "reset", "type Event",
                                            "resetCollision", "fadeInFromBlack 1000", "fadeOutToBlack 1000 wait",
                                            "release", "chase", "resetCollision", "fadeInFromBlack 1000 wait",
                                            "fadeInMusic", "regeneration"};
    EXPECT_EQ(world.stageSide.calls, expected);
    EXPECT_TRUE(sentLine("displayHUD {\"mode\":\"hide\"}"));
    EXPECT_TRUE(sentLine("displayHUD {\"mode\":\"default\"}"));
}

TEST_F(EventManagerTest, TheBarsComeBackOnlyWhenTheEventEndsOnABattleMap) {
    for (SceneKind endsOn : {SceneKind::Battle, SceneKind::City}) {
        world.stageSide.calls.clear();
        world.stageSide.type = endsOn;
        // Inline is not recurrent, so its record must go before the second pass can start it.
        manager->startedEvent.clear();
        manager->startEvent("Inline"); // an inline event puts the scene type back as it found it
        // Compared as a whole line, down to the six decimals, so the exact saved figures must come
        // back.
        const bool restored = std::find(world.stageSide.calls.begin(), world.stageSide.calls.end(),
                                        "restore 7 0.500000 0.250000") != world.stageSide.calls.end();
        EXPECT_EQ(restored, endsOn == SceneKind::Battle) << Fields::sceneKindName(endsOn);
    }
}

TEST_F(EventManagerTest, TheDrawnWeaponKeepsTheHudForThePlayerToShow) {
    // With the weapon being drawn, the event still hides the HUD at its start but does not send
    // the default mode at its end.
    world.stageSide.state = "draw-weapon";
    manager->startEvent("Inline");
    EXPECT_FALSE(sentLine("displayHUD {\"mode\":\"default\"}"));
    EXPECT_TRUE(sentLine("displayHUD {\"mode\":\"hide\"}"));
}

TEST_F(EventManagerTest, AFailedEventIsLoggedHandsTheFieldBackAndMayStartAgain) {
    g_failAfterWait = true;
    // The request succeeds because the error comes later, after the first wait. The failure is
    // therefore seen in the log and in the record, not in the return value.
    EXPECT_TRUE(manager->startEvent("Plain"));
    runFor(3000);
    EXPECT_FALSE(manager->hasStarted("Plain"));
    // The camera is back on the hero as the last step, after the release checked on the next line.
    // Without both, a failed scene would leave the player stuck.
    EXPECT_EQ(world.stageSide.calls.back(), "chase");
    EXPECT_NE(std::find(world.stageSide.calls.begin(), world.stageSide.calls.end(), "release"), world.stageSide.calls.end());
    EXPECT_TRUE(sentLine("displayHUD {\"mode\":\"default\"}"));
    EXPECT_EQ(world.stageSide.type, SceneKind::Battle);
    bool logged = false;
    for (auto& l : platform::log().lines())
        if (l.message.find("There is error on coroutine: a script error") != std::string::npos) logged = true;
    EXPECT_TRUE(logged);
    g_failAfterWait = false;
    // Works because the failure took the name out of the record again; otherwise the player could
    // not retry the scene.
    EXPECT_TRUE(manager->startEvent("Plain"));
}

TEST_F(EventManagerTest, AnEventThatFailsAtOnceIsRefusedAndNotRecorded) {
    g_failAtOnce = true;
    nlohmann::json r{{"eventName", "Plain"}};
    // Here the error is thrown before startEvent returns, so the request itself reports false. The
    // field must be released all the same.
    EXPECT_FALSE(manager->startEvent(r));
    EXPECT_EQ(r["result"], false);
    EXPECT_FALSE(manager->hasStarted("Plain"));
    EXPECT_NE(std::find(world.stageSide.calls.begin(), world.stageSide.calls.end(), "release"), world.stageSide.calls.end());
}

TEST_F(EventManagerTest, UnknownOrRefusedEventsChangeNothing) {
    for (const char* n : {"No-Such-Event", "Refused", ""}) {
        nlohmann::json r{{"eventName", n}};
        EXPECT_FALSE(manager->startEvent(r)) << n;
        EXPECT_FALSE(manager->hasStarted(n));
    }
    // Stays empty over all three requests: the manager decides before it holds the field or fades
    // the screen.
    EXPECT_TRUE(world.stageSide.calls.empty());
    // A name that is not a string must be refused without an exception reaching the caller.
    nlohmann::json bad{{"eventName", 12}};
    EXPECT_FALSE(manager->startEvent(bad));
}

TEST_F(EventManagerTest, RemainderTriggersStartWhenFewEnoughAreLeft) {
    Script::scene.section = "2";
    int left = 3;
    // Captures left by reference, so the test changes the number of enemies simply by assigning to
    // it.
    manager->countInSection = [&](const std::string&) { return left; };
    manager->addTrigger({{"eventTrigger", "Inline"}, {"section", "2"}, {"enemyRemainder", 0}});
    manager->addTrigger({{"eventTrigger", "Again-Recurrent"}, {"section", "2"}, {"enemyRemainder", 2}});
    // Three enemies are more than either limit, 0 or 2, so nothing starts.
    manager->triggerConditionEvent();
    EXPECT_EQ(g_runs, 0);
    // Two enemies meet the second trigger's limit but not the first's, and the walk must go on
    // past the first to reach it.
    left = 2;
    manager->triggerConditionEvent();
    EXPECT_EQ(g_runs, 1);
    EXPECT_FALSE(manager->hasStarted("Inline"));
    left = 0;
    manager->triggerConditionEvent(); // the first pair that starts stops the walk
    EXPECT_TRUE(manager->hasStarted("Inline"));
    // At zero both triggers qualify, yet the count goes from 1 to 2 and not to 3: Inline comes
    // first in the list and ends the walk.
    EXPECT_EQ(g_runs, 2);
}

TEST_F(EventManagerTest, ADungeonClearTriesItsListInOrderPastStartedAndRefusedNames) {
    // The trigger records below name no dungeon; the current scene is what ties them to
    // DungeonToad.
    Script::scene.current = "DungeonToad";
    manager->addTrigger({{"eventTrigger", "Inline"}, {"type", "clear"}});
    manager->addTrigger({{"eventTrigger", "Refused"}, {"type", "clear"}});
    manager->addTrigger({{"eventTrigger", "Again-Recurrent"}, {"type", "clear"}});
    // Makes the first name already started, while the second fails its own start test. The walk
    // has to pass over both to reach the third.
    manager->startedEvent.insert("Inline");
    nlohmann::json e{{"dungeonName", "DungeonToad"}, {"isSuccess", false}};
    manager->triggerClearDungeonEvent(e);
    // The answer is written back into the message, which is how the sender learns that an event
    // has taken over.
    EXPECT_EQ(e["isSuccess"], true);
    EXPECT_TRUE(manager->hasStarted("Again-Recurrent"));
    nlohmann::json other{{"dungeonName", "Elsewhere"}, {"isSuccess", false}};
    manager->triggerClearDungeonEvent(other);
    EXPECT_EQ(other["isSuccess"], false);
}

TEST(EventStartTest, TheBaseTestNeedsEveryConditionItSets) {
    testworld::FakeWorld w;
    w.stageSide.activeQuests = {"q"};
    w.stageSide.taskNames = {{"q", "t1"}};
    w.stageSide.finishedQuests = {"done"};
    w.started = {"A"};
    struct Case {
        const char* what;
        // An empty optional sets no condition. A task counts only together with its quest: t1 is
        // the current task of q, so asking for it under "other" fails.
        std::optional<std::string> onQuest, onTask, finishQuest;
        std::vector<std::string> deps;
        bool expected;
    };
    const std::vector<Case> cases{
        {"no conditions", {}, {}, {}, {}, true},
        {"quest active", "q", {}, {}, {}, true},
        {"quest not active", "other", {}, {}, {}, false},
        {"task matches", "q", "t1", {}, {}, true},
        {"task differs", "q", "t2", {}, {}, false},
        {"task of a quest not active", "other", "t1", {}, {}, false},
        {"dependency started", {}, {}, {}, {"A"}, true},
        {"one dependency missing", "q", {}, {}, {"A", "B"}, false},
        {"finished quest", {}, {}, "done", {}, true},
        {"all of them", "q", "t1", "done", {"A"}, true},
        {"finished quest missing with the rest", "q", "t1", "nope", {"A"}, false},
    };
    for (const auto& c : cases) {
        EventClass cls;
        cls.onQuest = c.onQuest;
        cls.onTask = c.onTask;
        cls.finishQuest = c.finishQuest;
        cls.dependencies = c.deps;
        EXPECT_EQ(cls.checkDependencies(w), c.expected) << c.what;
    }
}

TEST_F(EventManagerTest, TheRecordIsSavedAndABrokenOneIsRepairedOnLoad) {
    manager->startedEvent = {"Tutorial-Walk", "Tutorial-Fight"};
    nlohmann::ordered_json slot;
    manager->save(slot);
    // Saved as an object with each name set to true. ordered_json also compares the order of keys,
    // so Tutorial-Fight must come before Tutorial-Walk.
    EXPECT_EQ(slot["EventManager"]["startedEvent"], (nlohmann::ordered_json{{"Tutorial-Fight", true}, {"Tutorial-Walk", true}}));
    manager->startedEvent.clear();
    manager->load(slot);
    EXPECT_EQ(manager->startedEvent.size(), 2u);

    // Each slot is paired with the number of names that should survive. In the third, only
    // Tutorial-Walk does: the others are a path, a text in place of true, a false and an empty
    // name.
    const std::vector<std::pair<nlohmann::ordered_json, size_t>> broken{
        {{{"EventManager", "garbage"}}, 0},
        {{{"EventManager", {{"startedEvent", {1, 2, 3}}}}}, 0},
        {{{"EventManager", {{"startedEvent", {{"../A", true}, {"Tutorial-Walk", true}, {"B", "yes"}, {"C", false}, {"", true}}}}}}, 1},
        {nlohmann::ordered_json::object(), 0},
    };
    for (const auto& [rec, kept] : broken) {
        // A leftover from the game before. Loading must replace it in each case, even when the
        // slot has no EventManager part at all.
        manager->startedEvent = {"Stale"};
        manager->load(rec);
        EXPECT_EQ(manager->startedEvent.size(), kept) << rec.dump();
        EXPECT_FALSE(manager->hasStarted("Stale"));
    }
}

// A slot whose record holds a later scene of the story before the one that leads
// to it (an edited slot, a later build's) loads as it is, with one line naming them.
TEST_F(EventManagerTest, AStoryFlagAheadOfTheStoryIsKeptAndToldInOneLine) {
    // The number is how many log lines are expected, not how many flags are early, so a slot is
    // reported at most once here.
    const std::vector<std::pair<std::vector<std::string>, int>> cases{
        {{"Get-Dagger", "Zared-Wakeup", "Meet-In-House"}, 1},    // the house's talk before the armadillo
        {{"Tutorial-Walk", "Tutorial-Fight"}, 0},                // in order
        {{"Armadillo-Meeting-End-2"}, 1},
    };
    for (const auto& [flags, lines] : cases) {
        nlohmann::ordered_json slot{{"EventManager", {{"startedEvent", nlohmann::ordered_json::object()}}}};
        for (const auto& f : flags) slot["EventManager"]["startedEvent"][f] = true;
        platform::log().clear();
        manager->load(slot);
        // Early flags are reported but not removed, so the loaded record is as large as the list
        // that was saved.
        EXPECT_EQ(manager->startedEvent.size(), flags.size()) << slot.dump();
        int told = 0;
        for (auto& l : platform::log().lines()) told += l.message.find("ahead of the story") != std::string::npos;
        EXPECT_EQ(told, lines) << slot.dump();
    }
}

} // namespace
