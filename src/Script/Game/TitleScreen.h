#pragma once
// The title screen: the backdrop with the logo, the title menu (new game,
// continue, help / contact, credit), the icons (social page, rating, EULA),
// the load page and the help page. Its own group sits in the game scene's
// layer stack and shows nothing; everything it shows is a top-level group
// above the whole game scene. Built once per run, torn down when play begins.
//
// The load page is in TitleLoadPage.cpp, the help page in TitleContactPage.cpp.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Script/Game/SupportLinks.h"
#include "Script/Game/SaveSlotCard.h"
#include "Script/Game/TitleSheet.h"
#include "Script/PlatformSpecific/BackButton.h"
#include "platform/Audio.h"
#include "platform/Display.h"
#include "platform/ScrollView.h"
#include "platform/Timers.h"
#include "platform/Transitions.h"

namespace Script::Game {

class TitleScreen : public platform::Group {
public:
    static constexpr const char* kName = "TitleScreen";
    static constexpr double offset = 10;

    // Loading the module: made once, inserted into the scene, registered as
    // `TitleScreen`; the saved volumes are read here.
    static std::shared_ptr<TitleScreen> load();
    // The title's sheet of the language in use: the largest picture of the first title frame.
    static std::string sheetPicture();
    // Its second sheet, the next largest picture of that frame.
    static constexpr const char* kSheet1Picture = "Title/title1.png";
    ~TitleScreen() override;

    std::optional<TitleSheet> sheet, sheet1, sheet2, sheet3, sheet4;
    std::map<std::string, platform::AudioPtr> sfxs;
    std::shared_ptr<platform::Group> backgroundGroup, handGroup, bg1Mask;
    std::shared_ptr<platform::Image> bg2, bg1, title;
    std::shared_ptr<platform::Sprite> particle;
    std::shared_ptr<platform::Group> groupTitle;
    std::shared_ptr<platform::Group> newGame, contact, credit;
    std::shared_ptr<platform::Group> continueButton; // `continue` of the design
    std::vector<std::shared_ptr<platform::Group>> icons; // social page, rate, EULA
    std::shared_ptr<platform::Group> load_;              // the load page (`load`)
    std::unique_ptr<SaveSlotList> loadList;
    std::shared_ptr<platform::Group> footerLoad;
    std::shared_ptr<platform::Text> headerLoad;
    std::shared_ptr<platform::Group> groupContact;
    std::shared_ptr<platform::Text> headerContact, bodyContactTxt;
    std::shared_ptr<platform::ScrollView> scrollContact;
    std::shared_ptr<platform::Group> footerContactEmail, footerContactFaq;
    bool ready = false;
    platform::AudioPtr titleScreenBGM;
    platform::AudioPtr closingCreditBGM;
    double musicScale = 1, soundScale = 1;

    void initialize();
    void showTitleMenu();
    void hideTitleMenu(bool all);
    void hide();
    void showWithoutLoadGameScene();
    void menuTransition(const std::string& name, int loadIndex = 0);
    void menuReturnTransition();
    void hideTitleComponent();
    void showContact();
    void hideContact();
    void showLoad();
    void hideLoad();
    void stopTitleScreenBGM();
    void stopSplashScreenBGM();
    void clearTitleScreen();
    void resize();
    void addTitleMenuListener();

    // The load page.
    void loadPage();
    void refreshSaveSlotData();

    // The help page.
    void loadContact();

    // What the probe shows.
    nlohmann::json probe() const;

    // The back key on the title itself (a page in front has its own entry).
    std::string onBackButton();

private:
    void loadTitleMenu();
    void buildBackground();
    void coverScreen();
    std::shared_ptr<platform::Group> textButton(const std::string& label, const std::string& glowFrame, double k,
                                                std::function<void()> action);
    std::shared_ptr<platform::Group> icon(const std::string& frame, double y, std::function<void()> action);
    // face takes the touches; control shows the press (pressed look, grown).
    void makePressable(const std::shared_ptr<platform::DisplayObject>& face, const std::shared_ptr<platform::Group>& control,
                       const std::shared_ptr<platform::Image>& glow, std::function<void()> action);
    void layoutMenu();
    void setGroupsOpaque(bool opaque);
    void startNewGame();
    void onNewGamePressed();
    void onCardReleased(int slot);
    void loadHandOver(int slot);
    void rate();
    void openSocialPage();
    void playSound(const std::string& name);
    std::shared_ptr<platform::Group> backFooter(platform::Group& parent, std::function<void()> onBack);
    void pulseGlow(const std::shared_ptr<platform::DisplayObject>& glow, bool up);
    void animateBackdrop(bool on);

    void pushBack();

    bool hasInit_ = false;
    bool hasContinue_ = false;
    PlatformSpecific::BackButton::Entry back_, contactBack_, loadBack_;
    std::unique_ptr<MailLink> mailLink_;
    std::vector<platform::TimerHandle> timers_;
    platform::TimerHandle glowTimer_; // the pulse's steps
    double glowPhaseMs_ = 0;          // where the pulse is in its 5000 ms
    // Twelve steps a leg: each moves the soft glow by 1/24 of its alpha and 1/48 of its
    // size, too little to read as a jump, and the title is shown again under five times a
    // second, which is what an idle title costs a window's GL driver.
    static constexpr double kGlowLegMs = 2500, kGlowStepMs = kGlowLegMs / 12;
    bool particlePaused_ = false;          // by the backdrop's hiding, not by its own end
    std::shared_ptr<int> alive_ = std::make_shared<int>(0); // owner of the title's timers
};

} // namespace Script::Game
