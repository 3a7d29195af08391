/*
 * Builds and runs the full-screen menu over the field: header tabs, the pages behind them and a
 * footer with place, money, play time and scrolling hints. The displayPauseMenu event refreshes
 * the footer, picks a page and attaches the touch listeners; moveTab then switches pages. Closing
 * goes through closeTap and onCloseClick, which either leave the menu or step back out of the
 * special shop, and hide undoes the opening and runs what the opener left for afterwards.
 * initialize has to come before an opening, which uses the built objects unchecked.
 */
#include "Script/Game/HUD/PauseMenu.h"

#include <cmath>

#include "Script/Game/Field.h"
#include "Script/Game/Creatures/Players/DjinnHandler.h"
#include "Script/Game/Creatures/Players/CollisionHandler.h"
#include "Script/Game/Creatures/Players/SkillHandler.h"
#include "Script/Game/Creatures/Players/Stats.h"
#include "Script/Game/Fields/ItemManager.h"
#include "Script/Game/HUD.h"
#include "Script/Game/HUD/Dialog.h"
#include "Script/Game/HUD/Actions.h"
#include "Script/Game/HUD/PlayerHUD.h"
#include "Script/Game/HUD/PopUp.h"
#include "Script/Game/HUD/Screen.h"
#include "Script/Game/HUD/UIAtlas.h"
#include "Script/Game/HUD/Tutorial.h"
#include "Script/Game/HUD/PauseMenus/Page.h"
#include "Script/Game/HUD/PauseMenus/Book.h"
#include "Script/Game/HUD/PauseMenus/Pages.h"
#include "Script/Game/HUD/PauseMenus/SpecialShop.h"
#include "Script/Game/HUD/PauseMenus/System.h"
#include "Script/Game/HUD/PauseMenus/Equip.h"
#include "Script/Globals.h"
#include "Script/PlatformSpecific/SettingManager.h"
#include "Script/Scene.h"
#include "Script/Tools/Utils.h"
#include "Text/Dictionary.h"
#include "Text/Localized.h"
#include "Text/TownList.h"
#include "Text/ShopList.h"
#include "platform/Log.h"
#include "platform/Runtime.h"

namespace Script::Game::HUDParts {

using json = nlohmann::json;
using ojson = nlohmann::ordered_json;
using namespace PauseMenus;

namespace {
// Milliseconds for each text in the strip, the repeated first one included: three hints make four
// texts, so a whole pass takes 20000 ms, or 6000 ms at the fast rate while the strip is held.
constexpr double EACH_HINT_DURATION = 5000;
constexpr double EACH_HINT_DURATION_FAST = 1500;
constexpr double PADDING_MARQUEE = 40;

// Null while no field exists, so the callers check it before use; player() and started() cover the
// same case themselves.
Field* field() { return scene.Field.get(); }
Creatures::Player* player() { return scene.Field ? scene.Field->Player.get() : nullptr; }
bool started(const std::string& event) { return scene.Field && scene.Field->hasStarted(event); }
bool zivActive() {
    auto* p = player();
    return p && p->DjinnHandler && p->DjinnHandler->isActive("ziv");
}
std::string font(const char* name) { return Tools::Utils::getFontName(name); }
} // namespace

const std::array<const char*, 8>& PauseMenu::headerPages() {
    static const std::array<const char*, 8> p{"Status", "Item", "Equip", "Skill", "Djinn", "Quest", "Book", "System"};
    return p;
}

const std::array<const char*, 10>& PauseMenu::pageNames() {
    static const std::array<const char*, 10> p{"Status", "Item",   "Equip", "Skill",    "Djinn",
                                               "Quest",  "Book",   "System", "ItemShop", "SpecialShop"};
    return p;
}

// The lower-case name used in the icon frames: "Status" gives "status". A page without a header
// tab, such as "ItemShop", gives an empty string.
std::string PauseMenu::iconName(const std::string& page) {
    for (auto* p : headerPages())
        if (page == p) {
            std::string s = p;
            for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            return s;
        }
    return "";
}

// Only the name and the hidden state are set here; the display objects wait for initialize.
PauseMenu::PauseMenu(HUD& root) : root_(root) {
    name = kName;
    isVisible = false;
}

PauseMenu::~PauseMenu() {
    // The listener, the timer and the marquee call back into this object, so they must not outlive
    // it.
    if (listener_) scene.removeEventListener("displayPauseMenu", listener_);
    if (standListener_) scene.removeEventListener("testOpenShop", standListener_);
    platform::timers().cancel(timer);
    if (marquee) platform::transitions().cancel(marquee);
}

// Until the plates are built the two heights fall back to fixed values.
double PauseMenu::headerHeight() const { return header ? header->height() : 36; }
double PauseMenu::footerHeight() const { return footer ? footer->height() : 40; }

void PauseMenu::playSound(const std::string& n) const {
    if (auto* f = field(); f && f->MediaManager) f->MediaManager->playSound(n);
}

void PauseMenu::showInfo(const std::string& text) {
    if (root_.PopUp) root_.PopUp->showInfo(text, [](const std::string&) { Tools::Utils::checkSignal(PopUp::INFO); });
}

// Looks up with find, so asking for an unknown page gives null and leaves no empty entry in
// `tabs`, which the probe walks without null checks.
Page* PauseMenu::page(const std::string& n) const {
    auto it = tabs.find(n);
    return it == tabs.end() ? nullptr : it->second.get();
}

bool PauseMenu::playerDead() const {
    auto* p = player();
    return p && p->isState("die");
}

bool PauseMenu::fromEnding() const { return scene.fromEnding; }

// ---- building

void PauseMenu::initialize() {
    // The listener doubles as the mark of a finished build: a second call returns here and does
    // not build everything twice.
    if (listener_) return;
    // The order of building is the order of stacking: the pages lie over the background, and the
    // footer and header over the pages.
    buildBackground();
    pages = platform::newGroup(this);
    pages->name = "pages";
    buildFooter();
    buildHeader();
    // The shared controls, then the pages in table order, each initialised in that order.
    makeSharedControls(*this);
    for (auto* n : pageNames()) {
        auto p = makePage(*this, n);
        tabs[n] = p;
        pages->insert(p);
    }
    // A loop of its own, so that every page is already in `tabs` when the first one initialises.
    for (auto* n : pageNames()) tabs[n]->initialize();
    placeAll();
    isVisible = false;
    sentinel = nullptr;
    isTutorial = false;
    listener_ = scene.addEventListener("displayPauseMenu", [this](json& e) { displayPauseMenu(e); });
    // Test tooling: a stand that opens the merchant page for a shop row, as a shopkeeper would.
    standListener_ = scene.addEventListener("testOpenShop", [](json& e) {
        const std::string id = e.is_object() ? e.value("shop", "") : "";
        const auto* row = ::Text::ShopList::instance().shop(id);
        // An unknown shop is logged and nothing is paused or opened.
        if (!row) {
            platform::log().warning("testOpenShop: no shop \"" + id + "\"");
            return;
        }
        scene.dispatchEvent("pause");
        scene.dispatchEvent("displayPauseMenu", {{"tab", "ItemShop"}, {"shopData", row->toJson()}});
    });
}

void PauseMenu::buildBackground() {
    background = platform::newGroup(this);
    background->name = "background";
    const double w = Screen::width(), h = Screen::height();
    // The field shows dimly through; the tiles lie over a dark veil.
    auto veil = platform::newRect(this, w / 2, h / 2, w + 256, h + 256);
    veil->fill = platform::Color::rgb(0.05, 0.04, 0.03, 0.55);
    veil->name = "veil";
    // One column and one row more than the screen needs: at a width of 480, ceil(3.75) + 1 gives 5
    // columns, 640 units. The spare covers the shift when placeAll moves the tiles to the screen's
    // origin.
    int cols = static_cast<int>(std::ceil(w / 128)) + 1, rows = static_cast<int>(std::ceil(h / 128)) + 1;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            auto t = platform::newImage(background.get(), "Image/HUD/bg.png", 128, 128);
            t->anchorX = t->anchorY = 0;
            t->x = c * 128;
            t->y = r * 128;
        }
    background->alpha = 0.6;
    // The dimmed field takes no touches while the menu is open.
    background->isHitTestable = true;
    background->onTouch = [](platform::TouchEvent&) { return true; };
    background->onTap = [](platform::TapEvent&) { return true; };
}

