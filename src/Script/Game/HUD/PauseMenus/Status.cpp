/*
 * Builds and drives a page where stat points can be tried out before they are spent. update()
 * copies the player's stats into the widgets and drops any pending allocation; a plus tap goes
 * through updateStatsTemporary(), which records it in changeStat and shows the previewed values in
 * green. Confirm hands changeStat to the player through updateStats(), while cancel just calls
 * update() again. Status icons run separately: statuses_ keeps them in order and refillIcons()
 * maps them onto the slots. initialize() has to come first, since the other methods work on the
 * widgets it creates.
 */
#include "Script/Game/HUD/PauseMenus/Status.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "Script/Game/Field.h"
#include "Script/Game/Creatures/Players/Stats.h"
#include "Script/Game/Creatures/Component/Status.h"
#include "Script/Game/HUD.h"
#include "Script/Game/HUD/PauseMenu.h"
#include "Script/Game/HUD/Screen.h"
#include "Script/Game/HUD/UIAtlas.h"
#include "Script/Scene.h"
#include "Script/Tools/Utils.h"
#include "Text/Dictionary.h"
#include "platform/Log.h"
#include "platform/Runtime.h"

namespace Script::Game::HUDParts::PauseMenus {

using json = nlohmann::json;
namespace Utils = Tools::Utils;

namespace {
constexpr double LABEL_X = -85; // the labels' left end, clear of the panel's rim
// Looked up again on each call instead of being stored, and null while there is no field or no
// player, so callers test the result.
Creatures::Player* player() { return scene.Field ? scene.Field->Player.get() : nullptr; }
const platform::Color NORMAL = platform::Color::hex(0xf2e6c9), GREEN = platform::Color::hex(0x7be07b);
std::string upper(std::string s) {
    // toupper() is undefined for negative values, which a plain char may hold for non-ASCII bytes,
    // hence the cast to unsigned char first.
    for (auto& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}
// Accuracy, evasion and critical print as a percentage with one decimal, the rest as a rounded
// whole number: 12.34 gives "12.3%" for "acc" and 12.5 gives "13" for "atk". Negative values print
// as zero.
std::string extendedText(const std::string& stat, double v) {
    char buf[32];
    if (stat == "acc" || stat == "eva" || stat == "cri") std::snprintf(buf, sizeof buf, "%.1f%%", std::max(0.0, v));
    else std::snprintf(buf, sizeof buf, "%lld", static_cast<long long>(std::lround(std::max(0.0, v))));
    return buf;
}
const std::map<std::string, std::string> BASE_LABEL{{"str", "Strength"}, {"dex", "Dexterity"}, {"int", "Charisma"}, {"vit", "Vitality"}};
const std::map<std::string, std::string> EXT_LABEL{{"atk", "Attack"},     {"def", "Defense"}, {"sty", "Style"},
                                                   {"acc", "Accuracy"},   {"eva", "Evasion"}, {"cri", "Critical"}};
// A touch that ends over the area acts; "button-click" plays.
void onRelease(const std::shared_ptr<platform::Rect>& area, std::function<void()> act) {
    // Shared, so that the id survives when the handler is copied: every copy of the closure sees
    // the same touch. While it is set, the end of another finger's touch is ignored.
    auto focus = std::make_shared<std::optional<int>>();
    // The area owns this handler, so a strong pointer captured here would form a cycle and the
    // area would never be freed.
    std::weak_ptr<platform::Rect> weak = area;
    area->onTouch = [weak, focus, act](platform::TouchEvent& e) {
        auto a = weak.lock();
        if (!a) return true;
        if (e.phase == "began") {
            platform::runtime().setFocus(a, e.id);
            *focus = e.id;
        } else if (*focus && **focus == e.id && (e.phase == "ended" || e.phase == "cancelled")) {
            // Focus is given back on "cancelled" as well as "ended", but only "ended" inside the
            // bounds acts. The id is cleared before act() runs, so the handler is already idle if
            // act() changes the page.
            platform::runtime().setFocus(nullptr, e.id);
            focus->reset();
            if (e.phase == "ended" && a->contentBounds().contains({e.x, e.y})) act();
        }
        return true;
    };
}
} // namespace

const std::vector<std::string>& Status::baseNames() {
    static const std::vector<std::string> n{"str", "dex", "int", "vit"};
    return n;
}
const std::vector<std::string>& Status::extendedNames() {
    static const std::vector<std::string> n{"atk", "def", "sty", "acc", "eva", "cri"};
    return n;
}

// Lays the right panel out from top to bottom with the running y, then the info panel with by. The
// order in which touch areas are pushed matters, because addListener() finds them by index.
void Status::initialize() {
    const auto& sheet = *menu_.root().sheet;
    const auto bold = Utils::getFontName("Humanist521BT-Bold");
    // The stats panel, right half.
    panel_ = platform::newGroup(this);
    panel_->name = "statsPanel";
    menu_.root().sheet2->newImage(panel_.get(), "panel-status");
    // Builds the parts that base and combat rows share. The label grows rightwards from LABEL_X
    // and the value leftwards from 50, so longer numbers keep their right edge. The details
    // rectangle is not drawn but still takes touches over the row.
    auto row = [&](double y, const std::string& word) {
        Row r;
        r.label = platform::newText(panel_.get(), Text::D().words(word), LABEL_X, y, bold, 11);
        r.label->anchorX = 0;
        r.value = platform::newText(panel_.get(), "0", 50, y, bold, 11);
        r.value->anchorX = 1;
        r.details = platform::newRect(panel_.get(), -20, y, 150, 15);
        r.details->isVisible = false;
        r.details->isHitTestable = true;
        return r;
    };
    // The points' row a little below the list's top, clear of the frame's rim (the rows under it keep their places).
    double y = -100;
    const double pointsY = y + 4;
    statPointText = platform::newText(panel_.get(), "0", 50, pointsY, bold, 11);
    statPointText->anchorX = 1;
    auto spLabel = platform::newText(panel_.get(), Text::D().words("status-point"), LABEL_X, pointsY, bold, 11);
    spLabel->anchorX = 0;
    statPointPlus = std::make_shared<PressButton>();
    statPointPlus->name = "statPointAdd";
    panel_->insert(statPointPlus);
    statPointPlus->setLooks(sheet.newImage(statPointPlus.get(), "add"), sheet.newImage(statPointPlus.get(), "add-click"));
    statPointPlus->x = 70;
    statPointPlus->y = pointsY;
    statPointPlus->onRelease = [this] { menu_.openSpecialShopOn("Upgrade", "stat-point"); };
    auto spDetails = platform::newRect(panel_.get(), -20, pointsY, 150, 15);
    spDetails->isVisible = false;
    spDetails->isHitTestable = true;
    spDetails->name = "statPointDetails";
    // Must be the first area pushed: addListener() treats index 0 as the points' row and the
    // following ones as icon slots.
    touchAreas_.push_back(spDetails);
    y += 22;
    for (auto& b : baseNames()) {
        auto r = row(y, BASE_LABEL.at(b));
        r.plus = std::make_shared<PressButton>();
        panel_->insert(r.plus);
        r.plus->setLooks(sheet.newImage(r.plus.get(), "add"), sheet.newImage(r.plus.get(), "add-click"));
        r.plus->x = 70;
        r.plus->y = y;
        // The name is captured by value, so the handler holds its own copy after the loop has
        // moved on.
        r.plus->onRelease = [this, b] {
            menu_.playSound("button-click");
            updateStatsTemporary(b, 1);
        };
        baseStats[b] = r;
        y += 18;
    }
    // With y starting at -100, the base rows sit at -78, -60, -42 and -24, and this gap puts the
    // first combat row at 0.
    y += 6;
    for (auto& e : extendedNames()) {
        extendedStats[e] = row(y, EXT_LABEL.at(e));
        y += 16;
    }
    // Reads y by reference, so it has to be called after both lists are laid out: y is then 96 and
    // the buttons land at 104. They start hidden and appear with the first allocated point.
    auto button = [&](const std::string& word, double bx) {
        auto b = std::make_shared<PressButton>();
        panel_->insert(b);
        b->setLooks(sheet.newImage(b.get(), "popup-button"), sheet.newImage(b.get(), "popup-button-click"));
        auto t = platform::newText(b.get(), upper(Text::D().words(word)), 0, 0, Utils::getFontName("HermeneusOne-Regular"), 10);
        t->fill = platform::Color::rgb(0.15, 0.13, 0.12);
        b->x = bx;
        b->y = y + 8;
        b->isVisible = false;
        return b;
    };
    confirm = button("confirm", -35);
    confirm->onRelease = [this] {
        menu_.playSound("item");
        updateStats();
    };
    cancel = button("cancel", 35);
    cancel->onRelease = [this] {
        menu_.playSound("button-click");
        // Reading the stats again is enough to undo the preview, since pending points live only in
        // changeStat and the widgets until confirm.
        update();
    };
    // The info panel, left half.
    info_ = platform::newGroup(this);
    info_->name = "infoPanel";
    auto bust = platform::newImage(info_.get(), "Image/HUD/bust/zared-status-menu.png", 110, 150);
    bust->alpha = 0.5;
    playerName = platform::newText(info_.get(), "", 0, -70, Utils::getFontName("HermeneusOne-Regular"), 14);
    const std::pair<const char*, unsigned> bars[] = {{"hp", 0xa82a20}, {"sp", 0x2a5aa8}, {"exp", 0x1f6a1f}};
    // Deep enough that the light numbers printed over them read.
    double by = -45;
    for (auto& [n, colour] : bars) {
        Bar bar;
        bar.back = platform::newRect(info_.get(), 0, by, 140, 12);
        bar.back->fill = platform::Color::rgb(0, 0, 0, 0.5);
        // The fill is inset by 5.25% of the 140 wide back on both sides, which leaves 89.5%, or
        // 125.3 units. Its left anchor makes setBar()'s xScale shrink it towards the left end.
        bar.fill = platform::newRect(info_.get(), -70 + 0.0525 * 140, by, 0.895 * 140, 8);
        bar.fill->anchorX = 0;
        bar.fill->fill = platform::Color::hex(colour);
        bar.text = platform::newText(info_.get(), "", 0, by, bold, 9);
        infos[n] = bar;
        by += 17;
    }
    for (int i = 0; i < ICON_SLOTS; ++i) {
        auto& s = slots[static_cast<size_t>(i)];
        s.group = platform::newGroup(info_.get());
        sheet.newImage(s.group.get(), "status-icon/status-icon-bg");
        // Five slots at -48, -24, 0, 24 and 48 are centred on the panel.
        s.group->x = -48 + i * 24;
        s.group->y = by + 6;
        auto area = platform::newRect(s.group.get(), 0, 0, 22, 22);
        area->isVisible = false;
        area->isHitTestable = true;
        // Slot i lands at index i + 1, behind the points' row.
        touchAreas_.push_back(area);
    }
    resize();
    isVisible = false;
}

// Only the two groups are moved; their children keep local positions. initialize() calls it last
// because both groups must exist by then.
void Status::resize() {
    const double w = Screen::width(), h = Screen::height();
    panel_->x = 0.72 * w;
    panel_->y = 0.5 * h;
    info_->x = 0.25 * w;
    info_->y = h - 0.95 * menu_.footerHeight() - 95 - Screen::originY();
}

// base is the value at which the bar is empty: 0 for hp and sp, the previous level's total for
// exp. With base 100, max 300 and value 150 the share is 50 / 200, a quarter of the bar, while the
// text still reads 150/300.
void Status::setBar(const std::string& n, double value, double max, double base, bool preview) {
    auto& b = infos[n];
    b.value = value;
    b.max = max;
    b.preview = preview;
    // An infinite maximum has no integer form, so it is tested before the cast and printed as "-".
    // Finite numbers round up, so 0.4 hp shows as 1 and not as 0.
    const std::string maxText = std::isinf(max) ? "-" : std::to_string(static_cast<long long>(std::ceil(max)));
    b.text->text = upper(n) + " " + std::to_string(static_cast<long long>(std::ceil(value))) + "/" + maxText;
    b.text->fill = preview ? GREEN : NORMAL;
    const double span = max - base, part = value - base;
    // A zero, negative or infinite span gives share 0 and hides the fill, which also avoids a
    // division by zero.
    const double share = span > 0 && std::isfinite(span) ? std::clamp(part / span, 0.0, 1.0) : 0;
    b.fill->isVisible = value > 0 && share > 0;
    // A visible fill is at least one unit wide, so a tiny share can still be seen. The scale is
    // relative to the fill's full width of 125.3.
    b.fill->xScale = std::max(1.0, share * 0.895 * 140) / (0.895 * 140);
}

void Status::update() {
    auto* p = player();
    // The allocation is dropped before the player check, so pending points and both buttons go
    // away even when there is no player to read.
    changeStat.clear();
    confirm->isVisible = cancel->isVisible = false;
    if (!p || !p->playerStats) return;
    auto& st = *p->playerStats;
    // The row shows at most 999, and no more than it shows can be allocated at once.
    statPointsShown = std::min(st.statPoint, MAX_SHOWN_POINTS);
    statPointText->text = std::to_string(statPointsShown);
    playerName->text = Text::D().longOf("PauseMenu7", p->name.empty() ? Text::D().name("default-player") : p->name, st.level());
    setBar("hp", st.getHP(), st.getFullHP(), 0, false);
    setBar("sp", st.getSP(), st.getFullSP(), 0, false);
    setBar("exp", st.getEXP(), st.getFullEXP(), st.getPrevEXP(), false);
    for (auto& e : extendedNames()) {
        auto& r = extendedStats[e];
        r.shown = st.get(e);
        r.value->text = extendedText(e, r.shown);
        r.value->fill = NORMAL;
    }
    for (auto& b : baseNames()) {
        auto& r = baseStats[b];
        r.shown = st.getBase(b);
        r.value->text = std::to_string(static_cast<long long>(r.shown));
        r.value->fill = NORMAL;
        // A plus needs both a point to spend and a stat below the cap. It tests the real
        // statPoint, not the capped number.
        r.plus->isVisible = st.statPoint > 0 && r.shown < STAT_CAP;
    }
}

void Status::updateStatsTemporary(const std::string& stat, int value) {
    auto* p = player();
    // Plus buttons on rows below the cap stay visible when the shown points reach 0, so this check
    // is what stops further taps from allocating.
    if (!p || !p->playerStats || value > statPointsShown || value <= 0) return;
    statPointsShown -= value;
    statPointText->text = std::to_string(statPointsShown);
    changeStat[stat] += value;
    auto& r = baseStats[stat];
    r.shown += value;
    r.value->text = std::to_string(static_cast<long long>(r.shown));
    r.value->fill = GREEN;
    // Pending points count towards the cap: a stat of 98 loses its plus after two taps.
    if (r.shown >= STAT_CAP) r.plus->isVisible = false;
    auto& st = *p->playerStats;
    // The whole allocation is passed, not just this tap, so the preview adds up points placed on
    // different stats.
    auto temp = st.countExtendedStatsTemp(changeStat);
    for (auto& e : extendedNames()) {
        auto& row = extendedStats[e];
        // A stat that the preview leaves out falls back to its current value and stays in the
        // normal colour.
        const double v = temp.count(e) ? temp[e] : st.get(e);
        row.value->text = extendedText(e, v);
        row.value->fill = v > st.get(e) ? GREEN : NORMAL;
    }
    // Only vitality redraws the hp bar and only charisma the sp bar. A bar once previewed stays
    // green until update() resets it.
    if (stat == "vit") setBar("hp", temp["hp"], temp["fullhp"], 0, true);
    if (stat == "int") setBar("sp", temp["sp"], temp["fullsp"], 0, true);
    confirm->isVisible = cancel->isVisible = true;
}

void Status::updateStats() {
    auto* p = player();
    if (!p || !p->playerStats) return;
    for (auto& [stat, n] : changeStat) p->playerStats->gainBase(stat, n);
    // Has to follow the loop, because update() clears changeStat. It also redraws the rows from
    // the new stats and hides confirm and cancel.
    update();
    p->updateHUD();
    double top = 0;
    // The event carries the highest of the four base stats after the gain: 40, 99, 10 and 5 report
    // 99.
    for (auto& b : baseNames()) top = std::max(top, p->playerStats->getBase(b));
    scene.dispatchEvent("achievementEvent", {{"params", {{"achievementName", "STA_1_99_STAT"}, {"currentMaxStat", top}}}});
}

// ---- status icons

void Status::showStatusIcon(const std::string& statusName) {
    // A status already listed keeps its place, so showing it twice gives neither a second icon nor
    // a later turn.
    if (std::find(statuses_.begin(), statuses_.end(), statusName) == statuses_.end()) statuses_.push_back(statusName);
    refillIcons();
}

void Status::hideStatusIcon(const std::string& statusName) {
    // Erasing a name that is not listed changes nothing, so hiding twice is harmless.
    std::erase(statuses_, statusName);
    refillIcons();
}

// Works in two passes: slots whose status has gone are emptied, then statuses without a slot take
// the free ones. Icons that remain never move: with a to f active and a to e shown, removing b
// puts f in the second slot.
void Status::refillIcons() {
    // Freed slots are taken by the statuses still waiting for one, first come first served.
    for (auto& s : slots)
        if (s.statusName && std::find(statuses_.begin(), statuses_.end(), *s.statusName) == statuses_.end()) {
            // Dropping our pointer alone would leave the image in the slot's group, so it is taken
            // off the display first.
            if (s.icon) s.icon->removeSelf();
            s.icon.reset();
            s.statusName.reset();
        }
    for (auto& n : statuses_) {
        bool shown = false;
        for (auto& s : slots) shown = shown || (s.statusName && *s.statusName == n);
        if (shown) continue;
        // If no slot is free the status simply stays in statuses_ and gets another chance at the
        // next refill.
        for (auto& s : slots)
            if (!s.statusName) {
                s.statusName = n;
                s.icon = menu_.root().sheet->newImage(s.group.get(), "status-icon/status-icon-" + n);
                break;
            }
    }
}

// ---- listeners

void Status::addListener() {
    // onRelease() overwrites an area's onTouch, so calling this again replaces the handlers
    // instead of stacking them.
    for (auto& [b, r] : baseStats) {
        r.plus->listen(true);
        const std::string key = "Status-" + b;
        onRelease(r.details, [this, key] {
            menu_.playSound("button-click");
            menu_.showInfo(Text::D().longText(key));
        });
    }
    for (auto& [e, r] : extendedStats) {
        const std::string key = "Status-" + e;
        onRelease(r.details, [this, key] {
            menu_.playSound("button-click");
            menu_.showInfo(Text::D().longText(key));
        });
    }
    // Index 0 is the points' row, as pushed in initialize().
    onRelease(touchAreas_[0], [this] {
        menu_.playSound("button-click");
        menu_.showInfo(Text::D().longText("Status-point"));
    });
    for (int i = 0; i < ICON_SLOTS; ++i)
        onRelease(touchAreas_[static_cast<size_t>(i + 1)], [this, i] {
            menu_.playSound("button-click");
            // The slot is looked up at tap time, since its status may have changed since the
            // listener was added.
            auto& s = slots[static_cast<size_t>(i)];
            platform::log().info("Status page: icon slot " + std::to_string(i + 1) + " tapped (" + s.statusName.value_or("free") + ")");
            // A free slot still answers, with the general text about statuses.
            if (!s.statusName) return menu_.showInfo(Text::D().longText("Status1"));
            auto* p = player();
            // Bleeding has a level to fill into its text. Without a player or status component it
            // falls through to the plain lookup below.
            if (*s.statusName == "bleeded" && p && p->status)
                return menu_.showInfo(Text::D().longOf("Status-bleeded", p->status->getBleededLv()));
            menu_.showInfo(Text::D().longText("Status-" + *s.statusName));
        });
    statPointPlus->listen(true);
    confirm->listen(true);
    cancel->listen(true);
}

// Undoes everything addListener() set, so the hidden page's undrawn but hit-testable areas no
// longer act on touches.
void Status::removeListener() {
    for (auto& [b, r] : baseStats) {
        r.plus->listen(false);
        r.details->onTouch = nullptr;
    }
    for (auto& [e, r] : extendedStats) r.details->onTouch = nullptr;
    for (auto& a : touchAreas_) a->onTouch = nullptr;
    statPointPlus->listen(false);
    confirm->listen(false);
    cancel->listen(false);
}

void Status::show() {
    // Refreshing before the page appears discards points left pending when it was last hidden,
    // since hide() does not clear them.
    update();
    isVisible = true;
    // Checked on each show: the button is greyed while the special shop gives a reason to refuse.
    statPointPlus->setGrey(PauseMenu::specialShopRefusal().has_value());
    addListener();
}

void Status::hide() {
    isVisible = false;
    removeListener();
}

// Reports positions as the centres of content bounds, so bounds from 10 to 30 give 20. A free icon
// slot appears as null, which keeps the array at five entries in slot order.
json Status::probe() const {
    json base = json::object(), ext = json::object(), bars = json::object(), icons = json::array();
    for (auto& [b, r] : baseStats) {
        auto pb = r.plus->contentBounds();
        base[b] = {{"text", r.value->text}, {"plus", r.plus->isVisible}, {"plusAt", {(pb.xMin + pb.xMax) / 2, (pb.yMin + pb.yMax) / 2}}};
    }
    for (auto& [e, r] : extendedStats) ext[e] = r.value->text;
    for (auto& [n, b] : infos) bars[n] = {{"text", b.text->text}, {"preview", b.preview}};
    for (auto& s : slots) icons.push_back(s.statusName ? json(*s.statusName) : json());
    auto at = [](const std::shared_ptr<PressButton>& b) {
        auto bb = b->contentBounds();
        return json{{"visible", b->isVisible}, {"x", (bb.xMin + bb.xMax) / 2}, {"y", (bb.yMin + bb.yMax) / 2}};
    };
    return {{"visible", isVisible},  {"playerName", playerName ? playerName->text : ""},
            {"statPoints", statPointText ? statPointText->text : ""}, {"baseStats", base},
            {"extendedStats", ext}, {"bars", bars}, {"statusIcons", icons}, {"allocation", changeStat},
            {"confirm", at(confirm)}, {"cancel", at(cancel)}};
}

} // namespace Script::Game::HUDParts::PauseMenus
