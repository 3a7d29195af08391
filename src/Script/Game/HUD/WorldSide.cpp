/*
 * Answers the game world by finding the HUD part concerned at the moment of each call and handing
 * the request on to it. Parts may be absent: queries then give false, null or nothing, and simple
 * commands do nothing. Dialogs, the shop, the input field, the area name and quest offers instead
 * fall back to the HudSide version, which receives the callback too. That choice is made before a
 * request or callback is moved from, so keep the fallback test first in these methods.
 */
#include "Script/Game/HUD/WorldSide.h"

#include "Script/Game/HUD/Panels.h"
#include "Script/Game/HUD/PauseMenu.h"
#include "Script/Game/HUD/PauseMenus/Status.h"

#include "Script/Game/HUD.h"
#include "Script/Game/HUD/Actions.h"
#include "Script/Game/HUD/Actions/SummonButton.h"
#include "Script/Game/Creature.h"
#include "Script/Game/Field.h"
#include "Script/Game/HUD/AllyHUD.h"
#include "Script/Game/HUD/AreaName.h"
#include "Script/Game/HUD/Dialog.h"
#include "Script/Game/HUD/PlayerHUD.h"
#include "Script/Game/HUD/MiniMap.h"
#include "Script/Game/HUD/PopUp.h"
#include "Script/Game/HUD/RecentTask.h"
#include "Script/Game/HUD/StatusIcons.h"
#include "Script/Game/HUD/UIAtlas.h"
#include "Script/Game/HUD/Stick.h"
#include "Script/Scene.h"
#include "Script/Tools/Utils.h"

#include <array>

