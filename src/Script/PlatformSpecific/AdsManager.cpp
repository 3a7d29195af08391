/*
 * Runs one advert request at a time over two networks and reports its outcome to the caller's
 * listener. show() either plays a loaded advert or starts a timer and a load; the networks'
 * reports then arrive in the two listener methods, which show the advert or answer the caller.
 * Time-outs and failures both go to adTimeOut(), which moves a video request from network A to
 * network B's video, then to an interstitial, and finally to noAdvert(). `videoProvider` holds the
 * current step, `isWaitingAds` whether a load may still be shown, and `showListener` whether an
 * answer is owed. The object must be owned by a shared_ptr, because callbacks reach it through
 * weak_from_this().
 */
#include "Script/PlatformSpecific/AdsManager.h"

#include "Script/Scene.h"
#include "Setting/NetworkSetting.h"
#include "Text/NewGameState.h"
#include "platform/Audio.h"

namespace Script::PlatformSpecific {

using Setting::NetworkSetting;

AdsManager::AdsManager()
    : networkA_(platform::makeDesktopAdNetwork("networkA")), networkB_(platform::makeDesktopAdNetwork("networkB")) {}

AdsManager::~AdsManager() {
    if (timeOutTimer) platform::timers().cancel(timeOutTimer);
}

// The new networks get their report callbacks in initNetworkB(), which runs once per init(). Swap
// them before init(), or call init() again afterwards.
void AdsManager::setNetworks(std::unique_ptr<platform::AdNetwork> a, std::unique_ptr<platform::AdNetwork> b) {
    networkA_ = std::move(a);
    networkB_ = std::move(b);
}

void AdsManager::init() {
    isVisible = hasInitNetworkB = isWaitingAds = false;
    videoProvider.clear();
    if (::Text::NewGameState::flag("isUsingAds")) {
        initInstances();
        isVisible = true;
    }
}

void AdsManager::initInstances() {
    if (!hasInitNetworkB) hasInitNetworkB = initNetworkB();
}

// Starts both networks, despite the flag's name. The callbacks hold weak pointers, so a report
// that comes after the manager is gone is ignored.
bool AdsManager::initNetworkB() {
    std::weak_ptr<AdsManager> weak = weak_from_this();
    const bool testMode = ::Text::NewGameState::get().value("showDebugMenu", nlohmann::ordered_json()) == true;
    networkB_->start(NetworkSetting::text("NETWORKB_APP_ID"), testMode, [weak](const platform::AdReport& e) {
        if (auto self = weak.lock()) self->networkBListener(e);
    });
    networkA_->start(NetworkSetting::text("NETWORKA_GAME_ID"), false, [weak](const platform::AdReport& e) {
        if (auto self = weak.lock()) self->networkaListener(e);
    });
    return true;
}

// Preloads what is not yet loaded, so that show() can often play at once. Video is preloaded for
// unit 1; unit 2 is loaded on request.
void AdsManager::loadInstances() {
    if (!hasInitNetworkB) return;
    if (!networkB_->isLoaded("banner")) networkB_->load("banner", NetworkSetting::text("NETWORKB_BANNER"));
    if (!networkB_->isLoaded("interstitial")) networkB_->load("interstitial", NetworkSetting::text("NETWORKB_INTERSTITIAL"));
    if (!networkB_->isLoaded("rewardedVideo")) networkB_->load("rewardedVideo", unitFor(1));
}

std::string AdsManager::unitFor(int subID) const {
    if (subID == 1) return NetworkSetting::text("NETWORKB_REWARD_VIDEO_1");
    if (subID == 2) return NetworkSetting::text("NETWORKB_REWARD_VIDEO_2");
    return "";
}

// Does nothing while adverts are off, for an unknown type, or for a video whose unit has no id.
void AdsManager::loadNetworkB(const std::string& type, int subID) {
    if (!isVisible || type.empty()) return;
    if (type == "banner") networkB_->load(type, NetworkSetting::text("NETWORKB_BANNER"));
    else if (type == "interstitial") networkB_->load(type, NetworkSetting::text("NETWORKB_INTERSTITIAL"));
    else if (type == "rewardedVideo" && !unitFor(subID).empty()) networkB_->load(type, unitFor(subID));
}

// hide() acts only while `isVisible` is set, so a banner has to be hidden before this is called
// with false.
void AdsManager::setVisible(bool visible) {
    if (visible) initInstances();
    isVisible = visible;
}

// Returns true when a provider was shown or asked, false when the request was settled without one.
// A type other than "banner" and "interstitial" is treated as a rewarded video.
bool AdsManager::show(const std::string& adType, Listener listener, int subID) {
    // 1. Off: answered at once as if watched.
    if (!isVisible) {
        if (listener) listener({{"result", adType == "rewardedVideo" ? RESULT_REWARDED : RESULT_SUCCESS}});
        return false;
    }
    // 2. One request at a time: an earlier one is dropped unanswered.
    hide();
    // Stops the earlier request's timer, which would otherwise run out against the new listener.
    resetAdRequest();
    showListener = std::move(listener);
    requestType_ = adType;
    // Anything but 2 becomes 1, so a `subID` of 7 asks for the first video unit.
    requestUnit_ = subID == 2 ? 2 : 1;
    initInstances();
    const auto& debug = scene.DEBUG;
    if (adType == "banner") {
        videoProvider.clear();
        if (networkB_->isLoaded("banner")) {
            showAdvert(*networkB_, "banner", -50);
        } else {
            // A banner waits without a timer. With `videoProvider` cleared, a failure report goes
            // straight to noAdvert() instead of trying videos.
            isWaitingAds = true;
            loadNetworkB("banner", 1);
        }
        return true;
    }
    if (adType == "interstitial") {
        videoProvider = "interstitial";
        if (networkB_->isLoaded("interstitial")) {
            showAdvert(*networkB_, "interstitial");
        } else {
            startTimeOut();
            isWaitingAds = true;
            loadNetworkB("interstitial", 1);
        }
        return true;
    }
    videoProvider = NETWORK_A_VIDEO;
    if (debug.networkAAlive) {
        if (networkA_->isLoaded("rewardedVideo")) {
            showAdvert(*networkA_, "rewardedVideo");
        } else {
            // Timer and flag are set before the load, because a network may report from inside
            // load(): a failure there moves on to the next provider, and setting them afterwards
            // would disturb that step's state.
            startTimeOut();
            isWaitingAds = true;
            // On phones network A fills by itself; asking lets a provider with nothing say so at once.
            networkA_->load("rewardedVideo", NetworkSetting::text("NETWORKA_GAME_ID"));
        }
        return true;
    }
    // The debug switches pick the first provider in the same order that adTimeOut() falls back: A,
    // B, interstitial.
    if (debug.networkBAdsAlive) {
        tryNetworkB();
        return true;
    }
    if (debug.interstitialAlive) {
        tryInterstitial();
        return true;
    }
    scene.log("No ads");
    noAdvert();
    return false;
}

void AdsManager::tryNetworkB() {
    videoProvider = NETWORK_B_VIDEO;
    if (networkB_->isLoaded("rewardedVideo")) {
        showAdvert(*networkB_, "rewardedVideo");
        return;
    }
    startTimeOut();
    isWaitingAds = true;
    loadNetworkB("rewardedVideo", requestUnit_);
}

void AdsManager::tryInterstitial() {
    videoProvider = "interstitial";
    if (networkB_->isLoaded("interstitial")) {
        showAdvert(*networkB_, "interstitial");
        return;
    }
    startTimeOut();
    isWaitingAds = true;
    loadNetworkB("interstitial", 1);
}

// Each provider gets a full wait of its own. With a delay of 5000, a video request that hears
// nothing from all three waits 15000 before noAdvert().
void AdsManager::startTimeOut() {
    if (timeOutTimer) platform::timers().cancel(timeOutTimer);
    std::weak_ptr<AdsManager> weak = weak_from_this();
    timeOutTimer = platform::timers().performWithDelay(
        NetworkSetting::number("ADS_TIME_OUT", 5000),
        [weak](const platform::TimerEvent&) {
            if (auto self = weak.lock()) self->adTimeOut();
        },
        1, weak);
}

void AdsManager::adTimeOut() {
    scene.log("Time Out... phase: " + videoProvider);
    resetAdRequest();
    // A failed preload also ends up here; with no listener there is nobody to find a replacement
    // for.
    if (!showListener) return;
    const auto& debug = scene.DEBUG;
    if (videoProvider == NETWORK_A_VIDEO && debug.networkBAdsAlive) {
        tryNetworkB();
    } else if ((videoProvider == NETWORK_A_VIDEO || videoProvider == NETWORK_B_VIDEO) && debug.interstitialAlive) {
        tryInterstitial();
    } else {
        noAdvert();
    }
}

// With a connection the player is not made to pay for a missing advert: a video answers rewarded,
// then closed, and other types answer success. Without one the answer is a failure.
void AdsManager::noAdvert() {
    if (connected()) {
        if (requestType_ == "rewardedVideo") {
            answer(RESULT_REWARDED);
            answer(RESULT_CLOSED);
        } else {
            answer(RESULT_SUCCESS);
        }
        finish();
        return;
    }
    scene.log("Failed at time out");
    resetAdRequest();
    adEnd(RESULT_FAIL_NO_INTERNET);
}

bool AdsManager::connected() {
    if (probe_) return probe_();
    // Without a host to probe the desktop counts as connected: it contacts no host it is not given.
    const std::string host = NetworkSetting::text("adsProbeHost");
    return host.empty() || platform::canConnect(host, 80, 1000);
}

// Audio is paused before show(), so a report that resumes it from inside the call is not undone.
// The reset afterwards stops the time-out from replacing an advert already on screen and keeps a
// later "loaded" report from showing a second one; the listener stays for the answers to come.
void AdsManager::showAdvert(platform::AdNetwork& network, const std::string& type, double y) {
    platform::audio().pause();
    network.show(type, y);
    resetAdRequest();
}

void AdsManager::hide() {
    if (isVisible) networkB_->hide("banner");
}

// Leaves `showListener` and `videoProvider` alone, since adTimeOut() calls this first and then
// reads both to choose the next step.
void AdsManager::resetAdRequest() {
    isWaitingAds = false;
    if (timeOutTimer) platform::timers().cancel(timeOutTimer);
    timeOutTimer.reset();
}

// Calls a copy, so the function stays alive even if the listener replaces `showListener` while
// running. The listener remains set for further answers; finish() removes it.
void AdsManager::answer(const std::string& result) {
    if (auto listener = showListener) listener({{"result", result}});
}

void AdsManager::finish() {
    showListener = nullptr;
    resetAdRequest();
    platform::audio().resume();
}

void AdsManager::adEnd(const std::string& result) {
    if (showListener) {
        // Cleared before the call, so a listener that starts another show() keeps its new request.
        auto listener = std::move(showListener);
        showListener = nullptr;
        listener({{"result", result}});
    }
    platform::audio().resume();
}

void AdsManager::networkBListener(const platform::AdReport& e) {
    scene.log("networkB", e.type, e.isError ? "true" : "false", e.name, e.phase, e.response);
    // The first loads wait 1000 after the network's start report.
    if (e.phase == "init") {
        std::weak_ptr<AdsManager> weak = weak_from_this();
        platform::timers().performWithDelay(1000, [weak](const platform::TimerEvent&) {
            if (auto self = weak.lock()) self->loadInstances();
        }, 1, weak);
    } else if (e.phase == "failed") {
        // Tested before the type, so a failure of each kind takes the same fallback path.
        adTimeOut();
    } else if (e.type == "banner") {
        if (e.phase == "loaded" && !e.isError && showListener && requestType_ == "banner" && isWaitingAds)
            showAdvert(*networkB_, "banner", -50);
        else if (e.phase == "displayed")
            adEnd(RESULT_SUCCESS);
    } else if (e.type == "interstitial") {
        // Checks the provider, not the requested type, because an interstitial may be standing in
        // for a rewarded video.
        if (e.phase == "loaded" && !e.isError && videoProvider == "interstitial" && isWaitingAds) {
            showAdvert(*networkB_, "interstitial");
        } else if (e.phase == "displayed") {
            // Loads the next interstitial right away, even when nobody waits for an answer to this
            // one.
            loadNetworkB("interstitial", 1);
            if (!showListener) return;
            auto listener = std::move(showListener);
            showListener = nullptr;
            std::weak_ptr<AdsManager> weak = weak_from_this();
            platform::timers().performWithDelay(INTERSTITIAL_ANSWER_DELAY, [weak, listener](const platform::TimerEvent&) {
                // All three results go out in this order, so callers that asked for an
                // interstitial and callers that asked for a video both get the one they look for.
                // The listener is captured by value and does not need the manager to be alive.
                for (const char* r : {RESULT_SUCCESS, RESULT_REWARDED, RESULT_CLOSED}) listener({{"result", r}});
                if (auto self = weak.lock()) self->resetAdRequest();
                platform::audio().resume();
            });
        }
    } else if (e.type == "rewardedVideo") {
        // A video watched to its reward answers success, rewarded, closed; one closed early
        // answers success, closed. Only "closed" ends the request and resumes the audio.
        if (e.phase == "loaded" && !e.isError && videoProvider == NETWORK_B_VIDEO && isWaitingAds)
            showAdvert(*networkB_, "rewardedVideo");
        else if (e.phase == "displayed")
            answer(RESULT_SUCCESS);
        else if (e.phase == "reward")
            answer(RESULT_REWARDED);
        else if (e.phase == "closed" && showListener) {
            answer(RESULT_CLOSED);
            finish();
        }
    }
}

void AdsManager::networkaListener(const platform::AdReport& e) {
    scene.log("networkA", e.type, e.isError ? "true" : "false", e.name, e.phase, e.response);
    if (e.phase == "failed") {
        adTimeOut();
    } else if (e.phase == "loaded" && !e.isError && videoProvider == NETWORK_A_VIDEO && isWaitingAds) {
        // Requires a waiting request, so a video that network A fills by itself is not shown
        // unasked.
        showAdvert(*networkA_, "rewardedVideo");
    } else if (e.phase == "skipped" && showListener) {
        // A skipped video answers closed without rewarded, so the caller can tell it from a
        // completed one, which sends both.
        answer(RESULT_CLOSED);
        finish();
    } else if (e.phase == "completed" && showListener) {
        answer(RESULT_REWARDED);
        answer(RESULT_CLOSED);
        finish();
    }
}

} // namespace Script::PlatformSpecific
