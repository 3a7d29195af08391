/*
 * Lets the player browse the book: five menu buttons on the left, one list that they share, and a
 * detail page for each menu. Unlock events write into `record` from `initialize` on, whether or
 * not the page shows, and `entries` turns the record, the quest orders and the player's djinn into
 * rows again at each `update`. `movePage` is the way to a menu's list, `openEntry` swaps the list
 * for a detail page, and `backToList` returns to the kept position. `currentMenu` ties these
 * together, since it picks both the rows and the detail page. `initialize` has to run before the
 * other page methods, which use the parts it builds.
 */
#include "Script/Game/HUD/PauseMenus/Book.h"

#include <algorithm>

#include "Script/Game/Creatures/Players/DjinnHandler.h"
#include "Script/Game/Field.h"
#include "Script/Game/HUD.h"
#include "Script/Game/HUD/PauseMenu.h"
#include "Script/Game/HUD/QuestLayout.h"
#include "Script/Game/HUD/Screen.h"
#include "Script/Game/HUD/UIAtlas.h"
#include "Script/Scene.h"
#include "Script/Tools/PressControl.h"
#include "Script/Tools/TextArea.h"
#include "Script/Tools/Utils.h"
#include "Text/CharacterList.h"
#include "Text/Dictionary.h"
#include "Text/DjinnList.h"
#include "Text/EnemyList.h"
#include "Text/Quests.h"
#include "Text/TownList.h"
#include "platform/Runtime.h"
#include "platform/ScrollView.h"