namespace Script::Game::HUDParts {

bool WorldSide::tutorialState(const std::string& id) const { return root_.isTutorialState(id); }

// Reads the flag that djinnSummonEnding clears, so the answer is false as soon as that call has
// run.
bool WorldSide::isSummoning() const {
    return root_.Actions && root_.Actions->summonBtn && root_.Actions->summonBtn->isSummonning;
}

void WorldSide::closeSummonPad() {
    if (root_.Actions && root_.Actions->summonBtn) root_.Actions->summonBtn->hideSummon();
}

bool WorldSide::isStatusIconAvailable(const std::string& statusName) const {
    // The frame name is built from the status name: "poison" looks for
    // "status-icon/status-icon-poison". Without a sheet no icon counts as available.
    return root_.sheet && root_.sheet->isFrameAvailable("status-icon/status-icon-" + statusName);
}

// The hero is recognised by address and the others by their id among the ally panels. Null means
// that the wearer has no row at present, and a hero without a PlayerHUD is not searched for among
// the allies.
StatusIcons* WorldSide::rowOf(Creature& wearer) const {
    if (scene.Field && scene.Field->Player.get() == &wearer) return root_.PlayerHUD ? root_.PlayerHUD->statusIconGroup.get() : nullptr;
    auto* panel = root_.AllyHUD ? root_.AllyHUD->panel(wearer.id) : nullptr;
    return panel ? panel->statusIconGroup.get() : nullptr;
}

// The row and the status page are updated independently, so a missing row does not keep the page
// from showing the icon. An ally only ever reaches the row, as heroStatusPage gives null for it.
void WorldSide::showStatusIcon(Creature& wearer, const std::string& statusName) {
    if (auto* row = rowOf(wearer)) row->showStatusIcon(statusName);
    if (auto* page = heroStatusPage(wearer)) page->showStatusIcon(statusName);
}

void WorldSide::hideStatusIcon(Creature& wearer, const std::string& statusName) {
    if (auto* row = rowOf(wearer)) row->hideStatusIcon(statusName);
    if (auto* page = heroStatusPage(wearer)) page->hideStatusIcon(statusName);
}

// Null whenever the menu, its header, the field or the hero is missing, so callers must test the
// result.
PauseMenus::Status* WorldSide::heroStatusPage(Creature& wearer) const {
    // The pause menu's status page lists the hero's statuses only.
    if (!root_.PauseMenu || !root_.PauseMenu->header || !scene.Field || &wearer != scene.Field->Player.get()) return nullptr;
    return root_.PauseMenu->pageAs<PauseMenus::Status>("Status");
}

// Blinking, pausing and resuming reach only the hero's own row, not the ally rows or the status
// page.
void WorldSide::blinkStatusIcon(const std::string& statusName, double durationMs) {
    if (root_.PlayerHUD && root_.PlayerHUD->statusIconGroup) root_.PlayerHUD->statusIconGroup->blinkStatusIcon(statusName, durationMs);
}

void WorldSide::pauseStatusBlink() {
    if (root_.PlayerHUD && root_.PlayerHUD->statusIconGroup) root_.PlayerHUD->statusIconGroup->pauseBlink();
}

void WorldSide::resumeStatusBlink() {
    if (root_.PlayerHUD && root_.PlayerHUD->statusIconGroup) root_.PlayerHUD->statusIconGroup->resumeBlink();
}

void WorldSide::djinnSummonStarted() {
    if (root_.Actions && root_.Actions->summonBtn) root_.Actions->summonBtn->cancelFadeOutTimer();
}

void WorldSide::djinnSummonEnding() {
    if (!root_.Actions || !root_.Actions->summonBtn) return;
    auto& b = *root_.Actions->summonBtn;
    // From here on isSummoning answers false, even while the button itself is still on screen.
    b.isSummonning = false;
    b.cancelTransition();
}

void WorldSide::refreshSummonButton() {
    if (!root_.Actions || !root_.Actions->summonBtn) return;
    auto& b = *root_.Actions->summonBtn;
    b.updateCooldownIndicator();
    b.updateSummonText();
    // The button may not exist yet or any more, while the indicator and the text are refreshed
    // regardless.
    if (b.button) b.button->update();
}

platform::Group* WorldSide::behindHUD() { return scene.behindHUD.get(); }

namespace {

// What a node shows: its visible leaves' bounds, not those of parts it keeps hidden.
void addShown(const platform::DisplayObject& o, platform::Bounds& out) {
    // A hidden or fully transparent node drops out with everything below it.
    if (!o.isVisible || o.alpha <= 0) return;
    // A clipping group is measured as a whole, since its children may reach beyond what it lets
    // through.
    if (const auto* g = dynamic_cast<const platform::Group*>(&o); g && !g->clips) {
        for (const auto& c : g->children()) addShown(*c, out);
        return;
    }
    out.add(o.contentBounds());
}

} // namespace

// An empty box touches nothing and is answered here. The HUDParts:: prefix is needed, because this
// method's own name would otherwise hide the free function.
std::string WorldSide::partOver(const platform::Bounds& b) const {
    return b.empty ? "" : HUDParts::partOver(root_, {b.xMin, b.yMin, b.xMax, b.yMax});
}

// A quest mark under the hero's panel, the task panel or the minimap would peek out
// half hidden over a head the player cannot see: it comes down below them instead.
double WorldSide::clearOfTopPanels(const platform::Bounds& b) const {
    // An empty box has no area to keep clear, so its top goes back unchanged.
    if (b.empty) return b.yMin;
    // Each marked townsperson in view asks every frame: the panels' bounds stay off the heap.
    std::array<platform::Bounds, 5> panels;
    // Five slots serve the five parts taken below. A sixth would be dropped without notice by the
    // count test, so enlarge the array when adding one.
    size_t count = 0;
    auto take = [&](const platform::DisplayObject* o) {
        // Only the ancestors are tested here; addShown tests the part itself. A part without a
        // parent is not on screen and is skipped.
        if (!o || !o->parent() || !o->parent()->visibleInTree()) return;
        platform::Bounds shown;
        addShown(*o, shown);
        if (!shown.empty && count < panels.size()) panels[count++] = shown;
    };
    take(root_.PlayerHUD.get());
    if (root_.RecentTask) {
        take(root_.RecentTask->bg.get());
        take(root_.RecentTask->button.get());
    }
    if (root_.MiniMap) take(root_.MiniMap->background());
    take(root_.saveButton.group.get());
    constexpr double GAP = 2;
    // The box keeps its height while it moves, so each test uses top + height and not the old
    // b.yMax.
    const double height = b.yMax - b.yMin;
    double top = b.yMin;
    // A panel it comes down below may have another under it (the save button under the minimap).
    for (bool moved = true; moved;) {
        moved = false;
        for (size_t i = 0; i < count; ++i)
            if (const auto& p = panels[i]; p.xMin < b.xMax && p.xMax > b.xMin && p.yMin < top + height && p.yMax > top) {
                // A box from 10 to 30 under a panel from 0 to 50 moves to 52; its end at 72 then
                // meets a panel from 55 to 80, and it moves to 82. The new top lies below the
                // panel just left, so no panel can push twice and the loop ends.
                top = p.yMax + GAP;
                moved = true;
            }
    }
    return top;
}

std::optional<Fields::HudSide::StickState> WorldSide::stick() const {
    if (!root_.Stick) return std::nullopt;
    // The values are given by position, so their order must match the fields of StickState.
    return StickState{root_.Stick->angle, root_.Stick->getHeading(), root_.Stick->isHeadingLeft()};
}

} // namespace Script::Game::HUDParts

