/*
 * Builds a hidden, scrolling list of achievement rows and lets its buttons change progress in the
 * running game. create() lays the page out through build() and createCustom(), which fill in
 * placeholder zeros, so refresh() must run before the numbers mean anything. A press changes the
 * progress record or the hero's stats where there is one to change, dispatches "achievementEvent",
 * then reads the result back with dataOf() or count(). The button handlers hold positions in rows_
 * and counters_, so entries must not be removed or reordered once built.
 */
#include "Script/Game/HUD/PauseMenus/Systems/AchievementDebug.h"

#include <algorithm>
#include <cstdio>

#include "Script/Game/Creatures/Player.h"
#include "Script/Game/Creatures/Players/Stats.h"
#include "Script/Game/Field.h"
#include "Script/Game/HUD.h"
#include "Script/Game/HUD/PauseMenu.h"
#include "Script/Game/HUD/Screen.h"
#include "Script/Game/HUD/UIAtlas.h"
#include "Script/Scene.h"
#include "Script/Tools/Utils.h"
#include "Text/Dictionary.h"
#include "platform/DataModules.h"

namespace Script::Game::HUDParts::PauseMenus::Systems {

using namespace platform;
using nlohmann::json;
namespace Utils = Tools::Utils;

namespace {
const Color kText = Color::rgb(0.26, 0.19, 0.18);
constexpr const char* SETTING = "Setting.AchievementSetting";

// Null outside a field or while there is no hero, so callers must test it.
Creatures::Players::Stats* heroStats() {
    auto* p = scene.Field ? scene.Field->Player.get() : nullptr;
    return p ? p->playerStats : nullptr;
}

// The enemy names of a kill list of the achievement settings, in the list's order.
std::vector<std::string> killList(const char* list) {
    std::vector<std::string> out;
    // A missing module, a non-object or an absent list gives an empty result, and the achievement
    // then gets its title row but no counters.
    if (!platform::data().exists(SETTING)) return out;
    auto m = platform::data().get(SETTING);
    if (!m || !m->is_object() || !m->contains(list) || !(*m)[list].is_object()) return out;
    for (auto& [name, _] : (*m)[list].items()) out.push_back(name);
    return out;
}

struct Steps {
    const char* label;
    int step;
};
// Each step list runs from the largest lowering to the largest raise. createCustom() counts the
// negative steps and places buttons by index, so a negative step after a positive one would land
// on the wrong side of the value.
const std::vector<Steps> KILL_STEPS = {{"<<", -10}, {"<", -1}, {">", 1}, {">>", 10}};
const std::vector<Steps> SOLD_STEPS = {{"<<", -500}, {"<", -50}, {">", 50}, {">>", 500}};
const std::vector<Steps> WIN_STEPS = {{"<", -1}, {">", 1}};
const std::vector<Steps> WANTED_STEPS = {{"<<", -5000}, {"<", -500}, {">", 500}, {">>", 5000}};
const char* const BASE_STATS[] = {"str", "dex", "int", "vit"};
} // namespace

// Table order is page order, and each name is also the id used to look up progress. A Custom entry
// needs its own branch in createCustom(); without one it gets a single "Wins" counter, as the
// auction and eating contest entries do.
const std::vector<AchievementDebug::Control>& AchievementDebug::CONTROLS() {
    static const std::vector<Control> c = {
        {"DUN_1_ONE_S_RANK", "Get S rank on a dungeon", Control::Toggle},
        {"DUN_2_ALL_S_RANK", "Get S rank on all dungeon", Control::None},
        {"DUN_3_NO_DAMAGE", "No damage dungeon run", Control::Toggle},
        {"DUN_4_KILL_MONSTER", "Defeat 500 monsters", Control::Custom},
        {"DUN_5_KILL_SOLDIER", "Defeat 500 soldiers", Control::Custom},
        {"GLD_1_SPENT_MONEY", "Buy an item", Control::Toggle},
        {"GLD_2_SELL_ITEMS", "Get 10k dima by selling", Control::Custom},
        {"GLD_3_DONATE_BEGGAR", "Donate to all beggars", Control::None},
        {"MNG_1_MINIGAME_AUCTION", "Win auction 3 times", Control::Custom},
        {"MNG_2_MINIGAME_EAT", "Win eating contest 2 times", Control::Custom},
        {"MNG_3_MINIGAME_CAMEL", "Win camel race", Control::None},
        {"STA_1_99_STAT", "Reach 99 pts on a stat", Control::Custom},
        {"STA_2_WANTED_POINT", "Reach 100k wanted pts", Control::Custom},
        {"STA_3_SIDEQUEST", "Finish all sidequests", Control::None},
        {"STA_4_GET_ALL_DJINN", "Collect all djinns", Control::None},
        {"STY_1_CLEAR_TUTORIAL", "Finish tutorial", Control::Toggle},
        {"STY_2_GET_ZIV", "Get Ziv", Control::Toggle},
        {"STY_3_CLEAR_TARIQ", "Clear Tariq", Control::Toggle},
        {"STY_4_CLEAR_ZUHAL", "Clear Zuhal", Control::Toggle},
        {"STY_5_CLEAR_RABAB", "Clear New Rabab", Control::Toggle},
        {"STY_6_CLEAR_HADJARA", "Clear Hadjara", Control::Toggle},
        {"STY_7_CLEAR_SHAMMAS", "Clear Shammas", Control::Toggle},
    };
    return c;
}

// Out-of-range input is clamped before printing: 120 gives "100.00%" and -3 gives "0.00%".
std::string AchievementDebug::percentText(double percent) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f%%", std::clamp(percent, 0.0, 100.0));
    return buf;
}