namespace Script::Game::HUDParts::PauseMenus {

namespace {
using namespace platform;
// The event carries the book's entry alone, so this call names no other notification.
void bookNotification(bool on) { scene.dispatchEvent("updatePlayerHUD", {{"notifications", {{"book", on}}}}); }

// A missing key and a value that is not a string both give "", which the unlock listeners take as
// nothing to unlock.
std::string text(const nlohmann::json& e, const char* key) {
    return e.contains(key) && e[key].is_string() ? e[key].get<std::string>() : "";
}

// The order is that of the buttons from top to bottom. Each name is also a dictionary word, a
// value of `currentMenu`, a key of `details_` and a key of the record's new marks, so a change
// here must be carried through all of them.
const char* const MENUS[] = {"log", "character", "djinn", "town", "enemy"};
std::string font() { return Tools::Utils::getFontName("Humanist521BT-Roman"); }
// A press that moves this far from where it began scrolls the list instead.
constexpr double kHandOver = 3;
// Used when a menu button brings up a list from its top; `show` and `backToList` pass 0.
constexpr double kMenuScrollMs = 250;

Point centre(const DisplayObject& o) {
    auto r = o.contentBounds();
    return {(r.xMin + r.xMax) / 2, (r.yMin + r.yMax) / 2};
}

// The length must exceed four, so at least one character of the enemy id is left once the ending
// is cut off.
bool isBossForm(const std::string& id) { return id.size() > 4 && id.compare(id.size() - 4, 4, "Boss") == 0; }
} // namespace

// The listeners hold `this`, so they must leave the scene before the book goes.
Book::~Book() {
    for (auto& [n, id] : listeners_) scene.removeEventListener(n, id);
}

// An event's "name" is the event's own, so each names its entry by kind.
void Book::initialize() {
    Page::initialize();
    buildPage();
    // Set before the listeners are added, so no unlock event can reach the record while `raise` is
    // still empty.
    record.raise = [] { bookNotification(true); };
    // Keeps each listener's id beside its event name, the pair the destructor needs to remove it.
    auto on = [this](const char* name, std::function<void(const nlohmann::json&)> fn) {
        listeners_.emplace_back(name, scene.addEventListener(name, [fn](nlohmann::json& e) { fn(e); }));
    };
    on("unlockChar", [this](const nlohmann::json& e) {
        if (auto n = text(e, "charName"); !n.empty()) record.unlockChar(n);
    });
    on("unlockTown", [this](const nlohmann::json& e) {
        if (auto n = text(e, "townName"); !n.empty()) record.unlockTown(n);
    });
    on("unlockDjinn", [this](const nlohmann::json& e) {
        if (auto n = text(e, "djinnName"); !n.empty()) record.unlockDjinn(n);
    });
    on("unlockEnemy", [this](const nlohmann::json& e) {
        if (auto n = text(e, "enemyName"); !n.empty())
            record.unlockEnemy(n, e.contains("isDungeonBoss") && e["isDungeonBoss"].is_boolean() && e["isDungeonBoss"].get<bool>());
    });
    // An event without a "quest" hands the record an empty object, so the unlock still goes
    // through.
    on("unlockLog", [this](const nlohmann::json& e) {
        if (auto n = text(e, "questName"); !n.empty()) record.unlockLog(n, e.contains("quest") ? e["quest"] : nlohmann::json::object());
    });
}

void Book::buildPage() {
    const auto& sheet = *menu_.root().sheet;
    const double w = Screen::width(), h = Screen::height();
    const double pageH = h - 1.9 * menu_.headerHeight(), top = h / 2 - pageH / 2;
    const double menuX = 0.1 * w, left = 0.2 * w, right = 0.97 * w, cx = (left + right) / 2, pw = right - left;
    makePageBackground(menu_, *this, cx, h / 2, pw, pageH);
    for (size_t i = 0; i < std::size(MENUS); ++i) {
        Menu m;
        m.name = MENUS[i];
        m.group = newGroup(this);
        m.group->name = std::string("book-menu-") + m.name;
        m.idle = sheet.newImage(m.group.get(), "menu");
        m.active = sheet.newImage(m.group.get(), "menu-active");
        auto label = newText(m.group.get(), ::Text::D().words(m.name), 0, 0, font(), 12);
        label->fill = QuestLayout::kText;
        // Has to come before the new mark is placed, because the mark's x is taken from the
        // label's final width.
        Tools::Utils::fitTextWidth(*label, std::max(20.0, m.idle->width() - 34), 12, 8);
        m.newMark = sheet.newImage(m.group.get(), "new");
        m.newMark->x = label->width() / 2 + m.newMark->width() / 2 + 2;
        m.newMark->isVisible = false;
        // Rows are at least 30 high with a gap of 4. At 30, the button centres lie 17, 51 and 85
        // below the top, and so on.
        const double bh = std::max(30.0, m.idle->height());
        m.group->x = menuX;
        m.group->y = top + (static_cast<double>(i) + 0.5) * (bh + 4);
        menus_.push_back(std::move(m));
    }
    for (size_t i = 0; i < menus_.size(); ++i) {
        setLit(menus_[i], menus_[i].name == currentMenu);
        // Only a touch that began on the button gets focus, and later phases count only while that
        // same touch id holds it. A finger that slides in from elsewhere is therefore passed on.
        menus_[i].group->onTouch = [this, i](TouchEvent& e) {
            auto& m = menus_[i];
            const bool focused = runtime().focus(e.id) == m.group.get();
            if (!focused && (e.phase != "began" || !Tools::PressControl::takesTouches(*m.group))) return false;
            // The press itself changes the page; the end of the touch only settles the looks, the
            // back button and the sound.
            if (e.phase == "began") {
                runtime().setFocus(m.group, e.id);
                menuPressed(m);
            } else if (e.phase == "ended") {
                runtime().setFocus(nullptr, e.id);
                menuReleased(true);
            } else if (e.phase == "cancelled") {
                runtime().setFocus(nullptr, e.id);
                menuReleased(false);
            }
            return true;
        };
    }
    // The list takes 0.55 of the page's width, centred, and leaves 24 free above and below.
    const double listW = 0.55 * pw, listTop = top + 24, listH = pageH - 48;
    list_ = std::make_unique<BookList>(menu_, *this, cx - listW / 2, listTop, listW, listH, kHandOver);
    list_->view->name = "book-list";
    list_->onOpen = [this](BookList::Item& it) { openEntry(it); };
    back_ = std::make_shared<PressButton>();
    back_->name = "book-back";
    insert(back_);
    back_->setLooks(sheet.newImage(back_.get(), "zf. backbutton/back-button"),
                    sheet.newImage(back_.get(), "zf. backbutton/back-button-on-click"));
    back_->x = cx + listW / 2 + 0.06 * pw;
    back_->y = top + 30;
    back_->isVisible = false;
    back_->onRelease = [this] {
        menu_.playSound("button-click");
        backToList();
    };
    for (auto* name : MENUS) {
        auto d = std::make_shared<BookDetail>(menu_, name, left, top, pw, pageH);
        insert(d);
        d->build();
        details_[name] = d;
    }
}

// `at` throws for a name without a page, so `currentMenu` must stay one of `MENUS`.
BookDetail& Book::detail() { return *details_.at(currentMenu); }

void Book::setLit(Menu& m, bool lit) {
    m.active->isVisible = lit;
    m.idle->isVisible = !lit;
}

// Builds the rows from scratch. A row's id goes on to the new marks and the detail page, while its
// parsed text is what the list shows and sorts by.
std::vector<BookList::Row> Book::entries() const {
    std::vector<BookList::Row> out;
    auto add = [&](const std::string& id, const std::string& shown, int star = 0) {
        out.push_back({id, Tools::TextArea::parse(shown), star, record.isNew(id)});
    };
    if (currentMenu == "log") {
        const auto& rows = ::Text::Quests::rows();
        // The number is the quest's place in the full order, not a count of unlocked ones, so
        // locked quests leave gaps. With only the third and twelfth main quests unlocked, the rows
        // read "M-03" and "M-12".
        auto numbered = [&](const std::vector<std::string>& order, const char* prefix) {
            for (size_t i = 0; i < order.size(); ++i) {
                const auto& id = order[i];
                if (!record.bookListLog.contains(id) || !rows.contains(id) || !rows[id].is_object()) continue;
                const auto& q = rows[id];
                const std::string num = (i + 1 < 10 ? "0" : "") + std::to_string(i + 1);
                // A quest without a numeric difficulty gets 0.
                const int star = q.contains("difficulty") && q["difficulty"].is_number() ? q["difficulty"].get<int>() : 0;
                add(q.contains("name") && q["name"].is_string() ? q["name"].get<std::string>() : id,
                    prefix + num + " " + text(q, "displayName"), star);
            }
        };
        numbered(MAINQUEST_ORDERS, "M-");
        numbered(SIDEQUEST_ORDERS, "S-");
        return out; // the log keeps its fixed order
    }
    if (currentMenu == "djinn") {
        // Djinn rows depend on what the player's handler calls available, not on an unlock list in
        // the record. Without a field, a player or a handler the list is empty.
        auto* p = scene.Field ? scene.Field->Player.get() : nullptr;
        auto* dh = p ? p->DjinnHandler.get() : nullptr;
        auto& dl = ::Text::DjinnList::instance();
        if (dh)
            for (auto& id : dl.ids())
                if (dh->isAvailable(id))
                    if (auto* r = dl.row(id)) add(id, r->displayName);
    } else if (currentMenu == "character") {
        // Ids without a row in the text list are skipped, here and in the town and enemy lists.
        for (auto& [id, row] : record.bookListChar.items())
            if (auto* r = ::Text::CharacterList::instance().row(id)) add(id, r->displayName.value_or(id));
    } else if (currentMenu == "town") {
        for (auto& [id, row] : record.bookListTown.items())
            if (auto* r = ::Text::TownList::instance().row(id)) add(id, r->displayName);
    } else if (currentMenu == "enemy") {
        for (auto& [id, row] : record.bookListEnemy.items()) {
            // A boss form has no text row of its own, so the lookup uses the enemy id without
            // "Boss". The row keeps the full id, from which the detail page tells the two forms
            // apart.
            const bool boss = isBossForm(id);
            if (auto* r = ::Text::EnemyList::instance().row(boss ? id.substr(0, id.size() - 4) : id))
                add(id, boss ? r->bossName.value_or(r->displayName) : r->displayName);
        }
    }
    // A boss without a name of its own shows the same text as the plain enemy; the stable sort
    // keeps such equal rows in the order they were added.
    std::stable_sort(out.begin(), out.end(), [](auto& a, auto& b) { return a.text < b.text; });
    return out;
}

// The rows go in first, as the scroll position is meant for the new content.
void Book::update(double scrollPos, double time) {
    list_->fill(entries());
    list_->scrollTo(scrollPos, time);
}

// The order matters: `detail()` goes by `currentMenu`, so the old page is hidden before the name
// changes, and `entries` reads the name, so the list is filled after. Callers set `onDetail` and
// the back button themselves.
void Book::movePage(const std::string& menu, double scrollPos, double time) {
    detail().setDisplay(false);
    list_->setVisible(true);
    for (auto& m : menus_) setLit(m, m.name == menu);
    currentMenu = menu;
    list_->hideArrows();
    update(scrollPos, time);
}

void Book::openEntry(BookList::Item& it) {
    // The mark is cleared twice: in the record for later fills, and on the row already built,
    // since the list is not filled again here.
    record.newIconTracker[it.index] = false;
    list_->setNew(it, false);
    menu_.playSound("button-click");
    // Read while the list is still on show, so that `backToList` can return to the same place.
    yback = list_->position();
    detail().update(it.index);
    list_->setVisible(false);
    onDetail = true;
    back_->isVisible = true;
    back_->listen(true);
}

void Book::backToList() {
    // A list pulled past its top can report a position above 0, which is cut to 0: -120 comes back
    // as -120, 15 as 0.
    movePage(currentMenu, yback < 0 ? yback : 0, 0);
    onDetail = false;
    back_->isVisible = false;
    back_->listen(false);
}

void Book::menuPressed(Menu& m) {
    setLit(m, true);
    record.newIconTracker[m.name] = false;
    m.newMark->isVisible = false;
    // Pressing the current menu from an open entry acts like the back button and restores the
    // position; otherwise the list goes to its top. `onDetail` is cleared only afterwards because
    // this test reads it.
    if (onDetail && m.name == currentMenu) movePage(currentMenu, yback < 0 ? yback : 0, 0);
    else movePage(m.name, 0, kMenuScrollMs);
    onDetail = false;
}

void Book::menuReleased(bool ended) {
    // Lights follow `currentMenu` rather than the released button, since another touch may have
    // changed the menu meanwhile.
    for (auto& other : menus_) setLit(other, other.name == currentMenu);
    if (!ended) return;
    back_->isVisible = false;
    back_->listen(false);
    menu_.playSound("button-click");
}

// Each opening starts at the top of the default menu, whatever was open before.
void Book::show() {
    Page::show();
    movePage(DEFAULT_MENU, 0, 0);
    onDetail = false;
    back_->isVisible = false;
    back_->listen(false);
    // Menu names share the new-mark lookup with entry ids, so a menu's mark is cleared by pressing
    // its button, not by opening the book.
    for (auto& m : menus_) m.newMark->isVisible = record.isNew(m.name);
    // Opening the book is seeing that something is new in it.
    bookNotification(false);
}

void Book::hide() {
    Page::hide();
    // Stops the button from taking input while the page is away; `show` resets its visibility.
    back_->listen(false);
}

nlohmann::json Book::probe() const {
    nlohmann::json menus = nlohmann::json::array();
    for (auto& m : menus_) {
        auto c = centre(*m.idle);
        menus.push_back({{"name", m.name}, {"lit", m.active->isVisible}, {"isNew", m.newMark->isVisible}, {"x", c.x}, {"y", c.y}});
    }
    // The list's own report is the base, and a key below replaces one of the same name in it.
    auto out = list_->probe();
    auto b = centre(*back_->idle);
    out.update({{"visible", isVisible},
                {"currentMenu", currentMenu},
                {"onDetail", onDetail},
                {"menus", menus},
                {"listVisible", list_->view->isVisible},
                {"back", {{"visible", back_->isVisible}, {"x", b.x}, {"y", b.y}}},
                {"detail", details_.at(currentMenu)->probe()},
                {"record", record.probe()}});
    return out;
}

} // namespace Script::Game::HUDParts::PauseMenus
