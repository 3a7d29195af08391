#pragma once
// The pause menu's editor of the eight roulette buttons: a ring of eight
// slots, each empty or holding a usable stack taken out of the bag or one of
// the skill page's skill records. The HUD root keeps the eight records; a
// slot of the ring and the roulette button of the same number hold the very
// same record.
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include <nlohmann/json.hpp>

#include "Script/Game/Fields/SlotRecord.h"
#include "Script/Game/HUD/PauseMenus/SlotView.h"

namespace Script::Game::HUDParts { class PauseMenu; }

namespace Script::Game::HUDParts::PauseMenus {

class QuickSlotView : public SlotView {
public:
    QuickSlotView();
    std::optional<int> isFocused; // the dragging touch
};

class QuickSlot : public platform::Group {
public:
    static constexpr int MAX_SLOT = 8;
    explicit QuickSlot(PauseMenu& menu);

    std::shared_ptr<platform::Group> ring;
    std::array<std::shared_ptr<QuickSlotView>, MAX_SLOT> slots;
    std::shared_ptr<platform::Group> directSlot;
    std::shared_ptr<platform::Group> movedSlot;

    void initialize();
    void show(platform::Group& parent);
    void hide();
    void update();
    // Places a record in slot index; what must go back to the bag, if anything.
    Fields::SlotRef updateSlot(int index, const Fields::SlotRef& item);
    // Before a skill goes into slot index: an item stack there goes back to the bag.
    std::variant<bool, std::string> returnToBag(int index, const Fields::SlotRef& item);
    void syncQuickSlotToSkill();
    void clearSkill();
    void showDescription(const Fields::SlotRef& item, int index);
    void setCooldownItems(const std::string& name);
    void save(nlohmann::ordered_json& savedHUD) const;
    void load(const nlohmann::ordered_json& loadedHUD);
    bool useItem(int index, bool immediate);
    bool returnItem(const Fields::SlotRef& item);

    // Fills slot i (1-based) with a record, mirrored by the roulette.
    void fillSlot(int index, const Fields::SlotRef& record);
    void clearSlot(int index);
    Fields::SlotRef record(int index) const;
    int slotIndexAt(double x, double y) const;
    bool overUse(double x, double y) const;
    nlohmann::json probe() const;

private:
    void slotTouch(int index, platform::TouchEvent& e);
    void mergeOrSwapItem(int origin, int target);
    void mergeOrSwapItemBag(int origin, int bagSlotIndex);
    void deleteItem(int index);
    void bagFull();
    PauseMenu& menu_;
};

} // namespace Script::Game::HUDParts::PauseMenus
