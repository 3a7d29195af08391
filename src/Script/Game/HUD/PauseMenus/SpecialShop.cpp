// The special shop's page: its tabs, the card strip and the selection.
#include "Script/Game/HUD/PauseMenus/SpecialShop.h"

#include <algorithm>

#include "Script/Game/Creatures/Player.h"
#include "Script/Game/Creatures/Players/Stats.h"
#include "Script/Game/Field.h"
#include "Script/Game/HUD.h"
#include "Script/Game/HUD/PauseMenu.h"
#include "Script/Game/HUD/PauseMenus/DescriptionPanel.h"
#include "Script/Game/HUD/PauseMenus/ItemSlot.h"
#include "Script/Game/HUD/PauseMenus/SpecialShopCatalogue.h"
#include "Script/Game/HUD/Screen.h"
#include "Script/Game/HUD/UIAtlas.h"
#include "Script/Game/SaveSlotCard.h"
#include "Script/Globals.h"
#include "Script/PlatformSpecific/IAPPManager.h"
#include "Script/PlatformSpecific/SettingManager.h"
#include "Script/Scene.h"
#include "Script/Tools/Utils.h"
#include "Text/Dictionary.h"
#include "Text/ItemList.h"
#include "platform/Log.h"
#include "platform/Runtime.h"

