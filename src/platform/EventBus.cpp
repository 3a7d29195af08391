#include "platform/EventBus.h"

#include <algorithm>
#include <array>

namespace platform {

int EventBus::addEventListener(const std::string& name, Listener fn) {
    listeners_[name].emplace_back(next_, std::make_shared<const Listener>(std::move(fn)));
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
    // A snapshot, since listeners may add or remove listeners: those removed on
    // the way are still called, those added wait for the next dispatch. Most
    // events have one or two, kept off the heap.
    const auto& now = it->second;
    const size_t n = now.size();
    constexpr size_t kFew = 4;
    std::array<std::shared_ptr<const Listener>, kFew> few;
    std::vector<std::shared_ptr<const Listener>> many;
    if (n > kFew) many.reserve(n);
    for (size_t i = 0; i < n; ++i) {
        if (n <= kFew) few[i] = now[i].second;
        else many.push_back(now[i].second);
    }
    for (size_t i = 0; i < n; ++i) (*(n <= kFew ? few[i] : many[i]))(fields);
    return fields;
}

} // namespace platform