// Both tests must hold, so a wide name of seven bytes or fewer stays whole. With a limit of 80,
// "Scorpion" measured at 95 becomes "Scorpio...", and measured at 70 it is left alone.
std::string AchievementDebug::fitName(const std::string& name, double width, double limit) {
    return width > limit && name.size() > 7 ? name.substr(0, 7) + "..." : name;
}

// The scroll view must exist before build(), which puts everything into its content. Its height is
// held at 1 or more, however little room the margins leave.
std::shared_ptr<AchievementDebug> AchievementDebug::create(PauseMenu& menu, Progress progress, double pageLeft, double pageTop,
                                                           double pageWidth, double pageBottom) {
    auto page = std::make_shared<AchievementDebug>(menu, std::move(progress));
    page->name = "achievementPage";
    const double height = std::max(1.0, Screen::height() - pageTop - pageBottom);
    page->scroll = newScrollView(page.get(), pageLeft, pageTop, pageWidth, height);
    page->scroll->name = "achievement-scroll";
    page->scroll->friction = 0.6;
    page->build(pageWidth, Screen::height());
    return page;
}

// Turns a missing callback or a non-object answer into an empty object, because value() in
// nlohmann::json throws on anything but an object.
json AchievementDebug::dataOf(const std::string& id) const {
    json d = progress_.data ? progress_.data(id) : json();
    return d.is_object() ? d : json::object();
}

// Lays rows downward with y as the running position. A plain row takes 0.1 of the screen height; a
// Custom row hands over to createCustom() 0.08 below its title and carries on from the position
// that returns.
void AchievementDebug::build(double pageWidth, double sh) {
    auto& content = *scroll->content;
    const std::string font = Utils::getFontName("HermeneusOne-Regular");
    const auto& sheet = *menu_.root().sheet;
    double y = 0.1 * sh;
    for (const auto& c : CONTROLS()) {
        Row r;
        r.id = c.name;
        r.title = newText(&content, c.title ? c.title : c.name, 0.1 * pageWidth, y, font, 12);
        r.title->anchorX = 0;
        r.title->fill = kText;
        r.completion = newText(&content, percentText(0), 0.9 * pageWidth, y, font, 12);
        r.completion->anchorX = 1;
        r.completion->fill = kText;
        if (c.kind == Control::Toggle) {
            // The switch takes the percentage's place at the right margin; the hidden text stays,
            // so refresh() can treat all rows alike.
            r.completion->isVisible = false;
            auto sw = SwitchButton::make(sheet, content, r.id, 0, y, false);
            sw.button->x = 0.9 * pageWidth - sw.on->width() / 2;
            const std::string id = r.id;
            // The row is pushed further down, so the current size is the index it will get. A
            // pointer into rows_ would dangle when the vector grows; the index does not.
            const size_t index = rows_.size();
            sw.button->onRelease = [this, id, index] {
                menu_.playSound("button-click");
                if (progress_.toggleCompletion) progress_.toggleCompletion(id);
                scene.dispatchEvent("achievementEvent", {{"params", {{"achievementName", id}, {"refresh", true}}}});
                // Shows what the record holds after the event, rather than assuming that the press
                // flipped it.
                rows_[index].toggle->show(dataOf(id)["progressData"].value("value", false));
            };
            r.toggle = std::move(sw);
        }
        rows_.push_back(std::move(r));
        y = c.kind == Control::Custom ? createCustom(c.name, y + 0.08 * sh, pageWidth) : y + 0.1 * sh;
    }
    scroll->scrollHeight = y + 0.3 * sh;
    isVisible = false;
}

