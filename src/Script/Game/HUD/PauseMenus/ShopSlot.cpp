/*
 * Shows a merchant's stock, or a set of prizes when isShop is false, and moves items from it into
 * the bag by dragging. show sets the mode and update fills the slots according to it, so the mode
 * has to be right before update runs. slotTouch handles the drag and hands a drop on a bag slot to
 * buyItem in a shop or to replaceOrGetItem otherwise. A purchase asks first, then stores the goods
 * and only then takes the gold; a prize merges, fills an empty slot or, after a question, replaces
 * what lies there.
 */
#include "Script/Game/HUD/PauseMenus/ShopSlot.h"

#include <cmath>

#include "Script/Game/Field.h"
#include "Script/Game/Creatures/Players/DjinnHandler.h"
#include "Script/Game/Creatures/Players/CollisionHandler.h"
#include "Script/Game/Creatures/Players/SkillHandler.h"
#include "Script/Game/Creatures/Players/Stats.h"
#include "Script/Game/HUD.h"
#include "Script/Game/HUD/PauseMenu.h"
#include "Script/Game/HUD/PauseMenus/DescriptionPanel.h"
#include "Script/Game/HUD/PauseMenus/ItemSlot.h"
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
Fields::ItemManager* items() { return bagManager(); }
} // namespace

ShopSlot::ShopSlot(PauseMenu& menu) : menu_(menu) { name = "shopSlot"; }

void ShopSlot::initialize() {
    box = platform::newGroup(this);
    for (int k = 0; k < 2; ++k) {
        auto half = menu_.root().sheet2->newImage(box.get(), "item-slot-bg");
        // One picture serves both halves of the background; the right one is mirrored by a
        // negative x scale.
        half->xScale = k == 0 ? 1 : -1;
        half->x = (k == 0 ? -1 : 1) * half->width() / 2;
    }
    constexpr double CELL = 40;
    for (int i = 0; i < SLOTS; ++i) {
        auto s = std::make_shared<MerchantSlot>();
        s->index = i + 1;
        s->name = "shopSlot" + std::to_string(i + 1);
        // Four columns centred on 0, at x = -60, -20, 20 and 60, with rows 46 apart. The sixth
        // slot (i = 5) stands at x = -20, y = -6.
        s->x = -1.5 * CELL + (i % 4) * CELL;
        s->y = -52 + (i / 4) * (CELL + 6);
        insert(s);
        slots[static_cast<size_t>(i)] = s;
    }
    // The price tag stands in the description panel's upper right corner.
    priceTag = platform::newGroup(nullptr);
    priceTag->name = "priceTag";
    menu_.root().sheet->newImage(priceTag.get(), "gold");
    priceText = platform::newText(priceTag.get(), "-", 8, 0, Utils::getFontName("Humanist521BT-Bold"), 11);
    priceText->anchorX = 0;
    priceText->fill = DescriptionPanel::INK;
    // The description panel must exist by now, or the price tag stays without a parent and is not
    // drawn.
    if (menu_.descriptionPanel) {
        menu_.descriptionPanel->insert(priceTag);
        priceTag->x = DescriptionPanel::WIDTH / 2 - 40;
        priceTag->y = -DescriptionPanel::HEIGHT / 2 + 12;
    }
    priceTag->isVisible = false;
    movedSlot = platform::newGroup(nullptr);
    movedSlot->name = "shopDragImage";
    movedSlot->isVisible = false;
    x = 0.25 * Screen::width();
    y = 0.42 * Screen::height();
    isShop = false;
    isVisible = false;
}

// The row's price times the factor of the "torbar" djinn while it is active, rounded down and at
// least 1. A price of 25 with a factor of 0.9 gives 22.5 and so 22; a row without a price costs 1.
// A missing, zero or negative factor is ignored.
long long ShopSlot::getBuyPrice(const ::Text::ItemRow& row) {
    double f = 1;
    auto* p = scene.Field ? scene.Field->Player.get() : nullptr;
    if (p && p->DjinnHandler && p->DjinnHandler->isActive("torbar"))
        if (auto v = p->DjinnHandler->skillValue("torbar", 3); v && *v > 0) f = *v;
    // A discount never makes a thing free: it would sell for more than it costs.
    return std::max(1LL, static_cast<long long>(std::floor(row.buyPrice.value_or(0) * f)));
}

