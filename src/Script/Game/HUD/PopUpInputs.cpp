// The pop-up's slider, text input, quest offer and loading circle.
#include <algorithm>
#include <cmath>

#include "Script/Game/HUD.h"
#include "Script/Game/HUD/Caption.h"
#include "Script/Game/HUD/QuestOffer.h"
#include "Script/Game/HUD/PopUp.h"
#include "Script/Game/HUD/Screen.h"
#include "Script/Game/HUD/UIAtlas.h"
#include "Script/Scene.h"
#include "Script/Tools/TextArea.h"
#include "Script/Tools/Utils.h"
#include "Text/Dictionary.h"
#include "platform/Log.h"
#include "platform/Utf8.h"

namespace Script::Game::HUDParts {

using namespace platform;
namespace Utils = Tools::Utils;
using Tools::TextArea;

// ---- building

void PopUp::initializeInputs() {
    const double w = Screen::width(), h = Screen::height();
    // The slider.
    slider.group = newGroup(this);
    slider.group->name = "popupSlider";
    slider.track = root_.sheet->newImage(slider.group.get(), "popup-slider");
    slider.knob = root_.sheet->newImage(slider.group.get(), "system-slider-point");
    auto number = [this](double size, Color c) {
        auto t = newText(slider.group.get(), "", 0, 0, Utils::getFontName("Humanist521BT-Bold"), size);
        t->fill = c;
        return t;
    };
    slider.value = number(11, Color::rgb(0.3, 0.23, 0.21));
    slider.value->align = "center";
    slider.lowest = number(16, Color::rgb(0.62, 0.16, 0.13));
    slider.lowest->align = "right";
    slider.lowest->anchorX = 1;
    slider.highest = number(16, Color::rgb(0.62, 0.16, 0.13));
    slider.highest->anchorX = 0;
    // The touch area spans the track and is twice the knob's height, so a finger need not land on
    // the knob itself. It is invisible but still takes touches because isHitTestable is set.
    slider.touch = newRect(slider.group.get(), 0, 0, slider.track->width(), 2 * slider.knob->height());
    slider.touch->name = "popupSliderTouch";
    slider.touch->isVisible = false;
    slider.touch->isHitTestable = true;
    // Half of the knob's travel: it runs from -tw to tw around the track's centre, 92% of the
    // track's width in all. setSliderValue and sliderTouch both convert with this number, so they
    // must keep using the same one.
    slider.tw = 0.46 * slider.track->width();
    slider.group->isVisible = false;
    priceText = newMessageArea(13.5);
    priceText->name = "popupPrice";
    priceText->isVisible = false;

    // The text input.
    inputField.group = newGroup(this);
    inputField.group->name = "popupInputField";
    inputField.bg = root_.sheet->newImage(inputField.group.get(), "popup-text-area");
    const std::string font = Utils::getFontName("Humanist521BT-Roman");
    inputField.selection = newRect(inputField.group.get(), 0, 0, 1, 19);
    inputField.selection->name = "popupSelection";
    inputField.selection->fill = Color::rgb(0.36, 0.55, 0.86);
    inputField.selection->alpha = 0.6;
    inputField.selection->isVisible = false;
    // The name, offered or typed, in dark ink on the light text area: what is typed shows as typed.
    const Color ink = Color::rgb(0.26, 0.19, 0.18);
    inputField.shown = newText(inputField.group.get(), "", 0, 0, font, 15);
    inputField.shown->fill = ink;
    inputField.shown->align = "center";
    inputField.field = newTextField(inputField.group.get(), 0, 0, font, 15);
    inputField.field->fill = ink;
    inputField.field->name = "popupTextField";
    inputField.group->isVisible = false;

    // The quest panel, in the large box.
    auto bb = big->contentBounds();
    // The large box is measured once, here, so big has to exist before this runs. Empty bounds
    // fall back to 80% of the screen.
    quest = std::make_shared<QuestOffer>(root_, *this, bb.empty ? 0.8 * w : bb.xMax - bb.xMin, bb.empty ? 0.8 * h : bb.yMax - bb.yMin);

    // The loading circle.
    circle = newGroup(this);
    circle->name = "loadingCircle";
    // Sixteen pieces stand 22.5 degrees apart on a circle of radius 20 around the screen's centre.
    // Piece 4, at 90 degrees, lands at (w/2, h/2 + 20) with rotation 0. The number stored beside
    // each piece is its place in the shading, from 1 for the first down to 0.0625 for the last.
    for (int k = 0; k < 16; ++k) {
        auto piece = root_.sheet->newImage(circle.get(), "main-menu/check-connection");
        double a = 22.5 * k * M_PI / 180;
        piece->x = w / 2 + 20 * std::cos(a);
        piece->y = h / 2 + 20 * std::sin(a);
        piece->rotation = 22.5 * k - 90;
        circlePieces.push_back({piece, 1 - 0.0625 * k});
    }
    circle->isVisible = false;
}

// Shifts the shading round the circle: each alpha is the piece's base minus the spin, wrapped into
// 0 up to 1. With base 0.25 and spin 50 the sum is 25 - 50 + 100 = 75, so alpha is 0.75. The added
// 100 keeps the dividend from going negative for spins of 0 to 100, since fmod would then return a
// negative alpha.
void PopUp::setSpin(double value) {
    spin = value;
    for (auto& [piece, base] : circlePieces) piece->alpha = std::fmod(base * 100 - spin + 100, 100) / 100;
}

void PopUp::startSpin() {
    // A timer left from an earlier start is cancelled first, or two of them would drive the
    // shading at once.
    timers().cancel(spinTimer);
    setSpin(0);
    std::weak_ptr<PopUp> weak = std::static_pointer_cast<PopUp>(shared_from_this());
    // A full turn of the shading every 1000 ms.
    spinTimer = timers().performWithDelay(
        SPIN_STEP,
        [weak](const TimerEvent& e) {
            // The elapsed time wraps at 1000 ms and is scaled to the 0 to 100 range setSpin
            // expects: 250 ms after the start gives a spin of 25.
            if (auto p = weak.lock()) p->setSpin(std::fmod(e.count * SPIN_STEP, 1000) / 10);
        },
        0, weak);
}

void PopUp::showLoadingCircle() {
    runPopUp("loading-circle", LOADING, std::nullopt, "loading", nullptr, [this] {
        circle->isVisible = true;
        startSpin();
        // A wait that never ends is an error, not a stuck screen.
        std::weak_ptr<PopUp> weak = std::static_pointer_cast<PopUp>(shared_from_this());
        // The token is kept from the moment the circle is shown. When the timeout fires, a
        // different token_ or kind_ means another pop-up has taken its place, and the timeout must
        // leave that one alone.
        long token = token_;
        loadingTimeout = timers().performWithDelay(
            LOADING_TIMEOUT,
            [weak, token](const TimerEvent&) {
                auto p = weak.lock();
                if (!p || p->token_ != token || p->kind_ != "loading-circle") return;
                log().warning("PopUp: the loading circle waited " + ::Text::shortestNumber(LOADING_TIMEOUT / 1000) +
                            " s for nothing; the wait is given up");
                p->showErrorInfo(::Text::D().longText("PopUpTimeOut"),
                                 [](const std::string&) { Utils::checkSignal(ERROR_INFO); });
            },
            1, weak);
    });
}

// ---- the slider

void PopUp::setSliderValue(int value, std::optional<double> knobX) {
    // The limits may arrive in either order. They are sorted here because std::clamp requires its
    // lower bound not to exceed the upper one.
    const int lo = std::min(slider.min, slider.max), hi = std::max(slider.min, slider.max);
    slider.current = std::clamp(value, lo, hi);
    // A range of a single value would divide by zero, so its ratio is 0 and the knob rests at the
    // left end. In a range of 1 to 5 the value 2 gives 0.25, which puts the knob at -0.5 * tw.
    const double ratio = hi > lo ? static_cast<double>(slider.current - lo) / (hi - lo) : 0;
    // A drag passes its own knobX, so the knob stays under the finger while the value moves in
    // whole steps. Without one the position is worked out from the value.
    slider.knob->x = knobX.value_or(2 * slider.tw * (ratio - 0.5));
    slider.value->text = std::to_string(slider.current);
    slider.value->x = slider.knob->x;
    slider.value->y = -0.85 * slider.knob->height();
}

// Shows the total for the chosen amount: 3 pieces at a unit price of 20 read as 60. The old words
// are cleared first, and a unit price of zero or less leaves the line empty and hidden.
void PopUp::showSliderPrice(int value) {
    priceText->clear();
    priceText->isVisible = slider.unitPrice > 0;
    if (slider.unitPrice <= 0) return;
    priceText->appendWords(::Text::D().words("dima-symbol") + " " + ::Text::shortestNumber(value * slider.unitPrice));
    // Centred on the box by hand. This has to follow appendWords, because the width depends on the
    // words just added.
    priceText->x = bg->x - priceText->getWidth() / 2;
    priceText->y = Screen::height() / 2 - 1.65 * slider.knob->height();
}

void PopUp::placeSlider(int min, int max, double price, double yOffset) {
    slider.min = min;
    slider.max = max;
    // A price that is infinite or not a number becomes 0, which showSliderPrice takes as no price
    // to show.
    slider.unitPrice = std::isfinite(price) ? price : 0;
    const double tw = slider.track->width(), th = slider.track->height();
    slider.lowest->text = std::to_string(slider.min);
    slider.lowest->x = -0.515 * tw;
    slider.lowest->y = -0.25 * th;
    slider.highest->text = std::to_string(slider.max);
    slider.highest->x = 0.515 * tw;
    slider.highest->y = -0.25 * th;
    slider.group->x = bg->x;
    slider.group->y = bg->y + yOffset;
    // The value a show starts with is 1, kept within the range.
    setSliderValue(1);
    showSliderPrice(slider.current);
    slider.group->isVisible = true;
    // The handler is stored on a rectangle the pop-up itself owns, so a strong pointer in it would
    // form a cycle and keep the pop-up alive. hideInputs removes the handler again.
    std::weak_ptr<PopUp> weak = std::static_pointer_cast<PopUp>(shared_from_this());
    slider.touch->onTouch = [weak](TouchEvent& e) {
        auto p = weak.lock();
        return p ? p->sliderTouch(e) : false;
    };
}

bool PopUp::sliderTouch(TouchEvent& e) {
    // Moves and releases count only from the finger that holds the slider. A new press takes the
    // slider over and becomes that finger.
    const bool mine = slider.focus && *slider.focus == e.id;
    if (e.phase == "began" || (e.phase == "moved" && mine)) {
        if (e.phase == "began") {
            runtime().setFocus(slider.touch, e.id);
            slider.focus = e.id;
        }
        const double tw = slider.tw;
        // The touch is brought into the slider's own coordinates and held within the knob's
        // travel, so a finger dragged past either end still selects that end.
        const double px = std::clamp(slider.group->contentToLocal(e.x, e.y).x, -tw, tw);
        // The position becomes a whole percentage first, then a value. In a range of 1 to 9, a
        // touch at the centre gives 50, and 1 + round(0.5 * 8) is 5.
        const int ratio = std::clamp(static_cast<int>(std::lround(100 * (px + tw) / (2 * tw))), 0, 100);
        const int value = slider.min + static_cast<int>(std::lround(ratio * 0.01 * (slider.max - slider.min)));
        setSliderValue(value, px);
        showSliderPrice(slider.current);
    } else if ((e.phase == "ended" || e.phase == "cancelled") && mine) {
        runtime().setFocus(nullptr, e.id);
        slider.focus.reset();
    }
    return true;
}

void PopUp::showSlider(const std::string& text, int min, int max, std::function<void(int)> onClick,
                       const std::string& label, double price) {
    // The value is read from slider.current at the moment of the click, not when the slider was
    // set up. The SLIDER signal is sent here only for a cancel or when no callback was given;
    // otherwise onClick is called alone.
    auto click = [this, onClick](const std::string& id) {
        if (id == "ok" && onClick) onClick(slider.current);
        else Utils::checkSignal(SLIDER);
    };
    runPopUp("slider", SLIDER, false, "no", click, [this, text, min, max, click, label, price] {
        const double xs = 0.15 * bg->width(), bs = 0.3 * bg->height();
        showText(text, -bs);
        placeSlider(min, max, price, 0.25 * bs);
        const auto& d = ::Text::D();
        // The label "cancel" is a special case: the two buttons change sides, and the ok button
        // reads "throw".
        if (label == "cancel") {
            buttons["no"]->show(click, xs, bs, d.words("cancel"));
            buttons["ok"]->show(click, -xs, bs, d.words("throw"));
        } else {
            buttons["no"]->show(click, -xs, bs, d.words("cancel"));
            // An empty label is passed on as no label at all, not as an empty string.
            buttons["ok"]->show(click, xs, bs, label.empty() ? std::optional<std::string>() : label);
        }
    });
}

void PopUp::showSellSlider(const std::string& text, int min, int max, std::function<void(int)> onSell, double price) {
    auto click = [this, onSell](const std::string& id) {
        if (id == "sell" && onSell) onSell(slider.current);
        else if (id == "sell-all" && onSell) onSell(slider.max);
        else Utils::checkSignal(SLIDER);
    };
    runPopUp("sell-slider", SLIDER, false, "no", click, [this, text, min, max, click, price] {
        const double xl = 0.25 * bg->width(), bs = 0.3 * bg->height();
        showText(text, -bs);
        placeSlider(min, max, price, 0.28 * bs);
        buttons["no"]->show(click, -xl, bs, ::Text::D().words("cancel"));
        buttons["sell"]->show(click, 0, bs);
        buttons["sell-all"]->show(click, xl, bs);
    });
}

// ---- the text input

size_t PopUp::characterCount(const std::string& entry) { return platform::decodeUtf8(entry).size(); }

// Moves the box to an absolute height and shifts what lies on it by the same distance, so the
// layout holds together. Hidden buttons are left where they are. Asking for the height the box
// already has changes nothing, so callers may send it home repeatedly.
void PopUp::moveBox(double boxY) {
    const double dy = boxY - bg->y;
    if (dy == 0) return;
    bg->y = boxY;
    for (auto& [id, b] : buttons)
        if (b->isVisible) b->y += dy;
    infoText->y += dy;
    inputField.group->y += dy;
}

void PopUp::showInput(int max, double yOffset, const std::string& entry) {
    inputField.max = max;
    inputField.offsetY = yOffset;
    inputField.group->x = bg->x;
    inputField.group->y = bg->y + yOffset;
    // Three copies of the text have separate uses: entry is what the ok button will read, offered
    // remembers the starting name so that an untouched one can be recognised, and shown is the
    // text drawn on the box.
    inputField.entry = entry;
    inputField.offered = entry;
    inputField.shown->text = entry;
    inputField.shown->isVisible = true;
    inputField.selection->isVisible = false;
    // The field starts empty and is filled from the shown text when it is tapped or gains the
    // keyboard.
    inputField.field->text.clear();
    inputField.field->isSelected = false;
    // No cap on the field: a name too long is refused with the caller's message, never cut.
    inputField.field->maxLength = 0;
    inputField.field->isVisible = true;
    inputField.group->isVisible = true;
    std::weak_ptr<PopUp> weak = std::static_pointer_cast<PopUp>(shared_from_this());
    inputField.field->onInput = [weak](const TextField::InputEvent& e) {
        if (auto p = weak.lock()) p->fieldInput(e);
    };
    inputField.bg->onTouch = [weak](TouchEvent& e) {
        auto p = weak.lock();
        if (!p) return false;
        // The press takes the focus so that its release comes back here even if the finger has
        // left the text area. Only a release inside the area opens the keyboard; sliding off it
        // does nothing.
        if (e.phase == "began") runtime().setFocus(p->inputField.bg, e.id);
        else if (e.phase == "ended" || e.phase == "cancelled") {
            runtime().setFocus(nullptr, e.id);
            if (e.phase == "ended" && p->inputField.bg->contentBounds().contains({e.x, e.y})) {
                p->inputField.field->text = p->inputField.shown->text;
                keyboard().setFocus(p->inputField.field);
            }
        }
        return true;
    };
}

// Follows the field from gaining the keyboard to losing it. The box is raised at the start and
// sent home at the end, and in between each edit is copied to entry, so the ok button has the
// current text even if editing has not ended.
void PopUp::fieldInput(const TextField::InputEvent& e) {
    auto& f = inputField;
    if (e.phase == "began") {
        f.field->text = f.shown->text;
        // The name offered is selected: typing replaces it, a backspace clears it.
        f.field->isSelected = !f.field->text.empty() && f.field->text == f.offered;
        // Puts the box near the top of the screen while typing. With a box 200 high on a screen
        // 320 high, its centre goes to 100 + 16 = 116, which leaves 16 above it.
        moveBox(bg->height() / 2 + 0.05 * Screen::height());
    } else if (e.phase == "editing") {
        f.entry = e.text;
        f.shown->text = e.text;
        // From the first edit the field draws the text and the shown copy is hidden until the next
        // showInput. Its text is still kept current, because the field is refilled from it when it
        // gains the keyboard again.
        f.shown->isVisible = false;
    } else if (e.phase == "ended" || e.phase == "submitted") {
        moveBox(bgHomeY_);
        f.entry = e.text;
        f.shown->text = e.text;
        f.field->isSelected = false;
        if (e.phase == "submitted") keyboard().releaseFocus();
    }
    f.selection->isVisible = f.field->isSelected;
    // The field's text was copied from shown, so the width of shown gives the width of the
    // highlight, plus 6 for a margin.
    if (f.selection->isVisible) f.selection->setWidth(f.shown->width() + 6);
}

void PopUp::showInputField(const std::string& text, InputFieldConfig config) {
    const std::string preEntered = config.preEntered.value_or("Zared");
    // Handles both buttons. A cancel signals first and then calls onCancelClick; an accepted name
    // goes to onClick already trimmed; a refused one leads through an info pop-up back to this
    // same input.
    auto accept = [this, text, config, preEntered](const std::string& id) {
        if (id == "no") {
            Utils::checkSignal(INPUT);
            if (config.onCancelClick) config.onCancelClick();
            return;
        }
        keyboard().releaseFocus();
        const std::string entry = Utils::trim(inputField.entry);
        // The length is counted in decoded characters, not bytes: an "é" takes two bytes in UTF-8
        // but counts once against MAX_NAME. A slash is refused at any length.
        const bool refused = entry.find('/') != std::string::npos || characterCount(entry) > MAX_NAME;
        if (!entry.empty() && !refused) {
            if (config.onClick) config.onClick(entry);
            else Utils::checkSignal(INPUT);
            return;
        }
        // Told why, then asked again from the entry offered first.
        Utils::checkSignal(INPUT);
        // An entry that is empty after trimming has its own message. The caller's info text is
        // used only for a slash or an excessive length.
        const std::string why = entry.empty() ? ::Text::D().longText("PopUp2")
                                              : config.info.value_or(::Text::D().longText("PopUp1"));
        // config is captured unchanged, so the new input offers the first name again and not the
        // refused one. Each pop-up's signal is sent before the next pop-up is requested.
        showInfo(why, [this, text, config](const std::string&) {
            Utils::checkSignal(INFO);
            showInputField(text, config);
        });
    };
    runPopUp("input-field", INPUT, false, "", nullptr, [this, text, config, preEntered, accept] {
        const double xs = 0.15 * bg->width(), bi = 0.3 * bg->height();
        showText(text, -bi);
        showInput(config.maxChar.value_or(32), 0, preEntered);
        // Without the right to cancel, ok is the only button and stands in the middle.
        if (config.isCanBeCancelled) {
            buttons["no"]->show(accept, -xs, bi, ::Text::D().words("cancel"));
            buttons["ok"]->show(accept, xs, bi);
        } else {
            buttons["ok"]->show(accept, 0, bi);
        }
    });
}

// ---- the quest offer

bool PopUp::showQuest(const std::string& questName, OnClick onClick) {
    // Checked before any pop-up is run, so a quest that is no longer offered does not open an
    // empty box. The caller learns of it from the false result.
    if (!QuestOffer::offered(questName)) {
        log().warning("PopUp: the quest \"" + questName + "\" is not offered now; nothing is shown");
        return false;
    }
    // Only the quest's name is captured. quest->show looks the quest up again, so no pointer into
    // the quest manager is held in the meantime.
    return runPopUp("quest", QUEST, true, "no", nullptr, [this, questName, onClick] {
        auto bb = big->contentBounds();
        // The buttons go below the scroll view: in a box 400 high they sit 170 below the centre,
        // while the scroll view, 0.7 of the box high, ends at 140.
        const double xs = 0.15 * bg->width(), bq = 0.425 * (bb.empty ? 0 : bb.yMax - bb.yMin);
        quest->show(questName);
        const auto& d = ::Text::D();
        buttons["no"]->show(onClick, -xs, bq, d.words("reject"));
        buttons["yes"]->show(onClick, xs, bq, d.words("accept"));
        for (const char* b : {"no", "yes"}) buttons[b]->settle(QUEST_SETTLE_MS);
    });
}

// ---- hiding and the probe

void PopUp::hideInputs() {
    // The circle is the last part initializeInputs creates, so once it exists the slider, the
    // input and the quest panel exist too. Before that there is nothing to hide.
    if (!circle) return;
    circle->isVisible = false;
    timers().cancel(spinTimer);
    timers().cancel(loadingTimeout);
    priceText->clear();
    priceText->isVisible = false;
    slider.group->isVisible = false;
    slider.touch->onTouch = nullptr;
    // A pop-up can close in the middle of a drag. The finger's focus is released here, or its
    // later touches would still go to the hidden slider.
    if (slider.focus) runtime().setFocus(nullptr, *slider.focus);
    slider.focus.reset();
    // The box is sent home only if the input was in use, so this test must come before the group
    // is hidden below. The keyboard is released only if this field holds it, which leaves another
    // field's focus alone.
    if (inputField.group->isVisible) {
        moveBox(bgHomeY_);
        if (keyboard().focus() == inputField.field.get()) keyboard().releaseFocus();
    }
    inputField.group->isVisible = false;
    quest->hide();
    inputField.field->isVisible = false;
    inputField.field->onInput = nullptr;
    inputField.bg->onTouch = nullptr;
}

// Reports only the parts now on screen, and the null checks let it run before initializeInputs. A
// hidden price is reported as null, so it can be told from an empty text.
void PopUp::probeInputs(nlohmann::json& j) const {
    j["loadingCircle"] = circle && circle->isVisible;
    if (quest && quest->group->isVisible) j["quest"] = quest->probe();
    if (slider.group && slider.group->isVisible)
        j["slider"] = {{"current", slider.current}, {"min", slider.min}, {"max", slider.max}, {"knobX", slider.knob->x},
                       // Where the track lies on the screen, for a test's taps along it.
                       {"x", slider.group->x}, {"y", slider.group->y}, {"halfTrack", slider.tw},
                       {"price", priceText->isVisible ? nlohmann::json(priceText->plainText()) : nlohmann::json()}};
    if (inputField.group && inputField.group->isVisible)
        j["inputField"] = {{"entry", inputField.entry}, {"shown", inputField.shown->isVisible ? inputField.shown->text : ""},
                           {"field", inputField.field->text}, {"selected", inputField.field->isSelected},
                           {"hasKeyboard", keyboard().focus() == inputField.field.get()}, {"boxY", bg->y}};
}

void PopUp::fadeTransitionText() {
    if (transitionText && transitionText->area->alpha > 0) transitionText->hide();
}

} // namespace Script::Game::HUDParts
