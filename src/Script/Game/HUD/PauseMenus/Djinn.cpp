/*
 * Shows the player's djinns twice: as a stack of overlapping cards in a scroll view on the right,
 * and as portraits in a ring of six slots on the left. The `DjinnHandler` owns the real state (who
 * is active, in which slot, with which skill), so a tap or drop changes the handler first and the
 * views are then redrawn from it. `initialize` comes first; `show` then builds the cards, draws
 * the ring and attaches the touch handlers, which `hide` removes. Card indices count from 1, and
 * with `current` at the last card the stack is at rest.
 */
#include "Script/Game/HUD/PauseMenus/Djinn.h"

#include <algorithm>
#include <cmath>

#include "Script/Game/Field.h"
#include "Script/Game/Creatures/Players/DjinnHandler.h"
#include "Script/Game/HUD.h"
#include "Script/Game/HUD/PauseMenu.h"
#include "Script/Game/HUD/Screen.h"
#include "Script/Game/HUD/UIAtlas.h"
#include "Script/Globals.h"
#include "Script/Scene.h"
#include "Script/Tools/Utils.h"
#include "Text/Dictionary.h"
#include "Text/DjinnList.h"
#include "platform/Runtime.h"
#include "platform/ScrollView.h"
#include "platform/Transitions.h"

