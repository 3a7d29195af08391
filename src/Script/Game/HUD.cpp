#include "Script/Game/HUD.h"

#include "Script/Scene.h"

namespace Script::Game {

std::shared_ptr<HUD> HUD::load() {
    if (scene.HUD) return scene.HUD;
    auto h = std::make_shared<HUD>();
    h->name = kName;
    scene.HUD = h;
    if (scene.view) scene.view->insert(h);
    // The tutorial overlay is the first HUD part; it lies right above the HUD.
    h->Tutorial = platform::newGroup(scene.view.get());
    h->Tutorial->name = "Tutorial";
    h->isVisible = false;
    h->displayListener_ = scene.addEventListener("displayHUD", [raw = h.get()](nlohmann::json& e) {
        raw->mode = e.value("mode", "default");
        raw->isVisible = raw->mode != "hide";
        raw->PlayerHUD.isVisible = raw->isVisible;
    });
    return h;
}

HUD::~HUD() {
    if (displayListener_) scene.removeEventListener("displayHUD", displayListener_);
}

void HUD::PopUpPart::open(const std::string& backAnswer, std::function<void(const std::string&)> onBack) {
    scene.PopUpScene = backAnswer;
    onBackButton = std::move(onBack);
    if (!back_) back_ = PlatformSpecific::BackButton::get()->push("popup", [this] { return answerBack(); });
}

void HUD::PopUpPart::hide() {
    onBackButton = nullptr;
    back_.pop();
}

std::string HUD::PopUpPart::answerBack() {
    std::string answer = scene.PopUpScene.value_or("");
    if (onBackButton) {
        auto handler = onBackButton; // the answer may close the pop-up
        handler(answer);
    }
    // The loading circle has no answer and stays in front.
    if (answer != "loading") {
        scene.PopUpScene.reset();
        back_.pop();
    }
    return "popup";
}

void HUD::initialize() { isVisible = false; }

void HUD::enterFrame(platform::FrameEvent&) { ++frameSteps; }

} // namespace Script::Game
