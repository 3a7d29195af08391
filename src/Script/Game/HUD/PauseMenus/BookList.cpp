/*
 * Shows rows in a scroll view and keeps two blinking arrows in step with the scroll position. Rows
 * live in `books`, which `fill` rewrites in place, growing or trimming it to the number of rows
 * given. Scrolling, taps and `setVisible` lead to `refreshArrows`, which decides from `position`
 * and `downLimit` which arrows are seen and starts their blink chains. Handlers and transitions
 * capture the list itself, so the destructor and the `life_` token must keep late callbacks from
 * using it. `fill` neither moves the view nor refreshes the arrows, so its caller follows it with
 * a scroll or a refresh.
 */
#include "Script/Game/HUD/PauseMenus/BookList.h"

#include <algorithm>

#include "Script/Game/HUD.h"
#include "Script/Game/HUD/PauseMenu.h"
#include "Script/Game/HUD/UIAtlas.h"
#include "Script/Tools/PressControl.h"
#include "Script/Tools/Utils.h"
#include "platform/ScrollView.h"
#include "platform/Transitions.h"

namespace Script::Game::HUDParts::PauseMenus {

namespace {
using namespace platform;
const Color kDark = Color::rgb(0.25, 0.17, 0.1);
const Color kLight = Color::rgb(0.98, 0.94, 0.84);
constexpr double kArrowScale = 0.8, kBlinkMs = 500, kBlinkAlpha = 0.1;

Point centre(const DisplayObject& o) {
    auto r = o.contentBounds();
    return {(r.xMin + r.xMax) / 2, (r.yMin + r.yMax) / 2};
}
} // namespace

BookList::BookList(PauseMenu& menu, Group& parent, double left, double top, double w, double h, double handOver)
    : menu_(menu), handOver_(handOver) {
    const auto& sheet = *menu_.root().sheet;
    view = newScrollView(&parent, left, top, w, h);
    view->friction = 0.6;
    view->onScroll = [this] { refreshArrows(); };
    // Each arrow stands just inside its end of the view, where the page's frame leaves it free to touch.
    auto arrow = [&](const char* frame, double edge, bool up) {
        // The arrows are children of the parent, not of the view, so they stay in place while the
        // rows scroll.
        auto a = sheet.newImage(&parent, frame);
        a->xScale = a->yScale = kArrowScale;
        a->x = left + w / 2;
        // A picture 40 high is moved in by 40 * 0.8 / 2 = 16: a top edge at 100 gives y 116, a
        // bottom edge at 500 gives 484.
        a->y = edge + (up ? 1 : -1) * a->height() * kArrowScale / 2;
        Tools::PressControl::attach(a, Tools::PressControl::Options().release([this, up] { arrowTapped(up); }));
        return a;
    };
    arrowUp = arrow("zb. scroll dan up down/scroll up", top, true);
    arrowDown = arrow("zb. scroll dan up down/scroll down", top + h, false);
    refreshArrows();
}

// The view and arrows are shared and may outlive the list, so their transitions are cancelled and
// the scroll callback, which holds `this`, is removed.
BookList::~BookList() {
    for (auto* a : {arrowUp.get(), arrowDown.get()}) transitions().cancelTarget(a);
    if (view) {
        transitions().cancelTarget(view->content.get());
        view->onScroll = nullptr;
    }
}

namespace {
// A hidden ancestor leaves the arrow's own `isVisible` true, so the whole chain of parents has to
// be walked.
bool onScreen(const DisplayObject& o) {
    if (!o.isVisible || o.isRemoved()) return false;
    for (const Group* g = o.parent(); g; g = g->parent())
        if (!g->isVisible) return false;
    return true;
}
} // namespace

// An arrow blinks only while it is seen: the pause menu keeps its lists built
// while hidden, and a hidden chain would make a transition every half second
// for nobody. Its chain ends at the turn after it is hidden, at full alpha, and
// the next refresh that shows it starts it again.
void BookList::startBlinking() {
    for (size_t i = 0; i < 2; ++i) {
        const auto& arrow = i == 0 ? arrowUp : arrowDown;
        // `refreshArrows` comes here on every scroll; the flag keeps a second chain from starting
        // on an arrow that already has one.
        if (!blinking_[i] && arrow->isVisible) {
            blinking_[i] = true;
            blink(arrow, true);
        }
    }
}

// Fading in is when the arrows look again at where the list stands.
void BookList::blink(const std::shared_ptr<Image>& arrow, bool fadeOut) {
    TransitionParams p;
    p.to = {{"alpha", fadeOut ? kBlinkAlpha : 1.0}};
    p.time = kBlinkMs;
    p.easing = "outQuad";
    // Expires with the list, so a callback that comes later returns before it touches `this`.
    std::weak_ptr<int> life = life_;
    std::weak_ptr<Image> weak = arrow;
    // `refreshArrows` settles both arrows, so one chain is enough to call it. It cannot start this
    // chain twice, because the flag stays set until the chain ends.
    if (!fadeOut && arrow == arrowUp)
        p.onStart = [this, life](DisplayObject*) {
            if (!life.expired()) refreshArrows();
        };
    p.onComplete = [this, life, weak, fadeOut](DisplayObject*) {
        auto a = weak.lock();
        if (life.expired() || !a) return;
        // Each fade starts its opposite, so a full blink takes 2 * 500 ms. An arrow hidden 200 ms
        // into a fade ends its chain 300 ms later, and if it is shown again before that the same
        // chain goes on.
        if (onScreen(*a)) return blink(a, !fadeOut);
        a->alpha = 1;
        blinking_[a == arrowUp ? 0 : 1] = false;
    };
    transitions().to(arrow, std::move(p));
}

void BookList::arrowTapped(bool up) {
    menu_.playSound("button-click");
    // A time of 0 jumps at once. With a `maxScroll` of 600, down asks for position -600 and up for
    // 0.
    scrollTo(up ? 0 : -view->maxScroll(), 0);
    (up ? arrowUp : arrowDown)->isVisible = false;
}

double BookList::position() const { return -view->scrollY(); }

void BookList::scrollTo(double pos, double timeMs) {
    // A slide still running would go on writing the content's y against the new target.
    transitions().cancelTarget(view->content.get());
    // Positions run negative downwards, scroll offsets positive. With a `maxScroll` of 300, -450
    // becomes 300 and 20 becomes 0. `std::clamp` requires that `maxScroll` is not below 0.
    const double to = std::clamp(-pos, 0.0, view->maxScroll());
    if (timeMs <= 0) {
        view->scrollTo(to);
        return;
    }
    TransitionParams p;
    // Offset 0 puts the content at minus half the view's height. In a view 400 high, an offset of
    // 150 gives -200 - 150 = -350.
    p.to = {{"y", -view->viewHeight / 2 - to}};
    p.time = timeMs;
    p.easing = "outQuad";
    std::weak_ptr<int> life = life_;
    p.onComplete = [this, life](DisplayObject*) {
        if (!life.expired()) refreshArrows();
    };
    transitions().to(view->content, std::move(p));
}

void BookList::hideArrows() { arrowUp->isVisible = arrowDown->isVisible = false; }

void BookList::refreshArrows() {
    const double pos = position();
    arrowUp->isVisible = pos < 0;
    // A view of 400 with 600 of rows has the limit -200: the arrow shows until the position
    // reaches -200. Rows of 300 give 100, so everything fits and it stays hidden. Before the first
    // fill there is no limit and it shows.
    arrowDown->isVisible = !downLimit || (*downLimit <= 0 && pos > *downLimit);
    startBlinking();
}

void BookList::setVisible(bool visible) {
    view->isVisible = visible;
    if (!visible) hideArrows();
    else refreshArrows();
}

// Returns row `i`, building it when `i` equals the size; `fill` asks in rising order, so no index
// is skipped. The reference holds only until `books` next grows or shrinks.
BookList::Item& BookList::item(size_t i) {
    if (i < books.size()) return books[i];
    const auto& sheet = *menu_.root().sheet;
    const std::string font = Tools::Utils::getFontName("Humanist521BT-Roman");
    Item it;
    it.group = newGroup(view->content.get());
    it.group->name = "book-item";
    it.idle = sheet.newImage(it.group.get(), "book-item");
    it.pressed = sheet.newImage(it.group.get(), "book-item-click");
    it.pressed->isVisible = false;
    const double iw = it.idle->width();
    it.label = newText(it.group.get(), "", -0.4 * iw, 0, font, 12);
    it.label->anchorX = 0;
    it.label->fill = kDark;
    it.starImage = sheet.newImage(it.group.get(), "star-active");
    it.starImage->xScale = it.starImage->yScale = 0.5;
    it.starImage->x = 0.36 * iw;
    it.starCount = newText(it.group.get(), "", 0.43 * iw, 0, font, 11);
    it.starCount->fill = kDark;
    it.newMark = sheet.newImage(it.group.get(), "new");
    it.group->x = view->viewWidth / 2;
    lineHeight = std::max(lineHeight, it.idle->height());
    // The handlers find their item by its group: items move in `books` as it grows.
    auto look = [this, g = std::weak_ptr<Group>(it.group)](bool pressed) {
        auto grp = g.lock();
        for (auto& b : books)
            if (b.group == grp) {
                b.pressed->isVisible = pressed;
                b.idle->isVisible = !pressed;
                b.label->fill = b.starCount->fill = pressed ? kLight : kDark;
            }
    };
    auto open = [this, g = std::weak_ptr<Group>(it.group)] {
        auto grp = g.lock();
        for (auto& b : books)
            if (b.group == grp && onOpen) {
                // The handler may refill the list, so the loop must not touch `books` after this
                // call.
                onOpen(b);
                return;
            }
    };
    Tools::PressControl::attach(it.group, Tools::PressControl::Options()
                                              .press([look] { look(true); })
                                              .restore([look] { look(false); })
                                              .release(open)
                                              .scrollIn(view, handOver_));
    books.push_back(std::move(it));
    return books.back();
}

void BookList::setNew(Item& it, bool isNew) {
    it.newMark->isVisible = isNew;
    // Right of the name, but short of the stars and their count.
    const double clear = it.starImage->x - 0.5 * it.starImage->width() * it.starImage->xScale - 0.5 * it.newMark->width() - 2;
    // The label's text must be set first, since its width counts here. With `clear` at 81 and a
    // label starting at -120, a name 100 wide puts the mark at -10, while one 220 wide would give
    // 110 and is held at 81.
    it.newMark->x = std::min(it.label->x + it.label->width() + 10, clear);
}

void BookList::fill(const std::vector<Row>& rows) {
    for (size_t i = 0; i < rows.size(); ++i) {
        auto& it = item(i);
        it.index = rows[i].index;
        it.bookName = rows[i].text;
        it.star = rows[i].star;
        it.label->text = it.bookName;
        it.starImage->isVisible = it.starCount->isVisible = it.star > 0;
        it.starCount->text = std::to_string(it.star);
        setNew(it, rows[i].isNew);
        // Rows are placed by their middle: with a `lineHeight` of 50, row 0 stands at 25 and row 1
        // at 75.
        it.group->y = (static_cast<double>(i) + 0.5) * lineHeight;
    }
    while (books.size() > rows.size()) {
        books.back().group->removeSelf();
        books.pop_back();
    }
    const double length = static_cast<double>(rows.size()) * lineHeight;
    // An empty list still gets a positive height, while `downLimit` uses the true length and so
    // hides the down arrow.
    view->scrollHeight = std::max(length, 1.0);
    downLimit = view->viewHeight - length;
}

nlohmann::json BookList::probe() const {
    nlohmann::json items = nlohmann::json::array();
    for (auto& it : books) {
        auto c = centre(*it.idle);
        nlohmann::json j{{"index", it.index}, {"bookName", it.bookName}, {"isNew", it.newMark->isVisible}, {"x", c.x}, {"y", c.y}};
        if (it.star > 0) j["star"] = it.star;
        items.push_back(std::move(j));
    }
    auto arrow = [](const Image& a) {
        auto c = centre(a);
        return nlohmann::json{{"visible", a.isVisible}, {"x", c.x}, {"y", c.y}};
    };
    return {{"books", items},
            {"position", position()},
            {"lineHeight", lineHeight},
            {"downLimit", downLimit ? nlohmann::json(*downLimit) : nlohmann::json()},
            {"arrowUp", arrow(*arrowUp)},
            {"arrowDown", arrow(*arrowDown)}};
}

} // namespace Script::Game::HUDParts::PauseMenus
