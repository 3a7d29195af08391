#pragma once
// The look of one item slot of the pause menu (bag, merchant, equipment and
// quick slots): a background by the item's behaviour, the item's picture,
// the rare mark, the count badge, the highlight, an optional price line and
// the cooldown cover, over an invisible 32 x 32 square that takes the touches.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Script/Game/Fields/SlotRecord.h"
#include "platform/Display.h"

namespace Text { struct ItemRow; }
namespace Script::Game::Fields { class ItemManager; }

namespace Script::Game::HUDParts::PauseMenus {

class SlotView : public platform::Group {
public:
    struct Frames {
        std::string empty = "item-pack";  // drawn at half opacity when empty
        bool byBehaviour = true;          // the background follows the item's behaviour
        std::string active = "item-pack-active";
        std::string cooldown = "item-pack-cooldown";
        std::string emptyIcon;            // shown while empty (equipment slots)
    };
    SlotView();
    explicit SlotView(Frames frames);

    int index = 0;
    Fields::SlotRef item;
    std::shared_ptr<platform::Rect> testHit;
    std::shared_ptr<platform::Group> itemPic; // picture, rare mark and badge: what a drag lifts

    // Shows the record (or clears for none or an emptied one).
    void fill(const Fields::SlotRef& record);
    void clear();
    void setActive(bool isActive);
    bool isActive() const;
    // The elapsed share of a running cooldown, or nothing to hide the cover.
    void setCooldown(std::optional<double> progress);
    std::optional<double> cooldown() const { return cooldown_; }
    void setPrice(std::optional<long long> price);
    std::optional<long long> price() const { return price_; }
    void setNumText(double num, bool isSkill = false);
    void setEmptyIcon(bool shown);
    // The picture, mark and badge drawn again for a drag image.
    std::shared_ptr<platform::Group> copyPicture() const;
    // The record the slot shows, or null when it holds nothing live.
    Fields::SlotRef live() const { return item && !item->isEmpty() ? item : nullptr; }
    nlohmann::json probe() const;

private:
    void drawPicture(platform::Group& into, const Fields::SlotRecord& record) const;
    Frames frames_;
    std::shared_ptr<platform::DisplayObject> bg_, active_, emptyIcon_;
    std::shared_ptr<platform::Group> cover_, priceLine_;
    std::shared_ptr<platform::Text> priceText_;
    std::optional<double> cooldown_;
    std::optional<long long> price_;
};

// The bag's item manager (none without a field), and an item's row and shown name.
Fields::ItemManager* bagManager();
const ::Text::ItemRow* itemRowOf(const std::string& id);
std::string itemDisplayName(const std::string& id);
// The description panel's highlight switch for a slot; a slot gone since does nothing.
std::function<void(bool)> highlightOf(SlotView* slot);

// The item picture sheet's frame of an item over its blank frame, with the
// rare mark and a badge for counts above 1.
void drawItemPicture(platform::Group& into, const std::string& itemId, double count, bool rare);

} // namespace Script::Game::HUDParts::PauseMenus
