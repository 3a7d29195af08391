#pragma once
// Adverts. Least form: the desktop has no ad network, so requests answer at
// once as they do with adverts switched off.
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

namespace Script::PlatformSpecific {

class AdsManager {
public:
    bool isVisible = false;

    void init();
    // Reports {"result": ...} to the listener: "success" for an interstitial,
    // "reward" for a rewarded video, then "closed" when adverts are on.
    void show(const std::string& adType, const std::function<void(const nlohmann::json&)>& listener, int subID = 0);
    void hide() {}
};

} // namespace Script::PlatformSpecific
