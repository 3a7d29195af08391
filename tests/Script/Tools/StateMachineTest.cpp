/*
 * Checks the state machine template against small creatures that write down, in a trace, which
 * frames and callbacks ran on them. An Options value holds the initial state, the events in
 * declared order, and the frames, conditions and callbacks by name. Tests drive a machine through
 * enterFrame, fire, changeAtNextFrame or setCurrent, then compare the trace and the resulting
 * state. The traces pin the order inside one enterFrame: a pending request is applied first, then
 * the current state's frame runs, then the events leaving the state that is current by then are
 * tested. Lambdas that call back into their machine use a pointer set after construction, before
 * the first call.
 */
#include <gtest/gtest.h>

#include "Script/Tools/StateMachine.h"

using Script::Tools::StateMachine;

namespace {

// The flags are inputs: the conditions read seesPlayer and hurt, and the idle leave callback reads
// vetoLeaveIdle. The trace is the output that the tests compare.
struct Creature {
    std::vector<std::string> trace;
    bool seesPlayer = false;
    bool hurt = false;
    bool vetoLeaveIdle = false;
};

using Machine = StateMachine<Creature>;

// A small enemy: idle -> chase on sight, idle|chase -> die when hurt.
Machine::Options enemy() {
    Machine::Options o;
    o.initial = "idle";
    // Each entry is the event name, its source states and its target. Declared order matters: with
    // both conditions true in idle, "spot" is tried before "die".
    o.events = {{"spot", {"idle"}, "chase"}, {"die", {"idle", "chase"}, "die"}, {"calm", {"chase"}, "idle"}};
    for (auto state : {"idle", "chase", "die"})
        o.frames[state] = [state](Creature* c, const platform::FrameEvent&) {
            c->trace.push_back(std::string("frame ") + state);
        };
    o.conditions["spot"] = [](Creature* c) { return c->seesPlayer; };
    o.conditions["die"] = [](Creature* c) { return c->hurt; };
    // Keeps chase from falling back to idle by itself, while "calm" still counts among the events
    // leaving chase.
    o.conditions["calm"] = [](Creature*) { return false; };
    auto note = [](const std::string& name) {
        // The name is captured by copy because the callback outlives this call. Returning true
        // lets the change go on, and the null check allows a change made without a creature.
        return [name](const Machine::Transition& t) {
            if (t.creature) t.creature->trace.push_back(name + " " + t.from + ">" + t.to);
            return true;
        };
    };
    for (auto name : {"onchase", "ondie", "onidle", "onleavechase"}) o.callbacks[name] = note(name);
    // Returning false here vetoes the change. There is no null check, so a change out of idle must
    // be given a creature.
    o.callbacks["onleaveidle"] = [](const Machine::Transition& t) {
        t.creature->trace.push_back("onleaveidle");
        return !t.creature->vetoLeaveIdle;
    };
    return o;
}

class StateMachineTest : public ::testing::Test {
protected:
    void step() {
        // Clearing first means each expectation sees the trace of one frame alone.
        c.trace.clear();
        m.enterFrame(&c, platform::FrameEvent{});
    }
    Creature c;
    Machine m{enemy()};
};

TEST_F(StateMachineTest, CreationTables) {
    EXPECT_EQ(m.current(), "idle");
    EXPECT_EQ(m.framePossibleEvents().at("idle"), (std::vector<std::string>{"spot", "die"}));
    EXPECT_EQ(m.framePossibleEvents().at("chase"), (std::vector<std::string>{"die", "calm"}));
    // A state that no event leaves still has its entry, an empty list, so at() does not throw.
    EXPECT_TRUE(m.framePossibleEvents().at("die").empty());
    // With no initial state given, the machine starts in "none".
    EXPECT_EQ(Machine(Machine::Options{}).current(), "none");
}

TEST_F(StateMachineTest, RequestedChangeAppliesBeforeTheFrameOfTheNextStep) {
    step();
    m.changeAtNextFrame("die");
    // A request only waits in the machine; the state stays the same until the next enterFrame.
    EXPECT_EQ(m.current(), "idle");
    step();
    // "ondie" appears once here because a request names a state and fires no event. Firing the
    // event "die" would record it twice, as a later test shows.
    EXPECT_EQ(c.trace, (std::vector<std::string>{"onleaveidle", "ondie idle>die", "frame die"}));
    EXPECT_FALSE(m.next);
}

TEST_F(StateMachineTest, OnlyTheLaterOfTwoRequestsApplies) {
    m.changeAtNextFrame("die");
    // The second request overwrites the first, so no "ondie" shows up in the trace.
    m.changeAtNextFrame("chase");
    step();
    EXPECT_EQ(m.current(), "chase");
    EXPECT_EQ(c.trace, (std::vector<std::string>{"onleaveidle", "onchase idle>chase", "frame chase"}));
}

TEST_F(StateMachineTest, ARequestForTheCurrentStateIsDroppedSilently) {
    m.changeAtNextFrame("idle");
    step();
    // No "onleaveidle" comes before the frame, so the dropped request ran no callbacks.
    EXPECT_EQ(c.trace, (std::vector<std::string>{"frame idle"}));
    EXPECT_FALSE(m.next);
}

TEST_F(StateMachineTest, AVetoKeepsTheStateAndDropsTheRequest) {
    c.vetoLeaveIdle = true;
    m.changeAtNextFrame("chase");
    step();
    EXPECT_EQ(m.current(), "idle");
    // The vetoed request is not kept for another try. Idle's own frame still runs in the same
    // step.
    EXPECT_FALSE(m.next);
    EXPECT_EQ(c.trace, (std::vector<std::string>{"onleaveidle", "frame idle"}));
}

TEST_F(StateMachineTest, TheFirstDeclaredOfTwoTrueConditionsFires) {
    c.seesPlayer = c.hurt = true;
    step();
    EXPECT_EQ(m.current(), "chase");
    // The event fires after the frame, so "frame chase" has to wait for the next step.
    EXPECT_EQ(c.trace, (std::vector<std::string>{"frame idle", "onleaveidle", "onchase idle>chase"}));
    // "die" held too but at most one event fires a frame; from chase it is next.
    step();
    EXPECT_EQ(m.current(), "die");
}

TEST_F(StateMachineTest, AnEventWithSeveralSourcesFiresFromEach) {
    // can() gives the target state rather than a plain yes; here the event and its target share
    // the name "die".
    EXPECT_EQ(m.can("die"), "die");
    // The creature is neither hurt nor seeing the player, yet this and the fires below succeed:
    // fire() does not consult the conditions.
    EXPECT_TRUE(m.fire("die", &c));
    Machine other{enemy()};
    other.fire("spot", &c);
    ASSERT_EQ(other.current(), "chase");
    EXPECT_TRUE(other.fire("die", &c));
    EXPECT_EQ(other.current(), "die");
}

TEST_F(StateMachineTest, AnEventThatCannotLeaveTheStateChangesNothing) {
    EXPECT_FALSE(m.can("calm"));
    EXPECT_FALSE(m.fire("calm", &c));
    EXPECT_FALSE(m.fire("no-such-event", &c));
    EXPECT_EQ(m.current(), "idle");
    // Not even "onleaveidle" ran, so an event that cannot leave the state is refused before its
    // callbacks.
    EXPECT_TRUE(c.trace.empty());
}

// Creatures set `current` by hand (a death that skips the callbacks): the
// next frame runs that state's frame and tests the events leaving it.
TEST_F(StateMachineTest, AStateSetFromOutsideIsTheOneTheNextFrameRuns) {
    step();
    m.setCurrent("chase");
    c.hurt = true;
    step();
    // "ondie" answers both the state and the event of that name.
    EXPECT_EQ(c.trace, (std::vector<std::string>{"frame chase", "onleavechase chase>die", "ondie chase>die",
                                                 "ondie chase>die"}));
    // A state without a frame runs nothing and fires nothing, until one with frames is set again.
    m.setCurrent("stunned");
    // The creature is still hurt, but "stunned" is named by no event or frame, so there is nothing
    // to test.
    step();
    EXPECT_TRUE(c.trace.empty());
    m.setCurrent("idle");
    // Still hurt, so idle runs its frame and goes to die within this one step.
    step();
    EXPECT_EQ(c.trace,
              (std::vector<std::string>{"frame idle", "onleaveidle", "ondie idle>die", "ondie idle>die"}));
}

// Machines built alike share their tables: each keeps its own state and
// request, and the shared frames and conditions act on the creature given.
TEST_F(StateMachineTest, MachinesSharingTablesKeepTheirOwnStatesAndRequests) {
    // The second argument hands over the tables m already holds, and the check on shared() below
    // confirms both use the same ones.
    Machine other(enemy(), m.shared());
    Creature second;
    EXPECT_EQ(other.shared(), m.shared());
    EXPECT_EQ(other.framePossibleEvents().at("idle"), (std::vector<std::string>{"spot", "die"}));
    c.seesPlayer = true;
    step();
    // This creature does not see the player, so the shared condition that just moved m to chase
    // leaves this machine idle.
    other.enterFrame(&second, {});
    EXPECT_EQ(m.current(), "chase");
    EXPECT_EQ(other.current(), "idle");
    EXPECT_EQ(second.trace, (std::vector<std::string>{"frame idle"}));
    other.changeAtNextFrame("die");
    EXPECT_FALSE(m.next);
    // step() clears the trace of c alone, so this one is cleared by hand.
    second.trace.clear();
    other.enterFrame(&second, {});
    step();
    EXPECT_EQ(other.current(), "die");
    EXPECT_EQ(second.trace, (std::vector<std::string>{"onleaveidle", "ondie idle>die", "frame die"}));
    EXPECT_EQ(m.current(), "chase");
    EXPECT_EQ(c.trace, (std::vector<std::string>{"frame chase"}));
    // A state set from outside on one finds its row there alone.
    m.setCurrent("idle");
    // Otherwise "spot" would fire from idle at once and add its callbacks to the trace.
    c.seesPlayer = false;
    step();
    EXPECT_EQ(c.trace, (std::vector<std::string>{"frame idle"}));
    EXPECT_EQ(other.current(), "die");
}

TEST(StateMachineFrame, AFrameThatChangesTheStateTestsTheEventsOfTheNewOne) {
    std::vector<std::string> trace;
    StateMachine<int>::Options o;
    o.initial = "idle";
    // "rest" would hold in idle, so a "rest?" in the trace would show that the events of the old
    // state had been tested.
    o.events = {{"spot", {"idle"}, "chase"}, {"calm", {"chase"}, "idle"}, {"rest", {"idle"}, "idle"}};
    StateMachine<int>* self = nullptr;
    o.frames["idle"] = [&](int*, const platform::FrameEvent&) { self->fire("spot"); };
    o.frames["chase"] = [&](int*, const platform::FrameEvent&) { trace.push_back("frame chase"); };
    o.conditions["calm"] = [&](int*) { trace.push_back("calm?"); return false; };
    o.conditions["rest"] = [&](int*) { trace.push_back("rest?"); return true; };
    StateMachine<int> m(o);
    self = &m;
    m.enterFrame(nullptr, {});
    EXPECT_EQ(m.current(), "chase");
    // The frame moved idle to chase, so "calm?" is asked in the same step, while chase's own frame
    // first runs in the next one.
    EXPECT_EQ(trace, (std::vector<std::string>{"calm?"}));
    trace.clear();
    m.enterFrame(nullptr, {});
    EXPECT_EQ(trace, (std::vector<std::string>{"frame chase", "calm?"}));
}

// Rows may mix plain functions, which the machine calls through their
// pointer, with lambdas and with empty functions: each row runs its own.
TEST(StateMachineFrame, PlainFunctionsLambdasAndEmptyOnesEachRunInTheirOwnRow) {
    using M = StateMachine<Creature>;
    M::Options o;
    o.initial = "a";
    // From a, "toB" is tried before "toC"; from b, "toC" before "back".
    o.events = {{"toB", {"a"}, "b"}, {"toC", {"a", "b"}, "c"}, {"back", {"b", "c"}, "a"}, {"stay", {"c"}, "c"}};
    M::PlainFrame plainA = [](Creature* c, const platform::FrameEvent&) { c->trace.push_back("frame a"); };
    o.frames["a"] = plainA;
    o.frames["b"] = [](Creature* c, const platform::FrameEvent&) { c->trace.push_back("frame b"); };
    o.frames["c"] = M::PlainFrame{nullptr}; // holds no function: the row has no frame
    M::PlainCondition seen = [](Creature* c) { return c->seesPlayer; };
    M::PlainCondition hurt = [](Creature* c) { return c->hurt; };
    o.conditions["toB"] = seen;
    o.conditions["toC"] = [](Creature* c) { return c->hurt && !c->seesPlayer; };
    o.conditions["back"] = hurt; // "stay" has no condition
    struct Case {
        const char* from;
        bool sees, hurt;
        std::vector<std::string> trace;
        const char* to;
    };
    // For example, from b with both flags set, "toC" fails because the player is seen, then "back"
    // holds because the creature is hurt, giving a. From c no frame runs, but its events are still
    // tested, so hurt alone also leads to a.
    const std::vector<Case> cases = {
        {"a", false, false, {"frame a"}, "a"}, {"a", true, false, {"frame a"}, "b"},
        {"a", false, true, {"frame a"}, "c"},  {"a", true, true, {"frame a"}, "b"},
        {"b", false, false, {"frame b"}, "b"}, {"b", false, true, {"frame b"}, "c"},
        {"b", true, true, {"frame b"}, "a"},   {"c", false, false, {}, "c"},
        {"c", false, true, {}, "a"},
    };
    M m(o);
    for (auto& k : cases) {
        Creature c;
        c.seesPlayer = k.sees;
        c.hurt = k.hurt;
        // One machine serves all the cases, so the state is set again before each.
        m.setCurrent(k.from);
        m.enterFrame(&c, {});
        EXPECT_EQ(c.trace, k.trace) << k.from << " " << k.sees << k.hurt;
        EXPECT_EQ(m.current(), k.to) << k.from << " " << k.sees << k.hurt;
    }
}

TEST(StateMachineChange, CallbackOrderAndItsFallbacks) {
    std::vector<std::string> order;
    StateMachine<int>::Options o;
    o.initial = "a";
    o.events = {{"go", {"a", "b"}, "b"}};
    // The list is captured by reference and must outlive the machine; the name and result are
    // copied into each callback.
    auto log = [&](const std::string& n, bool result = true) {
        return [&order, n, result](const StateMachine<int>::Transition& t) {
            order.push_back(n + ":" + t.event + ":" + t.from + ">" + t.to);
            return result;
        };
    };
    // "onb" is a fallback for "onenterb" and stays silent while that is present. "ongo" does run,
    // since no "onaftergo" is given.
    o.callbacks = {{"onbeforego", log("onbeforego")}, {"onleavea", log("onleavea")}, {"onenterb", log("onenterb")},
                   {"onb", log("onb")},               {"ongo", log("ongo")},          {"onstatechange", log("onstatechange")}};
    StateMachine<int> m(o);
    EXPECT_TRUE(m.fire("go"));
    EXPECT_EQ(order, (std::vector<std::string>{"onbeforego:go:a>b", "onleavea:go:a>b", "onenterb:go:a>b",
                                               "ongo:go:a>b", "onstatechange:go:a>b"}));
    // A change to the state itself is a full change.
    order.clear();
    EXPECT_TRUE(m.fire("go"));
    // Four instead of five, because no "onleaveb" is registered.
    EXPECT_EQ(order.size(), 4u);
    // onbefore vetoes before anything else runs.
    order.clear();
    // Replacing a callback on a built machine takes effect at the next change.
    m.options.callbacks["onbeforego"] = log("onbeforego", false);
    EXPECT_FALSE(m.fire("go"));
    EXPECT_EQ(order, (std::vector<std::string>{"onbeforego:go:b>b"}));
}

TEST(StateMachineChange, ARequestMadeWhileChangingIsKeptForTheNextFrame) {
    StateMachine<int>::Options o;
    o.initial = "walk";
    for (auto s : {"walk", "hit", "down"}) o.frames[s] = [](int*, const platform::FrameEvent&) {};
    StateMachine<int>* self = nullptr;
    o.callbacks["onhit"] = [&](const StateMachine<int>::Transition&) {
        // Runs while the request for "hit" is being applied. That request must already be cleared
        // by now, or clearing it afterwards would lose this one.
        self->changeAtNextFrame("down");
        return true;
    };
    StateMachine<int> m(o);
    self = &m;
    // No events are declared, so a request reaches its state without one.
    m.changeAtNextFrame("hit");
    m.enterFrame(nullptr, {});
    EXPECT_EQ(m.current(), "hit");
    m.enterFrame(nullptr, {});
    EXPECT_EQ(m.current(), "down");
}

// A change fired from inside a callback runs its own callbacks, and the outer
// change's later callbacks still run, each found by its own name.
TEST(StateMachineChange, AChangeFiredInsideACallbackLeavesTheOuterCallbacksTheirNames) {
    std::vector<std::string> order;
    StateMachine<int>::Options o;
    o.initial = "standing-at-the-gate";
    o.events = {{"stumble-forward", {"standing-at-the-gate"}, "stumbling-through"},
                {"fall-down-hard", {"stumbling-through"}, "lying-on-the-sand"}};
    StateMachine<int>* self = nullptr;
    auto log = [&](const std::string& n) {
        return [&order, n](const StateMachine<int>::Transition& t) {
            order.push_back(n + ":" + t.from + ">" + t.to);
            return true;
        };
    };
    o.callbacks = {{"onenterstumbling-through",
                    [&](const StateMachine<int>::Transition& t) {
                        order.push_back("onenterstumbling-through:" + t.from + ">" + t.to);
                        // This works because the state is already "stumbling-through" when the
                        // enter callback runs; the inner event can leave no other state.
                        self->fire("fall-down-hard");
                        return true;
                    }},
                   {"onenterlying-on-the-sand", log("onenterlying-on-the-sand")},
                   {"onafterstumble-forward", log("onafterstumble-forward")},
                   {"onafterfall-down-hard", log("onafterfall-down-hard")}};
    StateMachine<int> m(o);
    self = &m;
    EXPECT_TRUE(m.fire("stumble-forward"));
    EXPECT_EQ(order, (std::vector<std::string>{"onenterstumbling-through:standing-at-the-gate>stumbling-through",
                                               "onenterlying-on-the-sand:stumbling-through>lying-on-the-sand",
                                               "onafterfall-down-hard:stumbling-through>lying-on-the-sand",
                                               "onafterstumble-forward:standing-at-the-gate>stumbling-through"}));
    // The inner change has the last word: the outer one does not write its own target again after
    // its callbacks.
    EXPECT_EQ(m.current(), "lying-on-the-sand");
}

} // namespace
