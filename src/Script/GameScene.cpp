/*
 * Starts the game and drives it frame by frame. GameScene::create sets up the log and the services
 * and asks for the agreement; continueStartUp then takes the standard start, or the runtime one
 * when the assets have to be put in place first. Both lead to the title menu or to gameLoad, which
 * sets isGameLoaded, and until then the full frame callback does nothing. Pausing, resuming and
 * switching loops arrive as scene events, whose handlers add or remove the two frame callbacks
 * kept in Loop.
 */
#include "Script/GameScene.h"

#include "Script/Downloader/EulaManager.h"
#include "Script/Downloader/RuntimeAssetManager.h"
#include "Script/Game/DocumentsNotice.h"
#include "Script/Game/Field.h"
#include "Script/Game/HUD.h"
#include "Script/Game/HUD/AreaName.h"
#include "Script/Game/HUD/PlayerHUD.h"
#include "Script/Game/HUD/Actions.h"
#include "Script/Game/HUD/Actions/SummonButton.h"
#include "Script/Game/LoadingScreen.h"
#include "Script/Game/EndingCredit.h"
#include "Script/Game/TitleScreen.h"
#include "Script/Globals.h"
#include "Script/PlatformSpecific/AchievementsGN.h"
#include "Script/PlatformSpecific/AdsManager.h"
#include "Script/PlatformSpecific/BackButton.h"
#include "Script/PlatformSpecific/GoogleAnalytic.h"
#include "Script/PlatformSpecific/IAPPManager.h"
#include "Script/PlatformSpecific/IndependentSave.h"
#include "Script/PlatformSpecific/SearchableAdManager.h"
#include "Script/PlatformSpecific/SettingManager.h"
#include "Script/Scene.h"
#include "Script/SplashScreen.h"
#include "Script/Tools/Log.h"
#include "Script/Tools/Utils.h"
#include "Setting/NetworkSetting.h"
#include "Text/NewGameState.h"
#include "platform/Analytics.h"
#include "platform/Clock.h"
#include "platform/Device.h"
#include "platform/Files.h"
#include "platform/JsonReader.h"
#include "platform/Log.h"
#include "platform/Renderer.h"
#include "platform/Timers.h"

