/*
 * Counts hits on displayComboInfo events and shows the count as a word and up to two digits that
 * pop in. A hit cancels the running animations and the expiry timer, redraws the digits and starts
 * the timer afresh; expiry or a hideComboInfo event sets the count back to 0. Both handlers do
 * nothing until initialize has built the widgets.
 */
#include "Script/Game/HUD/ComboInfo.h"

#include <algorithm>

#include "Script/Game/HUD.h"
#include "Script/Game/HUD/Screen.h"
#include "Script/Game/HUD/UIAtlas.h"
#include "Script/Scene.h"
#include "Script/Tools/OutlinedText.h"
#include "Script/Tools/Utils.h"
#include "Text/Dictionary.h"

namespace Script::Game::HUDParts {

using namespace platform;

ComboInfo::ComboInfo(HUD& /*root*/) { name = "ComboInfo"; }

ComboInfo::~ComboInfo() {
    if (showListener_) scene.removeEventListener("displayComboInfo", showListener_);
    if (hideListener_) scene.removeEventListener("hideComboInfo", hideListener_);
}

void ComboInfo::initialize() {
    x = 0.75 * Screen::width();
    y = 0.3 * Screen::height();
    // The word is the dictionary's, in gold lettering outlined dark so it reads over any ground.
    auto label = Tools::newOutlinedText(this, ::Text::D().words("combo"), Tools::Utils::getFontName("Humanist521BT-Bold"), 16,
                                        Color::hex(0xffd040), Color::hex(0x1a1008), 0);
    info = label.group;
    word = label.face;
    auto digits = UIAtlas::load("Image.HUD.combo.number", "Image/HUD/combo/number.png");
    number1 = digits->newSprite(this, "0");
    number2 = digits->newSprite(this, "0");
    // The digits follow the word, whatever its length in the player's language.
    number1->x = word->width() + 4 + number1->width() / 2;
    number2->x = number1->x + number1->width() - 10;
    for (auto* o : std::initializer_list<DisplayObject*>{info.get(), number1.get(), number2.get()}) hideImage(*o);
    isVisible = false;
    if (!showListener_) showListener_ = scene.addEventListener("displayComboInfo", [this](nlohmann::json&) { displayComboInfo(); });
    if (!hideListener_) hideListener_ = scene.addEventListener("hideComboInfo", [this](nlohmann::json&) { hideComboInfo(); });
}

void ComboInfo::hideImage(DisplayObject& image) {
    image.alpha = 0;
    image.xScale = image.yScale = 0.1;
}

// Shrinks away the images that should pop in from nothing. From 10 on the units digit does so on
// each hit, the tens digit only when it changes: at 20 both start small, at 21 the 2 stays and
// merely pulses.
void ComboInfo::reset(int count) {
    if (count == 0)
        for (auto* o : std::initializer_list<DisplayObject*>{info.get(), number1.get(), number2.get()}) hideImage(*o);
    if (count < 10 || count % 10 == 0) hideImage(*number1);
    if (count >= 10) hideImage(*number2);
}

// Fades in over 50 ms while growing to 1.5, then settles to 1 between 100 and 120 ms.
void ComboInfo::pop(const std::shared_ptr<DisplayObject>& image) {
    pops_.tween(image, {{"alpha", 1}}, 50, 0, "inExpo");
    pops_.tween(image, {{"xScale", 1.5}, {"yScale", 1.5}}, 100, 0, "inExpo");
    pops_.tween(image, {{"xScale", 1}, {"yScale", 1}}, 20, 100, "inExpo");
}

void ComboInfo::showDigit(Sprite& digit, int value) { digit.setSequence(std::to_string(value)); }

void ComboInfo::displayComboInfo() {
    if (!info) return;
    const int c = combo + 1;
    // Tweens still running would write over the alpha and scale that reset sets below.
    pops_.cancelAll();
    combo = c;
    timer_.cancelAll();
    const int shown = std::min(c, MAX_SHOWN);
    reset(shown);
    if (shown < 10) {
        showDigit(*number1, shown);
        pop(number1);
    } else {
        showDigit(*number1, shown / 10);
        showDigit(*number2, shown % 10);
        pop(number1);
        pop(number2);
    }
    pop(info);
    isVisible = true;
    // Hits at 0 and 2000 ms expire at 5000 ms, as the second cancelled the first one's timer.
    timer_.after(DELAY, [this](const TimerEvent&) {
        isVisible = false;
        combo = 0;
        reset(0);
    });
}

void ComboInfo::hideComboInfo() {
    if (!info) return;
    pops_.cancelAll();
    timer_.cancelAll();
    // Needs the count still standing, so combo is cleared after it.
    reset(std::min(combo, MAX_SHOWN));
    combo = 0;
    isVisible = false;
}

nlohmann::json ComboInfo::probe() const {
    // A hidden digit is reported as null, since its sprite keeps the last sequence.
    auto digit = [](const Sprite& s) { return s.alpha > 0 ? nlohmann::json(s.sequence()) : nlohmann::json(); };
    return {{"visible", isVisible}, {"combo", combo}, {"word", word ? word->text : ""},
            {"number1", number1 ? digit(*number1) : nlohmann::json()},
            {"number2", number2 ? digit(*number2) : nlohmann::json()}};
}

} // namespace Script::Game::HUDParts
