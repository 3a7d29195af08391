#include "platform/EventBus.h"

#include <algorithm>

namespace platform {

int EventBus::addEventListener(const std::string& name, Listener fn) {
    listeners_[name].emplace_back(next_, std::move(fn));
    return next_++;
}

void EventBus::removeEventListener(const std::string& name, int id) {
    auto it = listeners_.find(name);
    if (it == listeners_.end()) return;
    auto& v = it->second;
    v.erase(std::remove_if(v.begin(), v.end(), [id](auto& l) { return l.first == id; }), v.end());
}

void EventBus::removeEventListeners(const std::string& name) { listeners_.erase(name); }

bool EventBus::hasListener(const std::string& name) const {
    auto it = listeners_.find(name);
    return it != listeners_.end() && !it->second.empty();
}

nlohmann::json EventBus::dispatchEvent(const std::string& name, nlohmann::json fields) {
    if (!fields.is_object()) fields = nlohmann::json::object();
    fields["name"] = name;
    auto it = listeners_.find(name);
    if (it == listeners_.end()) return fields;
    auto copy = it->second; // listeners may add or remove listeners
    for (auto& [id, fn] : copy) fn(fields);
    return fields;
}

} // namespace platform
