/*
 * Keeps the set of used ad ids and moves it to and from its own entry in the app-wide save.
 * deactivate() saves at once when the scene has a save object; without one the id is held in
 * memory only.
 */
#include "Script/PlatformSpecific/SearchableAdManager.h"

#include "Script/PlatformSpecific/IndependentSave.h"
#include "Script/Scene.h"

namespace Script::PlatformSpecific {

void SearchableAdManager::deactivate(const std::string& id) {
    deactivatedAds.insert(id);
    if (scene.IndependentSave) scene.IndependentSave->save();
}

void SearchableAdManager::init() {
    IndependentSave::get()->own("SearchableAdManager", weak_from_this());
    deactivatedAds.clear();
}

void SearchableAdManager::saveIndependent(nlohmann::ordered_json& record) const {
    nlohmann::ordered_json ids = nlohmann::ordered_json::array();
    for (auto& id : deactivatedAds) ids.push_back(id);
    record["SearchableAdManager"] = {{"deactivatedAds", ids}};
}

// Adds to the current set and does not clear it. Two shapes are read: a list of ids, or a map in
// which only keys set to true count, so {"a": true, "b": false} adds just a.
void SearchableAdManager::loadIndependent(const nlohmann::ordered_json& record) {
    auto it = record.find("SearchableAdManager");
    if (it == record.end() || !it->is_object()) return;
    auto ids = it->find("deactivatedAds");
    if (ids == it->end()) return;
    if (ids->is_array()) {
        for (auto& v : *ids)
            if (v.is_string()) deactivatedAds.insert(v.get<std::string>());
    } else if (ids->is_object()) {
        for (auto& [k, v] : ids->items())
            if (v == true) deactivatedAds.insert(k);
    }
}

} // namespace Script::PlatformSpecific
