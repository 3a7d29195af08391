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
#include "Script/Tools/TextArea.h"
#include "Script/Tools/Utils.h"
#include "Text/CharacterList.h"
#include "Text/Dictionary.h"
#include "Text/DjinnList.h"
#include "Text/EnemyList.h"
#include "Text/Quests.h"
#include "Text/TownList.h"
#include "platform/ScrollView.h"

namespace Script::Game::HUDParts::PauseMenus {

namespace {
void bookNotification(bool on) { scene.dispatchEvent("updatePlayerHUD", {{"notifications", {{"book", on}}}}); }

std::string text(const nlohmann::json& e, const char* key) {
    return e.contains(key) && e[key].is_string() ? e[key].get<std::string>() : "";
}

using platform::Point;
const char* const MENUS[] = {"log", "character", "djinn", "town", "enemy"};
std::string font() { return Tools::Utils::getFontName("Humanist521BT-Roman"); }

Point centre(const platform::DisplayObject& o) {
    auto r = o.contentBounds();
    return {(r.xMin + r.xMax) / 2, (r.yMin + r.yMax) / 2};
}

const nlohmann::ordered_json* questRow(const std::string& id) {
    const auto& rows = ::Text::Quests::rows();
    return rows.contains(id) && rows[id].is_object() ? &rows[id] : nullptr;
}

// An enemy entry is the enemy id, or the id followed by "Boss" for its boss form.
bool isBossForm(const std::string& id) { return id.size() > 4 && id.compare(id.size() - 4, 4, "Boss") == 0; }

// (title, text) of an entry's page.
std::pair<std::string, std::string> entryPage(const std::string& menu, const std::string& id) {
    if (menu == "log") {
        if (auto* q = questRow(id)) return {text(*q, "displayName"), text(*q, "description")};
    } else if (menu == "character") {
        if (auto* r = ::Text::CharacterList::instance().row(id)) return {r->fullName.value_or(""), r->defaultDesc.value_or("")};
    } else if (menu == "djinn") {
        if (auto* r = ::Text::DjinnList::instance().row(id)) return {r->onBookName, r->description};
    } else if (menu == "town") {
        if (auto* r = ::Text::TownList::instance().row(id)) return {r->onBookName, r->onBookDetail};
    } else if (menu == "enemy") {
        const bool boss = isBossForm(id);
        if (auto* r = ::Text::EnemyList::instance().row(boss ? id.substr(0, id.size() - 4) : id)) {
            if (boss) return {r->bossName.value_or(""), r->bossBookDetails.value_or("")};
            return {r->displayName, r->bookDetails.value_or("")};
        }
    }
    return {"", ""};
}
} // namespace

Book::~Book() {
    for (auto& [n, id] : listeners_) scene.removeEventListener(n, id);
}

// An event's "name" is the event's own, so each names its entry by kind.
void Book::initialize() {
    Page::initialize();
    buildPage();
    record.raise = [] { bookNotification(true); };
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
        m.button = std::make_shared<PressButton>();
        m.button->name = "book-menu";
        insert(m.button);
        m.button->setLooks(sheet.newImage(m.button.get(), "menu"), nullptr);
        m.active = sheet.newImage(m.button.get(), "menu-active");
        m.active->isVisible = false;
        auto label = newText(m.button.get(), ::Text::D().words(m.name), 0, 0, font(), 12);
        label->fill = QuestLayout::kText;
        m.newMark = sheet.newImage(m.button.get(), "new");
        m.newMark->x = 0.04 * w;
        m.newMark->isVisible = false;
        const double bh = std::max(30.0, m.button->idle->height());
        m.button->x = menuX;
        m.button->y = top + (i + 0.5) * (bh + 4);
        menus_.push_back(std::move(m));
    }
    for (auto& m : menus_) m.button->onRelease = [this, &m] { menuTouched(m); };
    listWidth_ = 0.55 * pw;
    list_ = newScrollView(this, cx - listWidth_ / 2, top + 24, listWidth_, pageH - 48);
    list_->name = "book-list";
    back_ = std::make_shared<PressButton>();
    back_->name = "book-back";
    insert(back_);
    back_->setLooks(sheet.newImage(back_.get(), "zf. backbutton/back-button"),
                    sheet.newImage(back_.get(), "zf. backbutton/back-button-on-click"));
    back_->x = cx + listWidth_ / 2 + 0.06 * pw;
    back_->y = top + 30;
    back_->isVisible = false;
    back_->onRelease = [this] {
        menu_.playSound("button-click");
        closeDetail();
    };
    detail_ = newGroup(this);
    detail_->name = "book-detail";
    detailTitle_ = newText(detail_.get(), "", cx, top + 20, font(), 14);
    detailTitle_->fill = QuestLayout::kText;
    auto sep = sheet.newImage(detail_.get(), "title-separator");
    sep->x = cx;
    sep->y = top + 36;
    const double tw = 0.8 * pw;
    detailText_ = newScrollView(detail_.get(), cx - tw / 2, top + 44, tw, pageH - 54);
    detailBody_ = QuestLayout::area(*detailText_->content, tw, 20, 11);
    detail_->isVisible = false;
}

