#pragma once
// The one modal pop-up: a dimmed screen with a box, a message and buttons,
// through which every subsystem informs the player or asks a question. Each
// show runs in a cooperative task that waits on its own named signal; the
// caller's button callback releases that signal (Utils::checkSignal) before
// it acts on the answer, and the task then closes the pop-up. The back key
// answers through `scene.PopUpScene`.
//
// Every show has its own token: a task whose pop-up was replaced never
// hides the one open now, and a map read that drops the waiting task closes
// the pop-up it left behind.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Script/PlatformSpecific/BackButton.h"
#include "platform/Display.h"
#include "platform/TextField.h"
#include "platform/Timers.h"
#include "platform/Transitions.h"

namespace Script::Tools { class TextArea; }
namespace Script::Game { class HUD; }

namespace Script::Game::HUDParts {

class Caption;
class QuestOffer;

class PopUp : public platform::Group {
public:
    using OnClick = std::function<void(const std::string& id)>;

    // The pop-up signals.
    static constexpr const char* INFO = "popup-show-info";
    static constexpr const char* CONFIRMATION = "popup-show-confirmation";
    static constexpr const char* REVIVE = "popup-show-revive-confirmation";
    static constexpr const char* ERROR_INFO = "popup-show-error-info";
    static constexpr const char* SLIDER = "popup-show-slider";
    static constexpr const char* INPUT = "popup-show-inputfield";
    static constexpr const char* QUEST = "popup-show-quest";
    static constexpr const char* LOADING = "popup-show-loading-circle";
    // How long the loading circle waits before it gives up with an error.
    static constexpr double LOADING_TIMEOUT = 30000;
    static constexpr double DEFAULT_HOLD = 3000;
    // How long the quest offer's answers stand still after the offer appears.
    static constexpr double QUEST_SETTLE_MS = 400;

    class Button : public platform::Group {
    public:
        std::string id;
        std::shared_ptr<platform::Image> idle, pressed;
        std::shared_ptr<platform::Text> label;
        OnClick click;
        std::function<void()> hold;
        double holdDuration = DEFAULT_HOLD;
        double offsetX = 0, offsetY = 0;
        std::optional<int> isFocused;
        platform::TimerHandle holdTimer;
        bool isHoldReleased = true, holdSucceed = false;
        double readyAt = 0; // clock time before which a touch is not taken
        platform::TimerHandle settleTimer;

        void show(OnClick onClick, double px, double py, std::optional<std::string> text = {},
                  std::function<void()> onHold = nullptr, std::optional<double> duration = {});
        // A new choice stands still a moment: the tap that ended the line before it does not pick it.
        // The moment counts from the first frame that has drawn it, however long that frame took.
        void settle(double ms);
        void hide();
        bool touch(platform::TouchEvent& e);
        void look(bool isPressed);
    };

    explicit PopUp(HUD& root);
    ~PopUp() override;

    // Elements.
    std::shared_ptr<platform::Rect> back;
    std::shared_ptr<platform::Image> bg;
    std::shared_ptr<platform::Group> big;
    std::map<std::string, std::shared_ptr<Button>> buttons;
    std::shared_ptr<Tools::TextArea> infoText;
    double infoOffset = 0;
    OnClick onBackButton;

    void initialize();
    void resize();
    // isBig: the large box, false the small one, nothing neither (the loading circle).
    void show(std::optional<bool> isBig);
    void hide();
    bool isOpen() const { return isVisible; }

    // The message pop-ups. onClick gets the id of the pressed button and
    // must release the pop-up's signal.
    void showInfo(const std::string& text, OnClick onClick, std::optional<std::string> label = {});
    // method: absent/"" for yes and no, "cancel", "exitSpShop", or the word of the confirming button.
    void showConfirmation(const std::string& text, OnClick onClick, double offsetY = 0, const std::string& method = "");
    void showConfirmationEnding(const std::string& text, OnClick onClick, std::optional<std::string> label = {});
    void showReviveConfirmation(const std::string& text, OnClick onClick, double offsetY, double rubyCost, bool adAvailable);
    bool showErrorInfo(const std::string& text, OnClick onClick, std::optional<std::string> label = {},
                       std::function<void()> onHold = nullptr, std::optional<double> holdDuration = {});

