// The free-ruby dispenser's face on the player panel: a small button that
// shows whether a claim is ready, and the claim dialog a tap opens.
#include <algorithm>

#include "Script/Game/HUD.h"
#include "Script/Game/HUD/Actions.h"
#include "Script/Game/HUD/Actions/SummonButton.h"
#include "Script/Game/HUD/HeroLink.h"
#include "Script/Game/HUD/PlayerHUD.h"
#include "Script/Game/HUD/PopUp.h"
#include "Script/Game/HUD/UIAtlas.h"
#include "Script/PlatformSpecific/AdsManager.h"
#include "Script/PlatformSpecific/IAPPManager.h"
#include "Script/PlatformSpecific/IndependentSave.h"
#include "Script/PlatformSpecific/RubyDispenser.h"
#include "Script/Scene.h"
#include "Script/Tools/Utils.h"
#include "Text/Dictionary.h"
#include "platform/Random.h"
#include "platform/Runtime.h"

namespace Script::Game::HUDParts {

using namespace platform;
namespace Utils = Tools::Utils;
using json = nlohmann::json;

namespace {
// Null while the scene has no IndependentSave, so callers test the result. It is looked up again
// at each use, also inside the ad callback, which runs after the tap has been handled.
PlatformSpecific::RubyDispenser* dispenser() {
    return scene.IndependentSave ? scene.IndependentSave->rubyDispenser.get() : nullptr;
}
double rubies() { return scene.IAPPManager ? scene.IAPPManager->ruby : 0; }
} // namespace

void PlayerHUD::createRubyDispenser() {
    rubyDispenserGroup = newGroup(this);
    rubyDispenserGroup->name = "rubyDispenser";
    rubyDispenserGroup->x = 15;
    rubyDispenserGroup->y = 55;
    for (int i = 0; i < 3; ++i) newImage(rubyDispenserGroup.get(), "Image/HUD/panel-component-small.png", 34, 34);
    auto ruby = root_.sheet->newImage(rubyDispenserGroup.get(), "ruby");
    ruby->xScale = ruby->yScale = 0.75;
    // With the bottom edge at y = 10, the full height of 20 shades the icon from y = -10 to 10.
    // Created after the ruby and before the add icon, it darkens the first and leaves the second
    // bright.
    rubyDispenserCoolDown = newRect(rubyDispenserGroup.get(), 0, 10, 20.5, 20);
    rubyDispenserCoolDown->fill = Color::rgb(0, 0, 0, 0.4);
    rubyDispenserCoolDown->anchorY = 1; // grows upwards from its bottom edge
    rubyAddIcon = root_.sheet->newImage(rubyDispenserGroup.get(), "add");
    rubyAddIcon->xScale = rubyAddIcon->yScale = 0.5;
    rubyAddIcon->x = rubyAddIcon->y = 8;
    rubyOutline = newImage(rubyDispenserGroup.get(), "Image/HUD/panel-component-small-outline.png", 34, 34);
    rubyOutline->isVisible = false;
    rubyMaxIcon = newImage(rubyDispenserGroup.get(), "Image/HUD/max.png", 26, 13);
    rubyMaxIcon->isVisible = false;
    // Takes the touches for the button: isHitTestable lets it be hit although it is not drawn.
    rubyDispenserTouch = newRect(rubyDispenserGroup.get(), 0, 0, 30, 30);
    rubyDispenserTouch->isVisible = false;
    rubyDispenserTouch->isHitTestable = true;
    refreshRubyDispenser();
}

void PlayerHUD::refreshRubyDispenser() {
    auto* d = dispenser();
    if (!rubyDispenserGroup || !d) return;
    const bool none = d->getRubyLeft() <= 0;
    // With no rubies left the shade is full and the "max" mark replaces the add icon. Otherwise
    // the height follows the share of time: 0.25 gives 5, and the clamp keeps a share outside 0 to
    // 1 from drawing past the icon.
    rubyDispenserCoolDown->setSize(20.5, none ? 20 : 20 * std::clamp(d->getTimePercentage(), 0.0, 1.0));
    rubyMaxIcon->isVisible = none;
    rubyAddIcon->isVisible = !none;
}

bool PlayerHUD::rubyDispenserTouchHandler(TouchEvent& e) {
    if (e.phase == "began") {
        // Focus brings the finger's later phases here even when it slides off the button, so its
        // end is seen and the outline is cleared.
        runtime().setFocus(rubyDispenserTouch, e.id);
        rubyFocus_ = e.id;
        rubyOutline->isVisible = true;
    } else if (rubyFocus_ && *rubyFocus_ == e.id && (e.phase == "ended" || e.phase == "cancelled")) {
        runtime().setFocus(nullptr, e.id);
        rubyFocus_.reset();
        rubyOutline->isVisible = false;
        // Lifting the finger outside the button, or a cancelled touch, opens nothing.
        if (e.phase == "ended" && rubyDispenserTouch->contentBounds().contains({e.x, e.y})) openRubyDispenser();
    }
    return true;
}

// Turns a roll of 1 to 100 into rubies: 1-50 give 1, 51-75 give 2, 76-90 give 3, 91-97 give 4 and
// 98-100 give 5, an average of 1.88.
int PlayerHUD::rubyAmount(int r) { return r <= 50 ? 1 : r <= 75 ? 2 : r <= 90 ? 3 : r <= 97 ? 4 : 5; }

// openRubyDispenser calls this before it shows a dialog; the answers have to end in resumeLite, or
// the game stays paused.
void PlayerHUD::pauseLite() {
    root_.hero().stopMove();
    scene.dispatchEvent("pause", json::object());
    root_.pause();
    if (root_.Actions && root_.Actions->summonBtn) root_.Actions->summonBtn->hideSummon();
}

void PlayerHUD::resumeLite() {
    scene.dispatchEvent("resume", json::object());
    root_.resume();
}

void PlayerHUD::rubyNotice(const std::string& text, bool save) {
    std::weak_ptr<PlayerHUD> weak = std::static_pointer_cast<PlayerHUD>(shared_from_this());
    // Runs for the ok button and the back key alike. The signal is released first so that the
    // notice can close; saving does not depend on the panel still existing, resuming does.
    root_.PopUp->showInfo(text, [weak, save](const std::string&) {
        Utils::checkSignal(PopUp::INFO);
        if (save && scene.IndependentSave) scene.IndependentSave->save();
        if (auto p = weak.lock()) p->resumeLite();
    });
}

void PlayerHUD::openRubyDispenser() {
    auto* d = dispenser();
    if (!d || !root_.PopUp) return;
    // Rolled once and captured by the callbacks, so the amount charged and the amount named in the
    // notice agree.
    const int amount = rubyAmount(platform::rng().random(1, 100));
    const auto& dict = ::Text::D();
    pauseLite();
    if (!d->isUp() || d->getRubyLeft() <= 0) {
        std::string time = d->getTimeStr(true);
        // getTimeStr can answer with a dictionary key instead of a time; the key is translated
        // here.
        if (time == "ready-to-get") time = dict.words("ready-to-get");
        rubyNotice(dict.longText("RubyDispenser3") + "/n/c[1]" + time, false);
        return;
    }
    // A function rather than a finished string: it is called after charge, so the balance is read
    // at that point.
    auto paid = [amount] { return ::Text::D().countedText("RubyDispenser1", amount, {std::to_string(amount), ::Text::shortestNumber(rubies())}); };
    // Without visible ads there is no question and no video; the amount is charged at once.
    if (!scene.AdsManager || !scene.AdsManager->isVisible) {
        d->charge(amount);
        rubyNotice(paid(), true);
        return;
    }
    std::weak_ptr<PlayerHUD> weak = std::static_pointer_cast<PlayerHUD>(shared_from_this());
    root_.PopUp->showConfirmation(dict.countedText("RubyDispenser2", d->getRubyLeft(), {std::to_string(d->getRubyLeft())}),
                                  [weak, amount, paid](const std::string& id) {
        Utils::checkSignal(PopUp::CONFIRMATION);
        auto self = weak.lock();
        if (!self) return;
        if (id != "yes") {
            self->resumeLite();
            return;
        }
        self->root_.PopUp->showLoadingCircle();
        // The ad callback can run several times for one video, so the flag is shared between the
        // calls: "reward" sets it, and a later "closed" reads it to choose the notice.
        auto hasWatched = std::make_shared<bool>(false);
        scene.AdsManager->show("rewardedVideo", [weak, amount, paid, hasWatched](const nlohmann::json& e) {
            auto s = weak.lock();
            if (!s) return;
            // An event without a text "result" becomes "" and ends in the last branch, as a
            // failure.
            const std::string result = e.is_object() && e.contains("result") && e["result"].is_string() ? e["result"].get<std::string>() : "";
            if (result == "success") {
                *hasWatched = false;
            } else if (result == "reward") {
                *hasWatched = true;
                if (auto* dd = dispenser()) dd->charge(amount);
            } else if (result == "closed") {
                Utils::checkSignal(PopUp::LOADING);
                s->rubyNotice(*hasWatched ? paid() : ::Text::D().longText("LimitedTime2"), true);
            } else {
                Utils::checkSignal(PopUp::LOADING);
                s->rubyNotice(::Text::D().longText("LimitedTime3", {result}), true);
            }
        }, 2);
    }, 0, "watch-ad");
}

} // namespace Script::Game::HUDParts
