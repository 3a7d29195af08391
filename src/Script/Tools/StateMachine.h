#pragma once
// The frame-driven state machine of a thinking creature, built from its
// behaviour object's options. Once per frame the creature calls enterFrame:
// a change requested during the previous frame is applied, the current
// state's frame function runs, then the conditions of the events that can
// leave the current state are tested in declaration order and the first
// that holds fires.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/NameId.h"
#include "platform/Runtime.h"

namespace Script::Tools {

// The untyped core: tables, changes and the frame step. Creatures are
// passed through as opaque pointers; StateMachine<Creature> types them.
class StateMachineBase {
public:
    struct Event {
        std::string name;
        std::vector<std::string> from; // one or more source states
        std::string to;
    };

    // The creature's behaviour state, kept as an id so a frame finds its row by number.
    const std::string& current() const { return platform::nameOf(current_); }
    void setCurrent(const std::string& state) { current_ = platform::nameId(state); }
    std::optional<std::string> next;  // a change requested for the next frame

    virtual ~StateMachineBase() = default;

    // The target when the event can leave the current state.
    std::optional<std::string> can(const std::string& eventName) const;
    // A later request before the next frame replaces the earlier one.
    void changeAtNextFrame(const std::string& state) { next = state; }

    // event -> (source state -> target state)
    const std::map<std::string, std::map<std::string, std::string>>& events() const { return events_; }
    // state -> the events that can leave it, in declaration order
    const std::map<std::string, std::vector<std::string>>& framePossibleEvents() const { return possible_; }

protected:
    void build(const std::string& initial, const std::vector<Event>& events,
               const std::vector<std::string>& statesWithFrames);
    bool fireErased(const std::string& eventName, void* creature);
    bool changeErased(const std::string& to, const std::string& eventName, void* creature);
    void enterFrameErased(void* creature, const platform::FrameEvent& frameEvent);

    // Calls the named callback if there is one; sets `exists`. False vetoes.
    virtual bool callback(const std::string& name, const std::string& eventName, const std::string& from,
                          const std::string& to, void* creature, bool& exists) = 0;
    // The frame of a state with frames, and the condition of the k-th event that can leave it.
    virtual void runFrame(size_t row, void* creature, const platform::FrameEvent& frameEvent) = 0;
    virtual bool condition(size_t row, size_t k, void* creature) = 0;

    // The states with frames, in the order `build` was given them, and the
    // events that can leave each: the frame walks these rows, not the maps.
    struct Row {
        std::string state;
        std::vector<std::string> leaving;
    };
    std::vector<Row> rows_;

    // The row found last, if any: a hint for the memory, which a change of state may have made stale.
    long knownRow() const { return rowKnown_ ? row_ : -1; }
    // The lines of the machine a step reads before its row: the request, the state, the row.
    void prefetchState() const {
        __builtin_prefetch(&next);
        __builtin_prefetch(&current_);
        __builtin_prefetch(&row_);
    }

private:
    // The row of the current state, found again only when the state changed
    // (it is also set from outside); -1 for a state without frames.
    long currentRow() { return rowKnown_ && current_ == rowState_ ? row_ : findRow(); }
    long findRow();

    platform::NameId current_ = platform::names::none;

    std::map<std::string, std::map<std::string, std::string>> events_;
    std::map<std::string, std::vector<std::string>> possible_;
    std::map<std::string, size_t> rowOf_;
    platform::NameId rowState_ = platform::names::none;
    bool rowKnown_ = false;
    long row_ = -1;
};

template <class Creature>
class StateMachine : public StateMachineBase {
public:
    struct Transition {
        const std::string& event; // empty for a requested change
        const std::string& from;
        const std::string& to;
        Creature* creature;
    };
    using FrameFn = std::function<void(Creature*, const platform::FrameEvent&)>;
    using ConditionFn = std::function<bool(Creature*)>;
    // Return false from onbefore<event> or onleave<state> to veto the change;
    // the other callbacks' results are ignored.
    using Callback = std::function<bool(const Transition&)>;