namespace Script::Game::HUDParts::PauseMenus {

namespace Catalogue = SpecialShopCatalogue;
namespace Utils = Tools::Utils;

namespace {
constexpr double kBlank = 82;      // the picture cell: frame "blank"
constexpr double kShortStrip = 184; // a strip this high or less draws smaller pictures
constexpr double kDragStart = 3;    // a finger this far sideways scrolls the strip
constexpr double kTabWidth = 64;

Creatures::Player* player() { return scene.Field ? scene.Field->Player.get() : nullptr; }
} // namespace

// Defined here because slots_ is a unique_ptr to SaveSlotList, which the header only
// forward-declares; deleting it needs the full type. Destroying the page also releases life_,
// which is how pending pop-up callbacks learn that the page is gone.
SpecialShop::~SpecialShop() = default;

// The order matters: resetBuy() runs before the buy bar exists, which refreshBuyBar() allows for;
// resize() comes after the buy bar and the picker are built, since it skips them while they are
// null; and hide() comes last. The strip stays empty until update() fills it.
void SpecialShop::initialize() {
    name = "SpecialShop";
    int fps = scene.SettingManager ? scene.SettingManager->fps : 60;
    special_ = UIAtlas::load("Image.HUD.HUDspecial", "Image/HUD/HUDspecial" + sheetVariant(fps, Script::lang) + ".png");
    autoRevive = false;
    currentIndex = focusedIndex = 0;
    resetBuy();
    const double h = Screen::height();
    // What the footer, the description panel and 80 units of fixed room leave of the screen
    // height, held between 120 and 240. fillCard() centres cards at half of it and shrinks the
    // pictures at kShortStrip or less: a remainder of 150 gives cards at y 75 with small pictures.
    stripHeight = std::clamp(h - menu_.footerHeight() - 60 - DescriptionPanel::HEIGHT - 20, 120.0, 240.0);
    buildHeader();
    scroll = platform::newGroup(this);
    scroll->name = "scroll";
    strip = platform::newGroup(scroll.get());
    strip->name = "strip";
    // The tabs over the strip: a chosen card's raised frame never covers the open tab's word.
    tabBar_->toFront();
    buildBuyBar();
    buildPicker();
    resize();
    refreshBuyBar();
    hide();
}

// Builds two looks per tab, idle and active, and keeps both in maps under the tab's name, so that
// moveTab() can switch by flipping visibility.
void SpecialShop::buildHeader() {
    const auto& sheet = *menu_.root().sheet;
    header_ = platform::newGroup(this);
    header_->name = "header";
    // Must stay the header's first child: resize() stretches children().front() to the screen's
    // width.
    auto bar = sheet.newImage(header_.get(), "tab-bg");
    bar->yScale = -1; // drawn upside down
    special_->newImage(header_.get(), "z. tab/special-shop-panel");
    tabBar_ = platform::newGroup(this);
    tabBar_->name = "tabs";
    const auto& names = Catalogue::tabs();
    for (std::size_t i = 0; i < names.size(); ++i) {
        const std::string tab = names[i];
        auto button = platform::newGroup(tabBar_.get());
        button->name = "tab-" + tab;
        button->x = (static_cast<double>(i) - (static_cast<double>(names.size()) - 1) / 2) * kTabWidth;
        auto idle = platform::newGroup(button.get());
        sheet.newImage(idle.get(), "tab-menu");
        special_->newImage(idle.get(), Catalogue::tabIcon(tab));
        auto active = platform::newGroup(button.get());
        sheet.newImage(active.get(), "tab-menu-active");
        // The open tab's icon and word both on its deep plate, the word clear of the cards below.
        special_->newImage(active.get(), Catalogue::tabIcon(tab))->y = -7;
        auto word = platform::newText(active.get(), ::Text::D().words(tab), 0, 9, Utils::getFontName("Humanist521BT-Bold"), 9);
        word->name = "word";
        active->isVisible = tab == currentTab;
        idle->isVisible = tab != currentTab;
        tabIdle_[tab] = idle;
        tabActive_[tab] = active;
        // Must be the button's last child, because probe() reports the centre of children().back()
        // as the place to tap. It is hit-testable though invisible, so it takes touches without
        // being drawn.
        auto hit = platform::newRect(button.get(), 0, 0, kTabWidth - 4, 40);
        hit->isVisible = false;
        hit->isHitTestable = true;
        std::weak_ptr<platform::Rect> weakHit = hit;
        // The id of the touch that pressed this tab. It is shared so that the handler can change
        // it and copies of the handler see the same value.
        auto focus = std::make_shared<std::optional<int>>();
        hit->onTouch = [this, tab, weakHit, focus](platform::TouchEvent& e) {
            auto self = weakHit.lock();
            if (!self || !listening_) return true;
            // No tab change while the hero lies dead or after the ending.
            auto* p = player();
            if ((p && p->isState("die")) || scene.fromEnding) return true;
            if (e.phase == "began") {
                platform::runtime().setFocus(self, e.id);
                *focus = e.id;
            } else if (*focus && **focus == e.id && (e.phase == "ended" || e.phase == "cancelled")) {
                platform::runtime().setFocus(nullptr, e.id);
                focus->reset();
                if (e.phase == "ended" && self->contentBounds().contains({e.x, e.y})) {
                    moveTab(tab);
                    menu_.playSound("item");
                }
            }
            return true;
        };
    }
}

void SpecialShop::resize() {
    const double w = Screen::width(), h = Screen::height();
    const double left = Screen::originX(), top = Screen::originY();
    header_->x = w / 2;
    header_->y = top + 22;
    tabBar_->x = header_->x;
    tabBar_->y = header_->y;
    if (!header_->children().empty()) header_->children().front()->xScale = std::max(1.0, w / std::max(1.0, header_->children().front()->width()));
    stripWidth = (w - 2 * left);
    scroll->x = left;
    scroll->y = top + 48;
    if (buyBar_) {
        buyBar_->x = left + (w - 2 * left) * 0.75;
        buyBar_->y = h - menu_.footerHeight() - 40;
    }
    if (pickerTitle_) pickerTitle_->y = top + 22;
    layoutStrip();
}

// ---- cards

SpecialShop::Card& SpecialShop::newCard() {
    Card c;
    // Cards are added and removed only at the end, so a card's index stays its position plus one
    // and cards[index - 1] finds it.
    c.index = static_cast<int>(cards.size()) + 1;
    c.group = platform::newGroup(strip.get());
    c.group->name = "card" + std::to_string(c.index);
    cards.push_back(std::move(c));
    return cards.back();
}

// Rebuilds a card from a catalogue row inside its existing group, so update() can reuse cards
// between tabs. The hit rectangles must be the last children of body and price, because
// cardTouch() focuses children().back() and probe() reports its centre.
void SpecialShop::fillCard(Card& card, const PlatformSpecific::SpecialShopRow& row) {
    const auto& hudSheet = *menu_.root().sheet;
    auto* items = scene.Field ? scene.Field->ItemManager.get() : nullptr;
    const auto* itemRow = ::Text::ItemList::instance().row(row.itemName);
    card.entry = Entry{row.itemName, row.priceType, row.priceNum, row.itemNum, row.productType};
    card.rare = items && items->isRare(row.itemName);
    card.popular = Catalogue::isPopular(row.itemName);
    // Worked out afresh on each fill, so a card turns grey after the purchase that reaches a cap.
    // Grey changes the look alone: the card still takes taps, and buy() answers with the refusal
    // text.
    card.grey = capRefusal(row.itemName).has_value();
    const bool shortStrip = stripHeight <= kShortStrip;
    auto& g = *card.group;
    g.removeAll();
    g.y = stripHeight / 2;
    card.body = platform::newGroup(&g);
    card.body->name = "body";
    special_->newImage(card.body.get(), "dock");
    card.selected = special_->newImage(card.body.get(), "panel-selected");
    card.selected->isVisible = card.index == currentIndex;
    auto picture = platform::newGroup(card.body.get());
    picture->name = "picture";
    const auto& pictures = menu_.root().itemSpecSheet;
    if (pictures && pictures->isFrameAvailable(row.itemName)) pictures->newImage(picture.get(), row.itemName);
    else {
        platform::log().info("NO IMAGE FOR " + row.itemName);
        if (pictures) pictures->newImage(picture.get(), "blank");
    }
    picture->xScale = picture->yScale = Catalogue::pictureScale(row.itemName, shortStrip);
    if (shortStrip) picture->y = -3;
    for (auto& c : picture->children()) c->filter = card.grey ? "grayscale" : "";
    if (card.rare) {
        // In the picture's lower left corner, clear of the item it marks.
        auto rare = hudSheet.newImage(card.body.get(), "special-shop/pack-rare");
        rare->name = "rare";
        rare->xScale = rare->yScale = 0.7;
        rare->x = -kBlank * 0.36;
        rare->y = kBlank * 0.3;
    }
    if (card.popular) special_->newImage(card.body.get(), "z. tab/ss-popular")->name = "popular";
    const std::string label = itemRow ? itemRow->displayName : row.itemName;
    auto nameText = platform::newText(card.body.get(), label, 0, -kBlank * 0.75, Utils::getFontName("Humanist521BT-Bold"), 16);
    nameText->name = "name";
    // One line across the card's top in every language, smaller where the name is long; a Latin name
    // still too long wraps under it, never rising over the tabs above the card.
    double size = 16;
    // The size drops by 0.5 from 16 until the name is narrower than 76 or reaches this floor: with
    // a floor of 10, the step from 10.5 to 10 is taken, but at 10 the next would be 9.5 and the
    // loop stops.
    const double least = Script::lang == "2" ? 8 : 10;
    while (nameText->width() >= 76 && size - 0.5 >= least) nameText->fontSize = (size -= 0.5);
    // For two wrapped lines a quarter of the height is half a line, so a centred text keeps its
    // first line where a single line would stand.
    if (Script::lang != "2" && nameText->width() >= 76) {
        nameText->wrapWidth = 80;
        nameText->y += nameText->height() / 4;
    }
    auto hit = platform::newRect(card.body.get(), 0, 0, kBlank * 1.1, kBlank * 1.6);
    hit->isVisible = false;
    hit->isHitTestable = true;
    // The handlers capture the index, not the card: the vector may move its cards as it grows, and
    // cardTouch() looks the card up again.
    const int index = card.index;
    hit->onTouch = [this, index](platform::TouchEvent& e) { return cardTouch(index, false, e); };

    card.price = platform::newGroup(&g);
    card.price->name = "price";
    card.price->y = kBlank * 0.8;
    const bool small = row.priceType == "ruby" && !shortStrip;
    const std::string look = small ? "tombol-kecil" : "tombol-panjang";
    auto idle = special_->newImage(card.price.get(), look);
    card.pricePressed = special_->newImage(card.price.get(), look + "-selected");
    card.pricePressed->isVisible = false;
    auto amount = platform::newGroup(card.price.get());
    if (row.priceType == "ruby") hudSheet.newImage(amount.get(), "special-shop/ruby")->x = -18;
    auto priceText = platform::newText(amount.get(), Utils::comma(row.priceNum), 6, 0, Utils::getFontName("Humanist521BT-Bold"), 13);
    priceText->name = "amount";
    for (platform::DisplayObject* o : {static_cast<platform::DisplayObject*>(idle.get()), card.pricePressed.get()}) o->filter = card.grey ? "grayscale" : "";
    auto priceHit = platform::newRect(card.price.get(), 0, 0, std::max(60.0, idle->width()), std::max(24.0, idle->height()));
    priceHit->isVisible = false;
    priceHit->isHitTestable = true;
    priceHit->onTouch = [this, index](platform::TouchEvent& e) { return cardTouch(index, true, e); };
}

// Card centres are 1.25 * 82 = 102.5 apart from 61.5 on, so card 3 stands at 266.5. Four cards
// need 4 * 102.5 + 41 = 451 units; contentWidth is never less than stripWidth, so a row that fits
// can't scroll.
void SpecialShop::layoutStrip() {
    const double n = static_cast<double>(cards.size());
    for (auto& c : cards) c.group->x = kBlank * 0.75 + (c.index - 1) * 1.25 * kBlank;
    contentWidth = std::max(n * 1.25 * kBlank + kBlank / 2, stripWidth);
    scrollTo(scrollX());
}

double SpecialShop::scrollX() const { return strip ? -strip->x : 0; }

// x counts the units scrolled, so strip->x is its negative. It is clamped to what overhangs: with
// 656 units of content in a 480 strip, asking for 300 gives 176.
void SpecialShop::scrollTo(double x) {
    if (!strip) return;
    strip->x = -std::clamp(x, 0.0, std::max(0.0, contentWidth - stripWidth));
}

// Fits the cards to the current tab's entries: existing cards are refilled, missing ones added,
// surplus ones dropped from the end. With showing true it starts afresh on card 1 at the left
// edge; with false, as after a purchase, selection and scroll position are kept as far as the new
// cards allow.
void SpecialShop::update(bool showing) {
    const auto catalogue = scene.IAPPManager ? scene.IAPPManager->getSpecialShopItems() : std::vector<PlatformSpecific::SpecialShopRow>{};
    const auto entries = Catalogue::entriesOf(currentTab, catalogue);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (i >= cards.size()) newCard();
        fillCard(cards[i], entries[i]);
    }
    if (showing && !entries.empty()) {
        moveSelection(1);
        // Card 1 counts as already picked, so a single tap on its body asks to buy.
        focusedIndex = 1;
    }
    while (cards.size() > entries.size()) {
        cards.back().group->removeSelf();
        cards.pop_back();
    }
    // A rebuild that left fewer cards keeps the last one selected.
    if (currentIndex > static_cast<int>(cards.size())) {
        // Zero first, so that an empty tab ends with no selection, which buy() and queryBuy() both
        // turn away. With card 5 selected and four left, card 4 is taken.
        currentIndex = 0;
        if (!cards.empty()) moveSelection(static_cast<int>(cards.size()));
    }
    layoutStrip();
    if (showing) scrollTo(0);
    refreshBuyBar();
    if (listening_) listenAll(true);
}