Book::Item& Book::item(size_t i) {
    if (i < books.size()) return books[i];
    const auto& sheet = *menu_.root().sheet;
    Item it;
    it.button = std::make_shared<PressButton>();
    it.button->name = "book-item";
    list_->content->insert(it.button);
    it.button->setLooks(sheet.newImage(it.button.get(), "book-item"), sheet.newImage(it.button.get(), "book-item-click"));
    const double iw = it.button->idle->width();
    it.label = newText(it.button.get(), "", -0.4 * iw, 0, font(), 12);
    it.label->anchorX = 0;
    it.label->fill = QuestLayout::kText;
    it.starImage = sheet.newImage(it.button.get(), "star-active");
    it.starImage->xScale = it.starImage->yScale = 0.5;
    it.starImage->x = 0.36 * iw;
    it.starCount = newText(it.button.get(), "", 0.43 * iw, 0, font(), 11);
    it.starCount->fill = QuestLayout::kText;
    it.newMark = sheet.newImage(it.button.get(), "new");
    it.button->x = listWidth_ / 2;
    itemHeight_ = std::max(itemHeight_, it.button->idle->height());
    books.push_back(std::move(it));
    return books.back();
}

std::vector<std::tuple<std::string, std::string, int>> Book::entries() const {
    std::vector<std::tuple<std::string, std::string, int>> out;
    if (currentMenu == "log") {
        auto add = [&](const std::vector<std::string>& order, const char* prefix) {
            for (size_t i = 0; i < order.size(); ++i) {
                if (!record.bookListLog.contains(order[i])) continue;
                const auto* q = questRow(order[i]);
                if (!q) continue;
                const std::string num = (i + 1 < 10 ? "0" : "") + std::to_string(i + 1);
                const int star = (*q).contains("difficulty") && (*q)["difficulty"].is_number() ? (*q)["difficulty"].get<int>() : 0;
                out.emplace_back(order[i], Tools::TextArea::parse(prefix + num + " " + text(*q, "displayName")), star);
            }
        };
        add(MAINQUEST_ORDERS, "M-");
        add(SIDEQUEST_ORDERS, "S-");
        return out;
    }
    if (currentMenu == "djinn") {
        auto* p = scene.Field ? scene.Field->Player.get() : nullptr;
        auto* dh = p ? p->DjinnHandler.get() : nullptr;
        auto& dl = ::Text::DjinnList::instance();
        if (dh)
            for (auto& id : dl.ids())
                if (dh->isAvailable(id))
                    if (auto* r = dl.row(id)) out.emplace_back(id, r->displayName, 0);
    } else if (currentMenu == "character") {
        for (auto& [id, row] : record.bookListChar.items())
            if (auto* r = ::Text::CharacterList::instance().row(id)) out.emplace_back(id, r->displayName.value_or(id), 0);
    } else if (currentMenu == "town") {
        for (auto& [id, row] : record.bookListTown.items())
            if (auto* r = ::Text::TownList::instance().row(id)) out.emplace_back(id, r->displayName, 0);
    } else if (currentMenu == "enemy") {
        for (auto& [id, row] : record.bookListEnemy.items()) {
            const bool boss = isBossForm(id);
            if (auto* r = ::Text::EnemyList::instance().row(boss ? id.substr(0, id.size() - 4) : id))
                out.emplace_back(id, boss ? r->bossName.value_or(r->displayName) : r->displayName, 0);
        }
    }
    for (auto& e : out) std::get<1>(e) = Tools::TextArea::parse(std::get<1>(e));
    std::stable_sort(out.begin(), out.end(), [](auto& a, auto& b) { return std::get<1>(a) < std::get<1>(b); });
    return out;
}

