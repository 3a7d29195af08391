// What the HUD answers the story: the lessons' records and the information box.
#include "Script/Game/CreditWindow.h"
#include "Script/Game/HUD.h"
#include "Script/Game/HUD/Actions.h"
#include "Script/Game/HUD/Actions/SummonButton.h"
#include "Script/Game/HUD/Caption.h"
#include "Script/Game/HUD/Dialog.h"
#include "Script/Game/HUD/PopUp.h"
#include "Script/Game/HUD/Tutorial.h"
#include "Script/Game/HUD/WorldSide.h"
#include "Script/Scene.h"
#include "Script/Tools/TextArea.h"
#include "Script/Tools/Utils.h"

namespace Script::Game::HUDParts {

void WorldSide::setTutorialValue(const std::string& id, std::optional<nlohmann::json> value) {
    root_.setTutorialState(id, std::move(value));
}

std::optional<nlohmann::json> WorldSide::tutorialValue(const std::string& id) const {
    return root_.getTutorialState(id);
}

bool WorldSide::summonTutorialCancelled() const { return root_.Actions && root_.Actions->cancelSummonTutorial; }

void WorldSide::summonLessonDjinnOut() {
    if (root_.Tutorial) {
        if (root_.Tutorial->Hand) root_.Tutorial->Hand->hide();
        root_.Tutorial->setVisibility(false);
    }
    if (root_.Actions && root_.Actions->summonBtn) {
        root_.Actions->summonBtn->hideSummonText();
        root_.Actions->summonBtn->isVisible = false;
    }
}

void WorldSide::showInfo(const std::string& text) {
    if (!root_.PopUp) {
        HudSide::showInfo(text);
        return;
    }
    root_.PopUp->showInfo(text, [](const std::string&) { Tools::Utils::checkSignal(PopUp::INFO); });
}

void WorldSide::playSaveAnimation() { root_.setSaveAnim(); }

void WorldSide::showTransitionCaption(const std::string& text) {
    if (!root_.PopUp || !root_.PopUp->transitionText) return;
    auto& area = root_.PopUp->transitionText->area;
    // Above the covers: the top of the game scene.
    if (scene.view && area) {
        area->removeSelf();
        scene.view->insert(area);
    }
    root_.PopUp->transitionText->show(text);
}

void WorldSide::hideTransitionCaption() {
    if (root_.PopUp && root_.PopUp->transitionText) root_.PopUp->transitionText->hide();
}

// Above every layer of the game scene, as the transition caption.
std::unique_ptr<CreditFrame> WorldSide::openCreditFrame() {
    if (!scene.view) return HudSide::openCreditFrame();
    auto window = std::make_unique<CreditWindow>(*scene.view, *scene.view);
    // The cast talks while the window fades: their lines stand over it.
    if (root_.Dialog && !scene.view->children().empty()) root_.Dialog->standOver(scene.view->children().back().get());
    credits_ = window->frame();
    return window;
}

} // namespace Script::Game::HUDParts
