/*
 * Turns scene events into the HUD's notices: a timed upper bar, a line of text lower down, short
 * messages that rise and fade, and a portal bar that works a door once it has filled. initialize
 * must run before the other calls, since it creates the display objects they use unchecked and
 * registers the listeners that lead to them. The upper bar's handlers share one timer, so a newer
 * message replaces the countdown of an older one. The teleporting flag ties the rest together: it
 * is set when a portal bar opens, keeps quest messages off the lower line, and is cleared by
 * "leavePortalBar" or when the bar is full.
 */
#include "Script/Game/HUD/AlertMessage.h"

#include <algorithm>

#include "Script/Game/Creatures/Players/CollisionHandler.h"
#include "Script/Game/Field.h"
#include "Script/Game/Fields/ActionSensor.h"
#include "Script/Game/HUD.h"
#include "Script/Game/HUD/RecentTask.h"
#include "Script/Game/HUD/Screen.h"
#include "Script/Game/HUD/UIAtlas.h"
#include "Script/Scene.h"
#include "Script/Tools/Utils.h"
#include "Text/Dictionary.h"
#include "Text/Localized.h"
#include "platform/JsonReader.h"
#include "platform/PaintedOver.h"
#include "platform/Log.h"

namespace Script::Game::HUDParts {

using namespace platform;
using json = nlohmann::json;

namespace {
// Falls back to the id itself when the item has no row or its displayName is not a string, so a
// notice always has something to show.
std::string itemName(const std::string& id) {
    auto& items = ::Text::ItemListLocalized::instance();
    if (const auto* row = items.rowOf(id); row && row->contains("displayName") && (*row)["displayName"].is_string())
        return (*row)["displayName"].get<std::string>();
    return id;
}

// Searches depth first and returns the first match, testing an object before its children. A null
// root simply finds nothing.
Fields::ActionSensor* findSensor(DisplayObject* o, const std::string& id) {
    if (!o) return nullptr;
    if (auto* s = dynamic_cast<Fields::ActionSensor*>(o); s && s->sensorId() == id) return s;
    if (auto* g = dynamic_cast<Group*>(o))
        for (auto& c : g->children())
            if (auto* s = findSensor(c.get(), id)) return s;
    return nullptr;
}
} // namespace

AlertMessage::AlertMessage(HUD& root) : root_(root) { name = "AlertMessage"; }

// The listeners hold a raw this, so they must be gone before the object is; the timer and the
// tweens are stopped for the same reason.
AlertMessage::~AlertMessage() {
    for (auto& [n, id] : listeners_) scene.removeEventListener(n, id);
    timers().cancel(timer);
    for (auto* t : {&alertTransition, &bgTransition, &portalTransition}) transitions().cancel(*t);
    clearQuickAlertText();
}

void AlertMessage::initialize() {
    const double w = Screen::width(), h = Screen::height();
    // The group itself sits at originX, so a bar anchored at its left end spans the visible
    // screen: width 480 and originX -40 give 560.
    bg = newRect(this, 0, 0, w - 2 * Screen::originX(), 25);
    bg->anchorX = 0;
    bg->fill = Color::rgb(0, 0, 0, 0.6);
    bg->name = "alertBar";
    bg->alpha = 0;
    alert = newText(this, "", w / 2, 0, Tools::Utils::getFontName("Humanist521BT-Roman"), 13);
    alert->align = "center";
    alert->alpha = 0;
    lowerAlertCustomText = newText(this, "", w / 2, 0.75 * h - 50, Tools::Utils::getFontName("Humanist521BT-Bold"), 12);
    lowerAlertCustomText->stroke = Color::rgb(0, 0, 0, 1);
    lowerAlertCustomText->strokeWidth = 1;
    lowerAlertCustomText->alpha = 0;
    portalRectBGStroke = root_.sheet->newImage(this, "loading-bg-bar");
    portalRectBGStroke->x = w / 2;
    portalRectBGStroke->y = h - 75 - 50;
    portalRectBGStroke->alpha = 0;
    portalRect = newRect(this, w / 2 - PORTAL_WIDTH / 2, h - 75 - 50, 1, 2);
    // Anchored at its left end, the fill grows to the right as its width is tweened.
    portalRect->anchorX = 0;
    portalRect->fill = Color::rgb(1, 0.45, 0.223, 0.8);
    portalRect->alpha = 0;
    // Keeps each name with the id it was registered under, which the destructor needs to remove
    // the listener.
    auto on = [this](const char* n, std::function<void(json&)> fn) { listeners_.push_back({n, scene.addEventListener(n, std::move(fn))}); };
    on("displayAlertMessage", [this](json& e) { displayAlertMessage(e); });
    on("displayQuickMessage", [this](json& e) { displayQuickMessage(e); });
    on("hideAlertMessage", [this](json& e) { hideAlertMessage(e); });
    on("clearLowerAlertMessage", [this](json&) { clearLowerAlertMessage(); });
    on("leavePortalBar", [this](json&) { teleporting = false; });
    on("pushPortalButton", [this](json&) { pushPortalButton(); });
    on("releasePortalButton", [this](json&) { releasePortalButton(); });
    resize();
}

void AlertMessage::resize() {
    x = Screen::originX();
    y = 50 - Screen::originY();
    if (bg) bg->setWidth(Screen::width() - 2 * Screen::originX());
}

// Everything that runs on time is held, the upper bar's timer as well as the tweens; otherwise
// messages would run out during a pause. resume must cover the same set.
void AlertMessage::pause() {
    for (auto* t : {&alertTransition, &bgTransition, &portalTransition}) transitions().pause(*t);
    timers().pause(timer);
    for (auto& q : quickAlertCustomTextArr)
        for (auto& t : q.trans) transitions().pause(t);
}

void AlertMessage::resume() {
    for (auto* t : {&alertTransition, &bgTransition, &portalTransition}) transitions().resume(*t);
    timers().resume(timer);
    for (auto& q : quickAlertCustomTextArr)
        for (auto& t : q.trans) transitions().resume(t);
}

void AlertMessage::onShow() { lowerAlertCustomText->alpha = 0; }

// ---- the upper bar and the lower line

void AlertMessage::displayAlertMessage(const json& event) {
    JsonReader<json> in(event, "displayAlertMessage event");
    std::string text = in["text"].text();
    std::optional<double> delay;
    // Without a numeric hideDelay the upper bar gets no timer and stays until another message or
    // "hideAlertMessage" takes it away.
    if (in["hideDelay"].isNumber()) delay = in["hideDelay"].number(0, 0, 3600000);
    // A missing mode and an unknown one differ: the first goes to the lower line, the second falls
    // through to the upper bar.
    if (!in["mode"].exists()) return showLower(text);
    std::string mode = in["mode"].text();
    if (mode == "item") return showLower(itemName(text));
    if (mode == "portal") {
        showLower(text);
        // A portal message that comes while a bar is already filling changes only the words: the
        // action and the width reached so far are kept.
        if (!teleporting) {
            portalAction = event.contains("portalAction") ? event["portalAction"] : json();
            teleporting = true;
            setPortalWidth(1);
        }
        portalRectBGStroke->alpha = portalRect->alpha = 1;
        placePortalBar();
        resumePortal(false);
        return;
    }
    if (mode == "quest") {
        std::string sub = in["subMode"].text();
        // A subMode other than "accepted" or "cleared" leaves the text empty.
        text = sub == "accepted" ? ::Text::D().longOf("AlertMessage6", text) : sub == "cleared" ? ::Text::D().longOf("AlertMessage5", text) : "";
        // The line under the quest's banner is the quest's own: where a reward waits, or nothing
        // (a pick-up notice left from before goes), and it goes with the banner. A portal's bar
        // keeps its words.
        const bool rewardWaits = sub == "cleared" && in["rewardWaits"].flag(false);
        if (!teleporting) {
            lowerAlertCustomText->text = rewardWaits ? ::Text::D().longText("AlertMessage7") : std::string();
            lowerAlertCustomText->alpha = lowerAlertCustomText->text.empty() ? 0 : 0.8;
        }
        return showUpper(text, delay, !teleporting);
    }
    showUpper(text, delay);
}

// The alphas go to 0 first, so a repeated message fades in afresh. withLower makes the lower line
// leave together with the bar.
void AlertMessage::showUpper(const std::string& text, std::optional<double> hideDelay, bool withLower) {
    alert->text = text;
    transitions().cancel(alertTransition);
    transitions().cancel(bgTransition);
    timers().cancel(timer);
    alert->alpha = bg->alpha = 0;
    placeUpperBar();
    alertTransition = tween(alert, {{"alpha", 1}}, 100, 1, "inExpo");
    bgTransition = tween(bg, {{"alpha", 1}}, 100, 1, "inExpo");
    if (hideDelay) {
        std::weak_ptr<DisplayObject> self = weak_from_this();
        timer = timers().performWithDelay(
            *hideDelay,
            [this, withLower](const TimerEvent&) {
                clearUpper();
                // teleporting is tested again here, because a portal bar may have opened since the
                // message was shown and would lose its words.
                if (withLower && !teleporting) lowerAlertCustomText->alpha = 0;
            },
            1, self);
    }
}

// Keeps the bar clear of the recent task panel. The panel's bounds are in screen units, so y is
// taken off: a panel ending at 90, a bar 25 high and y at 50 give 90 + 2 + 12.5 - 50 = 54.5. With
// no panel, or one that shows nothing, the bar stays at 0.
void AlertMessage::placeUpperBar() {
    double at = 0;
    if (auto* task = root_.RecentTask.get()) {
        const platform::Bounds b = platform::shownBounds(*task);
        if (!b.empty) at = std::max(0.0, b.yMax + 2 + bg->height() / 2 - y);
    }
    bg->y = alert->y = at;
}

void AlertMessage::clearUpper() {
    transitions().cancel(alertTransition);
    transitions().cancel(bgTransition);
    alert->alpha = bg->alpha = 0;
}

// Stops the portal's fill as well, which is why the portal branch calls resumePortal after it. An
// empty text hides the line.
void AlertMessage::showLower(const std::string& text) {
    transitions().cancel(portalTransition);
    lowerAlertCustomText->text = text;
    lowerAlertCustomText->alpha = text.empty() ? 0 : 0.8;
}

void AlertMessage::hideAlertMessage(const json& event) {
    JsonReader<json> in(event, "hideAlertMessage event");
    clearLowerAlertMessage();
    clearUpper();
    timers().cancel(timer);
    // A missing or non-numeric time means DEFAULT_SHOW; a time of 0 becomes a delay of 1 ms below.
    double t = in["time"].isNumber() ? in["time"].number(0, 0, 3600000) : DEFAULT_SHOW;
    std::weak_ptr<DisplayObject> self = weak_from_this();
    timer = timers().performWithDelay(
        t > 0 ? t : 1,
        [this](const TimerEvent&) {
            alertTransition = tween(alert, {{"alpha", 0}}, 400, 0, "outQuad", [this](DisplayObject*) { alert->text.clear(); });
            bgTransition = tween(bg, {{"alpha", 0}}, 400, 0, "outQuad");
        },
        1, self);
}

// teleporting and the width are left alone, so the next portal message goes on from the width
// reached unless "leavePortalBar" came in between.
void AlertMessage::clearLowerAlertMessage() {
    lowerAlertCustomText->alpha = 0;
    transitions().cancel(portalTransition);
    portalRectBGStroke->alpha = portalRect->alpha = 0;
}

// ---- quick messages

void AlertMessage::displayQuickMessage(const json& event) {
    JsonReader<json> in(event, "displayQuickMessage event");
    std::string text = in["text"].text();
    if (in["mode"].text() == "item") text = itemName(text);
    double px = Screen::width() / 2, py = Screen::height() / 2;
    // The message starts at the hero, or at mid-screen when there is none. The event's x and y
    // each override their own coordinate, so giving just one is fine.
    if (scene.Field && scene.Field->Player && scene.Field->Player->group) {
        auto p = scene.Field->Player->group->localToContent(0, 0);
        px = p.x;
        py = p.y;
    }
    if (in["x"].isNumber()) px = in["x"].number(px);
    if (in["y"].isNumber()) py = in["y"].number(py);
    Quick q;
    // px and py are screen positions and the text lives in this group, so the group's own offset
    // is taken off: px 240 with x at -40 becomes 280.
    q.text = newText(this, text, px - x, py - y, Tools::Utils::getFontName("Humanist521BT-Bold"), 11);
    q.text->stroke = Color::rgb(0, 0, 0, 1);
    q.text->strokeWidth = 1;
    q.text->alpha = 0;
    q.startY = q.text->y;
    std::weak_ptr<DisplayObject> self = weak_from_this();
    q.trans.push_back(tween(q.text, {{"alpha", 1}}, 200));
    q.trans.push_back(tween(q.text, {{"y", q.startY - Y_INTERVAL}}, 1000));
    // Each message lives 1200 ms: 1000 of rising, then 200 of fading. Since that is the same for
    // all and they are queued in order, the one that ends is at the front, and popping the front
    // is correct only as long as the durations stay equal. The weak pointer covers a completion
    // that comes after the object is gone.
    q.trans.push_back(tween(q.text, {{"alpha", 0}}, 200, 1000, "linear", [self](DisplayObject*) {
        auto s = std::static_pointer_cast<AlertMessage>(self.lock());
        if (!s || s->quickAlertCustomTextArr.empty()) return;
        s->quickAlertCustomTextArr.front().text->removeSelf();
        s->quickAlertCustomTextArr.pop_front();
    }));
    quickAlertCustomTextArr.push_back(std::move(q));
}

void AlertMessage::clearQuickAlertText() {
    for (auto& q : quickAlertCustomTextArr) {
        // The tweens are cancelled before the texts go, since a later completion would pop the
        // front of the queue, which might by then be a newer message.
        for (auto& t : q.trans) transitions().cancel(t);
        q.text->removeSelf();
    }
    quickAlertCustomTextArr.clear();
}

// ---- the portal bar

void AlertMessage::setPortalWidth(double w) {
    // portalWidth does not follow the tween; while the bar fills, the live width is that of
    // portalRect.
    portalWidth = w;
    portalRect->setWidth(w);
}

void AlertMessage::resumePortal(bool pushed) {
    transitions().cancel(portalTransition);
    // The time is scaled by the share still to fill, so the speed does not depend on where the bar
    // stands: with half the width left, it takes half the full duration. Pushing or releasing the
    // button thus changes only the pace and never loses progress.
    double fraction = std::max(0.0, (PORTAL_WIDTH - portalRect->width()) / PORTAL_WIDTH);
    std::weak_ptr<DisplayObject> self = weak_from_this();
    portalTransition = tween(portalRect, {{"width", PORTAL_WIDTH}}, (pushed ? PORTAL_PUSHED_DURATION : PORTAL_DURATION) * fraction, 0,
                             "linear", [self](DisplayObject*) {
                                 if (auto s = std::static_pointer_cast<AlertMessage>(self.lock())) s->portalFull();
                             });
}

void AlertMessage::placePortalBar() {
    auto* field = scene.Field.get();
    auto* hero = field && field->Player ? field->Player.get() : nullptr;
    // Without a hero to measure, the bar keeps the place it had.
    if (!hero || !hero->group || !hero->sprite) return;
    const platform::Point feet = hero->group->localToContent(0, 0);
    const double tall = hero->spriteHeight() * (field->xScale > 0 ? field->xScale : 1), gap = 0.3 * tall;
    const double half = portalRectBGStroke->width() / 2 + 2;
    // The group's origin is the visible screen's left edge, 50 units below its top.
    const double left = x, bottom = y - 50 + Screen::height();
    double cx = std::clamp(feet.x, left + half, left + Screen::width() - half);
    double cy = feet.y + gap;
    // Normally the bar goes below the feet, but near the lower edge it moves above the head. With
    // a hero 60 tall and the bottom at 320, feet at 200 give 218; feet at 305 would give 323, past
    // 314, so it becomes 305 - 60 - 9 = 236.
    if (cy > bottom - 6) cy = feet.y - tall - 0.15 * tall;
    portalRectBGStroke->x = cx - x;
    portalRectBGStroke->y = cy - y;
    // The frame is placed by its centre and the fill by its left end, hence the half width taken
    // off.
    portalRect->x = cx - x - PORTAL_WIDTH / 2;
    portalRect->y = cy - y;
}

void AlertMessage::pushPortalButton() {
    // An alpha of 0 means no portal bar is shown; starting the fill then would work a door out of
    // sight.
    if (portalRect->alpha <= 0) return;
    resumePortal(true);
}

void AlertMessage::releasePortalButton() {
    if (portalRect->alpha <= 0) return;
    resumePortal(false);
}

void AlertMessage::portalFull() {
    portalWidth = portalRect->width();
    // An action that is not a string opens no door, but the bar still finishes and the state is
    // cleared.
    if (portalAction.is_string() && scene.Field && scene.Field->Player) {
        // Door ids repeat from section to section, and two doors of a room may share one: the door
        // the hero stands at comes first, the first touched as the bar shows it.
        auto& hero = *scene.Field->Player;
        const std::string id = portalAction.get<std::string>();
        Fields::ActionSensor* sensor = nullptr;
        if (hero.CollisionHandler)
            hero.CollisionHandler->actionIndicatorStack.forEach([&](Fields::ActionSensor* s) {
                if (!sensor && s->sensorId() == id) sensor = s;
            });
        // Only when the hero touches no sensor with this id is the whole field searched.
        if (!sensor) sensor = findSensor(scene.Field.get(), id);
        if (sensor) sensor->action(hero);
    }
    if (root_.isTutorialState("action")) root_.endTutorial("action");
    // Cleared after the door's action, so a quest message sent while it runs still leaves the
    // lower line alone.
    teleporting = false;
}

json AlertMessage::probe() const {
    json quick = json::array();
    // y is given in screen units, while rise is the distance climbed so far, from 0 up to
    // Y_INTERVAL.
    for (auto& q : quickAlertCustomTextArr)
        quick.push_back({{"text", q.text->text}, {"y", q.text->y + y}, {"rise", q.startY - q.text->y}, {"alpha", q.text->alpha}});
    return {{"upper", {{"text", alert->text}, {"alpha", alert->alpha}, {"bgAlpha", bg->alpha}}},
            {"lower", {{"text", lowerAlertCustomText->text}, {"alpha", lowerAlertCustomText->alpha}}},
            {"quick", quick},
            {"portal", {{"width", portalRect->width()}, {"alpha", portalRect->alpha}, {"teleporting", teleporting},
                        {"action", portalAction},
                        {"drawnAt", {{"x", portalRectBGStroke->x + x}, {"y", portalRectBGStroke->y + y}}}}}};
}

} // namespace Script::Game::HUDParts
