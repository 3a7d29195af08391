// The title's load page: one card per save slot with what the slot holds,
// read from the file without loading it; a tap on a complete slot asks for
// confirmation and hands over to play.
#include <algorithm>
#include <cmath>

#include "Script/Game/Field.h"
#include "Script/Game/Fields/SaveSlot.h"
#include "Script/Game/HUD.h"
#include "Script/Game/HUD/PopUp.h"
#include "Script/Game/TitleScreen.h"
#include "Script/Globals.h"
#include "Script/Scene.h"
#include "Script/Tools/PressControl.h"
#include "Script/Tools/Utils.h"
#include "Setting/NetworkSetting.h"
#include "Text/Dictionary.h"
#include "Text/Localized.h"
#include "Text/TownList.h"
#include "platform/Composer.h"
#include "platform/JsonReader.h"
#include "platform/Renderer.h"

namespace Script::Game {

using namespace platform;
using json = nlohmann::ordered_json;

namespace {
constexpr Color kRedBrown{0.36, 0.12, 0.08, 1};
std::string font() { return Tools::Utils::getFontName("HermeneusOne-Regular"); }
} // namespace

void TitleScreen::loadPage() {
    const double W = renderer().contentWidth(), H = renderer().contentHeight();
    load_ = newGroup(&composer().stage());
    load_->name = "load";
    headerLoad = newText(load_.get(), ::Text::D().words("load"), W / 2, 0, font(), 15);
    headerLoad->name = "headerLoad";
    headerLoad->y = headerLoad->height() / 2 + 20;
    // A shade under the white heading, so it reads over the sand of the backdrop too.
    auto shade = newRect(load_.get(), headerLoad->x, headerLoad->y, headerLoad->width() + 28, headerLoad->height() + 10);
    shade->name = "loadShade";
    shade->fill = Color{0, 0, 0, 0.45};
    shade->toBack();
    // The list sits a little left of the centre so the footer stays clear, and reaches near the
    // screen's bottom, where a card ends.
    const double listWidth = 460;
    loadList = std::make_unique<SaveSlotList>(*load_, "save-menu-scroll", W / 2 - listWidth / 2 - 40, 60, listWidth, H - 64,
                                              *sheet3, *sheet4);
    loadList->listen([this](int slot) { onCardReleased(slot); });
    footerLoad = backFooter(*load_, [this] {
        menuReturnTransition();
        hideLoad();
        scene.subScene.clear();
    });
}

std::shared_ptr<Group> TitleScreen::backFooter(Group& parent, std::function<void()> onBack) {
    const double W = renderer().contentWidth(), H = renderer().contentHeight();
    auto f = newGroup(&parent);
    f->name = "footerBack";
    auto glow = sheet1->image(f.get(), "z. panel-back", 0.5, "effect");
    glow->blendMode = BlendMode::Add;
    auto t = newText(f.get(), ::Text::D().words("back"), 0, 0, font(), 15);
    t->name = "footerLabel";
    t->fill = kRedBrown;
    // A long word is made to fit its glow.
    Tools::Utils::fitTextWidth(*t, glow->width() * glow->xScale - 6, 15, 9);
    f->x = W - 20 - glow->width() * glow->xScale / 2;
    f->y = H / 2;
    Tools::PressControl::attach(f, Tools::PressControl::Options().release([this, onBack = std::move(onBack)] {
                                        playSound("cancel");
                                        onBack();
                                    }).enabledWhen([this] { return ready; }));
    return f;
}

void TitleScreen::refreshSaveSlotData() {
    if (loadList) loadList->refresh();
}

void TitleScreen::onCardReleased(int slot) {
    // Read again: a file gone since the refresh is not offered.
    auto read = Fields::SaveSlot::read(slot);
    if (!read.record || SaveSlotCard::isNotCompleteState(*read.record)) return;
    setGroupsOpaque(false);
    playSound("click");
    if (!scene.HUD || !scene.HUD->PopUp) return;
    scene.HUD->PopUp->showConfirmation(::Text::D().longText("SystemLoadTitle"), [this, slot](const std::string& answer) {
        Tools::Utils::checkSignal(HUDParts::PopUp::CONFIRMATION);
        if (answer != "yes") {
            setGroupsOpaque(true);
            return;
        }
        if (loadList) loadList->unlisten();
        if (footerLoad) {
            footerLoad->alpha = 0;
            Tools::PressControl::detach(*footerLoad);
        }
        scene.subScene.clear();
        loadBack_.pop(); // the page no longer answers the back key
        menuTransition("load", slot);
    }, 0, "load");
}

void TitleScreen::loadHandOver(int slot) {
    std::weak_ptr<int> alive = alive_;
    timers_.push_back(timers().performWithDelay(1000, [this, alive, slot](const TimerEvent&) {
        if (!alive.lock()) return;
        hideLoad();
        hideTitleMenu(true);
        scene.isGameLoaded = true;
        Tools::Utils::runCoroutine([this, slot] {
            scene.dispatchEvent("logScreenName", {{"screenName", "Load Game"}});
            if (scene.Field) {
                auto r = scene.Field->load(slot, false);
                if (!r.ok) scene.log("TitleScreen: the slot " + std::to_string(slot) + " did not load", r.message);
            }
            clearTitleScreen();
            scene.mainScene = "main";
            scene.subScene.clear();
            scene.dispatchEvent("tryToUnlockAllAchievements");
        });
    }, 1, alive_));
}

} // namespace Script::Game
