#include "Script/Tools/StateMachine.h"

#include <algorithm>

namespace Script::Tools {

void StateMachineBase::build(const std::string& initial, const std::vector<Event>& events,
                             const std::vector<std::string>& statesWithFrames) {
    current_ = platform::nameId(initial.empty() ? "none" : initial);
    next.reset();
    events_.clear();
    possible_.clear();
    rows_.clear();
    rowOf_.clear();
    rowKnown_ = false;
    std::vector<std::string> order; // event names by first occurrence
    for (const auto& e : events) {
        if (!events_.count(e.name)) order.push_back(e.name);
        auto& map = events_[e.name];
        for (const auto& from : e.from) map[from] = e.to; // a later entry replaces the target
    }
    // Computed once, so a frame tests only the events that can leave its state.
    for (const auto& state : statesWithFrames) {
        auto& list = possible_[state];
        for (const auto& name : order)
            if (events_[name].count(state)) list.push_back(name);
        rowOf_[state] = rows_.size();
        rows_.push_back({state, list});
    }
}

long StateMachineBase::findRow() {
    rowKnown_ = true;
    rowState_ = current_;
    auto it = rowOf_.find(current());
    row_ = it == rowOf_.end() ? -1 : static_cast<long>(it->second);
    return row_;
}

std::optional<std::string> StateMachineBase::can(const std::string& eventName) const {
    auto e = events_.find(eventName);
    if (e == events_.end()) return std::nullopt;
    auto t = e->second.find(current());
    if (t == e->second.end()) return std::nullopt;
    return t->second;
}

bool StateMachineBase::fireErased(const std::string& eventName, void* creature) {
    auto to = can(eventName);
    if (!to) return false;
    return changeErased(*to, eventName, creature);
}

namespace {
// A callback's name, spelled in one kept buffer: it is only looked up, before
// the callback runs, so a change made inside a callback may spell its own.
const std::string& named(const char* prefix, const std::string& what) {
    static std::string name;
    name.assign(prefix).append(what);
    return name;
}
} // namespace

bool StateMachineBase::changeErased(const std::string& to, const std::string& eventName, void* creature) {
    const std::string& from = current(); // a name's text stays put
    bool exists = false;
    if (!callback(named("onbefore", eventName), eventName, from, to, creature, exists)) return false;
    if (!callback(named("onleave", from), eventName, from, to, creature, exists)) return false;
    current_ = platform::nameId(to);
    callback(named("onenter", to), eventName, from, to, creature, exists);
    if (!exists) callback(named("on", to), eventName, from, to, creature, exists);
    callback(named("onafter", eventName), eventName, from, to, creature, exists);
    if (!exists) callback(named("on", eventName), eventName, from, to, creature, exists);
    callback(named("onstatechange", ""), eventName, from, to, creature, exists);
    return true;
}

void StateMachineBase::enterFrameErased(void* creature, const platform::FrameEvent& frameEvent) {
    if (next) {
        // Taken before the change runs, so a request made by its callbacks
        // is kept for the next frame rather than cleared with this one.
        std::string target = std::move(*next);
        next.reset();
        if (target != current()) changeErased(target, "", creature);
    }
    long row = currentRow();
    if (row < 0) return;
    runFrame(static_cast<size_t>(row), creature, frameEvent);
    // The frame may have changed the state: the events that can leave the new one are tested.
    row = currentRow();
    if (row < 0) return;
    const auto& leaving = rows_[static_cast<size_t>(row)].leaving; // fixed at creation
    for (size_t k = 0; k < leaving.size(); ++k) {
        if (condition(static_cast<size_t>(row), k, creature)) {
            fireErased(leaving[k], creature);
            break;
        }
    }
}

} // namespace Script::Tools
