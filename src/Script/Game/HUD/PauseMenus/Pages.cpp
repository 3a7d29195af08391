/*
 * Turns page names into page objects and connects the menu's four inventory controls, which belong
 * to the menu and not to a page. The bag page and the merchant page take turns with the bag and
 * the description panel: show passes the page to each control as its parent, and hide puts the
 * controls away again. The remaining functions pass creation, filling, saving, loading and probing
 * on to those controls.
 */
#include "Script/Game/HUD/PauseMenus/Pages.h"

#include "Script/Game/HUD.h"
#include "Script/Game/HUD/PauseMenu.h"
#include "Script/Game/HUD/PauseMenus/Book.h"
#include "Script/Game/HUD/PauseMenus/DescriptionPanel.h"
#include "Script/Game/HUD/PauseMenus/Djinn.h"
#include "Script/Game/HUD/PauseMenus/Equip.h"
#include "Script/Game/HUD/PauseMenus/ItemSlot.h"
#include "Script/Game/HUD/PauseMenus/Quest.h"
#include "Script/Game/HUD/PauseMenus/QuickSlot.h"
#include "Script/Game/HUD/PauseMenus/ShopSlot.h"
#include "Script/Game/HUD/PauseMenus/Skill.h"
#include "Script/Game/HUD/PauseMenus/SpecialShop.h"
#include "Script/Game/HUD/PauseMenus/Status.h"
#include "Script/Game/HUD/PauseMenus/System.h"
#include "Script/Game/HUD/Screen.h"
#include "Script/Tools/Utils.h"
#include "Text/Dictionary.h"

