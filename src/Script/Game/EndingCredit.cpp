/*
 * Plays the credit roll from the title menu. loadCredit builds the black screen, arms the change
 * of music and runs CreditRoll::play in a coroutine, whose drawing calls go through
 * TitleCreditStage to a CreditWindow. The roll ends either in closeCredit, by button or back key,
 * or in finish at its own end; both drop the window, hide the screen, stop the music and hand back
 * to the title menu. Each run has its own Roll object, shared with its coroutine and timers, and
 * what runs late compares it with roll_ or reads its flags before acting.
 */
#include "Script/Game/EndingCredit.h"

#include "Script/Game/CreditRoll.h"
#include "Script/Game/CreditWindow.h"
#include "Script/Game/Field.h"
#include "Script/Game/HUD.h"
#include "Script/Game/HUD/Caption.h"
#include "Script/Game/HUD/PopUp.h"
#include "Script/Game/TitleScreen.h"
#include "Script/Globals.h"
#include "Script/PlatformSpecific/IndependentSave.h"
#include "Script/Scene.h"
#include "Script/Tools/PressControl.h"
#include "Script/Tools/TextArea.h"
#include "Script/Tools/Utils.h"
#include "Text/Dictionary.h"
#include "Text/Localized.h"
#include "platform/Audio.h"
#include "platform/Composer.h"
#include "platform/Renderer.h"

namespace Script::Game {

using namespace platform;
using HUDParts::Caption;

namespace {

double W() { return renderer().contentWidth(); }
double H() { return renderer().contentHeight(); }
Point origin() { return CreditWindow::origin(); }

std::shared_ptr<Caption> titleCaption() {
    return scene.HUD && scene.HUD->PopUp ? scene.HUD->PopUp->titleText : nullptr;
}
std::shared_ptr<Caption> bodyCaption() {
    return scene.HUD && scene.HUD->PopUp ? scene.HUD->PopUp->endingText : nullptr;
}

} // namespace

// The title's stage of the credit sequence: the credit window over the black
// screen. It acts only for its own roll.
class TitleCreditStage : public CreditRoll::Stage {
public:
    TitleCreditStage(std::weak_ptr<EndingCredit> owner, std::shared_ptr<EndingCredit::Roll> roll)
        : owner_(std::move(owner)), roll_(std::move(roll)) {}

