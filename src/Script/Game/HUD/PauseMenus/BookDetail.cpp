/*
 * Lays out and fills the detail page of one book menu. `build` must run once before anything else
 * and creates the parts the menu needs; `update` then refills the same title and text for an
 * entry, swaps the picture and shows the page, and `setDisplay` hides it again. The differences
 * between menus lie in two optional parts: `info_` exists only for characters and `window_` for
 * every menu but the log, so later methods test these pointers instead of the menu's name.
 */
#include "Script/Game/HUD/PauseMenus/BookDetail.h"

#include <algorithm>
#include <cstdio>

#include "Script/Game/HUD.h"
#include "Script/Game/HUD/PauseMenu.h"
#include "Script/Game/HUD/QuestLayout.h"
#include "Script/Game/HUD/UIAtlas.h"
#include "Script/Globals.h"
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
using namespace platform;
std::string font() { return Tools::Utils::getFontName("Humanist521BT-Roman"); }

// Gives "" for a missing or non-string field, so an incomplete quest row leaves a blank on the
// page.
std::string text(const nlohmann::ordered_json& e, const char* key) {
    return e.contains(key) && e[key].is_string() ? e[key].get<std::string>() : "";
}

// An enemy entry is the enemy id, or the id followed by "Boss" for its boss form.
bool isBossForm(const std::string& id) { return id.size() > 4 && id.compare(id.size() - 4, 4, "Boss") == 0; }
// Both forms of an enemy share one text row and one picture frame, found under this id.
std::string enemyOf(const std::string& id) { return isBossForm(id) ? id.substr(0, id.size() - 4) : id; }

// (title, text) of an entry's page.
std::pair<std::string, std::string> entryPage(const std::string& menu, const std::string& id) {
    // An id without a row falls through to the empty pair at the end, so the page opens blank.
    if (menu == "log") {
        const auto& rows = ::Text::Quests::rows();
        if (rows.contains(id) && rows[id].is_object()) return {text(rows[id], "displayName"), text(rows[id], "description")};
    } else if (menu == "character") {
        if (auto* r = ::Text::CharacterList::instance().row(id)) return {r->fullName.value_or(""), r->defaultDesc.value_or("")};
    } else if (menu == "djinn") {
        if (auto* r = ::Text::DjinnList::instance().row(id)) return {r->onBookName, r->description};
    } else if (menu == "town") {
        if (auto* r = ::Text::TownList::instance().row(id)) return {r->onBookName, r->onBookDetail};
    } else if (menu == "enemy") {
        if (auto* r = ::Text::EnemyList::instance().row(enemyOf(id))) {
            if (isBossForm(id)) return {r->bossName.value_or(""), r->bossBookDetails.value_or("")};
            return {r->displayName, r->bookDetails.value_or("")};
        }
    }
    return {"", ""};
}

// The atlases a menu's pictures are in, searched in this order.
std::vector<std::string> sheetsOf(const std::string& menu) {
    // The log has no atlases, which matches its having no picture window.
    if (menu == "character") return {"char1", "char2"};
    if (menu == "djinn") return {"djinn1", "djinn2"};
    if (menu == "enemy") return {"enemy1", "enemy2"};
    if (menu == "town") return {"city"};
    return {};
}

constexpr double kTitleSize = 14, kTitleSizeJapaneseName = 10, kTextSize = 11, kLineGap = 18;
constexpr double kTownTextTop = 93;
} // namespace

// Only stores the frame; the display parts come from `build`.
BookDetail::BookDetail(PauseMenu& pauseMenu, std::string menuName, double left, double top, double w, double h)
    : menu(std::move(menuName)), pauseMenu_(pauseMenu), left_(left), top_(top), w_(w), h_(h) {}

