/*
 * Shows the current task in a panel that folds away into a tab, and opens the quest page when
 * tapped. Its content comes from the scene's "updateRecentTask" event, which sets the texts and
 * then asks setVisibility whether the panel may appear. place positions it for the field or the
 * world map and then refits the texts to the room left by the neighbouring minimap or dial.
 * Touches lead to toggle, which starts select or unselect; these slide the parts, and isHidden
 * changes only when the slide of minimizeArea ends. While sliding_ is set, further toggles are
 * ignored.
 */
#include "Script/Game/HUD/RecentTask.h"

#include <algorithm>
#include <cmath>

#include "Script/Game/Field.h"
#include "Script/Game/HUD.h"
#include "Script/Game/HUD/Actions.h"
#include "Script/Game/HUD/Actions/SummonButton.h"
#include "Script/Game/HUD/MiniMap.h"
#include "Script/Game/HUD/PlaceHUD.h"
#include "Script/Game/HUD/Screen.h"
#include "Script/Game/HUD/UIAtlas.h"
#include "Script/Scene.h"
#include "Script/Tools/TextArea.h"
#include "Script/Tools/Utils.h"
#include "platform/JsonReader.h"
#include "platform/PaintedOver.h"
#include "platform/Runtime.h"

namespace Script::Game::HUDParts {

using namespace platform;
using Tools::TextArea;
namespace Utils = Tools::Utils;

namespace {
const Color kInk = Color::rgb(0.31, 0.26, 0.22);
}

RecentTask::RecentTask(HUD& root) : root_(root) { name = "RecentTask"; }

RecentTask::~RecentTask() {
    // The scene's listener captures this object by raw pointer, so it must be removed before the
    // object goes.
    if (listener_) scene.removeEventListener("updateRecentTask", listener_);
}

double RecentTask::buttonWidth() const { return button ? button->width() : 0; }

void RecentTask::initialize() {
    bg = root_.sheet->newImage(this, "main-quest-panel");
    bgwidth = bg->width();
    bgheight = bg->height();
    seal = root_.sheet->newImage(this, "main-quest-bg");
    seal->x = 90;
    seal->isVisible = false;
    const std::string font = Utils::getFontName("Humanist521BT-Roman");
    questDisplayName = newText(this, "", -5, -10.5, font, 9); // clear of the rim above it
    questDisplayName->setWidth(bgwidth - 10);
    questDisplayName->align = "right";
    questDisplayName->fill = kInk;
    Tools::TextAreaConfig tc;
    tc.width = bgwidth - 20;
    tc.height = bgheight;
    tc.left = -bgwidth / 2 + 10; // inside the panel, right-aligned against its right edge
    tc.top = -5;
    tc.font = font;
    tc.size = 8;
    tc.color = kInk;
    tc.align = "right";
    taskDescription = TextArea::displayNewText(tc);
    taskDescription->name = "taskDescription";
    insert(taskDescription);
    // The two touch rectangles are never drawn and only serve as regions for touch to test: this
    // one for opening the quest page, minimizeArea for the tab.
    touchArea = newRect(this, 10, 0, 0.85 * bgwidth, 1.1 * bgheight);
    touchArea->isVisible = false;
    touchArea->isHitTestable = true;
    button = root_.sheet->newImage(this, "main-quest-button");
    buttonClick = root_.sheet->newImage(this, "main-quest-button-onClick");
    buttonClick->isVisible = false;
    const double b = buttonWidth();
    button->x = buttonClick->x = SELECT_X - 0.45 * b;
    minimizeArea = newRect(this, SELECT_X - 0.45 * b, 0, 0.225 * bgwidth, 1.1 * bgheight);
    minimizeArea->isVisible = false;
    minimizeArea->isHitTestable = true;
    onTouch = [this](TouchEvent& e) { return touch(e); };
    // Registered only once, even if initialize runs again, so one event does not update the panel
    // twice.
    if (!listener_) listener_ = scene.addEventListener("updateRecentTask", [this](nlohmann::json& e) { updateRecentTask(e); });
    place();
    isVisible = false;
    // These three are hidden one by one as well as through the group, because setVisibility can
    // show the group with only its tab.
    for (auto* o : std::initializer_list<DisplayObject*>{bg.get(), questDisplayName.get(), taskDescription.get()}) o->isVisible = false;
}

// Beside the minimap on field maps, beside the day/night dial on the world map.
void RecentTask::place() {
    const double w = Screen::width();
    const auto* minimap = root_.MiniMap ? root_.MiniMap->background() : nullptr;
    if (isWorldMap) {
        x = w - (isHidden ? 180 : 179);
        y = bgheight;
    } else if (minimap) {
        x = w - 1.65 * minimap->width() - 32.4;
        y = 0.55 * minimap->height();
    }
    x -= Screen::originX();
    y += Screen::originY();
    // Comes last because fitTexts converts a screen position using the x and y just set.
    fitTexts();
}

// The panel's right end lies under the minimap (or the dial): the texts stop
// short of it, between the minimise button and that neighbour's left edge.
void RecentTask::fitTexts() {
    const auto* minimap = root_.MiniMap ? root_.MiniMap->background() : nullptr;
    const auto* dial = root_.PlaceHUD ? root_.PlaceHUD->dayNightPanel() : nullptr;
    const auto* neighbour = isWorldMap ? dial : minimap;
    const double b = buttonWidth();
    // The texts begin at the button's right edge plus a margin: its centre is at SELECT_X - 0.45 *
    // b, and b / 2 more reaches the edge.
    const double left = SELECT_X - 0.45 * b + b / 2 + TEXT_MARGIN;
    double right = bgwidth / 2 - TEXT_MARGIN;
    if (neighbour) {
        auto n = neighbour->contentBounds();
        // The neighbour's left edge is given in screen coordinates, so the panel's own origin is
        // subtracted to compare it with local positions.
        if (!n.empty) right = std::min(right, n.xMin - TEXT_MARGIN - localToContent(0, 0).x);
    }
    // At least 20 wide, even if the neighbour leaves less: with 12 free the texts still get 20.
    const double width = std::max(20.0, right - left);
    questDisplayName->x = left + width / 2;
    questDisplayName->setWidth(width);
    // The description is laid out again only if its place or width changed. It is rebuilt from
    // taskdescriptionText so that its lines break at the new width.
    if (taskDescription->getWidth() != width || taskDescription->x != left) {
        taskDescription->setPosition(left);
        taskDescription->setWidth(width);
        taskDescription->clear();
        taskDescription->appendWords(taskdescriptionText);
        fitPanelHeight();
    }
}

// A task of three lines: the panel grows down to hold them inside its rim, its top where it was.
void RecentTask::fitPanelHeight() {
    const double bottom = taskDescription->y + taskDescription->_currentHeight + taskDescription->_currentLineHeight + TEXT_MARGIN;
    // Scaling works from the centre, so the panel is also moved down by half of what it gains.
    // With bgheight 40 and a bottom at 30, grow is 1.25 and y is 5: the top stays at -20 and the
    // lower edge reaches 30. The scale never falls below 1.
    const double grow = std::max(1.0, (bottom + bgheight / 2) / bgheight);
    bg->yScale = grow;
    bg->y = (grow - 1) * bgheight / 2;
}

void RecentTask::resize() {
    if (bg) place();
}

void RecentTask::worldMapMode() {
    isWorldMap = true;
    if (seal) seal->isVisible = true;
    place();
}

void RecentTask::exitWorldMapMode() {
    isWorldMap = false;
    if (seal) seal->isVisible = false;
    place();
}

bool RecentTask::besideShown() const { return root_.isVisible && (root_.mode == "default" || root_.mode == "places"); }

void RecentTask::updateRecentTask(const nlohmann::json& event) {
    if (!bg) return;
    JsonReader<nlohmann::json> in(event, "updateRecentTask event");
    // An event without a quest name means that no task is active, and the panel is hidden.
    if (!in["questName"].isText()) {
        isAnyActiveTask = false;
        setVisibility(false);
        return;
    }
    const std::string task = in["taskName"].text(taskName), text = in["taskDescription"].text();
    if (task == taskName && text == taskdescriptionText) return; // the same notice changes nothing
    questName = in["questName"].text(questName);
    taskName = task;
    if (in["questDisplayName"].isText()) questDisplayName->text = in["questDisplayName"].text();
    taskdescriptionText = text;
    taskDescription->clear();
    taskDescription->appendWords(text);
    fitPanelHeight();
    isAnyActiveTask = true;
    // In a tutorial or an event scene the task is stored but the panel is kept out of sight.
    setVisibility(!(isTutorial || scene.type == Fields::SceneKind::Event));
    // A new task unfolds a panel that had been folded away, unless a slide is still running.
    if (isHidden) toggle();
}

// A request to show is granted only outside a tutorial, with an active task, and while the HUD is
// visible in its "default" or "places" mode. Hiding needs no condition.
void RecentTask::setVisibility(bool visible) {
    if (!bg) return;
    if (visible && !isTutorial && isAnyActiveTask && besideShown()) {
        // unselect fades the title to alpha 0, so that marks a folded panel. In that case only the
        // group is made visible, which brings back the tab without the panel and its texts.
        if (questDisplayName->alpha > 0) {
            for (auto* o : std::initializer_list<DisplayObject*>{bg.get(), questDisplayName.get(), taskDescription.get()})
                o->isVisible = true;
        }
        isVisible = true;
    } else {
        for (auto* o : std::initializer_list<DisplayObject*>{seal.get(), bg.get(), questDisplayName.get(), taskDescription.get()})
            o->isVisible = false;
        isVisible = false;
    }
    if (isVisible && isWorldMap) seal->isVisible = true;
}

void RecentTask::clearTask() {
    taskName.clear();
    taskdescriptionText.clear();
    if (taskDescription) taskDescription->clear();
}

void RecentTask::recomputeHidden() {
    const double mx = minimizeArea->x;
    // The panel counts as open while the tab is left of the midpoint between SELECT_X and
    // UNSELECT_X, and as hidden at the midpoint or beyond. With the two at 0 and 100, a tab at 30
    // is open and one at 50 is hidden.
    isHidden = !(mx - SELECT_X < UNSELECT_X - mx);
}

void RecentTask::select() {
    const double b = buttonWidth();
    sliding_ = true;
    const double to = SELECT_X - 0.45 * b;
    // The tween callbacks hold a weak pointer, so a slide that ends after the panel is gone does
    // nothing.
    std::weak_ptr<DisplayObject> weak = weak_from_this();
    auto self = [weak] { return std::static_pointer_cast<RecentTask>(weak.lock()); };
    slide_.tween(minimizeArea, {{"x", to}}, SLIDE_TIME, 0, "outQuad", [self](DisplayObject*) {
        if (auto s = self()) s->recomputeHidden();
    });
    slide_.tween(button, {{"x", to}}, SLIDE_TIME, 0, "outQuad");
    slide_.tween(buttonClick, {{"x", to}}, SLIDE_TIME, 0, "outQuad");
    slide_.tween(questDisplayName, {{"alpha", 1}}, SLIDE_TIME, 0, "outQuad");
    slide_.tween(taskDescription, {{"alpha", 1}}, SLIDE_TIME, 0, "outQuad");
    for (auto* o : std::initializer_list<DisplayObject*>{bg.get(), questDisplayName.get(), taskDescription.get()}) o->isVisible = true;
    // The panel grows from nothing at the tab to its full width.
    bg->xScale = 0.001;
    bg->x = UNSELECT_X + 0.62 * b;
    slide_.tween(bg, {{"xScale", 1}, {"x", 0}}, SLIDE_TIME, 0, "outQuad", [self](DisplayObject*) {
        // The background's tween ends the slide; until it does, sliding_ blocks toggle.
        if (auto s = self()) s->sliding_ = false;
    });
}

void RecentTask::unselect() {
    const double b = buttonWidth();
    sliding_ = true;
    std::weak_ptr<DisplayObject> weak = weak_from_this();
    auto self = [weak] { return std::static_pointer_cast<RecentTask>(weak.lock()); };
    slide_.tween(minimizeArea, {{"x", UNSELECT_X}}, SLIDE_TIME, 0, "outQuad", [self](DisplayObject*) {
        if (auto s = self()) s->recomputeHidden();
    });
    slide_.tween(button, {{"x", UNSELECT_X + 0.16 * b}}, SLIDE_TIME, 0, "outQuad");
    slide_.tween(buttonClick, {{"x", UNSELECT_X + 0.18 * b}}, SLIDE_TIME, 0, "outQuad");
    slide_.tween(questDisplayName, {{"alpha", 0}}, SLIDE_TIME, 0, "outQuad");
    slide_.tween(taskDescription, {{"alpha", 0}}, SLIDE_TIME, 0, "outQuad");
    slide_.tween(bg, {{"xScale", 0.001}, {"x", UNSELECT_X + 0.62 * b}}, SLIDE_TIME, 0, "outQuad", [self](DisplayObject*) {
        auto s = self();
        if (!s) return;
        for (auto* o : std::initializer_list<DisplayObject*>{s->bg.get(), s->questDisplayName.get(), s->taskDescription.get()})
            o->isVisible = false;
        // Once out of sight, the background gets its full scale and centre back, so it is not left
        // as a sliver at the tab when it is next made visible.
        s->bg->xScale = 1;
        s->bg->x = 0;
        s->sliding_ = false;
    });
}

void RecentTask::toggle() {
    if (sliding_) return;
    if (isHidden) {
        // With no active task there is nothing to unfold, so the tab stays folded.
        if (isAnyActiveTask) select();
    } else {
        unselect();
    }
}

void RecentTask::openQuestPage() {
    if (root_.Actions && root_.Actions->summonBtn) root_.Actions->summonBtn->hideSummon();
    // The pause is dispatched before the menu is asked for, and questName tells the menu which
    // quest to turn to.
    scene.dispatchEvent("pause", nlohmann::json::object());
    // The pause menu opens on its quest tab, turned to this quest.
    scene.dispatchEvent("displayPauseMenu", {{"tab", "Quest"}, {"questName", questName}});
}

bool RecentTask::touch(TouchEvent& e) {
    const bool still = HUD::noFade() && !(scene.Field && scene.Field->isFallingPillar);
    // Touches during a fade or while a pillar falls are reported as handled but have no effect.
    if (!still) return true;
    auto inside = [&](const DisplayObject& o) { return o.contentBounds().contains({e.x, e.y}); };
    if (e.phase == "began") {
        runtime().setFocus(shared_from_this(), e.id);
        isFocused = e.id;
        if (inside(*minimizeArea)) buttonClick->isVisible = true;
        return true;
    }
    // Only the finger that pressed the panel is followed; the others are swallowed.
    if (!isFocused || *isFocused != e.id) return true;
    if (e.phase == "ended") {
        runtime().setFocus(nullptr, e.id);
        isFocused.reset();
        if (isVisible) {
            // The horizontal distance decides first: a release to the right of the press folds an
            // open panel, one to the left unfolds a folded one. Otherwise a release over the open
            // panel opens the quest page. The tab is tested last and toggles only if the finger
            // did not move sideways.
            const double dx = e.x - e.xStart;
            if (dx > 0 && !isHidden) toggle();
            else if (dx < 0 && isHidden) toggle();
            else if (inside(*touchArea) && !isHidden) openQuestPage();
            else if (inside(*minimizeArea) && dx == 0) toggle();
        }
        buttonClick->isVisible = false;
    } else if (e.phase == "cancelled") {
        runtime().setFocus(nullptr, e.id);
        isFocused.reset();
        // Running tweens are stopped before new ones start, so two slides do not pull the same
        // parts in different directions. sliding_ is cleared by hand because the stopped slide
        // will not finish.
        slide_.cancelAll();
        sliding_ = false;
        if (isHidden) select();
        else unselect();
        buttonClick->isVisible = false;
    }
    return true;
}

nlohmann::json RecentTask::probe() const {
    // What is painted over the task's words: looked for at their left end, middle and right end.
    auto covered = [](const platform::DisplayObject* o) -> std::string {
        if (!o || !o->visibleInTree()) return "";
        const platform::Bounds b = platform::shownBounds(*o);
        if (b.empty) return "";
        const double midY = (b.yMin + b.yMax) / 2;
        // The end samples lie 2 units inside the text's bounds so that they fall on the words and
        // not on the edge. The first cover found is returned; an empty result means that none was
        // found or that the text is not on screen.
        for (double x : {b.xMin + 2, (b.xMin + b.xMax) / 2, b.xMax - 2})
            if (auto over = platform::paintedOver(*o, {x, midY}); !over.empty()) return over;
        return "";
    };
    return {{"visible", isVisible}, {"questName", questName}, {"taskName", taskName},
            {"coveredBy", {{"title", covered(questDisplayName.get())}, {"description", covered(taskDescription.get())}}},
            {"title", questDisplayName ? questDisplayName->text : ""},
            {"description", taskDescription ? taskDescription->plainText() : ""}, {"isAnyActiveTask", isAnyActiveTask},
            {"isHidden", isHidden}, {"isTutorial", isTutorial}, {"sliding", sliding_}, {"worldMap", isWorldMap}};
}

} // namespace Script::Game::HUDParts
