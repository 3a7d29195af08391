// The reward lesson of the pause menu: open the menu from the player icon,
// the quest tab, the finished quest, its reward, then close the menu.
#include "Script/Game/HUD.h"
#include "Script/Game/HUD/PauseMenu.h"
#include "Script/Game/HUD/PauseMenus/Page.h"
#include "Script/Game/HUD/PlayerHUD.h"
#include "Script/Game/HUD/Tutorial.h"
#include "Script/Scene.h"
#include "Script/Tools/Utils.h"
#include "platform/Log.h"

namespace Script::Game::HUDParts {

namespace {
std::optional<platform::Point> drawnMiddle(const platform::DisplayObject* o) {
    if (!o) return std::nullopt;
    auto b = o->contentBounds();
    if (b.empty) return std::nullopt;
    return platform::Point{(b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2};
}
} // namespace

void Tutorial::passOn(const std::string& signal, int frames) {
    platform::log().info("Tutorial: the page of this lesson step is not in this build; \"" + signal + "\" passes on");
    passClock_.after(frames * 1000.0 / 60, [signal](const platform::TimerEvent&) { Tools::Utils::checkSignal(signal); });
}

bool Tutorial::startPauseStep(const std::string& id) {
    auto* menu = root_.PauseMenu.get();
    auto* quest = menu ? menu->page("Quest") : nullptr;
    auto point = [this](const std::optional<platform::Point>& at) {
        if (!at) return;
        Hand->hide();
        Hand->click(at->x, at->y);
    };
    if (id == "claim") {
        set("ontutorial-claim");
        if (menu) menu->isTutorial = true;
        if (auto& p = root_.PlayerHUD) {
            p->djinnTutorial = true;
            moveIn(p);
            p->setVisibility(true);
            p->resume();
            // The icon's middle, a fifth of its height lower.
            if (auto c = drawnMiddle(p->iconIdle.get())) {
                auto b = p->iconIdle->contentBounds();
                point(platform::Point{c->x, c->y + 0.2 * (b.yMax - b.yMin)});
            }
        }
        setVisibility(true);
        return true;
    }
    if (id == "claim-quest") {
        set("ontutorial-claim-quest");
        setVisibility(true);
        if (menu && menu->idleTabs.count("Quest")) point(drawnMiddle(menu->idleTabs["Quest"].get()));
        return true;
    }
    if (id == "claim-pick-quest") {
        set("ontutorial-claim-pick-quest");
        setVisibility(true);
        auto at = quest ? quest->handLocation() : std::nullopt;
        if (at) point(at);
        else passOn("pick-quest", 1);
        return true;
    }
    if (id == "claim-reward") {
        set("ontutorial-claim-reward");
        setVisibility(true);
        auto at = quest ? quest->rewardLocation() : std::nullopt;
        if (at) point(at);
        else {
            passOn("take-reward", 1);
            passOn("wait-popup", 3);
        }
        return true;
    }
    if (id == "close-pause") {
        set("tutorial-close-menu");
        setVisibility(true);
        if (menu && menu->close) {
            menu->endTutorialMode();
            point(platform::Point{menu->close->localToContent(0, 0)});
        }
        return true;
    }
    return false;
}

bool Tutorial::endPauseStep(const std::string& id) {
    auto done = [this] {
        if (Hand) Hand->hide();
        setVisibility(false);
    };
    if (id == "claim") {
        clear("ontutorial-claim");
        if (auto& p = root_.PlayerHUD) {
            p->djinnTutorial = false;
            p->setVisibility(false);
            putBack(p, kPlayerHUDAt);
        }
        done();
        return true;
    }
    for (const char* step : {"claim-quest", "claim-pick-quest", "claim-reward"})
        if (id == step) {
            clear(std::string("ontutorial-") + step);
            done();
            return true;
        }
    if (id == "close-pause") {
        if (root_.PauseMenu) root_.PauseMenu->isTutorial = false;
        clear("tutorial-close-menu");
        done();
        return true;
    }
    return false;
}

} // namespace Script::Game::HUDParts
