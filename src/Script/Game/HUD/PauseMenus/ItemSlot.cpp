/*
 * Runs the bag of the pause menu: a grid of cells showing one page of the item manager's entries,
 * with page tabs, a bin and sorters. The cells only display the page in currentIndex, so the same
 * cell object stands for a different entry after a page change. A drag lives in slotTouch, which
 * remembers the page it began on and goes back there before it deletes, uses, assigns or equips
 * the cell's item. Deletions and sales are completed later, in pop-up callbacks. initialize builds
 * the parts that the other methods rely on; show attaches the touch handlers and hide takes them
 * off.
 */
#include "Script/Game/HUD/PauseMenus/ItemSlot.h"

#include <cmath>

#include "Script/Game/Field.h"
#include "Script/Game/Creatures/Players/DjinnHandler.h"
#include "Script/Game/Creatures/Players/CollisionHandler.h"
#include "Script/Game/Creatures/Players/SkillHandler.h"
#include "Script/Game/Creatures/Players/Stats.h"
#include "Script/Game/HUD.h"
#include "Script/Game/HUD/PauseMenu.h"
#include "Script/Game/HUD/PauseMenus/DescriptionPanel.h"
#include "Script/Game/HUD/PauseMenus/Equip.h"
#include "Script/Game/HUD/PauseMenus/QuickSlot.h"
#include "Script/Game/HUD/PauseMenus/ShopSlot.h"
#include "Script/Game/HUD/PopUp.h"
#include "Script/Game/HUD/Screen.h"
#include "Script/Game/HUD/UIAtlas.h"
#include "Script/Scene.h"
#include "Script/Tools/Utils.h"
#include "Text/Dictionary.h"
#include "Text/ItemList.h"
#include "platform/Log.h"
#include "platform/Runtime.h"

