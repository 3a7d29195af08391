#pragma once
// The remote asset state: downloaded afresh at each synchronisation, checked
// against this app's version, and handed on through scene events
// ("syncRuntimeAsset", "failToAccessRemoteFile", "versionNotSupport").
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace Script::Downloader {

class RemoteAssetInterface {
public:
    ~RemoteAssetInterface();
    void init() { readRemoteFile(); }
    void readRemoteFile();
    void readAssetStateFromServer(const std::string& url, const std::string& name);
    void tryLoadRemoteAssetState();
    bool checkCompatibility();
    const std::optional<nlohmann::ordered_json>& getAssetState() const { return state_; }
    void cancel();

private:
    std::optional<nlohmann::ordered_json> state_;
    int request_ = 0;
};

// "<url><name>?a=<seconds since the epoch>", so that no cache answers.
std::string uncachedUrl(const std::string& url);

} // namespace Script::Downloader
