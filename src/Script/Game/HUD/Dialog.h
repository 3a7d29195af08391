#pragma once
// The conversation box at the bottom of the screen. It plays a dialog script
// (a list of line records: speaker, bust, text typed out code point by code
// point, options with answers and hooks) and calls the caller's sentinel
// with the option chosen last when it closes. Opened by the scene event
// "showDialog" {npc, partner, content, isOnEvent} or, with a sentinel, by
// showDialog(Request) from code.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/Display.h"
#include "platform/Timers.h"

namespace Script::Tools { class TextArea; }
namespace Script::Game { class HUD; }

namespace Script::Game::HUDParts {

class UIAtlas;

class Dialog : public platform::Group {
public:
    using json = nlohmann::json;
    // Called once when the box closes (or when another dialog replaces it),
    // with the index of the option chosen last, or nothing.
    using Sentinel = std::function<void(std::optional<int> chosen)>;

    struct Request {
        std::string npc;                    // the dialog id, and the talker
        std::optional<std::string> partner; // the speaker of partner lines
        std::optional<json> content;        // a script to play instead of the table's
        Sentinel sentinel;
        bool isOnEvent = false;             // a story event owns the screen
    };

    // Delay per character by speed 1, 2, 3.
    static double charDelay(int speed);
    static constexpr double SHORT_PAUSE = 250, LONG_PAUSE = 1000;
    static constexpr double BUST_SCALE = 0.5;
    static constexpr double BLINK_TICK = 100;

    explicit Dialog(HUD& root);
    ~Dialog() override;

    void initialize();
    void showDialog(const json& event);
    void showDialog(Request request);
    void hide();
    void setSpeed(int speed);
    int speed = 2;
    void save(nlohmann::ordered_json& savedState) const;
    void load(const nlohmann::ordered_json&) {}
    void resize();
    bool isOpen() const { return open_; }
    // A story scene's line is up, and who says it ("/p", "/a[dunia]", a shown name).
    bool isEventLine() const { return open_ && isOnEvent_; }
    const std::string& talker() const { return talker_; }

    // Taps: a tap while typing completes the page, else it advances.
    void tap();

    // Layout and busts.
    void setSide(const std::string& side);
    void displayName(const std::string& name);
    void displayImg(const json& img);
    void removeBust();

    json probe() const;

    // The working script and where it stands (tests read these).
    json content = json::array();
    int counter = 0;
    std::optional<int> isOption; // the option chosen last
    bool optionsUp = false;      // the choices panel is up
    bool isSleep = false;
    std::string side = "left";
    std::optional<std::string> currentText;
    bool isFemale = false;
    long charCounter = 1;
    double nameSize = 18;

    // Elements.
    std::shared_ptr<platform::Image> frame;
    std::shared_ptr<platform::Rect> touchArea;
    std::shared_ptr<Tools::TextArea> nameArea, textArea;
    std::shared_ptr<platform::Sprite> indicator;
    std::shared_ptr<platform::Group> bust;
    double bustHeight = 0, bustWidth = 0;
    json bustInfo; // what the bust on screen is made of

    // The box and its choices, in their own order, over `cover` where it lies over them in
    // their view: a line said over a cover the scene laid is read and tapped on it.
    void standOver(const platform::DisplayObject* cover);

private:
    void next();
    void showLine(const std::string& text);
    void fitTextSize(const std::string& text);
    static constexpr double TEXT_SIZE = 14; // a line's words, unless they need more room
    static constexpr double FRAME_RIM = 6;  // the frame's painted rim and a little air inside it
    void reportUnwritten(const json& line, const std::string& text) const;
    void nextChar();
    void finishText();
    void pageEnd(const std::string& rest);
    void pageComplete();
    void offerOptions();
    void pick(int index);
    void insertLines(const json& lines);
    void clear();
    json runHook(const json& call);
    void releaseSentinel();
    void cancelTimers();
    bool touch(platform::TouchEvent& e);
    void placeBust();
    double boxWidth() const;
    double boxHeight() const;
    json& lineOnScreen();
    json checkedScript(const json& script, const std::string& from) const;

    HUD& root_;
    int listener_ = 0;
    bool open_ = false;
    std::string talker_;
    std::optional<std::string> partner_;
    Sentinel sentinel_;
    bool isOnEvent_ = false;
    platform::TimerHandle typeTimer_, pauseTimer_, blinkTimer_;
    std::shared_ptr<platform::DisplayObject> blinkImage_;
    int blinkWait_ = 0;
    std::optional<int> focus_;
    std::string speaker_;
    std::string typed_; // what the page shows so far, for the probe
    long typedChars_ = 0;
    bool typing_ = false, paused_ = false;
    json noLine_ = json::object();
    std::vector<std::shared_ptr<const UIAtlas>> bustSheets_;
};

} // namespace Script::Game::HUDParts
