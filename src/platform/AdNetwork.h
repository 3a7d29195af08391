#pragma once
// An ad network as the game reaches it: started once, asked to load an advert
// of a kind and unit, asked whether one is loaded, to show or hide one. It
// reports what happens to its listener (phases "init", "loaded", "failed",
// "displayed", "reward", "closed", "skipped", "completed"). The desktop has no
// ad network: its provider holds nothing and answers every load "failed".
#include <functional>
#include <memory>
#include <string>

namespace platform {

struct AdReport {
    std::string type;  // "banner", "interstitial", "rewardedVideo"
    bool isError = false;
    std::string name;  // the network
    std::string phase;
    std::string response;
};

class AdNetwork {
public:
    using Listener = std::function<void(const AdReport&)>;
    virtual ~AdNetwork() = default;
    virtual void start(const std::string& appId, bool testMode, Listener listener) = 0;
    virtual void load(const std::string& type, const std::string& unit) = 0;
    virtual bool isLoaded(const std::string& type) const = 0;
    virtual void show(const std::string& type, double y = 0) = 0;
    virtual void hide(const std::string& type) = 0;
};

// The desktop's: nothing to show. A load is answered "failed" at once, inside
// the call, so a request ends before `show` returns.
std::unique_ptr<AdNetwork> makeDesktopAdNetwork(const std::string& name);

// Whether a TCP connection to host:port opens within the time-out.
bool canConnect(const std::string& host, int port, int timeoutMs);

} // namespace platform
