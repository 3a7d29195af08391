#pragma once
// The bag grid of the pause menu: the item manager's 60 shared slot records
// as up to four pages of 15 slots, with the bin, the page tabs, the plus tab
// and the three sorters; the description update every slot control calls;
// page turning while something is dragged over it; and what a touch, a drag
// or a double tap on a bag slot does (discard, merge or swap, use, move to a
// quick slot, equip, sell).
#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "Script/Game/Fields/SlotRecord.h"
#include "Script/Game/HUD/PauseMenus/SlotView.h"
#include "platform/Display.h"

namespace Script::Game::Fields { class ItemManager; }
namespace Script::Game::HUDParts { class PauseMenu; }

namespace Script::Game::HUDParts::PauseMenus {

class BagSlot : public SlotView {
public:
    std::optional<int> isFocused; // the page the touch began on
    bool flag = false;            // the touch carries a live record
    std::optional<int> touchId;
};

class ItemSlot : public platform::Group {
public:
    static constexpr int SLOTS = 15, PAGES = 4, INITIAL_TABS_AMOUNT = 1;
    static constexpr double CELL = 36;

    explicit ItemSlot(PauseMenu& menu);

    std::array<std::shared_ptr<BagSlot>, SLOTS> slots;
    std::array<std::shared_ptr<platform::Group>, PAGES> tabs;
    int currentIndex = 1;
    std::optional<int> activeIndex;
    std::optional<int> itemIndex;
    std::map<std::string, std::shared_ptr<platform::Group>> sorters;
    std::map<std::string, int> sorterMode; // 0 ascending, 1 descending
    std::optional<std::string> currentSorter;
    bool movable = true, touched = false;
    std::shared_ptr<platform::Rect> tabUp, tabDown, dragArea, box;
    std::shared_ptr<platform::Group> bin, plusTab;
    std::shared_ptr<platform::Group> movedSlot;

    void initialize();
    void show(platform::Group& parent);
    void hide();
    void fill(int page);
    void clear();
    void moveTab(int page);
    // Pages the player may open: derived from the bag's capacity, 15 a page.
    int unlockedTabs() const;
    void unlockTab();
    int getItemIndex(int slotIndex, std::optional<int> page = std::nullopt) const { return (page.value_or(currentIndex) - 1) * SLOTS + slotIndex; }
    // The description update; origin "items", "shop", "equip", "equipItems".
    void showDescription(const Fields::SlotRef& item, SlotView* slot, std::optional<int> activeIdx, const std::string& origin);
    void setCooldownItems(const std::string& itemId);
    void save(nlohmann::ordered_json& savedHUD) const;
    void load(const nlohmann::ordered_json& loadedHUD);
    // Hover paging for a drag at (x, y); flipsClearMovable for the bag's own drags.
    void hoverPage(double x, double y, bool carriesItem, bool overTabs, bool flipsClearMovable);
    // The first bag slot under a point, or null.
    BagSlot* slotAt(double x, double y) const;
    bool overBin(double x, double y) const;

    // ---- actions ----
    void deleteItem(int slotIndex, int page);
    bool useItem(BagSlot& slot, bool immediate);
    void assignQuickSlot(int slotIndex, int quickIndex);
    void equipItem(SlotView& equipSlot, const std::string& equipName, const std::string& equipTag, BagSlot& slot);
    void sellItem(BagSlot& slot);
    void mergeOrSwapItem(int originIndex, int targetIndex, int originPage);
    // The sell price of one unit: max(floor(buyPrice x the type's factor), 1).
    static long long sellPrice(const std::string& itemId);
    // How many units a sale may take before the purse is full.
    static long long sellableUnits(long long unitPrice, long long count);

    nlohmann::json probe() const;

private:
    Fields::ItemManager* items() const;
    void slotTouch(BagSlot& slot, platform::TouchEvent& e);
    void slotTap(BagSlot& slot, platform::TapEvent& e);
    void sorterTouch(const std::string& name, platform::TouchEvent& e);
    void sort(const std::string& name);
    void clearSorter();
    void finishSale(BagSlot& slot, const Fields::SlotRef& record, long long n, long long unit, int shownBefore);
    void afterUse(const Fields::SlotRef& record, bool lastUnitShown);
    void refreshPlusTab();
    PauseMenu& menu_;
    std::map<std::string, std::optional<int>> sorterFocus_;
    std::optional<int> tabFocus_, plusFocus_;
    bool listening_ = false;
    int activeCell_ = 0; // the described bag cell
};

} // namespace Script::Game::HUDParts::PauseMenus
