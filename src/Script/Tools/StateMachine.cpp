#include "Script/Tools/StateMachine.h"

#include <algorithm>

namespace Script::Tools {

void StateMachineBase::build(Tables& t, const std::vector<Event>& events,
                             const std::vector<std::string>& statesWithFrames) {
    std::vector<std::string> order; // event names by first occurrence
    for (const auto& e : events) {
        if (!t.events.count(e.name)) order.push_back(e.name);
        auto& map = t.events[e.name];
        for (const auto& from : e.from) map[from] = e.to; // a later entry replaces the target
    }
    // Computed once, so a frame tests only the events that can leave its state.
    for (const auto& state : statesWithFrames) {
        auto& list = t.possible[state];
        for (const auto& name : order)
            if (t.events[name].count(state)) list.push_back(name);
        const platform::NameId id = platform::nameId(state);
        if (t.rowOfId.size() <= id) t.rowOfId.resize(id + 1, -1);
        t.rowOfId[id] = static_cast<long>(t.rows.size());
        t.rows.push_back({state, list});
    }
}

void StateMachineBase::start(const std::string& initial, std::shared_ptr<const Tables> tables) {
    current_ = platform::nameId(initial.empty() ? "none" : initial);
    next.reset();
    tables_ = std::move(tables);
}

std::optional<std::string> StateMachineBase::can(const std::string& eventName) const {
    const auto& events = tables_->events;
    auto e = events.find(eventName);
    if (e == events.end()) return std::nullopt;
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

void StateMachineBase::applyRequest(void* creature) {
    if (!next) return;
    // Taken before the change runs, so a request made by its callbacks
    // is kept for the next frame rather than cleared with this one.
    std::string target = std::move(*next);
    next.reset();
    if (target != current()) changeErased(target, "", creature);
}

} // namespace Script::Tools
