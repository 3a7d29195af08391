/*
 * Keeps a gapless row of status icons, keyed by status name. The counter is both the number of
 * icons and the next free slot, so showing and hiding must change it together with the map.
 * Blinking is a chain of short tweens, where the end of one starts the next, until the time is
 * used up or the icon is gone.
 */
#include "Script/Game/HUD/StatusIcons.h"

#include <algorithm>

#include "Script/Game/HUD/UIAtlas.h"

namespace Script::Game::HUDParts {

using namespace platform;

StatusIcons::StatusIcons(std::shared_ptr<const UIAtlas> sheet, Kind kind) : sheet_(std::move(sheet)), kind_(kind) {
    name = "statusIconGroup";
}

StatusIcons::~StatusIcons() {
    for (auto& [n, icon] : data) transitions().cancel(icon.blink);
}

// Slot 2 of the player's row stands at 70 + 20 * 2 = 110.
void StatusIcons::place(Icon& icon) const {
    icon.group->x = kind_.x + kind_.interval * icon.index;
    icon.group->y = kind_.y;
}

// Showing a status already in the row changes nothing: it keeps its slot and its running blink.
void StatusIcons::showStatusIcon(const std::string& status) {
    if (data.count(status)) return;
    Icon icon;
    icon.group = newGroup(this);
    icon.group->name = "status-icon-" + status;
    sheet_->newImage(icon.group.get(), "status-icon/status-icon-bg");
    auto image = sheet_->newImage(icon.group.get(), "status-icon/status-icon-" + status);
    if (kind_.offsets) {
        auto off = sheet_->getPositionOffset(status);
        image->x = off.x;
        image->y = off.y;
    }
    icon.index = counter++;
    place(icon);
    data[status] = std::move(icon);
}

// Icons right of the gap move down one slot. With slots 0, 1 and 2, hiding slot 1 turns 2 into 1
// and leaves the counter at 2.
void StatusIcons::hideStatusIcon(const std::string& status) {
    auto it = data.find(status);
    if (it == data.end()) return;
    int gone = it->second.index;
    transitions().cancel(it->second.blink);
    it->second.group->removeSelf();
    // The name must not be read after this: clearAll passes a reference to the map's own key,
    // which dies here.
    data.erase(it);
    --counter;
    for (auto& [n, icon] : data)
        if (icon.index > gone) {
            --icon.index;
            place(icon);
        }
}

void StatusIcons::blinkStatusIcon(const std::string& status, double duration) {
    auto it = data.find(status);
    if (it == data.end()) return;
    it->second.duration = duration;
    it->second.timeLeft = duration;
    blinkStep(status);
}

// Time left is charged before the tween runs. With a duration of 10000, the first step is 1000
// capped to 800, leaving 9200 and a target alpha of 1, so nothing shows. At 900 left the step is
// 45, leaving 855, below a tenth, so the icon fades from 1 to 0.2. At 200 or less it goes dark but
// keeps its slot until hidden.
void StatusIcons::blinkStep(const std::string& status) {
    auto it = data.find(status);
    if (it == data.end()) return;
    auto& icon = it->second;
    double step;
    if (icon.timeLeft > 1000) step = icon.timeLeft / 10;
    else if (icon.timeLeft > 200) step = icon.timeLeft / 20;
    else {
        transitions().cancel(icon.blink);
        icon.group->alpha = 0;
        return;
    }
    step = std::min(step, 800.0);
    icon.timeLeft -= step;
    double to = icon.timeLeft < 0.1 * icon.duration ? 0.2 : 1;
    // Ends a chain still running, so a restarted blink does not run twice over.
    transitions().cancel(icon.blink);
    icon.group->alpha = 1;
    std::weak_ptr<DisplayObject> self = weak_from_this();
    // The next step looks the icon up by name again, so a hidden status ends the chain.
    icon.blink = tween(icon.group, {{"alpha", to}}, step, 0, "outQuad", [self, status](DisplayObject*) {
        if (auto s = std::static_pointer_cast<StatusIcons>(self.lock())) s->blinkStep(status);
    });
}

// Pausing the tween holds the whole countdown, as time left changes only when a step begins.
void StatusIcons::pauseBlink() {
    for (auto& [n, icon] : data) transitions().pause(icon.blink);
}

void StatusIcons::resumeBlink() {
    for (auto& [n, icon] : data) transitions().resume(icon.blink);
}

void StatusIcons::clearAll() {
    while (!data.empty()) hideStatusIcon(data.begin()->first);
}

nlohmann::json StatusIcons::probe() const {
    // The map is ordered by name, so the slot goes first in the pair for the sort.
    std::vector<std::pair<int, std::string>> slots;
    for (auto& [n, icon] : data) slots.push_back({icon.index, n});
    std::sort(slots.begin(), slots.end());
    nlohmann::json out = nlohmann::json::array();
    for (auto& [i, n] : slots) out.push_back({{"name", n}, {"slot", i}, {"alpha", data.at(n).group->alpha}});
    return out;
}

} // namespace Script::Game::HUDParts
