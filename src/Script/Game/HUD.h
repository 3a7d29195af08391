#pragma once
// The HUD root. Least form: its group (with the tutorial overlay right above
// it), its visibility by "displayHUD", and the parts the game scene and the
// back key ask for (player HUD, pop-up, area name, summon button).
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Script/PlatformSpecific/BackButton.h"
#include "platform/Display.h"
#include "platform/Runtime.h"

namespace Script::Game {

class HUD : public platform::Group {
public:
    static constexpr const char* kName = "HUD";

    struct PlayerHUDPart {
        bool isVisible = false;
    };
    struct PopUpPart {
        // The open pop-up's click handler, called by the back key with its answer.
        std::function<void(const std::string&)> onBackButton;
        // A pop-up that waits for an answer: `scene.PopUpScene` is its back
        // answer and the back key goes to it until it closes.
        void open(const std::string& backAnswer, std::function<void(const std::string&)> onBack);
        void hide();
        // The back key on the open pop-up.
        std::string answerBack();

    private:
        PlatformSpecific::BackButton::Entry back_;
    };
    struct AreaNamePart {
        bool paused = false;
        void pause() { paused = true; }
        void resume() { paused = false; }
    };
    struct SummonButtonPart {
        bool isSummonning = false;
        void hideSummon() { isSummonning = false; }
    };

    PlayerHUDPart PlayerHUD;
    PopUpPart PopUp;
    AreaNamePart AreaName;
    SummonButtonPart summonBtn;
    std::shared_ptr<platform::Group> Tutorial; // the tutorial overlay
    std::string mode = "hide";                 // last "displayHUD" mode
    long frameSteps = 0;

    // Loading the module: made once, inserted into the scene above everything
    // before it, registered as `HUD`; the tutorial overlay goes right above it.
    static std::shared_ptr<HUD> load();
    ~HUD() override;

    void initialize();
    void enterFrame(platform::FrameEvent& event);
    void resize() {}

private:
    int displayListener_ = 0;
};

} // namespace Script::Game
