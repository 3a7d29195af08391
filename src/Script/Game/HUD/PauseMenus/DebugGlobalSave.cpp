/*
 * Downloads the app-wide save, the asset state and the save slots, and puts each into the
 * documents folder once it parses as a JSON object. `start` sends all requests through `fetch`,
 * each answer goes to `replaceLocal`, and the slot callbacks count up until the last one clears
 * `running_` and reports the successes. Each request must end in one call of `after`, because that
 * count has no other way to finish.
 */
#include "Script/Game/HUD/PauseMenus/DebugGlobalSave.h"

#include <cstdlib>
#include <ctime>
#include <filesystem>

#include "Script/Game/Fields/SaveSlot.h"
#include "Script/PlatformSpecific/IndependentSave.h"
#include "Setting/NetworkSetting.h"
#include "platform/Files.h"
#include "platform/Http.h"
#include "platform/JsonReader.h"
#include "platform/Log.h"

namespace Script::Game::HUDParts::PauseMenus {

namespace {
constexpr const char* FAILED = "Network error - download failed";
// 16 * 1048576 = 16777216 bytes for one answer.
constexpr std::size_t MAX_BYTES = 16u << 20; // far above any save
const std::string APP_SAVE = PlatformSpecific::IndependentSave::kFileName;
} // namespace

GlobalSaveDownload::~GlobalSaveDownload() {
    // Ids are forgotten once the slots are done, so a side file still on its way is not cancelled
    // here; the `life_` test in `fetch` stops its answer instead.
    for (int id : requests_) platform::http().cancel(id);
}

std::string GlobalSaveDownload::urlFor(const std::string& fileName, std::string* problem) {
    const std::string base = Setting::NetworkSetting::text("globalSaveURL");
    auto refuse = [&](const std::string& why) {
        if (problem) *problem = why;
        return std::string();
    };
    if (base.empty()) return refuse("no global-save address is set (globalSaveURL)");
    // Plain HTTP only towards this machine (a test's own server).
    if (base.rfind("https://", 0) != 0 && !platform::isLoopbackUrl(base)) return refuse("the global-save address is neither https nor a local http one");
    std::string url = base;
    if (url.back() != '/') url += '/';
    // The seconds make the address differ from one download to a later one, so a cache that goes
    // by address has no old answer for it. A base ending in "saves" and the file "a.json" give
    // "saves/a.json?a=" and the time.
    return url + fileName + "?a=" + std::to_string(static_cast<long long>(std::time(nullptr)));
}

bool GlobalSaveDownload::replaceLocal(const std::string& fileName, const std::string& body) {
    std::string error;
    auto parsed = platform::parseJson(body, error);
    if (!parsed || !parsed->is_object()) {
        platform::log().warning("Global save: " + fileName + " is not a whole save (" + (parsed ? "not a JSON object" : error) +
                                "); the local file is kept");
        return false;
    }
    auto path = platform::files().pathFor(fileName, platform::Folder::Documents);
    if (!path) return false;
    // "saveSlot" has 8 characters, so the number is read from offset 8 up to the first character
    // that is no digit: "saveSlot3.json" gives 3.
    if (fileName.rfind("saveSlot", 0) == 0) {
        // Through the slots' one writer: the previous whole file stays beside it, and
        // the downloaded record counts as the slot's newest save.
        const int slot = std::atoi(fileName.c_str() + 8);
        if (!Fields::SaveSlot::writeRecord(slot, std::move(*parsed), error)) {
            platform::log().warning("Global save: " + fileName + " could not be written: " + error + "; the local file is kept");
            return false;
        }
        return true;
    }
    // The other files are written as the downloaded bytes; the parsed value served only as the
    // check.
    if (!platform::writeFileAtomic(*path, body)) return false;
    // The running game takes the new settings, so its next write of the app-wide save keeps them.
    if (fileName == APP_SAVE)
        if (auto s = PlatformSpecific::IndependentSave::get()) s->load();
    return true;
}

void GlobalSaveDownload::fetch(const std::string& fileName, std::function<void(bool ok)> after) {
    std::string problem;
    platform::HttpRequest req;
    req.url = urlFor(fileName, &problem);
    if (req.url.empty()) req.url = "invalid:" + problem; // refused at the next poll, like any failed request
    req.allowPlainHttp = platform::isLoopbackUrl(req.url);
    req.timeoutSeconds = Setting::NetworkSetting::number("remoteAssetStateTimeOut", 10);
    req.maxBytes = MAX_BYTES;
    std::weak_ptr<int> alive = life_;
    const int id = platform::http().request(req, [alive, fileName, problem, after](const platform::HttpResponse& r) {
        if (!alive.lock()) return;
        const bool answered = !r.isError && r.status >= 200 && r.status < 300;
        if (!answered) {
            // A refused address explains the failure better than the transport error it leads to,
            // so its reason comes first.
            const std::string why = !problem.empty() ? problem : r.isError ? r.error : "status " + std::to_string(r.status);
            platform::log().info(std::string(FAILED) + " " + fileName + " " + why);
            after(false);
            return;
        }
        const bool ok = replaceLocal(fileName, r.body);
        if (ok) platform::log().info("Download Success " + fileName);
        after(ok);
    });
    requests_.push_back(id);
}

bool GlobalSaveDownload::start(std::function<void(int successes)> onSlotsDone) {
    if (running_) {
        platform::log().info("Global save: a download is still running; this tap starts nothing");
        return false;
    }
    running_ = true;
    finished_ = successes_ = 0;
    requests_.clear();
    onSlotsDone_ = std::move(onSlotsDone);
    // The two side files are not waited for.
    fetch(APP_SAVE, [](bool) {});
    fetch(Setting::NetworkSetting::localAssetStateFileName(), [](bool) {});
    const int last = Setting::NetworkSetting::maxSaveSlotNumber();
    for (int i = 0; i <= last; ++i)
        fetch(Fields::SaveSlot::fileName(i), [this, last](bool ok) {
            successes_ += ok;
            // Slots run from 0 to `last` inclusive: with `last` at 4, the fifth answer, good or
            // bad, completes the set.
            if (++finished_ != last + 1) return;
            running_ = false;
            requests_.clear();
            // The callback is moved out and `running_` cleared before the call, so it may start a
            // new set without its own callback being overwritten or wiped afterwards.
            auto done = std::move(onSlotsDone_);
            onSlotsDone_ = nullptr;
            if (done) done(successes_);
        });
    return true;
}

} // namespace Script::Game::HUDParts::PauseMenus
