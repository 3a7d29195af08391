/*
 * Brings the installed asset packages up to the revision the server offers, then shows the title
 * menu or calls onFinished. init hooks the scene events, and downloadPhase loads the local record
 * and requests the remote one; its answer arrives as an event, on which onSync compares the two.
 * Packages are then taken one per round through handleDownloadAndUnzip, unzipUpdateFile, unzipStep
 * and unzipEnded. The status in the local record says what comes next and is saved whenever it
 * changes. Callbacks hold weak pointers, so a shared_ptr must own the manager before init runs.
 */
#include "Script/Downloader/RuntimeAssetManager.h"

#include <cmath>
#include <filesystem>
#include <set>

#include "Script/Downloader/MadeFiles.h"
#include "Script/Game/LoadingScreen.h"
#include "Script/Game/TitleScreen.h"
#include "Script/Globals.h"
#include "Script/PlatformSpecific/IndependentSave.h"
#include "Script/PlatformSpecific/SettingManager.h"
#include "Script/Scene.h"
#include "Setting/NetworkSetting.h"
#include "Text/Dictionary.h"
#include "Text/NewGameState.h"
#include "platform/Alert.h"
#include "platform/Device.h"
#include "platform/FileWork.h"
#include "platform/Files.h"
#include "platform/Http.h"
#include "platform/Zip.h"

