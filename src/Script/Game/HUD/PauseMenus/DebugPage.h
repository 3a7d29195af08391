#pragma once
// The developers' page of the system page: switches for achievement
// reporting, skipped story dialog and the minimap's developer panel, the way
// to the achievement debug page, the support mail with every file, and the
// global-save download. Reached only through the "Debug" menu, which builds
// without `showDebugMenu` do not have.
#include <functional>
#include <map>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "Script/Game/HUD/PauseMenus/DebugGlobalSave.h"
#include "Script/Game/HUD/PauseMenus/Page.h"
#include "Script/Game/HUD/PauseMenus/SwitchButton.h"

namespace Script::Game::HUDParts { class PauseMenu; }

namespace Script::Game::HUDParts::PauseMenus {

class DebugPage : public platform::Group {
public:
    DebugPage(PauseMenu& menu, double left, double top, double width);

    std::map<std::string, SwitchButton> switches;                   // "GCenter", "Skip Dialog", "cheat"
    std::map<std::string, std::shared_ptr<PressButton>> buttons;    // "achievement", "send-log-file", "overwrite-locals"
    // What the button "achievement" opens (the system page's way to its achievement page).
    std::function<void()> openAchievements;
    // After the download's alert: the cards read the slots again.
    std::function<void()> refreshSlots;

    void listen(bool on);
    nlohmann::json probe() const;

private:
    void downloadGlobalSaveSlot();
    PauseMenu& menu_;
    GlobalSaveDownload download_;
};

} // namespace Script::Game::HUDParts::PauseMenus
