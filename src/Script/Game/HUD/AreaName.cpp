/*
 * Shows a place's name on a banner that slides in from the left, waits and fades, then calls back
 * whoever waited on it. Showing a banner resolves the texts, clears the previous banner, lays out
 * and stretches the panel, and starts all tweens on one owned clock. Every ending passes through
 * hide(), which stops that clock, resets the flags and releases the waiting callback. The skip and
 * move flags decide together whether an early dismissal acts at once or waits for the slide to
 * end.
 */
#include "Script/Game/HUD/AreaName.h"

#include <algorithm>

#include "Script/Game/HUD.h"
#include "Script/Game/HUD/Screen.h"
#include "Script/Game/HUD/UIAtlas.h"
#include "Script/Scene.h"
#include "Script/Tools/Utils.h"
#include "Text/Localized.h"
#include "Text/TownList.h"

namespace Script::Game::HUDParts {

using namespace platform;
namespace Utils = Tools::Utils;

AreaName::AreaName(HUD& root) : root_(root) { name = "AreaName"; }

AreaName::~AreaName() {
    if (hideListener_) scene.removeEventListener("hideAreaName", hideListener_);
}

void AreaName::initialize() {
    bg = root_.sheet->newImage(this, "panel-area-name");
    areaText = newGroup(this);
    const std::string font = Utils::getFontName("HermeneusOne-Regular");
    areaName = newText(areaText.get(), "", 0, 0, font, 20);
    areaSubName = newText(areaText.get(), "", 0, 0, font, 10);
    for (auto* t : {areaName.get(), areaSubName.get()}) {
        t->fill = Color::rgb(0.89, 0.83, 0.69);
        t->anchorX = 0;
    }
    resize();
    isVisible = false;
    // The guard keeps a repeated initialize() from registering a second listener; 0 means none is
    // registered.
    if (!hideListener_) hideListener_ = scene.addEventListener("hideAreaName", [this](nlohmann::json&) { hide(); });
}

double AreaName::bannerWidth() const { return bg ? bg->width() * bg->xScale : 0; }

void AreaName::resize() {
    if (!bg) return;
    // The position follows the stretched width, so the left margin grows with it: a banner drawn
    // 400 wide is centred at 220 and begins at 20.
    x = 0.55 * bannerWidth();
    y = Screen::height() - 0.75 * bg->height();
}

void AreaName::displayAreaName(const std::optional<std::string>& nameIn, const std::optional<std::string>& subIn,
                               std::function<void()> sentinel) {
    // Without a panel nothing can be shown, so the callback runs at once and its owner doesn't
    // wait forever.
    if (!bg) {
        if (sentinel) sentinel();
        return;
    }
    std::optional<std::string> name = nameIn, sub = subIn;
    std::optional<std::string> mode;
    if (const auto* row = ::Text::TownList::instance().row(scene.current)) {
        // A name given by the caller wins, then the localized one, then the town list's own. The
        // sub name below follows the same order.
        if (!name) name = ::Text::TownListLocalized::instance().placeText(row->name, "displayName").value_or(row->displayName);
        if (!sub) sub = ::Text::TownListLocalized::instance().placeText(row->name, "displaySubName");
        if (!sub) sub = row->displaySubName;
        mode = row->nameMode;
    }
    // The mode is set only when the current map has a town row, and it acts on names passed in as
    // well as on looked-up ones.
    if (mode == "switch") std::swap(name, sub);
    else if (mode == "temple") sub.reset();
    // A banner shown over another releases the one who waited on the first, once this one is set up.
    auto earlier = std::move(sentinel_);
    // Emptied before hide() so that hide() doesn't release the earlier waiter while this banner is
    // still half built.
    sentinel_ = nullptr;
    hide();
    areaName->text = name.value_or("");
    areaSubName->text = sub.value_or("");
    areaSubName->isVisible = sub && !sub->empty();
    const double bw = bg->width();
    if (areaSubName->isVisible) {
        const double gap = 0.025 * bw;
        // Name, gap and sub name are centred as one line. With widths 100 and 40 on a panel 400
        // wide the gap is 10 and the total 150, so the name starts at -75 and the sub name at 35.
        const double total = areaName->width() + areaSubName->width() + gap;
        areaName->x = -total / 2;
        areaSubName->x = areaName->x + areaName->width() + gap;
        // Its bottom edge 0.4 name heights below the name's centre line.
        areaSubName->y = 0.4 * areaName->height() - areaSubName->height() / 2;
    } else {
        areaName->x = -areaName->width() / 2;
    }
    // A name longer than the panel stretches the banner, never runs past its ends.
    const double textWidth = areaSubName->isVisible ? -2 * areaName->x : areaName->width();
    // Each end keeps 8% of the unstretched panel free. On a panel 400 wide, text up to 336 leaves
    // the scale at 1, and text of 400 gives 464 / 400 = 1.16.
    bg->xScale = std::max(1.0, (textWidth + 2 * TEXT_PAD * bw) / bw);
    resize();
    const double shown = bannerWidth();
    // Stored only after hide() above, which would otherwise call it before the banner was seen.
    sentinel_ = std::move(sentinel);
    alpha = 0;
    bg->x = -1.1 * shown;
    // The text starts farther out than the panel but takes the same time, so it moves faster and
    // both arrive together.
    areaText->x = -1.75 * shown;
    std::weak_ptr<DisplayObject> weak = weak_from_this();
    trans_.tween(shared_from_this(), {{"alpha", 1}}, FADE_TIME);
    fadeOut(STAY_TIME);
    trans_.tween(bg, {{"x", 0}}, MOVE_TIME);
    trans_.tween(areaText, {{"x", 0}}, MOVE_TIME, 0, "linear", [weak](DisplayObject*) {
        auto self = std::static_pointer_cast<AreaName>(weak.lock());
        if (!self) return;
        // A skip asked for during the slide was only noted; it takes effect here, once the banner
        // has arrived.
        if (self->isSkipped) {
            self->trans_.cancelAll();
            self->fadeOut(0);
        } else {
            self->isMoveFinished = true;
        }
    });
    isVisible = true;
    if (earlier) earlier();
}

void AreaName::fadeOut(double delay) {
    std::weak_ptr<DisplayObject> weak = weak_from_this();
    trans_.tween(shared_from_this(), {{"alpha", 0}}, 2 * FADE_TIME, delay, "linear", [weak](DisplayObject*) {
        auto self = std::static_pointer_cast<AreaName>(weak.lock());
        if (!self) return;
        self->hide();
    });
}

void AreaName::skip() {
    // During the slide only the flag is set. Once it is set, further skips don't restart the fade.
    if (isVisible && !isSkipped && isMoveFinished) {
        trans_.cancelAll();
        fadeOut(0);
    }
    isSkipped = true;
}

// Whoever waits on the banner is released whichever way it goes.
void AreaName::hide() {
    // The callback is taken out first and called last, so it runs once and may show a new banner
    // without this method wiping that banner's state.
    auto waiting = std::move(sentinel_);
    sentinel_ = nullptr;
    trans_.cancelAll();
    isMoveFinished = false;
    isSkipped = false;
    isVisible = false;
    if (areaName) areaName->text.clear();
    if (areaSubName) areaSubName->text.clear();
    if (waiting) waiting();
}

void AreaName::pause() { trans_.pause(); }
void AreaName::resume() { trans_.resume(); }

nlohmann::json AreaName::probe() const {
    return {{"visible", isVisible}, {"alpha", alpha}, {"name", areaName ? areaName->text : ""},
            {"subName", areaSubName && areaSubName->isVisible ? areaSubName->text : ""},
            {"bgX", bg ? bg->x : 0}, {"isMoveFinished", isMoveFinished}, {"isSkipped", isSkipped},
            {"paused", trans_.isPaused()}, {"waiting", static_cast<bool>(sentinel_)}};
}

} // namespace Script::Game::HUDParts