void PauseMenu::buildFooter() {
    const auto& sheet = *root_.sheet;
    footer = sheet.newImage(this, "tab-bg");
    header = sheet.newImage(this, "tab-bg");
    // The header is the footer's plate turned upside down; both are made here, and placeAll
    // stretches them to the screen.
    header->yScale = -1;
    specialShop = std::make_shared<PressButton>();
    specialShop->name = "specialShop";
    insert(specialShop);
    specialShop->setLooks(sheet.newImage(specialShop.get(), "special-shop/button"),
                          sheet.newImage(specialShop.get(), "special-shop/button-click"));
    specialShop->allowed = [] { return !scene.forbidCloseButton; };
    specialShop->onRelease = [this] { specialShopLink(); };
    mapName = platform::newText(this, "", 0, 0, font("HermeneusOne-Regular"), 16);
    mapSubName = platform::newText(this, "", 0, 0, font("HermeneusOne-Regular"), 12);
    for (auto* t : {mapName.get(), mapSubName.get()}) t->anchorX = 0;
    playTime = platform::newGroup(this);
    sheet.newImage(playTime.get(), "time");
    playTimeText = platform::newText(playTime.get(), "00:00", 12, 0, font("Humanist521BT-Bold"), 12);
    playTimeText->anchorX = 0;
    ruby = platform::newGroup(this);
    sheet.newImage(ruby.get(), "ruby");
    rubyText = platform::newText(ruby.get(), "0", 12, 0, font("Humanist521BT-Bold"), 12);
    rubyText->anchorX = 0;
    gold = platform::newGroup(this);
    sheet.newImage(gold.get(), "gold");
    goldText = platform::newText(gold.get(), "0", 12, 0, font("Humanist521BT-Bold"), 12);
    goldText->anchorX = 0;
    goldAdd = std::make_shared<PressButton>();
    goldAdd->name = "goldAdd";
    gold->insert(goldAdd);
    goldAdd->setLooks(sheet.newImage(goldAdd.get(), "add"), sheet.newImage(goldAdd.get(), "add-click"));
    // The "+" is small: its touch area is at least 25 x 25.
    auto area = platform::newRect(goldAdd.get(), 0, 0, 25, 25);
    // Not drawn, yet still hit by touches, which it must be told explicitly as it is invisible.
    area->isVisible = false;
    area->isHitTestable = true;
    goldAdd->allowed = [] { return !scene.forbidCloseButton; };
    goldAdd->onRelease = [this] { openSpecialShopOn("Dima", "gold1"); };
    // The hint marquee: a label, a clipped strip and a touch area over both.
    hint = platform::newGroup(this);
    hint->name = "hint";
    auto label = platform::newText(hint.get(), Text::D().words("hint") + ":", 0, 0, font("Humanist521BT-Bold"), 13.5);
    label->anchorX = 0;
    // Kept for placeAll, which sizes the window and the touch area from it whenever the screen
    // changes.
    hintLabelWidth_ = label->width();
    // The window clips around its centre; the strip starts at its left edge.
    constexpr double WINDOW = 200;
    hintWindow_ = platform::newContainer(hint.get(), WINDOW, 18);
    hintWindow_->name = "hintWindow";
    hintWindow_->x = label->width() + 4 + WINDOW / 2;
    auto inner = platform::newGroup(hintWindow_.get());
    inner->x = -WINDOW / 2;
    hintStrip_ = platform::newGroup(inner.get());
    hintArea_ = platform::newRect(hint.get(), 0, 0, label->width() + 4 + WINDOW, 18);
    hintArea_->anchorX = 0;
    hintArea_->isVisible = false;
    hintArea_->isHitTestable = true;
    hintArea_->onTouch = [this](platform::TouchEvent& e) { marqueeTouch(e); return true; };
}

