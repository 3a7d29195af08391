#pragma once
// The root record `scene`: the game scene's view, the event bus, the
// registry of singletons and the world state. Each subsystem adds its fields.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/Display.h"
#include "platform/EventBus.h"
#include "platform/ProbeKeys.h"
#include "Script/Game/Fields/SceneKind.h"
#include "Script/Game/HUD/DebugSwitches.h"
#include "Script/Tools/Log.h"

namespace Script::Game { class Field; class TitleScreen; class EndingCredit; class HUD; class LoadingScreen; }
namespace Script::Game::Fields { struct MapTable; struct SectionRecord; }
namespace Script::Boid { class LQProximityDatabase; }
namespace Script::Downloader { class EulaManager; class RuntimeAssetManager; }
namespace Script::PlatformSpecific {
class IndependentSave; class SettingManager; class BackButton; class AdsManager; class SearchableAdManager;
class GoogleAnalytic; class AchievementsGN; class IAPPManager;
}

namespace Script {

// The game scene's world state and the registry of singletons. Everything here
// goes back to its start value when the scene is reset.
struct SceneState {
    // Layers made by the game scene (the field, title, HUD and loading screen insert themselves).
    std::shared_ptr<platform::Group> filterScene, behindHUD;
    std::shared_ptr<platform::Rect> backScene, frontScene;

    double deltaTime = 0;   // ms since the previous frame
    double lastTime = 0;    // time stamp of the previous frame, ms since start
    bool isGameLoaded = false;
    std::string map;        // empty: no map yet (the field fills it)
    std::string current;    // start map name (build setting sceneCurrent)
    Game::Fields::SceneKind type = Game::Fields::SceneKind::None; // the kind of the scene played

    // The map now read (written by the map reader at every read): its table,
    // the section entered and its record, the start point and the proximity grid.
    std::shared_ptr<const Game::Fields::MapTable> mapTable;
    std::string section;
    std::shared_ptr<const Game::Fields::SectionRecord> sectionData;
    double startPlayerX = 0, startPlayerY = 0;
    std::shared_ptr<Boid::LQProximityDatabase> db;
    std::string lastMapName;              // the last map entered
    Game::Fields::SceneKind lastMapType = Game::Fields::SceneKind::None;
    bool alreadyEnding = false;           // the ending's return to the world map is not auto-saved

    // What the back key acts on (kept up to date by the interface modules).
    std::string mainScene;  // "title", "main", "pause", or empty
    std::string subScene;   // open title page, or empty
    std::optional<std::string> PopUpScene; // back answer of the open pop-up; nullopt: none open
    bool forbidCloseButton = false; // a pop-up is shown
    bool fromEnding = false; // the credits have rolled: the pause menu is left only by loading a slot
    double usedRuby = 0;      // ruby spending not yet settled into the wallet
    Game::HUDParts::DebugSwitches DEBUG; // the developers' switches, for the run

    // Registry.
    std::shared_ptr<Game::Field> Field;
    std::shared_ptr<Game::TitleScreen> TitleScreen;
    std::shared_ptr<Game::EndingCredit> EndingCredit;
    std::shared_ptr<Game::HUD> HUD;
    std::shared_ptr<Game::LoadingScreen> LoadingScreen;
    std::shared_ptr<Tools::Log> logObject;
    std::shared_ptr<PlatformSpecific::IndependentSave> IndependentSave;
    std::shared_ptr<PlatformSpecific::SettingManager> SettingManager;
    std::shared_ptr<PlatformSpecific::BackButton> BackButton;
    std::shared_ptr<PlatformSpecific::AdsManager> AdsManager;
    std::shared_ptr<PlatformSpecific::SearchableAdManager> SearchableAdManager;
    std::shared_ptr<PlatformSpecific::GoogleAnalytic> GoogleAnalytic;
    std::shared_ptr<PlatformSpecific::AchievementsGN> AchievementsGN;
    std::shared_ptr<PlatformSpecific::IAPPManager> IAPPManager;
    std::shared_ptr<Downloader::EulaManager> EulaManager;
    std::shared_ptr<Downloader::RuntimeAssetManager> RuntimeAssetManager;
};

struct SceneRoot : platform::EventBus, SceneState {
    std::shared_ptr<platform::Group> view; // set by the game scene's create

    // What the probe reports of the world state; subsystems register theirs.
    // A part that can build only the keys a dump asks of it takes them.
    using Probe = std::function<nlohmann::json(const platform::ProbeKeys&)>;
    void addProbe(const std::string& key, std::function<nlohmann::json()> fn);
    void addProbe(const std::string& key, Probe fn);
    nlohmann::json probe() const;
    // One subsystem's part alone (a dump that names it), with only `keys` of it where
    // the part can leave the rest out; none when nothing reports under key.
    std::optional<nlohmann::json> probe(const std::string& key, const platform::ProbeKeys& keys = {}) const;

    // The game-wide log entry: every argument, in order, to the logger's `log`
    // (joined by ", "; nothing is written for a call without arguments).
    void log() {}
    template <class... A>
    void log(Tools::LogFirst first, const A&... rest) {
        logValues(std::vector<std::string>{std::move(first.text), Tools::logText(rest)...}, first.where);
    }
    void logValues(const std::vector<std::string>& parts,
                   const std::optional<platform::SourceLocation>& where = std::nullopt);

    void reset();

private:
    std::vector<std::pair<std::string, Probe>> probes_;
};

extern SceneRoot scene;

} // namespace Script
