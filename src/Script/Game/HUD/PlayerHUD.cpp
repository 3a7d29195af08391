/*
 * Builds and drives the hero's status panel, polling the hero link for numbers when a scene event
 * arrives. initialize() must run before the rest has images to work on; it creates the pieces,
 * registers both scene listeners and draws the first soul count. Stat events pass through
 * updateStats() to the bar, experience and soul updaters, which compare with the last shown value
 * to decide whether to flash. Background events step the trailing bars, and notification events
 * feed the badge. Two looks share the HP bar's alert overlay and its one transition handle, so
 * starting one cancels the other.
 */
#include "Script/Game/HUD/PlayerHUD.h"
#include "Script/Game/HUD/PauseMenu.h"

#include "Script/Game/Field.h"

#include <algorithm>
#include <cmath>

#include "Script/Game/HUD.h"
#include "Script/Game/HUD/Actions.h"
#include "Script/Game/HUD/Actions/SummonButton.h"
#include "Script/Game/HUD/HeroLink.h"
#include "Script/Game/HUD/Screen.h"
#include "Script/Game/HUD/StatusIcons.h"
#include "Script/Game/HUD/UIAtlas.h"
#include "Script/Scene.h"
#include "Script/Tools/Utils.h"
#include "Text/Dictionary.h"
#include "platform/JsonReader.h"
#include "platform/Runtime.h"

