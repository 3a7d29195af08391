/*
 * Builds the button groups of the cluster and routes one touch at a time to them. touch() captures
 * a press, records its id in focus, looks up the button under it with checkTappedButtons() and
 * keeps it in tapped until the finger slides off or lifts. A touch that holds no button can turn
 * or drag the roulette or, in summon mode, count as a tap towards leaving that mode. initialize()
 * has to come first, because the buttons are used without a null test; resume() then installs the
 * touch handlers, and pause() removes them.
 */
#include "Script/Game/HUD/Actions.h"

#include "Script/Game/HUD.h"
#include "Script/Game/HUD/AreaName.h"
#include "Script/Game/HUD/Actions/AttackButton.h"
#include "Script/Game/HUD/Actions/PickupButton.h"
#include "Script/Game/HUD/Actions/RingButton.h"
#include "Script/Game/HUD/Actions/SlotButtons.h"
#include "Script/Game/HUD/Actions/SummonButton.h"
#include "Script/Game/HUD/DjinnEffect.h"
#include "Script/Game/HUD/HeroLink.h"
#include "Script/Game/HUD/Screen.h"
#include "Script/Scene.h"
#include "Script/Tools/Utils.h"
#include "platform/Runtime.h"

namespace Script::Game::HUDParts {

Actions::Actions(HUD& root) : root_(root) { name = "Actions"; }

Actions::~Actions() {
    // The listener's callback holds a bare this, so it must be gone before the object is.
    if (actionListener_) scene.removeEventListener("actionTouch", actionListener_);
    for (auto& [id, t] : swipeTimer) platform::timers().cancel(t);
    platform::timers().cancel(reseter);
}

// An eleventh of the screen height, squared so that checkSwipe() can compare it with dx * dx + dy
// * dy without a root: a height of 330 gives 30, and so 900.
double Actions::shortestSwipeSq() const {
    double s = Screen::height() / 11;
    return s * s;
}

void Actions::initialize() {
    slotBtns = std::make_shared<SlotButtons>(root_);
    ringBtn = std::make_shared<RingButton>(root_);
    attackBtn = std::make_shared<AttackButton>(root_);
    summonBtn = std::make_shared<SummonButton>(root_);
    pickupBtn = std::make_shared<PickupButton>(root_);
    if (root_.DjinnEffect) root_.DjinnEffect->createTrailCanvas(0, Screen::width(), Screen::height());
    double w = Screen::width() + Screen::originX(), h = Screen::height() + Screen::originY();
    slotBtns->initialize(w, h);
    ringBtn->initialize(w, h);
    attackBtn->initialize(w, h);
    summonBtn->initialize(w, h);
    pickupBtn->initialize(w, h);
    insert(slotBtns);
    insert(ringBtn);
    insert(attackBtn);
    insert(summonBtn);
    insert(pickupBtn);
    tapped = nullptr;
    focus.reset();
    swipeTimer.clear();
    rouletteArea = platform::newRect(this, 0, 0, 1, 1);
    rouletteArea2 = platform::newRect(this, 0, 0, 1, 1);
    // Both areas stay unseen yet can be hit. With the anchors at 1 they grow up and to the left
    // from the point they are placed at.
    for (auto* a : {rouletteArea.get(), rouletteArea2.get()}) {
        a->isVisible = false;
        a->isHitTestable = true;
        a->anchorX = a->anchorY = 1;
    }
    rouletteArea->name = "rouletteArea";
    rouletteArea2->name = "rouletteArea2";
    placeCornerAreas();
    counterTap = 0;
}

// Puts both areas into the lower right corner, in this group's own coordinates. Buttons spanning
// 400 by 200 give one area of 12 by 17 and one of 20 by 10, so together they follow the corner
// more closely than a single rectangle. Without the areas, before initialize(), it does nothing.
void Actions::placeCornerAreas() {
    if (!rouletteArea) return;
    // Sized from the five buttons alone.
    platform::Bounds b;
    for (platform::DisplayObject* o : {static_cast<platform::DisplayObject*>(slotBtns.get()), static_cast<platform::DisplayObject*>(ringBtn.get()),
                                        static_cast<platform::DisplayObject*>(attackBtn.get()), static_cast<platform::DisplayObject*>(summonBtn.get()),
                                        static_cast<platform::DisplayObject*>(pickupBtn.get())}) {
        auto ob = o->contentBounds();
        if (!ob.empty) {
            b.add(platform::Point{ob.xMin, ob.yMin});
            b.add(platform::Point{ob.xMax, ob.yMax});
        }
    }
    double bw = b.empty ? 0 : b.xMax - b.xMin, bh = b.empty ? 0 : b.yMax - b.yMin;
    double cx = Screen::width() - Screen::originX(), cy = Screen::height() - Screen::originY();
    auto local = contentToLocal(cx, cy);
    rouletteArea->setSize(bw * 0.03, bh * 0.085);
    rouletteArea2->setSize(bw * 0.05, bh * 0.05);
    for (auto* a : {rouletteArea.get(), rouletteArea2.get()}) {
        a->x = local.x;
        a->y = local.y;
    }
}

// Each button is told separately because the ring and the attack button add tutorial conditions of
// their own to the wish passed in.
void Actions::setVisibility(bool visible) {
    isVisible = visible;
    ringBtn->setVisibility(visible);
    attackBtn->setVisibility(visible);
    slotBtns->setVisibility(visible);
    summonBtn->setVisibility(visible);
    pickupBtn->setVisibility(visible);
}

// Gives the finger back only while this group or a corner area still holds it, so that an object
// which has taken it over since keeps it.
void Actions::releaseFocus(int id) {
    auto* f = platform::runtime().focus(id);
    if (f == this || f == rouletteArea.get() || f == rouletteArea2.get()) platform::runtime().setFocus(nullptr, id);
}

void Actions::pause() {
    attackBtn->pause();
    slotBtns->pause();
    summonBtn->pause();
    pickupBtn->pause();
    ringBtn->pause();
    if (actionListener_) scene.removeEventListener("actionTouch", actionListener_);
    actionListener_ = 0;
    onTouch = nullptr;
    // Entries whose timer has already fired are still in the map, so their trails are ended here
    // once more along with the pending ones.
    for (auto& [id, t] : swipeTimer) {
        platform::timers().cancel(t);
        if (root_.DjinnEffect) root_.DjinnEffect->trail({{"id", id}, {"phase", "ended"}});
    }
    swipeTimer.clear();
    if (focus) releaseFocus(*focus);
    listening = false;
}

void Actions::resume() {
    attackBtn->resume();
    slotBtns->resume();
    summonBtn->resume();
    pickupBtn->resume();
    ringBtn->resume();
    // A second resume() without a pause() between must not register again: the new id would
    // overwrite actionListener_, and the first listener could no longer be removed.
    if (!listening) {
        actionListener_ = scene.addEventListener("actionTouch", [this](nlohmann::json& e) {
            platform::TouchEvent t;
            if (touchFromEvent(e, t)) actionTouch(t);
        });
        onTouch = [this](platform::TouchEvent& e) { return touch(e); };
    }
    listening = true;
    focus.reset();
}

void Actions::enterFrame(platform::FrameEvent& event) {
    slotBtns->enterFrame(event);
    summonBtn->enterFrame(event);
    pickupBtn->enterFrame(event);
}

void Actions::resize() {
    slotBtns->resize();
    ringBtn->resize();
    attackBtn->resize();
    summonBtn->resize();
    pickupBtn->resize();
    // Comes after the buttons' own resize(), since the areas are measured from the bounds the
    // buttons then have.
    placeCornerAreas();
}

bool Actions::isButtonTapped(const ActionButton& button, double x, double y) const {
    const auto& o = button.hitObject();
    if (!o.visibleInTree()) return false;
    auto b = button.hitBounds();
    if (b.empty) return false;
    // The summon button reacts only in its middle: 0.3 is cut from each side, so bounds from 0 to
    // 100 are hit from 30 to 70. Width and height are taken first, because the lines below change
    // the bounds they come from.
    if (&button == static_cast<const ActionButton*>(summonBtn->buttonProtocol())) {
        double w = b.xMax - b.xMin, h = b.yMax - b.yMin;
        b.xMin += w * SUMMON_HIT_INSET;
        b.xMax -= w * SUMMON_HIT_INSET;
        b.yMin += h * SUMMON_HIT_INSET;
        b.yMax -= h * SUMMON_HIT_INSET;
    }
    return b.contains({x, y});
}

// The order decides who wins where bounds overlap: summon, attack, the slots from 8 down to 1,
// then pick-up. The slots are passed over during the attacking tutorial, and null means that no
// button was hit.
ActionButton* Actions::checkTappedButtons(double x, double y) const {
    if (isButtonTapped(*summonBtn->buttonProtocol(), x, y)) return summonBtn->buttonProtocol();
    if (isButtonTapped(*attackBtn, x, y)) return attackBtn.get();
    if (!root_.isTutorialState("ontutorial-attacking"))
        for (int i = 8; i >= 1; --i)
            if (auto* s = slotBtns->slot(i); s && isButtonTapped(*s, x, y)) return s;
    if (isButtonTapped(*pickupBtn->buttonProtocol(), x, y)) return pickupBtn->buttonProtocol();
    return nullptr;
}

bool Actions::inCornerArea(double x, double y) const {
    for (auto* a : {rouletteArea.get(), rouletteArea2.get()})
        if (a && a->contentBounds().contains({x, y})) return true;
    return false;
}

bool Actions::touch(const platform::TouchEvent& t) {
    if (t.phase == "began") {
        if (focus) return true; // one touch at a time
        // A touch on the cluster's empty spaces belongs to the field below.
        if (!hitsDrawnPart(*this, t.x, t.y) && !inCornerArea(t.x, t.y) && !checkTappedButtons(t.x, t.y)) return false;
        std::shared_ptr<platform::DisplayObject> self = shared_from_this();
        platform::runtime().setFocus(self, t.id);
        focus = t.id;
        auto* b = checkTappedButtons(t.x, t.y);
        // A press that starts in a corner area is followed but presses no button, even if one lies
        // under it; its release turns the roulette instead.
        if (b && !inCornerArea(t.xStart, t.yStart)) {
            b->touch("began", t);
            tapped = b;
            root_.AreaName->skip();
        }
        return true;
    }
    // Only the followed touch moves or ends what it pressed.
    if (!focus || *focus != t.id) return true;
    if (t.phase == "moved") {
        // Sliding off cancels the press for good: tapped is set only on "began", so coming back
        // over the button does not press it again.
        if (tapped && !isButtonTapped(*tapped, t.x, t.y)) {
            tapped->touch("cancelled", t);
            tapped = nullptr;
        }
        if (root_.hero().isEnableToSummon(summonBtn->isSummonning) && !tapped && !slotBtns->roulette) {
            // One timer per touch: the entry stays in the map with an empty handle after the timer
            // fires, which keeps later moves from starting another and tells the release that it
            // came too late.
            if (!swipeTimer.count(t.id)) {
                int id = t.id;
                std::weak_ptr<platform::DisplayObject> self = weak_from_this();
                swipeTimer[id] = platform::timers().performWithDelay(
                    MAX_SWIPE_TIME,
                    [this, id](const platform::TimerEvent&) {
                        if (root_.DjinnEffect) root_.DjinnEffect->trail({{"id", id}, {"phase", "ended"}});
                        swipeTimer[id].reset();
                    },
                    1, self);
            }
        } else if (slotBtns->roulette) {
            double dx = t.x - t.xStart, dy = t.y - t.yStart;
            if (tapped) {
                // Up to 10 units of drift still count as a tap: (6, 8) gives 100 and keeps the
                // button, (7, 8) gives 113 and cancels it. From the next move on the roulette
                // follows the finger.
                if (dx * dx + dy * dy > MIN_ROULETTE_SQ) {
                    tapped->touch("cancelled", t);
                    tapped = nullptr;
                }
            } else {
                slotBtns->directSwipe(t);
            }
        }
        return true;
    }
    // "ended" or "cancelled"
    releaseFocus(t.id);
    if (tapped) {
        auto* b = tapped;
        // Cleared before the call, so whatever the button sets off finds no button held here.
        tapped = nullptr;
        b->touch("ended", t);
    } else if (inCornerArea(t.x, t.y)) {
        // The slots and the ring's marker have to turn together, so a release during a running
        // rotation moves neither.
        if (!slotBtns->inRotation) {
            slotBtns->turn("left", true);
            ringBtn->reactiveSlot("left");
        }
    } else if (slotBtns->roulette) {
        slotBtns->swipe(t);
    } else if (auto it = swipeTimer.find(t.id); it != swipeTimer.end()) {
        // A handle still set means the release came within 500 ms of the first counted move; a
        // slower gesture is dropped without a check.
        if (it->second) {
            checkSwipe(t);
            platform::timers().cancel(it->second);
        }
        swipeTimer.erase(t.id);
    } else if (summonBtn->isSummonning) {
        cancelSummon();
    }
    focus.reset();
    return true;
}

// Takes over a field touch in summon mode. Because focus is set before touch() is called, that
// call returns at once and presses no button; the later phases are then handled as those of a
// followed touch.
void Actions::actionTouch(const platform::TouchEvent& t) {
    if (t.x > MIN_X && !focus && summonBtn->isSummonning) {
        if (t.phase != "began") return; // a finger that came down outside summon mode
        std::shared_ptr<platform::DisplayObject> self = shared_from_this();
        platform::runtime().setFocus(self, t.id);
        focus = t.id;
        touch(t);
    } else if ((t.phase == "ended" || t.phase == "cancelled") && focus && *focus == t.id) {
        focus.reset();
    }
}

// A gesture that stays shorter than shortestSwipeSq() counts as a tap towards leaving summon mode,
// unless the summon button is in transition. A longer one just ends its trail.
void Actions::checkSwipe(const platform::TouchEvent& t) {
    if (root_.DjinnEffect) root_.DjinnEffect->trail({{"id", t.id}, {"phase", "ended"}});
    double dx = t.x - t.xStart, dy = t.y - t.yStart;
    if (dx * dx + dy * dy < shortestSwipeSq() && root_.hero().isEnableToSummon(summonBtn->isSummonning) &&
        summonBtn->isSummonning && !summonBtn->isInTransition)
        cancelSummon();
}

// Each call restarts the 500 ms window, and the second within it leaves summon mode: calls at 0
// and 400 ms do, while calls at 0 and 600 ms each count as a first. A forced call skips the
// counting and also resets the tutorial states.
void Actions::cancelSummon(bool forced) {
    platform::timers().cancel(reseter);
    std::weak_ptr<platform::DisplayObject> self = weak_from_this();
    reseter = platform::timers().performWithDelay(
        DOUBLE_TAP_WINDOW, [this](const platform::TimerEvent&) { counterTap = 0; }, 1, self);
    ++counterTap;
    if (counterTap >= 2 || forced) {
        if (root_.isTutorialState("ontutorial-summon")) cancelSummonTutorial = true;
        counterTap = 0;
        if (cancelSummonTutorial || forced) {
            root_.setTutorialState("ontutorial-summon", std::nullopt);
            root_.setTutorialState("ontutorial-summon-target", std::nullopt);
            Tools::Utils::checkSignal("tutorial-summon-djinn");
        }
        summonBtn->fadeIn();
    }
}

} // namespace Script::Game::HUDParts
