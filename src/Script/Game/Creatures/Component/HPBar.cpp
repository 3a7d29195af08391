/*
 * Draws the bar over a creature: a frame, a fill scaled to the remaining HP, and rows for name and
 * level. Every update goes through show, which fades the bar in and, unless it is pinned, starts a
 * timer that hides it again. Fades and the timer share cancelFades, so a new request replaces the
 * one before it. After remove the group is null, and the calls that would change the bar return
 * early.
 */
#include "Script/Game/Creatures/Component/HPBar.h"

#include "Script/Game/Creature.h"
#include "Script/Globals.h"
#include "Script/Tools/CustomText.h"
#include "Script/Tools/Utils.h"
#include "Text/Dictionary.h"

namespace Script::Game::Creatures::Component {

namespace {
constexpr double PIECE_W = 2, PIECE_H = 5;
const char* JP_FONT = "HermeneusOne-Bold";
} // namespace

std::shared_ptr<platform::Image> HPBar::piece(platform::Group& parent, const std::string& file, double x, double xScale) {
    auto img = platform::newImage(&parent, "Image/HUD/enemy-bar/" + category_ + file, PIECE_W, PIECE_H);
    img->standInKind = "hud";
    img->label = " ";
    img->x = x;
    img->xScale = xScale;
    return img;
}

// The width given is half of the bar: a middle piece 2 units wide scaled by w_ spans -w_ to w_,
// and the caps sit just outside it.
HPBar::HPBar(Creature& creature, double width, double height, bool isDungeonBoss)
    : world_(creature.world), w_(width), h_(height), isDungeonBoss_(isDungeonBoss), category_(isDungeonBoss ? "boss" : "enemy") {
    // Must be set before the first buildRow, which picks glyph images or text by it.
    glyphs_ = Script::lang != "2";
    group = platform::newGroup(creature.group.get());
    group->name = "hpbar";
    group->alpha = 0;
    const double frameY = -0.8 * h_;
    box = platform::newGroup(group.get());
    bar = platform::newGroup(group.get());
    name = platform::newGroup(group.get());
    level = platform::newGroup(group.get());
    box->y = bar->y = frameY;
    // Frame: caps at the ends of a middle piece centred on the creature.
    piece(*box, "-bar-corner.png", -w_ - 1, 1);
    piece(*box, "-bar.png", 0, w_);
    piece(*box, "-bar-corner.png", w_ + 1, -1);
    fillLeft_ = piece(*bar, "-fill-corner.png", -w_ - 1, 1);
    fillMiddle_ = piece(*bar, "-fill.png", 0, w_);
    fillRight_ = piece(*bar, "-fill-corner.png", w_ + 1, -1);
    // Without art the fill shows in the red of the enemy stand-ins.
    for (auto& p : {fillLeft_, fillMiddle_, fillRight_}) p->standInKind = "enemy";

    auto [displayName, bossName] = world_.enemyNames(creature.name);
    std::string shown = isDungeonBoss_ && !bossName.empty() ? bossName : displayName;
    buildRow(*name, shown);
    buildRow(*level, "Lv ");
    placeRows();
    // This needs the fill pieces and the level row to exist already. It also calls show, whose
    // fade and timer are undone by the next two lines.
    update(creature);
    group->alpha = 0; // building shows nothing yet
    cancelFades();
}

HPBar::~HPBar() { remove(); }

void HPBar::addGlyph(platform::Group& row, char c) {
    std::string key(1, c);
    auto frame = Script::Tools::atlasFrame(GLYPHS, key);
    // A character the atlas lacks is drawn as "?", and a blank of 6 by 14 stands in if that is
    // absent too. The label still keeps the real character, which spelled and rowEndsWith rely on.
    if (!frame) frame = Script::Tools::atlasFrame(GLYPHS, "?");
    double width = frame ? frame->width : 6, height = frame ? frame->height : 14;
    std::shared_ptr<platform::Image> img = frame ? platform::newImageRect(nullptr, GLYPH_IMAGE, *frame)
                                                 : platform::newImage(nullptr, "", width, height);
    img->setSize(width, height);
    img->anchorX = 0;
    img->anchorY = 1;
    img->label = key;
    img->standInKind = "hud";
    // Neighbouring glyphs overlap by one unit.
    img->x = row.numChildren() == 0 ? 0 : row.width() - 1;
    row.insert(img);
}

void HPBar::buildRow(platform::Group& row, const std::string& text) {
    row.removeAll();
    if (glyphs_) {
        for (char c : text) addGlyph(row, c);
        return;
    }
    // Japanese: text over four black copies, one unit off each way.
    const double off[5][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {0, 0}};
    // The uncoloured copy at offset 0 comes last, so it lies on top of the black ones.
    for (int i = 0; i < 5; ++i) {
        auto t = platform::newText(&row, text, off[i][0], off[i][1], JP_FONT, 10);
        t->anchorX = 0;
        t->anchorY = 1;
        if (i < 4) t->fill = {0, 0, 0, 1};
        // The copies of the level row are kept so that update can change their text without
        // building them again.
        if (&row == level.get()) levelTexts_[i] = t;
    }
}

void HPBar::placeRows() {
    const double left = -w_ - 2;
    // The rows grow upwards from the top edge of the frame. With h_ = 100 that edge is at -80 -
    // 2.5 = -82.5; a name 14 high puts the level row at -96.5.
    const double frameTop = -0.8 * h_ - PIECE_H / 2;
    name->x = level->x = left;
    name->y = frameTop;
    double nameH = name->numChildren() ? name->height() : 0;
    level->y = frameTop - nameH;
}

std::string HPBar::spelled(const platform::Group& row) {
    std::string s;
    for (auto& c : row.children()) {
        // Glyph rows are joined label by label, while a text row returns its first copy, since all
        // of them carry the same words.
        if (auto* img = dynamic_cast<platform::Image*>(c.get())) s += img->label;
        else if (auto* t = dynamic_cast<platform::Text*>(c.get())) return t->text;
    }
    return s;
}

namespace {
// Whether the glyphs of the row past its first `from` spell `text`.
bool rowEndsWith(const platform::Group& row, size_t from, const std::string& text) {
    const auto& children = row.children();
    if (children.size() != from + text.size()) return false;
    for (size_t i = 0; i < text.size(); ++i) {
        auto* img = dynamic_cast<const platform::Image*>(children[from + i].get());
        if (!img || img->label.size() != 1 || img->label[0] != text[i]) return false;
    }
    return true;
}
} // namespace

void HPBar::update(Creature& creature) {
    // Without stats this gives 0 of 1 HP, which hides the fill, at level 1.
    double hp = creature.stats ? creature.stats->getHP() : 0;
    double full = creature.stats ? creature.stats->getFullHP() : 1;
    int lv = creature.stats ? static_cast<int>(creature.stats->getBase(StatId::Level)) : 1;
    update(hp, full, lv);
}

void HPBar::update(double hp, double fullhp, int lv) {
    if (!group) return;
    show();
    // Half the width of the fill, and 0 when the full HP is not positive. With w_ = 20 and 30 of
    // 60 HP, s is 10: the middle piece is centred at -10, spans -20 to 0, and the right cap sits
    // at 1.
    double s = fullhp > 0 ? hp / fullhp * w_ : 0;
    if (s <= 0) {
        bar->isVisible = false;
    } else {
        bar->isVisible = true;
        fillMiddle_->xScale = s;
        fillMiddle_->x = -w_ + s; // starts right after the left cap
        // At s of 1 or less the right cap rests directly beside the left one instead of following
        // the middle piece.
        fillRight_->x = s > 1 ? -w_ + 2 * s + 1 : -w_ + 1;
    }
    if (glyphs_) {
        // Levels of 100 or more show every digit. A hit shows the bar again:
        // the digits are made again only when the level changed.
        const std::string digits = isDungeonBoss_ ? "??" : std::to_string(std::max(0, lv));
        // The glyphs are read only when the level differs from the one shown last (a crowd's hits).
        if (digits != levelShown_ && !rowEndsWith(*level, 3, digits)) {
            while (level->numChildren() > 3) level->remove(level->children().back().get());
            for (char c : digits) addGlyph(*level, c);
        }
        levelShown_ = digits;
    } else {
        for (auto& t : levelTexts_)
            if (t) t->text = "Lv " + std::to_string(lv);
    }
}

// Only the name row is rebuilt. The level row keeps the height it got at construction, even if the
// new name has another height.
void HPBar::changeNameInfo(const std::string& newName) {
    if (!group) return;
    double levelY = level->y;
    buildRow(*name, newName);
    level->y = levelY;
}

void HPBar::cancelFades() {
    if (trans) platform::transitions().cancel(trans);
    trans.reset();
    if (fadeTimer) platform::timers().cancel(fadeTimer);
    fadeTimer.reset();
}

void HPBar::show() {
    static const std::string summonTutorial = "ontutorial-summon"; // asked at every hit
    if (!group || world_.hud().tutorialState(summonTutorial)) return;
    // Has to come before the timer is made, because fadeTo cancels any pending one. Repeated hits
    // therefore restart the full shown time, and a pinned bar is left with no timer to hide it.
    fadeTo(1, FADE_IN_MS, "inExpo");
    if (pinned_) return;
    // Tied to the group, the timer goes with it, and remove() cancels it: the
    // callback holds no more than this, off the heap (every hit shows the bar).
    fadeTimer = platform::timers().performWithDelay(
        SHOWN_MS,
        [this](const platform::TimerEvent&) {
            // Dropped first, so that the cancelFades reached through hide does not cancel the
            // timer that is just firing.
            fadeTimer.reset();
            hide();
        },
        1, group);
}

void HPBar::pin() {
    // Set before show, which then skips the hiding timer; later updates leave the bar up as well,
    // until hide clears the pin.
    pinned_ = true;
    show();
}

void HPBar::setGuarded(bool guarded) {
    if (!group || guarded == this->guarded()) return;
    // The label is made the first time it is needed, then only shown or hidden. Dimming touches
    // the fill group alone, so the frame keeps its full strength.
    if (!guard_ && guarded) {
        guard_ = platform::newText(group.get(), ::Text::D().words("hpbar-guarded"), 0, -0.8 * h_ + PIECE_H / 2 + 7,
                                   Script::Tools::Utils::getFontName("Humanist521BT-Bold"), 9);
        guard_->name = "hpbarGuarded";
        guard_->fill = platform::Color{1, 0.96, 0.86, 1};
        guard_->stroke = platform::Color{0, 0, 0, 1};
        guard_->strokeWidth = 1;
    }
    if (guard_) guard_->isVisible = guarded;
    bar->alpha = guarded ? 0.35 : 1;
}

void HPBar::hide() {
    pinned_ = false;
    if (!group) return;
    fadeTo(0, FADE_OUT_MS, "outExpo");
}

void HPBar::fadeTo(double alpha, double ms, const char* easing) {
    // Leaves a single transition driving the alpha; two at once would pull it in different
    // directions.
    cancelFades();
    platform::TransitionParams p;
    p.to = {{"alpha", alpha}};
    p.time = ms;
    p.easing = easing;
    trans = platform::transitions().to(group, p);
}

void HPBar::pause() {
    if (trans) platform::transitions().pause(trans);
    if (fadeTimer) platform::timers().pause(fadeTimer);
}

void HPBar::resume() {
    if (trans) platform::transitions().resume(trans);
    if (fadeTimer) platform::timers().resume(fadeTimer);
}

// May be called more than once, as the destructor calls it again: cancelling does nothing without
// handles, and the group is taken off the display only while it is still held.
void HPBar::remove() {
    cancelFades();
    if (group) group->removeSelf();
    group.reset();
    box.reset();
    bar.reset();
    name.reset();
    level.reset();
    fillLeft_.reset();
    fillMiddle_.reset();
    fillRight_.reset();
    guard_.reset();
    for (auto& t : levelTexts_) t.reset();
}

} // namespace Script::Game::Creatures::Component