// Moves the highlight and fills the description panel; an index outside 1 to cards.size() changes
// nothing. focusedIndex is left to the callers, because selecting happens on press, while that one
// decides whether a body tap asks to buy.
void SpecialShop::moveSelection(int index) {
    if (index < 1 || index > static_cast<int>(cards.size())) return;
    for (auto& c : cards) c.selected->isVisible = false;
    auto& card = cards[static_cast<std::size_t>(index - 1)];
    card.selected->isVisible = true;
    currentIndex = index;
    if (!menu_.descriptionPanel) return;
    const auto* row = ::Text::ItemList::instance().row(card.entry.name);
    // Weak, because the panel may still hold the callback after fillCard() has replaced this
    // card's highlight.
    std::weak_ptr<platform::DisplayObject> look = card.selected;
    menu_.descriptionPanel->update(row ? row->displayName : card.entry.name, row ? row->description : "",
                                   row ? row->effectDesc : "", [look](bool on) {
                                       if (auto l = look.lock()) l->isVisible = on;
                                   });
}

std::optional<int> SpecialShop::getIndex(const std::string& itemName) const {
    for (auto& c : cards)
        if (c.entry.name == itemName) return c.index;
    return std::nullopt;
}

// currentTab has to change before update(), which reads it to choose the entries. hide() drops
// held touches, closes the picker and clears autoRevive and futureSlot; the basket is kept, so
// goods from several tabs can be gathered.
void SpecialShop::moveTab(const std::string& target) {
    if (target == currentTab || !tabIdle_.count(target)) return;
    tabIdle_[currentTab]->isVisible = true;
    tabActive_[currentTab]->isVisible = false;
    tabIdle_[target]->isVisible = false;
    tabActive_[target]->isVisible = true;
    currentTab = target;
    hide();
    update(true);
    show();
}

