#pragma once
// The loading screen: a picture of the place being entered, a progress bar
// and one line of text over the whole game. It is also the other half of the
// map readers' progress hand-shake: a reader reports a step and waits on its
// signal, and the screen releases it 1 ms later, so each step gets a frame.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Script/Game/Fields/SceneKind.h"
#include "platform/Display.h"

namespace Script::Game {

class LoadingScreen : public platform::Group {
public:
    static constexpr const char* kName = "LoadingScreen";
    static constexpr platform::Color BLUE_COLOR{0.24, 0.27, 0.38, 1};
    static constexpr platform::Color BROWN_COLOR{0.3, 0.23, 0.18, 1};

    // Loading the module: made, initialised and hidden once. The game scene
    // inserts it and registers it as `LoadingScreen` of the scene.
    static std::shared_ptr<LoadingScreen> load();

    void initialize();
    // The start-up picture ("shammas") shown while the agreement hands over to
    // the world build; made and inserted into the scene when not there yet.
    static void showStartPicture();
    // Removes the picture and hides the screen again, so a loading screen that
    // the build shows afterwards stays up.
    static void hideStartPicture();
    void resize();
    void createIcon(const std::string& name);
    void removeIcon();
    // `None` for the kind counts as the world map.
    void show(const std::string& mapName, Fields::SceneKind sceneType, bool iconIsVisible = true);
    void showWithoutLoadGameScene();
    void hide();
    void updateLoadingBar(double percent);
    // A reading step: mode "add" adds to the bar, otherwise sets it; the
    // waiting reader is released 1 ms later.
    void updateReadMap(double percent, const std::string& mode = "");
    void updateReadPlace(double percent, const std::string& mode = "");
    // Ends a map load: the listener runs once (after an interstitial in every
    // third town load when adverts are on) and the screen hides.
    void finishLoading(std::function<void()> finishListener);
    void setLoadingBarColor(const platform::Color& color);
    void updateDownloadAsset(double percent, int currentFile, int totalFile);
    void deletingFiles();
    void connectingToServer();
    void startingTheGame();
    void extracting();
    void failToAccessRemoteFile();
    void failToDownloadFile();
    void failExtract();
    const std::string& text() const;

    int interstitialCounter = 0;
    // Every reading step as (percent, bar after it), for the probe and tests.
    std::vector<std::pair<double, double>> steps;

    bool isShown() const { return isVisible; }
    double barPercent() const;
    const std::string& iconName() const { return iconName_; }

private:
    void step(double percent, const std::string& mode, const char* signal, bool setText);
    bool hasInit_ = false;
    std::function<void()> finishListener_;
    std::string iconName_;
    std::shared_ptr<platform::Image> picture_, barFrame_;
    std::shared_ptr<platform::Rect> barFill_;
    std::shared_ptr<platform::Text> text_;
};

} // namespace Script::Game