namespace Script::Game::HUDParts::PauseMenus {

using json = nlohmann::json;
namespace Utils = Tools::Utils;

namespace {
// Null while there is no field or player, so callers check the result. It is asked for anew in
// each method and not stored, as the player it belongs to can change.
Creatures::Players::DjinnHandler* handler() {
    auto* p = scene.Field ? scene.Field->Player.get() : nullptr;
    return p ? p->DjinnHandler.get() : nullptr;
}
std::string upper(std::string s) {
    // The cast matters: `toupper` is undefined for negative values, which a plain `char` can hold
    // for bytes above 127.
    for (auto& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}
const platform::Color PLAIN = platform::Color::hex(0xf2e6c9), MARKED = platform::Color::hex(0xffd75a);
} // namespace

// Offsets from the ring's centre: 0 to 2 run down the left side, 3 to 5 down the right. The index
// matches the one into `getActiveDjinns()`, while `swap` counts the same slots from 1.
const double Djinn::SLOT_PLACES[6][2] = {{-60, -60}, {-84, 0}, {-60, 60}, {60, -60}, {84, 0}, {60, 60}};

void Djinn::initialize() {
    const double w = Screen::width(), h = Screen::height();
    const double top = menu_.headerHeight(), viewH = h - top - menu_.footerHeight();
    // Centres the cards in the right half: on a screen 480 wide, a card 200 wide starts at 240 +
    // 20 = 260.
    scroll = platform::newScrollView(this, 0.5 * w + (0.5 * w - DjinnCard::WIDTH) / 2, top, DjinnCard::WIDTH, viewH);
    summonHUD = platform::newGroup(this);
    summonHUD->name = "summonHUD";
    const auto& sheet = *menu_.root().sheet;
    for (auto* f : {"z. summon djinn/lingkaran-besar", "z. summon djinn/lingkaran-kecil", "z. summon djinn/Attack-Button"})
        sheet.newImage(summonHUD.get(), f);
    for (auto& p : SLOT_PLACES) {
        auto s = sheet.newImage(summonHUD.get(), "z. summon djinn/Hotkeys");
        s->x = p[0];
        s->y = p[1];
        s->name = "ringSlot";
    }
    // Portraits get a group of their own above the ring's images, so `hideSummon` can empty it
    // without touching the ring.
    slotDjinn = platform::newGroup(summonHUD.get());
    summonHUD->x = 0.25 * w;
    summonHUD->y = 0.5 * h;
    summonHUD->xScale = summonHUD->yScale = 0.9;
    isVisible = false;
}

// The top edge of a card in the closed stack, where each card shows a fifth of its height: 0, 20
// and 40 for the first three cards of height 100.
double Djinn::restY(int index) const { return 0.2 * DjinnCard::HEIGHT * (index - 1); }

// Fills a card for `name`, which may differ from the djinn it showed before. Without a text row
// the id stands in for the title and the descriptions stay blank.
void Djinn::updateCard(DjinnCard& card, const std::string& name) {
    card.djinnName = name;
    card.name = "djinn-" + name;
    const auto* row = ::Text::DjinnList::instance().row(name);
    auto* dh = handler();
    card.title->text = row ? row->displayName : name;
    card.effect->text = row ? row->effectName + ": " + row->effectDesc : "";
    card.trait->text = row ? row->traitName + ": " + row->traitDesc : "";
    for (int s = 1; s <= 3; ++s) {
        Creatures::Players::DjinnHandler::LevelExp le;
        bool known = false;
        if (dh)
            if (auto got = dh->getLevelExpSkill(name, s)) {
                le = *got;
                known = true;
            }
        const int level = le.level;
        card.skillTexts[static_cast<size_t>(s - 1)]->text =
            (row ? row->skillsName[static_cast<size_t>(s - 1)] : "") + "  Lv." + std::to_string(level);
        auto& bar = card.bars[static_cast<size_t>(s - 1)];
        // With 50 of 200 the bar is a quarter full. An unknown level, or one with no `next`, gives
        // a full bar, and a `next` of 0 an empty one.
        const double share = !known || !le.next ? 1 : (*le.next > 0 ? std::clamp(le.exp / *le.next, 0.0, 1.0) : 0);
        // The scale never reaches zero; a bar with no experience is hidden by the next line
        // instead.
        bar->xScale = std::max(0.01, share);
        bar->isVisible = !(known && le.next && le.exp <= 0);
    }
    // Passes the handler's own state back, so this only refreshes the button and changes no djinn.
    setCardActive(card, dh && dh->isActive(name));
    changeSkill(card, dh ? dh->getSelectedSkill(name) : 1);
}

void Djinn::setCardActive(DjinnCard& card, bool on) {
    auto* dh = handler();
    // The handler is called only if its state differs, and it may refuse. The card then reads the
    // state back, so the label shows what really holds and not what was asked for.
    if (dh && dh->isActive(card.djinnName) != on && !dh->setActive(card.djinnName, on)) on = dh->isActive(card.djinnName);
    card.shownActive = dh ? dh->isActive(card.djinnName) : on;
    // The widest child apart from the label is taken as the button's width, so it has to be known
    // before the label is fitted.
    double button = 0;
    for (auto& c : card.activate->children())
        if (c->name != "label") button = std::max(button, c->width());
    for (auto& c : card.activate->children())
        if (c->name == "label") {
            // The cast relies on `update` giving the name "label" to a text only.
            auto& label = static_cast<platform::Text&>(*c);
            label.text = upper(Text::D().words(card.shownActive ? "deactivate" : "activate"));
            // A long word ("NONAKTIFKAN") keeps on its button.
            Utils::fitTextWidth(label, button - 8, 8, 5);
        }
    // ziv never leaves his slot from his card.
    card.activate->isVisible = card.djinnName != "ziv";
}

void Djinn::changeSkill(DjinnCard& card, int skill) {
    // In a tutorial the skill can change only during the step about skills; otherwise the call
    // ends before the marks or the handler are touched.
    if (menu_.isTutorial) {
        if (!menu_.isDjinnSkillTutorial) return;
        Utils::checkSignal("djinn-train");
    }
    // Out-of-range numbers go to the nearest skill, 0 to 1 and 7 to 3, which also keeps the array
    // indices below valid.
    skill = std::clamp(skill, 1, 3);
    for (int s = 1; s <= 3; ++s) {
        card.skillTexts[static_cast<size_t>(s - 1)]->fill = s == skill ? MARKED : PLAIN;
        card.radios[static_cast<size_t>(s - 1)]->fill = s == skill ? MARKED : platform::Color::rgb(0.3, 0.25, 0.2);
    }
    card.currentSkill = skill;
    if (auto* dh = handler()) dh->setSelectedSkill(card.djinnName, skill);
}

void Djinn::update() {
    auto* dh = handler();
    std::vector<std::string> names;
    if (dh)
        for (auto& [id, d] : dh->djinns) names.push_back(id); // a map: byte order already
    const auto& sheet = *menu_.root().sheet;
    const auto bold = Utils::getFontName("Humanist521BT-Bold"), roman = Utils::getFontName("Humanist521BT-Roman");
    // Cards are reused by position, not by djinn: the first card takes the first name, whatever it
    // showed before. New cards are built only when there are more names than cards.
    for (size_t i = 0; i < names.size(); ++i) {
        if (i >= djinns.size()) {
            auto c = std::make_shared<DjinnCard>();
            c->index = static_cast<int>(i) + 1;
            auto bg = menu_.root().sheet2->newImage(c.get(), "djinn-item");
            bg->xScale = DjinnCard::WIDTH / std::max(1.0, bg->width());
            bg->yScale = DjinnCard::HEIGHT / std::max(1.0, bg->height());
            auto back = platform::newRect(c.get(), 0, 0, DjinnCard::WIDTH, DjinnCard::HEIGHT);
            back->fill = platform::Color::rgb(0.16, 0.12, 0.09, 0.92);
            back->stroke = platform::Color::hex(0xb08a50);
            back->strokeWidth = 1;
            // Children are placed from the card's centre, so `l` is the left text margin and `t`
            // the top edge.
            const double l = -DjinnCard::WIDTH / 2 + 8, t = -DjinnCard::HEIGHT / 2;
            c->title = platform::newText(c.get(), "", l, t + 13, Utils::getFontName("HermeneusOne-Regular"), 13);
            c->title->anchorX = 0;
            // What lies below the title strip; a card under the next one shows only its strip.
            c->body = platform::newGroup(c.get());
            c->effect = platform::newText(c->body.get(), "", l, t + 34, roman, 8);
            c->trait = platform::newText(c->body.get(), "", l, t + 52, roman, 8);
            for (auto* tx : {c->title.get(), c->effect.get(), c->trait.get()}) tx->fill = PLAIN;
            for (auto* tx : {c->effect.get(), c->trait.get()}) {
                tx->anchorX = 0;
                tx->anchorY = 0;
                // The text wraps and grows downward from its top, so a long effect does not move
                // up into the title strip.
                tx->wrapWidth = DjinnCard::WIDTH - 16;
                tx->y -= 6;
            }
            auto train = platform::newText(c->body.get(), Text::D().words("djinn-train"), l, t + 72, bold, 8);
            train->anchorX = 0;
            train->fill = PLAIN;
            for (int s = 0; s < 3; ++s) {
                const double sy = t + 86 + s * 14;
                c->radios[static_cast<size_t>(s)] = platform::newRect(c->body.get(), l + 5, sy, 10, 10);
                c->radios[static_cast<size_t>(s)]->cornerRadius = 5;
                c->skillTexts[static_cast<size_t>(s)] = platform::newText(c->body.get(), "", l + 16, sy, bold, 8);
                c->skillTexts[static_cast<size_t>(s)]->anchorX = 0;
                auto barBg = sheet.newImage(c->body.get(), "djinn-bar");
                barBg->x = DjinnCard::WIDTH / 2 - 45;
                barBg->y = sy;
                c->bars[static_cast<size_t>(s)] = platform::newRect(c->body.get(), DjinnCard::WIDTH / 2 - 80, sy, 70, 4);
                // Anchored at its left end, so that `xScale` fills it from the left. It spans from
                // 80 to 10 units short of the right edge, whose middle is the 45 at which `barBg`
                // is centred.
                c->bars[static_cast<size_t>(s)]->anchorX = 0;
                c->bars[static_cast<size_t>(s)]->fill = platform::Color::hex(0xe8c030);
            }
            // The title strip's tap lies under the activate button, which stands in it.
            c->strip = platform::newRect(c.get(), 0, t + 0.115 * DjinnCard::HEIGHT, DjinnCard::WIDTH, 0.165 * DjinnCard::HEIGHT);
            c->strip->isVisible = false;
            c->strip->isHitTestable = true;
            c->activate = std::make_shared<PressButton>();
            c->insert(c->activate);
            c->activate->setLooks(sheet.newImage(c->activate.get(), "djinn-select"), nullptr);
            auto label = platform::newText(c->activate.get(), "", 0, 0, bold, 8);
            label->name = "label";
            c->activate->x = DjinnCard::WIDTH / 2 - 40;
            c->activate->y = t + 13;
            c->x = DjinnCard::WIDTH / 2;
            scroll->content->insert(c);
            djinns.push_back(c);
        }
        updateCard(*djinns[i], names[i]);
    }
    // Surplus cards go from the end, so the indices of the others stay gapless.
    while (djinns.size() > names.size()) {
        djinns.back()->removeSelf();
        djinns.pop_back();
    }
    // Opening the last card at scroll 0 and time 0 puts the stack at rest without a slide.
    // `showCard` marks it as opened, so the flag is cleared afterwards; otherwise `scheduleReset`
    // would take the resting stack for an open one.
    showCard(static_cast<int>(djinns.size()), 0, 0);
    openedStatus = false;
}

void Djinn::placeCards(double time) {
    const int n = static_cast<int>(djinns.size());
    for (int i = 1; i <= n; ++i) {
        auto& c = djinns[static_cast<size_t>(i - 1)];
        // Cards below the open one move down by the 0.8 it needs to show whole. With cards 100
        // high and the second open, the tops lie at 0, 20, 120 and 140. `y` is a centre, hence the
        // added half height.
        const double y = restY(i) + DjinnCard::HEIGHT / 2 + (current && i > current ? 0.8 * DjinnCard::HEIGHT : 0);
        // The open card and the last one lie whole in view; the others under the next card's strip.
        c->body->isVisible = i == current || i == n;
        if (time <= 0) c->y = y;
        else if (c->y != y) {
            platform::TransitionParams t;
            t.to = {{"y", y}};
            t.time = time;
            platform::transitions().to(c, t);
        }
    }
    scroll->scrollHeight = 0.2 * DjinnCard::HEIGHT * n + 0.8 * DjinnCard::HEIGHT + 4;
}

void Djinn::showCard(int index, std::optional<double> y, double time) {
    const int n = static_cast<int>(djinns.size());
    if (n == 0) return;
    // Tapping the open card closes it. The last card is excepted, as nothing covers it and it is
    // what the stack falls back to.
    if (index == current && index != n) {
        resetCard(index);
        return;
    }
    openedStatus = true;
    current = index;
    // Without a given `y`, the view scrolls until the card's own strip is at the top.
    scroll->scrollTo(y.value_or(restY(index)));
    // Any positive time gives the same slide of 130; zero or less places the cards at once.
    placeCards(time <= 0 ? 0 : 130);
}

void Djinn::resetCard(int, double duration) {
    // Closing means making the last card current, since no card lies below it to be pushed down.
    current = static_cast<int>(djinns.size());
    openedStatus = false;
    placeCards(duration);
}

std::optional<int> Djinn::findIndex(const std::string& n) const {
    for (auto& c : djinns)
        if (c->djinnName == n) return c->index;
    return std::nullopt;
}

void Djinn::clearImg() {
    for (auto& c : djinns)
        if (c->img) {
            c->img->removeSelf();
            c->img.reset();
        }
}

void Djinn::scheduleReset(double delay) {
    // At most one collapse waits at a time, and none is set for a stack at rest.
    if (!openedStatus || resetTimer) return;
    resetTimer = platform::timers().performWithDelay(
        delay,
        [this](const platform::TimerEvent&) {
            // Cleared first, so that a later drag can schedule a new collapse.
            resetTimer.reset();
            resetCard(openedIndex);
        },
        1, life_);
}

void Djinn::showSummon() {
    // The ring is drawn from scratch each time, so old portraits and unfinished drags have to go
    // first.
    hideSummon();
    summonHUD->isVisible = true;
    auto* dh = handler();
    if (!dh) return;
    const auto& portraits = *menu_.root().sheet;
    const auto& djinnSheet = UIAtlas::load("Image.HUD.djinn.djinn", "Image/HUD/djinn/djinn.png");
    const bool ja = Script::lang == "2";
    for (int i = 0; i < 6; ++i) {
        const std::string id = dh->getActiveDjinns()[static_cast<size_t>(i)];
        // An empty slot gets no portrait, and its entry in `portraits_` stays null, which
        // `portraitTouch` checks.
        if (id.empty()) continue;
        auto g = platform::newGroup(slotDjinn.get());
        g->name = "portrait-" + id;
        auto pic = djinnSheet->newImage(g.get(), "ava-" + id);
        // Slots on the right are mirrored.
        pic->xScale = (i >= 3 ? -0.9 : 0.9);
        pic->yScale = 0.9;
        auto label = platform::newGroup(g.get());
        label->y = 25;
        auto panel = portraits.newImage(label.get(), "panel-area-name");
        panel->alpha = ja ? 0.9 : 0.7;
        // Brings the plate to a fixed width: an image 95 wide is scaled by 0.8 to 76, or by 0.96
        // to 91.2 when `ja` is set.
        panel->xScale = (ja ? 1.2 * 76 : 76) / std::max(1.0, panel->width());
        const auto* row = ::Text::DjinnList::instance().row(id);
        const auto cost = dh->getSummonCost(id).value_or(0);
        auto t = platform::newText(label.get(), (row ? row->displayName : id) + " " + Text::shortestNumber(cost), -4, 0,
                                   Utils::getFontName("Humanist521BT-Bold"), 8);
        (void)t;
        auto soul = portraits.newImage(label.get(), "soul");
        soul->blendMode = platform::BlendMode::Add;
        soul->x = 30;
        soul->xScale = soul->yScale = 0.5;
        g->x = SLOT_PLACES[i][0];
        g->y = SLOT_PLACES[i][1];
        // Has to be the last child, because `portraitTouch` sets the focus on `children().back()`.
        auto hit = platform::newRect(g.get(), 0, 0, 40, 40);
        hit->isVisible = false;
        hit->isHitTestable = true;
        // Keeps the slot number and not the portrait, which would otherwise hold a share of itself
        // through its own handler.
        hit->onTouch = [this, i](platform::TouchEvent& e) {
            portraitTouch(i, e);
            return true;
        };
        portraits_[static_cast<size_t>(i)] = g;
    }
}

void Djinn::hideSummon() {
    slotDjinn->removeAll();
    for (auto& p : portraits_) p.reset();
    for (auto& d : drags_) {
        // A redraw can come while a finger still holds a portrait; its focus is released so that
        // the touch is not bound to a removed object.
        if (d.id) platform::runtime().setFocus(nullptr, *d.id);
        d = {};
    }
    summonHUD->isVisible = false;
}

// Follows one finger per slot from press to release. The release is a tap that opens the card, a
// drop on the cards that deactivates, a drop on another slot that swaps, or else a slide back.
void Djinn::portraitTouch(int slot, platform::TouchEvent& e) {
    if (menu_.isTutorial) return;
    auto& d = drags_[static_cast<size_t>(slot)];
    auto g = portraits_[static_cast<size_t>(slot)];
    if (!g) return;
    if (e.phase == "began") {
        platform::runtime().setFocus(g->children().back(), e.id);
        d = {e.id, e.x, e.y, false};
        return;
    }
    if (!d.id || *d.id != e.id) return;
    if (e.phase == "moved") {
        // Up to 10 units of movement on either axis still count as a resting finger, so a shaky
        // tap does not move the portrait.
        if (!d.moving && (std::abs(e.x - d.x0) > 10 || std::abs(e.y - d.y0) > 10)) {
            d.moving = true;
            g->toFront();
        }
        if (d.moving) {
            // The ring is shifted and scaled by 0.9, so the screen position has to be converted
            // before it is used as an offset.
            auto local = slotDjinn->contentToLocal(e.x, e.y);
            g->x = local.x;
            g->y = local.y;
        }
        return;
    }
    platform::runtime().setFocus(nullptr, e.id);
    d.id.reset();
    auto* dh = handler();
    const std::string id = dh ? dh->getActiveDjinns()[static_cast<size_t>(slot)] : "";
    auto back = [g, slot] {
        platform::TransitionParams t;
        t.to = {{"x", SLOT_PLACES[slot][0]}, {"y", SLOT_PLACES[slot][1]}};
        t.time = 200;
        t.easing = "outQuad";
        platform::transitions().to(g, t);
    };
    if (e.phase == "cancelled" || !dh) return back();
    // Compares the release with the press, so a portrait dragged out and brought back also counts
    // as a tap.
    if (std::abs(e.x - d.x0) < 10 && std::abs(e.y - d.y0) < 10) {
        if (auto k = findIndex(id)) {
            openedIndex = *k;
            showCard(*k);
        }
        return back();
    }
    // The right half holds the cards. "ziv" cannot be dropped there; he goes on to the slot test
    // and slides back if he hits none.
    if (e.x > Screen::width() / 2 && id != "ziv") {
        dh->setActive(id, false);
        // Both views are rebuilt, so the dragged portrait is gone and needs no slide back.
        showSummon();
        update();
        return;
    }
    auto local = summonHUD->contentToLocal(e.x, e.y);
    for (int j = 0; j < 6; ++j) {
        if (j == slot) continue;
        // A drop hits within 16 units on both axes: (70, -50) is 10 off each way from (60, -60)
        // and lands in slot 3. The places are far enough apart that no two can match.
        if (std::abs(local.x - SLOT_PLACES[j][0]) <= 0.4 * 40 && std::abs(local.y - SLOT_PLACES[j][1]) <= 0.4 * 40) {
            // The handler counts slots from 1, so a drag from 0 to 3 becomes `swap(1, 4)`. The
            // target may be empty, as it is not tested here.
            dh->swap(slot + 1, j + 1);
            showSummon();
            return;
        }
    }
    back();
}

void Djinn::show() {
    // Comes first, because the loop below attaches handlers to the cards it creates.
    update();
    isVisible = true;
    showSummon();
    menu_.root().send("updatePlayerHUD", {{"notifications", {{"djinn", false}}}});
    for (auto& c : djinns) {
        // A raw pointer, as the handlers belong to the card's own children and a shared one would
        // keep the card alive for good.
        auto* card = c.get();
        c->activate->onRelease = [this, card] {
            if (menu_.isTutorial) {
                if (!menu_.isSelectionDjinn) return;
                Utils::checkSignal("djinn-activate");
            }
            setCardActive(*card, !card->shownActive);
            // The ring follows the active djinns, so it is redrawn after the switch.
            showSummon();
        };
        c->activate->listen(true);
        // Each strip has its own touch id, shared between copies of the handler.
        auto focus = std::make_shared<std::optional<int>>();
        c->strip->onTouch = [this, card, focus](platform::TouchEvent& e) {
            if (e.phase == "began") {
                // A new touch calls off a waiting collapse, so the cards do not move under the
                // finger.
                if (resetTimer) platform::timers().cancel(resetTimer), resetTimer.reset();
                platform::runtime().setFocus(card->strip, e.id);
                *focus = e.id;
            } else if (*focus && **focus == e.id && e.phase == "moved" &&
                       (std::abs(e.x - e.xStart) >= 3 || std::abs(e.y - e.yStart) >= 3)) {
                // After 3 units the touch is a scroll: the strip lets go, the scroll view takes
                // the finger over, and an open card closes 150 later.
                focus->reset();
                scroll->takeFocus(e);
                scheduleReset(150);
            } else if (*focus && **focus == e.id && (e.phase == "ended" || e.phase == "cancelled")) {
                platform::runtime().setFocus(nullptr, e.id);
                focus->reset();
                if (e.phase != "ended") return true;
                if (menu_.isTutorial) {
                    // In a tutorial only the first card opens, and only during its step.
                    if (!menu_.isActivateTutorial || card->index != 1) return true;
                    Utils::checkSignal("move-to-ziv");
                }
                openedIndex = card->index;
                showCard(card->index);
            }
            return true;
        };
        for (int s = 0; s < 3; ++s) {
            // The radio owns its handler: a raw pointer, not a share of itself (a cycle that never frees).
            auto* r = c->radios[static_cast<size_t>(s)].get();
            r->onTouch = [this, card, s, r](platform::TouchEvent& e) {
                // No focus is set, so what counts is that the finger lifts over the radio.
                if (e.phase == "ended" && r->contentBounds().contains({e.x, e.y})) {
                    menu_.playSound("button-click");
                    changeSkill(*card, s + 1);
                }
                return true;
            };
        }
    }
    for (int i = 1; i < static_cast<int>(djinns.size()); ++i) resetCard(i, 0);
    scroll->scrollTo(0);
}

void Djinn::hide() {
    isVisible = false;
    hideSummon();
    // A collapse still waiting would fire on a hidden page.
    if (resetTimer) platform::timers().cancel(resetTimer);
    resetTimer.reset();
    for (auto& c : djinns) {
        // `show` attaches all of these again, so a hidden page keeps none of them.
        c->activate->listen(false);
        c->strip->onTouch = nullptr;
        for (auto& r : c->radios) r->onTouch = nullptr;
    }
}

json Djinn::probe() const {
    json cards = json::array();
    for (auto& c : djinns)
        cards.push_back({{"name", c->djinnName}, {"active", c->shownActive}, {"currentSkill", c->currentSkill}, {"y", c->y}});
    json ring = json::array();
    if (auto* dh = handler())
        for (auto& id : dh->getActiveDjinns()) ring.push_back(id);
    return {{"visible", isVisible}, {"cards", cards}, {"ring", ring}, {"current", current}, {"resetPending", resetTimer != nullptr}};
}

} // namespace Script::Game::HUDParts::PauseMenus