// Adds one achievement's counters from y down and returns the y of the next title. A lone counter
// at 0.18 of the height puts that title at 0.28. Four base stats sit at 0.18, 0.26, 0.34 and 0.42,
// and the closing 0.02 brings the title to 0.52, again 0.1 below the last line.
double AchievementDebug::createCustom(const std::string& id, double y, double pageWidth) {
    const double sh = Screen::height();
    auto& content = *scroll->content;
    const auto& sheet = *menu_.root().sheet;
    const std::string font = Utils::getFontName("HermeneusOne-Regular");
    std::vector<std::string> names;
    const std::vector<Steps>* steps = &KILL_STEPS;
    bool single = true;
    if (id == "DUN_4_KILL_MONSTER" || id == "DUN_5_KILL_SOLDIER") {
        names = killList(id == "DUN_4_KILL_MONSTER" ? "MONSTER_LIST" : "SOLDIER_LIST");
        single = false;
    } else if (id == "STA_1_99_STAT") {
        names.assign(std::begin(BASE_STATS), std::end(BASE_STATS));
        single = false;
    } else if (id == "GLD_2_SELL_ITEMS") {
        names = {"Sold"};
        steps = &SOLD_STEPS;
    } else if (id == "STA_2_WANTED_POINT") {
        names = {"Wanted"};
        steps = &WANTED_STEPS;
    } else {
        names = {"Wins"};
        steps = &WIN_STEPS;
    }
    const double valueX = 0.6 * pageWidth;
    for (const auto& n : names) {
        Counter c;
        c.achievement = id;
        c.row = n;
        auto label = newText(&content, n, 0.1 * pageWidth, y, font, 10);
        label->anchorX = 0;
        label->fill = kText;
        // Only the label is shortened; c.row keeps the full name, since count() and step() look
        // things up by it.
        label->text = fitName(n, label->width(), pageWidth / 4);
        c.value = newText(&content, "0", valueX, y, font, 10);
        c.value->fill = kText;
        // The lowering buttons stand left of the value, the raising ones right of it, nearest the value first.
        const int lowering = static_cast<int>(std::count_if(steps->begin(), steps->end(), [](const Steps& s) { return s.step < 0; }));
        for (size_t i = 0; i < steps->size(); ++i) {
            const auto& s = (*steps)[i];
            auto b = makeLabelButton(sheet, content, "counter-" + n + "-" + s.label, s.label, 10, 0.18, 0.8);
            const double bw = std::max(12.0, boundsWidth(*b->idle));
            const int index = static_cast<int>(i);
            // Counts places outward from the value. With two lowering steps of four, indices 0 to
            // 3 give 2, 1, 1, 2, so 12-unit buttons stand at -32, -16, +16 and +32.
            const int fromValue = index < lowering ? lowering - index : index - lowering + 1;
            b->x = valueX + (index < lowering ? -1 : 1) * fromValue * (bw + 4);
            b->y = y;
            c.buttons.emplace_back(s.label, b);
        }
        counters_.push_back(std::move(c));
        // Handlers are attached after the push, when the counter has its final index. Buttons and
        // steps share one order, so i serves both.
        const size_t index = counters_.size() - 1;
        for (size_t i = 0; i < counters_[index].buttons.size(); ++i) {
            const int st = (*steps)[i].step;
            counters_[index].buttons[i].second->onRelease = [this, index, st] {
                menu_.playSound("button-click");
                step(counters_[index], st);
            };
        }
        y += single ? 0.1 * sh : 0.08 * sh;
    }
    return single || names.empty() ? y : y + 0.02 * sh;
}

// Sales, wins and kills come from the progress data, wanted points and stats from the hero. A
// missing entry, a non-number or an absent hero counts as 0.
double AchievementDebug::count(const Counter& c) const {
    const json p = dataOf(c.achievement).value("progressData", json::object());
    auto number = [&](const char* key) {
        auto it = p.find(key);
        return it != p.end() && it->is_number() ? it->get<double>() : 0.0;
    };
    if (c.row == "Sold") return number("amountCounter");
    if (c.row == "Wins") return number("winCounter");
    auto* stats = heroStats();
    if (c.row == "Wanted") return stats ? stats->wantedPoint : 0;
    if (c.achievement == "STA_1_99_STAT") return stats ? stats->getBase(c.row) : 0;
    const char* table = p.contains("soldierKills") ? "soldierKills" : "monsterKills";
    auto it = p.find(table);
    if (it == p.end() || !it->is_object()) return 0;
    auto k = it->find(c.row);
    return k != it->end() && k->is_number() ? k->get<double>() : 0;
}