void PauseMenu::buildHeader() {
    const auto& sheet = *root_.sheet;
    close = std::make_shared<PressButton>();
    close->name = "close";
    insert(close);
    close->setLooks(sheet.newImage(close.get(), "close"), sheet.newImage(close.get(), "close-click"));
    close->allowed = [] { return !scene.forbidCloseButton; };
    close->onRelease = [this] { closeTap(); };
    headerTabs = platform::newGroup(this);
    headerTabs->name = "headerTabs";
    for (auto* p : headerPages()) {
        const std::string icon = "tab-menu-icon/" + iconName(p);
        auto idle = platform::newGroup(headerTabs.get());
        idle->name = std::string("idle-") + p;
        sheet.newImage(idle.get(), "tab-menu");
        auto plain = sheet.newImage(idle.get(), icon);
        plain->xScale = plain->yScale = 0.9;
        plain->name = "icon";
        // Only pages with an "-unprocess" frame get a grey icon. isTabEnabled reads the enabled
        // state from that icon, so a tab without one always counts as enabled.
        if (sheet.isFrameAvailable(icon + "-unprocess")) {
            auto grey = sheet.newImage(idle.get(), icon + "-unprocess");
            grey->xScale = grey->yScale = 0.9;
            grey->name = "greyIcon";
            grey->isVisible = false;
        }
        idleTabs[p] = idle;
        const std::string page = p;
        idle->onTouch = nullptr;
        (void)page;
    }
    // A second loop, so that the active plates stack above all the idle tabs, neighbours included.
    for (auto* p : headerPages()) {
        auto active = platform::newGroup(headerTabs.get());
        active->name = std::string("active-") + p;
        auto plate = sheet.newImage(active.get(), "tab-menu-active");
        // The icon and the word both inside the plate's rim: the icon a little smaller, the word fitted to the plate.
        auto icon = sheet.newImage(active.get(), "tab-menu-icon/" + iconName(p));
        icon->xScale = icon->yScale = 0.8;
        icon->y = -6;
        auto label = platform::newText(active.get(), Text::D().words(p), 0, 8, font("HermeneusOne-Regular"), 11);
        label->name = "label";
        Tools::Utils::fitTextWidth(*label, plate->width() - 8, 11, 7);
        active->isVisible = false;
        activeTabs[p] = active;
    }
    // The dots come last, to lie over both looks of a tab. They must exist before setupHeader
    // below, which goes on to place and light them.
    for (auto* p : headerPages()) {
        auto dot = sheet.newImage(headerTabs.get(), "notification");
        dot->isVisible = false;
        notification[p] = dot;
    }
    // currentTab is set first because setupHeader reads it as the tab to put back to idle; with
    // both on "Status" the tab ends up active.
    currentTab = "Status";
    lastTab.reset();
    setupHeader("Status");
}

// Lays out everything outside the pages for the present screen. It sets positions outright and
// does not add to them, so it can run again on each resize. The order matters where one position
// is derived from another.
void PauseMenu::placeAll() {
    const double w = Screen::width(), h = Screen::height();
    const double ox = Screen::originX(), oy = Screen::originY();
    // The margin at the origin is taken to be the same on the far side: a width of 480 with an
    // origin of -20 spans -20 to 500.
    const double right = w - ox, bottom = h - oy;
    background->x = ox;
    background->y = oy;
    // A plate that reports no width is treated as being as wide as the screen, which avoids a
    // division by zero.
    const double fw = footer->width() > 0 ? footer->width() : w;
    footer->xScale = (right - ox) / fw;
    header->xScale = (right - ox) / fw;
    footer->x = header->x = (ox + right) / 2;
    header->y = oy + header->height() / 2;
    footer->y = bottom - footer->height() / 2;
    const double fy = footer->y;
    specialShop->x = right - 4 - (specialShop->idle ? specialShop->idle->width() / 2 : 25);
    specialShop->y = fy;
    mapName->x = mapSubName->x = ox + 8;
    mapName->y = fy - 7;
    mapSubName->y = fy + 10;
    // The lower line, left to right: gold and its "+", rubies, play time; the hints above it.
    const double lineY = fy + 9, left = ox + std::max(130.0, 0.3 * (right - ox));
    // With an origin of 0 and a width of 480, `left` is max(130, 144) = 144: gold stands at 144,
    // rubies at 244, play time at 314, and the hints start at 136.
    gold->x = left;
    ruby->x = left + 100;
    playTime->x = left + 170;
    gold->y = ruby->y = playTime->y = lineY;
    goldAdd->x = 70;
    hint->x = left - 8;
    hint->y = fy - 8;
    // Must follow the placing of the hint and the map name, as the room for the names is the gap
    // between them.
    fitMapNames();
    // The hint window reaches to the special-shop button.
    const double windowWidth = std::max(60.0, specialShop->x - 32 - hint->x - hintLabelWidth_ - 4);
    // The clip is in the window's own coordinates, around its centre: a width of 200 runs from
    // -100 to 100. The window and its inner group are then shifted by half the width so that the
    // strip still begins at the left edge.
    hintWindow_->clipRect = {};
    hintWindow_->clipRect.add(platform::Point{-windowWidth / 2, -9});
    hintWindow_->clipRect.add(platform::Point{windowWidth / 2, 9});
    hintWindow_->x = hintLabelWidth_ + 4 + windowWidth / 2;
    // The first child is the inner group that buildFooter put into the window.
    hintWindow_->children().front()->x = -windowWidth / 2;
    hintArea_->setWidth(hintLabelWidth_ + 4 + windowWidth);
    close->x = ox + 4 + (close->idle ? close->idle->width() / 2 : 15);
    close->y = header->y;
    for (size_t i = 0; i < headerPages().size(); ++i) {
        const std::string p = headerPages()[i];
        // Centres are shares of the width: at 480 the first tab is at 62.4, the next at 117.6 and
        // the eighth at 448.8.
        const double cx = w * (0.13 + 0.115 * static_cast<double>(i));
        idleTabs[p]->x = activeTabs[p]->x = cx;
        idleTabs[p]->y = activeTabs[p]->y = header->y + 2;
    }
    // The dots are placed relative to the tabs, so they are redone once the tabs have moved. A
    // null json asks for the PlayerHUD's own flags.
    updateNotification(json());
}

