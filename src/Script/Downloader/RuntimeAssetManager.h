#pragma once
// The run-time asset packages: at every start of the run-time-asset build it
// compares the local and remote asset states, downloads the numbered zip
// packages still missing one after the other into "package.zip", unpacks each
// into the documents folder (the asset folder) and records the revision only
// once a package is whole. Failures retry, a too-old app is sent to the store.
// Also the documents clean-up that keeps the player's own files.
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "Script/Downloader/AssetState.h"
#include "Script/Downloader/LocalAssetInterface.h"
#include "Script/Downloader/RemoteAssetInterface.h"
#include "platform/Display.h"
#include "platform/Timers.h"
#include "platform/Transitions.h"
#include "platform/ZipBeside.h"

namespace Script::Downloader {

class RuntimeAssetManager : public std::enable_shared_from_this<RuntimeAssetManager> {
public:
    static constexpr const char* PACKAGE_FILENAME = "package.zip";
    static constexpr int AUTO_TRIAL_COUNT = 10;
    static constexpr double TRIAL_DELAY = 10000;
    static constexpr double VERSION_ALERT_DELAY = 5000;
    static constexpr std::array<const char*, 3> ASSET_FOLDERS{"Image", "Audio", "Video"};
    static constexpr const char* LIST_FILENAME = "AssetList-";

    RuntimeAssetManager() = default;
    RuntimeAssetManager(const RuntimeAssetManager&) = delete;
    RuntimeAssetManager& operator=(const RuntimeAssetManager&) = delete;
    ~RuntimeAssetManager();

    void init();
    void downloadPhase();
    std::string compareWithRemote(bool noInternet);
    void handleDownloadAndUnzip();
    void unzipUpdateFile(long long version);
    void cleanInstall();
    void clearLoadingBg();
    void stopAllDownload();

    // Which packages a device at revision `rev` still needs, and the latest
    // revision: outside development builds a "dev-only" entry and all after
    // it count for nothing.
    struct Plan {
        std::vector<AssetPackage> needed;
        long long latest = 0;
    };
    static Plan planPackages(const std::vector<AssetPackage>& remote, long long rev, bool isDevelopment);
    // The remote list for this build's package format ("packages<N>").
    std::vector<AssetPackage> remotePackages() const;

    // Removes only what the game made there, by the names it recorded as it
    // wrote them (MadeFiles): the files and folders its packages put under
    // "Image", "Audio" and "Video" (each by its switch), the package and what
    // its download left ("package.zip.part") and, with the last switch, the
    // local asset-state file. Nothing else is touched: the documents folder
    // may be the player's own. Returns the names removed.
    static std::vector<std::string> deleteAllUnnecessaryFiles(bool image, bool audio, bool video,
                                                              bool localAssetState);
    // An entry a package may hold: a path under one of the asset folders.
    static bool isAssetEntry(const std::string& name);

    // The developers' asset tools (RuntimeAssetLists.cpp), on the console.
    static std::string assetListName(const std::string& version);
    static bool doesAssetListExist(const std::string& version);
    // Writes "AssetList-<version>.json" into the temporary folder.
    static bool generateAssetList(const std::string& version);
    // Copies the files of a package into "Assets/" of the temporary folder;
    // gives how many were listed for copying.
    static std::size_t generateAssetFolder(const std::string& current, const std::string& previous = "");

    nlohmann::json probe() const;

    // Runs once the assets are in place; the game scene builds the world
    // there. Without it the title menu is shown.
    std::function<void()> onFinished;

    LocalAssetInterface local;
    RemoteAssetInterface remote;
    int trialCounter = 0;
    int packagesCounter = 1;
    int neededPackagesCounter = 0;
    std::vector<int> downloadHandlers;
    std::shared_ptr<platform::Group> LoadingBg;
    std::shared_ptr<platform::Text> loadingText;
    platform::TimerHandle animateTimer, timerBg, retryTimer, versionTimer;
    platform::TransitionHandle transitionBg1, transitionBg2;

private:
    void onSync(bool noInternet);
    void onFailure(bool package);
    void onVersionNotSupport();
    void finishSync();
    // A frame's look at the extraction in hand, whose steps run beside the game; its end goes on as the whole did.
    void unzipStep(long long version);
    void unzipEnded(const platform::ZipResult& result, long long version);
    // Removes the package in hand on the file worker; `next` runs on the game's thread once it is gone.
    void removePackageThen(std::function<void(RuntimeAssetManager&)> next);
    void stopTextAnimation();
    void buildBackdrop();
    void startBackdropCycle();
    void startTextAnimation();
    void showCleanInstallAlert();
    void showFailureAlert(bool package);
    void showVersionAlert();

    std::string phase_ = "idle";
    std::optional<AssetState> beforeUnzip_; // the record before the package in hand
    std::unique_ptr<platform::ZipBeside> unzipping_; // unpacked beside the game, a step at a time
    std::set<std::string> foldersBefore_;            // the asset folders there before the package in hand
    platform::TimerHandle unzipTimer_;
    std::vector<std::pair<std::string, int>> listeners_;
    std::vector<nlohmann::json> progress_; // the progress shown, for the probe
    int backdropIndex_ = 0;
    bool versionAlertUp_ = false;
};

} // namespace Script::Downloader
