#include "Script/PlatformSpecific/AdsManager.h"

#include "Script/Scene.h"
#include "Text/NewGameState.h"

namespace Script::PlatformSpecific {

void AdsManager::init() {
    isVisible = Text::NewGameState::flag("isUsingAds");
    if (isVisible) scene.log("AdsManager: no advert network on this platform; adverts answer at once");
}

void AdsManager::show(const std::string& adType, const std::function<void(const nlohmann::json&)>& listener, int) {
    if (!listener) return;
    listener({{"result", adType == "rewardedVideo" ? "reward" : "success"}});
    // With adverts on and no network to serve a video, the reward is paid and the "video" closes.
    if (isVisible && adType == "rewardedVideo") listener({{"result", "closed"}});
}

} // namespace Script::PlatformSpecific
