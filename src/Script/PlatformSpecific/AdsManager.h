#pragma once
// Adverts of three kinds ("banner", "interstitial", "rewardedVideo") from two
// ad networks behind the platform's provider interface. A rewarded video
// walks network A, network B (the request's unit) and network B's
// interstitial, each step under a time-out; with no advert at all a
// connectivity probe decides between the reward and "no-internet". The
// desktop's networks hold nothing, so every request ends in that last rule.
#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/AdNetwork.h"
#include "platform/Timers.h"

namespace Script::PlatformSpecific {

class AdsManager : public std::enable_shared_from_this<AdsManager> {
public:
    static constexpr const char* RESULT_SUCCESS = "success";
    static constexpr const char* RESULT_REWARDED = "reward";
    static constexpr const char* RESULT_CLOSED = "closed";
    static constexpr const char* RESULT_FAIL_NO_INTERNET = "no-internet";
    static constexpr const char* RESULT_FAIL_DISABLED = "disabled";
    static constexpr const char* NO_REWARDED_ADS = "no-rewarded";
    static constexpr const char* NETWORK_A_VIDEO = "networkA-rewardedVideo";
    static constexpr const char* NETWORK_B_VIDEO = "networkB-rewardedVideo";
    static constexpr double INTERSTITIAL_ANSWER_DELAY = 2000;

    using Listener = std::function<void(const nlohmann::json&)>;

    bool isVisible = false;
    bool hasInitNetworkB = false;
    bool isWaitingAds = false;
    std::string videoProvider;
    Listener showListener;
    platform::TimerHandle timeOutTimer;

    AdsManager();
    ~AdsManager();
    // Providers other than the desktop's (tests bring their own); before init.
    void setNetworks(std::unique_ptr<platform::AdNetwork> a, std::unique_ptr<platform::AdNetwork> b);
    // The connectivity probe; the desktop's opens a TCP connection to the setting's host.
    void setConnectivityProbe(std::function<bool()> probe) { probe_ = std::move(probe); }

    void init();
    void initInstances();
    bool initNetworkB();
    void loadInstances();
    void loadNetworkB(const std::string& type, int subID);
    void setVisible(bool visible);
    // False when answered at once (adverts off, or no provider on).
    bool show(const std::string& adType, Listener listener, int subID = 1);
    void hide();

    void adTimeOut();
    void tryNetworkB();
    void tryInterstitial();
    void adEnd(const std::string& result);
    void resetAdRequest();
    void networkaListener(const platform::AdReport& e);
    void networkBListener(const platform::AdReport& e);

private:
    void answer(const std::string& result);
    void finish(); // drops the request, ends the wait, resumes audio
    void startTimeOut();
    void showAdvert(platform::AdNetwork& network, const std::string& type, double y = 0);
    void noAdvert(); // the probe decides
    bool connected();
    std::string unitFor(int subID) const;

    std::unique_ptr<platform::AdNetwork> networkA_, networkB_;
    std::function<bool()> probe_;
    std::string requestType_;
    int requestUnit_ = 1;
};

} // namespace Script::PlatformSpecific
