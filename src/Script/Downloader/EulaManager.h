#pragma once
// The EULA manager: the licence agreement that the player accepts before the
// game is built. At every start it fetches the EULA page from its endpoint;
// a newer version is stored once per language, its version recorded and the
// agreement cleared, so the agreement page shows again. A preset page among
// the resources is installed at the first start, so agreeing works offline.
// It also carries the app-wide flag that the game has been finished.
//
// Its two pages (the agreement text page and the full-text page) are in
// EulaPages.cpp.
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "Script/PlatformSpecific/BackButton.h"
#include "platform/Audio.h"
#include "platform/Display.h"
#include "platform/ScrollView.h"

namespace Script::Downloader {

class EulaManager : public std::enable_shared_from_this<EulaManager> {
public:
    static constexpr const char* kDownloadedFile = "downloadedEula.html";
    static constexpr const char* kVersionFile = "EulaVersion.txt";
    static constexpr const char* kPresetResource = "Setting/presetEula.txt";
    static constexpr const char* kEndpointPath = "/eula/get_eula.php";
    // The sections stored: the game's languages (the viewer opens "ja" or "en").
    static constexpr std::array<std::string_view, 3> kStoredLanguages{"id", "en", "ja"};

    bool Agree = false;
    bool finishedGame = false;

    EulaManager() = default;
    EulaManager(const EulaManager&) = delete;
    EulaManager& operator=(const EulaManager&) = delete;
    ~EulaManager();

    // Registers the module in the scene, loads the pages' resources and builds
    // the full-text page hidden (which installs the preset at a first start).
    void init();

    // ---- download and version files ----------------------------------------
    // Starts the download; when it ends the page is parsed if it arrived, and
    // onFinish runs exactly once, after a network error too.
    void downloadEula(std::function<void()> onFinish);
    // Reads "downloadedEula.html" and applies it.
    void parseEula();
    // Applies a page (the download's body or the preset) as parseEula does.
    void parsePage(std::string page);
    // True when version (the eight bytes as text) is newer than the stored one,
    // or when no readable version is stored; the newer version is written.
    bool compareEula(const std::string& version);
    // Copies the preset page to "downloadedEula.html" and parses it.
    void copyEulaPreset();
    // The stored version (0 when the file is empty); installs the preset first
    // when no readable version is stored.
    long lookEulaVersion();
    // The stored version without side effects; nullopt when none can be read.
    std::optional<long> storedVersion() const;

    // "Eula-<code>-<version>.html"
    static std::string languageFileName(const std::string& code, const std::string& version);
    // The endpoint of the build settings ("eulaScheme", "eulaHost", "eulaPort");
    // empty (and why, in `problem`) when the settings do not make an address.
    static std::string endpointUrl(std::string* problem = nullptr);

    // ---- app-wide save -------------------------------------------------------
    void saveIndependent(nlohmann::ordered_json& savedTable) const;
    void loadIndependent(const nlohmann::ordered_json& loadedTable);

    // ---- pages (EulaPages.cpp) -------------------------------------------------
    // Builds the agreement page, visible; onAgree runs once when the player
    // accepts. Without it the footer leads back to the title menu.
    void loadEula(std::function<void()> onAgree = nullptr);
    void showEula();
    void hideEula();
    void loadWebEula();
    void loadWebView();
    // The stored full text of the game's language as plain text (the
    // preset's note when the file cannot be read); `file` gets its name.
    std::string fullText(std::string* file = nullptr);
    void showWebEula();
    void hideWebEula();
    void reloadWebEula();
    void tryPlaySound(const std::string& name);
    void clearEula();
    void resize();
    // The footer's action on the agreement page (accept, or back once accepted).
    void acceptFromFooter();
    // Opens the shown language file with the desktop's handler.
    void openInBrowser();

    // The pages, while built.
    std::shared_ptr<platform::Group> page;    // the agreement text page ("EulaPage")
    std::shared_ptr<platform::Group> webPage; // the full-text page ("WebEulaPage")
    std::shared_ptr<platform::ScrollView> webView;
    std::string webViewFile; // the language file the full-text page shows
    std::shared_ptr<platform::Text> link, header, body, webHeader;
    double scrollTop = 0;

    // What the probe shows.
    nlohmann::json probe() const;

private:
    void finishDownload();
    bool writeDocument(const std::string& name, const std::string& text);
    void resetAgreement();
    std::string linkText();
    void buildFooter(platform::Group& parent, const char* words, bool onGlow, bool underline, std::function<void()> act);

    std::function<void()> onFinish_;
    std::function<void()> onAgree_;
    int request_ = 0;
    bool presetTried_ = false;
    bool buildingWebPage_ = false;
    std::map<std::string, platform::AudioPtr> sounds_;
    // The back key on the title's copies of the pages.
    PlatformSpecific::BackButton::Entry eulaBack_, webBack_;
};

} // namespace Script::Downloader