void PauseMenu::resize() {
    placeAll();
    for (auto* n : {"Status", "Skill", "Quest", "Book", "System"})
        if (auto* p = page(n)) p->resize();
    resizeSharedControls(*this);
}

// ---- opening

void PauseMenu::displayPauseMenu(const json& event, std::function<void()> onHide) {
    playSound("button-click");
    if (auto* p = player()) platform::log().info("Pause menu opened; the hero stands at " + std::to_string(p->getX()) + ", " +
                                                 std::to_string(p->getY()));
    // 2. The frame's contents.
    refreshPlayTime();
    // The menu may be opened while it is already open; without this cancel two timers would count
    // the same seconds.
    platform::timers().cancel(timer);
    timer = platform::timers().performWithDelay(
        1000,
        [this](const platform::TimerEvent&) {
            // The menu counts on by itself from the value refreshPlayTime read. The text holds
            // hours and minutes only, so it changes on a full minute.
            ++playTimeValue;
            playTimeText->text = formatPlayTime(playTimeValue);
        },
        0, life_);
    refreshMapNames();
    updateCurrency();
    // The two icons are the state itself: isTabEnabled later looks at whether the grey one shows,
    // and tabTouch ignores the tab if it does.
    auto setEnabled = [this](const std::string& p, bool on) {
        auto& g = idleTabs[p];
        for (auto& c : g->children()) {
            if (c->name == "icon") c->isVisible = on;
            if (c->name == "greyIcon") c->isVisible = !on;
        }
    };
    setEnabled("Book", started("Scripture-Binder"));
    setEnabled("Djinn", zivActive());
    // The worn pieces as the player's stats hold them (a load or a new game may have changed them).
    if (auto* equip = pageAs<PauseMenus::Equip>("Equip")) equip->sync();
    // 3.
    isVisible = true;
    // Over the field and the HUD, under the dialog box, the choices, the pop-ups and the
    // tutorial's hand: a line said while the menu is open stands over the veil and takes taps.
    // A shop stays on top: its seller's farewell waits for it to close.
    const bool shop = event.is_object() && event.value("tab", "") == "ItemShop";
    // The lowest of those that stand in the menu's layer: the dialog box may have come to the
    // front after the tutorial's layer, whose hand points into the menu.
    auto* view = parent();
    // Position of the lowest layer the menu has to stay beneath; empty when there is none or a
    // shop opens, and the menu then goes to the front.
    std::optional<int> under;
    if (view && !shop)
        for (const platform::DisplayObject* above : {static_cast<const platform::DisplayObject*>(root_.Dialog.get()),
                                                     static_cast<const platform::DisplayObject*>(root_.Tutorial.get())})
            if (above && above->parent() == view && above != this) {
                const int at = view->indexOf(above);
                if (at >= 0 && (!under || at < *under)) under = at;
            }
    if (under) {
        // Holds the menu alive between leaving the view and being put back, when the view no
        // longer does.
        auto self = shared_from_this();
        // Read before removeSelf, which makes the siblings above move down by one.
        const int own = view->indexOf(this);
        removeSelf();
        // Lands just beneath that layer. With the menu at 2 and the layer at 5, the removal shifts
        // the layer to 4, so the menu goes in at 4; with the menu at 7 nothing below it shifts,
        // and it goes in at 5.
        view->insert(static_cast<size_t>(own >= 0 && own < *under ? *under - 1 : *under), self);
    } else {
        toFront();
    }
    sentinel = std::move(onHide);
    // The opener may also name an event, which hide dispatches after closing. An opening without
    // one clears the name, so that an earlier opener's event is not sent again.
    if (event.is_object() && event.contains("sentinel") && event["sentinel"].is_string())
        sentinelEvent_ = event["sentinel"].get<std::string>();
    else sentinelEvent_.clear();
    scene.mainScene = "pause";
    // 4.
    const bool locked = specialShopRefusal().has_value();
    // Grey only changes the look. The buttons still listen, and a tap on a grey one brings up the
    // reason from specialShopRefusal.
    specialShop->setGrey(locked);
    goldAdd->setGrey(locked);
    // 5.
    std::string target = "Status";
    if (event.is_object() && event.contains("tab") && event["tab"].is_string()) target = event["tab"].get<std::string>();
    if (!page(target)) {
        platform::log().warning("displayPauseMenu: no page \"" + target + "\"; the menu opens on \"Status\"");
        target = "Status";
    }
    // moveTab does nothing when the target is already current, so the page last left open has to
    // be shown here by hand.
    if (target == currentTab) {
        setupHeader(target);
        tabs[target]->show();
        refreshMarquee(target);
    } else {
        // moveTab notes the page of the previous visit in lastTab. The reset below drops it, so
        // that leaving the special shop leads to "Status" and not to that old page.
        moveTab(target);
    }
    // 6.
    lastTab.reset();
    scene.forbidCloseButton = false;
    // 7.
    if (target == "SpecialShop" && event.is_object() && event.value("autoRevive", false))
        if (auto* shop = pageAs<PauseMenus::SpecialShop>("SpecialShop")) shop->activateAutoRevive();
    // The stock is filled in only now that the page is showing; an event without shopData passes
    // null.
    if (target == "ItemShop") fillShop(*this, event.is_object() && event.contains("shopData") ? event["shopData"] : json());
    // An opener of the system page may name its menu (the HUD's save button: "save").
    if (target == "System" && event.is_object() && event.contains("page") && event["page"].is_string())
        if (auto* system = pageAs<PauseMenus::System>("System")) system->movePage(event["page"].get<std::string>());
    // 8.
    attachListeners();
    // 9.
    hideDragImages(*this);
    // 10.
    isPaused = true;
    // The back key reaches the menu while it is open, on top of the game's own entry.
    back_ = PlatformSpecific::BackButton::get()->push("pause", [this] {
        // Only while the close button listens: in the tutorial it waits for its lesson.
        if (!isVisible || !close->listening || scene.forbidCloseButton) return std::string();
        closeTap();
        return std::string("pause");
    });
}