void SpecialShop::openOn(const std::string& tab, const std::string& itemName) {
    moveTab(tab);
    if (auto i = getIndex(itemName)) {
        moveSelection(*i);
        focusedIndex = *i;
        // Aims to bring the card to the middle of the strip; scrollTo() clamps the result. Card 5
        // of 6 stands at 471.5, so a 480-wide strip asks for 231.5 and gets 176.
        scrollTo(cards[static_cast<std::size_t>(*i - 1)].group->x - stripWidth / 2);
    }
}

void SpecialShop::show() {
    if (menu_.descriptionPanel) {
        menu_.descriptionPanel->show(*this);
        menu_.descriptionPanel->moveTab(1);
    }
    if (menu_.specialShop) menu_.specialShop->isVisible = false;
    update(true);
    listenAll(true);
    isVisible = true;
}

// Keeps listBuy and its totals, since the buy bar hides the page before the picker buys the
// basket. initialize() and moveTab() also use it to bring the page back to a known state.
void SpecialShop::hide() {
    scrollTo(0);
    if (menu_.descriptionPanel) menu_.descriptionPanel->hide();
    if (menu_.specialShop) menu_.specialShop->isVisible = true;
    listenAll(false);
    autoRevive = false;
    isVisible = false;
    hideLoad();
    futureSlot.reset();
}

