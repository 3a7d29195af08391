/*
 * Builds the pause menu's system page once and then switches its parts on and off: a touch on the
 * column runs through menuTouch to movePage, which hides the page named by currentMenu and shows
 * the chosen one. A save goes from a card through a confirmation to writeSlot, a load through a
 * confirmation to runLoad, and the delayed steps of both test a weak copy of life_ before they
 * touch the page. initialize must run before show, movePage and the refreshes, since they use the
 * pages it builds without testing them.
 */
#include "Script/Game/HUD/PauseMenus/System.h"

#include "Script/Game/Creatures/Players/CollisionHandler.h"
#include "Script/Game/Field.h"
#include "Script/Game/Fields/SaveSlot.h"
#include "Script/Game/HUD.h"
#include "Script/Game/HUD/PauseMenu.h"
#include "Script/Game/HUD/PauseMenus/DebugPage.h"
#include "Script/Game/HUD/PauseMenus/Help.h"
#include "Script/Game/HUD/PauseMenus/SystemOption.h"
#include "Script/Game/HUD/PauseMenus/Systems/AchievementDebug.h"
#include "Script/Game/HUD/PopUp.h"
#include "Script/Game/HUD/Screen.h"
#include "Script/Game/HUD/UIAtlas.h"
#include "Script/PlatformSpecific/AdsManager.h"
#include "Script/Scene.h"
#include "Script/Tools/Utils.h"
#include "Text/Dictionary.h"
#include "Text/NewGameState.h"
#include "platform/FileWork.h"
#include "platform/Log.h"
#include "platform/Runtime.h"
#include "platform/Timers.h"

