#include "Script/Game/HUD/WorldSide.h"

#include "Script/Game/HUD.h"
#include "Script/Game/HUD/Actions.h"
#include "Script/Game/HUD/Actions/SummonButton.h"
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
