/*
 * Lays out a page of labelled switches and buttons and keeps them in two maps by name, so that
 * taps, listening and the probe find the same controls. The constructor builds the whole page and
 * leaves it hidden; `listen` then arms or disarms it as a unit. The global-save download goes on
 * after the tap that starts it, so its button's look follows `download_` and not the finger.
 */
#include "Script/Game/HUD/PauseMenus/DebugPage.h"

#include <algorithm>

#include "Script/Game/HUD.h"
#include "Script/Game/HUD/MiniMap.h"
#include "Script/Game/HUD/PauseMenu.h"
#include "Script/Game/HUD/PopUp.h"
#include "Script/Game/HUD/Screen.h"
#include "Script/Game/HUD/UIAtlas.h"
#include "Script/PlatformSpecific/SettingManager.h"
#include "Script/Scene.h"
#include "Script/Tools/Log.h"
#include "Script/Tools/Utils.h"
#include "Text/Dictionary.h"
#include "Text/NewGameState.h"
#include "platform/DataModules.h"
#include "platform/Runtime.h"

namespace Script::Game::HUDParts::PauseMenus {

using namespace platform;
namespace Utils = Tools::Utils;

namespace {
const Color kLabel = Color::rgb(0.26, 0.19, 0.18);
constexpr const char* ACHIEVEMENT_SETTING = "Setting.AchievementSetting";

// Unlock requests to the game network follow `IS_ON` of the achievement settings, for this run only.
void setAchievementReporting(bool on) {
    auto& d = platform::data();
    if (!d.exists(ACHIEVEMENT_SETTING)) return;
    auto current = d.get(ACHIEVEMENT_SETTING);
    // The object is copied, changed and written back whole, so its other keys survive: `{"A": 1,
    // "IS_ON": false}` becomes `{"A": 1, "IS_ON": true}`. A value that is not an object gives way
    // to a new one holding `IS_ON` alone.
    nlohmann::ordered_json m = current && current->is_object() ? *current : nlohmann::ordered_json::object();
    m["IS_ON"] = on;
    d.put(ACHIEVEMENT_SETTING, std::move(m));
}
} // namespace

DebugPage::DebugPage(PauseMenu& menu, double left, double top, double width) : menu_(menu) {
    name = "debugPage";
    // The HUD must hold its sheet before this page is built, since it is dereferenced here.
    const auto& sheet = *menu.root().sheet;
    const double row = 0.11 * Screen::height(), labelX = left + 0.1 * width, controlEnd = left + 0.9 * width;
    const std::string font = Utils::getFontName("HermeneusOne-Regular");
    auto label = [&](const std::string& text, double x, double y) {
        auto t = newText(this, text, x, y, font, 15);
        t->anchorX = 0;
        t->fill = kLabel;
        // A label that starts at 0.1 of the width ends by 0.4, clear of the switch at 0.45.
        Utils::fitTextWidth(*t, 0.3 * width, 15, 9);
    };
    // A switch flips on a tap and sets what it stands for; the game's own switches start from the build.
    auto makeSwitch = [&](const std::string& n, double x, double y, bool start, std::function<void(bool)> apply) {
        auto s = SwitchButton::make(sheet, *this, n, x, y, start);
        // `x` comes in as the switch's right edge, so the button moves left by half its width.
        s.button->x -= s.on->width() / 2;
        // `s` is moved into the map below, so the handler keeps only the name and looks the switch
        // up at each tap. `apply` gets the state after the flip.
        s.button->onRelease = [this, n, apply] {
            auto& sw = switches[n];
            sw.show(!sw.current);
            apply(sw.current);
            menu_.playSound("button-click");
        };
        switches[n] = std::move(s);
    };
    auto makeButton = [&](const std::string& n, double y, std::function<void()> act) {
        // `n` is the dictionary key of the words and the key in `buttons`, so renaming a button
        // also changes its text lookup.
        auto b = makeLabelButton(sheet, *this, "button-" + n, ::Text::D().words(n), 12);
        b->x = controlEnd - boundsWidth(*b->idle) / 2;
        b->y = y;
        b->onRelease = std::move(act);
        buttons[n] = b;
    };
    // `y` is the centre of a row: on a screen 320 high a row is 35.2, so the centres lie at `top`
    // + 17.6, 52.8, 88 and so on.
    double y = top + 0.5 * row;
    auto settings = PlatformSpecific::SettingManager::get();
    label("GCenter", labelX, y);
    makeSwitch("GCenter", left + 0.45 * width, y, ::Text::NewGameState::flag("isUsingGameCenter"), setAchievementReporting);
    label("Skip Dialog", left + 0.55 * width, y);
    makeSwitch("Skip Dialog", controlEnd, y, settings->skipDialogs, [](bool on) { PlatformSpecific::SettingManager::get()->skipDialogs = on; });
    y += row;
    label(::Text::D().words("achievement"), labelX, y);
    makeButton("achievement", y, [this] {
        // Looked up at the tap, so the owner can set it after the page is built.
        if (openAchievements) openAchievements();
    });
    y += row;
    label(::Text::D().words("cheat"), labelX, y);
    makeSwitch("cheat", controlEnd, y, ::Text::NewGameState::flag("isMiniMapCheat"), [this](bool on) {
        if (menu_.root().MiniMap) menu_.root().MiniMap->setCheatVisible(on);
    });
    y += row;
    label(::Text::D().words("send-log-file"), labelX, y);
    makeButton("send-log-file", y, [] {
        if (scene.logObject) scene.logObject->sendEmail(false, false, true);
    });
    y += row;
    label(::Text::D().words("load-global-save-data"), labelX, y);
    makeButton("overwrite-locals", y, [this] { downloadGlobalSaveSlot(); });
    isVisible = false;
}

void DebugPage::downloadGlobalSaveSlot() {
    auto& button = *buttons["overwrite-locals"];
    // When `start` refuses, nothing is changed and the button keeps its look.
    if (!download_.start([this](int successes) {
            auto* popUp = menu_.root().PopUp.get();
            if (popUp)
                popUp->showInfo("Notification\nFinish Downloading " + std::to_string(successes) +
                                    " files. Please restart the Game. (This may appear as error, please ignore it and open the game again.)",
                                [](const std::string&) {
                                    // The game exits only from this answer to the alert; the
                                    // button and the slots below are refreshed without waiting for
                                    // it.
                                    Utils::checkSignal(PopUp::INFO);
                                    platform::runtime().requestExit();
                                },
                                std::string("OK"));
            buttons["overwrite-locals"]->look(false);
            if (refreshSlots) refreshSlots();
        }))
        return;
    // Pressed until the set has come.
    button.look(true);
}

void DebugPage::listen(bool on) {
    for (auto& [n, s] : switches) s.button->listen(on);
    for (auto& [n, b] : buttons) {
        const bool busy = n == "overwrite-locals" && download_.running();
        b->listen(on);
        // Comes after `listen`, so that the pressed look is the last one set while the download
        // runs.
        if (busy) b->look(true);
    }
}

nlohmann::json DebugPage::probe() const {
    auto centre = [](const DisplayObject& o) {
        auto b = o.contentBounds();
        return nlohmann::json{{"x", (b.xMin + b.xMax) / 2}, {"y", (b.yMin + b.yMax) / 2}};
    };
    nlohmann::json s = nlohmann::json::object(), b = nlohmann::json::object();
    for (auto& [n, v] : switches) s[n] = v.probe();
    for (auto& [n, v] : buttons) {
        // Measured on the idle image, so the point stays put while the button looks pressed:
        // bounds from 100 to 140 give 120.
        auto c = centre(*v->idle);
        c["pressed"] = v->pressed && v->pressed->isVisible;
        b[n] = c;
    }
    return {{"visible", isVisible}, {"switches", s}, {"buttons", b}, {"downloading", download_.running()}};
}

} // namespace Script::Game::HUDParts::PauseMenus
