// The pause menu's lessons: the reward one (open the menu from the player
// icon, the quest tab, the finished quest, its reward) and the djinn one (the
// djinn tab, wake the second djinn, open the first card, pick the skill it
// trains on its radio, close the card), both ending with the menu closed.
#include "Script/Game/HUD.h"
#include "Script/Game/HUD/PauseMenu.h"
#include "Script/Game/HUD/PauseMenus/Djinn.h"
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

PauseMenus::DjinnCard* card(PauseMenu* menu, const std::string& djinn) {
    auto* page = menu ? menu->pageAs<PauseMenus::Djinn>("Djinn") : nullptr;
    if (!page) return nullptr;
    for (auto& c : page->djinns)
        if (c && c->djinnName == djinn) return c.get();
    return nullptr;
}

// The card at the top of the list: the one whose header and skills the lesson lets answer.
PauseMenus::DjinnCard* firstCard(PauseMenu* menu) {
    auto* page = menu ? menu->pageAs<PauseMenus::Djinn>("Djinn") : nullptr;
    return page && !page->djinns.empty() ? page->djinns.front().get() : nullptr;
}

// The steps of the djinn lesson: the flag each sets while it runs.
const std::pair<const char*, const char*> kDjinnSteps[] = {{"train-djinn", "ontutorial-activatedjinn"},
                                                           {"menu-djinn", "to-djinn-menu"},
                                                           {"activate-djinn", "activating-djinn"},
                                                           {"djinn-ziv", "to-djinn-ziv"},
                                                           {"skill-djinn-ziv", "skill-djinn-ziv"}};
const char* djinnStepFlag(const std::string& id) {
    for (const auto& [step, flag] : kDjinnSteps)
        if (id == step) return flag;
    return nullptr;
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
    if (id == "claim" || id == "train-djinn") {
        // The same opening; the flag picks the one tab the menu lets listen.
        set(id == "claim" ? "ontutorial-claim" : "ontutorial-activatedjinn");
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
    if (id == "menu-djinn" || id == "activate-djinn" || id == "djinn-ziv" || id == "skill-djinn-ziv") {
        set(djinnStepFlag(id));
        setVisibility(true);
        if (menu) {
            // Only the tap this step teaches reaches the djinn page.
            menu->isSelectionDjinn = id == "activate-djinn";
            menu->isActivateTutorial = id == "djinn-ziv";
            menu->isDjinnSkillTutorial = id == "skill-djinn-ziv";
        }
        if (id == "menu-djinn") {
            if (menu && menu->idleTabs.count("Djinn")) point(drawnMiddle(menu->idleTabs["Djinn"].get()));
            return true;
        }
        auto* shown = id == "activate-djinn" ? card(menu, "azalea") : firstCard(menu);
        const platform::DisplayObject* target = nullptr;
        if (shown) target = id == "activate-djinn" ? static_cast<platform::DisplayObject*>(shown->activate.get())
                            : id == "djinn-ziv"    ? static_cast<platform::DisplayObject*>(shown->strip.get())
                                                   : static_cast<platform::DisplayObject*>(shown->radios[0].get());
        if (auto at = drawnMiddle(target)) point(at);
        else passOn(id == "activate-djinn" ? "djinn-activate" : id == "djinn-ziv" ? "move-to-ziv" : "djinn-train", 1);
        return true;
    }
    if (id == "close-pause") {
        set("tutorial-close-menu");
        setVisibility(true);
        if (menu) menu->isActivateTutorial = false;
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
    if (id == "claim" || id == "train-djinn") {
        clear(id == "claim" ? "ontutorial-claim" : "ontutorial-activatedjinn");
        if (auto& p = root_.PlayerHUD) {
            p->djinnTutorial = false;
            p->setVisibility(false);
            putBack(p, kPlayerHUDAt);
        }
        done();
        return true;
    }
    if (const char* flag = djinnStepFlag(id)) {
        auto* menu = root_.PauseMenu.get();
        // A second tap on the card just woken would put the djinn back to sleep.
        if (menu && id == "activate-djinn") menu->isSelectionDjinn = false;
        if (menu && id == "skill-djinn-ziv") menu->isDjinnSkillTutorial = false;
        clear(flag);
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