    void placeSketch(int n, double x) override {
        auto e = live();
        if (!e) return;
        // The first sketch creates the window and the later ones reuse it. It hangs on the stage
        // and not in creditGroup, so hiding or removing that group does not take the window along;
        // window_ must be reset as well.
        if (n == 1) e->window_ = std::make_unique<CreditWindow>(composer().stage(), *e->creditGroup);
        if (e->window_) e->window_->placeSketch(n, x);
    }
    void panSketch(double toX) override {
        if (auto* w = window()) w->panSketch(toX);
    }
    void fadeSketch() override {
        if (auto* w = window()) w->fadeSketch();
    }
    void removeSketch() override {
        if (auto* w = window()) w->removeSketch();
    }
    void showTitle(const std::string& titleKey, const std::string& measureKey) override {
        if (auto* w = window()) w->showTitle(titleKey, measureKey);
    }
    void showBody(const std::string& key) override {
        if (auto* w = window()) w->showBody(key);
    }
    void hideTitle() override {
        if (auto* w = window()) w->hideTitle();
    }
    void hideBody() override {
        if (auto* w = window()) w->hideBody();
    }

private:
    // Gives the credit only while it exists, still plays this very roll and the roll is not
    // closing. Otherwise the stage calls do nothing, so the coroutine of a closed roll cannot draw
    // into a newer one.
    std::shared_ptr<EndingCredit> live() const {
        auto e = owner_.lock();
        return e && e->roll_ == roll_ && !roll_->endingFlag ? e : nullptr;
    }
    CreditWindow* window() const {
        auto e = live();
        return e ? e->window_.get() : nullptr;
    }
    std::weak_ptr<EndingCredit> owner_;
    std::shared_ptr<EndingCredit::Roll> roll_;
};

EndingCredit::EndingCredit() = default;
EndingCredit::~EndingCredit() = default;

// Later calls return the same object. It has to be held by a shared_ptr, because loadCredit takes
// weak_from_this for its callbacks.
std::shared_ptr<EndingCredit> EndingCredit::load() {
    if (scene.EndingCredit) return scene.EndingCredit;
    auto e = std::make_shared<EndingCredit>();
    auto [music, sound] = PlatformSpecific::IndependentSave::loadScaleOnly();
    e->musicScale = music;
    e->soundScale = sound;
    scene.EndingCredit = e;
    return e;
}

void EndingCredit::loadCredit() {
    // 1.
    window_.reset();
    // A new object for each run cuts off what an earlier run left behind: its callbacks hold the
    // old Roll and find that it no longer equals roll_.
    roll_ = std::make_shared<Roll>();
    if (creditGroup) creditGroup->removeSelf();
    creditGroup = newGroup(&composer().stage());
    creditGroup->name = "creditGroup";
    scene.subScene = "credit";
    // 2., 3.
    audio().fade(1, 2000, 0);
    std::weak_ptr<EndingCredit> weak = weak_from_this();
    // The switch waits until the two-second fade is over, then sets the volumes back to the
    // player's scales before the credit music starts. The handle is cleared here because
    // closeCredit takes a pending one to mean that the credit music has not begun.
    musicSwitch_ = clock_.after(2000, [weak](const TimerEvent&) {
        auto e = weak.lock();
        if (!e) return;
        e->musicSwitch_.reset();
        if (scene.TitleScreen) scene.TitleScreen->stopTitleScreenBGM();
        audio().setVolume(e->musicScale, 1);
        audio().setVolume(e->soundScale, 2);
        e->playEndingCreditBGM();
    });
    // 4. the black screen, over the whole visible screen
    auto o = origin();
    // Covers the visible screen, not just the content: with origin x at -60 and a content width of
    // 480 the rectangle is 600 wide and centred at 240, the same centre resize uses.
    auto black = newRect(creditGroup.get(), o.x + (W() - 2 * o.x) / 2, o.y + (H() - 2 * o.y) / 2, W() - 2 * o.x,
                         H() - 2 * o.y);
    black->name = "black";
    black->fill = Color{0, 0, 0, 1};
    black->xScale = black->yScale = 1.01;
    // 5. the roll runs at once up to its first wait
    auto roll = roll_;
    // The same value as CreditWindow::middleX, worked out here because the window does not exist
    // before the first sketch.
    const double middle = W() / 2 - 2 * o.x;
    // The coroutine holds the credit weakly and the Roll strongly: a long wait does not keep the
    // credit alive, yet the flag it reads stays valid.
    Tools::Utils::runCoroutine([weak, roll, middle] {
        if (scene.Field && scene.Field->MediaManager) scene.Field->MediaManager->playBGM("hud_closing_credit");
        ::Text::Chapter3::instance().setCurrentEvent("credit");
        TitleCreditStage stage(weak, roll);
        auto stopped = [roll] { return roll->endingFlag; };
        if (!CreditRoll::play(stage, middle, Tools::Utils::wait, stopped)) return;
        if (auto e = weak.lock(); e && e->window_) e->window_->fade(0, 4000);
        Tools::Utils::wait(4000);
        // Locked anew after the wait, since the player may have closed the roll, or another may
        // have started, during those four seconds.
        auto e = weak.lock();
        if (stopped() || !e || e->roll_ != roll) return;
        // From here closeCredit refuses to act, so the menu is not handed back twice while finish
        // is a second away.
        roll->tidyArmed = true;
        e->clock_.after(1000, [weak, roll](const TimerEvent&) {
            if (auto e = weak.lock(); e && e->roll_ == roll && !roll->endingFlag) e->finish();
        });
    });
    // 6.
    buildBackButton();
    // The entry stays until handBack pops it, which both ways of ending reach.
    back_ = PlatformSpecific::BackButton::get()->push("credit", [weak] {
        if (auto e = weak.lock()) e->closeCredit();
        scene.subScene.clear();
        return std::string("title");
    });
}

void EndingCredit::buildBackButton() {
    exit = newGroup(creditGroup.get());
    exit->name = "exit";
    auto box = newRect(exit.get(), 0, 0, 80, 40);
    // The touch area is this nearly transparent 80 by 40 box; the word on it is only what the
    // player sees.
    box->alpha = 0.01;
    auto word = newText(exit.get(), ::Text::D().words("back"), 0, 0,
                        Tools::Utils::getFontName("HermeneusOne-Regular"), 15);
    word->name = "label";
    resize();
    std::weak_ptr<EndingCredit> weak = weak_from_this();
    // The press callbacks are attached to a child of this group, so they hold the group weakly and
    // do not keep it alive.
    std::weak_ptr<Group> button = exit;
    auto scaleTo = [button](double s) {
        if (auto b = button.lock()) b->xScale = b->yScale = s;
    };
    Tools::PressControl::attach(box, Tools::PressControl::Options()
                                         .press([scaleTo] { scaleTo(1.5); })
                                         .restore([scaleTo] { scaleTo(1); })
                                         .release([weak] {
                                             if (auto e = weak.lock()) e->closeCredit();
                                         }));
}

void EndingCredit::resize() {
    auto o = origin();
    if (window_) window_->moveToOrigin();
    if (exit) {
        // The 80 wide box is centred 50 left of the visible edge, which leaves a margin of 10:
        // content 480 with origin x -60 gives 490, and the box ends at 530 of 540.
        exit->x = W() - o.x - 10 - 40;
        exit->y = o.y + 10 + 20;
    }
    if (creditGroup && !creditGroup->children().empty()) {
        // Relies on the black rectangle being the group's first child. loadCredit adds it before
        // the button, and nothing may be put in front of it.
        auto& black = creditGroup->children().front();
        black->x = W() / 2;
        black->y = H() / 2;
        black->setSize(W() - 2 * o.x, H() - 2 * o.y);
    }
}

// Closes in two steps. The flag is set at once, which stops the roll and silences its stage; the
// clean-up comes a second later, when the music and the button have faded.
void EndingCredit::closeCredit() {
    // 1. a close already under way, or the roll's own end already armed
    if (!roll_ || roll_->endingFlag || roll_->tidyArmed) return;
    roll_->endingFlag = true;
    // 2.
    audio().fade(1, 1000, 0);
    if (auto c = titleCaption()) c->hide();
    if (auto c = bodyCaption()) c->hide();
    if (exit) clock_.tween(exit, {{"alpha", 0}}, 1000);
    // 3.
    std::weak_ptr<EndingCredit> weak = weak_from_this();
    auto roll = roll_;
    clock_.after(1000, [weak, roll](const TimerEvent&) {
        auto e = weak.lock();
        if (!e || e->roll_ != roll) return;
        e->removeSketchGroup();
        if (e->creditGroup) e->creditGroup->isVisible = false;
        // A pending switch means the title music is still the one playing. Closed 500 ms after the
        // start, the clean-up comes at 1500 ms and cancels the switch due at 2000 ms; closed at
        // 1500 ms, it finds the credit music playing and stops that.
        if (e->musicSwitch_ && !e->musicSwitch_->done()) {
            e->clock_.cancel(e->musicSwitch_);
            e->musicSwitch_.reset();
            if (scene.TitleScreen) scene.TitleScreen->stopTitleScreenBGM();
        } else {
            e->stopEndingCreditBGM();
        }
        audio().setVolume(e->musicScale, 1);
        audio().setVolume(e->soundScale, 2);
        e->handBack();
    });
}

// Needs no fades of its own: the coroutine has already faded the window before arming this.
void EndingCredit::finish() {
    removeSketchGroup();
    if (creditGroup) creditGroup->isVisible = false;
    stopEndingCreditBGM();
    handBack();
}

void EndingCredit::handBack() {
    back_.pop();
    if (scene.TitleScreen) scene.TitleScreen->showTitleMenu();
}

void EndingCredit::removeSketchGroup() { window_.reset(); }

// The track kept in the title screen tells whether the credit music is on. Without it channel 1 is
// left alone, as other music may be playing there.
void EndingCredit::stopEndingCreditBGM() {
    if (!scene.TitleScreen || !scene.TitleScreen->closingCreditBGM) return;
    audio().stop(1);
    scene.TitleScreen->closingCreditBGM.reset();
}

void EndingCredit::playEndingCreditBGM() {
    auto track = audio().loadStream(kMusic);
    audio().play(track, onChannel(1, -1, 1000));
    if (scene.TitleScreen) scene.TitleScreen->closingCreditBGM = track;
}

// The captions are shared with the pop-up, so their text counts as the roll's only while their
// area sits in creditGroup and is not fully transparent; otherwise the entry is null. "closing"
// stays true after an early close until the next loadCredit makes a new Roll.
nlohmann::json EndingCredit::probe() const {
    const bool rolling = creditGroup && creditGroup->isVisible;
    auto caption = [this, rolling](const std::shared_ptr<Caption>& c) -> nlohmann::json {
        if (!rolling || !c || !c->area || c->area->parent() != creditGroup.get() || c->area->alpha <= 0)
            return nullptr;
        return {{"text", c->area->plainText()}, {"alpha", c->area->alpha}};
    };
    return {{"rolling", rolling},
            {"closing", roll_ && roll_->endingFlag},
            {"sketch", window_ ? window_->sketch() : 0},
            {"sketchX", window_ && window_->sketchX() ? nlohmann::json(*window_->sketchX()) : nlohmann::json(nullptr)},
            {"title", caption(titleCaption())},
            {"body", caption(bodyCaption())},
            {"backShown", rolling && exit && exit->alpha > 0},
            {"music", scene.TitleScreen && scene.TitleScreen->closingCreditBGM != nullptr}};
}

} // namespace Script::Game
