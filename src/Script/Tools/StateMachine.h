#pragma once
// The frame-driven state machine of a thinking creature, built from its
// behaviour object's options. Once per frame the creature calls enterFrame:
// a change requested during the previous frame is applied, the current
// state's frame function runs, then the conditions of the events that can
// leave the current state are tested in declaration order and the first
// that holds fires.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/NameId.h"
#include "platform/Runtime.h"

namespace Script::Tools {

// The untyped core: tables, changes and the frame step. Creatures are
// passed through as opaque pointers; StateMachine<Creature> types them.
// What a frame reads of a machine lies in its first cache line (the request,
// the state, the tables); the tables themselves may be shared by machines
// built alike, so a crowd of one kind reads one copy.
class alignas(64) StateMachineBase {
public:
    struct Event {
        std::string name;
        std::vector<std::string> from; // one or more source states
        std::string to;
    };

    std::optional<std::string> next;  // a change requested for the next frame

    // The creature's behaviour state, kept as an id so a frame finds its row by number.
    const std::string& current() const { return platform::nameOf(current_); }
    void setCurrent(const std::string& state) { current_ = platform::nameId(state); }

    virtual ~StateMachineBase() = default;

    // The target when the event can leave the current state.
    std::optional<std::string> can(const std::string& eventName) const;
    // A later request before the next frame replaces the earlier one.
    void changeAtNextFrame(const std::string& state) { next = state; }

    // event -> (source state -> target state)
    const std::map<std::string, std::map<std::string, std::string>>& events() const { return tables_->events; }
    // state -> the events that can leave it, in declaration order
    const std::map<std::string, std::vector<std::string>>& framePossibleEvents() const { return tables_->possible; }

protected:
    // The states with frames, in the order `build` was given them, and the
    // events that can leave each: the frame walks these rows, not the maps.
    struct Row {
        std::string state;
        std::vector<std::string> leaving;
    };
    // Fixed once built: nothing in them belongs to one creature.
    struct Tables {
        std::map<std::string, std::map<std::string, std::string>> events;
        std::map<std::string, std::vector<std::string>> possible;
        std::vector<Row> rows;
        std::vector<long> rowOfId; // by state id; -1 for a state without frames
    };
    static void build(Tables& tables, const std::vector<Event>& events,
                      const std::vector<std::string>& statesWithFrames);
    void start(const std::string& initial, std::shared_ptr<const Tables> tables);
    const Tables& tables() const { return *tables_; }
    bool fireErased(const std::string& eventName, void* creature);
    bool changeErased(const std::string& to, const std::string& eventName, void* creature);
    const std::shared_ptr<const Tables>& tablesHandle() const { return tables_; }
    // The step's first part: a change requested during the last frame is applied.
    void applyRequest(void* creature);
    // The row of the current state, -1 for a state without frames.
    long currentRow() const {
        const auto& byId = tables_->rowOfId;
        return current_ < byId.size() ? byId[current_] : -1;
    }

    // Calls the named callback if there is one; sets `exists`. False vetoes.
    virtual bool callback(const std::string& name, const std::string& eventName, const std::string& from,
                          const std::string& to, void* creature, bool& exists) = 0;

private:
    platform::NameId current_ = platform::names::none;
    std::shared_ptr<const Tables> tables_;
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

    // What a frame reads: the rows and their functions, which machines built
    // alike may share (see the second constructor).
    // A function that holds a plain function is called through its pointer,
    // without the std::function's hop; the others through the std::function.
    using PlainFrame = void (*)(Creature*, const platform::FrameEvent&);
    using PlainCondition = bool (*)(Creature*);
    struct Shared : Tables {
        std::vector<FrameFn> frames;
        std::vector<PlainFrame> plainFrames;
        std::vector<ConditionFn> conditions; // the rows' conditions, row after row
        std::vector<PlainCondition> plainConditions;
        std::vector<size_t> firstCondition;  // where each row's begin
    };

    // `create` of the design.
    explicit StateMachine(Options opts) : StateMachine(std::move(opts), nullptr) {}
    // With the tables of a machine built from the same events, frames and
    // conditions (null: built here). Its frames and conditions then serve this
    // machine's creature too, so they may hold nothing of one creature: they
    // reach what they need through the creature they are given.
    StateMachine(Options opts, std::shared_ptr<const Shared> shared) : options(std::move(opts)) {
        if (!shared) shared = buildShared(options);
        start(options.initial, std::move(shared));
    }
    StateMachine(const StateMachine&) = delete;
    StateMachine& operator=(const StateMachine&) = delete;

    // The tables to hand to the next machine built alike.
    std::shared_ptr<const Shared> shared() const {
        return std::static_pointer_cast<const Shared>(tablesHandle());
    }

    void enterFrame(Creature* creature, const platform::FrameEvent& frameEvent) {
        if (next) applyRequest(creature);
        long row = currentRow();
        if (row < 0) return;
        const Shared& t = static_cast<const Shared&>(tables());
        if (const PlainFrame plain = t.plainFrames[static_cast<size_t>(row)]) plain(creature, frameEvent);
        else if (const FrameFn& fn = t.frames[static_cast<size_t>(row)]) fn(creature, frameEvent);
        // The frame may have changed the state: the events that can leave the new one are tested.
        row = currentRow();
        if (row < 0) return;
        const auto r = static_cast<size_t>(row);
        const auto& leaving = t.rows[r].leaving;
        const size_t first = t.firstCondition[r];
        const PlainCondition* plain = t.plainConditions.data() + first;
        const ConditionFn* conditions = t.conditions.data() + first;
        for (size_t k = 0; k < leaving.size(); ++k) {
            if (plain[k] ? plain[k](creature) : conditions[k] && conditions[k](creature)) {
                fireErased(leaving[k], creature);
                break;
            }
        }
    }
    // Asks the memory for the machine's line a step reads; changes nothing.
    void prefetchFrame() const { __builtin_prefetch(this); }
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

private:
    static std::shared_ptr<const Shared> buildShared(const Options& o) {
        auto t = std::make_shared<Shared>();
        std::vector<std::string> withFrames;
        for (auto& [state, fn] : o.frames) withFrames.push_back(state);
        build(*t, o.events, withFrames);
        // The rows' functions side by side: a frame reads them without a walk
        // through the tables' map nodes.
        for (auto& row : t->rows) {
            const FrameFn& frame = o.frames.at(row.state);
            const auto* plainFrame = frame.template target<PlainFrame>();
            t->frames.push_back(frame);
            t->plainFrames.push_back(plainFrame ? *plainFrame : nullptr);
            t->firstCondition.push_back(t->conditions.size());
            for (auto& name : row.leaving) {
                auto it = o.conditions.find(name);
                const ConditionFn condition = it == o.conditions.end() ? ConditionFn() : it->second;
                const auto* plainCondition = condition.template target<PlainCondition>();
                t->conditions.push_back(condition);
                t->plainConditions.push_back(plainCondition ? *plainCondition : nullptr);
            }
        }
        return t;
    }
};

} // namespace Script::Tools