namespace Script::Game::HUDParts::PauseMenus {

namespace {

// The bag page: the quick-slot ring, the bag and the description panel.
class Item : public Page {
public:
    using Page::Page;
    // Page::show is not called, so this override sets isVisible itself, after the controls have
    // been shown. A control that has not been made yet is skipped.
    void show() override {
        if (menu_.quickSlot) menu_.quickSlot->show(*this);
        if (menu_.itemSlot) menu_.itemSlot->show(*this);
        if (menu_.descriptionPanel) menu_.descriptionPanel->show(*this);
        isVisible = true;
    }
    void hide() override {
        if (menu_.quickSlot) menu_.quickSlot->hide();
        if (menu_.itemSlot) menu_.itemSlot->hide();
        if (menu_.descriptionPanel) menu_.descriptionPanel->hide();
        isVisible = false;
    }
    nlohmann::json probe() const override { return {{"visible", isVisible}}; }
};

// The merchant page: the merchant's slots in shop mode, the bag and the description panel.
class ItemShop : public Page {
public:
    using Page::Page;
    void show() override {
        if (menu_.shopSlot) menu_.shopSlot->show(*this, true);
        if (menu_.itemSlot) menu_.itemSlot->show(*this);
        if (menu_.descriptionPanel) menu_.descriptionPanel->show(*this);
        isVisible = true;
    }
    // Hides what show brought in, including the bag and the description panel, which the Item page
    // uses too.
    void hide() override {
        if (menu_.shopSlot) menu_.shopSlot->hide();
        if (menu_.itemSlot) menu_.itemSlot->hide();
        if (menu_.descriptionPanel) menu_.descriptionPanel->hide();
        isVisible = false;
    }
    nlohmann::json probe() const override { return {{"visible", isVisible}}; }
};

} // namespace

// Names must match exactly. One that is not listed becomes a TitlePage, so the result is never
// null. The page is only constructed here; the caller still has to run initialize.
std::shared_ptr<Page> makePage(PauseMenu& menu, const std::string& name) {
    if (name == "Item") return std::make_shared<Item>(menu, name);
    if (name == "ItemShop") return std::make_shared<ItemShop>(menu, name);
    if (name == "Equip") return std::make_shared<Equip>(menu, name);
    if (name == "Skill") return std::make_shared<Skill>(menu, name);
    if (name == "Status") return std::make_shared<Status>(menu, name);
    if (name == "Djinn") return std::make_shared<Djinn>(menu, name);
    if (name == "Book") return std::make_shared<Book>(menu, name);
    if (name == "Quest") return std::make_shared<Quest>(menu, name);
    if (name == "System") return std::make_shared<System>(menu, name);
    if (name == "SpecialShop") return std::make_shared<SpecialShop>(menu, name);
    return std::make_shared<TitlePage>(menu, name);
}

// Each control is stored in the menu before its initialize runs, so that call can reach the
// control itself and the ones made before it, but not those that follow: the bag's initialize runs
// before this function has made the other three.
void makeSharedControls(PauseMenu& menu) {
    menu.itemSlot = std::make_shared<ItemSlot>(menu);
    menu.itemSlot->initialize();
    menu.quickSlot = std::make_shared<QuickSlot>(menu);
    menu.quickSlot->initialize();
    menu.descriptionPanel = std::make_shared<DescriptionPanel>(menu);
    menu.descriptionPanel->initialize();
    menu.shopSlot = std::make_shared<ShopSlot>(menu);
    menu.shopSlot->initialize();
}

void resizeSharedControls(PauseMenu& menu) {
    if (menu.descriptionPanel) menu.descriptionPanel->resize();
}

void fillShop(PauseMenu& menu, const nlohmann::json& shopData) {
    if (!menu.shopSlot) return;
    // Shop data that is null, not an object or without "items" becomes an empty array, so update
    // still runs and gets an empty list of goods.
    nlohmann::json items = shopData.is_object() && shopData.contains("items") ? shopData["items"] : nlohmann::json::array();
    menu.shopSlot->update(items);
}

void hideDragImages(PauseMenu& menu) {
    if (menu.shopSlot) menu.shopSlot->hideMovedSlot();
}

// Only the bag and the quick slots write to the save; the merchant's slots and the description
// panel add nothing. loadSharedControls reads the same two back, so a control added to one
// function belongs in the other as well.
void saveSharedControls(const PauseMenu& menu, nlohmann::ordered_json& savedHUD) {
    if (menu.itemSlot) menu.itemSlot->save(savedHUD);
    if (menu.quickSlot) menu.quickSlot->save(savedHUD);
}

void loadSharedControls(PauseMenu& menu, const nlohmann::ordered_json& loadedHUD) {
    if (menu.itemSlot) menu.itemSlot->load(loadedHUD);
    if (menu.quickSlot) menu.quickSlot->load(loadedHUD);
    // The Djinn page is asked for by name and type, and the step is skipped when the menu yields
    // no such page.
    if (auto* d = menu.pageAs<Djinn>("Djinn")) d->clearImg();
}

// A control's probe is built only if the control exists and its key is wanted, so a narrow request
// does not pay for the others.
void probeSharedControls(const PauseMenu& menu, nlohmann::json& out, const platform::ProbeKeys& want) {
    if (menu.itemSlot && want.wants("itemSlot")) out["itemSlot"] = menu.itemSlot->probe();
    if (menu.quickSlot && want.wants("quickSlot")) out["quickSlot"] = menu.quickSlot->probe();
    if (menu.descriptionPanel && want.wants("descriptionPanel")) out["descriptionPanel"] = menu.descriptionPanel->probe();
    if (menu.shopSlot && want.wants("shopSlot")) out["shopSlot"] = menu.shopSlot->probe();
}

void TitlePage::initialize() {
    const auto& d = Text::D();
    const std::string word = pageName == "SpecialShop" ? "special-shop" : pageName;
    title_ = platform::newText(this, d.words(word), Screen::width() / 2, Screen::height() / 2,
                               Tools::Utils::getFontName("HermeneusOne-Regular"), 24);
    title_->name = "title";
    isVisible = false;
}

// title_ is null until initialize has run; until then the title is reported as an empty string.
nlohmann::json TitlePage::probe() const { return {{"visible", isVisible}, {"title", title_ ? title_->text : ""}}; }

} // namespace Script::Game::HUDParts::PauseMenus
