#pragma once
// The loading screen: a picture of the place being entered, a progress bar
// and one line of text over the whole game. This is its least form: show,
// hide, picture, bar and the stand-alone form the start-up uses.
#include <memory>
#include <string>

#include "platform/Display.h"

namespace Script::Game {

class LoadingScreen : public platform::Group {
public:
    static constexpr const char* kName = "LoadingScreen";

    // Loading the module: made, initialised and hidden once. The game scene
    // inserts it and registers it as `LoadingScreen` of the scene.
    static std::shared_ptr<LoadingScreen> load();

    void initialize();
    void resize();
    void createIcon(const std::string& name);
    void removeIcon();
    void show(const std::string& mapName, const std::string& sceneType, bool iconIsVisible = true);
    void showWithoutLoadGameScene();
    void hide();
    void updateLoadingBar(double percent);

    bool isShown() const { return isVisible; }
    double barPercent() const;
    const std::string& iconName() const { return iconName_; }

private:
    bool hasInit_ = false;
    std::string iconName_;
    std::shared_ptr<platform::Image> picture_, barFrame_;
    std::shared_ptr<platform::Rect> barFill_;
    std::shared_ptr<platform::Text> text_;
};

} // namespace Script::Game
