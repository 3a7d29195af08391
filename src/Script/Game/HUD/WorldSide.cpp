#include "Script/Game/HUD/WorldSide.h"

#include "Script/Game/HUD.h"
#include "Script/Game/HUD/Actions.h"
#include "Script/Game/HUD/Actions/SummonButton.h"
#include "Script/Game/Creature.h"
#include "Script/Game/Field.h"
#include "Script/Game/HUD/AllyHUD.h"
#include "Script/Game/HUD/PlayerHUD.h"
#include "Script/Game/HUD/StatusIcons.h"
#include "Script/Game/HUD/UIAtlas.h"
#include "Script/Game/HUD/Stick.h"
#include "Script/Scene.h"

namespace Script::Game::HUDParts {

bool WorldSide::tutorialState(const std::string& id) const { return root_.isTutorialState(id); }

bool WorldSide::isSummoning() const {
    return root_.Actions && root_.Actions->summonBtn && root_.Actions->summonBtn->isSummonning;
}

void WorldSide::closeSummonPad() {
    if (root_.Actions && root_.Actions->summonBtn) root_.Actions->summonBtn->hideSummon();
}

bool WorldSide::isStatusIconAvailable(const std::string& statusName) const {
    return root_.sheet && root_.sheet->isFrameAvailable("status-icon/status-icon-" + statusName);
}

StatusIcons* WorldSide::rowOf(Creature& wearer) const {
    if (scene.Field && scene.Field->Player.get() == &wearer) return root_.PlayerHUD ? root_.PlayerHUD->statusIconGroup.get() : nullptr;
    auto* panel = root_.AllyHUD ? root_.AllyHUD->panel(wearer.id) : nullptr;
    return panel ? panel->statusIconGroup.get() : nullptr;
}

void WorldSide::showStatusIcon(Creature& wearer, const std::string& statusName) {
    if (auto* row = rowOf(wearer)) row->showStatusIcon(statusName);
}

void WorldSide::hideStatusIcon(Creature& wearer, const std::string& statusName) {
    if (auto* row = rowOf(wearer)) row->hideStatusIcon(statusName);
}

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
    b.isSummonning = false;
    b.cancelTransition();
}

void WorldSide::refreshSummonButton() {
    if (!root_.Actions || !root_.Actions->summonBtn) return;
    auto& b = *root_.Actions->summonBtn;
    b.updateCooldownIndicator();
    b.updateSummonText();
    if (b.button) b.button->update();
}

platform::Group* WorldSide::behindHUD() { return scene.behindHUD.get(); }

std::optional<Fields::HudSide::StickState> WorldSide::stick() const {
    if (!root_.Stick) return std::nullopt;
    return StickState{root_.Stick->angle, root_.Stick->getHeading(), root_.Stick->isHeadingLeft()};
}

} // namespace Script::Game::HUDParts

namespace Script::Game::HUDParts {
void WorldSide::startTutorial(const std::string& step) { root_.startTutorial(step); }
void WorldSide::endTutorial(const std::string& step) { root_.endTutorial(step); }
} // namespace Script::Game::HUDParts
