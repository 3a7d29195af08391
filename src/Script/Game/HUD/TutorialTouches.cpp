// The lessons' touch handlers: while a step teaches one control, the tutorial
// layer takes every touch on the screen and hands the control only the
// touches meant for it (the summon-djinn handler lets every touch through).
#include "Script/Game/Field.h"
#include "Script/Game/Fields/OrbManager.h"
#include "Script/Game/HUD.h"
#include "Script/Game/HUD/Actions.h"
#include "Script/Game/HUD/Actions/AttackButton.h"
#include "Script/Game/HUD/Actions/SlotButtons.h"
#include "Script/Game/HUD/Actions/SummonButton.h"
#include "Script/Game/HUD/DjinnEffect.h"
#include "Script/Game/HUD/Tutorial.h"
#include "Script/Scene.h"
#include "Script/Tools/Utils.h"
#include "platform/Runtime.h"
#include "platform/Timers.h"

namespace Script::Game::HUDParts {

namespace {
// The rest angle of the roulette once the lesson's swipe has turned it.
constexpr double kTaughtRouletteRest = 205;
} // namespace

void Tutorial::capture(const platform::TouchEvent& t) {
    // Keeps the later events of this touch coming to the catcher even when another object lies
    // under the finger, and notes its id for isCaptured.
    platform::runtime().setFocus(catcher_, t.id);
    isFocus = t.id;
}

bool Tutorial::isCaptured(const platform::TouchEvent& t) const { return isFocus && *isFocus == t.id; }

void Tutorial::release(const platform::TouchEvent& t) {
    platform::runtime().setFocus(nullptr, t.id);
    isFocus.reset();
}

// The lesson ends under a finger still on the attack button: its release will
// not come to the button any more, so the suction it started ends here.
void Tutorial::letGoOfHeldButton() {
    if (!held_) return;
    // The copy is the touch as it began, so the button is told "ended" at the point where it was
    // pressed.
    auto t = heldTouch_;
    t.phase = "ended";
    held_->touch("ended", t);
    held_ = nullptr;
}

// Goes back to letting touches through. The held button hears nothing of it, so an ending that
// needs its release calls letGoOfHeldButton first. The hint timer goes too, or the summon hint
// would start again after the lesson.
void Tutorial::detach() {
    touchListener = nullptr;
    held_ = nullptr;
    if (hintTimer_) platform::timers().cancel(hintTimer_);
    hintTimer_.reset();
}

// ---- the roulette (steps "roulette" and "item") ----------------------------------------

void Tutorial::attachRoulette() {
    // One handler serves both lessons: the roulette step teaches the swipe, and slot 1 answers
    // only once the item step has set its flag. swiped_ starts false again, because each
    // attachment accepts a single swipe.
    held_ = nullptr;
    swiped_ = false;
    touchListener = [this](platform::TouchEvent& t) {
        auto* slots = root_.Actions ? root_.Actions->slotBtns.get() : nullptr;
        // With no slots the touch is still kept, so nothing below the layer reacts to it.
        if (!slots) return true;
        if (t.phase == "began") {
            capture(t);
            held_ = nullptr;
            for (int i = 8; i >= 1; --i) {
                auto* s = slots->slot(i);
                if (s && s->contentBounds().contains({t.x, t.y})) {
                    held_ = s;
                    heldSlot_ = i;
                    s->touch("began", t);
                    break;
                }
            }
            return true;
        }
        if (!isCaptured(t)) return true;
        if (t.phase == "moved") {
            if (held_ && !held_->hitObject().contentBounds().contains({t.x, t.y})) {
                held_->touch("cancelled", t);
                held_ = nullptr;
            }
            if (slots->roulette) {
                const double dx = t.x - t.xStart, dy = t.y - t.yStart;
                // Both sides are squared, which saves a root: 30 across and 40 down makes 2500, a
                // travel of 50. Past the limit the press is cancelled, so lifting the finger no
                // longer ends it as a tap. The next move event is the first to reach directSwipe.
                if (held_ && dx * dx + dy * dy > Actions::MIN_ROULETTE_SQ) {
                    held_->touch("cancelled", t);
                    held_ = nullptr;
                } else if (!held_) {
                    slots->directSwipe(t);
                }
            }
            return true;
        }
        release(t);
        if (held_) {
            // Slot 1 in the item lesson is the one tap that gets through. Any other press ends as
            // cancelled, with the roulette sent to its fixed rotation.
            if (heldSlot_ == 1 && has("ontutorial-item")) {
                held_->touch("ended", t);
                if (Hand) Hand->hide();
                Tools::Utils::checkSignal("tutorialhand-click-finished");
            } else {
                slots->toFixed(slots->fixedRotation, true);
                held_->touch("cancelled", t);
            }
            held_ = nullptr;
        } else if (slots->roulette) {
            // The first accepted swipe finishes the drag lesson, and the roulette rests at 205
            // however far the finger went. Later swipes are not even offered to swipe(); they go
            // to the fixed rotation, like one it refused.
            if (!swiped_ && slots->swipe(t)) {
                swiped_ = true;
                if (Hand) Hand->hide();
                slots->toFixed(kTaughtRouletteRest, false);
                Tools::Utils::checkSignal("tutorialhand-drag-finished");
            } else {
                slots->roulette = false;
                slots->toFixed(slots->fixedRotation, true);
            }
        }
        return true;
    };
}

// ---- the orbs (step "suck-orbs") ---------------------------------------------------------

void Tutorial::attachOrbs() {
    held_ = nullptr;
    // A missing field or orb manager counts as no orbs, so the lesson ends at the next move or
    // release instead of waiting for ever.
    auto orbsLeft = [] { return scene.Field && scene.Field->OrbManager && scene.Field->OrbManager->isOrbExists(); };
    touchListener = [this, orbsLeft](platform::TouchEvent& t) {
        auto* actions = root_.Actions.get();
        if (!actions) return true;
        ActionButton* attack = actions->attackBtn.get();
        if (t.phase == "began") {
            capture(t);
            if (actions->checkTappedButtons(t.x, t.y) == attack) {
                attack->touch("began", t);
                held_ = attack;
                heldTouch_ = t;
                if (Hand) Hand->hide();
            }
            return true;
        }
        if (!isCaptured(t)) return true;
        if (t.phase == "moved") {
            if (held_ && !actions->isButtonTapped(*held_, t.x, t.y)) {
                held_->touch("cancelled", t);
                held_ = nullptr;
            }
            // The last orb can vanish while the finger is still down. endTutorial then lets the
            // held button go itself and detaches this handler.
            if (!orbsLeft()) endTutorial("suck-orbs");
            else if (!held_ && Hand) Hand->hold(attackCentre().x, attackCentre().y);
            return true;
        }
        release(t);
        if (held_) {
            // The button ends its press before the orbs are counted, and held_ is emptied so that
            // endTutorial does not release it a second time.
            held_->touch("ended", t);
            held_ = nullptr;
        }
        // Without a soul avatar to end the lesson, the last orb drawn in ends it here.
        if (!orbsLeft()) endTutorial("suck-orbs");
        else if (Hand) Hand->hold(attackCentre().x, attackCentre().y);
        return true;
    };
}

// ---- the summon button (step "summon-button") ---------------------------------------------

void Tutorial::attachSummonButton() {
    held_ = nullptr;
    touchListener = [this](platform::TouchEvent& t) {
        auto* actions = root_.Actions.get();
        auto* summon = actions && actions->summonBtn ? actions->summonBtn->button.get() : nullptr;
        if (!summon) return true;
        if (t.phase == "began") {
            capture(t);
            if (actions->checkTappedButtons(t.x, t.y) == summon) {
                summon->touch("began", t);
                held_ = summon;
            }
            if (Hand) Hand->hide();
            return true;
        }
        // Moves are ignored, so a finger that began on the button finishes the lesson wherever it
        // lifts.
        if (!isCaptured(t) || t.phase == "moved") return true;
        release(t);
        if (held_) {
            held_ = nullptr;
            // Raised around this one call, so the mark holds for the lesson's own release and no
            // other.
            actions->summonBtn->tutorialRelease = true;
            summon->touch("ended", t);
            actions->summonBtn->tutorialRelease = false;
            endTutorial("summon-button");
        } else if (Hand) {
            auto c = summonCentre();
            Hand->click(c.x, c.y);
        }
        return true;
    };
}

// ---- the summon wheel (step "summon-djinn") ------------------------------------------------

void Tutorial::summonHint() {
    if (hintTimer_) platform::timers().cancel(hintTimer_);
    hintTimer_.reset();
    if (!Hand) return;
    TutorialHand::DragOptions o;
    o.isReleased = true;
    o.isTrailEffect = true;
    // One pass per call: when the drag is done its sentinel waits 1000 ms and calls summonHint
    // again, so the hint loops until the flag is cleared or the timer is cancelled. The duration
    // of 500 set below is halved by drag into 250 ms of travel.
    o.iteration = 1;
    o.duration = 500;
    std::weak_ptr<platform::DisplayObject> self = weak_from_this();
    o.sentinel = [this, self] {
        // expired() is asked first, since has() reads a member of the layer and the layer may be
        // gone by then.
        if (self.expired() || !has("ontutorial-summon")) return;
        hintTimer_ = platform::timers().performWithDelay(
            1000, [this](const platform::TimerEvent&) { summonHint(); }, 1, self);
    };
    Hand->hide();
    Hand->drag(0.4 * w_, 0.3 * h_, 0.5 * w_, 0.5 * h_, o);
}

void Tutorial::stopSummonHint() {
    if (hintTimer_) platform::timers().cancel(hintTimer_);
    hintTimer_.reset();
    // hide() also stops the hand's own timers, so a drag half done never reaches its sentinel and
    // cannot book the next hint.
    if (Hand) Hand->hide();
    if (root_.DjinnEffect) root_.DjinnEffect->trail({{"id", "tutorial-hand"}, {"phase", "ended"}});
}

void Tutorial::attachSummonDjinn() {
    held_ = nullptr;
    // Every path answers false, so the touch goes on to the cluster and the wheel below.
    touchListener = [this](platform::TouchEvent& t) {
        auto* actions = root_.Actions.get();
        if (!actions || !actions->summonBtn || actions->summonBtn->isInTransition) return false;
        if (!has("ontutorial-summon")) return false;
        auto* summon = actions->summonBtn->button.get();
        if (t.phase == "began") {
            if (t.x > Actions::MIN_X) {
                stopSummonHint();
                if (summon && actions->checkTappedButtons(t.x, t.y) == summon) {
                    summon->touch("began", t);
                    held_ = summon;
                }
            }
            return false;
        }
        if (t.phase != "ended" && t.phase != "cancelled") return false;
        if (held_) {
            held_ = nullptr;
            actions->cancelSummon(true);
        }
        // The wheel's own double-tap cancel sees this touch through the cluster below.
        if (!has("ontutorial-summon")) {
            detach();
            stopSummonHint();
        } else {
            // The hint returns MAX_SWIPE_DELAY ms after the finger lifts, unless a new touch
            // beyond MIN_X stops it first.
            stopSummonHint();
            std::weak_ptr<platform::DisplayObject> self = weak_from_this();
            hintTimer_ = platform::timers().performWithDelay(
                Actions::MAX_SWIPE_DELAY, [this](const platform::TimerEvent&) { summonHint(); }, 1, self);
        }
        return false;
    };
}

} // namespace Script::Game::HUDParts
