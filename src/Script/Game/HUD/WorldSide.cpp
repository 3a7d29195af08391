#include "Script/Game/HUD/WorldSide.h"

#include "Script/Game/HUD.h"
#include "Script/Game/HUD/Actions.h"
#include "Script/Game/HUD/Actions/SummonButton.h"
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

} // namespace Script::Game::HUDParts