    // The behaviour object's tables. Callback names: on<state> or
    // onenter<state>, onleave<state>, onbefore<event>, onafter<event> or
    // on<event>, onstatechange.
    struct Options {
        std::string initial; // "none" when empty
        std::vector<Event> events;
        std::map<std::string, FrameFn> frames;
        std::map<std::string, ConditionFn> conditions;
        std::map<std::string, Callback> callbacks;
    };

    Options options;

    // `create` of the design.
    explicit StateMachine(Options opts) : options(std::move(opts)) {
        std::vector<std::string> withFrames;
        for (auto& [state, fn] : options.frames) withFrames.push_back(state);
        build(options.initial, options.events, withFrames);
        // The rows' functions side by side, in the machine's own blocks: a
        // frame reads them without a walk through the tables' map nodes.
        for (auto& row : rows_) {
            frames_.push_back(options.frames.at(row.state));
            firstCondition_.push_back(conditions_.size());
            for (auto& name : row.leaving) {
                auto it = options.conditions.find(name);
                conditions_.push_back(it == options.conditions.end() ? ConditionFn() : it->second);
            }
        }
    }
    StateMachine(const StateMachine&) = delete;
    StateMachine& operator=(const StateMachine&) = delete;

    void enterFrame(Creature* creature, const platform::FrameEvent& frameEvent) {
        enterFrameErased(creature, frameEvent);
    }
    // Asks the memory for the machine's own lines a step reads first; changes nothing.
    void prefetchFrame() const {
        prefetchState();
        __builtin_prefetch(&frames_);
        __builtin_prefetch(&firstCondition_);
    }
    // Then, once those have come, for the current row: its events, its function
    // and where its conditions begin.
    void prefetchRows() const {
        const long row = knownRow();
        if (row < 0) return;
        const auto r = static_cast<size_t>(row);
        if (r >= rows_.size() || r >= frames_.size() || r >= firstCondition_.size()) return;
        __builtin_prefetch(&rows_[r].leaving);
        __builtin_prefetch(&frames_[r]);
        __builtin_prefetch(&firstCondition_[r]);
    }
    // Last, the row's conditions.
    void prefetchConditions() const {
        const long row = knownRow();
        if (row < 0) return;
        const auto r = static_cast<size_t>(row);
        if (r >= rows_.size() || r >= firstCondition_.size()) return;
        const size_t first = firstCondition_[r];
        if (first < conditions_.size()) __builtin_prefetch(&conditions_[first]);
    }
    // Fires the event if it can leave the current state; false otherwise or when vetoed.
    bool fire(const std::string& eventName, Creature* creature = nullptr) { return fireErased(eventName, creature); }
    bool change(const std::string& to, const std::string& eventName, Creature* creature = nullptr) {
        return changeErased(to, eventName, creature);
    }

protected:
    bool callback(const std::string& name, const std::string& eventName, const std::string& from,
                  const std::string& to, void* creature, bool& exists) override {
        auto it = options.callbacks.find(name);
        exists = it != options.callbacks.end() && it->second;
        if (!exists) return true;
        return it->second(Transition{eventName, from, to, static_cast<Creature*>(creature)});
    }
    void runFrame(size_t row, void* creature, const platform::FrameEvent& frameEvent) override {
        if (auto& fn = frames_[row]) fn(static_cast<Creature*>(creature), frameEvent);
    }
    bool condition(size_t row, size_t k, void* creature) override {
        const ConditionFn& fn = conditions_[firstCondition_[row] + k];
        return fn && fn(static_cast<Creature*>(creature));
    }

private:
    std::vector<FrameFn> frames_;
    std::vector<ConditionFn> conditions_;   // the rows' conditions, row after row
    std::vector<size_t> firstCondition_;    // where each row's begin
};

} // namespace Script::Tools