namespace Script {

namespace {

using namespace platform;

// The module's own state: the two frame callbacks and what the loop has done.
struct Loop {
    int full = 0;       // id of the full frame callback, 0 when removed
    int cloud = 0;      // id of the cloud-only callback
    int resizeId = 0;
    int systemId = 0;
    // True between a suspend that paused the game and the resume that answers it.
    bool pausedBySuspend = false;
    // Event name and listener id, kept so that a second registration can take the first one out.
    std::vector<std::pair<std::string, int>> sceneListeners;
    PlatformSpecific::BackButton::Entry back; // the game's handler, under every screen
};
Loop& loop() {
    static Loop l;
    return l;
}

// The id doubles as the flag: a call while the callback is in place adds nothing, so the world is
// not stepped twice a frame.
void addFull() {
    if (!loop().full) loop().full = runtime().addEnterFrame(GameScene::enterFrame);
}
void removeFull() {
    if (loop().full) runtime().removeEnterFrame(loop().full);
    loop().full = 0;
}
void addCloud() {
    if (!loop().cloud) loop().cloud = runtime().addEnterFrame(GameScene::cloudEnterFrame);
}
void removeCloud() {
    if (loop().cloud) runtime().removeEnterFrame(loop().cloud);
    loop().cloud = 0;
}
// Makes the next delta count from now. Without it the first frame after a ten second pause would
// hand the field one step of some 10000 ms.
void resetClock() {
    scene.deltaTime = 0;
    scene.lastTime = frameClock().nowMs();
}

// Removes what an earlier call registered before adding again, or one event would run its handler
// twice.
void registerSceneListeners() {
    auto& l = loop();
    for (auto& [n, id] : l.sceneListeners) scene.removeEventListener(n, id);
    l.sceneListeners.clear();
    auto add = [&](const std::string& n, EventBus::Listener fn) { l.sceneListeners.emplace_back(n, scene.addEventListener(n, std::move(fn))); };
    add("pause", [](nlohmann::json& e) { GameScene::onPause(e.value("isPartial", false)); });
    add("resume", [](nlohmann::json& e) {
        GameScene::onResume(e.value("isPartial", false), e.value("isExcDunMan", false));
    });
    add("switchEnterFrame", [](nlohmann::json& e) {
        auto it = e.find("mode");
        // Anything but a boolean true, a missing mode included, selects the cloud-only loop.
        GameScene::onSwitchEnterFrame(it != e.end() && it->is_boolean() && it->get<bool>());
    });
    add("startGame", [](nlohmann::json&) { GameScene::startGame(); });
    // Scenario tooling: a New Game from an input timeline, whatever is in play.
    add("debugNewGame", [](nlohmann::json&) { Tools::Utils::runCoroutine([] { GameScene::gameLoad("new-game"); }); });
}

// Full screen is the content area; in immersive mode the whole physical screen.
void fitFullScreen(Rect& r) {
    double cw = renderer().contentWidth(), ch = renderer().contentHeight();
    double w = cw, h = ch;
    if (immersiveMode) {
        // The offset is in screen pixels and the scale is pixels per content unit, so the division
        // brings the margin into content units. With a content width of 320, an offset of 40 and a
        // scale of 2, the width becomes 320 + 2 * 40 / 2 = 360.
        Point o = renderer().offset();
        double s = renderer().scale();
        w = cw + 2 * o.x / s;
        h = ch + 2 * o.y / s;
    }
    // The centre stays that of the content area, so the extra size is shared evenly by opposite
    // sides.
    r.x = cw / 2;
    r.y = ch / 2;
    r.setSize(w, h);
}

// A full-screen cover rectangle at alpha 0, drawn a little larger than the screen.
std::shared_ptr<Rect> newCover(const char* name, Color fill) {
    // The 1 by 1 size is only a start value; fitFullScreen below sets the real one.
    auto r = newRect(nullptr, 0, 0, 1, 1);
    r->name = name;
    r->fill = fill;
    r->alpha = 0;
    // A width of 320 is drawn as 323.2, which is 1.6 beyond each side.
    r->xScale = r->yScale = 1.01;
    fitFullScreen(*r);
    return r;
}

// The layers are made without a parent. The caller inserts them into the view, since their order
// among the title, the HUD and the loading page matters.
void createLayers() {
    scene.backScene = newCover("backScene", Color::rgb(1, 1, 1, 1));
    scene.filterScene = newGroup();
    scene.filterScene->name = "filterScene";
    scene.behindHUD = newGroup();
    scene.behindHUD->name = "behindHUD";
    scene.frontScene = newCover("frontScene", Color::rgb(0, 0, 0, 1));
}

// Chooses the start map: the one the settings give if the map tables know it, otherwise the one in
// the file record. The scene's current and type are changed together, because a map is looked up
// by both.
void setFromBuildSettings() {
    scene.map.clear();
    scene.current = ::Text::NewGameState::text("sceneCurrent");
    const std::string typeName = ::Text::NewGameState::text("sceneType");
    scene.type = Game::Fields::sceneKindFromName(typeName);
    auto& maps = Game::Fields::MapTables::instance();
    if (maps.exists(typeName, scene.current)) return;
    // A start map that is not there would leave a black screen: the build's own start map instead.
    const auto& file = ::Text::NewGameState::fileRecord();
    // Gives an empty string when the key is absent or not a string, and that then has to pass the
    // same check as a real name.
    auto own = [&](const char* key) {
        auto it = file.find(key);
        return it != file.end() && it->is_string() ? it->get<std::string>() : std::string();
    };
    std::string name = own("sceneCurrent"), type = own("sceneType");
    // With neither map known, scene.current and scene.type keep the values set above and only the
    // warning is left.
    if (!maps.exists(type, name)) {
        platform::log().once(LogLevel::Warning, "start-map", "The start map \"" + platform::clipped(scene.current) + "\" (" +
                             platform::clipped(typeName) + ") does not exist, nor does the build's own");
        return;
    }
    platform::log().once(LogLevel::Warning, "start-map", "The start map \"" + platform::clipped(scene.current) + "\" (" +
                         platform::clipped(typeName) + ") does not exist; starting on the build's own, \"" + name + "\" (" + type + ")");
    scene.current = name;
    scene.type = Game::Fields::sceneKindFromName(type);
}

// What --dump shows of the game scene.
void addProbes() {
    // The probes read the scene when they are asked, not now, so they can be added before the
    // parts exist. Those that look into a part check its pointer first.
    scene.addProbe("isGameLoaded", [] { return scene.isGameLoaded; });
    scene.addProbe("deltaTime", [] { return scene.deltaTime; });
    scene.addProbe("lastTime", [] { return scene.lastTime; });
    scene.addProbe("map", [] { return scene.map.empty() ? nlohmann::json() : nlohmann::json(scene.map); });
    scene.addProbe("current", [] { return scene.current; });
    scene.addProbe("type", [] { return Game::Fields::sceneKindName(scene.type); });
    scene.addProbe("mainScene", [] { return scene.mainScene; });
    scene.addProbe("subScene", [] { return scene.subScene; });
    scene.addProbe("PopUpScene", [] { return scene.PopUpScene ? nlohmann::json(*scene.PopUpScene) : nlohmann::json(); });
    scene.addProbe("LOAD_FOLDER", [] { return LOAD_FOLDER; });
    scene.addProbe("layers", [] {
        nlohmann::json names = nlohmann::json::array();
        if (scene.view)
            for (auto& c : scene.view->children()) names.push_back(c->name);
        return names;
    });
    scene.addProbe("frameLoop", [] {
        // Full and cloud-only are told apart here because the cloud callback can stay registered
        // beside the full one; see isCloudOnly.
        return nlohmann::json{{"running", GameScene::isLoopRunning()},
                              {"cloudOnly", GameScene::isCloudOnly()},
                              {"fieldSteps", scene.Field ? scene.Field->frameSteps : 0},
                              {"hudSteps", scene.HUD ? scene.HUD->frameSteps : 0}};
    });
    scene.addProbe("EulaManager", [] {
        return scene.EulaManager ? scene.EulaManager->probe() : nlohmann::json();
    });
    scene.addProbe("IAPPManager", [] {
        if (!scene.IAPPManager) return nlohmann::json();
        return nlohmann::json{{"ruby", scene.IAPPManager->ruby}, {"usedRuby", scene.usedRuby}, {"shown", scene.IAPPManager->shownRuby()}};
    });
    scene.addProbe("AchievementsGN", [] { return scene.AchievementsGN ? scene.AchievementsGN->probe() : nlohmann::json(); });
    scene.addProbe("RuntimeAssetManager", [] {
        return scene.RuntimeAssetManager ? scene.RuntimeAssetManager->probe() : nlohmann::json();
    });
    scene.addProbe("GoogleAnalytic", [] {
        const auto& a = platform::analytics();
        return nlohmann::json{{"on", scene.GoogleAnalytic && scene.GoogleAnalytic->isOn()},
                              {"sent", a.sent()}, {"inFlight", a.inFlight()}, {"dropped", a.dropped()}};
    });
    scene.addProbe("TitleScreen", [] { return scene.TitleScreen ? scene.TitleScreen->probe() : nlohmann::json(); });
    scene.addProbe("EndingCredit", [] { return scene.EndingCredit ? scene.EndingCredit->probe() : nlohmann::json(); });
    // The ending's two marks: its arrival is not saved; the pause menu is left only by a load.
    scene.addProbe("alreadyEnding", [] { return nlohmann::json(scene.alreadyEnding); });
    scene.addProbe("fromEnding", [] { return nlohmann::json(scene.fromEnding); });
    scene.addProbe("SettingManager", [] {
        if (!scene.SettingManager) return nlohmann::json();
        nlohmann::ordered_json r;
        scene.SettingManager->saveIndependent(r);
        // saveIndependent fills an ordered_json while a probe returns the plain json type, so the
        // value goes through text to change type.
        return nlohmann::json::parse(r["SettingManager"].dump());
    });
    scene.addProbe("LoadingScreen", [] {
        if (!scene.LoadingScreen) return nlohmann::json();
        return nlohmann::json{{"shown", scene.LoadingScreen->isShown()}, {"icon", scene.LoadingScreen->iconName()}};
    });
}

// The world build, once the agreement is there.
void continueStartUp() {
    // The asset folder is switched before runtimeCreate, so that whatever it loads is already
    // looked for in the documents folder.
    if (::Text::NewGameState::flag("useRuntimeAsset")) {
        LOAD_FOLDER = files().folder(Folder::Documents).string();
        files().setAssetFolder(files().folder(Folder::Documents));
        GameScene::runtimeCreate();
        // standardCreate registers these itself; this branch does not run it, so they are added
        // here.
        registerSceneListeners();
        return;
    }
    LOAD_FOLDER = files().folder(Folder::Resources).string();
    Downloader::RuntimeAssetManager::deleteAllUnnecessaryFiles(true, true, true, true);
    GameScene::standardCreate();
}

} // namespace

GameScene::GameScene() {
    // Present from the start; it does nothing until the game is loaded.
    addFull();
    // Resizing is followed only in immersive mode, where the covers depend on the physical screen.
    // The id check keeps it to one listener.
    if (immersiveMode && !loop().resizeId) loop().resizeId = runtime().addResizeListener(GameScene::resize);
}

// Takes the runtime's callbacks out before Loop is reset, as the reset loses their ids. With the
// ids back at 0, a scene made later can register again.
GameScene::~GameScene() {
    removeFull();
    removeCloud();
    if (loop().resizeId) runtime().removeResizeListener(loop().resizeId);
    if (loop().systemId) runtime().removeSystemListener(loop().systemId);
    loop() = Loop{};
}

// Nothing of the game world is built here: the services come first, and the world waits for the
// agreement in the last step, which hands over to continueStartUp.
void GameScene::create(Group& view) {
    using namespace PlatformSpecific;
    // 1.
    scene.view = std::static_pointer_cast<Group>(view.shared_from_this());
    view.name = kName;
    addProbes();
    // 2.
    initLog();
    // 3.
    SettingManager::get()->init();
    scene.IAPPManager = std::make_shared<IAPPManager>();
    scene.IAPPManager->init();
    scene.AchievementsGN = std::make_shared<AchievementsGN>();
    scene.AdsManager = std::make_shared<AdsManager>();
    scene.AdsManager->init();
    scene.SearchableAdManager = std::make_shared<SearchableAdManager>();
    scene.SearchableAdManager->init();
    scene.GoogleAnalytic = std::make_shared<GoogleAnalytic>();
    scene.GoogleAnalytic->init();
    // 4.
    IndependentSave::get()->init();
    scene.EulaManager = std::make_shared<Downloader::EulaManager>();
    scene.EulaManager->init();
    scene.IndependentSave->load();
    // In the language just loaded, before the agreement or the game.
    if (!files().documentsWritable()) Game::showDocumentsNotice();
    BackButton::get()->init();
    // Pushed once: a further call of create finds the entry set and leaves it.
    if (!loop().back) loop().back = BackButton::get()->push("game", GameScene::onBackButton);
    // On the phone the system stops the frame loop while the app is in the
    // background; the desktop runner keeps ticking, so the world is paused
    // here and resumed with a fresh frame clock.
    if (!loop().systemId)
        loop().systemId = runtime().addSystemListener([](const SystemEvent& e) {
            // Only a loaded game whose full loop runs is paused. If the pause menu has already
            // stopped the loop, full is 0 and the mark stays false, so coming back to the
            // foreground does not resume a game the player had paused.
            if (e.type == "applicationSuspend" && loop().full && scene.isGameLoaded) {
                loop().pausedBySuspend = true;
                scene.dispatchEvent("pause");
            } else if (e.type == "applicationResume" && loop().pausedBySuspend) {
                loop().pausedBySuspend = false;
                scene.dispatchEvent("resume");
            }
        });
    // 5.
    scene.dispatchEvent("logScreenName", {{"screenName", "Game Start"}});
    // 6.
    scene.EulaManager->downloadEula([] {
        // Without agreement the start stops here; continueStartUp is handed to loadEula as the
        // step that follows.
        if (!scene.EulaManager->Agree) {
            scene.EulaManager->loadEula(continueStartUp);
            return;
        }
        // Set ahead of the start picture. continueStartUp sets it again, and to the documents
        // folder when runtime assets are used.
        LOAD_FOLDER = files().folder(Folder::Resources).string();
        Game::LoadingScreen::showStartPicture();
        // The timer lets this call return first, which gives the picture a chance to be drawn
        // before the build occupies the thread.
        timers().performWithDelay(1, [](const TimerEvent&) {
            Game::LoadingScreen::hideStartPicture();
            continueStartUp();
        });
    });
}

// Empties the field only; the frame callbacks stay until the destructor removes them.
void GameScene::destroy() {
    if (scene.Field) scene.Field->removeAll();
}

void GameScene::initLog() {
    std::string dbName = Setting::NetworkSetting::errorLogDBFileName();
    std::shared_ptr<Tools::LogDatabase> db;
    std::string error;
    auto path = files().pathFor(dbName);
    // No path means the name was refused, so no open is tried and error gets its own text for the
    // warning below.
    if (path) db = Tools::LogDatabase::open(*path, error);
    else error = "the file name leaves the documents folder";
    auto logger = std::make_shared<Tools::Log>();
    if (!db) {
        // The files still roll; only the index is not kept across runs.
        platform::log().warning("Log index database " + dbName + " cannot be opened (" + error +
                                "); logging continues with an index kept in memory");
        db = Tools::LogDatabase::openInMemory();
    }
    // The database and address are set before the logger is attached, because platform log lines
    // can reach it from then on.
    logger->set(db, Setting::NetworkSetting::errorLogEmailAddress());
    scene.logObject = logger;
    logger->attachToPlatformLog();
    // The logger is looked up at the time of the error, not captured; with none set the answer is
    // false.
    runtime().setUnhandledErrorHandler([](const std::string& message) {
        return scene.logObject && scene.logObject->onUnhandledError(message);
    });
}

void GameScene::standardCreate() {
    // 1.
    if (scene.AchievementsGN) scene.AchievementsGN->init();
    // 2.
    resetClock();
    // Keeps enterFrame from stepping a world that is only half built; gameLoad sets it at its end.
    scene.isGameLoaded = false;
    // 3.
    registerSceneListeners();
    // 4.
    createLayers();
    // 5.
    Game::Field::load();
    // 6.
    scene.view->insert(scene.filterScene);
    scene.view->insert(scene.backScene);
    scene.view->insert(scene.behindHUD);
    // 7.
    auto title = Game::TitleScreen::load();
    auto hud = Game::HUD::load();
    auto loading = Game::LoadingScreen::load();
    scene.view->insert(loading);
    scene.LoadingScreen = loading;
    // Inserted last, so that the black cover lies over the loading page as well as the field and
    // the HUD.
    scene.view->insert(scene.frontScene);
    // 8.
    setFromBuildSettings();
    // 9.
    hud->initialize();
    title->initialize();
    loading->initialize();
    // 10.
    std::string mode = ::Text::NewGameState::text("gameMode", "menu");
    // The menu leaves isGameLoaded false, so the world stands still behind the title until a game
    // is loaded.
    if (mode == "menu") {
        title->titleScreenBGM.reset();
        scene.dispatchEvent("displayHUD", {{"mode", "hide"}});
        title->showTitleMenu();
    } else {
        // Shown before the coroutine starts, so the page already covers the screen while gameLoad
        // works.
        loading->show(scene.current, scene.type);
        // gameLoad can wait for a signal, which needs a coroutine. The mode is captured by value
        // because the coroutine can outlive this function.
        Tools::Utils::runCoroutine([mode] { gameLoad(mode); });
    }
}

// Brings up only the title and the loading page at first. The layers, the field and the HUD follow
// in onFinished, once the assets are there.
void GameScene::runtimeCreate() {
    auto title = Game::TitleScreen::load();
    auto loading = Game::LoadingScreen::load();
    scene.view->insert(loading);
    scene.LoadingScreen = loading;
    PlatformSpecific::BackButton::get()->init();
    // Without an assetAction this is null, and the asset tooling below is passed over.
    const auto& action = ::Text::NewGameState::get().value("assetAction", nlohmann::ordered_json());
    if (action.is_object() && action.contains("currentVersion")) {
        platform::log().info("HANDLING ASSET...");
        platform::JsonReader<nlohmann::ordered_json> in(action, "assetAction");
        // A version may be a number or text. dump turns the number 3 into 3, but would leave the
        // quotes around a text, so text is read through the reader.
        const std::string current = in["currentVersion"].isNumber() ? action["currentVersion"].dump() : in["currentVersion"].text();
        const std::string previous = in["previousVersion"].isNumber() ? action["previousVersion"].dump() : in["previousVersion"].text();
        // A version whose list is among the resources makes its package folder; otherwise its list is made.
        if (Downloader::RuntimeAssetManager::doesAssetListExist(current))
            Downloader::RuntimeAssetManager::generateAssetFolder(current, previous);
        else
            Downloader::RuntimeAssetManager::generateAssetList(current);
        platform::log().info("GAME STOPPED");
        // An asset action is a run of its own: neither the title nor the asset manager is started
        // after it.
        return;
    }
    if (scene.AchievementsGN) scene.AchievementsGN->init();
    title->initialize();
    loading->initialize();
    title->showWithoutLoadGameScene();
    loading->showWithoutLoadGameScene();
    scene.RuntimeAssetManager = std::make_shared<Downloader::RuntimeAssetManager>();
    // With the assets in place the world is built behind the title, as a
    // standard start builds it, and the build's game mode goes on from there.
    scene.RuntimeAssetManager->onFinished = [] {
        startGame();
        std::string mode = ::Text::NewGameState::text("gameMode", "menu");
        if (mode == "menu") {
            scene.dispatchEvent("displayHUD", {{"mode", "hide"}});
            if (scene.TitleScreen) scene.TitleScreen->showTitleMenu();
            return;
        }
        // The title menu makes way for the loading page here, since the mode goes straight into
        // play.
        if (scene.TitleScreen) scene.TitleScreen->hideTitleMenu(true);
        if (scene.LoadingScreen) scene.LoadingScreen->show(scene.current, scene.type);
        Tools::Utils::runCoroutine([mode] { gameLoad(mode); });
    };
    // Comes after onFinished is set, so the handler is in place however soon the manager is done.
    scene.RuntimeAssetManager->init();
}

// The world half of standardCreate, for a title and loading page that exist already. It registers
// no scene listeners and initializes neither page.
void GameScene::startGameWithoutShow() {
    scene.log("GameScene:startGame begin");
    resetClock();
    scene.isGameLoaded = false;
    createLayers();
    Game::Field::load();
    scene.view->insert(scene.filterScene);
    scene.view->insert(scene.backScene);
    scene.view->insert(scene.behindHUD);
    // The title may have entered the view before the layers just added, so it is inserted again at
    // its place above them; the loading page likewise below.
    if (scene.TitleScreen) scene.view->insert(scene.TitleScreen);
    auto hud = Game::HUD::load();
    if (scene.LoadingScreen) scene.view->insert(scene.LoadingScreen);
    scene.view->insert(scene.frontScene);
    setFromBuildSettings();
    hud->initialize();
}

void GameScene::startGame() {
    startGameWithoutShow();
    if (scene.Field && scene.Field->Camera) scene.Field->Camera->cancelFadeInTransition();
    scene.log("GameScene:startGame end");
}

// Must run in a coroutine for new-game, which waits. A mode other than default or new-game starts
// no field and only marks the game as loaded.
void GameScene::gameLoad(const std::string& mode) {
    scene.log("gameLoad, Mode", mode);
    if (mode == "default") {
        if (scene.Field) scene.Field->newGame(scene.current, scene.type);
        if (scene.LoadingScreen) scene.LoadingScreen->hide();
        // A start straight on a map (development, scenarios) runs the field from its first frame, through the draw.
        scene.dispatchEvent("switchEnterFrame", {{"mode", true}});
        if (scene.TitleScreen) {
            scene.TitleScreen->hide();
            scene.TitleScreen->clearTitleScreen();
        }
    } else if (mode == "new-game") {
        if (scene.Field) scene.Field->newGame();
        // Suspends this coroutine until the field's new game is ready. The loading page stays up
        // meanwhile, and is taken away before the title.
        Tools::Utils::waitSignal("new-game-finished");
        if (scene.LoadingScreen) scene.LoadingScreen->hide();
        if (scene.TitleScreen) scene.TitleScreen->hide();
    }
    scene.isGameLoaded = true;
}

// One step of the world. With lastTime 5000 and an event at 5016 the delta is 16, and it is
// written into the event so that the field and the HUD work with the same value. The field goes
// first, so the HUD sees this frame's state.
void GameScene::enterFrame(FrameEvent& event) {
    if (!scene.view || !scene.isGameLoaded) return;
    scene.deltaTime = event.time - scene.lastTime;
    scene.lastTime = event.time;
    event.deltaTime = scene.deltaTime;
    if (scene.Field) scene.Field->enterFrame(event);
    if (scene.HUD) scene.HUD->enterFrame(event);
}

// Leaves deltaTime and lastTime alone; onSwitchEnterFrame resets the clock when the full loop
// takes over again.
void GameScene::cloudEnterFrame(FrameEvent&) {
    if (scene.Field) scene.Field->cloudEnterFrame();
}

void GameScene::resize() {
    // The system bars' mode is applied again on each resize, before the covers are measured.
    device().setAndroidSystemUiVisibility(androidSystemUiMode(device().info.platformVersion));
    if (scene.backScene) fitFullScreen(*scene.backScene);
    if (scene.frontScene) fitFullScreen(*scene.frontScene);
    if (scene.HUD) scene.HUD->resize();
    if (scene.LoadingScreen) scene.LoadingScreen->resize();
    if (scene.TitleScreen) scene.TitleScreen->resize();
    if (scene.Field && scene.Field->Camera) scene.Field->Camera->resize();
}

std::string GameScene::onBackButton() {
    auto& back = *PlatformSpecific::BackButton::get();
    // The pause menu (its close button is not part of the game yet).
    using Game::Fields::SceneKind;
    // In the pause menu the key is answered and nothing else happens. An event scene passes this
    // line but is turned away below.
    if (scene.mainScene == "pause" && scene.type != SceneKind::Event) return "pause";
    // In default mode the key also counts as in game before mainScene is main, but only while
    // back.flag is unset, and this function sets it further down.
    bool inGame = scene.mainScene == "main" || (::Text::NewGameState::text("gameMode") == "default" && !back.flag);
    // A cover that does not exist counts as clear. A front cover at alpha 0.3, halfway through a
    // fade, makes the key do nothing.
    bool noFade = (!scene.backScene || scene.backScene->alpha == 0) && (!scene.frontScene || scene.frontScene->alpha == 0);
    if (!inGame || scene.type == SceneKind::Event || !noFade) return "";
    bool acted = false;
    if (scene.HUD && scene.HUD->PlayerHUD && scene.HUD->PlayerHUD->isVisible) {
        // The world is stopped before the menu is asked for, so the menu opens over a still scene.
        scene.dispatchEvent("pause");
        scene.dispatchEvent("displayPauseMenu");
        if (scene.HUD->Actions && scene.HUD->Actions->summonBtn) scene.HUD->Actions->summonBtn->hideSummon();
        acted = true;
    }
    // Set even when the player HUD is hidden and the answer is empty.
    back.flag = true;
    return acted ? "game" : "";
}

// Without the full callback neither the field nor the HUD is stepped. A cloud-only callback is
// left in place.
void GameScene::onPause(bool isPartial) {
    removeFull();
    if (scene.Field) scene.Field->pause(isPartial);
    if (scene.HUD) scene.HUD->AreaName->pause();
}

void GameScene::onResume(bool isPartial, bool isExcDunMan) {
    // Reset before the callback returns, so that the time spent paused is not in the first delta.
    resetClock();
    addFull();
    if (scene.Field) scene.Field->resume(isPartial, isExcDunMan);
    if (scene.HUD) scene.HUD->AreaName->resume();
}

// Both callbacks are removed first, so exactly one of them is registered afterwards, whatever ran
// before.
void GameScene::onSwitchEnterFrame(bool mode) {
    removeFull();
    removeCloud();
    resetClock();
    if (mode) addFull();
    else addCloud();
}

bool GameScene::isLoopRunning() { return loop().full != 0; }
// onResume adds the full callback without removing the cloud one, so both can be registered; that
// does not count as cloud-only.
bool GameScene::isCloudOnly() { return loop().cloud != 0 && loop().full == 0; }

} // namespace Script
