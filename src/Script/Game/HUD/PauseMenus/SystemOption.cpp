/*
 * Lays out the option page as a scrolling column of sliders and switches, and joins each control
 * to the stored settings and, where they exist, to the running game's sound, dialog and stick. A
 * touch goes through sliderTouch or toggleTouch to setSlider, setSwitch or setSpeed, which pass
 * the value on to the setting and the game; refresh goes the other way and reloads the controls
 * from what is in force. Controls are found by name in two maps, and they answer touches only
 * between listen(true) and listen(false).
 */
#include "Script/Game/HUD/PauseMenus/SystemOption.h"

#include <algorithm>
#include <cmath>

#include "Script/Game/Field.h"
#include "Script/Game/HUD.h"
#include "Script/Game/HUD/Dialog.h"
#include "Script/Game/HUD/PauseMenu.h"
#include "Script/Game/HUD/PopUp.h"
#include "Script/Game/HUD/Screen.h"
#include "Script/Game/HUD/UIAtlas.h"
#include "Script/PlatformSpecific/IndependentSave.h"
#include "Script/PlatformSpecific/SettingManager.h"
#include "Script/Scene.h"
#include "Script/Tools/Utils.h"
#include "Text/Dictionary.h"
#include "Text/NewGameState.h"
#include "platform/Device.h"
#include "platform/Runtime.h"