// The touch handlers stay attached and test listening_ instead. Switching off also forgets the
// held touch, so its later release finds no hold_ and does nothing.
void SpecialShop::listenAll(bool on) {
    listening_ = on;
    if (!on) {
        hold_.reset();
        barHold_.reset();
        for (auto& c : cards)
            if (c.pricePressed) c.pricePressed->isVisible = false;
    }
}

// A tap on the price asks to buy at once; a tap on the body first picks the card and asks on the
// next tap. One touch is held at a time, and a sideways drag turns it into scrolling.
bool SpecialShop::cardTouch(int index, bool onPrice, platform::TouchEvent& e) {
    if (!listening_ || index < 1 || index > static_cast<int>(cards.size())) return true;
    auto& card = cards[static_cast<std::size_t>(index - 1)];
    auto target = onPrice ? card.price : card.body;
    if (e.phase == "began") {
        if (hold_) return true;
        platform::runtime().setFocus(target->children().back(), e.id);
        hold_ = Hold{e.id, index, onPrice, false, e.x, scrollX()};
        if (onPrice) card.pricePressed->isVisible = true;
        moveSelection(index);
        return true;
    }
    if (!hold_ || hold_->id != e.id || hold_->card != index) return true;
    if (e.phase == "moved") {
        if (!hold_->dragging && std::abs(e.x - hold_->startX) >= kDragStart) {
            // The strip takes the touch over: it scrolls and nothing is bought.
            hold_->dragging = true;
            // A dragged card counts as picked, so the next plain tap on its body asks to buy.
            focusedIndex = index;
            card.pricePressed->isVisible = false;
        }
        // Measured from the press, not from the last move, so clamping at the ends adds no drift.
        // Pressed at 200 with scroll 50 and moved to 160, the strip goes to 50 + 40 = 90.
        if (hold_->dragging) scrollTo(hold_->startScroll - (e.x - hold_->startX));
        return true;
    }
    platform::runtime().setFocus(nullptr, e.id);
    // Copied because hold_ is cleared before buy() runs, yet the drag flag is still needed.
    const Hold held = *hold_;
    hold_.reset();
    card.pricePressed->isVisible = false;
    if (e.phase != "ended" || held.dragging) return true;
    const bool inside = target->contentBounds().contains({e.x, e.y});
    if (!inside) return true;
    if (onPrice || focusedIndex == index) {
        menu_.playSound("button-click");
        buy();
    } else {
        focusedIndex = index; // the first tap only picks the card
    }
    return true;
}

