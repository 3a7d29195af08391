// The final boss's ultimate: the arena darkens, the boss becomes a giant snake
// sweeping it row by row from just outside its ends; a touch seizes the hero,
// who is hidden, held and squeezed until the hold runs out or the hero breaks
// free, then released with three lasting afflictions.
#include <cmath>

#include "Script/Game/Creatures/Component/Stats.h"
#include "Script/Game/Creatures/Component/Status.h"
#include "Script/Game/Creatures/Enemies/final-boss/SpecialState.h"
#include "Script/Game/Fields/World.h"
#include "Script/Scene.h"

namespace Script::Game::Creatures::Enemies::final_boss {

namespace {
using Component::StatId;
// Milliseconds: the snake waits FIRST_PASS before its first row, then crosses a row in SLIDE and
// rests for REST, so rows start 1100 ms apart. With six rows, an untouched sweep calls comeBack()
// 1000 + 6 * 1100 = 7600 ms after "ultimate-snake" is set up.
constexpr double FIRST_PASS = 1000, SLIDE = 800, REST = 300;
constexpr double FLASH = 200, FLASH_FADE = 300;
constexpr double AFFLICTION = 10000;
// Longer than ULTIMATE_DURATION (5200); the hold itself is ended by its timer or by squeeze()
// finding the status gone.
constexpr double HOLD_STATUS = 100000;
} // namespace

// Steps the ultimate along by sequence: "ultimate-start" hides the boss and darkens the arena,
// "ultimate-snake" sweeps it, and a touch leads through "ultimate-attack" and "ultimate-hold" to
// "ultimate-finish". A sweep without a touch skips those last three, and both ways end in
// comeBack().
void SpecialState::ultimateEvent(Enemy& enemy, const platform::SpriteEvent& ev) {
    const std::string& seq = ev.sequence;
    const bool began = ev.phase == "began", ended = ev.phase == "ended";
    if (seq == "ultimate-start") {
        if (began) {
            ultimate_ = true;
            vanish(enemy);
            enemy.statusReset(false);
            fade(shadowTransition_, shade_.shadow, 0, 1000);
            fade(darknessTransition_, darkness_, 1, 1000);
        }
        // The test is "past frame 9" with dark_ as a latch, so the arena is hidden once even
        // though later frames pass the same test.
        if (ev.frame > 9 && !dark_) {
            showArena(false);
            dark_ = true;
        }
        if (ended) {
            // Placed and timed before the snake shows: its first frame already looks for the hero.
            enemy.group->xScale = enemy.group->yScale = 2;
            enemy.statusReset(false);
            const long r = roll(1, 100);
            const double w = halfWidth(enemy);
            // One roll picks both the direction and the side, a quarter each: 1-25 top left, 26-50
            // top right, 51-75 bottom left, 76-100 bottom right. Type 1 works downwards, type 2
            // upwards.
            ultimateType_ = r <= 50 ? 1 : 2;
            // One row outside the valid span, because handleUltimate() steps before it slides: 350
            // - 70 = 280 makes the first row 350, and 700 + 70 = 770 makes it 700.
            const double y = r <= 50 ? VALID_TOP - ROW_STEP : VALID_BOTTOM + ROW_STEP;
            const bool left = r <= 25 || (r > 50 && r <= 75);
            enemy.setPosition(left ? MAP_LEFT - w : MAP_RIGHT + w, y);
            shadowTransition_.reset();
            darknessTransition_.reset();
            startUltimateCooldown(enemy);
            ultimateTimer_ = clock_.after(FIRST_PASS, [this, e = &enemy] { handleUltimate(*e); });
            enemy.setState("ultimate-snake");
        }
    } else if (seq == "ultimate-snake") {
        // Tested on each sprite event of the snake. seize() changes the sequence, so later events
        // no longer reach this branch.
        Creature* p = enemy.world.player();
        if (p && touches(enemy, *p)) seize(enemy, *p);
    } else if (seq == "ultimate-attack" && ended) {
        enemy.setState("ultimate-hold");
        if (cover_) cover_->alpha = 0;
        // It can be struck while it holds the hero.
        enemy.stats->extendedStats[StatId::Eva] = initialEvasion_;
        // seize() used these two handles for the flash. Its timer must be gone before the handle
        // is reused, since its callback resets ultimateTimer_ and would drop the timer of the
        // hold.
        OwnClock::cancel(ultimateTransition_);
        OwnClock::cancel(ultimateTimer_);
        // The hold lasts 5200 ms and squeezes come every 500 ms, so a hero who never breaks free
        // is squeezed ten times, the last at 5000 ms.
        ultimateTimer_ = clock_.after(ULTIMATE_DURATION, [this, e = &enemy] { release(*e); });
        squeeze(enemy);
    } else if (seq == "ultimate-finish" && ended) {
        // The hero is freed first and the afflictions are laid on afterwards.
        comeBack(enemy);
        if (Creature* p = enemy.world.player()) {
            p->setStatus("cursed", {{"duration", AFFLICTION}});
            p->setStatus("poisoned", {{"duration", AFFLICTION}});
            p->setStatus("bleeded", {{"duration", AFFLICTION}, {"incrementLevel", 10}});
        }
    }
}

// Runs once per row and rearms itself. Type 1 takes rows 350, 420, 490, 560, 630 and 700; the next
// step, 770, lies beyond VALID_BOTTOM and ends the sweep. Type 2 takes the same rows in reverse
// and ends at 280.
void SpecialState::handleUltimate(Enemy& enemy) {
    ultimateTimer_.reset();
    const double next = enemy.getY() + (ultimateType_ == 1 ? ROW_STEP : -ROW_STEP);
    const bool over = ultimateType_ == 1 ? next > VALID_BOTTOM : next < VALID_TOP;
    if (!over) {
        ++tally_.passes;
        enemy.setPosition(enemy.getX(), next);
        const double w = halfWidth(enemy);
        double to = MAP_LEFT - w;
        enemy.persistHeading = false;
        // Each slide stops outside the opposite end, so the side it stands on gives the next
        // direction and the rows alternate. Going right it calls headingLeft(); for isHeadingLeft,
        // touches() uses the half right of x, which is then the leading one.
        if (enemy.getX() < MAP_LEFT) {
            to = MAP_RIGHT + w;
            enemy.headingLeft();
        } else {
            enemy.headingRight();
        }
        platform::TransitionParams slide;
        slide.to = {{"x", to}};
        slide.time = SLIDE;
        OwnClock::cancel(ultimateTransition_);
        ultimateTransition_ = clock_.to(enemy.group, slide);
    }
    enemy.world.playSound("final-boss-sneak");
    if (!over) ultimateTimer_ = clock_.after(SLIDE + REST, [this, e = &enemy] { handleUltimate(*e); });
    else comeBack(enemy);
}

// Box test in world units. The hero counts as a square as wide as the sprite, centred on its
// position. The boss counts at full height but only for the half on one side of x: a sprite 100
// wide with group scale 2 reaches from x to x + 100, or from x - 100 to x.
bool SpecialState::touches(const Enemy& enemy, const Creature& player) const {
    if (!enemy.sprite || !player.sprite) return false;
    const double pw = player.sprite->width() * std::abs(player.sprite->xScale);
    const double pl = player.getX() - pw / 2, pr = player.getX() + pw / 2;
    const double pt = player.getY() - pw / 2, pb = player.getY() + pw / 2;
    const double sh = enemy.sprite->height() * std::abs(enemy.sprite->yScale) * std::abs(enemy.group->yScale);
    const double sw = enemy.sprite->width() * std::abs(enemy.sprite->xScale) * std::abs(enemy.group->xScale);
    const double x = enemy.getX(), y = enemy.getY();
    const double ht = y - sh / 2, hb = y + sh / 2;
    const double hl = enemy.isHeadingLeft ? x : x - sw / 2, hr = enemy.isHeadingLeft ? x + sw / 2 : x;
    // Edges that meet count as a touch.
    return !(hb < pt || pb < ht || pr < hl || hr < pl);
}

void SpecialState::seize(Enemy& enemy, Creature& player) {
    ++tally_.seized;
    // Both must stop before the boss is placed on the hero, or the slide would carry it away and
    // the next row would begin during the hold.
    OwnClock::cancel(ultimateTimer_);
    OwnClock::cancel(ultimateTransition_);
    enemy.world.playSound("final-boss-ulti");
    enemy.setState("ultimate-attack");
    enemy.setPosition(player.getX(), player.getY());
    enemy.group->xScale = enemy.group->yScale = 1;
    player.setStatus("constricted", {{"duration", HOLD_STATUS}});
    player.stopMove();
    player.group->isVisible = false;
    if (!cover_) return;
    cover_->alpha = 1;
    // The cover stays opaque for 200 ms, then fades over 300 ms. The sweep's handles are free by
    // now and are used again here.
    ultimateTimer_ = clock_.after(FLASH, [this] {
        ultimateTimer_.reset();
        fade(ultimateTransition_, cover_, 0, FLASH_FADE);
    });
}

// A chain of single timers, each arming the next. It stops by calling release() when the hero is
// gone or no longer "constricted", which is how breaking free ends the hold early.
void SpecialState::squeeze(Enemy& enemy) {
    constrictTimer_ = clock_.after(ULTIMATE_DELAY, [this, e = &enemy] {
        constrictTimer_.reset();
        Creature* p = e->world.player();
        if (!p || !p->status || !p->status->is("constricted")) return release(*e);
        ++tally_.squeezes;
        const double s = static_cast<double>(roll(50, 100));
        p->getHit(p->stats->damageBy(s, false, 1));
        // The boss is both source and target, since the hero's group is hidden during the hold.
        scene.dispatchEvent("displaySpark", {{"source", e->id}, {"target", e->id}});
        squeeze(*e);
    });
}

// Reached from the hold's timer or from squeeze(). Cancelling both timers keeps the other route
// from releasing a second time.
void SpecialState::release(Enemy& enemy) {
    ++tally_.releases;
    enemy.setState("ultimate-finish");
    // Set again even if the hero has just broken free, so the hero stays constricted while
    // "ultimate-finish" plays; comeBack() then frees the hero.
    if (Creature* p = enemy.world.player()) p->setStatus("constricted", {{"duration", HOLD_STATUS}});
    enemy.stats->extendedStats[StatId::Eva] = 9999;
    OwnClock::cancel(constrictTimer_);
    OwnClock::cancel(ultimateTimer_);
}

// Stands 200 to the right of the hero, or 200 to the left when that passes VALID_RIGHT: a hero at
// 2300 would give 2500, so the boss goes to 2100. At 2200 the result is exactly 2400 and the right
// side is kept. Without a hero the boss stays where it is.
void SpecialState::reappear(Enemy& enemy) {
    Creature* p = enemy.world.player();
    if (!p) return;
    const double y = std::clamp(p->getY(), VALID_TOP, VALID_BOTTOM);
    double x = p->getX() + 200;
    enemy.persistHeading = false;
    if (x > VALID_RIGHT) {
        x = p->getX() - 200;
        enemy.headingRight();
    } else {
        enemy.headingLeft();
    }
    enemy.setPosition(x, y);
}

// Shared end of a missed sweep and of a finished hold. It also restores the group scale, which is
// still 2 when the snake touched nobody.
void SpecialState::comeBack(Enemy& enemy) {
    reappear(enemy);
    enemy.statusReset(false);
    enemy.setState("clone-finish");
    enemy.group->xScale = enemy.group->yScale = 1;
    startCloneCooldown();
    freePlayer(enemy);
    fade(shadowTransition_, shade_.shadow, 1, 400);
    fade(darknessTransition_, darkness_, 0, 400);
}

} // namespace Script::Game::Creatures::Enemies::final_boss
