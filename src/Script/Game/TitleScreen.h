#pragma once
// The title screen. Least form: its group in the layer stack, a plain title
// menu whose one entry starts a new game, and the calls the game scene and
// the back key make on it.
#include <memory>
#include <string>

#include "Script/PlatformSpecific/BackButton.h"
#include "platform/Audio.h"
#include "platform/Display.h"

namespace Script::Game {

class TitleScreen : public platform::Group {
public:
    static constexpr const char* kName = "TitleScreen";

    // Loading the module: made once, inserted into the scene, registered as `TitleScreen`.
    static std::shared_ptr<TitleScreen> load();

    platform::AudioPtr titleScreenBGM;
    platform::AudioPtr closingCreditBGM;
    std::shared_ptr<platform::Group> groupTitle, backgroundGroup;

    void initialize();
    void showTitleMenu();
    void showWithoutLoadGameScene();
    void hide();
    void clearTitleScreen();
    void menuReturnTransition();
    void hideContact() {}
    void hideLoad() {}
    void resize() {}
    // The back key while the title is in front: closes its open page.
    std::string onBackButton();

private:
    void pushBack();

    bool hasInit_ = false;
    PlatformSpecific::BackButton::Entry back_;
};

} // namespace Script::Game
