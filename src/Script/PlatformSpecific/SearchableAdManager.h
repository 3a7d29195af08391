#pragma once
// The ad searchables already used, kept in the app-wide save.
#include <memory>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

namespace Script::PlatformSpecific {

class SearchableAdManager : public std::enable_shared_from_this<SearchableAdManager> {
public:
    std::set<std::string> deactivatedAds;

    void init();
    bool isDeactivated(const std::string& id) const { return deactivatedAds.count(id) > 0; }
    // Records a used one and writes the app-wide save.
    void deactivate(const std::string& id);
    void saveIndependent(nlohmann::ordered_json& record) const;
    void loadIndependent(const nlohmann::ordered_json& record);
};

} // namespace Script::PlatformSpecific
