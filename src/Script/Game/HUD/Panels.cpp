/*
 * Collects the screen bounds of the HUD's parts and tests boxes against them. shownPanels and
 * shownControls each feed their parts in a fixed order through Shown::add, which measures a part
 * with the bounds object kept for its slot in the HUD and lists it if it has an area. partOver
 * runs both lists on each call and names the first part that overlaps.
 */
#include "Script/Game/HUD/Panels.h"

#include "Script/Game/HUD.h"
#include "Script/Game/HUD/Actions.h"
#include "Script/Game/HUD/AllyHUD.h"
#include "Script/Game/HUD/AreaName.h"
#include "Script/Game/HUD/MiniMap.h"
#include "Script/Game/HUD/PlayerHUD.h"
#include "Script/Game/HUD/RecentTask.h"
#include "Script/Game/HUD/Stick.h"
#include "Script/Game/HUD/Actions/AttackButton.h"
#include "Script/Game/HUD/Actions/PickupButton.h"
#include "Script/Game/HUD/Actions/RingButton.h"
#include "Script/Game/HUD/Actions/SlotButtons.h"
#include "Script/Game/HUD/Actions/SummonButton.h"

namespace Script::Game::HUDParts {

// Shown::add steps through the kept bounds without checking their end, so they must have as many
// slots as the result has places.
static_assert(std::tuple_size_v<decltype(HUD::shownPanelBounds)> == std::tuple_size_v<decltype(ShownPanels::at)>);
static_assert(std::tuple_size_v<decltype(HUD::shownControlBounds)> == std::tuple_size_v<decltype(ShownPanels::at)>);

namespace {
// Each part's kept bounds in `kept`, in the order the parts are added.
struct Shown {
    std::array<platform::KeptShownBounds, 6>& kept;
    ShownPanels out;
    size_t at = 0;
    void add(const char* name, const platform::DisplayObject* part) {
        // The slot is taken before the null check, so a missing part uses up its own and the parts
        // after it keep theirs from call to call.
        platform::KeptShownBounds& bounds = kept[at++];
        if (!part) return;
        const platform::Bounds& b = bounds.of(*part);
        if (b.empty || b.xMax <= b.xMin || b.yMax <= b.yMin || out.n == out.at.size()) return;
        out.at[out.n++] = {name, {b.xMin, b.yMin, b.xMax, b.yMax}};
    }
};
} // namespace

ShownPanels shownPanels(const HUD& hud) {
    Shown s{hud.shownPanelBounds, {}};
    s.add("PlayerHUD", hud.PlayerHUD.get());
    s.add("AllyHUD", hud.AllyHUD.get());
    s.add("MiniMap", hud.MiniMap.get());
    s.add("RecentTask", hud.RecentTask.get());
    s.add("saveButton", hud.saveButton.group.get());
    // The place's name, while its card shows on arrival.
    s.add("AreaName", hud.AreaName ? hud.AreaName->bg.get() : nullptr);
    return s.out;
}

ShownPanels shownControls(const HUD& hud) {
    Shown s{hud.shownControlBounds, {}};
    s.add("Stick", hud.Stick ? hud.Stick->border.get() : nullptr);
    const Actions* a = hud.Actions.get();
    s.add("attackBtn", a ? a->attackBtn.get() : nullptr);
    s.add("summonBtn", a ? a->summonBtn.get() : nullptr);
    s.add("pickupBtn", a ? a->pickupBtn.get() : nullptr);
    s.add("ringBtn", a ? a->ringBtn.get() : nullptr);
    s.add("slotBtns", a ? a->slotBtns.get() : nullptr);
    return s.out;
}

const char* partOver(const HUD& hud, const Fields::ScreenBox& box) {
    auto meets = [&](const Fields::ScreenBox& b) {
        // Strict comparisons: boxes that only share an edge do not meet, as 0 to 10 beside 10 to
        // 20 fails on 10 < 10.
        return box.xMin < b.xMax && b.xMin < box.xMax && box.yMin < b.yMax && b.yMin < box.yMax;
    };
    // Panels come before controls, so a panel's name wins where both lie over the box.
    for (const auto& parts : {shownPanels(hud), shownControls(hud)})
        for (const auto& p : parts)
            if (meets(p.box)) return p.name;
    return "";
}

} // namespace Script::Game::HUDParts
