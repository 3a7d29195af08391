/*
 * Draws item slots and keeps their look in step with the record they show. The constructor stacks
 * the layers once; fill() and clear() then swap the picture and background, while highlight,
 * cooldown and price are switched separately. The slot shares its record rather than copying it,
 * so a count changed on the record appears only after another fill() or setNumText(). Images come
 * from the HUD's sheets, which must exist before a slot is built.
 */
#include "Script/Game/HUD/PauseMenus/SlotView.h"

#include <cmath>

#include "Script/Game/Field.h"
#include "Script/Game/HUD.h"
#include "Script/Game/HUD/UIAtlas.h"
#include "Script/Scene.h"
#include "Script/Tools/Utils.h"
#include "Text/Dictionary.h"
#include "Text/ItemList.h"

namespace Script::Game::HUDParts::PauseMenus {

namespace {
const UIAtlas& sheet() { return *scene.HUD->sheet; }
// An item without a row counts as "misc", so it still gets a background.
std::string behaviourOf(const std::string& itemId) {
    const auto* row = ::Text::ItemList::instance().row(itemId);
    return row ? Fields::ItemType::of(row->type).behaviour : "misc";
}
bool isRare(const std::string& itemId) {
    const auto* row = ::Text::ItemList::instance().row(itemId);
    return row && row->rarity == "rare";
}
std::string countText(double n) {
    // Rounds down, so 2.9 is shown as 2.
    return std::to_string(static_cast<long long>(std::floor(n)));
}
} // namespace

Fields::ItemManager* bagManager() { return scene.Field ? scene.Field->ItemManager.get() : nullptr; }

const ::Text::ItemRow* itemRowOf(const std::string& id) { return ::Text::ItemList::instance().row(id); }

std::string itemDisplayName(const std::string& id) {
    const auto* r = itemRowOf(id);
    return r ? r->displayName : id;
}

// Holds the slot weakly, so a panel keeping the switch does not keep the slot alive. A null slot
// gives an empty function, which must be tested before it is called.
std::function<void(bool)> highlightOf(SlotView* slot) {
    if (!slot) return nullptr;
    std::weak_ptr<platform::DisplayObject> weak = slot->weak_from_this();
    return [weak](bool on) {
        if (auto s = std::dynamic_pointer_cast<SlotView>(weak.lock())) s->setActive(on);
    };
}

// Adds to the group without emptying it, so callers that redraw clear it first. An item without a
// frame still gets the blank one.
void drawItemPicture(platform::Group& into, const std::string& itemId, double count, bool rare) {
    const auto& items = *scene.HUD->itemSheet;
    items.newImage(&into, "blank");
    if (items.isFrameAvailable(itemId)) items.newImage(&into, itemId);
    if (rare) sheet().newImage(&into, "item-pack-rare");
    if (count > 1) {
        auto badge = sheet().newImage(&into, "item-num");
        badge->x = 9;
        badge->y = 9;
        auto t = platform::newText(&into, countText(count), 9, 9, Tools::Utils::getFontName("Humanist521BT-Bold"), 9);
        t->fill = platform::Color::hex(0xffd75a);
    }
}

SlotView::SlotView() : SlotView(Frames{}) {}

// Later children are drawn over earlier ones, so the order of creation is the order of the layers.
SlotView::SlotView(Frames frames) : frames_(std::move(frames)) {
    bg_ = sheet().newImage(this, frames_.empty);
    bg_->name = frames_.empty;
    bg_->alpha = 0.5;
    if (!frames_.emptyIcon.empty()) emptyIcon_ = sheet().newImage(this, frames_.emptyIcon);
    // The highlight rings the cell under the item, so the item's count stays on top.
    active_ = sheet().newImage(this, frames_.active);
    active_->isVisible = false;
    itemPic = platform::newGroup(this);
    cover_ = platform::newContainer(this, 32, 32);
    auto low = sheet().newImage(cover_.get(), frames_.cooldown);
    low->alpha = 0.25;
    auto high = sheet().newImage(cover_.get(), frames_.cooldown);
    // setCooldown() finds the moving copy by this name; the faint copy beneath it stays in place.
    high->name = "masked";
    cover_->isVisible = false;
    priceLine_ = platform::newGroup(this);
    priceLine_->y = 21;
    auto coin = sheet().newImage(priceLine_.get(), "gold");
    coin->xScale = coin->yScale = 0.65;
    coin->x = -10;
    priceText_ = platform::newText(priceLine_.get(), "", -4, 0, Tools::Utils::getFontName("Humanist521BT-Bold"), 9);
    priceText_->anchorX = 0;
    priceLine_->isVisible = false;
    testHit = platform::newRect(this, 0, 0, 32, 32);
    testHit->isVisible = false;
    // Needed because the square is invisible and must still receive touches.
    testHit->isHitTestable = true;
}

void SlotView::drawPicture(platform::Group& into, const Fields::SlotRecord& r) const {
    // For a skill num is a level, so it is passed as 0 to keep it from being drawn as a stack
    // count.
    drawItemPicture(into, r.name, r.isSkill ? 0 : r.num, !r.isSkill && isRare(r.name));
}

// Leaves cooldown and price as they are; only clear() resets them, so a caller reusing a filled
// slot sets them itself.
void SlotView::fill(const Fields::SlotRef& record) {
    if (!record || record->isEmpty()) {
        clear();
        return;
    }
    item = record;
    itemPic->removeAll();
    drawPicture(*itemPic, *record);
    // clear() does not touch the picture's visibility, so one hidden earlier is brought back here.
    itemPic->isVisible = true;
    if (frames_.byBehaviour) {
        static const std::map<std::string, std::string> BG{{"usable", "item-pack-potion"},
                                                           {"equipment", "item-pack-equip"},
                                                           {"collectible", "item-pack-collection"},
                                                           {"misc", "item-pack-misc"}};
        auto b = BG.find(behaviourOf(record->name));
        auto next = sheet().newImage(nullptr, b == BG.end() ? "item-pack-misc" : b->second);
        next->name = b == BG.end() ? "item-pack-misc" : b->second;
        // Index 0 puts the new background behind the other layers; appended, it would cover the
        // item.
        insert(0, next);
        bg_->removeSelf();
        bg_ = next;
    }
    bg_->alpha = 1;
    setEmptyIcon(false);
}

void SlotView::clear() {
    item.reset();
    itemPic->removeAll();
    // The name tells which frame is in use, so a background that is already the empty one is not
    // rebuilt.
    if (frames_.byBehaviour && bg_->name != frames_.empty) {
        auto next = sheet().newImage(nullptr, frames_.empty);
        next->name = frames_.empty;
        insert(0, next);
        bg_->removeSelf();
        bg_ = next;
    }
    bg_->alpha = 0.5;
    setCooldown(std::nullopt);
    setPrice(std::nullopt);
    setEmptyIcon(true);
}

void SlotView::setActive(bool on) {
    active_->isVisible = on;
    // Also rechecks the record, which may have become empty since the last fill().
    setEmptyIcon(!live());
}

bool SlotView::isActive() const { return active_->isVisible; }

void SlotView::setEmptyIcon(bool shown) {
    // An empty slot shows its icon even when false is passed, so fill() must set the item before
    // calling this.
    if (emptyIcon_) emptyIcon_->isVisible = shown || !live();
}

void SlotView::setCooldown(std::optional<double> progress) {
    cooldown_ = progress;
    cover_->isVisible = progress.has_value();
    if (!progress) return;
    // The upper copy slides down as the cooldown runs: the cover shrinks from the top.
    for (auto& c : cover_->children())
        if (c->name == "masked") c->y = std::clamp(*progress, 0.0, 1.0) * 32;
}

void SlotView::setPrice(std::optional<long long> p) {
    price_ = p;
    priceLine_->isVisible = p.has_value();
    if (p) priceText_->text = std::to_string(*p);
}

// Draws the given number without writing it to the record, so the next fill() shows the record's
// own count again. For a skill the number goes to the left corner, and 0 draws no badge.
void SlotView::setNumText(double num, bool isSkill) {
    if (!item) return;
    itemPic->removeAll();
    drawItemPicture(*itemPic, item->name, isSkill ? 0 : num, !isSkill && isRare(item->name));
    if (isSkill && num > 0) {
        auto badge = sheet().newImage(itemPic.get(), "item-num");
        badge->x = -9;
        badge->y = 9;
        // The negative scale mirrors the badge for the left corner and widens it by half.
        badge->xScale = -1.5;
        auto t = platform::newText(itemPic.get(), countText(num), -9, 9, Tools::Utils::getFontName("Humanist521BT-Bold"), 9);
        t->fill = platform::Color::hex(0x9fd8ff);
    }
}

// Returns a group without a parent, empty if the slot has no item; the caller attaches it. It uses
// the record's own count, not one set by setNumText().
std::shared_ptr<platform::Group> SlotView::copyPicture() const {
    auto g = platform::newGroup(nullptr);
    if (item) drawPicture(*g, *item);
    return g;
}

nlohmann::json SlotView::probe() const {
    // The record's JSON goes through text and is parsed again into this JSON type; a slot without
    // a record gives null.
    nlohmann::json j{{"index", index}, {"item", item ? nlohmann::json::parse(item->toJson().dump()) : nlohmann::json()},
                     {"active", isActive()}};
    auto b = testHit->contentBounds();
    j["x"] = (b.xMin + b.xMax) / 2;
    j["y"] = (b.yMin + b.yMax) / 2;
    // Cooldown and price appear only while set, so a missing key means none.
    if (cooldown_) j["cooldown"] = *cooldown_;
    if (price_) j["price"] = *price_;
    return j;
}

} // namespace Script::Game::HUDParts::PauseMenus