// Sets the mode, attaches the view and installs the touch handlers; it does not fill the slots.
// The parent is remembered because a dragged prize picture is drawn inside it.
void ShopSlot::show(platform::Group& parent, bool shop) {
    isShop = shop;
    isVisible = true;
    parent.insert(shared_from_this());
    parentGroup = std::static_pointer_cast<platform::Group>(parent.shared_from_this());
    for (auto& s : slots) {
        auto* raw = s.get();
        s->testHit->onTouch = [this, raw](platform::TouchEvent& e) {
            slotTouch(*raw, e);
            return true;
        };
    }
}

// Ends a drag in progress as well: the focus is released, the hidden picture returns and the copy
// is removed. The slots keep their records.
void ShopSlot::hide() {
    isVisible = false;
    priceTag->isVisible = false;
    hideMovedSlot();
    for (auto& s : slots) {
        if (s->isFocused) platform::runtime().setFocus(nullptr, *s->isFocused);
        s->isFocused.reset();
        s->itemPic->isVisible = true;
        s->testHit->onTouch = nullptr;
    }
}

void ShopSlot::hideMovedSlot() {
    movedSlot->isVisible = false;
    movedSlot->removeAll();
}

// Fills the slots from a JSON list of entries with a "name" and an optional "num". Slots past the
// end of the list are emptied, entries beyond the last slot are ignored, and an entry that names
// no known item is logged and leaves its slot empty.
void ShopSlot::update(const json& list) {
    for (int i = 0; i < SLOTS; ++i) {
        auto& s = *slots[static_cast<size_t>(i)];
        SlotRef rec;
        if (list.is_array() && static_cast<size_t>(i) < list.size()) {
            const auto& e = list[static_cast<size_t>(i)];
            std::string id = e.is_object() && e.contains("name") && e["name"].is_string() ? e["name"].get<std::string>() : "";
            if (!itemRowOf(id)) {
                platform::log().warning("Merchant: the stock entry " + std::to_string(i + 1) + " names no item (" +
                                        e.dump() + "); the slot is left empty");
            } else {
                const double num = e.contains("num") && e["num"].is_number() ? e["num"].get<double>() : 1;
                // In a shop each slot shows one unit, since the amount is chosen when buying. A
                // prize keeps its count, raised to 1 if it is missing or smaller.
                rec = SlotRecord::item(id, isShop ? 1 : std::max(1.0, num), 0);
            }
        }
        s.fill(rec);
        if (rec && isShop) s.setPrice(getBuyPrice(*itemRowOf(rec->name)));
    }
}

// Shows the tag only in a visible shop. A null, empty or unknown item gives "-"; otherwise it is
// the bag's selling price or the discounted buying price.
void ShopSlot::showPrice(const SlotRef& item, bool isSell) {
    if (!isShop || !visibleInTree()) {
        priceTag->isVisible = false;
        return;
    }
    priceTag->isVisible = true;
    const auto* row = item && !item->isEmpty() ? itemRowOf(item->name) : nullptr;
    if (!row) priceText->text = "-";
    else priceText->text = std::to_string(isSell ? ItemSlot::sellPrice(item->name) : getBuyPrice(*row));
}

bool ShopSlot::overStock(double px, double py, double panelHeight) const {
    if (!visibleInTree()) return false;
    auto b = box->contentBounds();
    // The lowest panelHeight units of the box are left out, so a point there does not count as
    // over the stock.
    return px >= b.xMin && px <= b.xMax && py >= b.yMin && py <= b.yMax - panelHeight;
}

// Follows one touch from press to release; other fingers on the same slot are ignored by their id.
// Every phase other than "began" and "moved" reaches the cleanup at the end, so a cancelled drag
// is tidied up without buying or taking anything.
void ShopSlot::slotTouch(MerchantSlot& s, platform::TouchEvent& e) {
    auto* bag = menu_.itemSlot.get();
    if (e.phase == "began") {
        if (s.isFocused) return;
        platform::runtime().setFocus(s.testHit, e.id);
        s.isFocused = e.id;
        // Remembers what was lifted; it stays null for an empty slot, and then neither a picture
        // is dragged nor a drop acted on.
        s.flag = s.live();
        if (bag) bag->showDescription(s.live(), &s, std::nullopt, "shop");
        if (s.flag) {
            // A prize leaves its slot while dragged, but shop stock stays visible because buying
            // does not use it up.
            if (!isShop) s.itemPic->isVisible = false;
            movedSlot->removeAll();
            movedSlot->insert(s.copyPicture());
            auto host = isShop ? std::static_pointer_cast<platform::Group>(menu_.shared_from_this()) : parentGroup.lock();
            if (!host) host = std::static_pointer_cast<platform::Group>(menu_.shared_from_this());
            host->insert(movedSlot);
            // The touch comes in content coordinates while the picture is placed in its host's
            // own, so the point is converted here and again on each move.
            auto local = host->contentToLocal(e.x, e.y);
            movedSlot->x = local.x;
            movedSlot->y = local.y;
            movedSlot->isVisible = true;
        }
        return;
    }
    if (!s.isFocused || *s.isFocused != e.id) return;
    const bool bagShown = bag && bag->visibleInTree();
    if (e.phase == "moved") {
        if (auto* host = movedSlot->parent()) {
            auto local = host->contentToLocal(e.x, e.y);
            movedSlot->x = local.x;
            movedSlot->y = local.y;
        }
        if (bagShown) bag->hoverPage(e.x, e.y, s.flag != nullptr, true, false);
        return;
    }
    if (e.phase == "ended" && bagShown && s.flag)
        if (auto* target = bag->slotAt(e.x, e.y)) {
            if (isShop) buyItem(s, *target);
            else replaceOrGetItem(s, *target);
        }
    platform::runtime().setFocus(nullptr, e.id);
    s.isFocused.reset();
    s.itemPic->isVisible = true;
    hideMovedSlot();
}

