/*
 * Shows what the hero wears, lets the player move pieces by touch and previews how a change
 * affects six stats. The player's stats are the source: sync() copies their records into the
 * slots, and a drop is put to the item manager first and drawn after its answer. initialize() has
 * to build the slots and rows before the page is used; show() then attaches the touch handlers and
 * hide() removes them. slotTouch() shares one drag picture among the slots and finishes with
 * updateStats() and endDrag(), which bring numbers and pictures back to rest.
 */
#include "Script/Game/HUD/PauseMenus/Equip.h"

#include <cmath>
#include <cstdio>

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
using ojson = nlohmann::ordered_json;
using Fields::SlotRef;
namespace Utils = Tools::Utils;

namespace {
Creatures::Player* player() { return scene.Field ? scene.Field->Player.get() : nullptr; }
Fields::ItemManager* items() { return bagManager(); }
// Reads effects.add.def so that getWorseRing() can rank two rings. An empty slot, an unknown item
// or a missing or non-numeric def counts as 0, and so does a ring that raises other stats alone.
double ringDef(const SlotRef& r) {
    const auto* row = r ? itemRowOf(r->name) : nullptr;
    if (!row) return 0;
    const auto& fx = row->effects();
    if (fx.contains("add") && fx["add"].is_object() && fx["add"].contains("def") && fx["add"]["def"].is_number())
        return fx["add"]["def"].get<double>();
    return 0;
}
// Three stats keep one decimal and a percent sign (7.5 gives 7.5%); the others are rounded with
// halves upward, so 12.5 becomes 13 and -2.5 becomes -2.
std::string valueText(const std::string& stat, double v) {
    char buf[32];
    if (stat == "acc" || stat == "eva" || stat == "cri") std::snprintf(buf, sizeof buf, "%.1f%%", v);
    else std::snprintf(buf, sizeof buf, "%lld", static_cast<long long>(std::floor(v + 0.5)));
    return buf;
}
} // namespace

// The base is built first, so the icon name reads k before kind takes over its contents. By the
// time the body runs, k and t have been moved from, and the members must be used.
EquipSlot::EquipSlot(std::string k, std::string t)
    : SlotView(Frames{"item-pack-equip", false, "item-pack-active", "item-pack-cooldown", "equip-icon/" + k}),
      kind(std::move(k)), tag(std::move(t)) {
    name = "equip-" + tag;
}

// These are the keys of the slots map and also of the equipments record that sync() reads.
const std::vector<std::string>& Equip::slotTags() {
    static const std::vector<std::string> t{"weapon", "armor", "footwear", "amulet", "ring-1", "ring-2"};
    return t;
}

// The order has to match the labels array in initialize(), which is paired with it by position.
const std::vector<std::string>& Equip::statNames() {
    static const std::vector<std::string> s{"atk", "def", "sty", "acc", "eva", "cri"};
    return s;
}