// Decides what may be touched during this opening: everything in a normal one, only the close
// button after the ending or with a dead hero, and a single tab in the tutorial.
void PauseMenu::attachListeners() {
    const bool barred = fromEnding() || playerDead();
    if (isTutorial) {
        // The lesson on claiming a reward leads to the quest page; the other tutorial states lead
        // to the djinn page.
        const std::string only = root_.isTutorialState("ontutorial-claim") ? "Quest" : "Djinn";
        tabsListening_ = true;
        for (auto* p : headerPages()) {
            const std::string n = p;
            if (n == only) idleTabs[n]->onTouch = [this, n](platform::TouchEvent& e) { tabTouch(n, e); return true; };
            else idleTabs[n]->onTouch = nullptr;
        }
        // Returns before the close button starts to listen and before the HUD is told to hide.
        // endTutorialMode turns the button on later.
        return;
    }
    tabsListening_ = !barred;
    for (auto* p : headerPages()) {
        const std::string n = p;
        if (barred) idleTabs[n]->onTouch = nullptr;
        else idleTabs[n]->onTouch = [this, n](platform::TouchEvent& e) { tabTouch(n, e); return true; };
    }
    // The close button listens even when the rest is barred, since it is the way out of the menu.
    close->listen(true);
    close->look(false);
    specialShop->listen(!barred);
    goldAdd->listen(!barred);
    scene.dispatchEvent("displayHUD", {{"mode", "hide"}});
}

void PauseMenu::detachListeners() {
    for (auto* p : headerPages()) idleTabs[p]->onTouch = nullptr;
    tabsListening_ = false;
    // A tab still held by a finger gives up that touch, or the closed menu would go on receiving
    // it.
    for (auto& [n, f] : tabFocus_)
        if (f) platform::runtime().setFocus(nullptr, *f);
    tabFocus_.clear();
    close->listen(false);
    specialShop->listen(false);
    goldAdd->listen(false);
}

// Lets the player close the menu, but leaves isTutorial as it is, so while that stays set closing
// takes the tutorial branch of onCloseClick.
void PauseMenu::endTutorialMode() {
    close->listen(true);
    close->look(false);
}

// An unknown page is disabled, a tab with a grey icon is enabled while that icon is hidden, and a
// tab without one is enabled.
bool PauseMenu::isTabEnabled(const std::string& p) const {
    auto it = idleTabs.find(p);
    if (it == idleTabs.end()) return false;
    for (auto& c : it->second->children())
        if (c->name == "greyIcon") return !c->isVisible;
    return true;
}

void PauseMenu::tabTouch(const std::string& p, platform::TouchEvent& e) {
    if (!isTabEnabled(p)) return;
    // The id of the touch that holds this tab. A second finger cannot start another press, and its
    // release is ignored below.
    auto& f = tabFocus_[p];
    if (e.phase == "began") {
        if (f) return;
        platform::runtime().setFocus(idleTabs[p], e.id);
        f = e.id;
        return;
    }
    if (!f || *f != e.id || e.phase == "moved") return;
    platform::runtime().setFocus(nullptr, e.id);
    f.reset();
    // Only a release inside the tab switches pages; sliding off or a cancelled touch just frees
    // the focus.
    if (e.phase == "ended" && idleTabs[p]->contentBounds().contains({e.x, e.y})) {
        moveTab(p);
        playSound("item");
    }
}

// ---- moving

void PauseMenu::moveTab(const std::string& target) {
    if (target == currentTab || !page(target)) return;
    // The signal depends on the tutorial's state and not on the target: outside the tutorial each
    // move signals "quest-tab".
    if (isTutorial && !root_.isTutorialState("ontutorial-claim-quest")) Tools::Utils::checkSignal("djinn-tab");
    else Tools::Utils::checkSignal("quest-tab");
    // Must run while currentTab still names the old page, because it turns that page's tab back to
    // idle.
    setupHeader(target);
    tabs[currentTab]->hide();
    lastTab = currentTab;
    currentTab = target;
    tabs[target]->show();
    refreshMarquee(target);
}

void PauseMenu::setupHeader(const std::string& target) {
    // The two shop pages have no tab, so both the page left and the page entered are checked
    // before their tabs are touched.
    if (idleTabs.count(currentTab)) {
        idleTabs[currentTab]->isVisible = true;
        activeTabs[currentTab]->isVisible = false;
    }
    if (idleTabs.count(target)) {
        idleTabs[target]->isVisible = false;
        activeTabs[target]->isVisible = true;
        headerTabs->isVisible = true;
        header->isVisible = true;
        // The dots follow the looks.
        lookedTab_ = target;
        // currentTab changes only after this call, so the dots go by lookedTab_ to know which tab
        // is drawn active.
        updateNotification(json());
    } else {
        headerTabs->isVisible = false;
    }
    // The item shop hides the tabs but keeps the header plate; the special shop hides both.
    header->isVisible = target != "SpecialShop";
}

// ---- the notification dots

void PauseMenu::updateNotification(const json& actives) {
    // An object changes just the flags it holds as booleans, and other dots stay as they are.
    // Anything else, such as null, refreshes from the PlayerHUD's flags.
    if (actives.is_object()) {
        std::map<std::string, bool> set;
        for (auto& [k, v] : actives.items())
            if (v.is_boolean()) set[k] = v.get<bool>();
        showNotifications(set);
    } else if (root_.PlayerHUD) {
        showNotifications(root_.PlayerHUD->getActiveNotification());
    }
}

