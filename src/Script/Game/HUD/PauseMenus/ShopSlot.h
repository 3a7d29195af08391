#pragma once
// The merchant grid: eight slots of a merchant's stock with gold prices (shop
// mode: a drag onto a bag slot buys) or of records the player may take
// (take-only mode: a drag onto a bag slot takes the whole stack). The grid
// works on a copy of the stock; nothing it does changes the shop row.
#include <array>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "Script/Game/Fields/SlotRecord.h"
#include "Script/Game/HUD/PauseMenus/SlotView.h"

namespace Text { struct ItemRow; }
namespace Script::Game::HUDParts { class PauseMenu; }

namespace Script::Game::HUDParts::PauseMenus {

class BagSlot;

class MerchantSlot : public SlotView {
public:
    std::optional<int> isFocused;
    Fields::SlotRef flag;
};

class ShopSlot : public platform::Group {
public:
    static constexpr int SLOTS = 8;
    explicit ShopSlot(PauseMenu& menu);

    std::array<std::shared_ptr<MerchantSlot>, SLOTS> slots;
    bool isShop = false;
    std::weak_ptr<platform::Group> parentGroup;
    std::shared_ptr<platform::Group> priceTag, movedSlot, box;
    std::shared_ptr<platform::Text> priceText;

    void initialize();
    void show(platform::Group& parent, bool isShop);
    void hide();
    void update(const nlohmann::json& items);
    void showPrice(const Fields::SlotRef& item, bool isSell);
    // floor(buyPrice x f), f the djinn torbar's third skill while he is slotted; at least 1.
    static long long getBuyPrice(const ::Text::ItemRow& row);
    void hideMovedSlot();
    void buyItem(MerchantSlot& slot, BagSlot& bagSlot);
    void replaceOrGetItem(MerchantSlot& slot, BagSlot& bagSlot);
    // The stock area above the description panel, for a sale by drop.
    bool overStock(double x, double y, double panelHeight) const;
    nlohmann::json probe() const;

private:
    void slotTouch(MerchantSlot& slot, platform::TouchEvent& e);
    void purchase(const std::string& itemId, long long n, long long price, BagSlot& bagSlot, bool single);
    void putInPlace(MerchantSlot& slot, BagSlot& bagSlot);
    PauseMenu& menu_;
};

} // namespace Script::Game::HUDParts::PauseMenus
