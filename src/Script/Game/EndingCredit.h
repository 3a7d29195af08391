#pragma once
// The credits entry of the title menu, offered once the game has been
// finished: the credit roll on a black screen over the closing-credit music,
// back to the title menu at its end; a back button (and the back key) ends
// it early. Made once, when the title screen loads, as `scene.EndingCredit`.
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "Script/PlatformSpecific/BackButton.h"
#include "platform/Display.h"
#include "platform/OwnedClock.h"

namespace Script::Game {

class CreditWindow;

class EndingCredit : public std::enable_shared_from_this<EndingCredit> {
public:
    static constexpr const char* kName = "EndingCredit";
    static constexpr const char* kMusic = "Title/hud_closing_credit.mp3";
    static constexpr double kRollEnd = 375881; // the title menu returns

    static std::shared_ptr<EndingCredit> load();
    EndingCredit();
    ~EndingCredit();

    double musicScale = 1, soundScale = 1;
    std::shared_ptr<platform::Group> creditGroup; // the black screen, captions and back button
    std::shared_ptr<platform::Group> exit;

    void loadCredit();
    void closeCredit();
    void resize();
    void stopEndingCreditBGM();
    void playEndingCreditBGM();
    nlohmann::json probe() const;

    // One roll's own state: a closed roll's task stays ended when a new one starts.
    struct Roll {
        bool endingFlag = false;
        bool tidyArmed = false;
    };

private:
    friend class TitleCreditStage;
    void buildBackButton();
    void finish(); // the roll's own end: the tidy-up
    void handBack();
    void removeSketchGroup();

    std::shared_ptr<Roll> roll_;
    std::unique_ptr<CreditWindow> window_; // the sketch's window, from the roll's start
    platform::OwnedClock clock_;
    platform::TimerHandle musicSwitch_;
    PlatformSpecific::BackButton::Entry back_;
};

} // namespace Script::Game
