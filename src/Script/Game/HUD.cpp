/*
 * Builds the HUD, switches it between its modes and carries its state into and out of the save.
 * load() makes the root and its parts once, initialize() then gives them their sheets and
 * contents, and from there "displayHUD" events lead to show() or hide(). Showing goes through
 * resume() and hiding through pause(), which give and take the input of the parts. Quick slots,
 * tutorial states and the save button live on the root itself, and save(), load() and probe()
 * gather them together with what the parts report. Calls into many parts are skipped while a
 * picture they depend on is not there.
 */
#include "Script/Game/HUD.h"

#include <cmath>
#include <optional>
#include <utility>

#include "platform/JsonReader.h"
#include "Script/Game/Field.h"
#include "Script/Game/Portal.h"
#include "Script/Game/HUD/ActionIndicator.h"
#include "Script/Game/HUD/Actions.h"
#include "Script/Game/HUD/AlertMessage.h"
#include "Script/Game/HUD/MiniGame.h"
#include "Script/Game/HUD/MiniMap.h"
#include "Script/Game/HUD/PlaceHUD.h"
#include "Script/Game/HUD/ClearDungeon.h"
#include "Script/Game/HUD/AllyHUD.h"
#include "Script/Game/HUD/PlayerHUD.h"
#include "Script/Game/HUD/AreaName.h"
#include "Script/Game/HUD/ComboInfo.h"
#include "Script/Game/HUD/RecentTask.h"
#include "Script/Game/HUD/StatusIcons.h"
#include "Script/Game/HUD/Actions/AttackButton.h"
#include "Script/Game/HUD/Actions/PickupButton.h"
#include "Script/Game/HUD/Actions/RingButton.h"
#include "Script/Game/HUD/Actions/SlotButtons.h"
#include "Script/Game/HUD/Actions/SummonButton.h"
#include "Script/Game/HUD/Choices.h"
#include "Script/Game/HUD/Dialog.h"
#include "Script/Game/HUD/DjinnEffect.h"
#include "Script/Game/HUD/PopUp.h"
#include "Script/Game/HUD/PauseMenu.h"
#include "Script/Game/HUD/Panels.h"
#include "Script/Game/HUD/HeroLink.h"
#include "Script/Game/HUD/Screen.h"
#include "Script/Game/HUD/Stick.h"
#include "Script/Game/HUD/Tutorial.h"
#include "Script/Game/HUD/UIAtlas.h"
#include "Script/Game/HUD/WorldSide.h"
#include "Script/Globals.h"
#include "Script/PlatformSpecific/SettingManager.h"
#include "Script/Scene.h"
#include "Text/NewGameState.h"
#include "platform/KeyTouches.h"
#include "platform/Log.h"
#include "platform/PicturesAhead.h"

