#pragma once
// The skill page: the hero's twelve skills as a tree in a scroll view, the
// ability points with their "+" link, the upgrade button, and dragging an
// active skill onto a quick slot. The page owns one record per skill for the
// whole game: the quick slots and the roulette hold these very records.
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "Script/Game/Fields/SlotRecord.h"
#include "Script/Game/HUD/PauseMenus/Page.h"
#include "Script/Game/HUD/PauseMenus/SlotView.h"

namespace platform { class ScrollView; }

namespace Script::Game::HUDParts::PauseMenus {

class SkillIcon : public SlotView {
public:
    SkillIcon(std::string skill, bool passive);
    const std::string skill;
    const bool passive;
    std::optional<int> isFocused;
    std::shared_ptr<platform::Text> nameLines;
    void setNum(int level);
};

class Skill : public Page {
public:
    static constexpr const char* DEFAULT_DESCRIPTION = "x-slash";
    using Page::Page;

    std::map<std::string, std::shared_ptr<SkillIcon>> skills;
    std::shared_ptr<platform::ScrollView> scroll;
    std::shared_ptr<platform::Group> ap, upgrade;
    std::shared_ptr<platform::Text> apText, upgradeCost;
    std::shared_ptr<PressButton> apAdd, upgradeButton;
    Fields::SlotRef upgradeItem;

    void initialize() override;
    void show() override;
    void hide() override;
    void resize() override;
    void showDescription(const Fields::SlotRef& item, SlotView* slot);
    void assignQuickSlot(const Fields::SlotRef& item, int slotIndex);
    void upgradeSkill(const Fields::SlotRef& item);
    void clearAllSkillQuickslot();
    void hideUpgrade();
    // The page's own record of a skill, or null for an id no row has.
    Fields::SlotRef recordOf(const std::string& skill) const;
    // Levels from the skill handler onto the icons and records.
    void refreshLevels();
    nlohmann::json probe() const override;

private:
    void iconTouch(SkillIcon& icon, platform::TouchEvent& e);
    void updateValue(std::optional<int> cost, const Fields::SlotRef& record);
    std::shared_ptr<platform::Group> dragCopy_;
};

} // namespace Script::Game::HUDParts::PauseMenus