void PauseMenu::showNotifications(const std::map<std::string, bool>& set) {
    static const std::map<std::string, std::string> NOTIF_TAB{
        {"stat-point", "Status"}, {"ability-point", "Skill"}, {"quest", "Quest"}, {"djinn", "Djinn"}, {"book", "Book"}};
    const auto& sheet = *root_.sheet;
    auto size = [&](const char* frame) {
        auto f = sheet.getFrameIndex(frame);
        return f ? std::pair{f->width, f->height} : std::pair{40.0, 30.0};
    };
    for (auto& [flag, on] : set) {
        auto it = NOTIF_TAB.find(flag);
        // Flags without a tab of their own are skipped.
        if (it == NOTIF_TAB.end()) continue;
        bool lit = on;
        static const std::string binder = "Scripture-Binder"; // every hit asks: no name made a call
        // These dots stay dark while their tab is locked; the conditions are the ones
        // displayPauseMenu uses to enable the tabs.
        if (flag == "book" && !started(binder)) lit = false;
        if (flag == "djinn" && !zivActive()) lit = false;
        activeNotification[flag] = lit;
        auto& dot = notification[it->second];
        dot->isVisible = lit;
        const bool current = lookedTab_ == it->second;
        auto [fw, fh] = size(current ? "tab-menu-active" : "tab-menu");
        // The offset follows the plate's size, as the active plate may differ from the idle one.
        // With the fallback of 40 by 30 the dot sits 12 right and 7.5 down on an idle tab, and 15
        // right on the active one.
        dot->x = idleTabs[it->second]->x + (current ? 0.375 : 0.3) * fw;
        dot->y = idleTabs[it->second]->y + 0.25 * fh;
    }
}

// ---- the footer

std::string PauseMenu::formatPlayTime(int64_t t) {
    if (t < 0) t = 0;
    auto two = [](int64_t v) { return (v < 10 ? "0" : "") + std::to_string(v); };
    // Takes seconds and drops the remainder below a minute: 3725 gives "01:02". Hours are not
    // wrapped, so 360000 gives "100:00".
    return two(t / 3600) + ":" + two((t % 3600) / 60);
}

void PauseMenu::refreshPlayTime() {
    auto* f = field();
    playTimeValue = f && f->PlayTimer ? f->PlayTimer->now() : 0;
    playTimeText->text = formatPlayTime(playTimeValue);
}

void PauseMenu::refreshMapNames() {
    // Without a current place, or with one the list does not know, both names end up empty.
    const Text::PlaceRow* row = scene.current.empty() ? nullptr : Text::TownList::instance().row(scene.current);
    std::string first, second;
    // The localised names, when the language has them.
    std::string name = row ? row->displayName : "", subName = row ? row->displaySubName.value_or("") : "";
    // Each localised name replaces the default only if it is present and a string, so a partly
    // translated row keeps the rest.
    if (row)
        if (auto* local = ::Text::TownListLocalized::instance().rowOf(row->name)) {
            if (auto it = local->find("displayName"); it != local->end() && it->is_string()) name = it->get<std::string>();
            if (auto it = local->find("displaySubName"); it != local->end() && it->is_string()) subName = it->get<std::string>();
        }
    if (row) {
        const std::string mode = row->nameMode.value_or("");
        if (mode == "temple") {
            first = subName;
            second = name;
        } else if (mode == "no-name") {
            first = Text::D().name("???");
            second = name;
        } else {
            first = name;
            second = subName;
        }
    }
    mapName->text = first;
    mapSubName->text = second;
    mapSubName->isVisible = !second.empty();
    fitMapNames();
}

// The map names keep left of the hint marquee, however long the place's name.
void PauseMenu::fitMapNames() {
    // Both lines start at the same x, so one limit serves them. It is reckoned from the present
    // positions and changes with the layout.
    const double limit = hint->x - MAP_NAME_GAP - mapName->x;
    Tools::Utils::fitTextWidth(*mapName, limit, 16, 10);
    Tools::Utils::fitTextWidth(*mapSubName, limit, 12, 8);
}

// Shows 0 for both while there is no field or item manager.
void PauseMenu::updateCurrency() {
    auto* f = field();
    goldText->text = std::to_string(f && f->ItemManager ? f->ItemManager->getGold() : 0);
    rubyText->text = ::Text::shortestNumber(f && f->ItemManager ? f->ItemManager->getRuby() : 0);
}

// The "+" button is a child of the gold group and disappears with it.
void PauseMenu::hideFooter() {
    for (auto* o : std::initializer_list<platform::DisplayObject*>{mapName.get(), mapSubName.get(), playTime.get(), hint.get(),
                                                                  gold.get(), ruby.get(), specialShop.get()})
        o->isVisible = false;
}

void PauseMenu::showFooter(bool partial) {
    for (auto* o : std::initializer_list<platform::DisplayObject*>{mapName.get(), playTime.get(), hint.get(), gold.get(),
                                                                  ruby.get(), specialShop.get()})
        o->isVisible = true;
    // A partial show leaves the lower name as it was; a full one brings it back only if it has
    // text.
    if (!partial) mapSubName->isVisible = !mapSubName->text.empty();
}

// ---- the hint marquee

void PauseMenu::refreshMarquee(const std::string& p) {
    hintLines = Text::HintList::instance().get(p);
    // The placeholder keeps the list from being empty, which the modulo below relies on.
    if (hintLines.empty()) hintLines = {"$HINTLIST$"};
    if (marquee) platform::transitions().cancel(marquee);
    marquee.reset();
    for (auto& t : hintTexts_) t->removeSelf();
    hintTexts_.clear();
    // n texts and the first again, 40 units apart, starting at -40.
    double x = -PADDING_MARQUEE;
    // Runs one past the end, so that the modulo brings the first hint round again as the last
    // text.
    for (size_t i = 0; i <= hintLines.size(); ++i) {
        auto t = platform::newText(hintStrip_.get(), hintLines[i % hintLines.size()], x, 0, font("Humanist521BT-Roman"), 13.5);
        t->anchorX = 0;
        hintTexts_.push_back(t);
        x += t->width() + PADDING_MARQUEE;
    }
    startMarquee(false, 1);
}

double PauseMenu::marqueeEnd() const {
    // The end puts the repeated first hint where the first one began, so the jump back cannot be
    // seen. One hint 100 wide gives texts at -40 and 100 and an end of -180: the first starts at
    // -40 - 40 = -80, the copy stops at 100 - 180 = -80.
    return hintTexts_.empty() ? 0 : -(hintTexts_.back()->x + 2 * PADDING_MARQUEE);
}