// Works out how many units may be bought into the target slot and asks for confirmation; purchase
// does the rest once the player agrees.
void ShopSlot::buyItem(MerchantSlot& slot, BagSlot& bagSlot) {
    auto* im = items();
    auto stock = slot.live();
    const auto* row = stock ? itemRowOf(stock->name) : nullptr;
    if (!im || !row) return;
    const int limit = im->maxStack(stock->name);
    const long long price = getBuyPrice(*row);
    auto target = bagSlot.live();
    int most = limit;
    if (target && target->name == stock->name) {
        if (target->num >= limit) return; // a full stack takes no more
        // Room left on a matching stack: with a limit of 20 and 15 already there, the slider ends
        // at 5. For an empty slot or a different item it ends at the full limit.
        most = limit - static_cast<int>(target->num);
    }
    const std::string dn = row->displayName;
    // The bag slot is held weakly and the item by its id, because the answer comes later; if the
    // slot view is gone by then, nothing is bought. The price is captured too, so the player pays
    // what was current when asked.
    std::weak_ptr<platform::DisplayObject> weak = bagSlot.weak_from_this();
    const std::string id = stock->name;
    // Items that do not stack need no slider, only a yes or no.
    if (limit == 1) {
        menu_.root().PopUp->showConfirmation(Text::D().longOf("ShopSlot2", dn, price), [this, weak, id, price](const std::string& a) {
            Utils::checkSignal(PopUp::CONFIRMATION);
            auto b = std::dynamic_pointer_cast<BagSlot>(weak.lock());
            if (a == "yes" && b) purchase(id, 1, price, *b, true);
        }, 0, "buy");
        return;
    }
    menu_.root().PopUp->showSlider(Text::D().longOf("ShopSlot1", dn), 0, most, [this, weak, id, price](int n) {
        Utils::checkSignal(PopUp::SLIDER);
        auto b = std::dynamic_pointer_cast<BagSlot>(weak.lock());
        if (n > 0 && b) purchase(id, n, price, *b, false);
    }, Text::D().words("buy"), static_cast<double>(price));
}