namespace Script::Game::HUDParts::PauseMenus {

using namespace platform;
namespace Utils = Tools::Utils;

namespace {
const Color kLabelLit = Color::rgb(0.25, 0.17, 0.1);
const Color kLabelIdle = Color::rgb(0.96, 0.92, 0.82);
// The menus top to bottom; the load button stands at the column's centre.
constexpr const char* MENU_ORDER[] = {"option", "save", "load", "help", "debugPage"};
// Rows count from the centre: "option" gives -2, "load" 0 and "debugPage" 2, and a name outside
// the list falls on 0 too. The bound 5 is the length of MENU_ORDER and has to change with it.
double menuRow(const std::string& name) {
    for (int i = 0; i < 5; ++i)
        if (name == MENU_ORDER[i]) return i - 2;
    return 0;
}
// The map where the story forbids a save.
constexpr const char* NO_SAVE_MAP = "palace-park-noon";

bool playerDead() {
    auto* p = scene.Field ? scene.Field->Player.get() : nullptr;
    return p && p->isState("die");
}
} // namespace

System::~System() {
    // The listener captures a bare `this`, so it must go before the page does. The id is 0 until
    // initialize registers it, and then there is nothing to remove.
    if (refreshListener_) scene.removeEventListener("refreshSaveSlotData", refreshListener_);
}

void System::initialize() {
    const auto& sheet = *menu_.root().sheet;
    const double w = Screen::width(), h = Screen::height();
    // On a screen 1000 wide the page is 600 wide and centred at 675, so it spans 375 to 975 and
    // leaves the left for the column at 200.
    const double pageH = h - 1.9 * menu_.headerHeight(), pageW = 0.6 * w, cx = 0.675 * w;
    page = makePageBackground(menu_, *this, cx, h / 2, pageW, pageH);
    option = std::make_shared<OptionPage>(menu_, cx - pageW / 2, h / 2 - pageH / 2, pageW, pageH);
    insert(option);
    // The slot cards, as the title's load page shows them.
    cardSheet_.emplace("Title.HUD", "Title/HUD.png");
    djinnSheet_.emplace("Title.djinn", "Title/djinn.png");
    const double listW = std::min(460.0, pageW), top = h / 2 - pageH / 2 + 4;
    auto list = [&](std::shared_ptr<Group>& group, const char* name, const char* id) {
        group = newGroup(this);
        group->name = name;
        auto l = std::make_unique<SaveSlotList>(*group, id, cx - listW / 2, top, listW, pageH - 5, *cardSheet_, *djinnSheet_);
        group->isVisible = false;
        return l;
    };
    save = list(saveGroup, "save", "save-menu-scroll");
    load = list(loadGroup, "load", "load-menu-scroll");
    // The save cards are connected once, here, and hide leaves them so; the second function
    // reports whether the save page is showing. The load cards are connected by show instead and
    // cut off by hide.
    save->listen([this](int slot) { saveAction(slot); }, [this] { return saveGroup->isVisible; });
    debugPage = std::make_shared<DebugPage>(menu_, cx - pageW / 2, h / 2 - pageH / 2, pageW);
    insert(debugPage);
    debugPage->openAchievements = [this] { openAchievementPage(); };
    debugPage->refreshSlots = [this] { refreshSaveSlotData(); };
    // The page reads and changes the achievement record of the game in play.
    using Record = Fields::AchievementsProgress;
    // The record is looked up at each call and not kept, so the page holds no pointer into a field
    // that has since been replaced. Without a field it is null: reads give a null value and
    // changes are dropped.
    auto record = []() -> Record* { return scene.Field ? scene.Field->AchievementsProgress.get() : nullptr; };
    Systems::AchievementDebug::Progress progress;
    progress.data = [record](const std::string& id) {
        auto* r = record();
        return r && r->data.contains(id) ? nlohmann::json::parse(r->data[id].dump()) : nlohmann::json();
    };
    progress.toggleCompletion = [record](const std::string& id) {
        if (auto* r = record()) r->toggleCompletion(id);
    };
    progress.changeMonsterKillCount = [record](const std::string& enemy, int step) {
        if (auto* r = record()) r->changeMonsterKillCount(enemy, step);
    };
    progress.changeSoldierKillCount = [record](const std::string& enemy, int step) {
        if (auto* r = record()) r->changeSoldierKillCount(enemy, step);
    };
    progress.changeWinCount = [record](const std::string& id, int step) {
        if (auto* r = record()) r->changeWinCount(id, step);
    };
    achievementPage = Systems::AchievementDebug::create(menu_, std::move(progress), cx - pageW / 2, 0.95 * menu_.headerHeight(),
                                                        pageW, 0.975 * menu_.footerHeight());
    insert(achievementPage);
    helpPage = std::make_shared<HelpPage>(menu_, *this, cx - pageW / 2, h / 2 - pageH / 2, pageW, pageH);
    helpPage->toHelpList = [this] { movePage("help"); };
    // The menu column, the load button at its centre.
    currentMenu = DEFAULT_MENU;
    std::vector<std::pair<const char*, const char*>> names = {{"option", "Setting"}, {"save", "Save"}, {"load", "Load"}, {"help", "Help"}};
    // Without the flag no button carries the name "debugPage", so movePage refuses it although the
    // page itself exists.
    if (::Text::NewGameState::flag("showDebugMenu")) names.emplace_back("debugPage", "Debug");
    for (auto& [name, word] : names) {
        MenuButton b;
        b.name = name;
        b.group = newGroup(this);
        b.group->name = std::string("menu-") + name;
        b.idle = sheet.newImage(b.group.get(), "menu");
        darkenLook(b.idle.get());
        b.active = sheet.newImage(b.group.get(), "menu-active");
        b.label = newText(b.group.get(), ::Text::D().words(word), 0, 0, Utils::getFontName("HermeneusOne-Regular"), 14);
        Utils::fitTextWidth(*b.label, std::max(20.0, b.idle->width() - 10), 14, 8);
        const double bh = std::max(20.0, b.idle->height());
        b.group->x = 0.2 * w;
        // Rows stand 1.1 button heights apart: with a height of 40 the step is 44, so "option"
        // sits 88 above the middle and "load" on it.
        b.group->y = h / 2 + menuRow(name) * 1.1 * bh;
        menus.push_back(std::move(b));
    }
    // Each button that is not current also relights the current one, so the loop ends with only
    // the default menu lit, whatever the order.
    for (auto& b : menus) setActive(b, b.name == currentMenu);
    hide();
    refreshSaveSlotData();
    refreshListener_ = scene.addEventListener("refreshSaveSlotData", [this](nlohmann::json&) { refreshSaveSlotData(); });
}

// Returns a pointer into `menus`, which holds because the code here adds no buttons after
// initialize. It is null for names without a button, such as the achievement page, so callers test
// it.
System::MenuButton* System::button(const std::string& name) {
    for (auto& b : menus)
        if (b.name == name) return &b;
    return nullptr;
}

void System::setActive(MenuButton& b, bool isActive) {
    b.active->isVisible = isActive;
    b.idle->isVisible = !isActive;
    b.label->fill = isActive ? kLabelLit : kLabelIdle;
    // While another button is held the current one dims, and lights again when it is let go.
    if (b.name != currentMenu)
        if (auto* cur = button(currentMenu)) {
            cur->active->isVisible = !isActive;
            cur->idle->isVisible = isActive;
            cur->label->fill = isActive ? kLabelIdle : kLabelLit;
        }
}

void System::showIdle(MenuButton& b) {
    b.active->isVisible = false;
    b.idle->isVisible = true;
    b.label->fill = kLabelIdle;
}

void System::setDisplay(const std::string& name, bool isDisplayed) {
    if (name == "help") {
        helpPage->showHelpList(isDisplayed);
        return;
    }
    const std::map<std::string, Group*> pages = {{"option", option.get()},        {"save", saveGroup.get()},
                                                 {"load", loadGroup.get()},       {"debugPage", debugPage.get()},
                                                 {PAGE_ACHIEVEMENT, achievementPage.get()}};
    auto it = pages.find(name);
    Group* g = it == pages.end() ? nullptr : it->second;
    if (!g) return;
    // The old state decides about scrolling: only a page that goes from hidden to shown starts at
    // its top, one shown again keeps its place.
    const bool wasHidden = !g->isVisible;
    g->isVisible = isDisplayed;
    if (!wasHidden || !isDisplayed) return;
    if (name == "option") option->resetScroll();
    else if (name == "save" || name == "load") (name == "save" ? save : load)->scroll->scrollTo(0);
}

void System::movePage(const std::string& menu) {
    if (!button(menu) && menu != PAGE_ACHIEVEMENT) {
        platform::log().warning("System: no menu \"" + menu + "\"; the page stays on \"" + currentMenu + "\"");
        return;
    }
    if (menu == "option") saveGroup->isVisible = loadGroup->isVisible = false;
    // Runs on each accepted move, to whichever page, and writes settings back as it reads them;
    // see OptionPage::refresh.
    option->refresh();
    if (menu != currentMenu) {
        if (auto* cur = button(currentMenu)) {
            showIdle(*cur);
        }
        setDisplay(currentMenu, false);
        currentMenu = menu;
        // The achievement page is shown by its caller, not by the switch.
        if (auto* b = button(menu)) {
            setActive(*b, true);
            setDisplay(menu, true);
        }
    } else {
        // This branch is what first brings up the option page: currentMenu starts as "option"
        // while the page is built hidden.
        setDisplay(menu, true);
    }
}

// A button follows one finger from "began" to its end. Letting go inside opens the page; lifting
// outside or a cancelled touch gives the light back to the current button.
void System::menuTouch(MenuButton& b, TouchEvent& e) {
    if (e.phase == "began") {
        if (b.focus) return;
        runtime().setFocus(b.group, e.id);
        b.focus = e.id;
        setActive(b, true);
        return;
    }
    if (!b.focus || *b.focus != e.id || e.phase == "moved") return;
    runtime().setFocus(nullptr, e.id);
    b.focus.reset();
    const bool inside = e.phase == "ended" && b.idle->contentBounds().contains({e.x, e.y});
    if (inside) movePage(b.name);
    else if (b.name != currentMenu) setActive(b, false);
    if (e.phase == "ended") menu_.playSound("button-click");
}

// Held fingers are let go before the handlers change, or a touch would stay bound to a button that
// no longer answers.
void System::listenMenus(bool on) {
    for (auto& b : menus) {
        if (b.focus) runtime().setFocus(nullptr, *b.focus);
        b.focus.reset();
        if (!on) {
            b.group->onTouch = nullptr;
            continue;
        }
        const std::string name = b.name;
        b.group->onTouch = [this, name](TouchEvent& e) {
            if (auto* btn = button(name)) menuTouch(*btn, e);
            return true;
        };
    }
}

void System::show() {
    movePage(DEFAULT_MENU);
    isVisible = true;
    // After the ending and while the hero lies dead only the page the caller chose is used.
    listenMenus(!scene.fromEnding && !playerDead());
    // Connected whatever the test above gave, so a slot can still be picked for loading while the
    // hero lies dead.
    load->listen([this](int slot) { loadAction(slot); });
    option->listen(true);
    debugPage->listen(true);
    achievementPage->addListener();
}

// The null tests let this run before initialize has built the pages; `menus` is empty then and
// listenMenus does nothing.
void System::hide() {
    isVisible = false;
    listenMenus(false);
    if (load) load->unlisten();
    if (option) option->listen(false);
    if (debugPage) debugPage->listen(false);
    if (achievementPage) achievementPage->removeListener();
    if (helpPage) helpPage->deleteWebEula();
}

// On a switch movePage shows only pages that have a button, so this one is refreshed and scrolled
// while still hidden and made visible last.
void System::openAchievementPage() {
    if (auto* cur = button(currentMenu)) {
        showIdle(*cur);
    }
    movePage(PAGE_ACHIEVEMENT);
    achievementPage->refresh();
    achievementPage->resetScroll();
    achievementPage->isVisible = true;
}

void System::refreshSaveSlotData() {
    save->refresh();
    load->refresh();
}

// ---- saving

void System::saveAction(int slot) {
    const auto& d = ::Text::D();
    // Slot 0 is refused here but can be loaded: loadAction has a text of its own for it.
    if (slot == 0) {
        menu_.showInfo(d.longText("SystemSave2"));
        return;
    }
    if (scene.type == Fields::SceneKind::Battle) {
        menu_.showInfo(d.longText("System1"));
        return;
    }
    if (scene.current == NO_SAVE_MAP) {
        menu_.showInfo(d.longText("System2"));
        return;
    }
    auto* popUp = menu_.root().PopUp.get();
    if (!popUp) return;
    // A slot that holds anything is asked about as an overwrite, a damaged one too.
    const bool holds = !Fields::SaveSlot::read(slot).missing;
    std::weak_ptr<int> alive = life_;
    popUp->showConfirmation(d.longText(holds ? "SystemSave1" : "SystemSave5", {slot}), [this, alive, slot, popUp](const std::string& answer) {
        // These two steps stand before the test because a "no" needs them as well; they use
        // nothing of the page.
        Utils::checkSignal(PopUp::CONFIRMATION);
        scene.forbidCloseButton = false;
        if (answer != "yes" || !alive.lock()) return;
        popUp->showLoadingCircle();
        // One showing can report more than once. "reward" and "closed" never write; the first
        // other result does, a failure or an absent one included, and the shared flag stops the
        // rest: "success", "closed", "success" writes once.
        auto done = std::make_shared<bool>(false);
        auto write = [this, alive, slot, done](const nlohmann::json& result) {
            const std::string r = result.value("result", std::string());
            if (r == "reward" || r == "closed" || *done || !alive.lock()) return;
            *done = true;
            writeSlot(slot);
        };
        if (scene.AdsManager) scene.AdsManager->show("interstitial", write);
        else write({{"result", "success"}});
    }, 0, "save");
}

void System::writeSlot(int slot) {
    // The field writes the slot whole or not at all: a failed write leaves the old file.
    // The file is written beside the game; its outcome is known by the next frame.
    auto written = std::make_shared<std::optional<bool>>();
    nlohmann::json ask{{"slot", slot}};
    // `written` has three states: empty while no outcome is known, then true or false. It is
    // shared so that an outcome arriving after this function has returned still has somewhere to
    // go.
    if (scene.Field) scene.Field->saveAll(ask, [written](bool ok) { *written = ok; });
    else *written = false;
    scene.log("Saving for Save Slot: " + std::to_string(slot));
    if (scene.Field && scene.Field->MediaManager) scene.Field->MediaManager->pause();
    Utils::checkSignal(PopUp::LOADING);
    std::weak_ptr<int> alive = life_;
    timers().performWithDelay(1, [this, alive, slot, written](const TimerEvent&) {
        if (!alive.lock()) return;
        // If the outcome has not arrived, waiting file results are asked for now; one still absent
        // after that counts as a failure, so success is not announced unconfirmed.
        if (!written->has_value()) platform::fileWork().deliver();
        const bool ok = written->value_or(false);
        refreshSaveSlotData();
        scene.log("Popup function");
        menu_.showInfo(::Text::D().longText(ok ? "SystemSave3" : "SystemSaveFailed"));
        if (!ok) scene.log("The save slot " + std::to_string(slot) + " was not written; it keeps what it held");
    }, 1, life_);
    scene.log("Saving ended.");
}

// ---- loading

void System::loadAction(int slot) {
    // Read again: a slot gone or damaged since the refresh is not offered.
    auto read = Fields::SaveSlot::read(slot);
    // The missing record is tested first, since the second test dereferences it. The player gets
    // no message here; only the close button is freed.
    if (!read.record || SaveSlotCard::isNotCompleteState(*read.record)) {
        scene.forbidCloseButton = false;
        return;
    }
    auto* popUp = menu_.root().PopUp.get();
    if (!popUp) return;
    const auto& d = ::Text::D();
    std::weak_ptr<int> alive = life_;
    popUp->showConfirmation(slot ? d.longText("SystemLoad1", {slot}) : d.longText("SystemLoad2"), [this, alive, slot](const std::string& answer) {
        // Only the global scene and Utils are used in this branch, because the page may no longer
        // exist.
        if (answer != "yes" || !alive.lock()) {
            scene.log("scene.forbidCloseButton = no");
            Utils::checkSignal(PopUp::CONFIRMATION);
            scene.forbidCloseButton = false;
            return;
        }
        // Cleared before runLoad, whose failure path would otherwise leave the column deaf:
        // listenMenus stays off while fromEnding is set.
        scene.fromEnding = false;
        if (auto* p = scene.Field ? scene.Field->Player.get() : nullptr; p && p->CollisionHandler) p->CollisionHandler->reset(*p);
        // Between the answer and the coroutine no second load or page change can be started from
        // here; runLoad reconnects both if the load fails.
        load->unlisten();
        listenMenus(false);
        // The tasks waiting on anything but this answer are dropped with the game they belong to.
        Utils::checkSignal(PopUp::CONFIRMATION);
        Utils::clearSignalTable();
        Utils::runCoroutine([this, alive, slot] {
            if (alive.lock()) runLoad(slot);
        });
        scene.log("scene.forbidCloseButton = yes");
        scene.forbidCloseButton = false;
    }, 0, "load");
}

// Sets usedRuby to 0 for the game to be loaded and keeps the old count to put back if the load
// fails.
void System::runLoad(int slot) {
    const double usedRuby = scene.usedRuby;
    scene.usedRuby = 0;
    // From the revive offer: the darkened field and the held creatures are let go before the load
    // (after an ally's offer too, where the hero still stands).
    if (auto* dm = scene.Field ? scene.Field->DungeonManager.get() : nullptr; dm && dm->cleanUpAfterLoad) {
        // Called through a copy, so the function stays whole even if running it clears the member
        // it came from.
        auto cleanUp = dm->cleanUpAfterLoad;
        cleanUp();
    }
    scene.dispatchEvent("logScreenName", {{"screenName", "Load Game"}});
    auto r = scene.Field ? scene.Field->load(slot, false) : Fields::SaveSlot::Result{false, "no field"};
    if (!r.ok) {
        // The game goes on where it was, the slot untouched.
        scene.usedRuby = usedRuby;
        scene.log("The save slot " + std::to_string(slot) + " could not be loaded", r.message);
        load->listen([this](int s) { loadAction(s); });
        listenMenus(!scene.fromEnding && !playerDead());
        menu_.showInfo(::Text::D().longText("SystemLoadFailed"));
        return;
    }
    menu_.onCloseClick(true);
    scene.dispatchEvent("tryToUnlockAllAchievements");
}

// The position is the centre of the idle picture, so it does not depend on which look is showing:
// bounds from 100 to 180 give 140.
nlohmann::json System::probe() const {
    nlohmann::json m = nlohmann::json::array();
    for (auto& b : menus) {
        auto r = b.idle->contentBounds();
        m.push_back({{"name", b.name}, {"label", b.label->text}, {"lit", b.active->isVisible}, {"listening", b.group->onTouch != nullptr},
                     {"x", (r.xMin + r.xMax) / 2}, {"y", (r.yMin + r.yMax) / 2}});
    }
    return {{"visible", isVisible},
            {"currentMenu", currentMenu},
            {"menus", m},
            {"option", option->probe()},
            {"debugPage", debugPage->probe()},
            {"achievementPage", achievementPage->probe()},
            {"help", helpPage->probe()},
            {"save", {{"visible", saveGroup->isVisible}, {"cards", save->probe()}}},
            {"load", {{"visible", loadGroup->isVisible}, {"cards", load->probe()}}}};
}

} // namespace Script::Game::HUDParts::PauseMenus
