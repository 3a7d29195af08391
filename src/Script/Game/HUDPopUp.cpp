/*
 * Shows one modal question or notice at a time on the stage and hands the player's answer to a
 * handler. Both show functions go through open(), which drops the previous pop-up, draws the
 * shade, panel and text, and builds the answer function that the buttons call and the HUD
 * receives. The shared state is the group held by current(): open() sets it, isOpen() reads it,
 * and close() clears it together with the back answer kept in the HUD or in scene.PopUpScene.
 */
#include "Script/Game/HUDPopUp.h"

#include <memory>

#include "Script/Game/HUD.h"
#include "Script/Scene.h"
#include "Script/Tools/PressControl.h"
#include "Script/Tools/Utils.h"
#include "Text/Dictionary.h"
#include "platform/Composer.h"
#include "platform/Renderer.h"

namespace Script::Game::HUDPopUp {

using namespace platform;

namespace {

std::shared_ptr<Group>& current() {
    static std::shared_ptr<Group> g;
    return g;
}

void button(Group& parent, double x, double y, const std::string& word, const std::string& answer,
            const std::function<void(const std::string&)>& answerFn) {
    auto b = newGroup(&parent);
    b->name = "popup-" + answer;
    b->x = x;
    b->y = y;
    auto box = newRoundedRect(b.get(), 0, 0, 110, 30, 6);
    box->fill = Color::rgb(0.45, 0.2, 0.15, 1);
    auto t = newText(b.get(), Text::D().words(word), 0, 0, Tools::Utils::getFontName("HermeneusOne-Regular"), 14);
    t->fill = Color::rgb(1, 1, 1, 1);
    // The handlers are attached to box, a child of b, so holding b by shared_ptr here could keep
    // the button alive through its own child. The weak_ptr avoids that, and the scaling is skipped
    // once the group is gone.
    Tools::PressControl::attach(box, Tools::PressControl::Options().press([w = std::weak_ptr<Group>(b)] { if (auto g = w.lock()) g->xScale = g->yScale = 1.1; }).restore([w = std::weak_ptr<Group>(b)] { if (auto g = w.lock()) g->xScale = g->yScale = 1; }).release([answerFn, answer] { answerFn(answer); }));
}

// The frame and text; the answer closes it first.
std::shared_ptr<Group> open(const std::string& text, const std::string& backAnswer,
                            std::function<void(const std::string&)> onAnswer,
                            std::function<void(const std::string&)>& answerOut) {
    // A pop-up that is still open is dropped unanswered: close() does not call its handler.
    close();
    const double cw = renderer().contentWidth(), ch = renderer().contentHeight();
    // On top of everything: the HUD may be hidden (the title hides it).
    auto g = newGroup(&composer().stage());
    g->name = "PopUp";
    auto shade = newRect(g.get(), cw / 2, ch / 2, cw, ch);
    shade->fill = Color::rgb(0, 0, 0, 0.5);
    shade->onTouch = [](TouchEvent&) { return true; }; // modal
    auto panel = newRoundedRect(g.get(), cw / 2, ch / 2, 320, 150, 10);
    panel->fill = Color::rgb(0.93, 0.86, 0.7, 1);
    panel->stroke = Color::rgb(0.45, 0.2, 0.15, 1);
    panel->strokeWidth = 2;
    auto t = newText(g.get(), text, cw / 2, ch / 2 - 25, Tools::Utils::getFontName("HermeneusOne-Regular"), 14);
    t->name = "popupText";
    t->wrapWidth = 290;
    t->align = "center";
    t->fill = Color::rgb(0.3, 0.15, 0.1, 1);
    current() = g;
    answerOut = [onAnswer = std::move(onAnswer)](const std::string& answer) {
        // Closing has to come first: the handler may open the next pop-up, and a close() after it
        // would remove that one.
        close();
        if (onAnswer) onAnswer(answer);
    };
    if (scene.HUD) scene.HUD->PopUp.open(backAnswer, answerOut);
    else scene.PopUpScene = backAnswer;
    return g;
}

} // namespace

void showConfirmation(const std::string& text, const std::string& method,
                      std::function<void(const std::string&)> onAnswer) {
    std::function<void(const std::string&)> answer;
    auto g = open(text, "no", std::move(onAnswer), answer);
    const double cw = renderer().contentWidth(), ch = renderer().contentHeight();
    // Cancel gives the same "no" that open() registered as the back answer, so the handler cannot
    // tell the two apart.
    button(*g, cw / 2 - 70, ch / 2 + 40, "cancel", "no", answer);
    button(*g, cw / 2 + 70, ch / 2 + 40, method, "yes", answer);
}

void showInfo(const std::string& text, std::function<void()> onOk) {
    std::function<void(const std::string&)> answer;
    // The answer string is ignored because "ok" is the only one offered; an empty onOk is allowed.
    auto g = open(text, "ok", [onOk = std::move(onOk)](const std::string&) { if (onOk) onOk(); }, answer);
    const double cw = renderer().contentWidth(), ch = renderer().contentHeight();
    button(*g, cw / 2, ch / 2 + 40, "ok", "ok", answer);
}

bool isOpen() { return current() != nullptr; }

// Also runs with nothing open, as open() calls it before the first pop-up; the HUD part and
// PopUpScene are cleared even then.
void close() {
    if (current()) current()->removeSelf();
    current().reset();
    if (scene.HUD) scene.HUD->PopUp.hide();
    scene.PopUpScene.reset();
}

} // namespace Script::Game::HUDPopUp