// Runs the strip to its end at either speed. `share` is the part of a pass still to go: 1 starts
// over from the beginning, less carries on from where the strip stands.
void PauseMenu::startMarquee(bool fast, double share) {
    if (marquee) platform::transitions().cancel(marquee);
    marquee.reset();
    // A hidden menu runs no marquee, which also ends the chain of restarts below.
    if (hintTexts_.empty() || !isVisible) return;
    const double each = fast ? EACH_HINT_DURATION_FAST : EACH_HINT_DURATION;
    const double whole = static_cast<double>(hintTexts_.size()) * each;
    if (share >= 1) hintStrip_->x = -PADDING_MARQUEE;
    platform::TransitionParams t;
    t.to = {{"x", marqueeEnd()}};
    // At least one millisecond, even when the share is 0.
    t.time = std::max(1.0, share * whole);
    t.onComplete = [this, fast, life = std::weak_ptr<int>(life_)](platform::DisplayObject*) {
        if (life.expired()) return;
        marquee.reset();
        // The next pass starts from a timer and not inside the finished transition's own callback;
        // life_ ties it to this menu.
        platform::timers().performWithDelay(0, [this, fast](const platform::TimerEvent&) { startMarquee(fast, 1); }, 1, life_);
    };
    marquee = platform::transitions().to(hintStrip_, t);
}

void PauseMenu::marqueeTouch(platform::TouchEvent& e) {
    const double end = marqueeEnd();
    // The part of the way still to go: with an end of -180 and the strip at -90 it is 0.5. Two
    // texts at the fast rate take 3000 ms, so the rest runs in 1500 ms. It is worked out before
    // startMarquee cancels the running transition.
    auto left = [&] { return marquee && end != 0 ? 1 - hintStrip_->x / end : 0.0; };
    if (e.phase == "began") {
        platform::runtime().setFocus(hintArea_, e.id);
        hintHeld_ = true;
        startMarquee(true, std::clamp(left(), 0.0, 1.0));
    } else if (e.phase == "ended" || e.phase == "cancelled") {
        platform::runtime().setFocus(nullptr, e.id);
        hintHeld_ = false;
        startMarquee(false, std::clamp(left(), 0.0, 1.0));
    }
}

// ---- the special shop

std::optional<std::string> PauseMenu::specialShopRefusal() {
    // Returns the key of the text that tells the player why the shop is closed, or nothing when it
    // may open. The first reason that holds is the one shown.
    if (scene.type == Fields::SceneKind::Battle) return std::string("PauseMenu2");
    if (!started("Tutorial-Djinn")) return std::string("PauseMenu3");
    if (started("After-Battle-Recurrent")) return std::string("PauseMenu5");
    return std::nullopt;
}

void PauseMenu::openSpecialShopOn(const std::string& tab, const std::string& itemName) {
    // The choice of tab and item is passed on as a callback, so it is made only if the shop really
    // opens.
    specialShopLink([this, tab, itemName] {
        if (auto* shop = pageAs<PauseMenus::SpecialShop>("SpecialShop")) shop->openOn(tab, itemName);
    });
}

void PauseMenu::specialShopLink(std::function<void()> afterOpen) {
    if (auto refusal = specialShopRefusal()) showInfo(Text::D().longText(*refusal));
    else {
        moveTab("SpecialShop");
        // Runs once the shop is the current page; a refusal skips it.
        if (afterOpen) afterOpen();
    }
    playSound("button-click");
}

// ---- closing

void PauseMenu::closeTap() {
    if (auto* f = field(); f && !f->ready) {
        // No map: the close starts a new game.
        Tools::Utils::runCoroutine([this] {
            // The hero's collisions are reset before the new game begins, and the menu stays up
            // until the game has been started and resumed.
            if (auto* p = player(); p && p->CollisionHandler) p->CollisionHandler->reset(*p);
            if (auto* f2 = field()) f2->newGame();
            scene.dispatchEvent("resume");
            hide();
        });
        playSound("button-click");
        return;
    }
    onCloseClick(false);
    playSound("button-click");
}

// The answer itself is not looked at: any of them opens the system page on "load". As fromEnding
// is now set, closing that menu while it stays set leads back here through onCloseClick.
void PauseMenu::offerLoadAfterEnding() {
    if (!root_.PopUp) return;
    root_.PopUp->showConfirmationEnding(Text::D().longText("Ending"), [](const std::string&) {
        Tools::Utils::checkSignal(PopUp::CONFIRMATION);
        scene.fromEnding = true;
        scene.dispatchEvent("pause");
        scene.dispatchEvent("displayPauseMenu", {{"tab", "System"}, {"page", "load"}});
    }, Text::D().words("load"));
}

