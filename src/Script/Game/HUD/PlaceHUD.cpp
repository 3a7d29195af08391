/*
 * Runs the HUD over the place map: a drawer that describes the current place, its enter or examine
 * button, and a button that brings the view back to the player. initialize() must come first, as
 * the drawer's methods do nothing until it has run. setPlaceName() or showExamineIndicator() fills
 * the drawer, touches slide it between rest heights, and its button enters currentPlace or runs
 * the examine callback. The drawer takes touches only between resume() and pause(), while state
 * records where the last finished slide ended and decides where the next one goes.
 */
#include "Script/Game/HUD/PlaceHUD.h"

#include <cmath>

#include "Script/Game/Field.h"
#include "Script/Game/HUD.h"
#include "Script/Game/HUD/Screen.h"
#include "Script/Game/HUD/UIAtlas.h"
#include "Script/Game/Places/PlacePlayer.h"
#include "Script/Scene.h"
#include "Script/Tools/Utils.h"
#include "Text/Dictionary.h"
#include "Text/TownList.h"
#include "platform/DataModules.h"
#include "platform/JsonReader.h"
#include "platform/Runtime.h"

namespace Script::Game::HUDParts {

using nlohmann::json;

namespace {
const platform::Color kInk = platform::Color::rgb(0.26, 0.19, 0.18);
Fields::PlaceManager* placeManager() { return scene.Field ? scene.Field->PlaceManager.get() : nullptr; }
// The cast matters: toupper() is undefined for most negative values, which a plain char can hold
// for non-ASCII bytes.
std::string upper(std::string s) {
    for (auto& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}
void playSound(const std::string& name) {
    if (scene.Field) scene.Field->world().playSound(name);
}
} // namespace

PlaceHUD::PlaceHUD(HUD& root) : root_(root) { name = "PlaceHUD"; }
PlaceHUD::~PlaceHUD() = default;

// A second call does nothing. built_ is set early because resize() returns at once without it, and
// resize() comes last because it places the centre button, the dial and the panel.
void PlaceHUD::initialize() {
    if (built_) return;
    built_ = true;
    buildCenterButton();
    buildDial();
    buildPanel();
    resize();
}

// ---- the place panel --------------------------------------------------------------------

void PlaceHUD::buildPanel() {
    popUpPanel = platform::newGroup(this);
    popUpPanel->name = "popUpPanel";
    panelBg_ = root_.sheet2->newImage(popUpPanel.get(), "world-map/worldmap-popup-panel");
    panelW_ = panelBg_->width();
    panelH_ = panelBg_->height();
    // Children are placed around the panel's middle, so a position is top plus a share of panelH_.
    // On a 300-unit panel the name, at 0.13, stands at -150 + 39 = -111.
    const double top = -panelH_ / 2;
    const std::string font = Tools::Utils::getFontName("HermeneusOne-Regular");
    auto& D = ::Text::Dictionary::instance();
    // The caption's line at the drawer's top edge, so the name's line below it barely meets it
    // (a line is about 1.2 of its size) and both show on the lowered strip.
    caption_ = platform::newText(popUpPanel.get(), D.words("city-of"), 0, top + 0.6 * 10, font, 10);
    caption_->align = "center";
    name_ = platform::newText(popUpPanel.get(), "", 0, top + 0.13 * panelH_, font, 26);
    name_->align = "center";
    stamp_ = root_.sheet->newImage(popUpPanel.get(), "stamp-1");
    stamp_->xScale = stamp_->yScale = 0.55;
    stamp_->x = panelW_ * 0.36;
    stamp_->y = top + 0.08 * panelH_;
    stamp_->isVisible = false;
    buildings_ = platform::newGroup(popUpPanel.get());
    for (int i = 0; i < 4; ++i) {
        // Fills column by column: rows 0 and 1 go down the left, 2 and 3 down the right.
        double x = (i / 2 == 0 ? -0.42 : 0.05) * panelW_, y = top + (0.27 + 0.1 * (i % 2)) * panelH_;
        auto icon = root_.sheet->newImage(buildings_.get(), "world-map/place-inn");
        icon->x = x;
        icon->y = y;
        auto t = platform::newText(buildings_.get(), "", x + 16, y, font, 11);
        buildingRows_.push_back({icon, t});
    }
    auto line = root_.sheet->newImage(buildings_.get(), "world-map/garis-popup");
    line->y = top + 0.44 * panelH_;
    quests_ = platform::newGroup(popUpPanel.get());
    for (int i = 0; i < 2; ++i) {
        double y = top + (0.48 + 0.08 * i) * panelH_;
        auto icon = root_.sheet->newImage(quests_.get(), "world-map/main-quest");
        icon->x = -0.42 * panelW_;
        icon->y = y;
        auto t = platform::newText(quests_.get(), "", -0.35 * panelW_, y, font, 10);
        questRows_.push_back({icon, t});
    }
    bonus_ = platform::newGroup(popUpPanel.get());
    auto sep = root_.sheet->newImage(bonus_.get(), "world-map/garis-popup");
    sep->y = top + 0.45 * panelH_;
    bonusLabel_ = platform::newText(bonus_.get(), upper(D.words("bonus-exp")), -0.42 * panelW_, top + 0.51 * panelH_, font, 10);
    bonusValue_ = platform::newText(bonus_.get(), "0", 0.42 * panelW_, top + 0.51 * panelH_, font, 10);
    bonusValue_->align = "right";
    // The label starts, and the number ends, at the panel's inner margins.
    bonusLabel_->anchorX = 0;
    bonusValue_->anchorX = 1;
    // The panel is a parchment drawer: its words are printed in dark ink.
    for (auto* t : {caption_.get(), name_.get(), bonusLabel_.get(), bonusValue_.get()}) t->fill = kInk;
    // Each row's word starts beside its icon, not centred over it.
    for (auto* rows : {&buildingRows_, &questRows_})
        for (auto& row : *rows) {
            row.second->fill = kInk;
            row.second->anchorX = 0;
            row.second->x = row.first->x + row.first->width() / 2 + 3;
        }
    buttonY_ = top + 0.64 * panelH_; // inside the part that shows when raised
    button_ = root_.sheet->newImage(popUpPanel.get(), "popup-button");
    buttonPressed_ = root_.sheet->newImage(popUpPanel.get(), "popup-button-click");
    buttonPressed_->isVisible = false;
    buttonLabel_ = platform::newText(popUpPanel.get(), upper(D.words("enter")), 0, buttonY_, font, 12);
    buttonLabel_->align = "center";
    buttonLabel_->fill = kInk;
    button_->y = buttonPressed_->y = buttonY_;
    // The button listens from the start; the panel only between resume and pause.
    button_->onTouch = [this](platform::TouchEvent& e) { return buttonTouch(e); };
    panelBg_->isHitTestable = true;
    popUpPanel->y = unselectY();
}

// The rest heights place the panel's middle relative to a bottom line, the screen height less
// originY. Raised, 0.5 + 0.26 = 0.76 of the panel stands above that line; lowered, 0.2 does; at
// the examine height, 0.4. The enter button, at 0.64, is therefore in view when raised and out of
// view at the other two.
double PlaceHUD::selectY() const { return Screen::height() - Screen::originY() - 0.26 * panelH_; }
double PlaceHUD::unselectY() const { return Screen::height() - Screen::originY() + 0.3 * panelH_; }
double PlaceHUD::indicatorSelectY() const { return Screen::height() - Screen::originY() + 0.1 * panelH_; }

// Main quests go before side quests, so when fillPanel() runs out of lines the side quests drop
// off first. An id with no live entry in qm.active is skipped.
std::vector<std::string> PlaceHUD::questsAt(const std::string& place) const {
    if (!scene.Field || !scene.Field->QuestManager) return {};
    auto& qm = *scene.Field->QuestManager;
    std::vector<std::string> mains, sides;
    for (const auto& id : qm.getActiveUnfinishedQuest(place)) {
        auto it = qm.active.find(id);
        if (it == qm.active.end() || !it->second) continue;
        (it->second->isMainQuest ? mains : sides).push_back(it->second->displayName);
    }
    mains.insert(mains.end(), sides.begin(), sides.end());
    return mains;
}

void PlaceHUD::setPlaceName(const std::string& place) {
    const auto* row = ::Text::TownList::instance().row(place);
    fillPanel(place, row ? row->displayName : place);
}

// Rewrites the whole panel for one place, and so also undoes what showExamineIndicator() left: the
// hidden parts and the button's height, label and mode. It does not move the panel; select() and
// unselect() do that.
void PlaceHUD::fillPanel(const std::string& place, const std::string& displayName) {
    if (!built_) return;
    currentPlace = place;
    name_->text = displayName;
    auto* pm = placeManager();
    auto rank = pm ? pm->rankOf(place) : std::nullopt;
    if (rank) {
        // A parentless image is made only to borrow its frame, name and label, so the stamp keeps
        // its position and scale. The building icons below are swapped the same way.
        auto fresh = root_.sheet->newImage(nullptr, "stamp-" + std::to_string(*rank));
        stamp_->frame = fresh->frame;
        stamp_->name = fresh->name;
        stamp_->label = fresh->label;
    }
    stamp_->isVisible = rank.has_value();
    // Quests of this place: main ones first.
    const auto names = questsAt(place);
    // There are two lines: a third quest is not listed, and a line without a quest is hidden with
    // its icon.
    for (size_t i = 0; i < questRows_.size(); ++i) {
        bool on = i < names.size();
        questRows_[i].first->isVisible = questRows_[i].second->isVisible = on;
        if (on) questRows_[i].second->text = names[i];
    }
    // Buildings of a town.
    std::vector<std::pair<std::string, std::string>> buildings;
    auto towns = platform::data().get("Text.TownList");
    if (towns && towns->contains("city") && (*towns)["city"].contains(place)) {
        const auto& b = (*towns)["city"][place];
        // Malformed pairs are dropped here, so the good ones fill the rows without gaps; those
        // beyond the fourth are not shown.
        if (b.contains("buildings") && b["buildings"].is_array())
            for (const auto& pair : b["buildings"])
                if (pair.is_array() && pair.size() == 2 && pair[0].is_string() && pair[1].is_string())
                    buildings.push_back({pair[0].get<std::string>(), pair[1].get<std::string>()});
    }
    auto& D = ::Text::Dictionary::instance();
    for (size_t i = 0; i < buildingRows_.size(); ++i) {
        bool on = i < buildings.size();
        buildingRows_[i].first->isVisible = buildingRows_[i].second->isVisible = on;
        if (!on) continue;
        buildingRows_[i].second->text = D.words(buildings[i].first);
        auto fresh = root_.sheet->newImage(nullptr, "world-map/" + buildings[i].second);
        buildingRows_[i].first->frame = fresh->frame;
        buildingRows_[i].first->name = fresh->name;
        buildingRows_[i].first->label = fresh->label;
    }
    buttonMode = "enter";
    buttonLabel_->text = upper(D.words("enter"));
    // Back to the height buildPanel() chose, since the examine prompt moves the button up.
    button_->y = buttonPressed_->y = buttonLabel_->y = buttonY_;
    const bool city = ::Text::TownList::isCity(place);
    caption_->isVisible = city;
    // Set before the fit below, which is given this size. The name is centred at 0, so its room is
    // twice the distance to the stamp's left edge, less a 4-unit gap: with the stamp at 100 and 44
    // wide as scaled, 2 * (100 - 22 - 4) = 148.
    name_->fontSize = city ? 26 : 16;
    // The rank's stamp stands right of the name's middle: a long name takes a smaller size, never its last letters under it.
    if (stamp_->isVisible)
        Tools::Utils::fitTextWidth(*name_, 2 * (stamp_->x - stamp_->width() * stamp_->xScale / 2 - 4), name_->fontSize, 9);
    buildings_->isVisible = city;
    quests_->isVisible = bonus_->isVisible = !city;
    // Outside a city the building list is hidden, so the quest lines move up into its room: from
    // 0.48 and 0.56 of the panel to 0.28 and 0.36, clear of the bonus line at 0.51.
    quests_->y = city ? 0 : -0.2 * panelH_;
    if (!city) {
        double expBonus = 0;
        if (auto dungeons = platform::data().exists("Text.Dungeons") ? platform::data().get("Text.Dungeons") : nullptr)
            expBonus = platform::JsonReader(*dungeons, "Text.Dungeons")[place]["expBonus"].number(0, 0, 1e9);
        bonusValue_->text = Tools::Utils::comma(expBonus);
    }
}

// A slide under way is cancelled first, so two never pull at the panel together. state is set at
// the end, to the nearer of the raised and lowered heights. The examine height counts as
// "unselect", being 0.2 of the panel from the lowered height and 0.36 from the raised one.
void PlaceHUD::slideTo(double y, double time) {
    slideClock_.cancelAll();
    slideClock_.tween(popUpPanel, {{"y", y}}, time, 0, "outQuad", [this](platform::DisplayObject*) {
        state = std::abs(popUpPanel->y - selectY()) < std::abs(popUpPanel->y - unselectY()) ? "select" : "unselect";
    });
}

void PlaceHUD::select() {
    if (!built_) return;
    buttonPressed_->isVisible = false;
    button_->isVisible = true;
    slideTo(selectY(), platform::TransitionParams{}.time);
}

void PlaceHUD::unselect() {
    if (!built_) return;
    slideTo(unselectY(), 300);
}

// The flag keeps the panel up through pause(); resume() then lowers it and clears the flag.
void PlaceHUD::indicatorSelect() {
    if (!built_) return;
    isIndicator = true;
    slideTo(indicatorSelectY(), platform::TransitionParams{}.time);
}

// Goes by the last finished slide, not by where the panel is now. The examine prompt has no raised
// form, so it is left alone.
void PlaceHUD::toggle() {
    if (!built_ || currentPlace == EXAMINE_INDICATOR_STR) return;
    if (state == "unselect") select();
    else unselect();
}

// Turns the drawer into a prompt for something unnamed. The special currentPlace sends
// buttonTouch() to the callback instead of enterPlace() and stops toggle(); the next fillPanel()
// ends this mode.
void PlaceHUD::showExamineIndicator(std::function<void()> examine) {
    if (!built_) return;
    name_->text = "?????";
    currentPlace = EXAMINE_INDICATOR_STR;
    stamp_->isVisible = caption_->isVisible = buildings_->isVisible = quests_->isVisible = bonus_->isVisible = false;
    name_->fontSize = 16;
    examineIndicatorCallback = std::move(examine);
    buttonMode = "examine";
    buttonLabel_->text = upper(::Text::Dictionary::instance().words("examine"));
    // Into the part that shows at the encounter height.
    button_->y = buttonPressed_->y = buttonLabel_->y = -panelH_ / 2 + 0.27 * panelH_;
    indicatorSelect();
}

// A release counts only in a Places scene, while neither the scene nor the place manager is
// paused.
bool PlaceHUD::releaseAllowed() const {
    auto* pm = placeManager();
    return scene.type == Fields::SceneKind::Places && scene.mainScene != "pause" && pm && !pm->isPaused;
}

// While the player is not travelling, the panel follows the finger, and a release toggles it
// whatever the distance, so a tap and a drag end the same way. A cancelled touch slides it back to
// its rest height.
bool PlaceHUD::panelTouch(platform::TouchEvent& e) {
    if (!panelListening_) return false;
    auto* pm = placeManager();
    const bool idle = pm && pm->placePlayer && !pm->placePlayer->onJourney;
    if (e.phase == "began") {
        panelTouchId_ = e.id;
        pressY_ = e.y;
        platform::runtime().setFocus(panelBg_, e.id);
    } else if (e.phase == "moved" && panelTouchId_) {
        if (idle && (::Text::TownList::isCity(currentPlace) || !questsAt(currentPlace).empty())) {
            double rest = state == "select" ? selectY() : unselectY();
            // The offset runs from the rest height, as pressY_ stays fixed during the drag. On a
            // lowered 300-unit panel, 50 up gives 90 - 50 = 40 below the bottom line, inside the
            // limits of 78 above and 90 below.
            popUpPanel->y = std::clamp(rest + (e.y - pressY_), selectY(), unselectY());
        }
    } else if (e.phase == "ended" && panelTouchId_) {
        if (!releaseAllowed()) return true;
        panelTouchId_.reset();
        platform::runtime().setFocus(nullptr, e.id);
        if (idle) toggle();
    } else if (e.phase == "cancelled") {
        panelTouchId_.reset();
        platform::runtime().setFocus(nullptr, e.id);
        slideTo(state == "unselect" ? unselectY() : selectY(), 300);
    }
    return true;
}

// The focus keeps the touch on this button after the finger leaves it, so the release is judged
// here: too far off, and the press is dropped without a sound.
bool PlaceHUD::buttonTouch(platform::TouchEvent& e) {
    if (e.phase == "began") {
        buttonTouchId_ = e.id;
        buttonPressed_->isVisible = true;
        platform::runtime().setFocus(button_, e.id);
    } else if (e.phase == "cancelled") {
        buttonTouchId_.reset();
        buttonPressed_->isVisible = false;
        platform::runtime().setFocus(nullptr, e.id);
    } else if (e.phase == "ended" && buttonTouchId_) {
        if (!releaseAllowed()) return true;
        buttonTouchId_.reset();
        buttonPressed_->isVisible = false;
        platform::runtime().setFocus(nullptr, e.id);
        auto c = button_->localToContent(0, 0);
        auto b = button_->contentBounds();
        // The slack is 15 units in all, 7.5 to a side: a 100 by 30 button takes a release up to
        // 57.5 across and 22.5 up or down from its centre.
        const double halfW = (b.xMax - b.xMin + 15) / 2, halfH = (b.yMax - b.yMin + 15) / 2;
        if (std::abs(e.x - c.x) > halfW || std::abs(e.y - c.y) > halfH) return true;
        playSound("button-click");
        if (currentPlace == EXAMINE_INDICATOR_STR) {
            if (examineIndicatorCallback) examineIndicatorCallback();
        } else {
            enterPlace();
        }
    }
    return true;
}

// Does nothing if the manager does not know currentPlace. The save is requested before an event or
// map change starts, so it is taken while the player is still outside the place.
void PlaceHUD::enterPlace() {
    auto* pm = placeManager();
    if (!pm) return;
    auto it = pm->places.find(currentPlace);
    if (it == pm->places.end()) return;
    auto place = it->second; // keep it through the map change
    toCenter();
    pm->pause();
    scene.dispatchEvent("displayAlertMessage", {{"text", ::Text::Dictionary::instance().longText("SystemSave4")},
                                                {"mode", "notification"},
                                                {"hideDelay", 4000}});
    scene.dispatchEvent("saveAll");
    scene.dispatchEvent("refreshSaveSlotData");
    // The first trigger that starts replaces the map change: if the first replies false and the
    // second true, the second runs and the method returns without "changeMap".
    for (const auto& ev : place->eventTrigger) {
        auto reply = scene.dispatchEvent("startEvent", {{"eventName", ev}});
        if (reply.value("result", false)) {
            if (scene.Field && scene.Field->Camera) {
                auto [x, y] = scene.Field->Camera->getPosition();
                scene.Field->Camera->setPosition(x, y);
            }
            return;
        }
    }
    std::string target = place->name;
    // Once the "Golem-End" event has started, entering tariq leads to the map tariq2 instead.
    if (target == "tariq" && scene.Field && scene.Field->hasStarted("Golem-End")) target = "tariq2";
    scene.dispatchEvent("changeMap", {{"target", target}, {"type", place->type}});
}

// ---- back-to-player button -------------------------------------------------------------

void PlaceHUD::buildCenterButton() {
    centerPanel_ = platform::newGroup(this);
    centerPanel_->name = "centerPanel";
    centerIdle_ = root_.sheet->newImage(centerPanel_.get(), "zd. back to zared/zared-button");
    centerPressed_ = root_.sheet->newImage(centerPanel_.get(), "zd. back to zared/zared-button-on-click");
    centerPressed_->isVisible = false;
    centerPanel_->isVisible = false;
}

// Visibility, the listening flag and the touch handler change together, so a hidden button is left
// with no handler.
void PlaceHUD::setCenterVisibility(bool visible) {
    if (!centerPanel_) return;
    centerPanel_->isVisible = visible;
    centerListening_ = visible;
    centerIdle_->onTouch = visible ? std::function<bool(platform::TouchEvent&)>([this](platform::TouchEvent& e) { return centerTouch(e); })
                                   : nullptr;
}

bool PlaceHUD::centerTouch(platform::TouchEvent& e) {
    if (e.phase == "began") {
        centerTouchId_ = e.id;
        centerPressed_->isVisible = true;
        platform::runtime().setFocus(centerIdle_, e.id);
    } else if (e.phase == "cancelled") {
        centerTouchId_.reset();
        centerPressed_->isVisible = false;
        platform::runtime().setFocus(nullptr, e.id);
    } else if (e.phase == "ended" && centerTouchId_) {
        if (!releaseAllowed()) return true;
        centerTouchId_.reset();
        centerPressed_->isVisible = false;
        platform::runtime().setFocus(nullptr, e.id);
        // Unlike the enter button, this one gets no slack: the release must fall within its
        // bounds.
        auto b = centerIdle_->contentBounds();
        if (e.x < b.xMin || e.x > b.xMax || e.y < b.yMin || e.y > b.yMax) return true;
        toCenter();
        playSound("button-click");
    }
    return true;
}

void PlaceHUD::toCenter() {
    auto* pm = placeManager();
    if (pm && pm->host.followMarker) pm->host.followMarker();
    centered = true;
    setCenterVisibility(false);
}

// ---- pause, resume, reset ---------------------------------------------------------------------

void PlaceHUD::pause() {
    if (!built_) return;
    // Only the touch handler goes. Visibility is kept, because resume() reads it to decide whether
    // the button listens again.
    if (!centered) centerIdle_->onTouch = nullptr;
    panelListening_ = false;
    panelBg_->onTouch = nullptr;
    if (!isIndicator) unselect();
    dialClock_.pause();
    hintClock_.pause();
}

void PlaceHUD::resume() {
    if (!built_) return;
    if (!centered) setCenterVisibility(centerPanel_->isVisible);
    panelListening_ = true;
    panelBg_->onTouch = [this](platform::TouchEvent& e) { return panelTouch(e); };
    if (isIndicator) {
        unselect();
        isIndicator = false;
    }
    dialClock_.resume();
    hintClock_.resume();
}

// Cancels the dial's clock instead of holding it as pause() does, and marks the view centred
// without asking the host to follow the marker, which toCenter() does.
void PlaceHUD::reset() {
    if (!built_) return;
    dialClock_.cancelAll();
    runPending_ = false;
    isIndicator = false;
    unselect();
    centered = true;
    setCenterVisibility(false);
}

void PlaceHUD::resize() {
    if (!built_) return;
    const double ox = Screen::originX(), oy = Screen::originY();
    const double W = Screen::width(), H = Screen::height();
    auto b = centerIdle_->contentBounds();
    const double bw = b.empty ? 48 : b.xMax - b.xMin, bh = b.empty ? 48 : b.yMax - b.yMin;
    // On a 480-unit width with no origin offset and a 48-unit button, x is 456 - 24 = 432, so the
    // button's right edge lies at 95% of the width.
    centerPanel_->x = 0.95 * (W - 2 * ox) + ox - bw / 2;
    centerPanel_->y = 0.9 * (H - 2 * oy) + oy - bh / 2;
    dial_->x = W - ox - 12 - frame_->width() / 2;
    dial_->y = oy + 12 + frame_->height() / 2;
    popUpPanel->x = ox + 0.2 * (W - 2 * ox);
    // Set at once, without a slide, because the rest heights depend on the screen height.
    popUpPanel->y = state == "select" ? selectY() : unselectY();
}

json PlaceHUD::probe() const {
    // Works before initialize() too: pieces not yet built report zero, false or an empty string,
    // and the quest and building lists come out empty.
    auto bc = button_ ? button_->localToContent(0, 0) : platform::Point{0, 0};
    json quests = json::array();
    for (auto& [icon, text] : questRows_)
        if (text->isVisible) quests.push_back(text->text);
    json buildings = json::array();
    for (auto& [icon, text] : buildingRows_)
        if (text->isVisible) buildings.push_back(text->text);
    return {{"visible", isVisible},
            {"panel",
             {{"state", state}, {"place", currentPlace}, {"name", name_ ? name_->text : ""}, {"y", popUpPanel ? popUpPanel->y : 0},
              {"button", buttonMode}, {"buttonLabel", buttonLabel_ ? buttonLabel_->text : ""}, {"isIndicator", isIndicator}, {"buttonX", bc.x}, {"buttonY", bc.y},
              {"stamp", stamp_ && stamp_->isVisible}, {"quests", quests}, {"buildings", buildings},
              {"bonus", bonus_ && bonus_->isVisible ? bonusValue_->text : ""}, {"listening", panelListening_}}},
            {"dial",
             {{"sunPoint", sunPoint}, {"period", shownPeriod}, {"pending", const_cast<platform::OwnedClock&>(dialClock_).running()},
              {"sunX", sun_ ? sun_->x : 0}, {"sunY", sun_ ? sun_->y : 0}, {"dayAlpha", dayBg_ ? dayBg_->alpha : 0},
              {"nightAlpha", nightBg_ ? nightBg_->alpha : 0},
              {"hintAlpha", dialHint_ ? dialHint_->alpha : 0}}},
            {"centered", centered},
            {"centerButton", centerPanel_ && centerPanel_->isVisible}};
}

} // namespace Script::Game::HUDParts
