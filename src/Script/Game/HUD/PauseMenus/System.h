#pragma once
// The system page: a column of menu buttons and the page of the lit one:
// the options, the save page, the load page and the developers' page. Saving and loading go
// through the field's save slots; a write or a load that fails leaves the
// slot and the running game as they were and says so.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Script/Game/HUD/PauseMenus/Page.h"
#include "Script/Game/SaveSlotCard.h"
#include "Script/Game/TitleSheet.h"

namespace Script::Game::HUDParts::PauseMenus {

class OptionPage;
class DebugPage;
namespace Systems { class AchievementDebug; }
class HelpPage;

class System : public Page {
public:
    static constexpr const char* DEFAULT_MENU = "option";
    static constexpr const char* PAGE_ACHIEVEMENT = "achievementPage";
    using Page::Page;
    ~System() override;

    // A menu button: its lit and idle looks and label.
    struct MenuButton {
        std::string name;
        std::shared_ptr<platform::Group> group;
        std::shared_ptr<platform::Image> idle, active;
        std::shared_ptr<platform::Text> label;
        std::optional<int> focus;
    };
    std::vector<MenuButton> menus;
    std::string currentMenu = DEFAULT_MENU;
    std::shared_ptr<platform::Group> page, saveGroup, loadGroup;
    std::unique_ptr<SaveSlotList> save, load;
    std::shared_ptr<OptionPage> option;
    std::shared_ptr<DebugPage> debugPage; // built always; its menu only with `showDebugMenu`
    std::shared_ptr<Systems::AchievementDebug> achievementPage; // reached from the debug page
    std::shared_ptr<HelpPage> helpPage;

    void initialize() override;
    void show() override;
    void hide() override;
    void movePage(const std::string& menu);
    void refreshSaveSlotData();
    // What a save or a load on the card of a slot does.
    void saveAction(int slot);
    void loadAction(int slot);
    nlohmann::json probe() const override;

private:
    MenuButton* button(const std::string& name);
    void setActive(MenuButton& b, bool isActive);
    void showIdle(MenuButton& b);
    void setDisplay(const std::string& name, bool isDisplayed);
    void menuTouch(MenuButton& b, platform::TouchEvent& e);
    void listenMenus(bool on);
    void writeSlot(int slot);
    void runLoad(int slot);
    void openAchievementPage();

    std::optional<TitleSheet> cardSheet_, djinnSheet_;
    int refreshListener_ = 0;
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

} // namespace Script::Game::HUDParts::PauseMenus