// Each source is changed before the event goes out, so whoever handles it finds the new numbers.
// Sold has no callback: the signed amount travels in the event alone. Without a hero, a stat press
// changes nothing but still dispatches the event with just the id.
void AchievementDebug::step(const Counter& c, int step) {
    json params = {{"achievementName", c.achievement}};
    auto* stats = heroStats();
    if (c.achievement == "DUN_4_KILL_MONSTER" || c.achievement == "DUN_5_KILL_SOLDIER") {
        auto& change = c.achievement == "DUN_4_KILL_MONSTER" ? progress_.changeMonsterKillCount : progress_.changeSoldierKillCount;
        if (change) change(c.row, step);
        params["enemyName"] = "";
    } else if (c.row == "Sold") {
        params["goldAcquired"] = step;
    } else if (c.row == "Wins") {
        if (progress_.changeWinCount) progress_.changeWinCount(c.achievement, step);
        params["refresh"] = true;
    } else if (c.row == "Wanted") {
        if (stats) stats->gainWanted(step);
        params["wantedPoint"] = stats ? stats->wantedPoint : 0;
    } else if (stats) {
        // The unspent stat points end where they were: a raise is given them first, a lowering taken back after.
        if (step > 0) stats->statPoint += step;
        stats->gainBase(c.row, step);
        if (step < 0) stats->statPoint += step;
        // The event carries the highest of the four stats, which need not be the one just changed:
        // with str at 50 and dex at 72, 72 is sent.
        double top = 0;
        for (const char* s : BASE_STATS) top = std::max(top, stats->getBase(s));
        params["currentMaxStat"] = top;
    }
    scene.dispatchEvent("achievementEvent", {{"params", params}});
    // Read back instead of added up, so the text follows the source even if the change was limited
    // on the way.
    c.value->text = ::Text::shortestNumber(count(c));
    for (auto& r : rows_)
        if (r.id == c.achievement) r.completion->text = percentText(dataOf(r.id).value("percentComplete", 0.0));
}

// Needed after build() and after progress made elsewhere, since a press updates only its own
// counter and percentage.
void AchievementDebug::refresh() {
    for (auto& r : rows_) {
        const json d = dataOf(r.id);
        r.completion->text = percentText(d.value("percentComplete", 0.0));
        if (r.toggle) r.toggle->show(d.value("progressData", json::object()).value("value", false));
    }
    for (auto& c : counters_) c.value->text = ::Text::shortestNumber(count(c));
}

void AchievementDebug::addListener() {
    for (auto& r : rows_)
        if (r.toggle) r.toggle->button->listen(true);
    for (auto& c : counters_)
        for (auto& [_, b] : c.buttons) b->listen(true);
}

void AchievementDebug::removeListener() {
    for (auto& r : rows_)
        if (r.toggle) r.toggle->button->listen(false);
    for (auto& c : counters_)
        for (auto& [_, b] : c.buttons) b->listen(false);
}

// Reports what is on display, so a counter's value is its shortened text and not the number behind
// it.
json AchievementDebug::probe() const {
    json rows = json::array(), counters = json::array();
    for (auto& r : rows_) {
        json j = {{"id", r.id}, {"title", r.title->text}, {"completion", r.completion->text}, {"completionVisible", r.completion->isVisible}};
        if (r.toggle) j["toggle"] = r.toggle->probe();
        rows.push_back(j);
    }
    for (auto& c : counters_) {
        json buttons = json::object();
        for (auto& [label, b] : c.buttons) {
            auto bounds = b->idle->contentBounds();
            buttons[label] = {{"x", (bounds.xMin + bounds.xMax) / 2}, {"y", (bounds.yMin + bounds.yMax) / 2}, {"listening", b->listening}};
        }
        counters.push_back({{"achievement", c.achievement}, {"row", c.row}, {"value", c.value->text}, {"buttons", buttons}});
    }
    return {{"visible", isVisible}, {"rows", rows}, {"counters", counters}};
}

} // namespace Script::Game::HUDParts::PauseMenus::Systems