    // The quantity slider: onClick(value) on "ok" must release "popup-show-slider";
    // "no" and the back key release it and call nothing. label "cancel": the throw-away form.
    void showSlider(const std::string& text, int min, int max, std::function<void(int)> onClick,
                    const std::string& label = "", double price = 0);
    // "sell" gives the slider's value, "sell-all" the maximum.
    void showSellSlider(const std::string& text, int min, int max, std::function<void(int)> onSell, double price);
    struct Slider {
        std::shared_ptr<platform::Group> group;
        std::shared_ptr<platform::Image> track, knob;
        std::shared_ptr<platform::Text> value, lowest, highest;
        std::shared_ptr<platform::Rect> touch;
        double tw = 0; // the knob moves between -tw and tw
        int current = 1, min = 0, max = 99;
        double unitPrice = 0;
        std::optional<int> focus;
    } slider;
    std::shared_ptr<Tools::TextArea> priceText;
    // The value (kept within the range) with the knob at knobX, or where the value lies on the range.
    void setSliderValue(int value, std::optional<double> knobX = {});

    // The text input (a name): an entry of 1 to 8 characters without "/" reaches
    // onClick, which must release "popup-show-inputfield"; another is refused with
    // info and asked again. No back answer.
    struct InputFieldConfig {
        std::optional<int> maxChar;
        std::optional<std::string> preEntered; // "Zared" when absent
        std::optional<std::string> info;       // why an entry is refused
        std::function<void(const std::string&)> onClick;
        std::function<void()> onCancelClick;
        bool isCanBeCancelled = false;
    };
    static constexpr size_t MAX_NAME = 8;
    void showInputField(const std::string& text, InputFieldConfig config);
    struct InputField {
        std::shared_ptr<platform::Group> group;
        std::shared_ptr<platform::Image> bg;
        std::shared_ptr<platform::Text> shown;
        std::shared_ptr<platform::TextField> field;
        std::shared_ptr<platform::Rect> selection; // marks the offered entry selected while typing replaces it
        std::string entry;
        std::string offered; // the entry shown first
        int max = 32;
        double offsetY = 0;
    } inputField;
    // Characters of a UTF-8 entry: a lead byte with its continuation bytes counts once.
    static size_t characterCount(const std::string& entry);

    // The captions: the transition caption between story scenes, the ending's title and body.
    std::shared_ptr<Caption> transitionText, titleText, endingText;

    // The quest an NPC offers: onClick gets "yes" or "no" and must release
    // "popup-show-quest". A quest that is not offered now opens nothing (false, logged).
    bool showQuest(const std::string& questName, OnClick onClick);
    std::shared_ptr<QuestOffer> quest;

    // A spinning circle over the dimmed screen until its caller releases
    // "popup-show-loading-circle"; after LOADING_TIMEOUT an error info replaces it.
    void showLoadingCircle();
    std::shared_ptr<platform::Group> circle;
    std::vector<std::pair<std::shared_ptr<platform::Image>, double>> circlePieces; // piece, base alpha
    double spin = 0;
    static constexpr double SPIN_STEP = 50;

    // The message: laid out centred on the small box, its centre at the box's centre plus y.
    void showText(const std::string& text, double y);

    // The back key on the open pop-up; "popup" when it acted.
    std::string answerBack();
    // After a map read has dropped the waiting tasks: a pop-up whose task is gone is closed.
    void afterMapRead();

    // What the probe shows: kind, texts, buttons, back answer.
    nlohmann::json probe() const;
    const std::string& popUpKind() const { return kind_; }

protected:
    // Runs body in a task: the frame, then the elements; waits on signal; closes when released.
    bool runPopUp(const std::string& kindName, const char* signal, std::optional<bool> isBig,
                  const std::optional<std::string>& backAnswer, OnClick backHandler, std::function<void()> body);

private:
    void hideElements();
    // A centred rich-text area of the message's look, as wide as the small box allows.
    std::shared_ptr<Tools::TextArea> newMessageArea(double size);
    // The slider, the text input, the quest panel and the loading circle.
    void initializeInputs();
    void hideInputs();
    void probeInputs(nlohmann::json& j) const;
    // Hiding the pop-up fades out a transition caption on screen too.
    void fadeTransitionText();
    void setSpin(double value);
    bool sliderTouch(platform::TouchEvent& e);
    // The range and unit price of this show, the slider at the box's centre plus yOffset.
    void placeSlider(int min, int max, double price, double yOffset);
    void showSliderPrice(int value);
    void showInput(int max, double yOffset, const std::string& entry);
    void fieldInput(const platform::TextField::InputEvent& e);
    // The small box and what stands on it move together (room for the keyboard).
    void moveBox(double boxY);
    void startSpin();
    platform::TimerHandle spinTimer, loadingTimeout;

    HUD& root_;
    int testListener_ = 0;
    std::vector<std::string> testAnswers_;
    std::string kind_;
    std::string signal_;
    long token_ = 0;
    PlatformSpecific::BackButton::Entry backEntry_;
    double bgHomeY_ = 0;
};

} // namespace Script::Game::HUDParts
