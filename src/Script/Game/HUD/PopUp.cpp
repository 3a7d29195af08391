/*
 * Builds one frame with a fixed set of buttons and lets each kind of pop-up fill it anew. A show
 * method hands runPopUp a signal, a back answer and a body; the coroutine started there calls show
 * to clear and raise the frame, runs the body to place text and buttons, then sleeps until the
 * signal is released. Taps arrive through Button::touch and the back key through answerBack, and
 * in the message pop-ups both reach the same caller callback. initialize has to run before the
 * first show, because the bodies use the elements it creates.
 */
#include "Script/Game/HUD/PopUp.h"

#include <cmath>
#include <limits>

#include "Script/Game/CreditRoll.h"
#include "Script/Game/HUD.h"
#include "Script/Game/HUD/Caption.h"
#include "Script/Game/HUD/HeroLink.h"
#include "Script/Game/HUD/Screen.h"
#include "Script/Game/HUD/UIAtlas.h"
#include "Script/Scene.h"
#include "platform/Clock.h"
#include "Script/Tools/TextArea.h"
#include "Script/Tools/Utils.h"
#include "Text/Dictionary.h"
#include "platform/JsonReader.h"
#include "platform/Log.h"
#include "platform/Runtime.h"

namespace Script::Game::HUDParts {

using namespace platform;
using Tools::TextArea;
namespace Utils = Tools::Utils;

namespace {
// Each id serves as the key in buttons, as the answer given to onClick and, except for "ruby", as
// the dictionary word of the label. A body that asks buttons[...] for an id not listed here would
// get a null pointer.
const char* const BUTTON_IDS[] = {"ok", "yes", "no", "sell", "sell-all", "watch-ad", "load", "ruby"};

// "ruby" has no fixed word: showReviveConfirmation passes a label with the price.
std::string defaultLabel(const std::string& id) { return id == "ruby" ? std::string() : ::Text::D().words(id); }
} // namespace

// ---- buttons

void PopUp::Button::look(bool isPressed) {
    if (idle) idle->isVisible = !isPressed;
    if (pressed) pressed->isVisible = isPressed;
}

// px and py count from the centre of the small box, whose position is read here, so a body that
// shifts bg has to do so before it shows buttons. The parent is cast to PopUp unchecked: a Button
// belongs directly in the pop-up.
void PopUp::Button::show(OnClick onClick, double px, double py, std::optional<std::string> text,
                         std::function<void()> onHold, std::optional<double> duration) {
    label->text = text.value_or(defaultLabel(id));
    click = std::move(onClick);
    hold = std::move(onHold);
    // A missing, zero, negative or non-finite duration falls back to DEFAULT_HOLD.
    holdDuration = duration && std::isfinite(*duration) && *duration > 0 ? *duration : DEFAULT_HOLD;
    offsetX = px;
    offsetY = py;
    auto* frame = static_cast<PopUp*>(parent());
    x = frame->bg->x + px;
    y = frame->bg->y + py;
    look(false);
    isFocused.reset();
    holdSucceed = false;
    isHoldReleased = true;
    // Touches are taken at once after show, and a pending settle is dropped; settle therefore has
    // to be called after show, not before it.
    readyAt = 0;
    timers().cancel(settleTimer);
    isVisible = true;
    // The button owns this closure, so a strong pointer in it would keep the button alive for
    // good.
    std::weak_ptr<Button> self = std::static_pointer_cast<Button>(shared_from_this());
    onTouch = [self](TouchEvent& e) {
        auto b = self.lock();
        return b ? b->touch(e) : false;
    };
}

void PopUp::Button::settle(double ms) {
    // Shut until the frame after the one that first draws it (timers set while ticking wait for the next).
    readyAt = std::numeric_limits<double>::infinity();
    timers().cancel(settleTimer);
    std::weak_ptr<Button> weak = std::static_pointer_cast<Button>(shared_from_this());
    settleTimer = timers().performWithDelay(
        0,
        [weak, ms](const TimerEvent&) {
            auto b = weak.lock();
            if (!b) return;
            // The second timer's handle replaces the first one's, so show and hide can cancel
            // whichever of the two is pending.
            b->settleTimer = timers().performWithDelay(
                0,
                [weak, ms](const TimerEvent&) {
                    // With ms = 400 and a clock of 5000 here, touches count from 5400.
                    if (auto c = weak.lock()) c->readyAt = platform::frameClock().nowMs() + ms;
                },
                1, weak);
        },
        1, weak);
}

void PopUp::Button::hide() {
    isVisible = false;
    onTouch = nullptr;
    timers().cancel(holdTimer);
    holdTimer.reset();
    timers().cancel(settleTimer);
    // Without this the finger still down would stay bound to a hidden button.
    if (isFocused) runtime().setFocus(nullptr, *isFocused);
    isFocused.reset();
}

bool PopUp::Button::touch(TouchEvent& e) {
    // Keeps the button alive until the end of touch, whatever the callback closes.
    auto self = std::static_pointer_cast<Button>(shared_from_this());
    if (e.phase == "began") {
        // A second finger, or a touch before readyAt, is swallowed without effect: it neither
        // presses the button nor reaches what lies below.
        if (isFocused || platform::frameClock().nowMs() < readyAt) return true;
        runtime().setFocus(self, e.id);
        isFocused = e.id;
        look(true);
        if (hold) {
            timers().cancel(holdTimer);
            isHoldReleased = false;
            holdSucceed = false;
            std::weak_ptr<Button> weak = self;
            holdTimer = timers().performWithDelay(
                holdDuration,
                [weak](const TimerEvent&) {
                    auto b = weak.lock();
                    if (!b || b->isHoldReleased) return;
                    b->holdSucceed = true;
                    // With the focus gone, the later lift of the same finger fails the focus test
                    // below, so a completed hold is not followed by a click.
                    if (b->isFocused) runtime().setFocus(nullptr, *b->isFocused);
                    b->isFocused.reset();
                    b->look(false);
                    auto h = b->hold; // the callback may close the pop-up
                    if (h) h();
                },
                1, weak);
        }
        return true;
    }
    if (e.phase != "moved") isHoldReleased = true;
    if (!isFocused || *isFocused != e.id) return true;
    if (e.phase == "ended") {
        runtime().setFocus(nullptr, e.id);
        isFocused.reset();
        look(false);
        timers().cancel(holdTimer);
        // The place of the lift decides: sliding off the button before letting go gives no answer.
        bool inside = contentBounds().contains({e.x, e.y});
        if (inside && !holdSucceed) {
            auto* frame = static_cast<PopUp*>(parent());
            // Called through a copy, because the callback may open another pop-up whose show
            // replaces click on this same button.
            auto fn = click;
            if (fn) fn(id);
            if (frame) frame->root_.hero().playSound("button-click");
        }
    } else if (e.phase == "cancelled") {
        runtime().setFocus(nullptr, e.id);
        isFocused.reset();
        look(false);
        timers().cancel(holdTimer);
    }
    return true;
}

// ---- the frame

std::shared_ptr<TextArea> PopUp::newMessageArea(double size) {
    Tools::TextAreaConfig tc;
    // Needs bg, so initialize creates the box first. showText centres the area, which leaves 5% of
    // the box free on either side for full-width text.
    tc.width = 0.9 * bg->width();
    tc.height = bg->height();
    tc.font = Utils::getFontName("Humanist521BT-Roman");
    tc.size = size;
    tc.color = Color::rgb(0.25, 0.19, 0.17);
    tc.align = "center";
    auto area = TextArea::displayNewText(tc);
    insert(area);
    return area;
}

PopUp::PopUp(HUD& root) : root_(root) { name = "PopUp"; }

// The listener captures a plain this, so it must not outlive the pop-up; 0 means initialize never
// registered it.
PopUp::~PopUp() {
    if (testListener_) scene.removeEventListener("testShowPopUp", testListener_);
}

void PopUp::initialize() {
    const double w = Screen::width(), h = Screen::height();
    back = newRect(this, w / 2, h / 2, w, h);
    back->name = "popupBack";
    back->fill = Color::rgb(0, 0, 0, 0.75);
    back->xScale = back->yScale = 1.01;
    bg = root_.sheet->newImage(this, "popup-bg");
    bg->name = "popupBg";
    bg->x = w / 2;
    // The resting height, which hideElements restores after a pop-up has shifted the box.
    bg->y = bgHomeY_ = h / 2;
    big = newGroup(this);
    big->name = "popupBig";
    // The large box is one corner image drawn four times: q = 0 is top left, 1 top right, 2 bottom
    // left and 3 bottom right, mirrored by negative scales. Each quarter sits 1 unit closer to the
    // centre than half its size, so neighbours overlap by 2 units and no seam shows.
    for (int q = 0; q < 4; ++q) {
        auto part = root_.sheet2->newImage(big.get(), "quest-bg");
        bool right = q % 2 == 1, bottom = q >= 2;
        part->xScale = right ? -1 : 1;
        part->yScale = bottom ? -1 : 1;
        part->x = w / 2 + (right ? 1 : -1) * (part->width() / 2 - 1);
        part->y = h / 2 + (bottom ? 1 : -1) * (part->height() / 2 - 1);
    }
    for (const char* id : BUTTON_IDS) {
        auto b = std::make_shared<Button>();
        b->id = id;
        b->name = std::string("popup-") + id;
        insert(b);
        b->idle = root_.sheet->newImage(b.get(), "popup-button");
        b->pressed = root_.sheet->newImage(b.get(), "popup-button-click");
        b->label = newText(b.get(), defaultLabel(id), 0, 0, Utils::getFontName("HermeneusOne-Regular"), 10);
        b->label->fill = Color::rgb(0.15, 0.13, 0.12);
        b->label->align = "center";
        b->hide();
        buttons[id] = b;
    }
    infoText = newMessageArea(13);
    infoText->name = "popupText";
    transitionText = std::make_shared<Caption>(this, 0.1, Utils::getFontName("Humanist521BT-Roman"), 15, 1200, 1000);
    endingText = std::make_shared<Caption>(this, 0.32, Utils::getFontName("Sakkal-Majalla-Bold"), 20, 2000, 2000, CreditRoll::kWindowRight);
    titleText = std::make_shared<Caption>(this, 0.32, Utils::getFontName("Sakkal-Majalla-Bold"), 24, 2000, 1500, CreditRoll::kWindowRight);
    initializeInputs();
    resize();
    // Comes after initializeInputs, since hide also hides the inputs.
    hide();
    // Test tooling: a pop-up shown from an input timeline; its answers go to the probe.
    testListener_ = scene.addEventListener("testShowPopUp", [this](nlohmann::json& e) {
        JsonReader<nlohmann::json> in(e, "testShowPopUp event");
        std::string what = in["kind"].text("info"), text = in["text"].text();
        // Makes a callback that releases the given signal before it notes the answer; without the
        // release the test pop-up would stay open.
        auto record = [this](const char* signal) {
            return [this, signal](const std::string& id) {
                Utils::checkSignal(signal);
                testAnswers_.push_back(id);
            };
        };
        if (what == "confirmation") showConfirmation(text, record(CONFIRMATION), 0, in["method"].text());
        else if (what == "loading") showLoadingCircle();
        else if (what == "quest") showQuest(text, record(QUEST));
        else if (what == "input") {
            InputFieldConfig c;
            c.onClick = [this](const std::string& entry) {
                Utils::checkSignal(INPUT);
                testAnswers_.push_back(entry);
            };
            showInputField(text, c);
        }
        else showInfo(text, record(INFO));
    });
}

void PopUp::resize() {
    if (!back) return;
    const double w = Screen::width(), h = Screen::height();
    // Subtracting twice the origin widens the dimming past the content area when the origin is
    // negative: a width of 480 with an origin of -20 gives 520.
    back->setSize(w - 2 * Screen::originX(), h - 2 * Screen::originY());
    back->x = w / 2;
    back->y = h / 2;
}

void PopUp::show(std::optional<bool> isBig) {
    scene.forbidCloseButton = true;
    // A pop-up still waiting for an answer gets its back answer first.
    if (scene.PopUpScene) {
        // The answer and the handler are copied and the answer is cleared before the call, so a
        // handler that opens another pop-up does not find the same answer waiting and run again.
        auto answer = *scene.PopUpScene;
        auto handler = onBackButton;
        scene.PopUpScene.reset();
        if (handler && answer != "loading") handler(answer);
    }
    scene.PopUpScene.reset();
    onBackButton = nullptr;
    hideElements();
    // In front of everything on screen: the title's pages stand above the game's layers.
    Group* top = parent();
    while (top && top->parent()) top = top->parent();
    // Inserting the pop-up again at the topmost group makes it the last child, which is drawn in
    // front.
    if (top) top->insert(shared_from_this());
    // These handlers do nothing but report the event as handled, which keeps touches and taps from
    // the game below.
    back->onTouch = [](TouchEvent&) { return true; };
    back->onTap = [](TapEvent&) { return true; };
    onTouch = [](TouchEvent&) { return true; };
    onTap = [](TapEvent&) { return true; };
    bg->isVisible = isBig.has_value() && !*isBig;
    big->isVisible = isBig.has_value() && *isBig;
    back->isVisible = true;
    isVisible = true;
    // One entry serves a whole chain of pop-ups that replace each other; hide pops it.
    if (!backEntry_)
        backEntry_ = PlatformSpecific::BackButton::get()->push("popup", [this] { return answerBack(); });
}

void PopUp::hideElements() {
    for (auto& [id, b] : buttons) b->hide();
    bg->isVisible = false;
    big->isVisible = false;
    // showConfirmation and showReviveConfirmation add their offset to bg->y, so without this reset
    // the shifts would add up from one pop-up to the next.
    bg->y = bgHomeY_;
    infoText->clear();
    infoText->isVisible = false;
    hideInputs();
}

// Neither wakes a waiting task nor clears scene.PopUpScene; runPopUp and afterMapRead clear the
// latter before they call it. Emptying signal_ tells afterMapRead that nothing is left to close.
void PopUp::hide() {
    hideElements();
    scene.forbidCloseButton = false;
    fadeTransitionText();
    back->onTouch = nullptr;
    back->onTap = nullptr;
    onTouch = nullptr;
    onTap = nullptr;
    onBackButton = nullptr;
    isVisible = false;
    kind_.clear();
    signal_.clear();
    backEntry_.pop();
}

void PopUp::showText(const std::string& text, double yOffset) {
    infoText->clear();
    // Laid out at the origin first, so that the bounds measured below give the offset of the
    // text's middle from its own y.
    infoText->x = 0;
    infoText->y = 0;
    infoText->appendWords(text);
    infoOffset = yOffset;
    infoText->x = bg->x - infoText->getWidth() / 2;
    auto b = infoText->contentBounds();
    // The bounds are in screen coordinates, so the pop-up's own y is taken off. For bounds of 4 to
    // 44 and y = 0 the middle is 24; with bg->y = 160 and yOffset = -20 the text goes to 116 and
    // its middle to 140. Empty text counts as middle 0.
    double mid = b.empty ? 0 : (b.yMin + b.yMax) / 2 - y;
    infoText->y = bg->y + yOffset - mid;
    infoText->isVisible = true;
}

bool PopUp::runPopUp(const std::string& kindName, const char* signal, std::optional<bool> isBig,
                     const std::optional<std::string>& backAnswer, OnClick backHandler, std::function<void()> body) {
    if (isVisible && !kind_.empty())
        platform::log().warning("PopUp: \"" + kindName + "\" replaces the open \"" + kind_ + "\"");
    // Taken before the coroutine starts, so a task of an earlier pop-up that wakes from now on
    // sees that it has been replaced.
    long token = ++token_;
    std::weak_ptr<PopUp> self = std::static_pointer_cast<PopUp>(shared_from_this());
    std::string sig = signal;
    return Utils::runCoroutine([self, token, sig, kindName, isBig, backAnswer, backHandler, body] {
        auto p = self.lock();
        if (!p) return;
        p->show(isBig);
        if (token != p->token_) return; // the back answer of the open one opened another
        p->kind_ = kindName;
        p->signal_ = sig;
        if (body) body();
        // Set after show, which clears both the handler and the back answer.
        p->onBackButton = backHandler;
        scene.PopUpScene = backAnswer;
        // A task asleep on its signal holds just the weak pointer and does not keep the pop-up
        // alive.
        p.reset();
        Utils::waitSignal(sig);
        auto q = self.lock();
        // If this task holds token 5 and another pop-up has taken 6, the task ends here and leaves
        // the screen and the back answer alone.
        if (!q || token != q->token_) return; // a later pop-up owns the screen now
        scene.PopUpScene.reset();
        q->hide();
    });
}

std::string PopUp::answerBack() {
    if (!scene.PopUpScene) return "popup"; // an open pop-up without a back answer keeps the key
    std::string answer = *scene.PopUpScene;
    // The loading circle and the text input have no back answer: the key is kept and nothing changes.
    if (answer == "loading" || answer.empty()) return "popup";
    // Cleared before the handler runs, so pressing the key again does not give the same answer
    // twice.
    scene.PopUpScene.reset();
    if (onBackButton) {
        auto handler = onBackButton; // the answer may close the pop-up
        handler(answer);
    }
    return "popup";
}

void PopUp::afterMapRead() {
    // A pop-up whose task still waits is left open. Otherwise nobody would react to its signal any
    // more, so it is closed here without calling the caller's callback.
    if (!isVisible || signal_.empty() || Utils::isWaitingSignal(signal_)) return;
    platform::log().info("PopUp: the \"" + kind_ + "\" pop-up lost its task in the map read and is closed");
    scene.PopUpScene.reset();
    hide();
}

// ---- message pop-ups

void PopUp::showInfo(const std::string& text, OnClick onClick, std::optional<std::string> label) {
    // The back key counts as "ok", so onClick runs either way. For a box 200 high, bh is 30: the
    // text is centred 30 above the middle and the button 30 below.
    runPopUp("info", INFO, false, "ok", onClick, [this, text, onClick, label] {
        double bh = 0.15 * bg->height();
        showText(text, -bh);
        buttons["ok"]->show(onClick, 0, bh, label);
    });
}

void PopUp::showConfirmation(const std::string& text, OnClick onClick, double offsetY, const std::string& method) {
    runPopUp("confirmation", CONFIRMATION, false, "no", onClick, [this, text, onClick, offsetY, method] {
        // Shifted first, because showText and Button::show both place themselves by bg->y.
        if (std::isfinite(offsetY)) bg->y += offsetY;
        double bw = 0.15 * bg->width(), bh = 0.15 * bg->height();
        showText(text, -bh);
        auto& no = buttons["no"];
        auto& yes = buttons["yes"];
        const auto& d = ::Text::D();
        if (method.empty()) {
            no->show(onClick, -bw, bh);
            yes->show(onClick, bw, bh);
        } else if (method == "cancel") {
            // Here the confirming button stands on the left and the refusing one on the right, the
            // reverse of the other two layouts.
            no->show(onClick, bw, bh, d.words("cancel"));
            yes->show(onClick, -bw, bh, d.words("throw"));
        } else if (method == "exitSpShop") {
            no->show(onClick, bw, bh, d.words("cancel"));
            yes->show(onClick, -bw, bh, d.words("exit"));
        } else {
            // The method changes the label, not the answer: for "watch-ad" the right button reads
            // words("watch-ad"), yet onClick gets "yes".
            no->show(onClick, -bw, bh, d.words("cancel"));
            yes->show(onClick, bw, bh, d.words(method));
        }
    });
}

void PopUp::showConfirmationEnding(const std::string& text, OnClick onClick, std::optional<std::string> label) {
    // Looks like showInfo with its one ok button but waits on CONFIRMATION, so the callback has to
    // release that signal and not INFO.
    runPopUp("confirmation-ending", CONFIRMATION, false, "ok", onClick, [this, text, onClick, label] {
        double bh = 0.15 * bg->height();
        showText(text, -bh);
        buttons["ok"]->show(onClick, 0, bh, label);
    });
}

void PopUp::showReviveConfirmation(const std::string& text, OnClick onClick, double offsetY, double rubyCost,
                                   bool adAvailable) {
    // The back key answers "load". Nothing is paid here: the cost goes into the label, and the
    // caller acts on the id.
    runPopUp("revive-confirmation", REVIVE, false, "load", onClick, [this, text, onClick, offsetY, rubyCost, adAvailable] {
        if (std::isfinite(offsetY)) bg->y += offsetY;
        double bw = 0.15 * bg->width(), bh = 0.15 * bg->height();
        showText(text, -bh);
        std::string rubyLabel = ::Text::shortestNumber(rubyCost) + " " + ::Text::D().words("ruby");
        // For a box 400 wide, bw is 60: three buttons stand at -90, 0 and 90, two at -60 and 60.
        if (adAvailable) {
            buttons["watch-ad"]->show(onClick, 1.5 * bw, bh);
            buttons["ruby"]->show(onClick, 0, bh, rubyLabel);
            buttons["load"]->show(onClick, -1.5 * bw, bh);
        } else {
            buttons["load"]->show(onClick, -bw, bh);
            buttons["ruby"]->show(onClick, bw, bh, rubyLabel);
        }
    });
}

bool PopUp::showErrorInfo(const std::string& text, OnClick onClick, std::optional<std::string> label,
                          std::function<void()> onHold, std::optional<double> holdDuration) {
    // onHold gets no id and is not followed by onClick, so it has to release ERROR_INFO itself if
    // the hold is to close the pop-up. The result is the one runCoroutine gives.
    return runPopUp("error-info", ERROR_INFO, false, "ok", onClick, [this, text, onClick, label, onHold, holdDuration] {
        double bh = 0.15 * bg->height();
        // Text and button sit 10 and 25 lower than in showInfo: with bh = 30 they are at -20 and
        // 55 from the middle.
        showText(text, -bh + 10);
        buttons["ok"]->show(onClick, 0, bh + 25, label, onHold, holdDuration);
    });
}

// ---- the probe

nlohmann::json PopUp::probe() const {
    nlohmann::json j{{"open", isVisible}, {"kind", kind_.empty() ? nlohmann::json() : nlohmann::json(kind_)},
                     {"PopUpScene", scene.PopUpScene ? nlohmann::json(*scene.PopUpScene) : nlohmann::json()},
                     {"forbidCloseButton", scene.forbidCloseButton}};
    std::string text;
    for (auto& line : infoText->lines()) {
        std::string l;
        for (auto& e : line.entries) l += e.kind == TextArea::EntryKind::Space ? " " : e.text;
        // Empty lines add no line break, so the text comes out without blank lines.
        if (!text.empty() && !l.empty()) text += "\n";
        text += l;
    }
    j["text"] = infoText->isVisible ? nlohmann::json(text) : nlohmann::json();
    // The caption between scenes, on the black.
    j["transitionCaption"] = transitionText && transitionText->area && transitionText->area->isVisible && transitionText->area->alpha > 0;
    nlohmann::json bs = nlohmann::json::array();
    for (const char* id : BUTTON_IDS) {
        // at throws for a missing id, so probe needs initialize to have run.
        auto& b = buttons.at(id);
        if (!b->isVisible) continue;
        auto bounds = b->contentBounds();
        // The centre of the button on screen, a point where a simulated tap would hit it.
        bs.push_back({{"id", id}, {"label", b->label->text}, {"x", (bounds.xMin + bounds.xMax) / 2},
                      {"y", (bounds.yMin + bounds.yMax) / 2}, {"hold", static_cast<bool>(b->hold)}});
    }
    j["buttons"] = bs;
    probeInputs(j);
    if (!testAnswers_.empty()) j["testAnswers"] = testAnswers_;
    return j;
}

} // namespace Script::Game::HUDParts