namespace Script::Game::HUDParts::PauseMenus {

using json = nlohmann::json;
using Fields::SlotRef;
using Fields::SlotRecord;
namespace Utils = Tools::Utils;

namespace {
} // namespace

ItemSlot::ItemSlot(PauseMenu& menu) : menu_(menu) { name = "itemSlot"; }

// Null while there is no field, so callers test the result before they touch an entry.
Fields::ItemManager* ItemSlot::items() const { return scene.Field ? scene.Field->ItemManager.get() : nullptr; }

// Rounds the capacity up to whole pages: a capacity of SLOTS gives 1 and SLOTS + 1 gives 2 before
// the clamp. The clamp keeps the result from INITIAL_TABS_AMOUNT to PAGES, so it can index the
// tabs. Without an item manager the minimum capacity counts.
int ItemSlot::unlockedTabs() const {
    auto* im = items();
    const int cap = im ? im->capacity : Fields::ItemManager::MIN_CAPACITY;
    return std::clamp((cap + SLOTS - 1) / SLOTS, INITIAL_TABS_AMOUNT, PAGES);
}

// Builds the display tree around the centre of the box, so positions run from -side / 2 to side /
// 2 with y growing downwards. Handlers are not attached here but in show.
void ItemSlot::initialize() {
    const auto& sheet = *menu_.root().sheet;
    const double side = 4 * CELL;
    // The box: two mirrored halves.
    for (int k = 0; k < 2; ++k) {
        // The picture is half the box: the first copy sits left of the centre, the second is
        // flipped by xScale -1 and sits right of it.
        auto half = menu_.root().sheet2->newImage(this, "item-slot-bg");
        half->xScale = k == 0 ? 1 : -1;
        half->x = (k == 0 ? -1 : 1) * half->width() / 2;
    }
    box = platform::newRect(this, 0, 0, side, side);
    box->isVisible = false;
    for (int i = 0; i < SLOTS; ++i) {
        auto s = std::make_shared<BagSlot>();
        s->index = i + 1;
        s->name = "bagSlot" + std::to_string(i + 1);
        // Cells run left to right, then down, four to a row. For i = 5 the column is 1 and the row
        // is 1, which puts the centre at -CELL / 2 on both axes. The index stored in the cell
        // counts from 1, the array from 0.
        s->x = -side / 2 + CELL / 2 + (i % 4) * CELL;
        s->y = -side / 2 + CELL / 2 + (i / 4) * CELL;
        insert(s);
        slots[static_cast<size_t>(i)] = s;
    }
    bin = platform::newGroup(this);
    bin->name = "bin";
    sheet.newImage(bin.get(), "bin");
    // Column 3, row 3 of the same grid: the bin takes the place of the last cell at the lower
    // right.
    bin->x = -side / 2 + CELL / 2 + 3 * CELL;
    bin->y = -side / 2 + CELL / 2 + 3 * CELL;
    for (int t = 0; t < PAGES; ++t) {
        auto g = platform::newGroup(this);
        g->name = "bagTab" + std::to_string(t + 1);
        auto a = sheet.newImage(g.get(), "item-slot-active");
        a->name = "active";
        auto i = sheet.newImage(g.get(), "item-slot-idle");
        i->name = "idle";
        // Tabs stand just outside the right edge, 34 apart: the third one lies at -side / 2 + 86.
        g->x = side / 2 + 9;
        g->y = -side / 2 + 18 + t * 34;
        tabs[static_cast<size_t>(t)] = g;
    }
    // Makes an invisible strip that is never drawn or touched itself; hoverPage only compares the
    // pointer with its bounds.
    auto strip = [&](double cy, double hShare) {
        auto r = platform::newRect(this, 0, cy, 0.8 * side, hShare * side);
        r->isVisible = false;
        return r;
    };
    tabDown = strip(95, 0.15);
    tabUp = strip(-85, 0.15);
    dragArea = strip(5, 0.8);
    plusTab = platform::newGroup(this);
    plusTab->name = "plusTab";
    sheet.newImage(plusTab.get(), "zh. bag-plus/bag-plus-tab")->name = "idle";
    auto pa = sheet.newImage(plusTab.get(), "zh. bag-plus/bag-plus-tab-active");
    pa->name = "active";
    pa->isVisible = false;
    const char* names[] = {"type", "rare", "new"};
    const char* words[] = {"Type", "Rare", "New"};
    for (int k = 0; k < 3; ++k) {
        auto g = platform::newGroup(this);
        g->name = std::string("sorter-") + names[k];
        sheet.newImage(g.get(), "item-sorter")->name = "idle";
        auto act = sheet.newImage(g.get(), "item-sorter-active");
        act->name = "active";
        act->isVisible = false;
        auto arrow = sheet.newImage(g.get(), "item-arrow");
        arrow->name = "arrow";
        arrow->x = 14;
        arrow->yScale = -1; // flipped: ascending
        auto label = platform::newText(g.get(), Text::D().words(words[k]), -3, 0, Tools::Utils::getFontName("Humanist521BT-Bold"), 9);
        label->name = "label";
        g->x = -side / 2 + 22 + k * 48;
        g->y = -side / 2 - 12;
        sorters[names[k]] = g;
        // Mode 0 sorts ascending, 1 descending. Each sorter gets its entry here, which probe
        // depends on, as it reads the map with at().
        sorterMode[names[k]] = 0;
    }
    // The picture that follows the finger has no parent yet; slotTouch inserts it into the menu
    // when a drag starts, because it must be able to leave the bag.
    movedSlot = platform::newGroup(nullptr);
    movedSlot->name = "bagDragImage";
    movedSlot->isVisible = false;
    currentIndex = 1;
    // Locked tabs also show their idle picture at this point; refreshPlusTab hides it later.
    for (size_t t = 0; t < tabs.size(); ++t)
        for (auto& c : tabs[t]->children()) c->isVisible = c->name == (t == 0 ? "active" : "idle");
    x = 0.7 * Screen::width();
    y = 0.49 * Screen::height();
    isVisible = false;
}

// ---- pages

void ItemSlot::clear() {
    for (auto& s : slots) s->clear();
}

// Shows a page without changing currentIndex. The cells are emptied first, so those beyond
// MAX_SLOT, or the whole grid when there is no item manager, stay blank instead of keeping the
// previous page's items.
void ItemSlot::fill(int page) {
    clear();
    auto* im = items();
    if (!im) return;
    // Entries count from 1 through all pages. The first entry of page 2 is SLOTS + 1, and (e - 1)
    // % SLOTS brings it back to array position 0.
    const int first = getItemIndex(1, page);
    for (int e = first; e <= std::min(first + SLOTS - 1, Fields::ItemManager::MAX_SLOT); ++e)
        slots[static_cast<size_t>((e - 1) % SLOTS)]->fill(im->slot(e));
    for (auto& s : slots) {
        // The cooldown has to be set again on each fill, since the cell may have shown another
        // item before; an empty cell gets none.
        s->setCooldown(s->live() ? im->getCooldown(s->item->name, false) : std::nullopt);
        // The described cell looks selected on its own page only.
        const bool lit = activeIndex && *activeIndex == page && s->index == activeCell_ && menu_.descriptionPanel &&
                         menu_.descriptionPanel->currentSlot;
        if (s->isActive() != lit) s->setActive(lit);
    }
}

// Changes the page and refills the cells. Asking for the current page does nothing, so a caller
// that needs a forced refill sets currentIndex to 0 first. Only the range 1 to PAGES is checked
// here; whether the page is unlocked is for the caller to test.
void ItemSlot::moveTab(int page) {
    if (page == currentIndex || page < 1 || page > PAGES) return;
    for (size_t t = 0; t < tabs.size(); ++t) {
        const int n = static_cast<int>(t) + 1;
        const bool unlocked = n <= unlockedTabs();
        for (auto& c : tabs[t]->children()) {
            if (c->name == "active") c->isVisible = n == page;
            if (c->name == "idle") c->isVisible = n != page && unlocked;
        }
    }
    currentIndex = page;
    fill(page);
}

// Raises the capacity through the item manager; the page count follows from it, as unlockedTabs
// derives it anew each time. At PAGES nothing more is added.
void ItemSlot::unlockTab() {
    auto* im = items();
    if (!im || unlockedTabs() >= PAGES) return;
    im->addSlot();
    refreshPlusTab();
}

void ItemSlot::refreshPlusTab() {
    const int unlocked = unlockedTabs();
    plusTab->isVisible = unlocked < PAGES;
    // The count of unlocked pages is also the array position of the first locked tab: with 2
    // unlocked, tabs[2] is the third tab, and the plus tab takes its place. At PAGES that position
    // would lie past the end, hence the test.
    if (unlocked < PAGES) plusTab->y = tabs[static_cast<size_t>(unlocked)]->y, plusTab->x = tabs[0]->x;
    for (size_t t = 0; t < tabs.size(); ++t) {
        const int n = static_cast<int>(t) + 1;
        for (auto& c : tabs[t]->children()) {
            if (c->name == "active") c->isVisible = n == currentIndex;
            if (c->name == "idle") c->isVisible = n != currentIndex && n <= unlocked;
        }
    }
    // A refusal from the special shop only greys the plus tab; it stays visible and still takes
    // touches.
    const bool grey = PauseMenu::specialShopRefusal().has_value();
    for (auto& c : plusTab->children()) c->filter = grey ? "grayscale" : "";
}

// ---- showing

void ItemSlot::show(platform::Group& parent) {
    // A stale page past the capacity is never shown.
    if (currentIndex > unlockedTabs()) {
        // Page 0 does not exist, so moveTab cannot mistake page 1 for the current page and return
        // early.
        currentIndex = 0;
        moveTab(1);
    }
    // Refilled even when the page is unchanged, since the bag may have changed while it was
    // hidden.
    fill(currentIndex);
    isVisible = true;
    parent.insert(shared_from_this());
    listening_ = true;
    for (auto& s : slots) {
        // The handlers keep a plain pointer to the cell; the slots array holds the cell itself,
        // and hide removes the handlers.
        auto* raw = s.get();
        s->testHit->onTouch = [this, raw](platform::TouchEvent& e) {
            slotTouch(*raw, e);
            return true;
        };
        s->testHit->onTap = [this, raw](platform::TapEvent& e) {
            slotTap(*raw, e);
            return true;
        };
    }
    // Opens with the first live cell of the page described and highlighted. A page without one
    // clears the description instead of leaving that of an earlier item.
    SlotRef first;
    BagSlot* firstSlot = nullptr;
    for (auto& s : slots)
        if (s->live()) {
            first = s->item;
            firstSlot = s.get();
            break;
        }
    if (first) showDescription(first, firstSlot, std::nullopt, "items");
    else showDescription(nullptr, nullptr, std::nullopt, "items");
    for (size_t t = 0; t < tabs.size(); ++t) {
        const int n = static_cast<int>(t) + 1;
        tabs[t]->onTouch = [this, n](platform::TouchEvent& e) {
            if (e.phase == "began") {
                // The focus keeps the touch on this tab even when the finger slides off, so the
                // release is seen here and tabFocus_ can be cleared.
                platform::runtime().setFocus(tabs[static_cast<size_t>(n - 1)], e.id);
                tabFocus_ = e.id;
            } else if (tabFocus_ && *tabFocus_ == e.id && (e.phase == "ended" || e.phase == "cancelled")) {
                platform::runtime().setFocus(nullptr, e.id);
                tabFocus_.reset();
                // The unlocked state is tested on release, because a locked tab has a handler too.
                // Sliding off the tab before release cancels the change.
                if (e.phase == "ended" && n <= unlockedTabs() && tabs[static_cast<size_t>(n - 1)]->contentBounds().contains({e.x, e.y})) {
                    moveTab(n);
                    menu_.playSound("button-click");
                }
            }
            return true;
        };
    }
    refreshPlusTab();
    plusTab->onTouch = [this](platform::TouchEvent& e) {
        if (!plusTab->isVisible) return false;
        if (e.phase == "began") {
            platform::runtime().setFocus(plusTab, e.id);
            plusFocus_ = e.id;
            // Pressed shows the active picture alone; the release or cancel below puts the idle
            // one back, whether or not the shop opens.
            for (auto& c : plusTab->children()) c->isVisible = c->name == "active";
        } else if (plusFocus_ && *plusFocus_ == e.id && (e.phase == "ended" || e.phase == "cancelled")) {
            platform::runtime().setFocus(nullptr, e.id);
            plusFocus_.reset();
            for (auto& c : plusTab->children()) c->isVisible = c->name == "idle";
            if (e.phase == "ended" && plusTab->contentBounds().contains({e.x, e.y})) menu_.openSpecialShopOn("Upgrade", "unlock-bag");
        }
        return true;
    };
    for (auto& [n, g] : sorters) {
        const std::string nm = n;
        g->onTouch = [this, nm](platform::TouchEvent& e) {
            sorterTouch(nm, e);
            return true;
        };
        for (auto& c : g->children()) {
            // The chosen sorter outlives hide, so its lit picture is brought back here.
            if (c->name == "active") c->isVisible = currentSorter && *currentSorter == nm;
            if (c->name == "idle") c->isVisible = !(currentSorter && *currentSorter == nm);
        }
    }
}

// May be called in the middle of a drag. Once the handlers are gone no release can reach
// slotTouch, so the focus, the hidden item picture and the drag marks are all undone here; a
// leftover touchId would make the cell refuse its next touch.
void ItemSlot::hide() {
    isVisible = false;
    movedSlot->isVisible = false;
    movedSlot->removeAll();
    for (auto& s : slots) {
        if (s->touchId) platform::runtime().setFocus(nullptr, *s->touchId);
        s->itemPic->isVisible = true;
        s->isFocused.reset();
        s->touchId.reset();
        s->flag = false;
        s->testHit->onTouch = nullptr;
        s->testHit->onTap = nullptr;
    }
    for (auto& t : tabs) t->onTouch = nullptr;
    plusTab->onTouch = nullptr;
    for (auto& [n, g] : sorters) g->onTouch = nullptr;
    listening_ = false;
}

// ---- the description update

void ItemSlot::showDescription(const SlotRef& item, SlotView* slot, std::optional<int> activeIdx, const std::string& origin) {
    auto* panel = menu_.descriptionPanel.get();
    auto* equip = menu_.pageAs<Equip>("Equip");
    const bool onEquip = menu_.currentTab == "Equip";
    const bool isBagSlot = dynamic_cast<BagSlot*>(slot) != nullptr;
    // Only a bag cell is remembered for the highlight, with its page, so that fill can light it
    // again when that page returns. For other slots the page is cleared and the cell set to 0,
    // which matches none, as cells count from 1.
    activeIndex = isBagSlot ? std::optional<int>(activeIdx.value_or(currentIndex)) : std::nullopt;
    activeCell_ = isBagSlot ? slot->index : 0;
    const auto* row = item && !item->isEmpty() ? itemRowOf(item->name) : nullptr;
    if (!row) {
        if (panel) panel->update();
        if (onEquip && equip) equip->updateStats();
        if (menu_.shopSlot) menu_.shopSlot->showPrice(nullptr, false);
        return;
    }
    std::map<std::string, double> change;
    // Only equipment yields stat changes; for other items the map stays empty and the effect text
    // is built without a comparison.
    if (row->isEquipment() && equip) change = equip->statChange(slot, row->type, row->effects());
    auto light = highlightOf(slot);
    if (panel) panel->update(row->displayName, row->description, row->getEffectDesc(change, origin), light);
    if (onEquip && equip) {
        if (row->isEquipment()) equip->updateStats(slot, row->type, row->effects());
        else equip->updateStats();
    }
    // The flag is false only for an item that comes from the shop's own stock; items from the bag,
    // the equipment or elsewhere pass true.
    if (menu_.shopSlot) menu_.shopSlot->showPrice(item, origin != "shop");
}

// Updates only the cells on display. Items on other pages get their cooldown from fill when their
// page is opened.
void ItemSlot::setCooldownItems(const std::string& itemId) {
    auto* im = items();
    if (!im) return;
    for (auto& s : slots)
        if (s->live() && s->item->name == itemId) s->setCooldown(im->getCooldown(itemId, false));
}

// ---- the save record

void ItemSlot::save(nlohmann::ordered_json& savedHUD) const { savedHUD["unlockedTabs"] = unlockedTabs(); }

void ItemSlot::load(const nlohmann::ordered_json& loadedHUD) {
    // The page count follows the bag's capacity; a stored count that disagrees is only told.
    if (loadedHUD.is_object() && loadedHUD.contains("unlockedTabs") && loadedHUD["unlockedTabs"].is_number() &&
        loadedHUD["unlockedTabs"].get<double>() != unlockedTabs())
        platform::log().info("Bag: the saved page count " + loadedHUD["unlockedTabs"].dump() +
                             " disagrees with the bag's capacity; " + std::to_string(unlockedTabs()) + " pages are open");
    // Forces the refill, since page 1 may already be the current one while the loaded bag holds
    // other items.
    currentIndex = 0;
    moveTab(1);
    refreshPlusTab();
}

// ---- hover paging

void ItemSlot::hoverPage(double px, double py, bool carriesItem, bool overTabs, bool flipsClearMovable) {
    if (!visibleInTree()) return;
    if (carriesItem && overTabs)
        for (size_t t = 0; t < tabs.size(); ++t) {
            const int n = static_cast<int>(t) + 1;
            if (n <= unlockedTabs() && tabs[t]->contentBounds().contains({px, py})) {
                moveTab(n);
                break;
            }
        }
    // The strips are tested before the middle area, so where they overlap the page step wins.
    if (tabDown->contentBounds().contains({px, py})) {
        if (currentIndex < unlockedTabs() && !touched && movable) {
            moveTab(currentIndex + 1);
            touched = true;
            if (flipsClearMovable) movable = false;
        }
    } else if (tabUp->contentBounds().contains({px, py})) {
        if (currentIndex > 1 && !touched && movable) {
            moveTab(currentIndex - 1);
            touched = true;
            if (flipsClearMovable) movable = false;
        }
    } else if (dragArea->contentBounds().contains({px, py})) {
        // The only place that sets movable again; leaving a strip in another direction clears just
        // `touched`.
        movable = true;
        touched = false;
    } else {
        touched = false;
    }
}

// Finds the cell by position alone, on whatever page is shown, and may return an empty one:
// dropping an item on a free cell is a valid move.
BagSlot* ItemSlot::slotAt(double px, double py) const {
    for (auto& s : slots)
        if (s->testHit->contentBounds().contains({px, py})) return s.get();
    return nullptr;
}

bool ItemSlot::overBin(double px, double py) const { return bin->contentBounds().contains({px, py}); }

// ---- touches on a slot

void ItemSlot::slotTouch(BagSlot& slot, platform::TouchEvent& e) {
    if (e.phase == "began") {
        // A second finger on a cell that is already held is ignored, so it cannot overwrite the
        // first finger's drag.
        if (slot.touchId) return;
        platform::runtime().setFocus(slot.testHit, e.id);
        slot.touchId = e.id;
        slot.isFocused = currentIndex;
        slot.flag = slot.live() != nullptr;
        showDescription(slot.live(), &slot, std::nullopt, "items");
        if (slot.flag) {
            // The cell looks empty while a copy of its picture travels with the finger; the record
            // itself does not move until the drop.
            slot.itemPic->isVisible = false;
            movedSlot->removeAll();
            movedSlot->insert(slot.copyPicture());
            menu_.insert(movedSlot);
            movedSlot->x = e.x;
            movedSlot->y = e.y;
            movedSlot->isVisible = true;
        }
        // Kept apart from isFocused because sellItem reads it to find the page the item came from.
        itemIndex = currentIndex;
        return;
    }
    if (!slot.touchId || *slot.touchId != e.id) return;
    const int origin = slot.isFocused.value_or(currentIndex);
    if (e.phase == "moved") {
        movedSlot->x = e.x;
        movedSlot->y = e.y;
        // Paging also works when the press began on an empty cell. Such a drag carries nothing, so
        // the return to the page of origin further down is skipped and the bag stays on the page
        // reached.
        hoverPage(e.x, e.y, slot.flag, true, true);
        // The picture is hidden only while the page of origin is shown. After a flip the same cell
        // displays another page's item, which must be visible.
        slot.itemPic->isVisible = !(slot.flag && origin == currentIndex);
        return;
    }
    platform::runtime().setFocus(nullptr, e.id);
    // Runs last on a normal release, since it clears the flag and the origin that the drop code
    // still reads.
    auto endDrag = [&] {
        movedSlot->isVisible = false;
        movedSlot->removeAll();
        slot.itemPic->isVisible = true;
        slot.isFocused.reset();
        slot.touchId.reset();
        slot.flag = false;
    };
    if (e.phase == "cancelled") {
        endDrag();
        return;
    }
    bool handled = false;
    auto* qs = menu_.quickSlot.get();
    const bool ringShown = qs && qs->visibleInTree();
    // The first place under the finger wins, in this order: bin, another cell, the use area, a
    // quick slot, an equipment slot. The shop's stock is tried only if none of them took the item.
    if (slot.flag) {
        BagSlot* target = nullptr;
        if (overBin(e.x, e.y)) {
            // The flips may have left another page in the cells. Going back first makes slot.item
            // the dragged record again; without it the action would hit the entry that shares the
            // cell on the page shown.
            moveTab(origin);
            deleteItem(slot.index, origin);
            menu_.playSound("item");
            // The same cell on another page is a different entry, so it counts as a target. Here
            // the page is not turned back: the target index belongs to the page shown, and the
            // origin page is passed along.
            handled = true;
        } else if ((target = slotAt(e.x, e.y)) && (target != &slot || origin != currentIndex)) {
            mergeOrSwapItem(slot.index, target->index, origin);
            menu_.playSound("item");
            handled = true;
        } else if (ringShown && qs->overUse(e.x, e.y)) {
            moveTab(origin);
            // Holds the record through the use, so that its name is still at hand for the message.
            auto record = slot.item;
            const bool used = useItem(slot, true);
            if (used && slot.live()) afterUse(record, false);
            handled = true;
        } else if (int q = ringShown ? qs->slotIndexAt(e.x, e.y) : 0; q > 0) {
            moveTab(origin);
            assignQuickSlot(slot.index, q);
            menu_.playSound("item");
            handled = true;
        } else if (auto* equip = menu_.currentTab == "Equip" ? menu_.pageAs<Equip>("Equip") : nullptr) {
            if (auto* es = equip->slotAt(e.x, e.y)) {
                moveTab(origin);
                equipItem(*es, es->kind, es->tag, slot);
                menu_.playSound("equip");
                handled = true;
            }
        }
        if (!handled && menu_.currentTab == "ItemShop" && menu_.shopSlot && menu_.shopSlot->isShop &&
            menu_.shopSlot->overStock(e.x, e.y, menu_.descriptionPanel ? DescriptionPanel::HEIGHT : 0)) {
            sellItem(slot);
            menu_.playSound("item");
            handled = true;
        }
    }
    if (ringShown) qs->syncQuickSlotToSkill();
    // A drop that nothing took sends the item home: the page it came from is shown again.
    if (slot.flag && !handled && origin != currentIndex) {
        moveTab(origin);
        menu_.playSound("item");
    }
    // A drop may have changed the order or content of the bag, so no sorter stays marked as
    // applied.
    if (handled) clearSorter();
    endDrag();
}

// Shows the item's own text for a finished use, or the general one with its name if it has none.
void ItemSlot::afterUse(const SlotRef& record, bool) {
    const auto* row = record ? itemRowOf(record->name) : nullptr;
    if (!row) return;
    std::string text = !row->afterUseString.empty() ? row->afterUseString : Text::D().longOf("ItemSlot10", row->displayName);
    menu_.showInfo(text);
}

// A double tap acts by context: in the shop it offers the item for sale, and with the quick-slot
// ring or the equipment page open it uses or equips it. Anything else gets an info text. Single
// taps and third taps in a row are ignored.
void ItemSlot::slotTap(BagSlot& slot, platform::TapEvent& e) {
    if (e.numTaps != 2 || !slot.live()) return;
    auto* im = items();
    if (!im) return;
    const std::string behaviour = im->is(*slot.item);
    const bool ringShown = menu_.quickSlot && menu_.quickSlot->visibleInTree();
    if (menu_.currentTab == "ItemShop" && menu_.shopSlot && menu_.shopSlot->isShop) {
        sellItem(slot);
        menu_.playSound("item");
    } else if (behaviour == "usable" && (ringShown || menu_.currentTab == "Equip")) {
        auto record = slot.item;
        if (useItem(slot, true)) afterUse(record, true);
        menu_.moveTab("Item");
    } else if (behaviour == "equipment" && (ringShown || menu_.currentTab == "Equip")) {
        menu_.playSound("equip");
        auto* equip = menu_.pageAs<Equip>("Equip");
        const auto* row = itemRowOf(slot.item->name);
        if (equip && row) {
            // For a ring, ringFor picks the slot; other types are used directly as the tag of
            // their slot.
            EquipSlot* target = row->type == "ring" ? equip->ringFor() : equip->slotByTag(row->type);
            if (target) equipItem(*target, target->kind, target->tag, slot);
        }
        menu_.moveTab("Equip");
    } else {
        menu_.showInfo(Text::D().longText("ItemSlot11"));
    }
}

// ---- sorters

void ItemSlot::sorterTouch(const std::string& n, platform::TouchEvent& e) {
    auto& f = sorterFocus_[n];
    if (e.phase == "began") {
        platform::runtime().setFocus(sorters[n], e.id);
        f = e.id;
        return;
    }
    if (!f || *f != e.id || e.phase == "moved") return;
    platform::runtime().setFocus(nullptr, e.id);
    f.reset();
    if (e.phase != "ended" || !sorters[n]->contentBounds().contains({e.x, e.y})) return;
    // Must come before clearSorter, which forgets which sorter was lit.
    if (currentSorter && *currentSorter == n) sorterMode[n] = 1 - sorterMode[n];
    clearSorter();
    currentSorter = n;
    for (auto& c : sorters[n]->children()) {
        if (c->name == "active") c->isVisible = true;
        if (c->name == "idle") c->isVisible = false;
    }
    sort(n);
    menu_.playSound("button-click");
}

void ItemSlot::sort(const std::string& n) {
    for (auto& c : sorters[n]->children())
        if (c->name == "arrow") c->yScale = sorterMode[n] == 0 ? -1 : 1;
    auto* im = items();
    if (!im) return;
    im->sortBy(n, sorterMode[n] == 0);
    // Sorting rearranges the entries behind the cells, so page 1 is refilled even if it was
    // already open, and its first item is then described.
    currentIndex = 0;
    moveTab(1);
    showDescription(im->slot(1), slots[0].get(), 1, "items");
}

// Takes away the mark only. The order of the bag and the sorter's mode stay as they are.
void ItemSlot::clearSorter() {
    if (currentSorter)
        for (auto& c : sorters[*currentSorter]->children()) {
            if (c->name == "active") c->isVisible = false;
            if (c->name == "idle") c->isVisible = true;
        }
    currentSorter.reset();
}

// ---- actions

void ItemSlot::deleteItem(int slotIndex, int page) {
    auto* im = items();
    if (!im) return;
    // The entry is fixed now, because the answer arrives later: page 2, cell 3 is SLOTS + 3.
    const int entry = (page - 1) * SLOTS + slotIndex;
    auto record = im->slot(entry);
    if (!record || record->isEmpty()) return;
    auto* qm = scene.Field && scene.Field->QuestManager ? scene.Field->QuestManager.get() : nullptr;
    if (qm && qm->isActiveQuestItem(record->name)) return menu_.showInfo(Text::D().longText("ItemSlot1"));
    if (im->is(*record) == "collectible") return menu_.showInfo(Text::D().longText("ItemSlot2"));
    const std::string dn = itemDisplayName(record->name);
    auto cell = slots[static_cast<size_t>(slotIndex - 1)];
    // Shared by both pop-ups. It holds the cell by shared pointer, so the cell still exists when
    // the answer comes.
    auto emptyIt = [this, im, entry, cell] {
        im->deleteItem(entry);
        cell->clear();
        if (menu_.descriptionPanel) menu_.descriptionPanel->update();
    };
    if (record->num > 1) {
        menu_.root().PopUp->showSlider(Text::D().longOf("ItemSlot3", dn), 0, static_cast<int>(record->num),
                                       [record, cell, emptyIt](int v) {
                                           Utils::checkSignal(PopUp::SLIDER);
                                           // With 5 in the stack, 0 changes nothing, 2 leaves 3,
                                           // and 5 removes the whole entry rather than leaving a
                                           // stack of zero.
                                           if (v <= 0) return;
                                           if (v >= record->num) return emptyIt();
                                           record->num -= v;
                                           cell->fill(record);
                                       },
                                       "cancel", 0);
    } else {
        menu_.root().PopUp->showConfirmation(Text::D().longOf("ItemSlot4", dn), [emptyIt](const std::string& id) {
            Utils::checkSignal(PopUp::CONFIRMATION);
            if (id == "yes") emptyIt();
        }, 0, "cancel");
    }
}

// Returns whether the item was used. The cell is filled again with the same record so that it
// shows what the use left of it.
bool ItemSlot::useItem(BagSlot& slot, bool immediate) {
    auto* im = items();
    if (!im || !slot.item) return false;
    auto record = slot.item;
    const bool used = im->useItem(*record, immediate);
    if (used) slot.fill(record);
    return used;
}

// Works on the page shown, as the entry is taken from the cell index alone; the caller therefore
// returns to the drag's page first.
void ItemSlot::assignQuickSlot(int slotIndex, int quickIndex) {
    auto* im = items();
    auto* qs = menu_.quickSlot.get();
    if (!im || !qs) return;
    const int entry = getItemIndex(slotIndex);
    auto record = im->assignQuickSlot(entry);
    if (!record) return;
    auto back = qs->updateSlot(quickIndex, record);
    auto cell = slots[static_cast<size_t>(slotIndex - 1)];
    // An item pushed out of the quick slot takes the bag entry of the new one, so the two change
    // places. A skill does not belong in the bag, so the cell is emptied instead. Entries count
    // from 1 and the items array from 0.
    if (back && !back->isSkill) {
        im->items[static_cast<size_t>(entry - 1)] = back;
        cell->fill(back);
    } else {
        cell->clear();
    }
    qs->showDescription(record, quickIndex);
}

void ItemSlot::equipItem(SlotView& equipSlot, const std::string& equipName, const std::string& equipTag, BagSlot& slot) {
    auto* im = items();
    auto* equip = menu_.pageAs<Equip>("Equip");
    if (!im || !equip) return;
    const int entry = getItemIndex(slot.index);
    // The piece worn so far is handed to the item manager along with the new one. A null result
    // means nothing was put on, and the page is left as it was.
    auto worn = equipSlot.live();
    auto on = im->equipItem(equipName, entry, equipTag, worn);
    if (!on) return;
    equip->sync();
    // Reads the entry afresh, because it may hold something else after the change.
    slot.fill(im->slot(entry));
    showDescription(on, equip->slotByTag(equipTag), std::nullopt, "equipItems");
}

// The type's share of the buying price, rounded down but at least 1. With a share of 0.25, a price
// of 25 gives 6, and a price of 3 gives 0 and so 1. An item without a row also sells for 1.
long long ItemSlot::sellPrice(const std::string& itemId) {
    const auto* row = itemRowOf(itemId);
    if (!row) return 1;
    const double f = Fields::ItemType::of(row->type).sellFraction;
    return std::max(1LL, static_cast<long long>(std::floor(row->buyPrice.value_or(0) * f)));
}

// How many units the purse can still pay for. With room for 100 gold, a unit price of 30 and 5
// items, 100 / 30 allows 3. A unit price of 0 or less skips the division and allows the full
// count.
long long ItemSlot::sellableUnits(long long unit, long long count) {
    long long gold = scene.Field && scene.Field->ItemManager ? scene.Field->ItemManager->getGold() : 0;
    const long long room = std::max(0LL, Fields::ItemManager::MAX_GOLD - gold);
    return unit > 0 ? std::min(count, room / unit) : count;
}

// Checks the sale and asks for the amount; finishSale then asks for the confirmation and carries
// it out.
void ItemSlot::sellItem(BagSlot& slot) {
    auto* im = items();
    if (!im || !slot.live()) return;
    const int shownBefore = currentIndex;
    // Back to the page where the touch began, so that slot.item is the item meant. The page shown
    // before is handed on and restored after the answer.
    moveTab(itemIndex.value_or(1));
    auto record = slot.item;
    auto* qm = scene.Field && scene.Field->QuestManager ? scene.Field->QuestManager.get() : nullptr;
    if (qm && qm->isActiveQuestItem(record->name)) return menu_.showInfo(Text::D().longText("ItemSlot7"));
    if (im->is(*record) == "collectible") return menu_.showInfo(Text::D().longText("ItemSlot8"));
    const long long unit = sellPrice(record->name);
    const long long count = static_cast<long long>(record->num);
    // A full purse takes no more: the sale is limited to what it can hold.
    const long long most = sellableUnits(unit, count);
    if (most <= 0) return menu_.showInfo(Text::D().longText("ItemSlot15"));
    // The slider answers later, so the cell is held weakly and looked up again then; if it is
    // gone, nothing is sold.
    std::weak_ptr<platform::DisplayObject> weak = slot.weak_from_this();
    // A single item needs no slider and goes straight to the confirmation.
    if (count == 1) return finishSale(slot, record, 1, unit, shownBefore);
    menu_.root().PopUp->showSellSlider(Text::D().longOf("ItemSlot9", itemDisplayName(record->name)), 0, static_cast<int>(most),
                                       [this, weak, record, unit, shownBefore](int n) {
                                           Utils::checkSignal(PopUp::SLIDER);
                                           auto s = std::dynamic_pointer_cast<BagSlot>(weak.lock());
                                           if (n > 0 && s) finishSale(*s, record, n, unit, shownBefore);
                                       },
                                       static_cast<double>(unit));
}

// Nothing is taken or paid until the answer is "yes". The total is fixed beforehand, so the sum in
// the question is the sum paid: 3 units at 6 give 18.
void ItemSlot::finishSale(BagSlot& slot, const SlotRef& record, long long n, long long unit, int shownBefore) {
    const long long total = n * unit;
    const std::string dn = itemDisplayName(record->name);
    const std::string text = n > 1 ? Text::D().longOf("ItemSlot5", dn, n, total) : Text::D().longOf("ItemSlot6", dn, total);
    std::weak_ptr<platform::DisplayObject> weak = slot.weak_from_this();
    menu_.root().PopUp->showConfirmation(text, [this, weak, record, n, total, shownBefore](const std::string& id) {
        Utils::checkSignal(PopUp::CONFIRMATION);
        auto s = std::dynamic_pointer_cast<BagSlot>(weak.lock());
        if (id == "yes" && s) {
            record->num -= static_cast<double>(n);
            // A stack sold out is marked as deleted before the cell is filled, so the redraw
            // already sees the finished state.
            if (record->num <= 0) {
                record->num = 0;
                record->deleted = true;
            }
            s->fill(record);
            // Has to run before the page is turned back, as it records the current page as that of
            // the highlighted cell.
            showDescription(s->live(), s.get(), std::nullopt, "items");
            scene.dispatchEvent("acquireGold", {{"quantity", total}});
            menu_.updateCurrency();
            scene.dispatchEvent("achievementEvent",
                                {{"params", {{"achievementName", "GLD_2_SELL_ITEMS"}, {"goldAcquired", total}}}});
            menu_.playSound("purchase-item");
        }
        // Reached for any answer, so declining also restores the page seen before the sale.
        moveTab(shownBefore);
    }, 0, "sell");
}

// The origin may lie on another page, the target is on the page shown. Dragging cell 3 of page 1
// onto cell 5 of page 2 joins or swaps entries 3 and SLOTS + 5.
void ItemSlot::mergeOrSwapItem(int originIndex, int targetIndex, int originPage) {
    auto* im = items();
    if (!im) return;
    const int origin = getItemIndex(originIndex, originPage), target = getItemIndex(targetIndex);
    im->mergeOrSwapItem(origin, target);
    // If the origin's page is not on display, its cell now shows another entry and must not be
    // overwritten; fill reads the new content when that page is opened.
    if (originPage == currentIndex) slots[static_cast<size_t>(originIndex - 1)]->fill(im->slot(origin));
    auto t = slots[static_cast<size_t>(targetIndex - 1)];
    t->fill(im->slot(target));
    showDescription(t->live(), t.get(), std::nullopt, "items");
}

// ---- the probe

json ItemSlot::probe() const {
    json s = json::array();
    for (auto& slot : slots) s.push_back(slot->probe());
    json j{{"visible", visibleInTree()}, {"currentIndex", currentIndex}, {"unlockedTabs", unlockedTabs()},
           {"currentSorter", currentSorter ? json(*currentSorter) : json()}, {"slots", s},
           {"activeIndex", activeIndex ? json(*activeIndex) : json()}};
    auto b = bin->contentBounds();
    j["bin"] = {(b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2};
    json t = json::array();
    for (auto& tab : tabs) {
        auto tb = tab->contentBounds();
        t.push_back({(tb.xMin + tb.xMax) / 2, (tb.yMin + tb.yMax) / 2});
    }
    j["tabs"] = t;
    json so = json::object();
    for (auto& [n, g] : sorters) {
        auto gb = g->contentBounds();
        so[n] = {{"x", (gb.xMin + gb.xMax) / 2}, {"y", (gb.yMin + gb.yMax) / 2}, {"mode", sorterMode.at(n)}};
    }
    j["sorters"] = so;
    j["plusTab"] = plusTab->isVisible;
    return j;
}

} // namespace Script::Game::HUDParts::PauseMenus