void BookDetail::build() {
    name = "book-detail-" + menu;
    const double cx = left_ + w_ / 2;
    title_ = newText(this, "", cx, top_ + 20, font(), kTitleSize);
    title_->fill = QuestLayout::kText;
    auto sep = pauseMenu_.root().sheet->newImage(this, "title-separator");
    sep->x = cx;
    sep->y = top_ + 36;
    const bool wide = menu == "log" || menu == "town";
    // Log and town text is centred over 0.8 of the width; the others keep the left half for the
    // picture. With a width of 400, the wide column runs from 40 to 360 and the narrow one from
    // 200 to 390.
    const double tw = (wide ? 0.8 : 0.475) * w_, tl = wide ? cx - tw / 2 : left_ + 0.5 * w_;
    // The height leaves out 44 above for the title and separator and 10 below.
    scroll_ = newScrollView(this, tl, top_ + 44, tw, h_ - 54);
    // Placed in the scrolling content, so the character's lines move together with the text under
    // them.
    if (menu == "character") info_ = newGroup(scroll_->content.get());
    body_ = QuestLayout::area(*scroll_->content, tw, 20, kTextSize);
    if (menu == "town") {
        // The town's picture scrolls with its text, over it.
        window_ = newContainer(scroll_->content.get(), 0.9 * tw, kTownTextTop - 4);
        // The window is placed by its centre: 89 high and centred at 44.5, it ends 4 above the
        // text, which starts at 93.
        window_->x = tw / 2;
        window_->y = (kTownTextTop - 4) / 2;
        body_->y = kTownTextTop;
    } else if (menu != "log") {
        // Put in the page itself rather than the scrolling content, so this picture stays still
        // while the text moves. It is at most 256 high, less on a low page.
        window_ = newContainer(this, 0.42 * w_, std::min(256.0, h_ - 54));
        window_->x = left_ + 0.25 * w_;
        window_->y = top_ + 44 + std::min(256.0, h_ - 54) / 2;
    }
    for (auto& s : sheetsOf(menu))
        sheets_.push_back(UIAtlas::load("Image.HUD.books." + s, "Image/HUD/books/" + s + ".png"));
    isVisible = false;
}

// An id without a row gives no lines. Age, birthdate and birthplace fall back to the word for
// unknown, while height and weight are always printed, as in 5' 7'' and 132.5 lbs.
std::vector<std::pair<std::string, std::string>> BookDetail::characterLines(const std::string& id) {
    const auto& D = ::Text::D();
    const auto* r = ::Text::CharacterList::instance().row(id);
    if (!r) return {};
    const std::string unknown = D.words("unknown");
    char height[48], weight[48];
    std::snprintf(height, sizeof height, "%d' %d''", r->heightFeet, r->heightInches);
    std::snprintf(weight, sizeof weight, "%.1f lbs", r->weight);
    return {{"age", r->age ? D.longText("Book1", {*r->age}) : unknown},
            {"birthdate", r->birthdate.value_or(unknown)},
            {"birthplace", r->birthplace.value_or(unknown)},
            {"height", height},
            {"weight", weight}};
}

void BookDetail::update(const std::string& id) {
    entry_ = id;
    const auto [title, body] = entryPage(menu, id);
    title_->text = Tools::TextArea::parse(title);
    // Chosen again at each update, so a change of language takes effect when the next entry opens.
    title_->fontSize = menu == "character" && Script::lang == "2" ? kTitleSizeJapaneseName : kTitleSize;
    // The text area is reused between entries, and without this the new text would follow the old.
    body_->clear();
    body_->appendWords(body);
    double textTop = menu == "town" ? kTownTextTop : 0;
    if (info_) {
        // Walks a copy of the child list, because `removeSelf` changes the group's own list during
        // the loop.
        for (auto& c : std::vector<DisplayPtr>(info_->children().begin(), info_->children().end())) c->removeSelf();
        auto lines = characterLines(id);
        // Every colon stands at one tab stop, the width of the longest label.
        std::vector<std::shared_ptr<platform::Text>> labels;
        // All labels are made before any value, since the values need the final stop: widths of
        // 40, 62 and 55 put every colon at 62. `probe` relies on this order too.
        double stop = 0;
        for (auto& [word, value] : lines) {
            labels.push_back(newText(info_.get(), ::Text::D().words(word), 0, 0, font(), kTextSize));
            stop = std::max(stop, labels.back()->width());
        }
        for (size_t i = 0; i < lines.size(); ++i) {
            // Lines are centred in rows of 18, at 9, 27, 45 and so on. Five lines take 90, and the
            // 6 added below makes the text start at 96.
            const double y = (static_cast<double>(i) + 0.5) * kLineGap;
            auto& l = labels[i];
            l->anchorX = 0;
            l->y = y;
            l->fill = QuestLayout::kHeading;
            auto v = newText(info_.get(), ": " + lines[i].second, stop, y, font(), kTextSize);
            v->anchorX = 0;
            v->fill = QuestLayout::kText;
        }
        textTop = static_cast<double>(lines.size()) * kLineGap + 6;
    }
    body_->y = textTop;
    // Counts the space above the text as well, or the end of a long text could not be scrolled
    // into view.
    scroll_->scrollHeight = textTop + body_->height();
    showPicture(id);
    setDisplay(true);
}