void Equip::initialize() {
    const auto& sheet = *menu_.root().sheet;
    panel = platform::newGroup(this);
    panel->name = "panel";
    auto bg = menu_.root().sheet2->newImage(panel.get(), "stats-bg");
    (void)bg;
    // The L of slots: the portrait in the corner, weapon, armour, footwear to its
    // right, the amulet and the rings beneath it.
    struct Cell { const char* tag; const char* kind; int col, row; };
    // Columns and rows count from 1, 38 apart, starting at (-75, -70): the weapon lands at (-37,
    // -70) and the second ring at (-75, 44). The rings share a kind but not a tag, which is what
    // lets them be swapped.
    const Cell cells[] = {{"weapon", "weapon", 2, 1}, {"armor", "armor", 3, 1}, {"footwear", "footwear", 4, 1},
                          {"amulet", "amulet", 1, 2}, {"ring-1", "ring", 1, 3},  {"ring-2", "ring", 1, 4}};
    const double cell = 38, left = -75, top = -70;
    for (auto& c : cells) {
        auto s = std::make_shared<EquipSlot>(c.kind, c.tag);
        s->x = left + (c.col - 1) * cell;
        s->y = top + (c.row - 1) * cell;
        panel->insert(s);
        slots[c.tag] = s;
    }
    // The portrait has a slot's frame but stays out of the slots map, so sync() does not fill it,
    // show() gives it no handlers and slotAt() does not find it.
    portrait_ = std::make_shared<EquipSlot>("player", "player");
    portrait_->x = left;
    portrait_->y = top;
    panel->insert(portrait_);
    sheet.newImage(portrait_.get(), "player-icon");
    const char* labels[] = {"Attack", "Defense", "Style", "Accuracy", "Evasion", "Critical"};
    for (size_t i = 0; i < statNames().size(); ++i) {
        StatRow r;
        // The rows run from -30 to 55. The value is anchored at its right end, so a longer number
        // grows towards the label and not over the arrows.
        const double ry = -30 + static_cast<double>(i) * 17;
        r.label = platform::newText(panel.get(), Text::D().words(labels[i]), -15, ry, Utils::getFontName("Humanist521BT-Bold"), 11);
        r.label->anchorX = 0;
        r.value = platform::newText(panel.get(), "0", 95, ry, Utils::getFontName("Humanist521BT-Bold"), 11);
        r.value->anchorX = 1;
        r.up = sheet.newImage(panel.get(), "zb. scroll dan up down/up");
        r.down = sheet.newImage(panel.get(), "zb. scroll dan up down/down");
        for (auto* a : {r.up.get(), r.down.get()}) {
            a->x = 104;
            a->y = ry;
            a->xScale = a->yScale = 0.5;
            a->isVisible = false;
        }
        stats[statNames()[i]] = r;
    }
    panel->x = 0.25 * Screen::width();
    panel->y = 0.4 * Screen::height();
    // It has no parent until slotTouch() inserts it into the page.
    dragImage_ = platform::newGroup(nullptr);
    dragImage_->name = "equipDragImage";
    isVisible = false;
}

EquipSlot* Equip::slotByTag(const std::string& tag) const {
    auto it = slots.find(tag);
    return it == slots.end() ? nullptr : it->second.get();
}

EquipSlot* Equip::slotAt(double px, double py) const {
    for (auto& t : slotTags())
        if (slots.at(t)->testHit->contentBounds().contains({px, py})) return slots.at(t).get();
    return nullptr;
}

// Equal defence makes the first ring the worse: 3 and 3 gives ring-1, 5 and 3 gives ring-2. The
// previews take null to mean that nothing is replaced.
EquipSlot* Equip::getWorseRing() const {
    auto a = slots.at("ring-1")->live(), b = slots.at("ring-2")->live();
    if (!a || !b) return nullptr;
    return ringDef(b) < ringDef(a) ? slots.at("ring-2").get() : slots.at("ring-1").get();
}

// A free slot wins, the first before the second. With both worn the worse ring is the one to give
// way.
EquipSlot* Equip::ringFor() const {
    if (!slots.at("ring-1")->live()) return slots.at("ring-1").get();
    if (!slots.at("ring-2")->live()) return slots.at("ring-2").get();
    return getWorseRing();
}

void Equip::clearAllEquip() {
    for (auto& [t, s] : slots) s->clear();
}

// A slot whose entry is missing, not an object, unreadable or empty is cleared, so no slot keeps a
// piece the stats have dropped.
void Equip::sync() {
    auto* p = player();
    if (!p || !p->playerStats) return clearAllEquip();
    const auto& eq = p->playerStats->equipments;
    for (auto& t : slotTags()) {
        auto& s = slots[t];
        if (!eq.contains(t) || !eq[t].is_object()) {
            s->clear();
            continue;
        }
        std::string problem, repaired; // the hero's stats checked the record when they read it
        auto rec = Fields::SlotRecord::fromJson(json::parse(eq[t].dump()), problem, repaired);
        if (!rec || rec->isEmpty()) {
            s->clear();
            continue;
        }
        // The same piece keeps its record.
        if (s->live() && s->item->name == rec->name) continue;
        // Reached when the slot was empty or held another name. Keeping the old record in the
        // other case matters to deleteItem(), whose confirmation acts on the record it was opened
        // for.
        s->fill(rec);
    }
}

