#pragma once
// The equipment page: the six slots the hero wears for the whole game (the
// player's stats keep their records under "equipments"), a stat panel that
// compares the hero's values before and after a change, the bag and the
// description panel. Equip by dragging or double-tapping a bag item; take
// off by dragging out or double-tapping; swap the rings; throw away on the bin.
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "Script/Game/HUD/PauseMenus/Page.h"
#include "Script/Game/HUD/PauseMenus/SlotView.h"

namespace Script::Game::HUDParts::PauseMenus {

class EquipSlot : public SlotView {
public:
    EquipSlot(std::string kind, std::string tag);
    const std::string kind, tag; // the item type it takes, and its index
    std::optional<int> isFocused;
    bool flag = false;
};

class Equip : public Page {
public:
    static const std::vector<std::string>& slotTags();
    static const std::vector<std::string>& statNames();
    using Page::Page;

    std::shared_ptr<platform::Group> panel;
    std::map<std::string, std::shared_ptr<EquipSlot>> slots;
    struct StatRow {
        std::shared_ptr<platform::Text> label, value;
        std::shared_ptr<platform::DisplayObject> up, down;
        double shown = 0, before = 0;
    };
    std::map<std::string, StatRow> stats;

    void initialize() override;
    void show() override;
    void hide() override;
    void update();
    // The preview: the slot's piece (or the one of that type, or the worse ring) replaced by effects.
    void updateStats(SlotView* slot = nullptr, const std::string& equipType = "",
                     std::optional<nlohmann::ordered_json> newModifier = std::nullopt);
    // The change of each extended stat if the item of that type went on (for effect texts).
    std::map<std::string, double> statChange(SlotView* slot, const std::string& equipType, const nlohmann::ordered_json& effects) const;
    void clearAllEquip();
    // The slots show what the player's stats wear.
    void sync();
    EquipSlot* slotByTag(const std::string& tag) const;
    EquipSlot* slotAt(double x, double y) const;
    // The worse ring when both are worn, else null.
    EquipSlot* getWorseRing() const;
    // Where a double-tapped ring goes.
    EquipSlot* ringFor() const;
    void deleteItem(EquipSlot& slot);
    void bagFull();
    nlohmann::json probe() const override;

private:
    void slotTouch(EquipSlot& slot, platform::TouchEvent& e);
    void slotTap(EquipSlot& slot, platform::TapEvent& e);
    void unequipToBag(EquipSlot& slot);
    void endDrag(EquipSlot& slot);
    std::shared_ptr<platform::Group> dragImage_;
    std::shared_ptr<EquipSlot> portrait_;
};

} // namespace Script::Game::HUDParts::PauseMenus
