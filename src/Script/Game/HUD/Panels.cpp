#include "Script/Game/HUD/Panels.h"

#include "Script/Game/HUD.h"
#include "Script/Game/HUD/Actions.h"
#include "Script/Game/HUD/AllyHUD.h"
#include "Script/Game/HUD/AreaName.h"
#include "Script/Game/HUD/MiniMap.h"
#include "Script/Game/HUD/PlayerHUD.h"
#include "Script/Game/HUD/RecentTask.h"
#include "Script/Game/HUD/Stick.h"
#include "platform/PaintedOver.h"

namespace Script::Game::HUDParts {

static_assert(std::tuple_size_v<decltype(HUD::shownPanelBounds)> == std::tuple_size_v<decltype(ShownPanels::at)>);

ShownPanels shownPanels(const HUD& hud) {
    ShownPanels out;
    size_t kept = 0;
    auto add = [&](const char* name, const platform::DisplayObject* part) {
        platform::KeptShownBounds& bounds = hud.shownPanelBounds[kept++];
        if (!part) return;
        const platform::Bounds& b = bounds.of(*part);
        if (b.empty || b.xMax <= b.xMin || b.yMax <= b.yMin || out.n == out.at.size()) return;
        out.at[out.n++] = {name, {b.xMin, b.yMin, b.xMax, b.yMax}};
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

bool underHUD(const HUD& hud, const Fields::ScreenBox& box) {
    auto meets = [&](const Fields::ScreenBox& b) {
        return box.xMin < b.xMax && b.xMin < box.xMax && box.yMin < b.yMax && b.yMin < box.yMax;
    };
    for (const auto& p : shownPanels(hud))
        if (meets(p.box)) return true;
    for (const platform::DisplayObject* control : {static_cast<const platform::DisplayObject*>(hud.Stick.get()),
                                                   static_cast<const platform::DisplayObject*>(hud.Actions.get())}) {
        if (!control) continue;
        const platform::Bounds b = platform::shownBounds(*control);
        if (!b.empty && meets({b.xMin, b.yMin, b.xMax, b.yMax})) return true;
    }
    return false;
}

} // namespace Script::Game::HUDParts