// The first atlas that has the frame wins. The caller keeps the result, null included.
std::shared_ptr<DisplayObject> BookDetail::makePicture(const std::string& id) {
    const std::string key = menu == "enemy" ? enemyOf(id) : id;
    for (auto& s : sheets_)
        if (s->isFrameAvailable(key)) {
            // A town's picture is drawn a little narrower than half size, 0.5 * 0.9 = 0.45 across,
            // but at 0.5 in height.
            auto pic = s->newImage(window_.get(), key);
            // Drawn at half size; a boss form looks the other way.
            pic->xScale = (menu == "enemy" && isBossForm(id) ? -0.5 : 0.5) * (menu == "town" ? 0.9 : 1.0);
            pic->yScale = 0.5;
            if (id == "arxa") {
                pic->x -= 10;
                pic->y -= 10;
            }
            return pic;
        }
    return nullptr; // no picture: the page shows none
}

void BookDetail::showPicture(const std::string& id) {
    if (!window_) return;
    // The old picture is hidden before the new one shows, so reopening the same entry hides it and
    // shows it again. `find` is used because it adds nothing to the map when `shown_` has no
    // picture yet.
    if (auto it = pictures_.find(shown_); it != pictures_.end() && it->second) it->second->isVisible = false;
    // `try_emplace` adds a null pointer only for a new id, so a picture is made at most once, and
    // an entry without one is not searched for again.
    auto [it, isNew] = pictures_.try_emplace(id);
    if (isNew) it->second = makePicture(id);
    if (it->second) it->second->isVisible = true;
    shown_ = id;
}

// Goes back to the top on hiding as well as showing, so no entry opens at the place where another
// was left.
void BookDetail::setDisplay(bool isDisplayed) {
    isVisible = isDisplayed;
    scroll_->scrollTo(0);
}

nlohmann::json BookDetail::probe() const {
    nlohmann::json j{{"visible", isVisible}, {"entry", entry_}, {"title", title_->text}, {"text", body_->plainText()}};
    if (info_) {
        nlohmann::json lines = nlohmann::json::array();
        std::vector<std::string> texts;
        for (auto& c : info_->children())
            if (auto* t = dynamic_cast<const platform::Text*>(c.get())) texts.push_back(t->text);
        // Labels come first, then the values, in line order.
        const size_t n = texts.size() / 2;
        for (size_t i = 0; i < n; ++i) lines.push_back(texts[i] + texts[n + i]);
        j["lines"] = lines;
    }
    // The picture is null for the log, before the first entry and for an entry whose frame was not
    // found.
    if (auto it = pictures_.find(shown_); window_ && it != pictures_.end() && it->second && it->second->isVisible) {
        const auto& p = *it->second;
        j["picture"] = {{"frame", menu == "enemy" ? enemyOf(shown_) : shown_}, {"mirrored", p.xScale < 0}};
    } else j["picture"] = nullptr;
    return j;
}

} // namespace Script::Game::HUDParts::PauseMenus
