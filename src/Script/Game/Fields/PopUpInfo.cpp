/*
 * Shows short-lived hit numbers and status words over the fight, and reuses their display objects.
 * A record is turned into a kind and a place, then shown at once if the frame has room, or queued
 * for a repeating timer. Showing takes a pop-up from its kind's idle pool, or makes one, and
 * starts its tweens; the last tween calls dispose, which hides the pop-up and hands it back
 * through onDispose. made_ owns the pop-ups, while infos (the live ones) and idle_ hold bare
 * pointers into it. Pausing stops the tweens, the timer and the listening together.
 */
#include "Script/Game/Fields/PopUpInfo.h"

#include <algorithm>
#include <cmath>

#include "platform/Clock.h"
#include "platform/Log.h"
#include "Script/Game/Creature.h"
#include "Script/Game/Fields/World.h"
#include "Script/Game/HUD/UIAtlas.h"
#include "Script/Scene.h"
#include "Script/Tools/OutlinedText.h"
#include "Script/Tools/Utils.h"
#include "Text/Dictionary.h"

namespace Script::Game::Fields {

namespace PopUpInfos {

namespace {
using platform::tween;
using platform::tweenParams;
using P = platform::DisplayProperty;
// A battle shows hundreds of numbers a second: their easings are named once.
const platform::Easing kRiseEasing{"outQuad"}, kFallEasing{"inQuad"}, kFadeEasing{"inExpo"};

// A kind not named here falls back to the plain damage sheet.
std::string sheetOf(const std::string& kind) {
    if (kind == "critical-damage") return "critical-damage-num";
    if (kind == "hitted" || kind == "critical-hitted") return "hitted-num";
    return "damage-num";
}
} // namespace

// show only adds to transitions, and the list is emptied here, so a pop-up taken from the pool
// starts with none left from its last use.
void DefaultInfo::cancelAll() {
    for (auto& t : transitions)
        if (t) platform::transitions().cancel(t);
    transitions.clear();
}

// The subclasses call this last: onDispose puts the pop-up back in its pool, so it must already be
// hidden and reset.
void DefaultInfo::dispose() {
    if (onDispose) onDispose(*this);
}

// Ends the pop-up for good by giving up its display group, where dispose only readies it for
// another show. It does not call onDispose.
void DefaultInfo::remove() {
    cancelAll();
    if (info) info->removeSelf();
    info.reset();
}

void DefaultInfo::pause() {
    for (auto& t : transitions)
        if (t) platform::transitions().pause(t);
}

void DefaultInfo::resume() {
    for (auto& t : transitions)
        if (t) platform::transitions().resume(t);
}

std::shared_ptr<const HUDParts::UIAtlas> HitInfo::sheetOf(const std::string& kind) {
    const std::string sheet = PopUpInfos::sheetOf(kind);
    return HUDParts::UIAtlas::load("Image.HUD.custom-number." + sheet, "Image/HUD/custom-number/" + sheet + ".png");
}

HitInfo::HitInfo(const std::string& kind, const HUDParts::UIAtlas& atlas, double w) : DefaultInfo(kind), digitWidth(w) {
    info = platform::newGroup(nullptr);
    info->name = "hit-info";
    // One sprite per place, each showing its digit's one-frame sequence of the sheet.
    for (int i = 1; i <= MAX_DIGIT; ++i) {
        auto d = atlas.newSprite(info.get(), "0");
        // With w = 21 the digits stand 16.8 apart: place 7 at 0, place 6 at -16.8, place 1 at
        // -100.8.
        d->x = (i - 7) * 0.8 * w;
        d->isVisible = false;
        // A bare pointer for prefetch; digits keeps the sprite alive.
        digitAt_[static_cast<size_t>(i - 1)] = d.get();
        digits.push_back(d);
    }
    info->isVisible = false;
    info->alpha = 0;
    info->xScale = info->yScale = 2;
}

// The group starts at scale 2, so these end values make the number shrink while it rises.
double HitInfo::endScale() const {
    if (type == "critical-damage") return 1.4;
    if (type == "critical-hitted") return 1.6;
    return 1.2;
}

std::string HitInfo::shownDigits() const {
    std::string s;
    // Leading zeros are hidden, so a shown 305 reads back as "305".
    for (auto& d : digits)
        if (d->isVisible) s += d->label;
    return s;
}

// These are hints and change no result. showNow calls this just before show, and again on the
// pop-up next in line.
void HitInfo::prefetch() const {
    // The lines of each digit that a show reads or writes: its visibility, filter,
    // label, and the sprite's sequence and frame.
    for (const auto* d : digitAt_) {
        __builtin_prefetch(&d->isVisible, 1);
        __builtin_prefetch(&d->filter, 1);
        __builtin_prefetch(&d->filterAmount, 1);
        __builtin_prefetch(&d->label, 1);
        __builtin_prefetch(&d->sheet());
        __builtin_prefetch(&d->onSprite + 1);
    }
    if (!info) return;
    __builtin_prefetch(&info->x, 1);
    __builtin_prefetch(&info->isVisible, 1);
}

void HitInfo::show(const PopUpPlace& at) {
    // Fractions are cut and negative values become 0: 12.9 shows 12 and -5 shows 0.
    const double point = std::max(0.0, std::floor(at.point)), x = at.x, y = at.y, b = at.heading;
    startX = x;
    startY = y;
    heading_ = b;
    // The last eight digits are kept, so 123456789 shows 23456789.
    const long long value = static_cast<long long>(std::fmod(point, 1e8));
    bool seen = false;
    const bool contrast = filtersDigits();
    long long d = 100'000'000; // the place of the digit below
    for (int i = 1; i <= MAX_DIGIT; ++i) {
        d /= 10;
        // For 305 the leading places give 0, then d = 100 gives 305 % 1000 / 100 = 3, d = 10 gives
        // 0 and d = 1 gives 5.
        const int digit = static_cast<int>((value % (10 * d)) / d);
        // Once a digit other than 0 has come up, later zeros are shown too. The last place always
        // counts, so a value of 0 shows one "0".
        seen = seen || digit != 0 || i == MAX_DIGIT;
        const auto at = static_cast<size_t>(i - 1);
        auto& img = digits[at];
        const char c = static_cast<char>('0' + digit);
        img->label.assign(1, c);
        // A digit never plays: one showing this sequence already stands where setSequence would put it.
        if (seen) {
            // Only this pop-up sets its digits' sequences, so the one it set last is known.
            const bool same = sequenceShown_[at] == c || img->sequence() == img->label;
            if (!same || img->isPlaying() || img->frameIndex() != 1) img->setSequence(img->label);
            // If the sprite did not take the sequence, '\0' is remembered, so the next show does
            // not take the digit for already set.
            sequenceShown_[at] = same || img->sequence() == img->label ? c : '\0';
        }
        img->isVisible = seen;
        const std::string_view filter = contrast ? "contrast" : "";
        if (img->filter != filter) img->filter = filter;
        // Set on each show, because tweens of an earlier show may have moved the amount.
        img->filterAmount = contrast ? 1.5 : 0;
    }
    info->x = x;
    info->y = y;
    info->alpha = 1;
    info->xScale = info->yScale = 2;
    info->isVisible = true;
    const double s = endScale();
    if (type == "critical-damage")
        for (auto& d : digits) {
            // Brightness replaces the filter set in the loop above. Its amount climbs to 1.2
            // within the rise and returns to 0 early in the fall.
            d->filter = "brightness";
            transitions.push_back(tween(d, {{P::FilterAmount, 1.2}}, 0.8 * TIME_A));
        }
    // The rise, the swell and the drift share their time: one transition moves
    // them, the drift by an easing of its own. The fall reads where the pop-up
    // started from the pop-up itself: a callback holding no more than this is
    // kept in place, not on the heap.
    auto rise = tweenParams({{P::Y, y - GRID}, {P::XScale, s}, {P::YScale, s}}, TIME_A, 0, kRiseEasing, [this](platform::DisplayObject*) {
        if (type == "critical-damage")
            for (auto& d : digits) transitions.push_back(tween(d, {{P::FilterAmount, 0}}, 0.4 * TIME_B));
        // The rise ended one GRID above the start, so the fall covers three GRID down to two below
        // it. Its end is the end of the show, hence the dispose.
        auto fall = tweenParams({{P::Y, *startY + 2 * GRID}}, TIME_B, 0, kFallEasing, [this](platform::DisplayObject*) { dispose(); });
        fall.alongside = {{P::X, *startX + 2 * GRID * heading_}};
        transitions.push_back(platform::transitions().to(info, std::move(fall)));
    });
    rise.alongside = {{P::X, x + 0.5 * GRID * b}};
    transitions.push_back(platform::transitions().to(info, std::move(rise)));
    // The fade lasts the whole rise and 0.6 of the fall, so the number has vanished before dispose
    // hides it.
    transitions.push_back(tween(info, {{P::Alpha, 0}}, TIME_A + 0.6 * TIME_B, 1, kFadeEasing));
}

void HitInfo::dispose() {
    // The tweens go first, so none can write to the group after it is reset.
    cancelAll();
    if (info) {
        info->alpha = 0;
        info->xScale = info->yScale = 2;
        info->isVisible = false;
    }
    // The others' show left their digits plain.
    if (filtersDigits())
        for (auto& d : digits) {
            d->filter.clear();
            d->filterAmount = 0;
        }
    DefaultInfo::dispose();
}

StatusInfo::StatusInfo(const std::string& kind) : DefaultInfo(kind) {
    info = platform::newGroup(nullptr);
    info->name = "status-info";
    // The word is the dictionary's ("miss"), pale lettering outlined dark over the fight.
    Tools::newOutlinedText(info.get(), ::Text::D().words(kind), Tools::Utils::getFontName("Humanist521BT-Bold"), 14,
                           platform::Color::hex(0xd8e8ff), platform::Color::hex(0x0d0d1a));
    info->isVisible = false;
    info->alpha = 0;
}

void StatusInfo::show(const PopUpPlace& at) {
    const double x = at.x, y = at.y;
    info->x = x;
    info->y = y - 50;
    info->alpha = 1;
    info->xScale = info->yScale = 1;
    info->isVisible = true;
    // The word starts 50 above the point and rises 20 more in 500 ms, then fades in 250 ms. The
    // fade is started by the end of the rise, and its own end disposes of the pop-up.
    transitions.push_back(tween(info, {{P::Y, y - 70}, {P::XScale, 1.1}, {P::YScale, 1.1}}, 500, 0, {},
                                [this](platform::DisplayObject*) {
                                    transitions.push_back(tween(info, {{P::Alpha, 0}}, 250, 0, {},
                                                                [this](platform::DisplayObject*) { dispose(); }));
                                }));
}

void StatusInfo::dispose() {
    cancelAll();
    if (info) {
        info->alpha = 0;
        info->xScale = info->yScale = 1;
        info->isVisible = false;
    }
    DefaultInfo::dispose();
}

} // namespace PopUpInfos

using PopUpInfos::DefaultInfo;

PopUpInfo::PopUpInfo(World& world) : world_(world) { listen(); }

PopUpInfo::~PopUpInfo() {
    // Listening stops first, so no record can ask for a pop-up while they are being removed.
    unlisten();
    removeAll();
}

PopUpPlace PopUpInfo::placeOf(const PopUpRecord& asked) {
    PopUpPlace at;
    at.point = asked.point.value_or(0);
    at.x = asked.x.value_or(0);
    at.y = asked.y.value_or(0);
    // A creature's number pops from the middle of its body and drifts to its back.
    const Creature* target = asked.targetCreature;
    // A creature given directly wins over an id. If neither leads to one, the asked x and y stand,
    // with 0 for a missing value.
    if (!target && asked.target) target = Creature::byId(*asked.target);
    if (target) {
        at.x = target->getX();
        // Half the scaled height is taken off: a height of 80 at yScale -0.5 lifts the point by
        // 20. abs keeps a flipped sprite from pushing it down.
        at.y = target->getY() - (target->sprite ? target->sprite->height() * std::abs(target->sprite->yScale) / 2 : 0);
        at.heading = target->isHeadingLeft ? -1 : 1;
    }
    return at;
}

void PopUpInfo::listen() {
    // A listener_ of 0 means not listening. The test makes a repeated call harmless, so resume can
    // call this whether or not pause came before.
    if (!listener_)
        listener_ = scene.addRecordListener<PopUpRecord>(
            PopUpRecord::kEvent, [this](nlohmann::json& e) { displayPopUpInfo(e); },
            [this](const PopUpRecord& asked) { displayPopUpInfo(asked); });
}

void PopUpInfo::unlisten() {
    if (listener_) scene.removeEventListener(PopUpRecord::kEvent, listener_);
    listener_ = 0;
}

// The index found here is the one that idle_, sheets_ and a pop-up's pool field share.
std::optional<size_t> PopUpInfo::kindAt(std::string_view kind) {
    for (size_t i = 0; i < kKindCount; ++i)
        if (kKinds[i] == kind) return i;
    return std::nullopt;
}

DefaultInfo* PopUpInfo::get(size_t kind) {
    auto& pool = idle_[kind];
    if (pool.empty()) {
        const std::string named(kKinds[kind]);
        std::unique_ptr<DefaultInfo> made;
        if (named == "miss") {
            made = std::make_unique<PopUpInfos::StatusInfo>(named);
        } else {
            // The sheet must be read before the next line dereferences it.
            readSheet(kind);
            made = std::make_unique<PopUpInfos::HitInfo>(named, *sheets_[kind], 21);
        }
        // onDispose finds the way back to the right pool by this index.
        made->pool = kind;
        made->onDispose = [this](DefaultInfo& d) {
            // The oldest end first: found near the front, not by a walk of every live one.
            if (auto it = std::find(infos.begin(), infos.end(), &d); it != infos.end()) infos.erase(it);
            idle_[d.pool].push_back(&d);
        };
        world_.somethingAdded("infos", made->info);
        // Growing made_ moves the unique_ptrs but not the pop-ups, so bare pointers handed out
        // earlier stay valid.
        made_.push_back(std::move(made));
        pool.push_back(made_.back().get());
    }
    // Taken from the front and returned to the back, so the one idle longest is used next.
    auto* p = pool.front();
    pool.pop_front();
    return p;
}

void PopUpInfo::displayPopUpInfo(const nlohmann::json& e) { displayPopUpInfo(PopUpRecord::fromJson(e)); }

void PopUpInfo::displayPopUpInfo(const PopUpRecord& asked) {
    const std::string_view kind = asked.type;
    const auto at = kindAt(kind);
    if (!at) {
        const std::string named(kind);
        // The key holds the kind, so an unknown kind that comes with every hit is logged once.
        platform::log().once(platform::LogLevel::Warning, "popup:" + named, "PopUpInfo: no pop-up of kind \"" + named + "\"");
        return;
    }
    // While others wait, a new pop-up joins the queue even if the frame has room, so it cannot
    // overtake them.
    if (waiting_.empty() && roomThisFrame(*at)) {
        showNow(*at, placeOf(asked));
        return;
    }
    // The place is worked out now, not when shown, so the queue keeps no pointer to a creature
    // that may be gone by then.
    waiting_.push_back({*at, placeOf(asked)});
    if (!showsWaiting_) {
        // The timer repeats until showWaiting finds the queue empty and cancels it.
        showsWaiting_ = platform::timers().performWithDelay(1, [this](const platform::TimerEvent&) { showWaiting(); }, 0);
        if (isPaused) platform::timers().pause(showsWaiting_);
    }
}

bool PopUpInfo::roomThisFrame(size_t kind) {
    const int64_t frame = platform::frameClock().frame();
    if (frame != frame_) {
        frame_ = frame;
        shownInFrame_ = madeInFrame_ = 0;
    }
    // Making a pop-up costs more than reusing one and has its own limit: when that is used up, a
    // kind with an idle pop-up still passes, while one with an empty pool waits.
    return shownInFrame_ < kShownAFrame && (!idle_[kind].empty() || madeInFrame_ < kMadeAFrame);
}

void PopUpInfo::showNow(size_t kind, const PopUpPlace& at) {
    ++shownInFrame_;
    // Must come before get, which may take the last idle pop-up and leave the pool empty without
    // making anything.
    if (idle_[kind].empty()) ++madeInFrame_;
    auto* p = get(kind);
    p->prefetch();
    // Entered among the live ones before show, so that dispose finds it there.
    infos.push_back(p);
    p->show(at);
    // The next of its kind is most often shown by the next hit.
    if (const auto& pool = idle_[kind]; !pool.empty()) pool.front()->prefetch();
}

void PopUpInfo::showWaiting() {
    // Stops at the first one without room, even if a later kind could be shown, to keep the order
    // asked.
    while (!waiting_.empty() && roomThisFrame(waiting_.front().kind)) {
        // Copied, because pop_front destroys the entry.
        const Waiting w = waiting_.front();
        waiting_.pop_front();
        showNow(w.kind, w.at);
    }
    if (waiting_.empty() && showsWaiting_) {
        platform::timers().cancel(showsWaiting_);
        showsWaiting_.reset();
    }
}

void PopUpInfo::removeAll() {
    waiting_.clear();
    if (showsWaiting_) platform::timers().cancel(showsWaiting_);
    showsWaiting_.reset();
    // The pools and infos are emptied before made_ frees what they point to. Each remove cancels
    // its pop-up's tweens, so no callback reaches a freed one.
    for (auto& pool : idle_) pool.clear();
    infos.clear();
    for (auto& m : made_) m->remove();
    made_.clear();
}

void PopUpInfo::pause() {
    FieldManager::pause();
    for (auto* p : infos) p->pause();
    // Those asked before the pause show after it.
    if (showsWaiting_) platform::timers().pause(showsWaiting_);
    // Records sent during the pause are not heard and do not show later, unlike those already
    // queued.
    unlisten();
}

void PopUpInfo::resume() {
    FieldManager::resume();
    listen();
    for (auto* p : infos) p->resume();
    if (showsWaiting_) platform::timers().resume(showsWaiting_);
}

void PopUpInfo::readSheet(size_t kind) {
    // Read once per kind and then kept, so later calls cost only the test.
    if (!sheets_[kind]) sheets_[kind] = PopUpInfos::HitInfo::sheetOf(std::string(kKinds[kind]));
}

void PopUpInfo::readSheets() {
    // Reading the sheets ahead spares the first hit of each kind the load. "miss" is drawn as text
    // and has none.
    for (size_t k = 0; k < kKindCount; ++k)
        if (kKinds[k] != "miss") readSheet(k);
}

bool PopUpInfo::sheetRead(const std::string& kind) const {
    const auto at = kindAt(kind);
    // False for an unknown kind, and for "miss", whose sheet is never read.
    return at && sheets_[*at];
}

size_t PopUpInfo::idleCount(const std::string& kind) const {
    const auto at = kindAt(kind);
    return at ? idle_[*at].size() : 0;
}

nlohmann::json PopUpInfo::probe() const {
    nlohmann::json list = nlohmann::json::array();
    for (auto* p : infos) {
        nlohmann::json j{{"type", p->type}, {"x", p->info->x}, {"y", p->info->y}, {"alpha", p->info->alpha},
                         {"scale", p->info->xScale}};
        // Status words have no digits, so the field is present for numbers only.
        if (auto* h = dynamic_cast<PopUpInfos::HitInfo*>(p)) j["digits"] = h->shownDigits();
        list.push_back(j);
    }
    return list;
}

} // namespace Script::Game::Fields