// Stores the goods by one of three routes: merged into the target stack, placed in an empty
// target, or handed to the bag to find room when the target holds something else. Every early
// return comes before the gold is taken, so a refused purchase costs nothing.
void ShopSlot::purchase(const std::string& itemId, long long n, long long price, BagSlot& bagSlot, bool single) {
    auto* im = items();
    auto* bag = menu_.itemSlot.get();
    if (!im || !bag) return;
    // Checked against the full amount before any item moves: 5 units at 30 need 150 gold.
    if (im->getGold() < n * price) return menu_.showInfo(Text::D().longOf("SpecialShop1", Text::D().words("dima")));
    auto rec = SlotRecord::item(itemId, static_cast<double>(n), 0);
    auto target = bagSlot.live();
    const int entry = bag->getItemIndex(bagSlot.index);
    SlotRef described;
    // Single items skip merging and go to an empty slot or through the event.
    if (!single && target && im->mergeItem(target, rec)) {
        bagSlot.fill(target);
        described = target;
    } else if (!target) {
        im->directAcquireItem(entry, rec, true);
        bagSlot.fill(im->slot(entry));
        described = im->slot(entry);
    } else {
        auto answer = scene.dispatchEvent("acquireItem", {{"item", itemId}, {"count", n}, {"isNewItem", true}});
        // Only what the bag took is paid for.
        const bool whole = answer.is_object() && answer.value("result", false);
        const auto got = whole ? n : static_cast<long long>(answer.is_object() ? answer.value("stored", 0.0) : 0.0);
        if (got <= 0) return menu_.showInfo(Text::D().longText("Equip1"));
        // With 5 wanted and 3 stored, n becomes 3 and the gold taken below is 3 times the price.
        n = std::min(n, got);
        bag->fill(bag->currentIndex);
        // The description follows the item now in the target slot.
        described = bagSlot.live();
    }
    scene.dispatchEvent("taskQuestTrigger", {{"category", "buy"}, {"purchased", itemId}});
    scene.dispatchEvent("taskQuestTrigger", {{"category", "get"}, {"item", itemId}});
    bag->showDescription(described, &bagSlot, std::nullopt, "shop");
    // Spending is a negative gain. It comes after storing because n may have shrunk there.
    scene.dispatchEvent("acquireGold", {{"quantity", -n * price}});
    menu_.updateCurrency();
    menu_.playSound("purchase-item");
    if (single) {
        scene.dispatchEvent("achievementEvent", {{"params", {{"achievementName", "GLD_1_SPENT_MONEY"}}}});
        scene.dispatchEvent("trackShop", {{"itemName", itemId}}); // the slider's buys are not reported
    }
}

// Takes a prize into a bag slot: straight into an empty one, merged into a matching stack, or in
// place of another item once the player agrees to lose that.
void ShopSlot::replaceOrGetItem(MerchantSlot& slot, BagSlot& bagSlot) {
    auto* im = items();
    auto prize = slot.live();
    if (!im || !prize) return;
    auto target = bagSlot.live();
    auto* bag = menu_.itemSlot.get();
    if (!target) return putInPlace(slot, bagSlot);
    if (im->mergeItem(target, prize)) {
        // The prize slot is redrawn with what the merge left over, which can still be taken later.
        slot.fill(prize);
        bagSlot.fill(target);
        if (bag) bag->showDescription(target, &bagSlot, std::nullopt, "shop");
        return;
    }
    // Another item, or a full stack: the bag item goes first, whole. A part
    // thrown away would leave the prize untaken and the units lost.
    if (im->is(*target) == "collectible") return menu_.showInfo(Text::D().longText("ItemSlot2"));
    auto* qm = scene.Field && scene.Field->QuestManager ? scene.Field->QuestManager.get() : nullptr;
    if (qm && qm->isActiveQuestItem(target->name)) return menu_.showInfo(Text::D().longText("ItemSlot1"));
    std::weak_ptr<platform::DisplayObject> ws = slot.weak_from_this(), wb = bagSlot.weak_from_this();
    const std::string dn = itemDisplayName(target->name);
    menu_.root().PopUp->showConfirmation(Text::D().longOf("ItemSlot4", dn), [this, ws, wb, target](const std::string& a) {
        Utils::checkSignal(PopUp::CONFIRMATION);
        auto s = std::dynamic_pointer_cast<MerchantSlot>(ws.lock());
        auto b = std::dynamic_pointer_cast<BagSlot>(wb.lock());
        // The bag slot must still hold the very record the player agreed to throw away; if it
        // changed while the pop-up was open, nothing is replaced.
        if (a == "yes" && s && b && b->item == target) putInPlace(*s, *b);
    }, 0, "cancel");
}

// Writes the prize over the bag entry and empties its slot. Whatever lay in the entry is not
// handed back, so callers must have found it empty or asked the player first.
void ShopSlot::putInPlace(MerchantSlot& slot, BagSlot& bagSlot) {
    auto* im = items();
    auto* bag = menu_.itemSlot.get();
    auto prize = slot.live();
    if (!im || !bag || !prize) return;
    const int entry = bag->getItemIndex(bagSlot.index);
    im->directAcquireItem(entry, prize, true);
    // Read back from the item manager so that the cell shows the record the bag now holds.
    bagSlot.fill(im->slot(entry));
    slot.clear();
    bag->showDescription(im->slot(entry), &bagSlot, std::nullopt, "shop");
}

// The price tag is reported as its text, or as null while it is hidden.
json ShopSlot::probe() const {
    json s = json::array();
    for (auto& v : slots) s.push_back(v->probe());
    return {{"visible", visibleInTree()}, {"isShop", isShop}, {"slots", s},
            {"priceTag", priceTag->isVisible ? json(priceText->text) : json()}};
}

} // namespace Script::Game::HUDParts::PauseMenus
