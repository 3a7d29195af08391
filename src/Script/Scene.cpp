#include "Script/Scene.h"

#include "platform/Engine.h"

#include "platform/Log.h"

namespace Script {

namespace {
// The engine's singletons are made before the scene, so they are destroyed
// after it: whatever the scene still holds when the process exits may use
// them in its destructor, reset or not.
const bool engineFirst = (platform::makeEngine(), true);
} // namespace

SceneRoot scene;

void SceneRoot::addProbe(const std::string& key, std::function<nlohmann::json()> fn) {
    addProbe(key, Probe([fn = std::move(fn)](const platform::ProbeKeys&) { return fn(); }));
}

void SceneRoot::addProbe(const std::string& key, Probe fn) {
    for (auto& [k, f] : probes_)
        if (k == key) { f = std::move(fn); return; }
    probes_.emplace_back(key, std::move(fn));
}

nlohmann::json SceneRoot::probe() const {
    nlohmann::json out = nlohmann::json::object();
    for (auto& [k, f] : probes_) out[k] = f({});
    return out;
}

std::optional<nlohmann::json> SceneRoot::probe(const std::string& key, const platform::ProbeKeys& keys) const {
    for (auto& [k, f] : probes_)
        if (k == key) return f(keys);
    return std::nullopt;
}

void SceneRoot::logValues(const std::vector<std::string>& parts, const std::optional<platform::SourceLocation>& where) {
    if (logObject) logObject->log(parts, where);
    else if (!parts.empty()) platform::log().info(Tools::joinLogParts(parts));
}

void SceneRoot::reset() {
    clear();
    view.reset();
    probes_.clear();
    static_cast<SceneState&>(*this) = SceneState{};
}

} // namespace Script