// Picks the way out by the first case that fits: a dead hero, the ending, the special shop, the
// tutorial, then a normal close. The order counts, since a dead hero's close in the special shop
// must leave the menu and not go back a page.
void PauseMenu::onCloseClick(bool load) {
    if (playerDead()) {
        // Opened on the shop to buy a revive: closing it asks for one while the wallet holds rubies.
        bool revive = false;
        if (auto* shop = pageAs<PauseMenus::SpecialShop>("SpecialShop"); shop && currentTab == "SpecialShop") {
            auto* f = field();
            revive = shop->isAutoReviving() && f && f->ItemManager && f->ItemManager->getRuby() > 0;
            // Switched off only after isAutoReviving has been read, so the request serves a single
            // closing.
            shop->deactivateAutoRevive();
        }
        hide();
        root_.hide();
        scene.dispatchEvent("resume", {{"isExcDunMan", true}});
        // A close made for a load does not ask about the dungeon's progress.
        if (!load) scene.dispatchEvent("checkDungeonProgress", {{"playerIsDead", true}, {"fromPause", true}, {"revive", revive}});
        return;
    }
    if (fromEnding()) {
        scene.dispatchEvent("resume");
        hide();
        offerLoadAfterEnding();
        return;
    }
    if (currentTab == "SpecialShop") {
        auto* shop = pageAs<PauseMenus::SpecialShop>("SpecialShop");
        auto leave = [this] {
            // Empties the basket before going back, so that the next visit starts without it.
            if (auto* s = pageAs<PauseMenus::SpecialShop>("SpecialShop")) s->resetBuy();
            moveTab(lastTab.value_or("Status"));
            header->isVisible = true;
        };
        // From the slot picker back to the catalogue, basket kept.
        if (shop && shop->pickSlot) {
            shop->hide();
            shop->show();
            return;
        }
        // With something in the basket the player is asked first; only "yes" leaves, and any other
        // answer stays in the shop.
        if (shop && shop->totalBuy > 0 && root_.PopUp) {
            root_.PopUp->showConfirmation(Text::D().longText("SpecialShop14"), [leave](const std::string& answer) {
                Tools::Utils::checkSignal(PopUp::CONFIRMATION);
                if (answer == "yes") leave();
            }, 0, "exitSpShop");
            return;
        }
        leave();
        return;
    }
    auto* p = player();
    if (p && p->DjinnHandler) {
        // Reached only when the menu really closes with a living hero, not on a step back from the
        // shop.
        p->DjinnHandler->clearDjinnMemory();
        p->DjinnHandler->preloadDjinn();
    }
    auto music = [] {
        if (auto* f = field(); f && f->MediaManager && scene.SettingManager)
            f->MediaManager->setMusicVolume(scene.SettingManager->getMusicScale());
    };
    if (isTutorial) {
        scene.dispatchEvent("resume");
        // hide sees isTutorial still set and does not bring the HUD back. The signal goes out once
        // the menu is gone.
        hide();
        close->listen(false);
        Tools::Utils::checkSignal("press-close");
        music();
        return;
    }
    music();
    scene.dispatchEvent("stopSuckOrbs");
    if (root_.Actions) root_.Actions->removeFocus();
    scene.dispatchEvent("resume");
    hide();
}

// Undoes an opening: page, listeners, timer, marquee and back key. It does not dispatch "resume";
// its callers do.
void PauseMenu::hide() {
    if (auto* p = page(currentTab)) p->hide();
    isVisible = false;
    if (auto* p = player()) {
        p->updateHUD();
        if (p->playerStats) {
            p->playerStats->resetHpRegen();
            p->playerStats->resetSpRegen();
        }
    }
    detachListeners();
    if (!isTutorial) scene.dispatchEvent("displayHUD", {{"mode", scene.type == Fields::SceneKind::Places ? "places" : "default"}});
    platform::timers().cancel(timer);
    timer.reset();
    if (marquee) platform::transitions().cancel(marquee);
    marquee.reset();
    back_.pop();
    // Moved out and cleared before the call, so that it runs once and a new one set from inside it
    // is not lost.
    if (sentinel) {
        auto s = std::move(sentinel);
        sentinel = nullptr;
        s();
    }
    // Taken out first for the same reason, and sent after the callback has run.
    if (!sentinelEvent_.empty()) {
        auto e = std::move(sentinelEvent_);
        sentinelEvent_.clear();
        scene.dispatchEvent(e);
    }
    isPaused = false;
    // Changed only if it still says "pause", so a scene set by the callback or event above stays.
    if (scene.mainScene == "pause") scene.mainScene = "main";
}

// ---- the save record

void PauseMenu::save(ojson& savedHUD) const {
    // The shared controls and the book's record go into the same HUD record, and load reads them
    // back in the same order.
    saveSharedControls(*this, savedHUD);
    if (auto* b = pageAs<PauseMenus::Book>("Book")) b->record.save(savedHUD);
}

void PauseMenu::load(const ojson& loadedHUD) {
    loadSharedControls(*this, loadedHUD);
    if (auto* b = pageAs<PauseMenus::Book>("Book")) b->record.load(loadedHUD);
}

// ---- the probe

json PauseMenu::probe(const platform::ProbeKeys& want) const {
    // Many of the members are checked for null here, so their entries have values even before
    // initialize has built them.
    json j{{"open", isVisible},
           {"currentTab", currentTab},
           {"lastTab", lastTab ? json(*lastTab) : json()},
           {"isPaused", isPaused},
           {"isTutorial", isTutorial},
           {"mainScene", scene.mainScene},
           {"playTime", playTimeText ? playTimeText->text : ""},
           {"mapName", mapName ? mapName->text : ""},
           {"mapSubName", mapSubName && mapSubName->isVisible ? json(mapSubName->text) : json()},
           {"gold", goldText ? goldText->text : ""},
           {"ruby", rubyText ? rubyText->text : ""},
           {"closeListening", close && close->listening},
           {"specialShopGrey", specialShop && specialShop->idle && !specialShop->idle->filter.empty()},
           {"hints", hintLines}};
    if (want.wants("tabs")) {
        json tabsJ = json::object();
        for (auto* p : headerPages()) {
            json t{{"enabled", isTabEnabled(p)}, {"listening", idleTabs.count(p) && idleTabs.at(p)->onTouch != nullptr},
                   {"dot", notification.count(p) && notification.at(p)->isVisible}};
            if (idleTabs.count(p)) {
                auto b = idleTabs.at(p)->contentBounds();
                // The tab's centre on the screen, a point where a touch would hit it.
                t["x"] = (b.xMin + b.xMax) / 2;
                t["y"] = (b.yMin + b.yMax) / 2;
            }
            tabsJ[p] = t;
        }
        j["tabs"] = tabsJ;
    }
    if (want.wants("pages")) {
        // The request narrows down to single pages, and only those wanted are probed.
        const auto pages = want.under("pages");
        json pagesJ = json::object();
        for (auto& [n, p] : tabs)
            if (pages.wants(n)) pagesJ[n] = p->probe();
        j["pages"] = pagesJ;
    }
    if (close) {
        auto b = close->contentBounds();
        j["closeAt"] = {(b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2};
    }
    probeSharedControls(*this, j, want);
    return j;
}

} // namespace Script::Game::HUDParts