void Book::update(double scrollPos, double /*time*/) {
    auto es = entries();
    for (size_t i = 0; i < es.size(); ++i) {
        auto& it = item(i);
        std::tie(it.index, it.bookName, it.star) = es[i];
        it.label->text = it.bookName;
        it.starImage->isVisible = it.starCount->isVisible = it.star > 0;
        it.starCount->text = std::to_string(it.star);
        it.newMark->isVisible = record.isNew(it.index);
        it.newMark->x = it.label->x + it.label->width() + 10;
        it.button->y = (i + 0.5) * itemHeight_;
        const std::string id = it.index;
        it.button->onRelease = [this, id] { openEntry(id); };
    }
    while (books.size() > es.size()) {
        books.back().button->removeSelf();
        books.pop_back();
    }
    listenItems(isVisible);
    list_->scrollTo(scrollPos);
}

void Book::listenItems(bool on) {
    for (auto& it : books) it.button->listen(on);
}

void Book::movePage(const std::string& menu, double scrollPos, double time) {
    detail_->isVisible = false;
    list_->isVisible = true;
    for (auto& m : menus_) m.active->isVisible = m.name == menu;
    currentMenu = menu;
    update(scrollPos, time);
}

void Book::openEntry(const std::string& id) {
    record.newIconTracker[id] = false;
    menu_.playSound("button-click");
    const auto [title, body] = entryPage(currentMenu, id);
    detailTitle_->text = Tools::TextArea::parse(title);
    detailBody_->clear();
    detailBody_->appendWords(body);
    detailText_->scrollTo(0);
    detail_->isVisible = true;
    list_->isVisible = false;
    listenItems(false);
    yback = list_->content->y;
    onDetail = true;
    back_->isVisible = true;
    back_->listen(true);
}

void Book::closeDetail() {
    movePage(currentMenu, yback < 0 ? yback : 0, 0);
    onDetail = false;
    back_->isVisible = false;
    back_->listen(false);
}

void Book::menuTouched(Menu& m) {
    menu_.playSound("button-click");
    record.newIconTracker[m.name] = false;
    m.newMark->isVisible = false;
    if (onDetail && m.name == currentMenu) closeDetail();
    else {
        movePage(m.name, 0, 250);
        onDetail = false;
        back_->isVisible = false;
        back_->listen(false);
    }
}

void Book::show() {
    Page::show();
    movePage(DEFAULT_MENU, 0, 0);
    onDetail = false;
    back_->isVisible = false;
    back_->listen(false);
    for (auto& m : menus_) {
        m.button->listen(true);
        m.newMark->isVisible = record.isNew(m.name);
    }
    listenItems(true);
    // Opening the book is seeing what is new in it.
    bookNotification(false);
}

void Book::hide() {
    Page::hide();
    for (auto& m : menus_) m.button->listen(false);
    listenItems(false);
    back_->listen(false);
}

nlohmann::json Book::probe() const {
    nlohmann::json menus = nlohmann::json::array(), items = nlohmann::json::array();
    for (auto& m : menus_) {
        auto c = centre(*m.button->idle);
        menus.push_back({{"name", m.name}, {"lit", m.active->isVisible}, {"isNew", m.newMark->isVisible}, {"x", c.x}, {"y", c.y}});
    }
    for (auto& it : books) {
        auto c = centre(*it.button->idle);
        nlohmann::json j{{"index", it.index}, {"bookName", it.bookName}, {"isNew", it.newMark->isVisible}, {"x", c.x}, {"y", c.y}};
        if (it.star > 0) j["star"] = it.star;
        items.push_back(std::move(j));
    }
    auto b = centre(*back_->idle);
    return {{"visible", isVisible},
            {"currentMenu", currentMenu},
            {"onDetail", onDetail},
            {"menus", menus},
            {"books", items},
            {"back", {{"visible", back_->isVisible}, {"x", b.x}, {"y", b.y}}},
            {"detail", {{"visible", detail_->isVisible}, {"title", detailTitle_->text}, {"text", detailBody_->plainText()}}},
            {"record", record.probe()}};
}

} // namespace Script::Game::HUDParts::PauseMenus
