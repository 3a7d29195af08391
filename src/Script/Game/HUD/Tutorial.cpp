/*
 * Runs the lessons by id: startTutorial raises the step's flags in the HUD root, borrows the
 * controls it teaches and points the hand, and endTutorial undoes this and hides the layer.
 * initialize must come first, because it makes the hand, and without it startTutorial only logs
 * the step. Borrowed parts lie at the bottom of the layer, the catcher over them and the hand on
 * top, so a step's touch handler sees a touch before the control does. The steps enable-move,
 * enable-attack and item have no ending of their own; ending move, attack and roulette hides what
 * they showed.
 */
#include "Script/Game/HUD/Tutorial.h"

#include "Script/Game/Field.h"
#include "Script/Game/HUD.h"
#include "Script/Game/HUD/Actions.h"
#include "Script/Game/HUD/Actions/AttackButton.h"
#include "Script/Game/HUD/Actions/SlotButtons.h"
#include "Script/Game/HUD/Actions/SummonButton.h"
#include "Script/Game/HUD/HeroLink.h"
#include "Script/Game/HUD/PlayerHUD.h"
#include "Script/Game/HUD/RecentTask.h"
#include "Script/Game/HUD/Stick.h"
#include "Script/Game/HUD/UIAtlas.h"
#include "Script/PlatformSpecific/SettingManager.h"
#include "Script/Globals.h"
#include "Script/Scene.h"
#include "Script/Tools/Utils.h"
#include "Text/DjinnList.h"

