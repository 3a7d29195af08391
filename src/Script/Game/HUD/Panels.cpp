#include "Script/Game/HUD/Panels.h"

#include "Script/Game/HUD.h"
#include "Script/Game/HUD/AllyHUD.h"
#include "Script/Game/HUD/AreaName.h"
#include "Script/Game/HUD/MiniMap.h"
#include "Script/Game/HUD/PlayerHUD.h"
#include "Script/Game/HUD/RecentTask.h"
#include "platform/PaintedOver.h"

namespace Script::Game::HUDParts {

std::vector<std::pair<std::string, Fields::ScreenBox>> shownPanels(const HUD& hud) {
    std::vector<std::pair<std::string, Fields::ScreenBox>> out;
    auto add = [&](const char* name, const platform::DisplayObject* part) {
        if (!part) return;
        const platform::Bounds b = platform::shownBounds(*part);
        if (!b.empty && b.xMax > b.xMin && b.yMax > b.yMin) out.push_back({name, {b.xMin, b.yMin, b.xMax, b.yMax}});
    };
    add("PlayerHUD", hud.PlayerHUD.get());
    add("AllyHUD", hud.AllyHUD.get());
    add("MiniMap", hud.MiniMap.get());
    add("RecentTask", hud.RecentTask.get());
    add("saveButton", hud.saveButton.group.get());
    // The place's name, while its card shows on arrival.
    add("AreaName", hud.AreaName ? hud.AreaName->bg.get() : nullptr);
    return out;
}

} // namespace Script::Game::HUDParts
