#include "Script/Downloader/EulaManager.h"

#include <algorithm>
#include <cstdlib>

#include "Script/Downloader/EulaPage.h"
#include "Script/PlatformSpecific/IndependentSave.h"
#include "Script/Scene.h"
#include "Setting/NetworkSetting.h"
#include "platform/Files.h"
#include "platform/Http.h"
#include "platform/JsonReader.h"
#include "platform/Log.h"

namespace Script::Downloader {

using platform::files;
using platform::Folder;

namespace {

// A version as a page gives it (eight digits); the line end a text editor or
// `echo` leaves is not part of it. An empty file holds no version: an
// agreement to it would be to no licence at all.
std::optional<long> readVersionText(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) text.pop_back();
    if (!isEulaVersion(text)) return std::nullopt;
    return std::strtol(text.c_str(), nullptr, 10);
}

} // namespace

EulaManager::~EulaManager() {
    if (request_) platform::http().cancel(request_);
    if (page) page->removeSelf();
    if (webPage) webPage->removeSelf();
}

void EulaManager::init() {
    PlatformSpecific::IndependentSave::get()->own("EulaManager", weak_from_this());
    sounds_["cancel"] = platform::audio().loadSound("Title/hud-button-click.mp3");
    sounds_["click"] = platform::audio().loadSound("Title/hud-item.mp3");
    sounds_["confirm"] = platform::audio().loadSound("Title/hud-equip.mp3");
    loadWebEula();
    if (webPage) webPage->isVisible = false;
}

// ---- download ------------------------------------------------------------------

std::string EulaManager::endpointUrl(std::string* problem) {
    using Setting::NetworkSetting;
    std::string scheme = NetworkSetting::text("eulaScheme", "https");
    std::string host = NetworkSetting::text("eulaHost");
    double port = NetworkSetting::number("eulaPort", 0);
    auto fail = [&](const std::string& why) {
        if (problem) *problem = why;
        return std::string();
    };
    if (scheme != "https" && scheme != "http") return fail("the scheme \"" + scheme + "\" is neither https nor http");
    if (host.empty()) return fail("no host is set");
    for (char c : host)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-'))
            return fail("the host \"" + host + "\" is not a host name");
    if (port < 0 || port > 65535 || port != static_cast<long>(port)) return fail("the port is not a port number");
    std::string url = scheme + "://" + host;
    if (port > 0) url += ":" + std::to_string(static_cast<long>(port));
    return url + kEndpointPath;
}

void EulaManager::downloadEula(std::function<void()> onFinish) {
    if (request_) platform::http().cancel(request_);
    onFinish_ = std::move(onFinish);
    std::string problem;
    std::string url = endpointUrl(&problem);
    platform::HttpRequest req;
    req.url = url;
    req.timeoutSeconds = Setting::NetworkSetting::number("remoteAssetStateTimeOut", 10);
    // Plain HTTP only towards this machine (a local test server), whatever the settings name.
    req.allowPlainHttp = platform::isLoopbackUrl(url);
    req.maxBytes = kMaxEulaPageBytes;
    // Without a host nothing is contacted: the refusal comes back at the next poll.
    const bool noHost = Setting::NetworkSetting::text("eulaHost").empty();
    if (url.empty()) req.url = "invalid:" + problem;
    request_ = platform::http().request(req, [this, noHost](const platform::HttpResponse& r) {
        request_ = 0;
        if (noHost) {
            platform::log().info("EULA: no licence host is configured; the stored licence stands");
        } else if (r.isError) {
            platform::log().info("Network error: " + r.error);
        } else {
            platform::log().info("Download complete!");
            writeDocument(kDownloadedFile, r.body);
            parsePage(r.body);
        }
        finishDownload();
    });
}

void EulaManager::finishDownload() {
    // An agreement counts only for a version that is stored.
    if (Agree && !storedVersion()) {
        scene.log("EULA: no stored version; the agreement is asked again");
        Agree = false;
    }
    auto next = std::move(onFinish_);
    onFinish_ = nullptr;
    if (next) next();
}

bool EulaManager::writeDocument(const std::string& name, const std::string& text) {
    auto path = files().pathFor(name);
    // The platform's writer logs why a write failed.
    return path && platform::writeFileAtomic(*path, text);
}

// ---- parse -------------------------------------------------------------------

void EulaManager::parseEula() {
    auto path = files().pathFor(kDownloadedFile);
    std::optional<std::string> text = path ? platform::readFile(*path) : std::nullopt;
    if (!text) {
        scene.log("EULA: " + std::string(kDownloadedFile) + " cannot be read; nothing changes");
        return;
    }
    parsePage(std::move(*text));
}