namespace Script::Game::HUDParts {

using platform::Point;

namespace {
// Where the HUD root keeps the parts a lesson borrows (0-based).
constexpr size_t kWheelAt = 0, kActionsAt = 2;
} // namespace

Tutorial::Tutorial(HUD& root) : root_(root) { name = "Tutorial"; }

void Tutorial::initialize(double contentWidth, double contentHeight) {
    w_ = contentWidth;
    h_ = contentHeight;
    // A hit area over the whole screen, drawn as nothing.
    catcher_ = platform::newRect(this, w_ / 2, h_ / 2, w_, h_);
    catcher_->name = "tutorial-catcher";
    catcher_->alpha = 0;
    // The hand is drawn from the HUD's own sheet, in the variant the HUD loads.
    const int fps = scene.SettingManager ? scene.SettingManager->fps : 60;
    Hand = std::make_unique<TutorialHand>(*this, UIAtlas::load("Image.HUD.HUD", "Image/HUD/HUD" + sheetVariant(fps, Script::lang) + ".png"));
    // The top rect takes a step's touches before any part moved into the layer.
    catcher_->isHitTestable = true;
    // With no step attached the answer is false, so the layer does not keep the touch.
    catcher_->onTouch = [this](platform::TouchEvent& t) { return touchListener ? touchListener(t) : false; };
    isVisible = false;
}

// The current-task panel stays hidden from the first lessons to the bars lesson.
void Tutorial::holdTaskPanel(bool hold) {
    if (!root_.RecentTask) return;
    // Letting go only drops the mark; the panel is not shown again from here.
    root_.RecentTask->isTutorial = hold;
    if (hold) root_.RecentTask->setVisibility(false);
}

bool Tutorial::has(const std::string& flag) const { return root_.isTutorialState(flag); }
bool Tutorial::set(const std::string& flag, nlohmann::json value) {
    root_.setTutorialState(flag, std::move(value));
    return true;
}
void Tutorial::clear(const std::string& flag) { root_.setTutorialState(flag, std::nullopt); }

// A part taught while the HUD is hidden comes up into the layer, under the hand.
void Tutorial::moveIn(const std::shared_ptr<platform::DisplayObject>& part) {
    // A part already in the layer keeps its place, which lets a step ask for one that an earlier
    // step left here. Index 0 is the bottom, under the catcher.
    if (!part || part->parent() == this) return;
    part->removeSelf();
    insert(0, part);
}

void Tutorial::putBack(const std::shared_ptr<platform::DisplayObject>& part, size_t position) {
    // A part that is not in the layer is left alone, so an ending may run without its start having
    // borrowed anything. The position is capped at the root's child count: 9 in a root holding 7
    // children becomes 7, the top.
    if (!part || part->parent() != this) return;
    part->removeSelf();
    root_.insert(std::min(position, root_.numChildren()), part);
}

namespace {
Point centreOf(const platform::DisplayObject* o) { return o ? o->localToContent(0, 0) : Point{0, 0}; }
// The middle of what a control draws, wherever its origin lies.
std::optional<Point> drawnCentre(const platform::DisplayObject* o) {
    if (!o) return std::nullopt;
    auto b = o->contentBounds();
    if (b.empty) return std::nullopt;
    return Point{(b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2};
}
// The lesson holds the fight still: enemies and allies alike.
void holdFight(bool on) {
    if (!scene.Field) return;
    if (scene.Field->EnemyManager) scene.Field->EnemyManager->setOnEvent(on);
    if (scene.Field->AllyManager) scene.Field->AllyManager->setOnEvent(on);
}
} // namespace

Point Tutorial::stickCentre() const { return centreOf(root_.Stick.get()); }
Point Tutorial::attackCentre() const {
    auto c = drawnCentre(root_.Actions ? root_.Actions->attackBtn.get() : nullptr);
    // With nothing drawn the hand aims 60 in from the right and bottom edges: (420, 260) on a 480
    // by 320 layer.
    return c ? *c : Point{w_ - 60, h_ - 60};
}
Point Tutorial::slotCentre(int index) const {
    auto* s = root_.Actions && root_.Actions->slotBtns ? root_.Actions->slotBtns->slot(index) : nullptr;
    // A missing slot sends the hand to the attack button rather than to the zero point centreOf
    // gives for null.
    return s ? centreOf(s) : attackCentre();
}
Point Tutorial::summonCentre() const {
    auto* b = root_.Actions && root_.Actions->summonBtn && root_.Actions->summonBtn->button
                  ? root_.Actions->summonBtn->button->idle.get()
                  : nullptr;
    auto c = drawnCentre(b);
    return c ? *c : attackCentre();
}

void Tutorial::ripple(double x, double y, platform::Group* parent) {
    if (Hand) Hand->ripple(x, y, parent);
}

void Tutorial::startTutorial(const std::string& id) {
    scene.log("Start Tutorial", id);
    // Logged before the hand is checked, so log and step name a step that was asked for even when
    // nothing ran.
    log.push_back("start " + id);
    step = id;
    if (!Hand) return;
    auto show = [this] { setVisibility(true); };
    if (id == "move") {
        set("ontutorial-move");
        holdTaskPanel(true);
    } else if (id == "enable-move") {
        holdTaskPanel(true);
        show();
        auto c = stickCentre();
        Hand->hide();
        // The hand drags a fifth of the width to the right: 96 on a layer 480 wide.
        Hand->drag(c.x, c.y, c.x + 0.2 * w_, c.y, {});
        Hand->pressed = true;
    } else if (id == "attack") {
        set("ontutorial-attack");
        // The hold lasts through enable-attack, until endTutorial("attack") lifts it and brings
        // the stick back.
        holdFight(true);
        holdTaskPanel(true);
    } else if (id == "enable-attack") {
        set("ontutorial-attacking", true);
        holdTaskPanel(true);
        if (root_.Stick) root_.Stick->setVisibility(false);
        show();
        auto c = attackCentre();
        Hand->hide();
        Hand->click(c.x, c.y);
    } else if (id == "action") {
        // A move lesson still open is ended first. Its ending hides the layer and the hand, so it
        // has to come before show().
        if (has("ontutorial-move")) endTutorial("move");
        set("ontutorial-action");
        set("action");
        root_.hero().stopMove();
        if (root_.Stick) {
            // A finger may still be on the stick when the lesson cuts in, so the stick is released
            // before it is hidden.
            root_.Stick->letGo();
            root_.Stick->setVisibility(false);
        }
        if (root_.Actions) root_.Actions->setVisibility(true);
        show();
        auto c = attackCentre();
        Hand->hide();
        Hand->hold(c.x, c.y);
    } else if (id == "stats") {
        // The lesson shows the bars with the hero near the end of his strength: 5 % of his HP.
        if (scene.Field) {
            auto& stage = scene.Field->world().stage();
            stage.restorePlayer(stage.soul(), 0.05, stage.spRatio());
        }
        set("ontutorial-stats");
        moveIn(root_.PlayerHUD);
        root_.PlayerHUD->setVisibility(true);
        holdTaskPanel(false);
        show();
    } else if (id == "roulette") {
        set("ontutorial-attacking", false);
        set("ontutorial-roulette");
        if (root_.Actions && root_.Actions->slotBtns) root_.Actions->slotBtns->turn("left", false);
        attachRoulette();
        moveIn(root_.Actions);
        moveIn(root_.PlayerHUD);
        if (root_.Actions) root_.Actions->setVisibility(true);
        root_.PlayerHUD->setVisibility(true);
        show();
        // Read after the roulette is turned and the parts are moved, because the centres come from
        // where the slots lie now. The drag runs from slot 5 to slot 8.
        auto a = slotCentre(5), b = slotCentre(8);
        Hand->hide();
        TutorialHand::DragOptions o;
        o.isReleased = true;
        // Bends the path: y follows the square of the progress, so it lags behind x on the way.
        o.isAngular = true;
        Hand->drag(a.x, a.y, b.x, b.y, o);
    } else if (id == "item") {
        // The roulette step's parts and touch handler are still in place, and that handler lets a
        // tap on slot 1 through once ontutorial-item is set. endTutorial("roulette") clears both
        // flags.
        auto c = slotCentre(1);
        Hand->hide();
        Hand->click(c.x, c.y);
        set("ontutorial-item");
    } else if (id == "suck-orbs") {
        // Enough souls for ziv's first summon, the next lesson.
        if (scene.Field)
            if (const auto* row = ::Text::DjinnList::instance().row("ziv"))
                scene.Field->world().stage().setSoul(row->firstSummonCost());
        set("ontutorial-orb");
        attachOrbs();
        moveIn(root_.Actions);
        if (root_.Actions) root_.Actions->setVisibility(true);
        show();
        auto c = attackCentre();
        Hand->hide();
        Hand->hold(c.x, c.y);
    } else if (id == "summon-button") {
        if (root_.Actions) root_.Actions->cancelSummonTutorial = false;
        set("ontutorial-summon-button");
        attachSummonButton();
        moveIn(root_.Actions);
        if (root_.Actions) root_.Actions->setVisibility(true);
        show();
        auto c = summonCentre();
        Hand->hide();
        Hand->click(c.x, c.y);
    } else if (startPauseStep(id)) {
    } else if (id == "summon-djinn") {
        show();
        set("ontutorial-summon");
        attachSummonDjinn();
        if (root_.Actions && root_.Actions->summonBtn) {
            root_.Actions->summonBtn->isSummonning = true;
            // The wheel lies under the hidden HUD: it comes up with the cluster, so the drag reaches its icons.
            moveIn(root_.Actions->summonBtn->summonHUD);
        }
        // Called after ontutorial-summon is set, since the hint repeats only while that flag is
        // there.
        summonHint();
    } else {
        // The entry pushed at the top is marked: "start foo" becomes "start foo (no such step)".
        // The step field still holds the id.
        log.back() += " (no such step)";
    }
}

// An id with no branch here or in endPauseStep leaves just its log entry. Where this method raises
// a signal it does so last, so that whoever waits for it finds the lesson already closed.
void Tutorial::endTutorial(const std::string& id) {
    log.push_back("end " + id);
    auto done = [this] {
        if (Hand) Hand->hide();
        setVisibility(false);
    };
    if (id == "move") {
        clear("ontutorial-move");
        set("move");
        done();
    } else if (id == "attack") {
        holdFight(false);
        clear("ontutorial-attack");
        done();
        if (root_.Stick) root_.Stick->setVisibility(true);
    } else if (id == "action") {
        clear("ontutorial-action");
        done();
    } else if (id == "stats") {
        clear("ontutorial-stats"); // first: while it is set the panel will not hide
        set("stats");
        root_.PlayerHUD->setVisibility(false);
        putBack(root_.PlayerHUD, kPlayerHUDAt);
        done();
    } else if (id == "roulette") {
        detach();
        if (root_.Actions) root_.Actions->setVisibility(false);
        root_.PlayerHUD->setVisibility(false);
        // Put back in rising order, so each index counts the parts already returned. With
        // PlayerHUD first at 9, inserting Actions at 2 would push it to 10.
        putBack(root_.Actions, kActionsAt);
        putBack(root_.PlayerHUD, kPlayerHUDAt);
        clear("ontutorial-roulette");
        clear("ontutorial-item");
        set("roulette");
        done();
    } else if (id == "suck-orbs") {
        // Comes before detach, which forgets the held button without telling it.
        letGoOfHeldButton();
        detach();
        if (root_.Actions) root_.Actions->setVisibility(false);
        putBack(root_.Actions, kActionsAt);
        clear("ontutorial-orb");
        done();
        Tools::Utils::checkSignal("tutorial-suck-orbs");
    } else if (id == "summon-button") {
        // Actions stays in the layer, hidden with it, because the summon-djinn step uses it next;
        // that step's ending puts it back.
        detach();
        clear("ontutorial-summon-button");
        done();
        Tools::Utils::checkSignal("tutorial-summon-button");
    } else if (endPauseStep(id)) {
    } else if (id == "summon-djinn") {
        detach();
        if (root_.Actions && root_.Actions->summonBtn) putBack(root_.Actions->summonBtn->summonHUD, kWheelAt);
        putBack(root_.Actions, kActionsAt);
        clear("ontutorial-summon");
        clear("ontutorial-summon-target");
        done();
        Tools::Utils::checkSignal("tutorial-summon-djinn");
    }
}

nlohmann::json Tutorial::probe() const {
    nlohmann::json j{{"visible", isVisible}, {"step", step}, {"steps", log}};
    j["hand"] = Hand ? Hand->probe() : nlohmann::json();
    return j;
}

} // namespace Script::Game::HUDParts
