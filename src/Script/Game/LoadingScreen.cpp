/*
 * Builds the loading screen and drives it through a map load, a download or the start-up picture.
 * In a map load show() puts it up, hides the HUD and switches the enter-frame work off; the
 * reading steps then move the bar and release the waiting reader; finishLoading() runs the
 * caller's listener and ends in hide(), which switches HUD and enter-frame back according to the
 * scene's kind. Progress has no field of its own: it is the bar's xScale, which barPercent() reads
 * back.
 */
#include "Script/Game/LoadingScreen.h"

#include <cmath>

#include "Script/Game/Field.h"
#include "Script/Globals.h"
#include "Script/PlatformSpecific/AdsManager.h"
#include "Script/Scene.h"
#include "Script/Tools/Utils.h"
#include "Text/Dictionary.h"
#include "Text/TownList.h"
#include "platform/Log.h"
#include "platform/Renderer.h"
#include "platform/Timers.h"

namespace Script::Game {

namespace {
std::string words(const std::string& key) { return ::Text::D().words(key); }
} // namespace

// Returns the registered screen if there is one. A new screen is not registered here, so a second
// call before the caller sets scene.LoadingScreen would build another.
std::shared_ptr<LoadingScreen> LoadingScreen::load() {
    if (scene.LoadingScreen) return scene.LoadingScreen;
    auto l = std::make_shared<LoadingScreen>();
    l->name = kName;
    l->initialize();
    return l;
}

void LoadingScreen::showStartPicture() {
    auto ls = load();
    if (scene.view && ls->parent() != scene.view.get()) scene.view->insert(ls);
    scene.LoadingScreen = ls;
    ls->createIcon("shammas");
    ls->showWithoutLoadGameScene();
}

void LoadingScreen::hideStartPicture() {
    if (!scene.LoadingScreen) return;
    // Only the visibility changes, not a call to hide(): showWithoutLoadGameScene() left the HUD
    // and enter-frame alone, so there is nothing to switch back.
    scene.LoadingScreen->isVisible = false;
    scene.LoadingScreen->removeIcon();
}

void LoadingScreen::initialize() {
    if (hasInit_) return;
    hasInit_ = true;
    using namespace platform;
    // resize() puts the group's origin at the middle of the content area, so the positions below
    // count from there. With a content width of 480 the bar is 432 wide and starts at -216.
    const double cw = renderer().contentWidth(), ch = renderer().contentHeight();
    barFrame_ = newImage(this, "Title/bar-template.png", cw * 0.9, 15);
    barFrame_->name = "bar-template";
    barFrame_->y = ch * 0.4;
    barFill_ = newRect(this, -cw * 0.45, ch * 0.4, cw * 0.9, 15);
    barFill_->name = "bar";
    // Anchored at its left edge, so a growing xScale extends the bar to the right only.
    barFill_->anchorX = 0;
    barFill_->fill = Color::rgb(0.86, 0.69, 0.45, 1);
    barFill_->alpha = 0.6;
    barFill_->xScale = 0.0001;
    text_ = newText(this, "", -cw * 0.44, ch * 0.4, Tools::Utils::getFontName("Humanist521BT-Bold"), 14);
    text_->anchorX = 0;
    text_->fill = Color::rgb(0.22, 0.16, 0.145, 1);
    resize();
    isVisible = false;
}

void LoadingScreen::resize() {
    using namespace platform;
    x = renderer().contentWidth() / 2;
    y = renderer().contentHeight() / 2;
    if (immersiveMode) y -= renderer().offset().y / renderer().scale();
}

void LoadingScreen::createIcon(const std::string& iconName) {
    // The argument must not be a reference to iconName_, because removeIcon() clears that member
    // before the name is used; show() passes a local copy.
    removeIcon();
    iconName_ = iconName;
    picture_ = platform::newImage(nullptr, "Image/Loading/" + iconName + ".png", 568, 360);
    picture_->name = iconName;
    picture_->xScale = picture_->yScale = 1.05;
    picture_->onTouch = [](platform::TouchEvent&) { return true; }; // nothing reaches the game below
    // Index 0 places the picture beneath the bar and the text, which were added earlier by
    // initialize().
    insert(0, picture_);
}

void LoadingScreen::removeIcon() {
    if (picture_) picture_->removeSelf();
    picture_.reset();
    iconName_.clear();
}

void LoadingScreen::show(const std::string& mapName, Fields::SceneKind type, bool iconIsVisible) {
    using Fields::SceneKind;
    // An empty map name keeps the current picture.
    if (!mapName.empty()) {
        // Place rows name the pictures of towns and battle maps; without one a battle shows the desert.
        std::string icon = "dulshara";
        if (type == SceneKind::City || type == SceneKind::Battle) {
            const ::Text::PlaceRow* row = ::Text::TownList::instance().row(mapName);
            // The row's own picture name wins. Without it a battle takes "desert" and a city keeps
            // the present icon name; the other kinds never get here and use "dulshara".
            icon = row && row->onLoadingName ? *row->onLoadingName : type == SceneKind::Battle ? "desert" : iconName_;
        }
        createIcon(icon);
    }
    if (picture_) picture_->isVisible = iconIsVisible;
    isVisible = true;
    scene.dispatchEvent("displayHUD", {{"mode", "hide"}});
    scene.dispatchEvent("switchEnterFrame", {{"mode", false}});
    if (scene.backScene) scene.backScene->alpha = 0;
    if (scene.Field && scene.Field->Camera) scene.Field->Camera->cancelFadeInTransition();
    text_->text = words("loading");
}

// Leaves the HUD, the enter-frame work and the picture as they are, unlike show().
void LoadingScreen::showWithoutLoadGameScene() {
    isVisible = true;
    text_->text = words("loading");
    updateLoadingBar(21);
}

void LoadingScreen::hide() {
    if (scene.AdsManager) scene.AdsManager->hide();
    isVisible = false;
    using Fields::SceneKind;
    std::string mode = scene.type == SceneKind::Places                                   ? "places"
                       : scene.type == SceneKind::Event || scene.type == SceneKind::Battle ? "hide"
                                                                                          : "default";
    // Undoes the "hide" sent by show(), except that events and battles keep the HUD hidden.
    scene.dispatchEvent("displayHUD", {{"mode", mode}});
    // A hero drawing his weapon on arrival holds the field until the draw ends.
    const bool drawing = scene.type == SceneKind::Battle && scene.Field && scene.Field->Player &&
                         scene.Field->Player->isHoldingForDraw();
    if (!drawing) scene.dispatchEvent("switchEnterFrame", {{"mode", true}});
    updateLoadingBar(0.01);
}

// Turns percent into scale, so 21 gives 0.21. There is no upper limit: 150 would draw the bar half
// as long again as its frame.
void LoadingScreen::updateLoadingBar(double percent) {
    double s = percent / 100;
    barFill_->xScale = s > 0.0001 ? s : 0.0001; // a zero scale cannot be inverted
}

void LoadingScreen::step(double percent, const std::string& mode, const char* signal, bool setText) {
    // "add" starts from the bar as drawn. After hide() that is 0.01 rather than 0, so adding 10
    // gives 10.01.
    double value = mode == "add" ? barPercent() + percent : percent;
    updateLoadingBar(value);
    steps.push_back({percent, barPercent()});
    if (setText) text_->text = ::Text::D().longOf("LoadingScreen3", words("loading"), std::ceil(percent));
    // The timer fires after this method has returned, so the lambda keeps its own copy of the
    // name.
    std::string name = signal;
    // A release with no reader waiting is lost, as signals are not remembered.
    platform::timers().performWithDelay(1, [name](const platform::TimerEvent&) { Tools::Utils::checkSignal(name); });
}

void LoadingScreen::updateReadMap(double percent, const std::string& mode) { step(percent, mode, "read-map", true); }

void LoadingScreen::updateReadPlace(double percent, const std::string& mode) { step(percent, mode, "read-place", false); }

void LoadingScreen::finishLoading(std::function<void()> finishListener) {
    // On a hidden screen the listener is neither stored nor run, and the counter stays put.
    if (!isVisible) return;
    finishListener_ = std::move(finishListener);
    // Runs 1, 2, 3, 1 and so on. It advances for every kind of scene, while the advert below also
    // needs a City, so a battle load landing on 3 uses up that turn.
    interstitialCounter = interstitialCounter % 3 + 1;
    scene.log("Finish Loading");
    auto finish = [this] {
        // The listener is moved out before it runs, so one that sets a new finishListener_ does
        // not have it wiped afterwards. hide() follows it and therefore acts on the scene type the
        // listener leaves behind.
        auto fn = std::move(finishListener_);
        finishListener_ = nullptr;
        if (fn) fn();
        hide();
    };
    if (scene.AdsManager && scene.AdsManager->isVisible && scene.type == Fields::SceneKind::City && interstitialCounter == 3) {
        // The flag is shared between copies of the callback, so if the advert reports more than
        // once only the first report finishes the load.
        auto done = std::make_shared<bool>(false);
        scene.AdsManager->show("interstitial", [finish, done](const nlohmann::json&) {
            if (*done) return;
            *done = true;
            finish();
        });
        return;
    }
    finish();
}

void LoadingScreen::setLoadingBarColor(const platform::Color& color) {
    if (barFill_) barFill_->fill = color;
}

void LoadingScreen::updateDownloadAsset(double percent, int currentFile, int totalFile) {
    updateLoadingBar(percent);
    // Rounds down, so 99.6 reads as 99 and 100 appears only when it is reached.
    text_->text = ::Text::D().longOf("LoadingScreen2", words("download"), std::floor(percent), currentFile, totalFile);
}

void LoadingScreen::deletingFiles() { text_->text = ::Text::D().longText("LoadingScreen5"); }

void LoadingScreen::connectingToServer() {
    text_->text = ::Text::D().longText("LoadingScreen6");
    isVisible = false;
}

void LoadingScreen::startingTheGame() { text_->text = ::Text::D().longText("LoadingScreen7"); }

void LoadingScreen::extracting() { text_->text = words("extract"); }

void LoadingScreen::failToAccessRemoteFile() {
    text_->text = ::Text::D().longText("LoadingScreen8");
    // connectingToServer() may have hidden the screen, so it is shown again for the message to be
    // seen.
    isVisible = true;
}

void LoadingScreen::failToDownloadFile() {
    text_->text = ::Text::D().longText("LoadingScreen9");
    isVisible = true;
}

void LoadingScreen::failExtract() { text_->text = ::Text::D().longText("LoadingScreen10"); }

const std::string& LoadingScreen::text() const { return text_->text; }

// Gives 0 before initialize(); after that the floor in updateLoadingBar() keeps it from falling
// below about 0.01.
double LoadingScreen::barPercent() const { return barFill_ ? barFill_->xScale * 100 : 0; }

} // namespace Script::Game