void EulaManager::parsePage(std::string text) {
    if (text.size() > kMaxEulaPageBytes) {
        scene.log("EULA: the page is larger than " + std::to_string(kMaxEulaPageBytes) + " bytes; ignored");
        return;
    }
    text += '\n';
    EulaPageRead read = readEulaPage(text);
    if (!read.hasVersionMark) {
        scene.log("EULA: the page has no version mark; ignored");
        return;
    }
    if (!read.versionValid) {
        scene.log("EULA: the version \"" + read.version + "\" is not eight digits; ignored");
        return;
    }
    if (!compareEula(read.version)) return;
    // A page may hold any number of sections: each problem is one line with
    // its count, and only the game's languages are stored, the last section
    // of each, so a page writes at most three files.
    if (!read.refused.empty())
        scene.log("EULA: " + read.refused.front() +
                  (read.refused.size() > 1 ? " (and " + std::to_string(read.refused.size() - 1) + " more)" : "") +
                  "; not stored");
    std::map<std::string, const EulaSection*> kept;
    size_t others = 0;
    for (auto& s : read.sections) {
        if (std::find(kStoredLanguages.begin(), kStoredLanguages.end(), s.code) != kStoredLanguages.end()) kept[s.code] = &s;
        else ++others;
    }
    if (others) scene.log("EULA: " + std::to_string(others) + " section" + (others == 1 ? "" : "s") +
                          " in languages the game does not have; not stored");
    for (auto& [code, s] : kept) writeDocument(languageFileName(code, read.version), s->text);
    resetAgreement();
    if (!buildingWebPage_) reloadWebEula();
}

void EulaManager::resetAgreement() {
    // Every owner takes the saved state back first, so only `Agree` changes.
    if (scene.IndependentSave) scene.IndependentSave->load();
    Agree = false;
    if (scene.IndependentSave) scene.IndependentSave->save();
}

std::optional<long> EulaManager::storedVersion() const {
    auto path = files().pathFor(kVersionFile);
    if (!path) return std::nullopt;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(*path, ec)) return std::nullopt;
    auto text = platform::readFile(*path);
    if (!text) return std::nullopt;
    return readVersionText(*text);
}

bool EulaManager::compareEula(const std::string& version) {
    auto path = files().pathFor(kVersionFile);
    std::error_code ec;
    bool present = path && std::filesystem::exists(*path, ec);
    std::optional<long> stored = storedVersion();
    if (!present) {
        scene.log("EULA NOT FOUND");
    } else if (!stored) {
        scene.log("EULA: " + std::string(kVersionFile) + " cannot be read as a version; taken as none");
    } else if (*stored >= std::strtol(version.c_str(), nullptr, 10)) {
        return false;
    }
    writeDocument(kVersionFile, version);
    return true;
}

void EulaManager::copyEulaPreset() {
    auto path = files().pathFor(kPresetResource, Folder::Resources);
    std::optional<std::string> text = path ? platform::readFile(*path) : std::nullopt;
    if (!text) {
        scene.log("EULA: the preset " + std::string(kPresetResource) + " is missing; an empty page is stored");
        text = std::string();
    }
    // A folder that cannot be written still gets the preset's version for this run.
    writeDocument(kDownloadedFile, *text);
    parsePage(std::move(*text));
}

long EulaManager::lookEulaVersion() {
    if (!storedVersion() && !presetTried_) {
        // Once a run: an unwritable folder must not install it on every look.
        presetTried_ = true;
        copyEulaPreset();
    }
    return storedVersion().value_or(0);
}

std::string EulaManager::languageFileName(const std::string& code, const std::string& version) {
    return "Eula-" + code + "-" + version + ".html";
}

// ---- app-wide save ---------------------------------------------------------------

void EulaManager::saveIndependent(nlohmann::ordered_json& savedTable) const {
    savedTable["EulaManager"] = {{"Agree", Agree}, {"finishedGame", finishedGame}};
}

void EulaManager::loadIndependent(const nlohmann::ordered_json& loadedTable) {
    auto record = platform::JsonReader(loadedTable, "appSave")["EulaManager"];
    if (!record.exists()) return;
    if (!record.isObject()) {
        scene.log("EULA: the saved EulaManager record is not an object; the agreement is asked again");
        Agree = false;
        return;
    }
    // A field of the wrong kind is never taken as agreement (the reader logs it).
    Agree = record["Agree"].flag(false);
    finishedGame = record["finishedGame"].flag(false);
}

nlohmann::json EulaManager::probe() const {
    auto v = storedVersion();
    return {{"Agree", Agree},
            {"finishedGame", finishedGame},
            {"storedVersion", v ? nlohmann::json(*v) : nlohmann::json()},
            {"pageShown", page && page->isVisible},
            {"webPageShown", webPage && webPage->isVisible},
            {"webViewFile", webViewFile},
            {"downloading", request_ != 0}};
}

} // namespace Script::Downloader