namespace Script::Downloader {

namespace {
namespace fs = std::filesystem;

// Every folder under the asset folders (and those folders), as "Image/Battle".
std::set<std::string> assetFoldersNow(const fs::path& docs) {
    std::set<std::string> out;
    for (const char* folder : RuntimeAssetManager::ASSET_FOLDERS) {
        std::error_code ec;
        // symlink_status does not follow links, so an asset folder that is itself a link is
        // skipped with all it leads to.
        if (!fs::is_directory(fs::symlink_status(docs / folder, ec))) continue;
        out.insert(folder);
        for (auto it = fs::recursive_directory_iterator(docs / folder, ec); !ec && it != fs::recursive_directory_iterator();
             it.increment(ec))
            if (it->is_directory(ec) && !it->is_symlink(ec)) out.insert(fs::relative(it->path(), docs, ec).generic_string());
    }
    return out;
}

// The folders a package's files lie in that were not there before it, deepest first.
std::vector<std::string> foldersMade(const std::set<std::string>& before, const std::vector<std::string>& written) {
    // Each "/" in a written name ends one parent folder. For "Image/Battle/a.png" these are
    // "Image" and "Image/Battle"; if only "Image" was there before, only "Image/Battle" counts as
    // made.
    std::set<std::string> made;
    for (const auto& file : written)
        for (auto slash = file.find('/'); slash != std::string::npos; slash = file.find('/', slash + 1))
            if (!before.count(file.substr(0, slash))) made.insert(file.substr(0, slash));
    std::vector<std::string> out(made.rbegin(), made.rend()); // a folder sorts before what lies in it
    return out;
}
} // namespace

using platform::files;
using platform::Folder;
using Setting::NetworkSetting;

namespace {
// Null when there is no loading screen, so callers test it before each use.
Game::LoadingScreen* loading() { return scene.LoadingScreen.get(); }
} // namespace

// Listeners, downloads, timers and transitions are registered with services outside this object
// and are withdrawn here.
RuntimeAssetManager::~RuntimeAssetManager() {
    for (auto& [name, id] : listeners_) scene.removeEventListener(name, id);
    stopAllDownload();
    for (auto* t : {&animateTimer, &timerBg, &retryTimer, &versionTimer})
        if (*t) platform::timers().cancel(*t);
    for (auto* t : {&transitionBg1, &transitionBg2})
        if (*t) platform::transitions().cancel(*t);
}

void RuntimeAssetManager::init() {
    downloadHandlers.clear();
    trialCounter = 0;
    std::weak_ptr<RuntimeAssetManager> weak = weak_from_this();
    auto add = [&](const std::string& name, auto fn) {
        // The id is kept so the destructor can remove the listener, and the weak pointer lets an
        // event pass by once the manager is gone.
        listeners_.emplace_back(name, scene.addEventListener(name, [weak, fn](nlohmann::json& e) {
            if (auto self = weak.lock()) fn(*self, e);
        }));
    };
    add("syncRuntimeAsset", [](RuntimeAssetManager& m, nlohmann::json& e) {
        // The flag is optional; an event without "noInternet", such as the one
        // RemoteAssetInterface sends, means the server was reached.
        auto it = e.find("noInternet");
        m.onSync(it != e.end() && it->is_boolean() && it->get<bool>());
    });
    add("failToAccessRemoteFile", [](RuntimeAssetManager& m, nlohmann::json&) { m.onFailure(false); });
    add("downloadAssetFailed", [](RuntimeAssetManager& m, nlohmann::json&) { m.onFailure(true); });
    add("versionNotSupport", [](RuntimeAssetManager& m, nlohmann::json&) { m.onVersionNotSupport(); });
    add("unzipFailed", [](RuntimeAssetManager& m, nlohmann::json&) {
        scene.log("Unzip Asset Failed!");
        m.phase_ = "extraction failed";
        if (loading()) loading()->failExtract();
    });
    add("startTheGame", [](RuntimeAssetManager&, nlohmann::json&) {
        scene.log("Start The Game.");
        if (scene.TitleScreen) scene.TitleScreen->hideTitleMenu(true);
        if (loading()) loading()->startingTheGame();
        scene.dispatchEvent("startGame");
    });
    buildBackdrop();
    downloadPhase();
    startTextAnimation();
}

// Also the entry point for every retry. The local record is loaded first because the events that
// answer remote.init lead to a comparison with it.
void RuntimeAssetManager::downloadPhase() {
    phase_ = "connecting";
    packagesCounter = 1;
    if (loading()) loading()->connectingToServer();
    local.init();
    remote.init();
}

std::vector<AssetPackage> RuntimeAssetManager::remotePackages() const {
    const auto& state = remote.getAssetState();
    if (!state) return {};
    // A PACKAGE_VERSION of 2 reads the list under "packages2". The cast to an integer matters, as
    // to_string on a double would give "2.000000".
    std::string key = "packages" + std::to_string(static_cast<long long>(::Text::NewGameState::number("PACKAGE_VERSION", 1)));
    auto it = state->find(key);
    return it == state->end() ? std::vector<AssetPackage>{} : packagesFrom(*it, NetworkSetting::remoteAssetStateFileName());
}

// Picks the packages newer than the installed revision, in list order, and the revision reached
// after them. With rev 3 and versions 2, 4 and 5, needed holds 4 and 5 and latest is 5. An empty
// list leaves latest at rev.
RuntimeAssetManager::Plan RuntimeAssetManager::planPackages(const std::vector<AssetPackage>& list, long long rev,
                                                            bool isDevelopment) {
    Plan plan;
    plan.latest = rev;
    bool any = false;
    for (const auto& p : list) {
        // A development package ends the list for other builds rather than being skipped. With rev
        // 3 and versions 4, 5 (devOnly) and 6, only 4 is needed and latest is 4.
        if (p.devOnly && !isDevelopment) break;
        if (p.version > rev) plan.needed.push_back(p);
        plan.latest = p.version;
        any = true;
    }
    if (!any) plan.latest = rev;
    return plan;
}

void RuntimeAssetManager::onSync(bool noInternet) {
    scene.log("Sync Runtime Asset!");
    // A requested reset comes before any comparison, but only with the server reached, because it
    // deletes assets that must then be downloaded again. The prompt's callback sends the event
    // that brings control back here.
    if (!noInternet && scene.SettingManager && scene.SettingManager->reset) {
        stopTextAnimation();
        if (loading()) loading()->deletingFiles();
        showCleanInstallAlert();
        return;
    }
    std::string result = compareWithRemote(noInternet);
    if (result == "all-good") {
        scene.dispatchEvent("logScreenName", {{"screenName", "Not downloading assets"}});
        // With all four switches off the asset folders and the local state stay; only the package
        // file and its partial download go.
        deleteAllUnnecessaryFiles(false, false, false, false);
        auto plan = planPackages(remotePackages(), local.getRevisionNumber(), ::Text::NewGameState::flag("isDevelopmentRuntime"));
        local.setLastTargetRevision(plan.latest);
        local.setRevisionNumber(plan.latest);
        local.setStatus("stable");
        local.save();
        finishSync();
        scene.dispatchEvent("logScreenName", {{"screenName", "Title Screen"}});
    } else if (result == "need-update-no-internet") {
        scene.log("Need update but have no internet");
    } else {
        scene.dispatchEvent("logScreenName", {{"screenName", "Downloading assets"}});
    }
}

// Turns the saved status and the plan into the next action. It returns "all-good" when nothing is
// needed, "need-update-no-internet" when work has to wait, and otherwise starts the work itself
// before returning.
std::string RuntimeAssetManager::compareWithRemote(bool noInternet) {
    phase_ = "comparing";
    stopTextAnimation();
    auto plan = planPackages(remotePackages(), local.getRevisionNumber(), ::Text::NewGameState::flag("isDevelopmentRuntime"));
    neededPackagesCounter = static_cast<int>(plan.needed.size());
    std::string status = local.getStatus();
    if (status == "todownload" || status == "tounzip") {
        // An interrupted run is planned afresh from the installed revision.
        local.setStatus("unstable");
        local.setLastTargetRevision(plan.latest);
        local.save();
    } else if (status == "stable") {
        // Only a stable record with nothing to fetch ends here, and it does so even without
        // internet.
        if (plan.needed.empty()) return "all-good";
        local.setStatus("unstable");
        local.setLastTargetRevision(plan.latest);
        local.save();
    } else if (local.getLastRevisionTarget() != plan.latest) {
        // An update was already pending; it is recorded again only because the server's target has
        // moved.
        local.setStatus("unstable");
        local.setLastTargetRevision(plan.latest);
        local.save();
    }
    // Returns before anything is deleted or downloaded. The status saved above lets a later
    // synchronisation pick up the update.
    if (noInternet) return "need-update-no-internet";
    startBackdropCycle();
    if (local.getStatus() == "unstable") {
        scene.log("CURRENT BUILD IS UNSTABLE. DELETING FILES.");
        if (loading()) loading()->deletingFiles();
        deleteAllUnnecessaryFiles(false, false, false, false);
        // The package list is stored together with the status, since handleDownloadAndUnzip takes
        // its next package from the record and not from the plan.
        local.setStatus("todownload");
        local.setPackages(plan.needed);
        local.save();
    }
    handleDownloadAndUnzip();
    return "wait-to-download-or-unzip";
}

// Does one step according to the saved status. unzipEnded calls it again after each package that
// leaves another to fetch, so packages are handled strictly one after another.
void RuntimeAssetManager::handleDownloadAndUnzip() {
    std::string status = local.getStatus();
    if (status == "tounzip") {
        auto plan = planPackages(remotePackages(), local.getRevisionNumber(), ::Text::NewGameState::flag("isDevelopmentRuntime"));
        unzipUpdateFile(plan.needed.empty() ? local.getRevisionNumber() : plan.needed.front().version);
        return;
    }
    if (status != "todownload") return;
    scene.log("CURRENT BUILD HAS DOWNLOAD FILES. NOW DOWNLOADING.");
    auto next = local.getNextPackage();
    // Nothing is left to download, so the run ends as stable.
    if (!next) {
        local.setStatus("stable");
        local.save();
        finishSync();
        scene.dispatchEvent("logScreenName", {{"screenName", "Title screen"}});
        return;
    }
    phase_ = "downloading";
    auto target = files().pathFor(PACKAGE_FILENAME);
    platform::HttpRequest req;
    req.url = uncachedUrl(next->url);
    req.timeoutSeconds = NetworkSetting::number("remoteAssetStateTimeOut", 10);
    req.allowPlainHttp = platform::isLoopbackUrl(req.url);
    req.maxBytes = static_cast<std::size_t>(NetworkSetting::number("remotePackageMaxBytes", 256.0 * 1024 * 1024));
    if (target) req.saveTo = *target;
    std::weak_ptr<RuntimeAssetManager> weak = weak_from_this();
    req.onProgress = [weak](std::size_t received, std::size_t expected) {
        auto self = weak.lock();
        // An expected size of 0 would mean a division by zero. Otherwise 5 MiB of 20 MiB gives 25
        // percent.
        if (!self || expected == 0) return;
        double percent = static_cast<double>(received) / static_cast<double>(expected) * 100;
        if (loading()) loading()->updateDownloadAsset(percent, self->packagesCounter, self->neededPackagesCounter);
        scene.log("Progress " + std::to_string(received / 1048576) + " mb");
        // Caps what probe reports at 200 entries over the manager's life.
        if (self->progress_.size() < 200)
            self->progress_.push_back({{"package", self->packagesCounter},
                                       {"of", self->neededPackagesCounter},
                                       {"percent", std::floor(percent)}});
    };
    trialCounter = 0;
    // Recorded before the request starts, so that a download cut short leaves files the clean-up
    // knows as the game's.
    MadeFiles::add({PACKAGE_FILENAME, std::string(PACKAGE_FILENAME) + ".part"});
    scene.log("Phase began", PACKAGE_FILENAME);
    long long version = next->version;
    int id = platform::http().request(req, [weak, version](const platform::HttpResponse& r) {
        auto self = weak.lock();
        if (!self) return;
        self->downloadHandlers.clear();
        // A 404 or a failed connection goes to onFailure through the event. Other statuses from
        // 300 up, and an answer that is too large, go on to the extraction, so a package that
        // cannot be unpacked ends in "unzipFailed".
        bool httpRefusal = r.status >= 300 && r.status != 404;
        if (r.isError && !httpRefusal && !r.tooLarge) {
            scene.log("Network error - download failed", PACKAGE_FILENAME, r.status, r.error);
            scene.dispatchEvent("downloadAssetFailed");
            return;
        }
        scene.log("CURRENT BUILD HAS DOWNLOAD FILES. NOW UNZIPPING.", PACKAGE_FILENAME);
        if (r.isError) scene.log("Package refused", r.error);
        self->trialCounter = 0;
        // Taken before the status and the package list change, because unzipEnded puts both back
        // from it if the extraction fails.
        self->beforeUnzip_ = self->local.getAssetState();
        self->local.setStatus("tounzip");
        self->local.setFirstPackageAsDownloaded();
        self->local.save();
        self->unzipUpdateFile(version);
    });
    downloadHandlers.push_back(id);
}

// Starts unpacking the downloaded package into the documents folder and returns at once; unzipStep
// watches the worker from a repeating timer. version is the revision recorded once the package is
// in place.
void RuntimeAssetManager::unzipUpdateFile(long long version) {
    phase_ = "extracting";
    if (loading()) loading()->extracting();
    const auto docs = files().folder(Folder::Documents);
    platform::ZipLimits limits;
    limits.maxTotalBytes =
        static_cast<std::uint64_t>(NetworkSetting::number("remotePackageMaxUnpackedBytes", 512.0 * 1024 * 1024));
    // Must be read before the worker starts, or folders it creates would pass for ones that were
    // already there.
    foldersBefore_ = assetFoldersNow(docs);
    // The worker unpacks a bounded part at a time, so the game and the bar keep moving through a large package.
    unzipping_ = std::make_unique<platform::ZipBeside>(docs / PACKAGE_FILENAME, docs, limits, isAssetEntry);
    std::weak_ptr<RuntimeAssetManager> weak = weak_from_this();
    // Two timers must not poll the same extraction.
    if (unzipTimer_) platform::timers().cancel(unzipTimer_);
    unzipTimer_ = platform::timers().performWithDelay(
        1, [weak, version](const platform::TimerEvent&) {
            if (auto self = weak.lock()) self->unzipStep(version);
        },
        0, weak);
}

void RuntimeAssetManager::unzipStep(long long version) {
    if (!unzipping_) return;
    // poll is true while work remains. Progress runs from 0 to 1, so 0.378 shows as 37.
    if (unzipping_->poll()) {
        if (loading()) loading()->updateLoadingBar(std::floor(unzipping_->progress() * 100));
        return;
    }
    // The repeating timer is stopped and the result copied out before the worker is released.
    // unzipEnded may lead to the next package, which sets both members anew.
    platform::timers().cancel(unzipTimer_);
    unzipTimer_.reset();
    const platform::ZipResult result = unzipping_->result();
    unzipping_.reset();
    unzipEnded(result, version);
}

void RuntimeAssetManager::removePackageThen(std::function<void(RuntimeAssetManager&)> next) {
    // Freeing a large package takes the file system a while (about 130 ms for 500 MiB): the
    // worker removes it, and what comes next waits for that, as the next package takes its name.
    std::weak_ptr<RuntimeAssetManager> weak = weak_from_this();
    platform::removeBeside(files().folder(Folder::Documents) / PACKAGE_FILENAME,
                           [weak, next = std::move(next)](bool removed, std::error_code error) {
                               if (error) scene.log("RuntimeAssetManager: cannot delete", PACKAGE_FILENAME, error.message());
                               else if (removed) scene.log("RuntimeAssetManager: deleted", PACKAGE_FILENAME);
                               // next runs even if the removal failed, but not once the manager is
                               // gone.
                               if (auto self = weak.lock()) next(*self);
                           });
}

void RuntimeAssetManager::unzipEnded(const platform::ZipResult& result, long long version) {
    const std::vector<std::string> made = foldersMade(foldersBefore_, result.files);
    // Noted before the result is checked, so files from an extraction that failed halfway are on
    // record too.
    MadeFiles::add(result.files, made);
    if (!result.ok) {
        scene.log("Unzip error", result.error);
        // Neither the refused package nor the folders it began are kept.
        removePackageThen([made](RuntimeAssetManager& self) {
            const auto docs = files().folder(Folder::Documents);
            std::error_code ec;
            // made lists the deepest folders first, so an inner folder is gone before its parent
            // is tested. A folder that still holds something stays.
            for (const auto& folder : made)
                if (fs::is_empty(docs / folder, ec)) fs::remove(docs / folder, ec);
            // Nothing of this package counts: the record goes back to before it.
            if (self.beforeUnzip_) {
                self.local.setStatus(self.beforeUnzip_->status);
                self.local.setPackages(self.beforeUnzip_->packages);
                self.local.save();
            }
            scene.dispatchEvent("unzipFailed");
        });
        return;
    }
    scene.log("Extract Complete!");
    // Shown as the "1 of 3" style position during downloads; downloadPhase starts it at 1.
    ++packagesCounter;
    removePackageThen([version](RuntimeAssetManager& self) {
        deleteAllUnnecessaryFiles(false, false, false, false);
        // The revision moves up after each package, not at the end, so a run interrupted after the
        // first of three plans only the other two next time.
        self.local.setRevisionNumber(version);
        if (self.local.getNextPackage()) {
            self.local.setStatus("todownload");
            self.local.save();
            self.handleDownloadAndUnzip();
            return;
        }
        self.local.setStatus("stable");
        self.local.save();
        self.finishSync();
        scene.dispatchEvent("logScreenName", {{"screenName", "Title screen"}});
    });
}

// The common end of every successful path. A set onFinished takes the place of showing the title
// menu.
void RuntimeAssetManager::finishSync() {
    phase_ = "done";
    clearLoadingBg();
    if (loading()) loading()->hide();
    if (onFinished) onFinished();
    else if (scene.TitleScreen) scene.TitleScreen->showTitleMenu();
}

// package tells a failed package download from a failed read of the remote state; it selects the
// message on the loading screen and the first button of the alert.
void RuntimeAssetManager::onFailure(bool package) {
    if (package) stopAllDownload();
    stopTextAnimation();
    if (loading()) {
        if (package) loading()->failToDownloadFile();
        else loading()->failToAccessRemoteFile();
    }
    ++trialCounter;
    // The counter is raised first, so the failure that brings it to AUTO_TRIAL_COUNT shows the
    // alert; those before it retry by themselves after TRIAL_DELAY.
    if (trialCounter < AUTO_TRIAL_COUNT) {
        phase_ = "waiting";
        std::weak_ptr<RuntimeAssetManager> weak = weak_from_this();
        retryTimer = platform::timers().performWithDelay(
            TRIAL_DELAY, [weak](const platform::TimerEvent&) {
                if (auto self = weak.lock()) self->downloadPhase();
            },
            1, weak);
        return;
    }
    scene.log("Network error - The server is currently unavailable");
    showFailureAlert(package);
}

void RuntimeAssetManager::showFailureAlert(bool package) {
    phase_ = "failure alert";
    const auto& d = ::Text::D();
    std::weak_ptr<RuntimeAssetManager> weak = weak_from_this();
    platform::alerts().show(d.words("download"), d.longText("RuntimeAsset2"),
                            {package ? d.words("continue") : d.longText("Log4"), d.longText("Log3")},
                            [weak](int button) {
                                auto self = weak.lock();
                                if (!self) return;
                                // Both buttons start a new attempt with a fresh counter; the
                                // second one first sends the log, if there is one.
                                if (button == 2 && scene.logObject) scene.logObject->sendEmail(true, false, false);
                                self->trialCounter = 0;
                                self->downloadPhase();
                            });
}

void RuntimeAssetManager::onVersionNotSupport() {
    phase_ = "version blocked";
    // The repeating timer is kept for the manager's life, so a second event must not add another.
    if (versionTimer) return;
    std::weak_ptr<RuntimeAssetManager> weak = weak_from_this();
    versionTimer = platform::timers().performWithDelay(
        VERSION_ALERT_DELAY, [weak](const platform::TimerEvent&) {
            auto self = weak.lock();
            if (!self) return;
            scene.log("timer listener 1");
            // Ticks that come while the alert is open do nothing, so alerts do not pile up.
            if (!self->versionAlertUp_) self->showVersionAlert();
        },
        0, weak);
}

void RuntimeAssetManager::showVersionAlert() {
    versionAlertUp_ = true;
    const auto& d = ::Text::D();
    std::weak_ptr<RuntimeAssetManager> weak = weak_from_this();
    platform::alerts().show(d.words("notification"), d.longText("RuntimeAsset1"), {d.words("ok")}, [weak](int) {
        bool paid = ::Text::NewGameState::flag("isPaidVersion");
        // The key is built from edition and language: a paid build in language "2" gives
        // "storeAppIdPremiumJapanese", a free one in another language "storeAppIdFree".
        std::string key = std::string(paid ? "storeAppIdPremium" : "storeAppIdFree") + (lang == "2" ? "Japanese" : "");
        if (NetworkSetting::text("targetAppStore") == "google")
            scene.log("Store prompt", paid ? "dravo.tavisorne.zaferunpremium" : "dravo.tavisorne.zaferun");
        else
            platform::device().openURL(NetworkSetting::text("storeHost") + "/app/id" + NetworkSetting::text(key));
        // With the flag cleared, the next tick of versionTimer shows the alert again, so the
        // player stays blocked until the app is replaced.
        if (auto self = weak.lock()) self->versionAlertUp_ = false;
    });
}

void RuntimeAssetManager::showCleanInstallAlert() {
    phase_ = "clean-install prompt";
    const auto& d = ::Text::D();
    std::weak_ptr<RuntimeAssetManager> weak = weak_from_this();
    platform::alerts().show(d.words("clean-install"), d.longText("SystemResetAlert"), {d.words("ok")}, [weak](int) {
        auto self = weak.lock();
        if (!self) return;
        // The order matters. The deletion also takes the local state file, so a new one is created
        // after it, and the reset flag is cleared before the event, or onSync would ask for the
        // clean install again.
        self->cleanInstall();
        self->local.createAssetStateFile();
        if (scene.SettingManager) scene.SettingManager->setResetFlag(false);
        if (scene.IndependentSave) scene.IndependentSave->save();
        scene.dispatchEvent("syncRuntimeAsset");
    });
}

// Unlike the other calls, this one switches on all three asset folders and the local state; still
// only recorded names are removed.
void RuntimeAssetManager::cleanInstall() {
    if (loading()) loading()->deletingFiles();
    deleteAllUnnecessaryFiles(true, true, true, true);
}

// The ids are cleared after cancelling, so a second call has nothing to do.
void RuntimeAssetManager::stopAllDownload() {
    for (int id : downloadHandlers) platform::http().cancel(id);
    downloadHandlers.clear();
}

// A snapshot of the synchronisation as JSON. "local" is null before a local state exists, and
// "loadingText" and "alert" appear only while there is a loading screen or an open alert.
nlohmann::json RuntimeAssetManager::probe() const {
    nlohmann::json r = {{"phase", phase_},
                        {"trialCounter", trialCounter},
                        {"packagesCounter", packagesCounter},
                        {"neededPackagesCounter", neededPackagesCounter},
                        {"progress", progress_},
                        {"local", local.getAssetState() ? nlohmann::json::parse(toJson(*local.getAssetState()).dump())
                                                        : nlohmann::json()}};
    if (loading()) r["loadingText"] = loading()->text();
    if (const auto& a = platform::alerts().current()) r["alert"] = {{"title", a->title}, {"buttons", a->buttons}};
    return r;
}

} // namespace Script::Downloader
