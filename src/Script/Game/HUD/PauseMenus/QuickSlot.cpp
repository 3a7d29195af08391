/*
 * Lets the player drag quick slot contents between slots, back to the bag, onto the bin or onto a
 * pad that uses them at once. The records live in the HUD root and the ring only draws them, so
 * fillSlot and clearSlot change record and picture together and the other operations are built on
 * those two. initialize must run first, since it creates the slot views and groups that the rest
 * dereferences. show refreshes the ring and installs the touch handlers, and hide removes them and
 * ends a drag in progress. A finished drag goes through slotTouch, which picks the action from the
 * drop point and then brings the skill page's slot marks up to date.
 */
#include "Script/Game/HUD/PauseMenus/QuickSlot.h"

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
#include "Script/Game/HUD/PauseMenus/Skill.h"
#include "Script/Game/HUD/Actions.h"
#include "Script/Game/HUD/Actions/SlotButtons.h"
#include "Script/Game/HUD/PopUp.h"
#include "Script/Game/HUD/Screen.h"
#include "Script/Game/HUD/UIAtlas.h"
#include "Script/Scene.h"
#include "Script/Tools/Utils.h"
#include "Text/Dictionary.h"
#include "Text/ItemList.h"
#include "Text/SkillList.h"
#include "platform/Log.h"
#include "platform/Runtime.h"

