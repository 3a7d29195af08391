/*
 * Offers up to four option buttons and reports the 1-based number of the picked one to a callback.
 * The buttons are built once and reused: each show() fills as many as there are options, hides the
 * rest and places the panel for that count. A button then follows one finger from press to
 * release, and a release inside an enabled button makes the pick. The panel closes after a pick
 * unless the callback has called show() again, which a running count of shows reveals.
 */
#include "Script/Game/HUD/Choices.h"

#include "Script/Game/HUD.h"
#include "Script/Game/HUD/HeroLink.h"
#include "Script/Game/HUD/Screen.h"
#include "Script/Game/HUD/UIAtlas.h"
#include "Script/Tools/TextArea.h"
#include "Script/Tools/Utils.h"
#include "platform/Runtime.h"

namespace Script::Game::HUDParts {

using namespace platform;
using Tools::TextArea;

namespace {
const Color ENABLED = Color::rgb(0.89, 0.8, 0.63);
const Color DISABLED = Color::rgb(0.3, 0.3, 0.3);
} // namespace

Choices::Choices(HUD& root) : root_(root) { name = "Choices"; }

void Choices::initialize() {
    // Column and row signs in reading order: upper left, upper right, lower left, lower right.
    // They multiply the offsets below, so a button 200 wide and 40 high stands 110 to the side and
    // 26 above or below the panel's centre.
    const int cells[4][2] = {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
    for (int i = 0; i < 4; ++i) {
        auto& c = choices[static_cast<size_t>(i)];
        c.index = i + 1;
        c.column = cells[i][0];
        c.row = cells[i][1];
        c.group = newGroup(this);
        c.group->name = "choice" + std::to_string(i + 1);
        c.idle = root_.sheet->newImage(c.group.get(), "dialog-option");
        c.pressed = root_.sheet2->newImage(c.group.get(), "dialog-option-click");
        c.pressed->isVisible = false;
        Tools::TextAreaConfig tc;
        tc.left = -0.425 * c.idle->width();
        tc.width = 0.85 * c.idle->width();
        tc.height = 0.8 * c.idle->height();
        tc.font = Tools::Utils::getFontName("Humanist521BT-Roman");
        tc.size = 14;
        tc.color = ENABLED;
        tc.align = "center";
        c.label = TextArea::displayNewText(tc);
        c.group->insert(c.label);
        c.group->x = c.column * 0.55 * c.idle->width();
        c.group->y = c.row * 0.65 * c.idle->height();
        c.group->isVisible = false;
    }
    x = 0.5 * Screen::width();
    y = 0.3 * Screen::height();
    isVisible = false;
}

void Choices::setLook(Choice& c, bool isPressed) {
    // A disabled button still takes the touch but keeps its idle, grey look.
    if (c.isDisabled) return;
    c.pressed->isVisible = isPressed;
    c.idle->isVisible = !isPressed;
}

void Choices::showChoice(Choice& c, const std::string& text, bool disabled) {
    c.isDisabled = disabled;
    c.idle->isVisible = true;
    c.pressed->isVisible = false;
    c.idle->filter = disabled ? "grayscale" : "";
    auto color = disabled ? DISABLED : ENABLED;
    c.label->clear();
    c.label->setColor(color.r, color.g, color.b);
    c.label->y = 0;
    c.label->appendWords(text);
    c.text = text;
    auto b = c.label->contentBounds();
    // The height of the words as laid out, so that one line or several are centred on the button.
    // An empty label counts as 0.
    double laidOut = b.empty ? 0 : b.yMax - b.yMin;
    c.label->y = -laidOut / 2;
    c.isFocused.reset();
    // The handler keeps a reference to the button, which holds because the fixed array never moves
    // its elements.
    c.group->onTouch = [this, &c](TouchEvent& e) { return touch(c, e); };
    c.group->isVisible = true;
}

void Choices::hideChoice(Choice& c) {
    c.label->clear();
    c.text.clear();
    c.group->onTouch = nullptr;
    // A finger may still be down when the button goes, so its focus is given back; otherwise later
    // events of that touch would go on to a hidden button.
    if (c.isFocused) runtime().setFocus(nullptr, *c.isFocused);
    c.isFocused.reset();
    c.group->isVisible = false;
}

void Choices::show(const std::vector<std::string>& options, OnClick click, const std::string& align,
                   const std::vector<bool>& disabledOptions) {
    // Counted so that touch() can tell whether a pick opened new options.
    ++shows_;
    isVisible = true;
    onClick = std::move(click);
    for (auto& c : choices) {
        size_t i = static_cast<size_t>(c.index - 1);
        // The list of disabled options may be shorter than the options; those beyond its end are
        // enabled.
        if (i < options.size()) showChoice(c, options[i], i < disabledOptions.size() && disabledOptions[i]);
        else hideChoice(c);
    }
    setPosition(options.size(), align);
}

void Choices::hide() {
    isVisible = false;
    for (auto& c : choices) hideChoice(c);
    onClick = nullptr;
}

void Choices::setPosition(size_t count, const std::string& align) {
    const double w = Screen::width(), h = Screen::height();
    auto& third = choices[2];
    double rowOffset = 0.65 * third.idle->height();
    if (count == 2) {
        // Two options use only the upper row, which lies rowOffset above the panel's centre.
        // Moving the panel down by that much puts the row at 0.3 of the screen's height.
        y = 0.3 * h + rowOffset;
    } else if (count == 3) {
        y = 0.3 * h;
        // The third button stands alone in the lower row, so it is centred; the case of four puts
        // it back in its column.
        third.group->x = 0;
    } else if (count == 4) {
        y = 0.3 * h;
        third.group->x = third.column * 0.55 * third.idle->width();
    }
    x = align == "left" ? 0.35 * w : align == "right" ? 0.65 * w : 0.5 * w;
}

bool Choices::touch(Choice& c, TouchEvent& e) {
    if (e.phase == "began") {
        // The first finger keeps the button until it lifts or is cancelled, and other fingers are
        // swallowed without effect.
        if (c.isFocused) return true;
        runtime().setFocus(c.group, e.id);
        c.isFocused = e.id;
        setLook(c, true);
        return true;
    }
    if (!c.isFocused || *c.isFocused != e.id) return true;
    if (e.phase == "ended") {
        runtime().setFocus(nullptr, e.id);
        c.isFocused.reset();
        setLook(c, false);
        // Sliding off the button before lifting abandons the pick.
        if (!c.isDisabled && c.idle->contentBounds().contains({e.x, e.y})) {
            auto fn = onClick; // the pick may show the next line or close the dialog
            // If the count is 5 here and the callback calls show(), it becomes 6 and the panel
            // stays with the new options. An unchanged count means the pick is settled and the
            // panel closes.
            long shownBefore = shows_;
            if (fn) fn(c.index);
            root_.hero().playSound("button-click");
            if (shows_ == shownBefore) hide(); // unless the pick offered new options at once
        }
    } else if (e.phase == "cancelled") {
        // A cancelled touch gives back the focus and the idle look but never picks.
        runtime().setFocus(nullptr, e.id);
        c.isFocused.reset();
        setLook(c, false);
    }
    return true;
}

nlohmann::json Choices::probe() const {
    nlohmann::json list = nlohmann::json::array();
    for (auto& c : choices) {
        if (!c.group->isVisible) continue;
        // The middle of each visible button in content coordinates, the same space in which
        // touch() tests a release.
        auto b = c.idle->contentBounds();
        list.push_back({{"index", c.index}, {"text", c.text}, {"disabled", c.isDisabled},
                        {"x", (b.xMin + b.xMax) / 2}, {"y", (b.yMin + b.yMax) / 2}});
    }
    return {{"visible", isVisible}, {"x", x}, {"y", y}, {"options", list}};
}

} // namespace Script::Game::HUDParts
