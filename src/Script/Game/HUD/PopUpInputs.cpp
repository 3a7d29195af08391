// The pop-up's slider, text input, quest offer and loading circle.
#include <cmath>

#include "Script/Game/HUD.h"
#include "Script/Game/HUD/PopUp.h"
#include "Script/Game/HUD/Screen.h"
#include "Script/Game/HUD/UIAtlas.h"
#include "Script/Scene.h"
#include "Script/Tools/Utils.h"
#include "Text/Dictionary.h"
#include "platform/Log.h"

namespace Script::Game::HUDParts {

using namespace platform;
namespace Utils = Tools::Utils;

// ---- the loading circle

void PopUp::initializeInputs() {
    const double w = Screen::width(), h = Screen::height();
    circle = newGroup(this);
    circle->name = "loadingCircle";
    for (int k = 0; k < 16; ++k) {
        auto piece = root_.sheet->newImage(circle.get(), "main-menu/check-connection");
        double a = 22.5 * k * M_PI / 180;
        piece->x = w / 2 + 20 * std::cos(a);
        piece->y = h / 2 + 20 * std::sin(a);
        piece->rotation = 22.5 * k - 90;
        circlePieces.push_back({piece, 1 - 0.0625 * k});
    }
    circle->isVisible = false;
}

void PopUp::setSpin(double value) {
    spin = value;
    for (auto& [piece, base] : circlePieces) piece->alpha = std::fmod(base * 100 - spin + 100, 100) / 100;
}

void PopUp::startSpin() {
    timers().cancel(spinTimer);
    setSpin(0);
    std::weak_ptr<PopUp> weak = std::static_pointer_cast<PopUp>(shared_from_this());
    // A full turn of the shading every 1000 ms.
    spinTimer = timers().performWithDelay(
        SPIN_STEP,
        [weak](const TimerEvent& e) {
            if (auto p = weak.lock()) p->setSpin(std::fmod(e.count * SPIN_STEP, 1000) / 10);
        },
        0, weak);
}

void PopUp::showLoadingCircle() {
    runPopUp("loading-circle", LOADING, std::nullopt, "loading", nullptr, [this] {
        circle->isVisible = true;
        startSpin();
        // A wait that never ends is an error, not a stuck screen.
        std::weak_ptr<PopUp> weak = std::static_pointer_cast<PopUp>(shared_from_this());
        long token = token_;
        loadingTimeout = timers().performWithDelay(
            LOADING_TIMEOUT,
            [weak, token](const TimerEvent&) {
                auto p = weak.lock();
                if (!p || p->token_ != token || p->kind_ != "loading-circle") return;
                log().warning("PopUp: the loading circle waited " + Text::shortestNumber(LOADING_TIMEOUT / 1000) +
                            " s for nothing; the wait is given up");
                p->showErrorInfo(Text::D().longText("PopUpTimeOut"),
                                 [](const std::string&) { Utils::checkSignal(ERROR_INFO); });
            },
            1, weak);
    });
}

void PopUp::hideInputs() {
    if (!circle) return;
    circle->isVisible = false;
    timers().cancel(spinTimer);
    timers().cancel(loadingTimeout);
}

void PopUp::probeInputs(nlohmann::json& j) const {
    j["loadingCircle"] = circle && circle->isVisible;
}

void PopUp::fadeTransitionText() {}

} // namespace Script::Game::HUDParts