void Equip::show() {
    sync();
    update();
    if (menu_.itemSlot) menu_.itemSlot->show(*this);
    if (menu_.descriptionPanel) menu_.descriptionPanel->show(*this);
    isVisible = true;
    for (auto& [t, s] : slots) {
        // Clears what an interrupted drag may have left behind.
        endDrag(*s);
        // The slots map owns the slot. A shared pointer in the handlers would let the slot's own
        // touch area hold on to it.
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
    updateStats();
}

void Equip::hide() {
    if (menu_.itemSlot) menu_.itemSlot->hide();
    if (menu_.descriptionPanel) menu_.descriptionPanel->hide();
    isVisible = false;
    for (auto& [t, s] : slots) {
        // The focus is given back first, because endDrag() forgets the touch id needed for it.
        if (s->isFocused) platform::runtime().setFocus(nullptr, *s->isFocused);
        endDrag(*s);
        s->testHit->onTouch = nullptr;
        s->testHit->onTap = nullptr;
    }
}

// The state at rest: before and shown are equal and no arrow is visible. Without a player the
// stats read 0.
void Equip::update() {
    auto* p = player();
    for (auto& n : statNames()) {
        double v = p ? p->stats->get(n) : 0;
        stats[n].shown = stats[n].before = v;
        stats[n].value->text = valueText(n, v);
        stats[n].value->fill = platform::Color::hex(0xf2e6c9);
        stats[n].up->isVisible = stats[n].down->isVisible = false;
    }
}

// With a slot but no modifier the rows show the hero without that piece; with a modifier they show
// it replaced. With neither they return to rest.
void Equip::updateStats(SlotView* slot, const std::string& equipType, std::optional<ojson> newModifier) {
    auto* p = player();
    if (!p) return update();
    // An equip slot stands for itself, except the portrait, which wears nothing. For another view
    // the item type decides: a ring is set against the worse worn one, and the other types double
    // as slot tags.
    EquipSlot* chosen = nullptr;
    if (auto* es = dynamic_cast<EquipSlot*>(slot); es && es != portrait_.get()) chosen = es;
    else if (slot && !equipType.empty()) chosen = equipType == "ring" ? getWorseRing() : slotByTag(equipType);
    std::string removed;
    // The key of the modifier to leave out. The tag in it keeps two equal rings apart: ring-1-X
    // and ring-2-X for an item X.
    if (chosen && chosen->live()) removed = chosen->tag + "-" + chosen->item->name;
    std::optional<Creatures::Component::StatsModifier> added;
    // The trip through text turns ordered json into the plain json type.
    if (newModifier) added = Creatures::Component::StatsModifier::fromJson(json::parse(newModifier->dump()));
    if (!chosen && !added) return update();
    auto pairs = p->stats->getExtendedTemp(removed, added ? &*added : nullptr);
    for (auto& n : statNames()) {
        auto it = pairs.find(n);
        // A stat the comparison does not list keeps its present value on both sides and gets no
        // arrow. Going from 40 to 46 shows 46 in green with the up arrow.
        const double first = it == pairs.end() ? p->stats->get(n) : it->second.first;
        const double second = it == pairs.end() ? first : it->second.second;
        auto& r = stats[n];
        r.shown = second;
        r.before = first;
        r.value->text = valueText(n, second);
        r.up->isVisible = first < second;
        r.down->isVisible = second < first;
        r.value->fill = first < second ? platform::Color::hex(0x7be07b) : second < first ? platform::Color::hex(0xff6b5e)
                                                                                         : platform::Color::hex(0xf2e6c9);
    }
}

// Makes the same comparison as updateStats() but leaves the rows alone and returns after minus
// before: 20 to 17 gives -3. The result is not limited to the six shown stats, and it is empty
// without a player.
std::map<std::string, double> Equip::statChange(SlotView* slot, const std::string& equipType, const ojson& effects) const {
    std::map<std::string, double> out;
    auto* p = player();
    if (!p) return out;
    EquipSlot* chosen = nullptr;
    if (auto* es = dynamic_cast<EquipSlot*>(slot)) chosen = es;
    else chosen = equipType == "ring" ? getWorseRing() : slotByTag(equipType);
    std::string removed;
    if (chosen && chosen->live()) removed = chosen->tag + "-" + chosen->item->name;
    auto added = Creatures::Component::StatsModifier::fromJson(json::parse(effects.dump()));
    for (auto& [n, pr] : p->stats->getExtendedTemp(removed, &added)) out[n] = pr.second - pr.first;
    return out;
}

// ---- touches

void Equip::endDrag(EquipSlot& s) {
    // Runs for slots that were not dragged too, so it sets the resting state without asking. It
    // does not release the touch focus; a caller that holds it does so first.
    s.isFocused.reset();
    s.flag = false;
    s.itemPic->isVisible = true;
    s.setEmptyIcon(false);
    dragImage_->isVisible = false;
    dragImage_->removeAll();
}

// One finger drives a slot at a time; events with another id are ignored until endDrag() forgets
// the first. flag remembers whether a piece was there at the start, so an empty slot can be
// touched but drops nothing.
void Equip::slotTouch(EquipSlot& s, platform::TouchEvent& e) {
    auto* bag = menu_.itemSlot.get();
    if (e.phase == "began") {
        if (s.isFocused) return;
        // With the focus set, moves and the release arrive here even when the finger has left the
        // slot, which the drop tests rely on.
        platform::runtime().setFocus(s.testHit, e.id);
        s.isFocused = e.id;
        s.flag = s.live() != nullptr;
        if (bag) bag->showDescription(s.live(), &s, std::nullopt, "equip");
        updateStats(&s);
        s.setEmptyIcon(true);
        if (s.flag) {
            s.itemPic->isVisible = false;
            dragImage_->removeAll();
            dragImage_->insert(s.copyPicture());
            insert(dragImage_);
            dragImage_->x = e.x - x;
            dragImage_->y = e.y - y;
            dragImage_->isVisible = true;
        }
        return;
    }
    if (!s.isFocused || *s.isFocused != e.id) return;
    const bool bagShown = bag && bag->visibleInTree();
    if (e.phase == "moved") {
        auto local = contentToLocal(e.x, e.y);
        dragImage_->x = local.x;
        dragImage_->y = local.y;
        if (bagShown) bag->hoverPage(e.x, e.y, s.flag, true, false);
        return;
    }
    platform::runtime().setFocus(nullptr, e.id);
    // A touch that was cancelled or began on an empty slot skips the drop and is just tidied up.
    // The targets are tried in order: bin, bag cell, equip slot, and last anywhere else, which
    // sends the piece to the bag.
    if (e.phase == "ended" && s.flag) {
        auto* im = items();
        BagSlot* bagSlot = bagShown ? bag->slotAt(e.x, e.y) : nullptr;
        EquipSlot* other = slotAt(e.x, e.y);
        if (bagShown && bag->overBin(e.x, e.y)) {
            deleteItem(s);
            menu_.playSound("item");
        } else if (bagSlot && im) {
            const int pos = bag->getItemIndex(bagSlot->index);
            auto answer = im->unequipItem(s.item, s.tag, pos);
            // On true the slot is emptied and the bag cell redrawn. On a record, sync() takes from
            // the stats what the slot now shows. Any other answer makes unequipToBag() try again
            // without a fixed position.
            if (std::holds_alternative<bool>(answer) && std::get<bool>(answer)) {
                auto moved = s.item;
                s.clear();
                sync();
                bagSlot->fill(im->slot(pos));
                bag->showDescription(im->slot(pos), bagSlot, std::nullopt, "items");
            } else if (std::holds_alternative<SlotRef>(answer)) {
                sync();
                bagSlot->fill(im->slot(pos));
                bag->showDescription(im->slot(pos), bagSlot, std::nullopt, "items");
            } else {
                unequipToBag(s);
            }
            menu_.playSound("item");
        } else if (other) {
            // Only the two rings share a kind, so this is the ring swap. Both records are taken
            // before the slots are cleared; if the other slot is free, the ring simply moves.
            if (other != &s && other->kind == s.kind && im) {
                auto mine = s.live(), theirs = other->live();
                im->swapEquipItem(other->tag, s.tag, theirs, mine);
                s.clear();
                other->clear();
                if (theirs) s.fill(theirs);
                if (mine) other->fill(mine);
                if (bag) bag->showDescription(mine, other, std::nullopt, "equip");
            }
            menu_.playSound("equip");
        } else if (!s.testHit->contentBounds().contains({e.x, e.y})) {
            // Counted before the move, which may itself use up the last place. With no space left
            // the item sound is not played.
            const bool full = im && !im->countSpace();
            unequipToBag(s);
            if (!full) menu_.playSound("item");
        }
    }
    updateStats();
    endDrag(s);
}

void Equip::slotTap(EquipSlot& s, platform::TapEvent& e) {
    if (e.numTaps == 2 && s.live()) unequipToBag(s);
}

// No position is given, so the choice is left to the manager. False brings the bag-full message;
// an answer that is not a bool leaves the piece on and shows the text deleteItem() uses for a
// cursed one.
void Equip::unequipToBag(EquipSlot& s) {
    auto* im = items();
    if (!im || !s.live()) return;
    auto answer = im->unequipItem(s.item, s.tag, std::nullopt);
    if (std::holds_alternative<bool>(answer)) {
        if (!std::get<bool>(answer)) return bagFull();
        s.clear();
        sync();
        if (menu_.itemSlot) {
            menu_.itemSlot->showDescription(nullptr, nullptr, std::nullopt, "equip");
            // The bag page on display is redrawn, as the piece may have landed on it.
            if (menu_.itemSlot->visibleInTree()) menu_.itemSlot->fill(menu_.itemSlot->currentIndex);
        }
        return;
    }
    menu_.showInfo(Text::D().longText("ItemList68"));
}

void Equip::deleteItem(EquipSlot& s) {
    auto rec = s.live();
    const auto* row = rec ? itemRowOf(rec->name) : nullptr;
    if (!row) return;
    if (row->cursed) return menu_.showInfo(Text::D().longText("ItemList68"));
    // The answer may come after the slot has gone or changed. The weak pointer covers the first
    // case and the comparison with rec the second; both end without deleting.
    std::weak_ptr<platform::DisplayObject> weak = s.weak_from_this();
    menu_.root().PopUp->showConfirmation(Text::D().longOf("ItemSlot4", row->displayName), [this, weak, rec](const std::string& id) {
        Utils::checkSignal(PopUp::CONFIRMATION);
        auto slot = std::dynamic_pointer_cast<EquipSlot>(weak.lock());
        auto* im = items();
        if (id != "yes" || !slot || !im || slot->item != rec) return;
        // The word takes the place of a bag position, so the piece does not go back to the bag.
        im->unequipItem(rec, slot->tag, std::variant<int, std::string>(std::string("deleted")));
        slot->clear();
        sync();
        if (menu_.itemSlot) menu_.itemSlot->showDescription(nullptr, nullptr, std::nullopt, "equip");
    }, 0, "cancel");
}

void Equip::bagFull() { menu_.showInfo(Text::D().longText("Equip1")); }

// Gives the raw numbers beside the rounded text, so 12.6 can be told from the 13 on screen. An
// empty arrow means no difference.
json Equip::probe() const {
    json s = json::object();
    for (auto& t : slotTags()) s[t] = slots.at(t)->probe();
    json st = json::object();
    for (auto& n : statNames()) {
        const auto& r = stats.at(n);
        st[n] = {{"text", r.value->text}, {"value", r.shown}, {"before", r.before},
                 {"arrow", r.up->isVisible ? "up" : r.down->isVisible ? "down" : ""}};
    }
    return {{"visible", isVisible}, {"slots", s}, {"stats", st}};
}

} // namespace Script::Game::HUDParts::PauseMenus