namespace Script::Game::HUDParts {
void WorldSide::startTutorial(const std::string& step) { root_.startTutorial(step); }
void WorldSide::endTutorial(const std::string& step) { root_.endTutorial(step); }
void WorldSide::openDialog(TalkRequest request) {
    if (!root_.Dialog) return Fields::HudSide::openDialog(std::move(request));
    Dialog::Request r;
    r.npc = request.npc;
    r.partner = request.partner;
    r.content = std::move(request.content);
    r.sentinel = std::move(request.sentinel);
    root_.Dialog->showDialog(std::move(r));
}
bool WorldSide::openShop(const nlohmann::json& shopData, std::function<void()> onClose) {
    // The header is tested as well as the menu, as in heroStatusPage; without either, the base
    // class decides the result.
    if (!root_.PauseMenu || !root_.PauseMenu->header) return Fields::HudSide::openShop(shopData, std::move(onClose));
    root_.PauseMenu->displayPauseMenu({{"tab", "ItemShop"}, {"shopData", shopData}}, std::move(onClose));
    return true;
}

} // namespace Script::Game::HUDParts

namespace Script::Game::HUDParts {

void WorldSide::blinkSpBar() {
    if (root_.PlayerHUD) root_.PlayerHUD->blink(root_.PlayerHUD->spBar);
}

void WorldSide::trailPlayerBars() {
    if (root_.PlayerHUD) root_.PlayerHUD->updateBackground(false, false);
}

void WorldSide::trailAllyBar(int allyId) {
    if (root_.AllyHUD) root_.AllyHUD->updateBackground(allyId, false, std::nullopt, std::nullopt);
}

nlohmann::json WorldSide::lineRecord(const Fields::DialogLine& line) {
    nlohmann::json r{{"text", line.text}, {"side", line.side}, {"isFemale", line.isFemale}};
    // The picture is passed on only when it is an object; otherwise the record has no "img" key at
    // all.
    if (line.img.is_object()) r["img"] = line.img;
    if (!line.options.empty()) {
        r["options"] = line.options;
        // Options always come with an answers array: two options and no answers give "answers" as
        // []. Answers without options are left out.
        r["answers"] = line.answers.is_array() ? line.answers : nlohmann::json::array();
    }
    return r;
}

void WorldSide::showDialog(const std::string& npc, const std::vector<Fields::DialogLine>& content, bool isOnEvent,
                           std::function<void(int)> onClose) {
    if (!root_.Dialog) {
        Fields::HudSide::showDialog(npc, content, isOnEvent, std::move(onClose));
        return;
    }
    Dialog::Request r;
    r.npc = npc;
    r.content = nlohmann::json::array();
    for (const auto& l : content) r.content->push_back(lineRecord(l));
    r.isOnEvent = isOnEvent;
    // Closing without a choice reports 0. With no callback the sentinel stays unset, so an empty
    // function is never called.
    if (onClose) r.sentinel = [onClose = std::move(onClose)](std::optional<int> chosen) { onClose(chosen.value_or(0)); };
    root_.Dialog->showDialog(std::move(r));
}

// The accepted name reaches onAccept, which releases the input's signal.
void WorldSide::showInputField(const std::string& prompt, const Fields::InputFieldOptions& options,
                               std::function<void(const std::string&)> onAccept) {
    if (!root_.PopUp) {
        Fields::HudSide::showInputField(prompt, options, std::move(onAccept));
        return;
    }
    PopUp::InputFieldConfig c;
    c.maxChar = options.maxChar;
    // Empty strings leave the field unset, so the box is not given a blank entry or a blank info
    // text.
    if (!options.preEntered.empty()) c.preEntered = options.preEntered;
    if (!options.info.empty()) c.info = options.info;
    // A caller that passes onAccept must release the signal itself; only without one is it done
    // here.
    c.onClick = [onAccept = std::move(onAccept)](const std::string& entry) {
        if (onAccept) onAccept(entry);
        else Tools::Utils::checkSignal(PopUp::INPUT);
    };
    root_.PopUp->showInputField(prompt, std::move(c));
}

void WorldSide::showAreaName(const std::optional<std::string>& name, const std::optional<std::string>& subName,
                             std::function<void()> onComplete) {
    if (!root_.AreaName) {
        Fields::HudSide::showAreaName(name, subName, std::move(onComplete));
        return;
    }
    root_.AreaName->displayAreaName(name, subName, std::move(onComplete));
}

void WorldSide::offerQuest(const std::string& questName, std::function<void(bool)> onClick) {
    if (!root_.PopUp) return Fields::HudSide::offerQuest(questName, std::move(onClick));
    // Shared, because both the popup's callback and the refusal below need the same function after
    // it has been moved.
    auto answer = std::make_shared<std::function<void(bool)>>(std::move(onClick));
    const bool shown = root_.PopUp->showQuest(questName, [answer](const std::string& id) {
        // The signal is handled before the answer runs, and any id other than "yes" counts as a
        // refusal.
        Tools::Utils::checkSignal(PopUp::QUEST);
        if (*answer) (*answer)(id == "yes");
    });
    // A quest that cannot be offered now is declined at once.
    if (!shown && *answer) (*answer)(false);
}

} // namespace Script::Game::HUDParts