namespace Script::Game::HUDParts::PauseMenus {

using json = nlohmann::json;
using Fields::SlotRef;
namespace Utils = Tools::Utils;

namespace {
constexpr double PI = 3.14159265358979323846;
// Degrees from the positive y axis towards positive x, in slot order: 90 gives (r, 0) and -90
// gives (-r, 0). Neighbours lie 40 degrees apart except for two gaps of 60, between slots 4 and 5
// (130 to -170) and between slots 8 and 1 (-50 to 10).
const double ANGLES[8] = {10, 50, 90, 130, -170, -130, -90, -50};
Fields::ItemManager* items() { return bagManager(); }
} // namespace

QuickSlotView::QuickSlotView()
    : SlotView(Frames{"quick-slot", false, "quick-slot-click", "quick-slot-cooldown", ""}) {}

QuickSlot::QuickSlot(PauseMenu& menu) : menu_(menu) { name = "quickSlot"; }

// Builds the eight slot views, the use pad and the group that carries a dragged picture. Nothing
// is filled or touchable yet; that waits for update or load and for show.
void QuickSlot::initialize() {
    ring = platform::newGroup(this);
    ring->name = "ring";
    const double h = Screen::height() - 2 * Screen::originY();
    const double r = 0.175 * h;
    for (int i = 0; i < MAX_SLOT; ++i) {
        auto s = std::make_shared<QuickSlotView>();
        s->index = i + 1;
        s->name = "quickSlot" + std::to_string(i + 1);
        // The roulette's frames are drawn smaller here so the ring's slots stand apart.
        s->xScale = s->yScale = 0.8;
        // Sine goes to x and cosine to y because the angles start at the y axis. Slot 3, at 90
        // degrees, therefore lands at x = r, y = 0.
        const double a = ANGLES[i] * PI / 180;
        s->x = r * std::sin(a);
        s->y = r * std::cos(a);
        ring->insert(s);
        slots[static_cast<size_t>(i)] = s;
    }
    directSlot = platform::newGroup(ring.get());
    directSlot->name = "directSlot";
    menu_.root().sheet->newImage(directSlot.get(), "quick-use");
    // Created without a parent, because slotTouch inserts it into the menu when a drag starts.
    movedSlot = platform::newGroup(nullptr);
    movedSlot->name = "quickDragImage";
    x = 0.25 * Screen::width();
    y = 0.4 * Screen::height();
    isVisible = false;
}

SlotRef QuickSlot::record(int index) const { return menu_.root().quickSlot(index); }

// Puts a record into the HUD root and draws it, with the SP cost as the number for a skill or the
// running cooldown for an item. A null or emptied record clears the slot instead, so callers can
// pass what is left of a stack without testing it. An index outside 1 to 8 is ignored.
void QuickSlot::fillSlot(int index, const SlotRef& rec) {
    if (index < 1 || index > MAX_SLOT) return;
    auto& view = *slots[static_cast<size_t>(index - 1)];
    if (!rec || rec->isEmpty()) return clearSlot(index);
    // The HUD root keeps the record and hands the same one to the roulette button.
    menu_.root().setQuickSlot(index, rec);
    view.fill(rec);
    if (rec->isSkill) {
        auto* p = scene.Field ? scene.Field->Player.get() : nullptr;
        // Without a field, player or skill handler the cost is unknown and 0 is shown.
        auto cost = p && p->SkillHandler ? p->SkillHandler->getSpCost(rec->name) : std::nullopt;
        view.setNumText(cost.value_or(0), true);
    } else if (auto* im = items()) {
        view.setCooldown(im->getCooldown(rec->name, false));
    }
}

// Empties the record in the HUD root and the view together. The record itself survives for whoever
// still holds it, which is what lets the swaps below clear first and fill afterwards.
void QuickSlot::clearSlot(int index) {
    if (index < 1 || index > MAX_SLOT) return;
    auto old = menu_.root().quickSlot(index);
    // The record's slot number is dropped only if it still names this slot. A record that has
    // already been given to slot 5 keeps its 5 when slot 2 is cleared.
    if (old && old->quickSlot == index) old->quickSlot = 0;
    menu_.root().setQuickSlot(index, SlotRef());
    slots[static_cast<size_t>(index - 1)]->clear();
}

// Redraws the ring from the HUD root's records; empty ones end in clearSlot by way of fillSlot.
void QuickSlot::update() {
    for (int i = 1; i <= MAX_SLOT; ++i) fillSlot(i, record(i));
}

void QuickSlot::show(platform::Group& parent) {
    update();
    isVisible = true;
    parent.insert(shared_from_this());
    // The ring turns with the roulette; the pictures stay upright.
    double rot = menu_.root().Actions && menu_.root().Actions->slotBtns ? menu_.root().Actions->slotBtns->rotation : 0;
    ring->rotation = rot;
    // The opposite rotation cancels the ring's: with the ring at 30 degrees each slot stands at
    // -30 and its picture looks level.
    for (auto& s : slots) s->rotation = -rot;
    directSlot->rotation = -rot;
    for (int i = 1; i <= MAX_SLOT; ++i) {
        auto hit = slots[static_cast<size_t>(i - 1)]->testHit;
        // The handler captures the 1-based slot number, not the record, so it acts on whatever the
        // slot holds when touched.
        hit->onTouch = [this, i](platform::TouchEvent& e) {
            slotTouch(i, e);
            return true;
        };
    }
}

// Also covers closing in the middle of a drag: the touch focus is given back, the hidden picture
// returns and the dragged copy is removed. The records are not touched, so an unfinished drag
// changes nothing.
void QuickSlot::hide() {
    isVisible = false;
    movedSlot->isVisible = false;
    movedSlot->removeAll();
    for (auto& s : slots) {
        if (s->isFocused) platform::runtime().setFocus(nullptr, *s->isFocused);
        s->isFocused.reset();
        s->itemPic->isVisible = true;
        s->testHit->onTouch = nullptr;
    }
}

// Places a record and returns what it pushed out, or null if nothing is left for the caller to
// store. When the item comes from another quick slot, the displaced record goes into that slot
// instead: moving slot 3 onto an occupied slot 5 leaves the old content of 5 in 3 and returns
// null. A null item just clears the slot.
SlotRef QuickSlot::updateSlot(int index, const SlotRef& item) {
    if (index < 1 || index > MAX_SLOT) return nullptr;
    if (!item) {
        clearSlot(index);
        return nullptr;
    }
    // Read before any clearing, because clearSlot may reset the item's own quickSlot to 0.
    const int previous = item->quickSlot;
    if (previous >= 1 && previous <= MAX_SLOT && previous != index) {
        auto there = record(previous);
        if (there && there->name == item->name) clearSlot(previous);
    }
    SlotRef placed = item, displaced;
    if (auto old = record(index)) {
        auto* im = items();
        // On a merge the stack already in the slot stays there, and the incoming record, with
        // whatever the merge left in it, becomes the displaced one.
        if (im && im->mergeItem(old, item)) {
            placed = old;
            displaced = item;
        } else {
            displaced = old;
        }
        if (previous >= 1 && previous <= MAX_SLOT && previous != index) {
            fillSlot(previous, displaced);
            displaced = nullptr;
        }
        // The slot is cleared before the new record goes in, so that a displaced record loses its
        // old slot number; one refilled into the previous slot is no longer in this slot.
        clearSlot(index);
    }
    fillSlot(index, placed);
    return displaced;
}

// Acts only when a skill is about to replace an item stack. The bool then tells whether the whole
// stack went into the bag; the string "empty" means that nothing had to be moved.
std::variant<bool, std::string> QuickSlot::returnToBag(int index, const SlotRef& item) {
    auto there = record(index);
    if (item && item->isSkill && there && !there->isSkill) return returnItem(there);
    return std::string("empty");
}

// Rebuilds the skill page's slot marks from the ring: all marks are wiped, then each skill found
// in a slot is marked with that slot's number. Call it after any change that may have moved or
// removed a skill, or the page keeps stale marks.
void QuickSlot::syncQuickSlotToSkill() {
    auto* skill = menu_.pageAs<Skill>("Skill");
    if (!skill) return;
    skill->clearAllSkillQuickslot();
    for (int i = 1; i <= MAX_SLOT; ++i) {
        auto r = record(i);
        if (!r || !r->isSkill) continue;
        // One record per skill: a copy read from a save is replaced by the page's own.
        auto own = skill->recordOf(r->name);
        // A skill the page has no record for stays in its slot but gets no mark.
        if (!own) continue;
        if (own != r) {
            menu_.root().setQuickSlot(i, own);
            slots[static_cast<size_t>(i - 1)]->fill(own);
        }
        own->quickSlot = i;
    }
}

// Removes the skills and leaves item stacks where they are, then syncs so that the page's marks go
// too.
void QuickSlot::clearSkill() {
    for (int i = 1; i <= MAX_SLOT; ++i)
        if (auto r = record(i); r && r->isSkill) clearSlot(i);
    syncQuickSlotToSkill();
}

// Skills are described by the skill page and items by the bag. The item and empty cases also hide
// the skill page's upgrade part, which would otherwise stay beside an unrelated description.
void QuickSlot::showDescription(const SlotRef& item, int index) {
    SlotView* view = index >= 1 && index <= MAX_SLOT ? slots[static_cast<size_t>(index - 1)].get() : nullptr;
    auto* skill = menu_.pageAs<Skill>("Skill");
    if (item && !item->isEmpty() && item->isSkill) {
        if (skill) skill->showDescription(item, view);
    } else if (item && !item->isEmpty()) {
        if (menu_.itemSlot) menu_.itemSlot->showDescription(item, view, std::nullopt, "items");
        if (skill) skill->hideUpgrade();
    } else {
        if (menu_.descriptionPanel) menu_.descriptionPanel->update();
        if (skill) skill->hideUpgrade();
    }
}

void QuickSlot::setCooldownItems(const std::string& n) {
    auto* im = items();
    if (!im) return;
    // Matched by name, so every slot holding a stack of this item shows the cooldown; skills are
    // skipped even if a name should coincide.
    for (int i = 1; i <= MAX_SLOT; ++i)
        if (auto r = record(i); r && !r->isSkill && r->name == n)
            slots[static_cast<size_t>(i - 1)]->setCooldown(im->getCooldown(n, false));
}

void QuickSlot::save(nlohmann::ordered_json& savedHUD) const { savedHUD["slotsItem"] = menu_.root().quickSlotsJson(); }

void QuickSlot::load(const nlohmann::ordered_json&) {
    // The HUD root has read "slotsItem" into the records; an entry that names
    // neither an item nor a skill is dropped here.
    for (int i = 1; i <= MAX_SLOT; ++i) {
        auto r = record(i);
        if (!r) {
            slots[static_cast<size_t>(i - 1)]->clear();
            continue;
        }
        const bool known = r->isSkill ? ::Text::SkillList::instance().row(r->name) != nullptr
                                      : ::Text::ItemList::instance().row(r->name) != nullptr;
        if (!known) {
            platform::log().warning("Quick slot " + std::to_string(i) + " holds \"" + r->name +
                                    "\", which is no item or skill; the slot is emptied");
            clearSlot(i);
            continue;
        }
        fillSlot(i, r);
    }
    // Runs after the loop, since it works on the records that survived the check.
    syncQuickSlotToSkill();
}

bool QuickSlot::useItem(int index, bool immediate) {
    auto* im = items();
    auto r = record(index);
    if (!im || !r) return false;
    const bool used = im->useItem(*r, immediate);
    // Refilling redraws the count, and clears the slot if the use took the last unit.
    if (used) fillSlot(index, r);
    return used;
}

// Offers the stack to the bag through the acquireItem event and returns true only if all of it
// went in. On a partial success the stored units are taken off: of a stack of 10 with 4 stored, 6
// stay in the slot and the answer is false. An answer that is not an object counts as nothing
// stored.
bool QuickSlot::returnItem(const SlotRef& item) {
    if (!item) return false;
    auto answer = scene.dispatchEvent("acquireItem", {{"item", item->name}, {"count", item->num}, {"time", item->time}});
    const bool ok = answer.is_object() && answer.value("result", false);
    if (ok && item->quickSlot >= 1) clearSlot(item->quickSlot);
    // What the bag had no room for stays in the quick slot.
    const double stored = answer.is_object() ? answer.value("stored", 0.0) : 0.0;
    if (!ok && stored > 0) {
        item->num -= stored;
        if (item->quickSlot >= 1) fillSlot(item->quickSlot, item);
    }
    return ok;
}

// Returns the 1-based number of the slot under the point, or 0 for none or while the ring is not
// visible.
int QuickSlot::slotIndexAt(double px, double py) const {
    if (!visibleInTree()) return 0;
    for (int i = 1; i <= MAX_SLOT; ++i)
        if (slots[static_cast<size_t>(i - 1)]->testHit->contentBounds().contains({px, py})) return i;
    return 0;
}

bool QuickSlot::overUse(double px, double py) const { return visibleInTree() && directSlot->contentBounds().contains({px, py}); }

// Follows one finger from press to release. The first touch on a slot takes the focus and its id
// is remembered, so events of another finger on the same slot are ignored. The record stays in
// place during the drag and only the picture moves; nothing is changed until the release.
void QuickSlot::slotTouch(int index, platform::TouchEvent& e) {
    auto& view = *slots[static_cast<size_t>(index - 1)];
    if (e.phase == "began") {
        if (view.isFocused) return;
        platform::runtime().setFocus(view.testHit, e.id);
        view.isFocused = e.id;
        showDescription(record(index), index);
        if (view.live()) {
            view.itemPic->isVisible = false;
            movedSlot->removeAll();
            movedSlot->insert(view.copyPicture());
            menu_.insert(movedSlot);
            movedSlot->x = e.x;
            movedSlot->y = e.y;
            movedSlot->isVisible = true;
        }
        return;
    }
    if (!view.isFocused || *view.isFocused != e.id) return;
    auto rec = record(index);
    auto* bag = menu_.itemSlot.get();
    const bool bagShown = bag && bag->visibleInTree();
    // Only a non-empty item counts as a stack. Skills therefore never reach the use pad, the bin
    // or a bag slot, and dropping one outside the ring simply takes it off.
    const bool stack = rec && !rec->isEmpty() && !rec->isSkill;
    if (e.phase == "moved") {
        movedSlot->x = e.x;
        movedSlot->y = e.y;
        if (stack && bagShown) bag->hoverPage(e.x, e.y, true, true, false);
        return;
    }
    platform::runtime().setFocus(nullptr, e.id);
    view.isFocused.reset();
    movedSlot->isVisible = false;
    movedSlot->removeAll();
    view.itemPic->isVisible = true;
    // A cancelled touch has restored the picture by now and must not be treated as a drop.
    if (e.phase == "cancelled") return;
    menu_.playSound("item");
    if (rec && !rec->isEmpty()) {
        const int other = slotIndexAt(e.x, e.y);
        BagSlot* bagSlot = bagShown ? bag->slotAt(e.x, e.y) : nullptr;
        // The order of the tests decides overlaps: the use pad wins over another slot, then come
        // the bin, the bag slots and last the space outside the ring. A release inside the ring's
        // bounds that hits none of them leaves everything as it was.
        if (stack && overUse(e.x, e.y)) {
            useItem(index, true);
        } else if (other > 0 && other != index) {
            mergeOrSwapItem(index, other);
        } else if (stack && bagShown && bag->overBin(e.x, e.y)) {
            deleteItem(index);
        } else if (stack && bagSlot) {
            mergeOrSwapItemBag(index, bagSlot->index);
        } else if (other == 0 && !ring->contentBounds().contains({e.x, e.y})) {
            if (rec->isSkill) {
                clearSlot(index);
                if (menu_.descriptionPanel) menu_.descriptionPanel->update();
            } else if (returnItem(rec)) {
                clearSlot(index);
                if (menu_.descriptionPanel) menu_.descriptionPanel->update();
                if (bagShown) bag->fill(bag->currentIndex);
            } else {
                // Also reached when part of the stack was stored; the rest is still in the slot.
                bagFull();
            }
        }
    }
    syncQuickSlotToSkill();
}

// Merges origin into target if the item manager allows it, otherwise swaps the two. An empty
// target makes the swap a plain move, because fillSlot with a null record leaves origin cleared.
void QuickSlot::mergeOrSwapItem(int origin, int target) {
    auto o = record(origin), t = record(target);
    auto* im = items();
    if (o && t && im && im->mergeItem(t, o)) {
        fillSlot(origin, o);
        fillSlot(target, t);
        showDescription(t, target);
        return;
    }
    // Both slots are cleared before either is filled; clearing one later would wipe the record
    // just placed there.
    clearSlot(origin);
    clearSlot(target);
    fillSlot(origin, t);
    fillSlot(target, o);
    showDescription(o, target);
}

// Drops a quick slot stack on a bag cell: it merges, swaps with the cell's stack or moves into an
// empty cell. The origin must hold a record, which slotTouch makes sure of.
void QuickSlot::mergeOrSwapItemBag(int origin, int bagSlotIndex) {
    auto* im = items();
    auto* bag = menu_.itemSlot.get();
    if (!im || !bag) return;
    auto o = record(origin);
    // The cell's number on the shown page is turned into the bag's own entry index, which the item
    // manager works with.
    const int entry = bag->getItemIndex(bagSlotIndex);
    auto target = im->slot(entry);
    auto cell = bag->slots[static_cast<size_t>(bagSlotIndex - 1)];
    if (target && !target->isEmpty() && im->mergeItem(target, o)) {
        clearSlot(origin);
        fillSlot(origin, o);
        cell->fill(target);
        bag->showDescription(target, cell.get(), std::nullopt, "items");
        return;
    }
    SlotRef handed;
    if (target && !target->isEmpty()) {
        // Asked before anything is cleared, so a refusal leaves both the quick slot and the bag as
        // they were.
        handed = im->assignQuickSlot(entry);
        if (!handed) return; // equipment, collectibles and materials stay
    }
    clearSlot(origin);
    if (handed) fillSlot(origin, handed);
    // The record belongs to the bag from here on and must not keep naming a quick slot.
    o->quickSlot = 0;
    im->directAcquireItem(entry, o, true);
    cell->fill(o);
    bag->showDescription(o, cell.get(), std::nullopt, "items");
}

// Asks before throwing away: a slider for how many of a larger stack, a yes/no question for a
// single unit. Nothing is removed until the answer arrives.
void QuickSlot::deleteItem(int index) {
    auto rec = record(index);
    if (!rec) return;
    // Like the bag's bin: what an active quest needs is not thrown away.
    auto* qm = scene.Field && scene.Field->QuestManager ? scene.Field->QuestManager.get() : nullptr;
    if (qm && qm->isActiveQuestItem(rec->name)) return menu_.showInfo(Text::D().longText("ItemSlot1"));
    const std::string dn = itemDisplayName(rec->name);
    if (rec->num > 1) {
        menu_.root().PopUp->showSlider(Text::D().longOf("ItemSlot3", dn), 0, static_cast<int>(rec->num),
                                       [this, rec, index](int v) {
                                           Utils::checkSignal(PopUp::SLIDER);
                                           // The slot may have changed while the pop-up was open,
                                           // so the answer counts only if the same record is still
                                           // there.
                                           if (v <= 0 || record(index) != rec) return;
                                           if (v >= rec->num) {
                                               clearSlot(index);
                                               if (menu_.descriptionPanel) menu_.descriptionPanel->update();
                                               return;
                                           }
                                           // Choosing 3 of 10 leaves 7; choosing all 10 took the
                                           // branch above and emptied the slot.
                                           rec->num -= v;
                                           fillSlot(index, rec);
                                       },
                                       "cancel", 0);
    } else {
        menu_.root().PopUp->showConfirmation(Text::D().longOf("ItemSlot4", dn), [this, rec, index](const std::string& id) {
            Utils::checkSignal(PopUp::CONFIRMATION);
            if (id != "yes" || record(index) != rec) return;
            clearSlot(index);
            if (menu_.descriptionPanel) menu_.descriptionPanel->update();
        }, 0, "cancel");
    }
}

void QuickSlot::bagFull() { menu_.showInfo(Text::D().longText("Equip1")); }

json QuickSlot::probe() const {
    json s = json::array();
    for (auto& v : slots) s.push_back(v->probe());
    json j{{"visible", visibleInTree()}, {"slots", s}};
    auto b = directSlot->contentBounds();
    // Reports the pad's centre, as the midpoint of its bounds.
    j["directSlot"] = {(b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2};
    return j;
}

} // namespace Script::Game::HUDParts::PauseMenus