namespace Script::Game {

using HUDParts::Screen;
using HUDParts::UIAtlas;
using json = nlohmann::json;
using ojson = nlohmann::ordered_json;

namespace {
// save() walks this list and gives each key a value. A key added here without a branch in save()
// or a line in leastValue() is stored as an empty record, unless load() has kept a value for it.
const char* const RECORD_KEYS[] = {"tutorialState", "activeNotification", "dialogSpeed", "Auction", "EatingContest",
                                   "unlockedTabs", "slotsItem", "unlockedChar", "unlockedEnemy", "unlockedTown",
                                   "unlockedLog", "newIconTracker", "joystickOpacity"};

// What a part not built yet would write for a new game.
ojson leastValue(const std::string& key) {
    // The type matters as much as the value: load() takes a saved entry only if it is of the same
    // JSON kind as the one given here, which is why "Auction" is a record even with no item in it.
    if (key == "dialogSpeed") return Text::NewGameState::number("dialogSpeed", 2);
    if (key == "Auction") return ojson{{"item", nullptr}};
    if (key == "unlockedTabs") return 1;
    return ojson::object();
}

// The numbers of the record that have a range: the dialog's three speeds, the bag's four pages.
std::optional<std::pair<double, double>> numberRange(const std::string& key) {
    if (key == "dialogSpeed") return std::pair{1.0, 3.0};
    if (key == "unlockedTabs") return std::pair{1.0, 4.0};
    // Without a range load() checks only the kind of the value.
    return std::nullopt;
}

// Both ends belong to the range, so a dialog speed of 3 passes and 3.5 does not. Anything that is
// not a number counts as out of range rather than being converted.
bool inRange(const ojson& v, std::pair<double, double> range) {
    if (!v.is_number()) return false;
    const double d = v.get<double>();
    return d >= range.first && d <= range.second;
}

} // namespace

// A curtain scene that does not exist counts as clear. The alpha must be exactly 0, so a fade with
// 0.01 left still keeps the save button from acting.
bool HUD::noFade() {
    return (!scene.backScene || scene.backScene->alpha == 0) && (!scene.frontScene || scene.frontScene->alpha == 0);
}

// Can be called again at any time: once scene.HUD is set, the same HUD comes back and nothing is
// built twice. Each insertion is skipped without a view, so the parts are made even then.
std::shared_ptr<HUD> HUD::load() {
    if (scene.HUD) return scene.HUD;
    auto h = std::make_shared<HUD>();
    h->name = kName;
    scene.HUD = h;
    if (scene.view) scene.view->insert(h);
    // From here to the tutorial the parts go into the view beside the root, not under it. Hiding
    // the root therefore leaves them alone, and the destructor has to take them off the display
    // itself.
    h->MiniGame = std::make_shared<HUDParts::MiniGame>();
    if (scene.view) scene.view->insert(h->MiniGame);
    h->PauseMenu = std::make_shared<HUDParts::PauseMenu>(*h);
    if (scene.view) scene.view->insert(h->PauseMenu);
    h->Dialog = std::make_shared<HUDParts::Dialog>(*h);
    h->Choices = std::make_shared<HUDParts::Choices>(*h);
    h->PopUp = std::make_shared<HUDParts::PopUp>(*h);
    // The clear screen shows while the HUD is hidden, under the dialog and the pop-ups.
    h->ClearDungeon = std::make_shared<HUDParts::ClearDungeon>(*h);
    if (scene.view)
        for (auto& p : std::initializer_list<platform::DisplayPtr>{h->ClearDungeon, h->Dialog, h->Choices, h->PopUp}) scene.view->insert(p);
    // The tutorial overlay is the first HUD part; it lies right above the HUD.
    h->Tutorial = std::make_shared<HUDParts::Tutorial>(*h);
    if (scene.view) scene.view->insert(h->Tutorial);
    h->isVisible = false;
    h->hero_ = std::make_shared<HUDParts::HeroLink>();
    // The parts hang themselves on the root in their load order.
    h->Stick = std::make_shared<HUDParts::Stick>(*h);
    h->Actions = std::make_shared<HUDParts::Actions>(*h);
    h->DjinnEffect = std::make_shared<HUDParts::DjinnEffect>(*h);
    h->AreaName = std::make_shared<HUDParts::AreaName>(*h);
    h->ActionIndicator = std::make_shared<HUDParts::ActionIndicator>(*h);
    h->RecentTask = std::make_shared<HUDParts::RecentTask>(*h);
    h->PlayerHUD = std::make_shared<HUDParts::PlayerHUD>(*h);
    h->AllyHUD = std::make_shared<HUDParts::AllyHUD>(*h);
    h->AlertMessage = std::make_shared<HUDParts::AlertMessage>(*h);
    h->ComboInfo = std::make_shared<HUDParts::ComboInfo>(*h);
    h->PlaceHUD = std::make_shared<HUDParts::PlaceHUD>(*h);
    h->MiniMap = std::make_shared<HUDParts::MiniMap>(*h);
    // This fixes the drawing order on the root whatever order the parts were made in: a later one
    // lies above an earlier one, so PlaceHUD is the lowest of these and ComboInfo the highest.
    for (auto& p : std::initializer_list<platform::DisplayPtr>{h->PlaceHUD, h->MiniMap, h->PlayerHUD, h->AllyHUD, h->AlertMessage, h->Stick, h->Actions,
                                                               h->DjinnEffect, h->AreaName, h->ActionIndicator, h->ComboInfo})
        h->insert(p);
    // The current-task panel lies beneath the rest.
    h->insert(0, h->RecentTask);
    // The listener holds a plain pointer on purpose. A shared one would keep the HUD alive through
    // its own listener, and the destructor that removes the listener would not run.
    h->displayListener_ = scene.addEventListener("displayHUD", [raw = h.get()](json& e) { raw->displayHUD(e); });
    // The destructor does not take the probe back, so the probe holds a weak pointer and answers
    // null once the HUD is gone.
    scene.addProbe("HUD", SceneRoot::Probe([raw = std::weak_ptr<HUD>(h)](const platform::ProbeKeys& keys) {
        auto hud = raw.lock();
        return hud ? hud->probe(keys) : json();
    }));
    return h;
}

HUD::~HUD() {
    if (displayListener_) scene.removeEventListener("displayHUD", displayListener_);
    // The world holds a plain pointer to worldSide_, which dies with this HUD. The slot is emptied
    // only if it still points there, so the side of a HUD that has taken over in the meantime
    // stays in place.
    if (auto f = std::dynamic_pointer_cast<Field>(worldField_.lock()); f && f->world().hudSlot == worldSide_.get())
        f->world().hudSlot = nullptr;
    platform::keyTouches().clear();
    // The timer's callback works on the save button through this, so it must not run after the
    // destructor.
    platform::timers().cancel(saveButton.animTimer);
    // The parts beside the root go with it: they hold a reference to it.
    for (auto& p : std::initializer_list<platform::DisplayPtr>{MiniGame, PauseMenu, ClearDungeon, Dialog, Choices, PopUp})
        if (p) p->removeSelf();
}

void HUD::setHeroLink(std::shared_ptr<HUDParts::HeroLink> link) {
    // A null link is replaced by a fresh default one, so hero_ keeps pointing at an object once
    // load() has set it.
    hero_ = link ? std::move(link) : std::make_shared<HUDParts::HeroLink>();
}

void HUD::initialize() {
    // The flag is set before the work starts, so a call made from within one of the parts returns
    // at once as well.
    if (initialized_) return;
    initialized_ = true;
    // The tutorial comes before every other part.
    if (Tutorial) Tutorial->initialize(HUDParts::Screen::width(), HUDParts::Screen::height());
    // 1.-3. The sheets.
    int fps = scene.SettingManager ? scene.SettingManager->fps : 60;
    // Both HUD sheets share one suffix, chosen by frame rate and language; without a setting
    // manager 60 frames are assumed. The item and book sheets come in a single variant.
    auto variant = HUDParts::sheetVariant(fps, Script::lang);
    sheet = UIAtlas::load("Image.HUD.HUD", "Image/HUD/HUD" + variant + ".png");
    sheet2 = UIAtlas::load("Image.HUD.HUD2", "Image/HUD/HUD2" + variant + ".png");
    itemSheet = UIAtlas::load("Image.DroppedItem.Item", "Image/DroppedItem/Item.png");
    itemSpecSheet = UIAtlas::load("Image.DroppedItem.ItemSpecial", "Image/DroppedItem/ItemSpecial.png");
    bookSheet = UIAtlas::load("Image.HUD.books.books", "Image/HUD/books/books.png");
    // Drawn as soon as the controls show, which may be after the scene's opening.
    for (const auto* drawn : {&sheet, &sheet2, &itemSheet}) platform::readyPicture((*drawn)->imagePath);
    // 4.
    mapOverlay = platform::newGroup(nullptr);
    mapOverlay->name = "mapOverlay";
    // Index 0 puts the overlay beneath what the root already holds, the current-task panel
    // included. createSaveButton() later goes beneath the overlay in the same way.
    insert(0, mapOverlay);
    // 5. The parts, in their fixed order (tutorial states first: the controls read them).
    const auto& states = Text::NewGameState::get().value("tutorialState", ojson::object());
    // The new-game states are grouped by game mode, with "menu" as the fallback. If the group is
    // missing or not a record, no tutorial state is set. This local mode hides the member of the
    // same name, which is set by displayHUD() further down.
    auto mode = Text::NewGameState::text("gameMode", "menu");
    tutorialState_ = states.is_object() && states.contains(mode) && states[mode].is_object() ? states[mode] : ojson::object();
    PlayerHUD->initialize();
    AllyHUD->initialize();
    AlertMessage->initialize();
    PlaceHUD->initialize();
    MiniMap->initialize();
    Stick->initialize();
    Actions->initialize();
    DjinnEffect->initialize();
    AreaName->initialize();
    RecentTask->initialize();
    // Must follow PlaceHUD and MiniMap: the button is placed by the bounds of their panels and
    // stays unplaced while one of them is missing.
    createSaveButton();
    ComboInfo->initialize();
    ActionIndicator->initialize();
    Dialog->initialize();
    Choices->initialize();
    PopUp->initialize();
    ClearDungeon->initialize();
    // Must follow Actions, since setQuickSlot() shows each record on the slot buttons as it stores
    // it.
    fillQuickSlotsFromNewGame();
    PauseMenu->initialize();
    MiniGame->initialize();
    // 6.
    isVisible = false;
    // Needs the stick, the actions and the slot buttons, because the alpha is written straight to
    // them. Without a setting manager the opacity is 1.
    setJoystickOpacity(scene.SettingManager ? std::optional<double>(scene.SettingManager->getJoyStickAlpha()) : std::nullopt);
    // 7.
    displayHUD({{"mode", "hide"}});
    // From here the field's save slot reaches the HUD under the name "HUD", the same key that
    // save() writes and load() looks for.
    if (scene.Field && scene.Field->SaveSlot)
        scene.Field->SaveSlot->setOwner("HUD", {[this](ojson& s) { save(s); }, [this](const ojson& s) { load(s); }});
    // worldSide_ stays owned by the HUD and the world only borrows it. worldField_ remembers which
    // field got it, so that the destructor can take it back from that one.
    if (scene.Field) {
        worldSide_ = std::make_unique<HUDParts::WorldSide>(*this);
        scene.Field->world().hudSlot = worldSide_.get();
        worldField_ = scene.Field;
    }
    bindKeys();
}

void HUD::bindKeys() {
    // The bindings work out their point anew on each call, because controls move, turn and hide.
    // They hold the HUD weakly, so they neither keep it alive nor touch it once it is gone.
    std::weak_ptr<HUD> self = std::static_pointer_cast<HUD>(shared_from_this());
    using Where = std::optional<platform::Point>;
    auto centreOf = [](const platform::DisplayObject* o) -> Where {
        // A control that is hidden, fully transparent or without bounds gives no point, so a key
        // cannot press what the player does not see. Bounds from 100 to 140 across and 50 to 70
        // down give the point (120, 60).
        if (!o || !o->visibleInTree() || o->alpha <= 0) return std::nullopt;
        auto b = o->contentBounds();
        if (b.empty) return std::nullopt;
        return platform::Point{(b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2};
    };
    auto& keys = platform::keyTouches();
    keys.setStick(
        [self]() -> Where {
            auto h = self.lock();
            // A finger in the stick's area brings a hidden stick back: a key does whatever a finger would.
            if (!h || !h->Stick || !h->Stick->listening) return std::nullopt;
            // The stick's own origin is taken here, because centreOf() would refuse a stick that
            // is hidden.
            return h->Stick->localToContent(0, 0);
        },
        HUDParts::Stick::THUMB_LIMIT,
        [self] {
            // A HUD or stick that is gone counts as not waiting for a finger, the same answer as
            // for a stick already in use.
            auto h = self.lock();
            return !h || !h->Stick || !h->Stick->awaitsFinger();
        });
    keys.bindButton("j", [self, centreOf]() -> Where {
        auto h = self.lock();
        return h ? centreOf(h->Actions->attackBtn.get()) : std::nullopt;
    });
    keys.bindButton("k", [self, centreOf]() -> Where {
        auto h = self.lock();
        return h ? centreOf(h->Actions->pickupBtn->button.get()) : std::nullopt;
    });
    keys.bindButton("l", [self, centreOf]() -> Where {
        auto h = self.lock();
        return h ? centreOf(h->Actions->summonBtn->button.get()) : std::nullopt;
    });
    // Keys 1 to 8 stand for the quick slots of the same number. The number is captured by value,
    // since the loop is long over when the binding is asked.
    for (int i = 1; i <= 8; ++i)
        keys.bindButton(std::to_string(i), [self, centreOf, i]() -> Where {
            auto h = self.lock();
            if (!h) return std::nullopt;
            auto* s = h->Actions->slotBtns->slot(i);
            if (!s || !s->idle) return std::nullopt;
            return centreOf(s->idle.get());
        });
}

// ---- modes

void HUD::displayHUD(const json& event) {
    // An event without a text under "mode" means "default" and passes silently; only a text that
    // names no known mode is warned about.
    std::string m = event.is_object() && event.contains("mode") && event["mode"].is_string() ? event["mode"].get<std::string>()
                                                                                                : "default";
    // The mode is stored before hide() runs, and the early return keeps "hide" away from the check
    // for unknown modes below.
    if (m == "hide") {
        mode = m;
        hide();
        return;
    }
    if (m != "default" && m != "places") {
        platform::log().warning("displayHUD: unknown mode \"" + m + "\", shown as \"default\"");
        m = "default";
    }
    // When the HUD is already up, the old mode's input is released first. Without this the save
    // button would keep its listening flag and resume() would not attach it again, and PlaceHUD
    // would stay awake after a change from "places" to "default".
    if (isVisible) pause();
    show(m);
}

void HUD::show(const std::string& m) {
    // Set before resume() is called below, which reads it to decide whether PlaceHUD wakes.
    mode = m;
    isVisible = true;
    PlayerHUD->setVisibility(true);
    AllyHUD->setVisibility(true);
    if (AlertMessage->bg) {
        AlertMessage->isVisible = true;
        AlertMessage->onShow();
    }
    bool places = m == "places";
    // The button hangs under the day dial in "places" and under the minimap otherwise, so it has
    // to be placed again at each change of mode.
    placeSaveButton(places);
    if (places) RecentTask->worldMapMode();
    else RecentTask->exitWorldMapMode();
    RecentTask->setVisibility(true);
    if (places) PlaceHUD->showDialHint();
    PlaceHUD->isVisible = places;
    MiniMap->setVisibility(!places);
    if (Stick) Stick->isVisible = !places;
    // The attack button stands for the whole group here: until it exists, Actions is neither
    // shown, paused, resumed nor stepped by the HUD.
    if (Actions && Actions->attackBtn) Actions->setVisibility(!places);
    resume();
    // The soul counter tells the summon button whether a djinn can come.
    if (PlayerHUD->soulInfo) PlayerHUD->updateMinimumCost();
    if (saveButton.group) {
        saveButton.group->isVisible = true;
        // Sets the visibility too, so in a battle scene the button shown one line earlier is
        // hidden again, and saveButtonTouch() turns its touches down.
        activateSaveButton(scene.type != Fields::SceneKind::Battle);
    }
}

void HUD::hide() {
    isVisible = false;
    if (Stick) Stick->isVisible = false;
    if (Actions && Actions->attackBtn) Actions->setVisibility(false);
    PlayerHUD->setVisibility(false);
    AllyHUD->setVisibility(false);
    RecentTask->setVisibility(false);
    ComboInfo->isVisible = false;
    AlertMessage->isVisible = false;
    PlaceHUD->isVisible = false;
    MiniMap->setVisibility(false);
    if (saveButton.group) saveButton.group->isVisible = false;
    // Called last, so the parts are out of sight before their input goes; keys held down are let
    // go there as well.
    pause();
}

// Takes input away without changing what is visible. Calling it twice in a row is allowed for the
// save button, whose flag and handler are simply cleared again.
void HUD::pause() {
    if (PlayerHUD->hpBar.fill) PlayerHUD->pause();
    if (AlertMessage->bg) AlertMessage->pause();
    // Not tied to the mode, unlike in resume(): when hide() gets here the mode already reads
    // "hide", so a test for "places" would leave PlaceHUD running.
    PlaceHUD->pause();
    if (Stick && Stick->thumb) Stick->pause();
    if (ActionIndicator && ActionIndicator->sprite) ActionIndicator->pause();
    if (Actions && Actions->attackBtn) Actions->pause();
    saveButton.listening = false;
    if (saveButton.group) saveButton.group->onTouch = nullptr;
    // A synthetic finger held on a control lifts with it; a key still held presses again on resume.
    platform::keyTouches().liftFingers();
}

void HUD::resume() {
    if (PlayerHUD->hpBar.fill) PlayerHUD->resume();
    if (AlertMessage->bg) AlertMessage->resume();
    // PlaceHUD takes input only on the world map; in "default" it stays paused.
    if (mode == "places") PlaceHUD->resume();
    if (Stick && Stick->thumb) Stick->resume();
    if (ActionIndicator && ActionIndicator->sprite) ActionIndicator->resume();
    if (Actions && Actions->attackBtn) Actions->resume();
    // The flag makes a repeated resume() harmless: the handler is attached once, until pause()
    // clears the flag.
    if (saveButton.group && !saveButton.listening) {
        saveButton.listening = true;
        saveButton.group->onTouch = [this](platform::TouchEvent& e) { return saveButtonTouch(e); };
    }
}

void HUD::enterFrame(platform::FrameEvent& event) {
    // Counts the frames handled, whether or not the HUD is visible.
    ++frameSteps;
    if (PlayerHUD->hpBar.fill) PlayerHUD->enterFrame();
    if (ActionIndicator && ActionIndicator->sprite) ActionIndicator->enterFrame(event);
    if (Actions && Actions->attackBtn) Actions->enterFrame(event);
    // The minimap is stepped in battle and city scenes alone; elsewhere it keeps its last state.
    if (scene.type == Fields::SceneKind::Battle || scene.type == Fields::SceneKind::City) MiniMap->enterFrame(event);
    if (MiniGame) MiniGame->enterFrame(event);
    // The two bars are placed anew each frame while they show at all, and left alone once they
    // have faded to 0.
    if (AlertMessage->portalRect && AlertMessage->portalRect->alpha > 0) AlertMessage->placePortalBar();
    if (AlertMessage->bg && AlertMessage->bg->alpha > 0) AlertMessage->placeUpperBar();
    // A door's sign that would lie under a panel or a control gives way into the room; where it
    // cannot, it waits until the view brings it clear.
    if (auto* field = scene.Field.get(); field && field->BuildingManager)
        for (const auto& portal : field->BuildingManager->portals)
            if (portal && portal->sign)
                portal->keepSignClear(HUDParts::Screen::width(), HUDParts::Screen::height(), [this](const platform::Bounds& b) {
                    // Answers for whatever bounds keepSignClear() hands in, measured against the
                    // panels and controls as they stand in this frame.
                    return HUDParts::underHUD(*this, {b.xMin, b.yMin, b.xMax, b.yMax});
                });
}

void HUD::resize() {
    // Each part is laid out again only if it has been built, so a resize that comes before
    // initialize() passes over the ones guarded here.
    if (PlayerHUD->hpBar.fill) PlayerHUD->resize();
    if (AlertMessage->bg) AlertMessage->resize();
    if (RecentTask->bg) RecentTask->resize();
    if (AreaName->bg) AreaName->resize();
    PlaceHUD->resize();
    MiniMap->resize();
    if (AllyHUD) AllyHUD->restack();
    if (Dialog && Dialog->frame) Dialog->resize();
    if (PopUp && PopUp->back) PopUp->resize();
    if (PauseMenu && PauseMenu->header) PauseMenu->resize();
    if (Actions && Actions->attackBtn) Actions->resize();
    if (Stick && Stick->thumb) Stick->resize();
    // Comes after PlaceHUD and MiniMap, because the button takes its place from the bounds they
    // have just been given.
    placeSaveButton(scene.type == Fields::SceneKind::Places);
}

void HUD::setJoystickOpacity(std::optional<double> opacity) {
    // No value, NaN or infinity gives 1; anything else is clamped, so 1.7 becomes 1 and -0.2
    // becomes 0.
    double o = opacity && std::isfinite(*opacity) ? std::clamp(*opacity, 0.0, 1.0) : 1;
    // The setting is kept, not the alpha made from it, and it is the setting that save() and
    // probe() report.
    joystickOpacity = o;
    // Squeezes the setting into the range from MIN_ALPHA to MIN_ALPHA + 0.6, so the controls do
    // not go below MIN_ALPHA even at 0. A setting of 0.5 gives 0.3 + MIN_ALPHA.
    double a = o * 0.6 + MIN_ALPHA;
    if (Stick) Stick->alpha = a;
    if (Actions) Actions->alpha = a;
    if (Actions && Actions->slotBtns) Actions->slotBtns->keepCountsOpaque(a);
}

// ---- tutorial states

std::optional<json> HUD::getTutorialState(const std::string& id) const {
    // A key holding null is treated like a key that is absent, so callers have one way to see "not
    // set".
    auto it = tutorialState_.find(id);
    if (it == tutorialState_.end() || it->is_null()) return std::nullopt;
    return json(*it);
}

bool HUD::isTutorialState(const std::string& id) const {
    // Any value except false counts as set, including 0, an empty text and an empty record.
    auto v = getTutorialState(id);
    return v && !(v->is_boolean() && !v->get<bool>());
}

void HUD::setTutorialState(const std::string& id, std::optional<json> state) {
    // The state goes through text because callers hand in plain JSON while the record is kept in
    // the ordered kind. Nothing or null erases the key instead of storing a null.
    if (state && !state->is_null()) tutorialState_[id] = ojson::parse(state->dump());
    else tutorialState_.erase(id);
}

void HUD::startTutorial(const std::string& step) {
    if (Tutorial) Tutorial->startTutorial(step);
}

// Without the tutorial part the HUD clears the state itself: for "attack" it erases
// "ontutorial-attack". With the part present, clearing is left to it.
void HUD::endTutorial(const std::string& step) {
    if (Tutorial) Tutorial->endTutorial(step);
    else setTutorialState("ontutorial-" + step, std::nullopt);
}

// ---- quick slots

void HUD::fillQuickSlotsFromNewGame() {
    // All eight slots are emptied first, so a slot the new-game record does not name ends up empty
    // rather than keeping an older entry.
    for (int i = 1; i <= 8; ++i) setQuickSlot(i, Fields::SlotRef());
    const auto& quicks = Text::NewGameState::get().value("quicks", ojson::object());
    if (!quicks.is_object()) return;
    for (auto& [k, v] : quicks.items()) {
        // The keys are texts. "3" fills slot 3, while a key that does not start with a number
        // reads as 0 and is passed over like any other number outside 1 to 8.
        int n = std::atoi(k.c_str());
        if (n >= 1 && n <= 8) setQuickSlot(n, json::parse(v.dump()));
    }
}

void HUD::setQuickSlot(int index, const json& entry) {
    if (index < 1 || index > 8) return;
    std::string problem, repaired;
    // Two kinds of message come back: a problem means that the entry is unusable, a repair that it
    // was mended and is still used. The problem goes first, so at most one of the two is logged.
    auto e = Fields::SlotRecord::fromJson(entry, problem, repaired);
    const std::string where = "Quick slot " + std::to_string(index) + ": ";
    if (!problem.empty()) platform::log().warning(where + problem + "; left empty");
    else if (!repaired.empty()) platform::log().warning(where + repaired);
    // A count no stack can hold (a skill's is its level) is cut before anything shows it as a whole number.
    if (e && problem.empty() && !e->isEmpty() && !(e->num >= 0 && e->num <= Fields::SlotRecord::MAX_STACK_EVER)) {
        // The test above is written as a negated range so that NaN is caught too. A count of -3 or
        // NaN becomes 0, and one above the limit becomes the limit.
        const double cut = e->num > 0 ? Fields::SlotRecord::MAX_STACK_EVER : 0;
        platform::log().warning(where + e->name + " has the count " + platform::detail::jsonNumber(e->num) + "; " +
                                platform::detail::jsonNumber(cut) + " used");
        e->num = cut;
    }
    setQuickSlot(index, e);
}

// The other overload ends here, so this is where a slot changes. It keeps record and slot in step:
// a stored record carries the number of its slot in quickSlot, and 0 once it has left.
void HUD::setQuickSlot(int index, const Fields::SlotRef& record) {
    if (index < 1 || index > 8) return;
    auto& slot = quickSlots_[static_cast<size_t>(index - 1)];
    // The number is cleared only if it still names this slot. When a record moves from 2 to 5 by
    // filling 5 first, it already says 5 by the time slot 2 is emptied, and must keep that.
    if (slot && slot != record && slot->quickSlot == index) slot->quickSlot = 0;
    // An empty record is stored as no record at all, so readers of the slot need only test the
    // pointer.
    slot = record && !record->isEmpty() ? record : Fields::SlotRef();
    if (slot) slot->quickSlot = index;
    if (Actions && Actions->slotBtns) Actions->slotBtns->update(index, slot);
}

Fields::SlotRef HUD::quickSlot(int index) const {
    // An index outside 1 to 8 gives an empty reference, the same as an empty slot.
    return index >= 1 && index <= 8 ? quickSlots_[static_cast<size_t>(index - 1)] : Fields::SlotRef();
}

ojson HUD::quickSlotsJson() const {
    ojson list = ojson::array();
    // Empty slots are written as null rather than left out, because the position in the list is
    // the slot number load() goes by.
    for (auto& r : quickSlots_) list.push_back(r && !r->isEmpty() ? r->toJson() : ojson(nullptr));
    return list;
}

// ---- the save record

void HUD::save(ojson& savedState) const {
    // For each key the first source that applies wins: the live part, then the value load() kept,
    // then the least value. The order of the branches is therefore the order of precedence, as
    // with "dialogSpeed", where the dialog goes before the user settings.
    ojson r = ojson::object();
    for (const char* k : RECORD_KEYS) {
        std::string key = k;
        if (key == "tutorialState") r[key] = tutorialState_;
        else if (key == "slotsItem") r[key] = quickSlotsJson();
        else if (key == "joystickOpacity") r[key] = joystickOpacity;
        else if (key == "activeNotification" && PlayerHUD->hpBar.fill) PlayerHUD->save(r);
        else if (key == "dialogSpeed" && Dialog && Dialog->frame) r[key] = Dialog->speed;
        else if (key == "dialogSpeed" && scene.SettingManager) r[key] = scene.SettingManager->dialogSpeed;
        else if ((key == "Auction" || key == "EatingContest") && MiniGame && MiniGame->Auction) {
            // The mini games write their entries in one call, made at "Auction". "EatingContest"
            // still enters this branch but does nothing, so that no kept or least value is laid
            // over what that call wrote.
            if (key == "Auction") MiniGame->save(r);
        }
        else r[key] = kept_.contains(key) ? kept_[key] : leastValue(key);
    }
    // The pause menu's bag pages and quick slots, written last: theirs is what is stored.
    if (PauseMenu && PauseMenu->header) PauseMenu->save(r);
    // Replaces the whole "HUD" entry and leaves the other entries of the saved state untouched.
    savedState["HUD"] = std::move(r);
}

void HUD::load(const ojson& loadedState) {
    // A save without a "HUD" entry changes nothing and is not reported; an entry of the wrong kind
    // is reported and otherwise ignored.
    if (!loadedState.is_object() || !loadedState.contains("HUD")) return;
    const auto& r = loadedState["HUD"];
    if (!r.is_object()) {
        platform::log().warning("HUD record is not a record; the HUD keeps its new-game state");
        return;
    }
    if (PlayerHUD->hpBar.fill) PlayerHUD->load(r);
    if (r.contains("tutorialState")) {
        if (r["tutorialState"].is_object()) tutorialState_ = r["tutorialState"];
        else platform::log().warning("HUD record: \"tutorialState\" is not a record; kept as it was");
    }
    if (MiniGame && MiniGame->Auction) MiniGame->load(r);
    // The book's five keys are the book page's to read, entry by entry.
    for (const char* k : {"activeNotification", "dialogSpeed", "Auction", "EatingContest", "unlockedTabs"}) {
        // The mini games have just read these two themselves, so they are not kept a second time.
        if (MiniGame && MiniGame->Auction && (std::string(k) == "Auction" || std::string(k) == "EatingContest")) continue;
        if (!r.contains(k)) continue;
        auto least = leastValue(k);
        // JSON tells whole, unsigned and floating numbers apart by type, so two numbers are taken
        // as the same kind: a saved 2.0 fits a least value of 2.
        bool sameKind = r[k].type() == least.type() || (r[k].is_number() && least.is_number());
        if (!sameKind) {
            platform::log().warning(std::string("HUD record: \"") + k + "\" has the wrong type; its default is used");
        } else if (auto range = numberRange(k); range && !inRange(r[k], *range)) {
            platform::log().warning(std::string("HUD record: \"") + k + "\" is out of range (" +
                                    platform::detail::jsonShort(r[k].dump()) + "); its default is used");
            // Drops a value kept from an earlier load too, so that save() falls through to
            // leastValue(). A "dialogSpeed" of 7, outside 1 to 3, ends here.
            kept_.erase(k);
        } else {
            // Kept so that save() can write it back for a key that no live part writes.
            kept_[k] = r[k];
        }
    }
    // Read for its check only: the user settings hold the stick's opacity.
    if (r.contains("joystickOpacity") && !inRange(r["joystickOpacity"], {0, 1}))
        platform::log().warning("HUD record: \"joystickOpacity\" is not a number from 0 to 1 (" +
                                platform::detail::jsonShort(r["joystickOpacity"].dump()) + "); the user setting is used");
    if (r.contains("slotsItem")) {
        const auto& s = r["slotsItem"];
        // A list that is too long is refused as a whole instead of being cut, since its positions
        // could no longer be relied on.
        if (!s.is_array() || s.size() > 8) {
            platform::log().warning("HUD record: \"slotsItem\" is not a list of 8 quick slots; the slots are left empty");
            for (int i = 1; i <= 8; ++i) setQuickSlot(i, Fields::SlotRef());
        } else {
            // Runs over all eight slots even when the list is shorter: with five entries, slots 6
            // to 8 are given null, so nothing from before the load stays in them.
            for (int i = 1; i <= 8; ++i)
                setQuickSlot(i, static_cast<size_t>(i) <= s.size() ? json::parse(s[static_cast<size_t>(i - 1)].dump()) : json());
        }
    }
    // joystickOpacity is written, not read back: the user settings hold it.
    if (PauseMenu && PauseMenu->header) PauseMenu->load(r);
}

// ---- the save button

void HUD::createSaveButton() {
    auto& b = saveButton;
    b.group = platform::newGroup(nullptr);
    b.group->name = "saveButton";
    // Idle picture, pressed picture and save animation share this group, so placing, hiding and
    // touch work on the group, while the look is a matter of which child is visible.
    insert(0, b.group);
    b.idle = sheet->newImage(b.group.get(), "ze. panel save/save-button");
    b.pressed = sheet->newImage(b.group.get(), "ze. panel save/save-button-on-click");
    b.pressed->isVisible = false;
    b.saveAnim = sheet2->newSprite(b.group.get(), "save-animation");
    b.saveAnim->isVisible = false;
    b.activated = true;
    // Only a first place; show() chooses it again once the mode is known.
    placeSaveButton(false);
}

void HUD::placeSaveButton(bool underDial) {
    if (!saveButton.group || !saveButton.idle) return;
    const auto* minimap = MiniMap ? MiniMap->background() : nullptr;
    const auto* dial = PlaceHUD ? PlaceHUD->dayNightPanel() : nullptr;
    // Both anchors are built before the button; without them it stays where it is.
    if (!minimap || !dial) return;
    const double w = saveButton.idle->width(), h = saveButton.idle->height();
    if (underDial) {
        // The group's position is the button's centre. For a dial from 100 to 180 across with its
        // lower edge at 90, and a button 30 high, x is 140 and y is 90 + 2 + 15 = 107.
        auto d = dial->contentBounds();
        saveButton.group->x = (d.xMin + d.xMax) / 2;
        saveButton.group->y = d.yMax + 2 + h / 2;
    } else {
        // Here the right edges line up, 2 units in from the minimap's. With the minimap's right
        // edge at 470 and lower edge at 120, a button of 40 by 30 lands at x = 470 - 2 - 20 = 448
        // and y = 120 + 2 + 15 = 137.
        auto m = minimap->contentBounds();
        saveButton.group->x = m.xMax - 2 - w / 2;
        saveButton.group->y = m.yMax + 2 + h / 2;
    }
}

void HUD::activateSaveButton(bool active) {
    // The flag and the visibility change together: saveButtonTouch() reads the first, the player
    // sees the second.
    saveButton.activated = active;
    if (saveButton.group) saveButton.group->isVisible = active;
}

void HUD::setSaveAnim() {
    auto& b = saveButton;
    if (!b.group) return;
    b.idle->isVisible = b.pressed->isVisible = false;
    b.saveAnim->isVisible = true;
    b.saveAnim->play();
    // A second save while the animation still runs starts the wait over. Otherwise the first timer
    // would end the second animation early.
    platform::timers().cancel(b.animTimer);
    std::weak_ptr<platform::DisplayObject> self = weak_from_this();
    b.animTimer = platform::timers().performWithDelay(
        4000,
        [this](const platform::TimerEvent&) {
            saveButton.saveAnim->pause();
            saveButton.saveAnim->isVisible = false;
            saveButton.pressed->isVisible = false;
            saveButton.idle->isVisible = true;
        },
        1, self);
}

bool HUD::saveButtonTouch(platform::TouchEvent& e) {
    auto& b = saveButton;
    // A button that is switched off answers false and so does not claim the touch.
    if (!b.activated) return false;
    bool calm = noFade(); // no falling-pillar scene in this build
    if (e.phase == "began") {
        // One finger owns the button at a time. A second finger, or a press during a fade, is
        // claimed but has no effect.
        if (!calm || b.isFocused) return true;
        platform::runtime().setFocus(b.group, e.id);
        b.isFocused = e.id;
        b.pressed->isVisible = true;
        b.idle->isVisible = false;
        return true;
    }
    // Fingers other than the one that pressed the button change nothing here.
    if (!b.isFocused || *b.isFocused != e.id) return true;
    // The release always restores the look and the focus; only the action waits for calm.
    platform::runtime().setFocus(nullptr, e.id);
    b.isFocused.reset();
    b.pressed->isVisible = false;
    // While the save animation runs the idle picture stays hidden; the timer set in setSaveAnim()
    // brings it back.
    b.idle->isVisible = !b.saveAnim->isVisible;
    // The menu opens only if the touch ended, no fade is under way and the finger was lifted
    // inside the button, so sliding off before lifting calls the press off.
    if (e.phase == "ended" && calm && b.idle->contentBounds().contains({e.x, e.y})) {
        // Asked before "pause" is sent: without a listener for the menu the game would be paused
        // with no menu there to end the pause.
        if (!scene.hasListener("displayPauseMenu")) {
            platform::log().info("Save button: the pause menu is not part of this build");
            return true;
        }
        scene.dispatchEvent("pause");
        scene.dispatchEvent("displayPauseMenu", {{"tab", "System"}, {"page", "save"}});
    }
    return true;
}

// ---- the probe

json HUD::send(const std::string& name, json fields) {
    // Counted by event name before the dispatch, so an event that a listener looks up through the
    // probe's "sent" already includes itself.
    ++sent_[name];
    return scene.dispatchEvent(name, std::move(fields));
}

json HUD::probe(const platform::ProbeKeys& want) const {
    // The common report on a display object: null if there is none, and no "bounds" entry if its
    // bounds are empty, so a reader has to allow for both.
    auto place = [](const platform::DisplayObject* o) -> json {
        if (!o) return nullptr;
        auto b = o->contentBounds();
        json j{{"visible", o->visibleInTree()}, {"alpha", o->alpha}, {"x", o->x}, {"y", o->y}};
        if (!b.empty) j["bounds"] = {{"left", b.xMin}, {"top", b.yMin}, {"right", b.xMax}, {"bottom", b.yMax}};
        return j;
    };
    // These three entries are always given. The rest is added only when the caller wants the key,
    // and for many parts only once the part is built, so a missing key can mean either.
    json j{{"visible", isVisible}, {"mode", mode}, {"joystickOpacity", joystickOpacity}};
    if (want.wants("tutorialState")) j["tutorialState"] = json::parse(tutorialState_.dump());
    if (want.wants("MiniGame") && MiniGame && MiniGame->Auction) j["MiniGame"] = MiniGame->probe();
    if (want.wants("panels")) {
        json panels = json::array();
        for (const auto& [name, b] : HUDParts::shownPanels(*this))
            panels.push_back({{"name", name}, {"xMin", b.xMin}, {"yMin", b.yMin}, {"xMax", b.xMax}, {"yMax", b.yMax}});
        j["panels"] = panels;
        json controls = json::array();
        for (const auto& [name, b] : HUDParts::shownControls(*this))
            controls.push_back({{"name", name}, {"xMin", b.xMin}, {"yMin", b.yMin}, {"xMax", b.xMax}, {"yMax", b.yMax}});
        j["controls"] = controls;
    }
    if (want.wants("Stick") && Stick && Stick->thumb) {
        auto s = place(Stick.get());
        s["angle"] = Stick->angle;
        s["distance"] = Stick->distance;
        s["percent"] = Stick->percent;
        s["everMove"] = Stick->everMove;
        s["held"] = Stick->thumbFocus.has_value();
        s["heading"] = Stick->getHeading();
        s["isHeadingLeft"] = Stick->isHeadingLeft();
        j["Stick"] = s;
    }
    if (want.wants("Actions") && Actions && Actions->attackBtn) {
        auto& a = *Actions;
        auto c = place(&a);
        c["focus"] = a.focus ? json(*a.focus) : json();
        c["tapped"] = a.tapped ? json(a.tapped->buttonName()) : json();
        c["counterTap"] = a.counterTap;
        c["swipeTimers"] = a.swipeTimer.size();
        auto atk = place(a.attackBtn.get());
        atk["face"] = a.attackBtn->attackMode;
        atk["state"] = a.attackBtn->pressState();
        atk["holdPending"] = a.attackBtn->holdTimer != nullptr;
        c["attackBtn"] = atk;
        auto pick = place(a.pickupBtn->button.get());
        pick["pressed"] = a.pickupBtn->button->isPressed();
        c["pickupBtn"] = pick;
        auto rl = place(a.slotBtns.get());
        rl["rotation"] = a.slotBtns->rotation;
        rl["fixedRotation"] = a.slotBtns->fixedRotation;
        rl["inRotation"] = a.slotBtns->inRotation;
        rl["dragging"] = a.slotBtns->roulette;
        rl["secondHalfInReach"] = a.slotBtns->showsSecondHalf();
        json slots = json::array();
        for (int i = 1; i <= 8; ++i) {
            auto* s = a.slotBtns->slot(i);
            // place() gives null for a slot that is not there; assigning "item" below turns that
            // null into a record, so the list has eight records in any case.
            auto sj = place(s ? s->idle.get() : nullptr);
            sj["item"] = s && s->item ? json::parse(s->item->toJson().dump()) : json();
            // Reports what the player sees: a count that is hidden reads as "", even if the slot
            // holds an item.
            sj["shownNum"] = s && s->numText && s->numText->isVisible ? s->numText->text : "";
            sj["pressed"] = s && s->isClicked();
            slots.push_back(sj);
        }
        rl["slots"] = slots;
        c["slotBtns"] = rl;
        auto ring = place(a.ringBtn.get());
        ring["markerSeat"] = a.ringBtn->onLeftSeat ? "left" : "right";
        ring["innerRotation"] = a.ringBtn->fixedRotation;
        c["ringBtn"] = ring;
        auto sm = a.summonBtn->probe();
        sm["fieldPeriod"] = hero().period();
        auto sp = place(a.summonBtn->button->idle.get());
        // Overrides the idle picture's own visibility with that of the whole button.
        sp["visible"] = a.summonBtn->button->visibleInTree();
        // Merges the picture's values into the summon button's own probe. Its x and y are left out
        // and its "visible" is renamed "buttonVisible", so these cannot overwrite entries of the
        // same names there.
        for (auto& [k, v] : sp.items())
            if (k != "x" && k != "y") sm[k == "visible" ? "buttonVisible" : k] = v;
        c["summonBtn"] = sm;
        j["Actions"] = c;
    }
    if (want.wants("DjinnEffect") && DjinnEffect) j["DjinnEffect"] = {{"strokes", DjinnEffect->strokes.size()}, {"fading", DjinnEffect->trans.size()}};
    if (want.wants("ActionIndicator") && ActionIndicator && ActionIndicator->sprite) {
        auto ai = place(ActionIndicator.get());
        ai["state"] = ActionIndicator->state;
        j["ActionIndicator"] = ai;
    }
    if (want.wants("saveButton") && saveButton.group) {
        auto sb = place(saveButton.group.get());
        sb["activated"] = saveButton.activated;
        sb["pressed"] = saveButton.pressed->isVisible;
        sb["saving"] = saveButton.saveAnim->isVisible;
        j["saveButton"] = sb;
    }
    if (want.wants("sent")) j["sent"] = sent_;
    // Before its HP bar is built the player panel reports its visibility alone.
    if (want.wants("PlayerHUD")) j["PlayerHUD"] = PlayerHUD->hpBar.fill ? PlayerHUD->probe() : json{{"visible", PlayerHUD->isVisible}};
    if (want.wants("AllyHUD")) j["AllyHUD"] = AllyHUD->probe();
    if (want.wants("AlertMessage") && AlertMessage->bg) j["AlertMessage"] = AlertMessage->probe();
    if (want.wants("AreaName")) j["AreaName"] = AreaName->probe();
    if (want.wants("ComboInfo")) j["ComboInfo"] = ComboInfo->probe();
    if (want.wants("RecentTask")) j["RecentTask"] = RecentTask->probe();
    if (want.wants("PlaceHUD")) j["PlaceHUD"] = PlaceHUD->probe();
    if (want.wants("MiniMap")) j["MiniMap"] = MiniMap->probe();
    if (want.wants("Tutorial")) j["Tutorial"] = Tutorial ? Tutorial->probe() : json();
    if (want.wants("Dialog") && Dialog && Dialog->frame) j["Dialog"] = Dialog->probe();
    if (want.wants("PopUp") && PopUp && PopUp->back) j["PopUp"] = PopUp->probe();
    if (want.wants("ClearDungeon") && ClearDungeon) j["ClearDungeon"] = ClearDungeon->probe();
    if (want.wants("CreditRoll") && worldSide_) j["CreditRoll"] = {{"shown", worldSide_->creditRollShown()}};
    // Hands on only the keys asked for beneath "PauseMenu", so the menu can limit its answer in
    // the same way.
    if (want.wants("PauseMenu") && PauseMenu && PauseMenu->header) j["PauseMenu"] = PauseMenu->probe(want.under("PauseMenu"));
    return j;
}

} // namespace Script::Game