namespace {
// Where a finger would tap an object: the centre of its hit area, in content units.
nlohmann::json centreOf(const platform::DisplayObject& o) {
    const auto b = o.contentBounds();
    return nlohmann::json::array({(b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2});
}
} // namespace

// Reports the page's state as JSON, with the content coordinates where taps would land. The tap
// points of cards and tabs rely on the hit rectangle being its group's last child.
nlohmann::json SpecialShop::probe() const {
    nlohmann::json list = nlohmann::json::array();
    for (auto& c : cards)
        list.push_back({{"name", c.entry.name},
                        {"price", c.entry.num},
                        {"currency", c.entry.category},
                        {"grey", c.grey},
                        {"rare", c.rare},
                        {"popular", c.popular},
                        {"selected", c.selected && c.selected->isVisible},
                        {"x", c.group->x},
                        {"bodyAt", centreOf(*c.body->children().back())},
                        {"priceAt", centreOf(*c.price->children().back())}});
    nlohmann::json tabs = nlohmann::json::object();
    for (auto& [tab, idle] : tabIdle_) tabs[tab] = centreOf(*idle->parent()->children().back());
    nlohmann::json basket = nlohmann::json::array();
    for (auto& e : listBuy) basket.push_back(e.name);
    nlohmann::json out{{"visible", isVisible},
                       {"currentTab", currentTab},
                       {"currentIndex", currentIndex},
                       {"focusedIndex", focusedIndex},
                       {"autoRevive", autoRevive},
                       {"cards", list},
                       {"contentWidth", contentWidth},
                       {"scrollX", scrollX()},
                       {"listBuy", basket},
                       {"totalBuy", totalBuy},
                       {"countBuy", countBuy},
                       {"pickSlot", pickSlot},
                       {"buyBarEnabled", barEnabled_ && barEnabled_->isVisible},
                       {"tabs", tabs}};
    if (buyBar_) {
        const auto c = buyBar_->localToContent(0, 0);
        // Points on either side of the bar's dividing line, 74 left of its centre: -90 falls in
        // the reset part, 40 in the finish part.
        out["resetAt"] = {c.x - 90, c.y};
        out["finishAt"] = {c.x + 40, c.y};
    }
    if (slots_) {
        nlohmann::json at = nlohmann::json::object();
        for (auto& [i, card] : slots_->slots) at[std::to_string(i)] = centreOf(*card.panel);
        out["pickerSlots"] = at;
        out["pickerVisible"] = picker_ && picker_->isVisible;
    }
    if (futureSlot) out["futureSlot"] = *futureSlot;
    return out;
}

} // namespace Script::Game::HUDParts::PauseMenus
