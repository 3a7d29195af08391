#pragma once
// Named events with a JSON record: the listener may write its answer into the
// record, which the sender reads when dispatch returns.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace platform {

class EventBus {
public:
    using Listener = std::function<void(nlohmann::json& event)>;

    int addEventListener(const std::string& name, Listener fn);
    void removeEventListener(const std::string& name, int id);
    void removeEventListeners(const std::string& name);
    bool hasListener(const std::string& name) const;
    // Returns the record as the listeners left it; "name" is filled in.
    nlohmann::json dispatchEvent(const std::string& name, nlohmann::json fields = nlohmann::json::object());
    void clear() { listeners_.clear(); }

private:
    // Shared, so a dispatch takes a snapshot of its listeners without copying them.
    std::map<std::string, std::vector<std::pair<int, std::shared_ptr<const Listener>>>> listeners_;
    int next_ = 1;
};

} // namespace platform
