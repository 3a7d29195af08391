/*
 * Fetches the remote asset state file, loads it back from disk and tells the rest of the game the
 * outcome by scene events. A request first drops the earlier answer, both in memory and on disk,
 * then the HTTP callback hands over to tryLoadRemoteAssetState, which keeps the record only if it
 * has a minimum version. checkCompatibility then decides between "syncRuntimeAsset" and
 * "versionNotSupport".
 */
#include "Script/Downloader/RemoteAssetInterface.h"

#include <chrono>

#include "Script/Downloader/AssetState.h"
#include "Script/Downloader/AssetStateAdapter.h"
#include "Script/Game/LoadingScreen.h"
#include "Script/Scene.h"
#include "Script/Tools/Utils.h"
#include "Setting/NetworkSetting.h"
#include "Text/NewGameState.h"
#include "platform/Files.h"
#include "platform/Http.h"

namespace Script::Downloader {

// The URL passed in must have no query of its own, since "?a=" begins one.
std::string uncachedUrl(const std::string& url) {
    auto now = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch());
    return url + "?a=" + std::to_string(now.count());
}

// The pending callback captures this, so it must not outlive the object.
RemoteAssetInterface::~RemoteAssetInterface() { cancel(); }

// A request_ of 0 means none is running, which makes repeated calls harmless.
void RemoteAssetInterface::cancel() {
    if (request_) platform::http().cancel(request_);
    request_ = 0;
}

void RemoteAssetInterface::readRemoteFile() {
    readAssetStateFromServer(Setting::NetworkSetting::text("remoteAssetURL"),
                             Setting::NetworkSetting::remoteAssetStateFileName());
}

void RemoteAssetInterface::readAssetStateFromServer(const std::string& url, const std::string& name) {
    // An older request must not answer after the new one has begun and replace its state.
    cancel();
    state_.reset();
    // A failed download must never leave an earlier state to be used.
    auto removed = Tools::Utils::deleteFile(name);
    scene.log("Delete Remote Asset File", removed.ok ? "true" : removed.message);
    auto target = platform::files().pathFor(name);
    if (!target) {
        scene.dispatchEvent("failToAccessRemoteFile");
        return;
    }
    platform::HttpRequest req;
    req.url = uncachedUrl(url + name);
    req.timeoutSeconds = Setting::NetworkSetting::number("remoteAssetStateTimeOut", 10);
    req.allowPlainHttp = platform::isLoopbackUrl(req.url);
    req.maxBytes = static_cast<std::size_t>(Setting::NetworkSetting::number("remoteAssetStateMaxBytes", 65536));
    req.saveTo = *target;
    scene.log("Download Asset State File Began");
    // Errors are only logged here. Whatever the status, tryLoadRemoteAssetState decides by what it
    // can load.
    request_ = platform::http().request(req, [this, name](const platform::HttpResponse& r) {
        request_ = 0;
        if (r.isError && r.status != 404) {
            scene.log("Network error - download asset state failed", r.status, r.error);
        } else if (r.status == 404) {
            scene.log("Network error - Download asset state failed", r.status);
        } else {
            scene.log("Download Asset State File Success!", name, r.status);
            if (scene.LoadingScreen) scene.LoadingScreen->isVisible = true;
        }
        tryLoadRemoteAssetState();
    });
}

void RemoteAssetInterface::tryLoadRemoteAssetState() {
    auto record = AssetStateAdapter::loadRemoteAssetState();
    if (!record || !record->contains("minimumversion")) {
        scene.dispatchEvent("failToAccessRemoteFile");
        return;
    }
    state_ = std::move(record);
    if (checkCompatibility()) scene.dispatchEvent("syncRuntimeAsset");
}

bool RemoteAssetInterface::checkCompatibility() {
    // Without a loaded state the answer is false and no event is sent.
    if (!state_) return false;
    auto minimum = versionParts((*state_)["minimumversion"]);
    auto current = versionParts(::Text::NewGameState::get().value("CURRENT_VERSION", nlohmann::ordered_json(0)));
    // A version that cannot be parsed, on either side, blocks the synchronisation just as one that
    // is too old does.
    if (!minimum || !current || versionLower(*current, *minimum)) {
        scene.log("Remote asset state needs a newer app version", (*state_)["minimumversion"].dump());
        scene.dispatchEvent("versionNotSupport");
        return false;
    }
    return true;
}

} // namespace Script::Downloader