namespace Script::Game::HUDParts::PauseMenus {

using namespace platform;
namespace Utils = Tools::Utils;
using PlatformSpecific::SettingManager;

namespace {
const Color kLabel = Color::rgb(0.26, 0.19, 0.18);
// While the pause menu is open the music plays at a fifth of its level.
constexpr double PAUSED_MUSIC = 0.2;

Fields::MediaManager* media() { return scene.Field ? scene.Field->MediaManager.get() : nullptr; }
// The language row is for Android builds that let the player choose.
bool languageVisible() {
    return ::Text::NewGameState::text("platform") == "android" && ::Text::NewGameState::flag("isLanguageVisible");
}
void saveAppWide() {
    if (auto s = PlatformSpecific::IndependentSave::get()) s->save();
}
} // namespace

// Maps 0 to 1 onto -w to w: with w at 100, 0.75 puts the knob at 50. Ratios outside the range stop
// at an end.
void OptionPage::Slider::setValue(double ratio) { knob->x = std::clamp((ratio - 0.5) * 2 * w, -w, w); }

int OptionPage::Slider::value() const {
    // The reverse, in whole percent: a knob at 50 with w at 100 gives 75. The tiny addend keeps a
    // result that rounding left at 28.9999999999 from dropping to 28.
    return std::clamp(static_cast<int>(std::floor(100 * (knob->x + w) / (2 * w) + 1e-9)), 0, 100);
}

void OptionPage::Toggle::show(int look) {
    for (size_t i = 0; i < looks.size(); ++i) looks[i]->isVisible = int(i) == look;
}

OptionPage::OptionPage(PauseMenu& menu, double left, double top, double width, double height) : menu_(menu) {
    name = "option";
    const auto& sheet = *menu.root().sheet;
    const double h = Screen::height();
    // The view is inset by 0.3 header heights at both ends: a header of 50 takes 15 from the top
    // and 30 from the height.
    const double viewTop = top + 0.6 * menu.headerHeight() * 0.5, viewH = height - 0.6 * menu.headerHeight();
    scroll = newScrollView(this, left, viewTop, width, viewH);
    scroll->name = "option-scroll";
    auto& content = *scroll->content;
    const double row = 0.11 * h, labelX = 0.1 * width, controlEnd = 0.9 * width;
    const std::string font = Utils::getFontName("HermeneusOne-Regular");
    double y = 0.5 * row;
    auto label = [&](const std::string& word, double at) {
        auto t = newText(&content, ::Text::D().words(word), labelX, at, font, 15);
        t->anchorX = 0;
        t->fill = kLabel;
        Utils::fitTextWidth(*t, 0.45 * width - labelX, 15, 9);
    };
    auto slider = [&](const std::string& n, double at) {
        Slider s;
        s.name = n;
        s.group = newGroup(&content);
        s.group->name = "slider-" + n;
        s.track = sheet.newImage(s.group.get(), "system-slider");
        // On a narrow page the track starts after the labels' room, not over them.
        const double room = controlEnd - 0.47 * width;
        if (s.track->width() > room) s.track->setSize(room, s.track->height());
        s.knob = sheet.newImage(s.group.get(), "system-slider-point");
        // `w` is the knob's reach to each side of the centre: a track of 200 gives 92, so it stops
        // 8 short of the ends.
        s.w = 0.46 * s.track->width();
        s.touch = newRect(s.group.get(), 0, 0, s.track->width(), 2 * std::max(10.0, s.knob->height()));
        // The unseen rectangle takes the touches and is at least 20 high, so a thin knob is still
        // easy to hit.
        s.touch->isVisible = false;
        s.touch->isHitTestable = true;
        s.group->x = controlEnd - s.track->width() / 2;
        s.group->y = at;
        s.setValue(1);
        sliders[n] = std::move(s);
    };
    auto toggle = [&](const std::string& n, std::vector<std::string> frames, double at, std::function<void()> act) {
        Toggle t;
        t.name = n;
        t.group = newGroup(&content);
        t.group->name = "toggle-" + n;
        // The order of the frames is the index `show` takes, so off must come before on.
        for (auto& f : frames) t.looks.push_back(sheet.newImage(t.group.get(), f));
        t.group->x = controlEnd - t.looks.front()->width() / 2;
        t.group->y = at;
        t.action = std::move(act);
        toggles[n] = std::move(t);
    };
    label("SFX", y);
    slider("sfx", y);
    y += row;
    label("BGM", y);
    slider("bgm", y);
    y += row;
    label("Vibration", y);
    toggle("vibrate", {"vibrate-off", "vibrate-on"}, y, [this] {
        setSwitch("vibrate", !toggles["vibrate"].current);
        menu_.playSound("button-click");
        saveAppWide();
    });
    y += row;
    label("maximum-quality", y);
    toggle("fps", {"quality-off", "quality-on"}, y, [this] {
        setSwitch("fps", !toggles["fps"].current);
        menu_.playSound("button-click");
        saveAppWide();
        menu_.showInfo(::Text::D().longText("SystemFPS"));
    });
    y += row;
    if (languageVisible()) {
        label("language", y);
        // Off, on, and the Indonesian a game keeps until the player picks one of the two.
        toggle("language", {"zj. bahasa/japan", "zj. bahasa/english", "zj. bahasa/indonesia"}, y, [this] {
            setSwitch("language", !toggles["language"].current);
            menu_.playSound("button-click");
            saveAppWide();
            menu_.showInfo(::Text::D().longText("SystemLanguage"));
        });
        y += row;
    }
    label("dialog-speed", y);
    toggle("dialog", {"dialog-slow", "dialog-normal", "dialog-fast"}, y, [this] {
        // Goes round 1, 2, 3, 1: from 2, 2 % 3 + 1 is 3, and from 3 it is 1. setSpeed saves by
        // itself, so no save follows.
        setSpeed(toggles["dialog"].current % 3 + 1);
        menu_.playSound("button-click");
    });
    y += row;
    label("d-pad-Opacity", y);
    slider("dpad", y + 0.5 * row);
    y += 1.5 * row;
    label("clean-install", y);
    toggle("reset", {"reset-off", "reset-on"}, y, [this] {
        // Turning the flag off takes effect at once; only turning it on asks first.
        if (toggles["reset"].current) {
            setSwitch("reset", false);
            menu_.playSound("button-click");
            saveAppWide();
            return;
        }
        auto* popUp = menu_.root().PopUp.get();
        if (!popUp) return;
        std::weak_ptr<int> alive = life_;
        popUp->showConfirmation(::Text::D().longText("SystemResetConfirmation"), [this, alive](const std::string& answer) {
            Utils::checkSignal(PopUp::CONFIRMATION);
            if (answer != "yes" || !alive.lock()) return;
            setSwitch("reset", true);
            menu_.playSound("button-click");
            saveAppWide();
            menu_.showInfo(::Text::D().longText("SystemReset"));
        });
    });
    scroll->scrollHeight = y + 0.07 * h + 0.5 * row;
    for (auto& [n, t] : toggles) t.show(n == "dialog" ? 1 : int(t.looks.size()) - 1); // switches on until the first refresh
    toggles["dialog"].current = 2;
    for (auto& [n, t] : toggles)
        if (n != "dialog") t.current = 1;
    isVisible = false;
}

// Takes percent and stores a fraction, then hands the game what the manager gives back, so both
// agree. It does not save, because it runs on every move of the finger; sliderTouch saves at the
// end.
void OptionPage::setSlider(const std::string& n, int value) {
    auto sm = SettingManager::get();
    const double v = std::clamp(value, 0, 100) * 0.01;
    if (n == "sfx") {
        sm->setSoundScale(v);
        if (auto* m = media()) m->setSoundVolume(sm->getSoundScale());
    } else if (n == "bgm") {
        sm->setMusicScale(v);
        // The setting keeps the full level while the sound is lowered: 80 stores 0.8 and plays at
        // 0.16.
        if (auto* m = media()) m->setMusicVolume(PAUSED_MUSIC * sm->getMusicScale());
    } else if (n == "dpad") {
        sm->setJoyStickAlpha(v);
        menu_.root().setJoystickOpacity(sm->getJoyStickAlpha());
    }
}

// Changes the look, the setting and, for vibration, the running game, but leaves saving to the tap
// actions. The name must already be in `toggles`, since `[]` would add an entry without pictures.
void OptionPage::setSwitch(const std::string& n, bool on) {
    auto& t = toggles[n];
    t.current = on ? 1 : 0;
    t.show(t.current);
    auto sm = SettingManager::get();
    if (n == "vibrate") {
        if (auto* m = media()) m->setVibrationEnabled(on);
        on ? sm->enableVibration() : sm->disableVibration();
    } else if (n == "fps") {
        sm->setMaxFPS(on);
    } else if (n == "reset") {
        sm->setResetFlag(on);
    } else if (n == "language") {
        sm->setLanguage(on);
    }
}

// Values outside 1 to 3 are pulled in: 5 becomes 3 and shows look 2. It saves each time, so
// refresh, which calls it, writes the app-wide save too.
void OptionPage::setSpeed(int speed) {
    auto& t = toggles["dialog"];
    t.current = std::clamp(speed, 1, 3);
    t.show(t.current - 1);
    if (menu_.root().Dialog) menu_.root().Dialog->setSpeed(t.current);
    SettingManager::get()->setDialogSpeed(t.current);
    saveAppWide();
}

void OptionPage::refresh() {
    auto sm = SettingManager::get();
    auto* m = media();
    sliders["sfx"].setValue(m ? m->soundVolume : sm->getSoundScale());
    // Read from the settings and not from the media, whose music is turned down while paused and
    // would show 100 as 20.
    sliders["bgm"].setValue(sm->getMusicScale());
    sliders["dpad"].setValue(menu_.root().joystickOpacity);
    setSwitch("vibrate", m ? m->isVibrationEnabled : sm->isVibrationEnabled());
    setSwitch("fps", sm->fps == 60);
    setSpeed(menu_.root().Dialog ? menu_.root().Dialog->speed : sm->getDialogSpeed());
    // The row may not have been built; the count test keeps `[]` from adding an entry without a
    // group, which listen and probe would then use.
    if (toggles.count("language") && platform::device().info.targetAppStore != "apple") {
        // The switch knows English and Japanese; an Indonesian game shows its own language and
        // stays Indonesian until the player picks one (a tap turns it to English).
        const std::string saved = PlatformSpecific::IndependentSave::loadLangOnly();
        // "1" turns the switch on, "2" off. Any other value changes only the picture and the next
        // tap's direction, without calling setLanguage, so the stored language stays.
        if (saved == "1" || saved == "2") setSwitch("language", saved == "1");
        else {
            toggles["language"].current = 0;
            toggles["language"].show(2);
        }
    }
    setSwitch("reset", sm->reset);
}

// Fingers still held are let go first, so that no control keeps a focus whose end it would not
// hear. The handlers keep a name and look the control up at each touch.
void OptionPage::listen(bool on) {
    for (auto& [n, s] : sliders) {
        if (s.focus) runtime().setFocus(nullptr, *s.focus);
        s.focus.reset();
        const std::string key = n;
        s.touch->onTouch = on ? std::function<bool(TouchEvent&)>([this, key](TouchEvent& e) {
            sliderTouch(sliders[key], e);
            return true;
        }) : nullptr;
    }
    for (auto& [n, t] : toggles) {
        if (t.focus) runtime().setFocus(nullptr, *t.focus);
        t.focus.reset();
        const std::string key = n;
        t.group->onTouch = on ? std::function<bool(TouchEvent&)>([this, key](TouchEvent& e) {
            toggleTouch(toggles[key], e);
            return true;
        }) : nullptr;
    }
}

// The knob jumps to the finger at the first touch, but the setting changes only from the first
// move or the release on.
void OptionPage::sliderTouch(Slider& s, TouchEvent& e) {
    auto follow = [&] { s.knob->x = std::clamp(s.group->contentToLocal(e.x, e.y).x, -s.w, s.w); };
    if (e.phase == "began") {
        if (s.focus) return;
        runtime().setFocus(s.touch, e.id);
        s.focus = e.id;
        follow();
        return;
    }
    if (!s.focus || *s.focus != e.id) return;
    if (e.phase == "moved") {
        follow();
        setSlider(s.name, s.value());
        return;
    }
    // An end and a cancelled touch are treated alike: the value under the knob is kept and saved
    // once.
    runtime().setFocus(nullptr, e.id);
    s.focus.reset();
    setSlider(s.name, s.value());
    saveAppWide();
}

void OptionPage::toggleTouch(Toggle& t, TouchEvent& e) {
    if (e.phase == "began") {
        if (t.focus) return;
        runtime().setFocus(t.group, e.id);
        t.focus = e.id;
        return;
    }
    if (!t.focus || *t.focus != e.id || e.phase == "moved") return;
    runtime().setFocus(nullptr, e.id);
    t.focus.reset();
    // A finger lifted outside, or a cancelled touch, does nothing.
    if (e.phase == "ended" && t.group->contentBounds().contains({e.x, e.y}) && t.action) {
        // The action runs from a copy, so it does not depend on the toggle staying unchanged
        // meanwhile.
        auto act = t.action;
        act();
    }
}

nlohmann::json OptionPage::probe() const {
    auto centre = [](const DisplayObject& o) {
        auto b = o.contentBounds();
        return nlohmann::json{{"x", (b.xMin + b.xMax) / 2}, {"y", (b.yMin + b.yMax) / 2}, {"xMin", b.xMin}, {"xMax", b.xMax}};
    };
    nlohmann::json s = nlohmann::json::object(), t = nlohmann::json::object();
    for (auto& [n, v] : sliders) {
        // Measures the touch rectangle, so the point is the middle of the track and not the knob.
        auto c = centre(*v.touch);
        c["value"] = v.value();
        c["listening"] = v.touch->onTouch != nullptr;
        s[n] = c;
    }
    for (auto& [n, v] : toggles) {
        auto c = centre(*v.group);
        c["current"] = v.current;
        // Which of its pictures shows: a state the switch cannot set shows a look of its own.
        for (size_t i = 0; i < v.looks.size(); ++i)
            if (v.looks[i]->isVisible) c["look"] = i;
        t[n] = c;
    }
    return {{"visible", isVisible}, {"sliders", s}, {"toggles", t}};
}

} // namespace Script::Game::HUDParts::PauseMenus