namespace Script::Game::HUDParts {

using namespace platform;
using json = nlohmann::json;
namespace Utils = Tools::Utils;

namespace {
// The accepted badge keys. updateNotifications() drops names outside this list, so a new kind of
// notice has to be added here to be stored, saved and shown.
const char* const NOTIFICATIONS[] = {"stat-point", "ability-point", "quest", "djinn", "book"};
constexpr double BAR_LEFT = 50; // the bars' left edge, right of the portrait
} // namespace

// Sets a bar's length by scaling the image against its own width. With fullWidth 80, a value of 30
// out of 120 gives 20 units. A maximum of zero or less and a non-finite result both give 1 unit,
// and 1 is also the floor, so callers hide the fill themselves at zero. There is no upper cap,
// which is why updateStats() clamps HP and SP first.
void PlayerHUD::Bar::setWidth(Image& image, double v, double m) const {
    double w = m > 0 ? std::max(1.0, v / m * fullWidth) : 1;
    if (!std::isfinite(w)) w = 1;
    image.xScale = image.width() > 0 ? w / image.width() : 1;
}

PlayerHUD::PlayerHUD(HUD& root) : root_(root) { name = "PlayerHUD"; }

// The listeners and the hop timer's callback hold a raw this, so they have to be gone before the
// panel is.
PlayerHUD::~PlayerHUD() {
    if (listener_) scene.removeEventListener("updatePlayerHUD", listener_);
    if (backgroundListener_) scene.removeEventListener("updatePlayerHUDBackground", backgroundListener_);
    timers().cancel(hopTimer_);
    for (Bar* b : {&hpBar, &spBar, &expBar}) {
        transitions().cancel(b->glowTrans);
        transitions().cancel(b->alertTrans);
    }
    transitions().cancel(hopTrans_);
}

// An empty dark or alert name leaves that image null, as for the experience bar; code that uses
// these images has to check for it. The bar is returned by value, so callbacks may take its
// address only once it sits in its member.
PlayerHUD::Bar PlayerHUD::makeBar(double y, const std::string& fill, const std::string& glow, const std::string& dark,
                                  const std::string& alert) {
    Bar b;
    b.group = newGroup(this);
    b.group->name = fill;
    b.group->x = BAR_LEFT;
    b.group->y = y;
    auto& sheet = *root_.sheet;
    b.frame = sheet.newImage(b.group.get(), "stat-bar");
    b.frame->anchorX = 0;
    b.fullWidth = 0.895 * b.frame->width();
    // The fill takes 89.5% of the frame, so 5.25% is left free at either end. Fill, glow and trail
    // share this inset and left anchor and therefore shrink towards the same edge, while the alert
    // starts at the frame's own edge.
    double inset = (b.frame->width() - b.fullWidth) / 2;
    auto bar = [&](const std::string& frame) {
        auto image = sheet.newImage(b.group.get(), frame);
        image->anchorX = 0;
        image->x = inset;
        return image;
    };
    if (!dark.empty()) b.dark = bar(dark);
    b.fill = bar(fill);
    b.glow = bar(glow);
    b.glow->alpha = 0;
    if (!alert.empty()) {
        b.alert = sheet.newImage(b.group.get(), alert);
        b.alert->anchorX = 0;
        b.alert->alpha = 0;
    }
    b.text = newText(b.group.get(), "", 3, 0, Utils::getFontName("Humanist521BT-BoldItalic"), 8.5);
    b.text->anchorX = 0;
    return b;
}

void PlayerHUD::initialize() {
    auto& sheet = *root_.sheet;
    icon = newGroup(this);
    icon->name = "playerIcon";
    iconIdle = sheet.newImage(icon.get(), "player-icon");
    iconClicked = sheet.newImage(icon.get(), "player-icon-click");
    iconClicked->isVisible = false;
    icon->x = iconIdle->width() / 2;
    notification = sheet.newImage(this, "notification");
    // At 135 degrees the cosine is negative, so subtracting it moves the badge right. For a
    // portrait 100 wide, r is 47.5 and the badge sits about 33.6 to the right of and above the
    // centre. The height is kept in notificationY_ as the rest position for hop().
    double r = 0.475 * iconIdle->width(), a = 135 * M_PI / 180;
    notification->x = icon->x - r * std::cos(a); // upper right of the rim
    notification->y = notificationY_ = -r * std::sin(a);
    notification->isVisible = false;
    hpBar = makeBar(-12, "red-bar", "red-bar-hitted", "red-bar-dark", "dying-HP-bar");
    spBar = makeBar(0, "blue-bar", "blue-bar-hitted", "blue-bar-dark", "dying-MP-bar");
    expBar = makeBar(12, "green-bar", "green-bar-glow", "", "");
    soulInfo = newGroup(this);
    soulInfo->name = "soulInfo";
    sheet.newImage(soulInfo.get(), "soul-meter");
    soulEmpty = sheet.newImage(soulInfo.get(), "Improved HUD/soul-mati");
    soulFull = sheet.newImage(soulInfo.get(), "soul");
    soulFull->xScale = soulFull->yScale = 0.75;
    soulEmpty->x = soulFull->x = -16;
    soulFull->isVisible = false;
    soulText = newText(soulInfo.get(), "", 0.375 * 52 - 26, 0, Utils::getFontName("Humanist521BT-Bold"), 9.5);
    soulText->anchorX = 1;
    soulText->x = 10;
    maxText = newText(soulInfo.get(), ::Text::D().words("max"), 0, 8, Utils::getFontName("Humanist521BT-Bold"), 6);
    maxText->isVisible = false;
    soulInfo->x = 30;
    soulInfo->y = 32;
    statusIconGroup = std::make_shared<StatusIcons>(root_.sheet, StatusIcons::PLAYER);
    insert(statusIconGroup);
    backgroundHp = backgroundSp = 0;
    // An event carrying a notifications object changes the badge alone; without one it is a
    // request to read the hero's stats again.
    listener_ = scene.addEventListener("updatePlayerHUD", [this](json& e) {
        if (e.contains("notifications") && e["notifications"].is_object()) updateNotifications(e["notifications"]);
        else updateStats();
    });
    backgroundListener_ = scene.addEventListener("updatePlayerHUDBackground", [this](json& e) {
        JsonReader<json> in(e, "updatePlayerHUDBackground event");
        updateBackground(in["emptyBackgroundHp"].flag(false), in["emptyBackgroundSp"].flag(false));
    });
    icon->onTouch = [this](TouchEvent& e) { return portraitTouch(e); };
    createRubyDispenser();
    resize();
    // Has to come after the soul counter is built. lastSoul starts at -1, so the first count of
    // zero or more registers as a change and fills the empty label.
    updateMinimumCost();
}

// Can run before initialize(): with no portrait yet, 22 stands in for half its height.
void PlayerHUD::resize() {
    x = 0.02 * Screen::width() - Screen::originX();
    y = 0.02 * Screen::height() + (iconIdle ? iconIdle->height() / 2 : 22) - Screen::originY();
}

void PlayerHUD::save(nlohmann::ordered_json& record) const {
    nlohmann::ordered_json a = nlohmann::ordered_json::object();
    for (auto& [k, v] : actives) a[k] = v;
    record["activeNotification"] = a;
}

// The record is dumped and parsed again because ordered_json and json are different types. Loading
// merges through updateNotifications(), so unknown names are dropped and a key absent from the
// record keeps its present value.
void PlayerHUD::load(const nlohmann::ordered_json& loadedState) {
    json n = loadedState.is_object() && loadedState.contains("activeNotification") ? json::parse(loadedState["activeNotification"].dump())
                                                                                   : json::object();
    updateNotifications(n.is_object() ? n : json::object());
}

void PlayerHUD::setVisibility(bool visible) {
    // The counter belongs to the first djinn; the panel to the bars lesson and after.
    if (soulInfo) soulInfo->isVisible = root_.hero().isDjinnAvailable("ziv");
    // The tutorial overrides the caller: during "ontutorial-stats" the panel shows even when asked
    // to hide, and without the "stats" state it stays hidden even when asked to show. The argument
    // counts once "stats" holds and the lesson is not running.
    if (root_.isTutorialState("ontutorial-stats")) visible = true;
    else if (!root_.isTutorialState("stats")) visible = false;
    isVisible = visible;
    if (visible && hpBar.fill) {
        updateStats();
        // updateBar() re-examines the dying look only when the label changes, so showing the panel
        // with unchanged HP needs this call to start the pulse or clear it.
        dyingLook(hpBar.value, hpBar.max);
    }
}

// Freezes the bar transitions where they stand, so resume() can carry on from the same alpha. The
// badge's hop timer and the soul counter's tween are not touched.
void PlayerHUD::pause() {
    listening_ = false;
    if (rubyDispenserTouch) rubyDispenserTouch->onTouch = nullptr;
    for (Bar* b : {&hpBar, &spBar, &expBar}) {
        transitions().pause(b->glowTrans);
        transitions().pause(b->alertTrans);
    }
    if (statusIconGroup) statusIconGroup->pauseBlink();
}

// Also needed once after initialize(), because listening_ starts false and the portrait does not
// react to touches until it is set.
void PlayerHUD::resume() {
    listening_ = true;
    if (rubyDispenserTouch) rubyDispenserTouch->onTouch = [this](TouchEvent& e) { return rubyDispenserTouchHandler(e); };
    for (Bar* b : {&hpBar, &spBar, &expBar}) {
        transitions().resume(b->glowTrans);
        transitions().resume(b->alertTrans);
    }
    if (statusIconGroup) statusIconGroup->resumeBlink();
}

void PlayerHUD::enterFrame() { refreshRubyDispenser(); }

// ---- the bars

void PlayerHUD::updateStats() {
    auto b = root_.hero().bars();
    if (!b || !hpBar.fill) return;
    updateBar(hpBar, "HP ", std::min(b->hp, b->fullHp), b->fullHp);
    updateBar(spBar, "SP ", std::min(b->sp, b->fullSp), b->fullSp);
    updateExp(b->level, b->expMin, b->exp, b->expMax);
    updateSoul(b->soul, "update");
}

// The flash follows the label, not the raw value. Going from 12.7 to 12.2 HP resizes the fill but
// still reads "HP 12", so nothing flashes; falling to 11.9 does flash. shownText starts empty, so
// the first update flashes too.
void PlayerHUD::updateBar(Bar& bar, const std::string& label, double value, double max) {
    bar.value = value;
    bar.max = max;
    std::string text = label + ::Text::shortestNumber(std::floor(value));
    bar.setWidth(*bar.fill, value, max);
    bar.setWidth(*bar.glow, value, max);
    bar.fill->isVisible = value > 0;
    bar.text->text = text;
    if (text != bar.shownText) {
        bar.shownText = text;
        transitions().cancel(bar.glowTrans);
        bar.glow->alpha = 1;
        bar.glowTrans = tween(bar.glow, {{"alpha", 0}}, GLOW_TIME);
        if (&bar == &hpBar) dyingLook(value, max);
    }
}

// The bar shows progress inside the current level. With min 100, exp 150 and max 300 it is 50 of
// 200, a quarter full. A span of zero or less is replaced by 0 of 1 to avoid dividing by it.
void PlayerHUD::updateExp(int level, double min, double value, double max) {
    expBar.text->text = "LV " + std::to_string(level);
    double span = max - min;
    expBar.setWidth(*expBar.fill, span > 0 ? value - min : 0, span > 0 ? span : 1);
    expBar.setWidth(*expBar.glow, span > 0 ? value - min : 0, span > 0 ? span : 1);
    expBar.fill->isVisible = value - min > 0;
    if (!expBar.lastValue || *expBar.lastValue != value) {
        expBar.lastValue = value;
        transitions().cancel(expBar.glowTrans);
        expBar.glow->alpha = 1;
        expBar.glowTrans = tween(expBar.glow, {{"alpha", 0}}, GLOW_TIME);
    }
}

// Advances the trails by one step per call, so their speed depends on how often the event is sent.
// When both already match the stats there is nothing to do.
void PlayerHUD::updateBackground(bool emptyHp, bool emptySp) {
    auto b = root_.hero().bars();
    if (!b || !hpBar.dark) return;
    double hp = std::min(b->hp, b->fullHp), sp = std::min(b->sp, b->fullSp);
    if (backgroundHp == hp && backgroundSp == sp) return;
    // Dropping the trail to zero makes trail() below see it as shorter than the bar and raise it
    // straight to the current value, so the slow drain is skipped.
    if (emptyHp || hp <= 0) backgroundHp = 0;
    if (emptySp) backgroundSp = 0;
    // A gain is followed at once, a loss in steps of a hundredth of the missing amount. At 40 of
    // 100 the step is 0.6: a trail at 60 reaches 39.6 after 34 calls, and the next call snaps it
    // up to 40.
    auto trail = [](double& back, double value, double full) {
        if (back < value) back = value;
        else if (back > value) back -= (full - value) / 100;
    };
    trail(backgroundHp, hp, b->fullHp);
    trail(backgroundSp, sp, b->fullSp);
    hpBar.setWidth(*hpBar.dark, backgroundHp, b->fullHp);
    spBar.setWidth(*spBar.dark, backgroundSp, b->fullSp);
}

// Flashes the alert four times at 200 ms each. It cancels the running alert transition, which on
// the HP bar ends the dying pulse; dyingLook() has to be called again to bring that back.
void PlayerHUD::blink(Bar& bar) {
    if (!bar.alert) return;
    transitions().cancel(bar.alertTrans);
    bar.dying = false;
    bar.blinksLeft = 4;
    blinkStep(bar);
}

void PlayerHUD::blinkStep(Bar& bar) {
    if (bar.blinksLeft-- <= 0) {
        bar.alert->alpha = 0;
        return;
    }
    bar.alert->alpha = 1;
    // The raw Bar pointer is guarded only by the panel's lifetime, so the bar passed in must be a
    // member of this panel and not a local copy.
    std::weak_ptr<DisplayObject> self = weak_from_this();
    Bar* b = &bar;
    bar.alertTrans = tween(bar.alert, {{"alpha", 0}}, BLINK_STEP, 0, "linear", [self, b](DisplayObject*) {
        if (auto s = std::static_pointer_cast<PlayerHUD>(self.lock())) s->blinkStep(*b);
    });
}

// The limit is strict: with 200 full HP the pulse starts at 49 but not at 50. The old transition
// is cancelled first, so repeated calls do not leave two pulse chains running.
void PlayerHUD::dyingLook(double hp, double fullHp) {
    if (!hpBar.alert) return;
    transitions().cancel(hpBar.alertTrans);
    if (fullHp > 0 && hp < DYING_LIMIT * fullHp) {
        hpBar.dying = true;
        pulseFullHp_ = fullHp;
        pulse();
    } else {
        hpBar.dying = false;
        hpBar.alert->alpha = 0;
    }
}

// Each fade starts the next, and the hero's HP is read again in between, so the pulse ends by
// itself within 500 ms of recovery. It compares with the maximum stored by dyingLook(); a changed
// maximum counts only after that is called again.
void PlayerHUD::pulse() {
    hpBar.alert->alpha = 1;
    std::weak_ptr<DisplayObject> self = weak_from_this();
    hpBar.alertTrans = tween(hpBar.alert, {{"alpha", 0}}, DYING_PULSE, 0, "linear", [self](DisplayObject*) {
        auto s = std::static_pointer_cast<PlayerHUD>(self.lock());
        if (!s) return;
        auto b = s->root_.hero().bars();
        if (!b || b->hp >= DYING_LIMIT * s->pulseFullHp_) {
            s->hpBar.dying = false;
            s->hpBar.alert->alpha = 0;
            return;
        }
        s->pulse();
    });
}

// ---- the soul counter

void PlayerHUD::updateMinimumCost() {
    // With no summon button the previous cost stays in force. The "update" mode below is needed
    // because the cost can change while the soul count does not.
    if (root_.Actions && root_.Actions->summonBtn) cost = root_.Actions->summonBtn->minimumCost;
    if (soulInfo) updateSoul(root_.hero().soul(), "update");
}

// With an empty mode an unchanged count does nothing. "update" and "updateadd" re-evaluate
// readiness regardless, and "updateadd" also passes true as the button's second argument when
// ready. Readiness requires a battle scene, so outside one the empty icon shows however many souls
// there are.
void PlayerHUD::updateSoul(double count, const std::string& mode) {
    bool changed = count != lastSoul;
    if (mode == "update" || mode == "updateadd" || changed) {
        bool ready = cost <= count && scene.type == Fields::SceneKind::Battle;
        soulFull->isVisible = ready;
        soulEmpty->isVisible = !ready;
        if (root_.Actions && root_.Actions->summonBtn && root_.Actions->summonBtn->button->idle)
            root_.Actions->summonBtn->button->update(ready, mode == "updateadd" && ready);
    }
    if (!changed) return;
    lastSoul = count;
    soulText->text = ::Text::shortestNumber(std::floor(count));
    soulInfo->xScale = soulInfo->yScale = 1.5;
    soulInfo->alpha = 0.8;
    // Stops an earlier pop that is still shrinking, so two tweens do not write the same scale and
    // alpha.
    transitions().cancelTarget(soulInfo.get());
    tween(soulInfo, {{"xScale", 1}, {"yScale", 1}, {"alpha", 1}}, 800, 0, "outCubic");
}

// ---- the badge

void PlayerHUD::updateNotifications(const json& notifications) {
    // Merges rather than replaces: keys not mentioned keep their state, and values that are not
    // booleans are ignored.
    for (auto& [k, v] : notifications.items()) {
        if (std::find(std::begin(NOTIFICATIONS), std::end(NOTIFICATIONS), k) == std::end(NOTIFICATIONS)) continue;
        if (v.is_boolean()) actives[k] = v.get<bool>();
    }
    // The pause menu's tab dots follow the same set.
    if (root_.PauseMenu && root_.PauseMenu->header) root_.PauseMenu->showNotifications(actives);
    // "book" is still stored and passed to the pause menu, but alone it does not light the
    // portrait's badge.
    bool show = false;
    for (auto& [k, on] : actives)
        if (on && k != "book") show = true;
    if (!notification) return;
    notification->isVisible = show;
    // An existing timer means the badge is already hopping, so further notices do not restart its
    // rhythm.
    if (show && !hopTimer_) {
        hop();
        std::weak_ptr<DisplayObject> self = weak_from_this();
        hopTimer_ = timers().performWithDelay(
            HOP_PERIOD, [this](const TimerEvent&) { hop(); }, 0, self);
    } else if (!show) {
        timers().cancel(hopTimer_);
        // The handle must be emptied as well as cancelled, since the test above reads it to decide
        // whether hopping has to start.
        hopTimer_.reset();
        transitions().cancel(hopTrans_);
        notification->y = notificationY_;
    }
}

// Starts from the stored rest height, so a hop cut short cannot shift the badge for good. Rise and
// fall take 400 ms each, well inside the 3000 ms period.
void PlayerHUD::hop() {
    transitions().cancel(hopTrans_);
    notification->y = notificationY_;
    double up = notificationY_ - notification->height() / 4;
    std::weak_ptr<DisplayObject> self = weak_from_this();
    hopTrans_ = tween(notification, {{"y", up}}, 400, 0, "inElastic", [self](DisplayObject*) {
        auto s = std::static_pointer_cast<PlayerHUD>(self.lock());
        if (s) s->hopTrans_ = tween(s->notification, {{"y", s->notificationY_}}, 400, 0, "outBounce");
    });
}

// ---- the portrait

bool PlayerHUD::portraitTouch(TouchEvent& e) {
    // While a pillar comes down the portrait waits, as it does under a fade.
    const bool pillarFalling = scene.Field && scene.Field->isFallingPillar;
    if (!listening_ || !HUD::noFade() || pillarFalling) return true;
    if (e.phase == "began") {
        // The first finger owns the press; events with another id are ignored until it is released
        // or cancelled.
        if (focus_) return true;
        runtime().setFocus(icon, e.id);
        focus_ = e.id;
        iconIdle->isVisible = false;
        iconClicked->isVisible = true;
        return true;
    }
    if (!focus_ || *focus_ != e.id) return true;
    if (e.phase == "ended" || e.phase == "cancelled") {
        runtime().setFocus(nullptr, e.id);
        focus_.reset();
        iconIdle->isVisible = true;
        iconClicked->isVisible = false;
        // Opening needs a release inside the portrait. Sliding off it or a cancelled touch just
        // restores the idle image.
        if (e.phase == "ended" && iconIdle->contentBounds().contains({e.x, e.y})) {
            root_.hero().stopMove();
            scene.dispatchEvent("pause");
            scene.dispatchEvent("displayPauseMenu");
            if (djinnTutorial) Utils::checkSignal("enter-pause");
            if (root_.Actions && root_.Actions->summonBtn) root_.Actions->summonBtn->hideSummon();
        }
    }
    return true;
}

// Reports the displayed state as JSON and tolerates pieces not yet built. Widths are the image's
// own width times its scale; trail and alert entries are left out for a bar without them.
json PlayerHUD::probe() const {
    auto bar = [](const Bar& b) {
        json j{{"text", b.text ? b.text->text : ""}, {"value", b.value}, {"max", b.max}};
        if (b.fill) j["fillWidth"] = b.fill->width() * b.fill->xScale;
        if (b.dark) j["trailWidth"] = b.dark->width() * b.dark->xScale;
        if (b.alert) {
            j["alertAlpha"] = b.alert->alpha;
            j["dying"] = b.dying;
        }
        return j;
    };
    json n = json::object();
    for (auto& [k, v] : actives) n[k] = v;
    return {{"visible", isVisible},
            {"onScreen", visibleInTree()},
            {"soulOnScreen", soulInfo && soulInfo->visibleInTree()},
            {"hp", bar(hpBar)},
            {"sp", bar(spBar)},
            {"exp", bar(expBar)},
            {"backgroundHp", backgroundHp},
            {"backgroundSp", backgroundSp},
            {"soul", soulText ? soulText->text : ""},
            {"soulReady", soulFull && soulFull->isVisible},
            {"notification", notification && notification->isVisible},
            {"activeNotification", n},
            {"statusIcons", statusIconGroup ? statusIconGroup->probe() : json::array()}};
}

} // namespace Script::Game::HUDParts
