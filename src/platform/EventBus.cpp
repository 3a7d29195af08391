/*
 * Keeps listeners by event name in the order they were added and passes each of them the same JSON
 * record in turn, so a later listener sees what an earlier one wrote.
 */
#include "platform/EventBus.h"

#include <algorithm>

#include "platform/JsonBuild.h"

namespace platform {

int EventBus::addEventListener(const std::string& name, Listener fn) { return add(name, std::move(fn), nullptr, nullptr); }

// One counter serves all names, so an id is never reused within a bus. The shared pointer lets
// each() copy entries without copying the callables.
int EventBus::add(const std::string& name, Listener fn, std::shared_ptr<const void> typed, const void* kind) {
    listeners_[name].push_back(Entry{next_, std::make_shared<const Listener>(std::move(fn)), std::move(typed), kind});
    return next_++;
}

void EventBus::removeEventListener(const std::string& name, int id) {
    auto it = listeners_.find(name);
    if (it == listeners_.end()) return;
    auto& v = it->second;
    // An emptied list stays in the map, which keeps last_.it valid.
    v.erase(std::remove_if(v.begin(), v.end(), [id](auto& l) { return l.id == id; }), v.end());
}

void EventBus::removeEventListeners(const std::string& name) {
    if (auto it = listeners_.find(name); it != listeners_.end()) {
        // Erasing invalidates the remembered iterator, so it is compared and dropped first.
        if (last_.held && last_.it == it) last_.held = false;
        listeners_.erase(it);
    }
}

bool EventBus::hasListener(const std::string& name) const {
    auto it = listeners_.find(name);
    return it != listeners_.end() && !it->second.empty();
}

nlohmann::json EventBus::dispatchEvent(std::string_view name, nlohmann::json fields) {
    // A string key needs an object: an array here would throw.
    if (!fields.is_object()) fields = nlohmann::json::object();
    keepString(fields["name"], name); // a payload kept by its sender has the room
    each(name, [&](const Entry& l) { (*l.fn)(fields); });
    return fields;
}

} // namespace platform
