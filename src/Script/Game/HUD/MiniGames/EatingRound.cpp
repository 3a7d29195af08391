// The contest's round: the opening countdown, the taps and the champion's
// turns, choking and drinking, time's up, the result and the replay.
#include <cmath>

#include "Script/Game/Field.h"
#include "Script/Game/Fields/MediaManager.h"
#include "Script/Game/HUD/MiniGame.h"
#include "Script/Game/HUD/MiniGames/EatingContest.h"
#include "Script/Game/HUD/MiniGames/EatingHUD.h"
#include "Script/Scene.h"
#include "platform/Random.h"
#include "platform/Runtime.h"

namespace Script::Game::HUDParts::MiniGames {

using json = nlohmann::json;
using namespace Eating;

// ---- the opening countdown

void EatingHUD::startOpeningCountDown() {
    phase = "countdown";
    stomachBar.counter = 0;
    showStomach();
    blackScreen_->isVisible = true;
    backdrop_->isVisible = true;
    backdrop_->alpha = 1;
    for (auto& [n, img] : countdown_) img->isVisible = false;
    youWin_->isVisible = youLose_->isVisible = false;
    rules_->isVisible = true;
    countdownShown_.clear();
    // Twelve beats of 200 ms make 2.4 s. As the timer's count goes from 1 to 12, c runs from 11
    // down to 0: 11 and 10 show "3", 9 and 8 "2", 7 and 6 "1", and 5 to 0 "CHOW-DOWN".
    after("openingCounting", 200, [this] {
        const int c = 12 - (timer("openingCounting") ? timer("openingCounting")->count : 12);
        sound("button-click");
        const std::string shown = countdownPicture(c);
        for (auto& [n, img] : countdown_) {
            img->isVisible = n == shown;
            img->alpha = c % 2 == 0 ? 1 : 0;
        }
        countdownShown_ = c % 2 == 0 ? shown : "";
        if (c > 0) return;
        for (auto& [n, img] : countdown_) img->isVisible = false;
        rules_->isVisible = false;
        countdownShown_.clear();
        backdrop_->isVisible = false;
        doneRest();
        startGame();
        sound("flash");
    }, 12);
}

// Starts the three clocks of a round, which repeat until timesUp or reset cancels them: the
// cooling, the champion's turns and the seconds. restart takes the touch handler away and it is
// put back here, so a replay's countdown ignores taps.
void EatingHUD::startGame() {
    phase = "round";
    isFinish = false;
    heatTo(0, 0);
    after("decreaseFullNess", STOMACH_TICK, [this] { decreaseFullness(); }, 0);
    after("opponentEat", CHAMPION_TURN, [this] { opponentEat(); }, 0);
    // The handler captures this; the weak pointer lets it notice that the HUD has gone, and a late
    // touch then does nothing.
    std::weak_ptr<int> alive = life();
    touchArea_->onTouch = [this, alive](platform::TouchEvent& e) {
        if (alive.lock()) onTouch(e);
        return true;
    };
    secondsLeft = EATING_DURATION;
    timeText_->text = std::to_string(secondsLeft);
    after("decreaseTime", 1000, [this] { decreaseTime(); }, 0);
    champion().playSequence("eat");
    for (auto& s : {spectator.man1, spectator.man2, spectator.jameel, spectator.girl2}) {
        s->timeScale = 1;
        s->play();
    }
}

// ---- the player's taps

void EatingHUD::onTouch(platform::TouchEvent& e) {
    auto& rt = platform::runtime();
    if (e.phase == "began") {
        if (isFinish) return;
        // Focus ties the touch to the area until it ends, so the release comes here even if the
        // finger has slid off. The bounds check below then decides whether it counts as a tap.
        rt.setFocus(touchArea_, e.id);
        sound("item");
        if (stomachBar.isBlocked()) return;
        zared().playSequence(zared().body && zared().body->sequence() == "zared-eat" ? "eat-rest" : "eat");
        return;
    }
    if (e.phase != "ended" && e.phase != "cancelled") return;
    if (rt.focus(e.id) != touchArea_.get()) return;
    rt.setFocus(nullptr, e.id);
    if (e.phase != "ended" || !touchArea_->contentBounds().contains({e.x, e.y})) return;
    // Checked again at the release, because time may have run out since the press.
    if (isFinish || stomachBar.isBlocked()) return;
    eatOrExchange();
}

// A plate takes seven bites, its counter going from 1 to 8, and an eighth tap to swap it. The
// score grows at the swap, so a plate that is empty but not yet swapped when time runs out counts
// for nothing.
void EatingHUD::eatOrExchange() {
    if (zaredPlate.count.isEmpty()) {
        sound("equip");
        pushPile(false, zaredPlate.count.foodType);
        // The level is read before next.next shifts the queue; the other way round the first
        // waiting dish would be skipped.
        const int level = next.first();
        newFood(zaredPlate, level);
        slideDish(zaredPlate, level, false);
        next.next(draw());
        showNextArea();
        ++zaredScore;
        updateScores();
        return;
    }
    // A bite adds 5 per spice level. At level 3 that is 15, so seven quick bites pass 100 and
    // choke, while a whole level 1 plate adds 35. Slower taps leave decreaseFullness time to cool
    // the stomach.
    stomachBar.increase(5.0 * zaredPlate.count.foodType);
    zaredPlate.count.tap();
    for (size_t i = 0; i < zaredPlate.frames.size(); ++i)
        zaredPlate.frames[i]->isVisible = static_cast<int>(i) + 1 == zaredPlate.count.picture();
    showStomach();
    if (stomachBar.counter >= STOMACH_CAPACITY) choke();
}

// Blocks the player in three stages, each with its own flag: isChoke for 3 s, isDrinking while the
// ticks empty the stomach five times as fast, then isResting until shortly after the "drink-rest"
// animation. From 100 at a metabolism of 1, drinking takes 20 ticks, which is one second.
void EatingHUD::choke() {
    cancel("chokeFlash");
    cancel("drink");
    touchArea_->fill = platform::Color::rgb(1, 0, 0, 1);
    touchArea_->alpha = 1;
    after("chokeFlash", 100, [this] {
        touchArea_->fill = platform::Color::rgb(0, 0, 0, 1);
        touchArea_->alpha = 0.01;
    });
    explosion_->isVisible = true;
    if (explosion_->setSequence("explosion")) explosion_->play();
    after("explosion", 500, [this] { explosion_->isVisible = false; });
    stomachBar.isChoke = true;
    stomachBar.isDrinking = stomachBar.isResting = false;
    zared().playSequence("drink-start");
    after("drink", DRINK_DURATION, [this] {
        stomachBar.isChoke = false;
        stomachBar.isDrinking = true;
    });
}

void EatingHUD::decreaseFullness() {
    // tick is true once per drink, at the moment the stomach is empty. The end of "drink-rest" is
    // what later frees the player, in onZaredSprite.
    if (stomachBar.tick(metabolism)) zared().playSequence("drink-rest");
    showStomach();
}

void EatingHUD::showStomach() {
    const double f = stomachBar.counter / STOMACH_CAPACITY;
    zared().setSmokeAlpha(stomachBar.counter / 200);
    zared().setHeat(f);
}

// ---- the champion

void EatingHUD::opponentEat() {
    scene.log("timer opponentEat");
    const std::string playing = champion().body ? champion().body->sequence() : "";
    if (playing == "champion-drink" || playing == "champion-drink-twice" || playing == "champion-drink-end") return;
    Plate& plate = opponentPlate;
    // Swapping an empty plate uses up a whole turn. A full one goes 1, 3, 5, 7, 8 in four turns
    // and is swapped on the fifth, so it takes 2.5 s when heat doesn't stop him.
    if (plate.count.isEmpty()) {
        ++opponentScore;
        updateScores();
        pushPile(true, plate.count.foodType);
        const int level = next.first();
        slideDish(plate, level, true);
        newFood(plate, level);
        next.next(draw());
        showNextArea();
        sound("equip");
        return;
    }
    // At full heat he spends the turn resting and cools by 0.3. With a level 2 plate each eating
    // turn adds 0.16, so from 0.7 he is back at 1 after two of them.
    if (heatTarget >= 1) {
        champion().playSequence("eat-rest");
        heatTo(std::max(0.0, heatTarget - 0.3), 200);
        return;
    }
    champion().playSequence("eat");
    plate.count.tap();
    plate.count.tap();
    for (size_t i = 0; i < plate.frames.size(); ++i) plate.frames[i]->isVisible = static_cast<int>(i) + 1 == plate.count.picture();
    sound("item");
    // Finishing a level 3 plate makes him drink, which brings the heat down to 0. Any other eating
    // turn adds 0.08 per level, up to 1.
    if (plate.count.isEmpty() && plate.count.foodType == 3) {
        champion().playSequence("drink-twice");
        heatTo(0, 1000);
    } else {
        heatTo(std::min(1.0, heatTarget + 0.08 * plate.count.foodType), 200);
    }
}

// The target moves at once, the head's colour follows it over `ms`.
void EatingHUD::heatTo(double target, double ms) {
    heatTarget = target;
    champion().setSmokeAlpha(target / 2);
    cancel("championHotTransition");
    // Starting from the colour on show, not from the old target, keeps an interrupted fade from
    // jumping.
    const double from = heatShown;
    if (ms <= 0) {
        heatShown = target;
        champion().setHeat(heatShown);
        return;
    }
    // Steps last about 20 ms, so 200 ms gives 10 and 1000 ms gives 50. There is at least one, or a
    // time under 20 ms would divide by zero below.
    const int steps = std::max(1, static_cast<int>(ms / 20));
    after("championHotTransition", ms / steps, [this, from, target, steps] {
        const int k = timer("championHotTransition") ? timer("championHotTransition")->count : steps;
        heatShown = from + (target - from) * std::min(1.0, static_cast<double>(k) / steps);
        champion().setHeat(heatShown);
    }, steps);
}

// ---- time's up and the result

void EatingHUD::decreaseTime() {
    secondsLeft = std::max(0, secondsLeft - 1);
    timeText_->text = std::to_string(secondsLeft);
    if (secondsLeft == 0) timesUp();
}

void EatingHUD::timesUp() {
    cancel("decreaseFullNess");
    cancel("opponentEat");
    isFinish = true;
    cancel("decreaseTime");
    phase = "result";
    const bool won = zaredScore > opponentScore; // a tie is the champion's
    result = won ? "win" : "lose";
    zared().playSequence(won ? "win" : "lose");
    champion().playSequence(won ? "lose-start" : "win");
    zared().setSmokeAlpha(0);
    champion().setSmokeAlpha(0);
    // The winner's supporters cheer at triple speed, the loser's fall still.
    for (auto& s : {spectator.man1, spectator.man2, spectator.jameel, spectator.girl2}) {
        const bool forChampion = s == spectator.man1 || s == spectator.man2;
        // man1 and man2 back the champion, the others the player. After the player's win this test
        // picks the champion's pair, after his loss the player's own pair.
        if (forChampion == won) {
            s->pause();
            continue;
        }
        s->timeScale = 3;
        s->play();
    }
    after("result", won ? 1000 : 2000, [this, won] {
        if (scene.Field && scene.Field->MediaManager) scene.Field->MediaManager->fadeOutMusic();
        if (won) {
            sound("something-clear");
            sound("win-game");
        } else {
            sound("dungeon-fail");
        }
        showResult(won);
        if (won) scene.dispatchEvent("achievementEvent", {{"params", {{"achievementName", "MNG_2_MINIGAME_EAT"}}}});
    });
}

void EatingHUD::showResult(bool won) {
    blackScreen_->isVisible = true;
    backdrop_->isVisible = true;
    backdrop_->alpha = 0;
    platform::TransitionParams fade;
    fade.to = {{"alpha", 1}};
    fade.time = 200;
    platform::transitions().to(backdrop_, fade);
    auto& pic = won ? youWin_ : youLose_;
    pic->isVisible = true;
    platform::TransitionParams p;
    p.time = 500;
    if (won) {
        pic->rotation = -180;
        pic->xScale = pic->yScale = 5;
        p.to = {{"rotation", 0}, {"xScale", 1}, {"yScale", 1}};
    } else {
        pic->xScale = pic->yScale = 0.01;
        p.to = {{"xScale", 1}, {"yScale", 1}};
    }
    platform::transitions().to(pic, p);
}

// Called by the sprite handlers when the winner's "win-loop" ends. The phase check lets the first
// such end through and drops later ones. A loss leads to the play-again question; a win closes the
// minigame and starts the flashback event unless it has already been started.
void EatingHUD::finish() {
    if (phase != "result") return;
    phase = "finished";
    if (scene.Field && scene.Field->MediaManager) scene.Field->MediaManager->fadeInMusic(8000);
    group->isVisible = false;
    touchArea_->onTouch = nullptr;
    blackScreen_->isVisible = false;
    if (result != "win") {
        contest_.askToPlayAgain();
        return;
    }
    scene.dispatchEvent("displayHUD", {{"mode", scene.type == Fields::SceneKind::Places ? "places" : "default"}});
    if (contest_.MiniGame) contest_.MiniGame->hide();
    if (scene.Field && scene.Field->EventManager && !scene.Field->EventManager->hasStarted("Restaurant-Flashback"))
        scene.dispatchEvent("startEvent", {{"eventName", "Restaurant-Flashback"}});
}

// ---- the chains of animations

void EatingHUD::onZaredSprite(const platform::SpriteEvent& e) {
    // Cuts the prefix off by its length, so "zared-eat" gives "eat". The min is needed because
    // substr throws when the start lies past the end of a shorter name.
    const std::string s = e.sequence.substr(std::min(e.sequence.size(), std::string("zared-").size()));
    if (s == "lose" && e.phase == "next") {
        if (e.frame == 3) playFire();
        if (e.frame == 4) zared().head->isVisible = false;
        return;
    }
    if (e.phase != "ended") return;
    if (s == "eat" || s == "drink-end") zared().playSequence("eat-rest");
    else if (s == "drink-start") zared().playSequence("drink-take");
    else if (s == "drink-take") zared().playSequence("drink-loop");
    else if (s == "drink-twice") zared().playSequence("drink-end");
    else if (s == "drink-rest") {
        doneRest();
        zared().playSequence("eat-rest");
        after("rest", 200, [this] { stomachBar.isResting = false; });
    } else if (s == "lose-start") zared().playSequence("lose");
    else if (s == "lose") zared().body->isVisible = false;
    else if (s == "win") zared().playSequence("win-loop");
    else if (s == "win-loop" && result == "win") finish();
}

void EatingHUD::onChampionSprite(const platform::SpriteEvent& e) {
    if (e.phase != "ended") return;
    // These are the head's sequences, with a longer prefix than the body's: "champion-head-eat"
    // gives "eat", while "champion-eat" gives an empty string and matches nothing.
    const std::string s = e.sequence.substr(std::min(e.sequence.size(), std::string("champion-head-").size()));
    if (s == "eat" || s == "drink-end") champion().playSequence("eat-rest");
    else if (s == "drink-start") champion().playSequence("drink-take");
    else if (s == "drink-take") champion().playSequence("drink-loop");
    else if (s == "drink-twice") champion().playSequence("drink-end");
    else if (s == "lose-start") champion().playSequence("lose");
    else if (s == "win") champion().playSequence("win-loop");
    else if (s == "win-loop" && result == "lose") finish();
}

void EatingHUD::playFire() {
    fire_sprite_->isVisible = true;
    if (fire_sprite_->setSequence("fire")) fire_sprite_->play();
}

// Brightness up and back, twice, in steps of 50 ms.
void EatingHUD::doneRest() {
    auto flash = [this](bool on) {
        for (auto* s : {zared().body.get(), zared().head.get()}) {
            s->filter = on ? "brightness" : "";
            s->filterAmount = on ? EXPOSURE_LEVEL : 0;
        }
    };
    flash(true);
    // The flash is already on, so counts 1, 2 and 3 switch it off, on and off at 50, 100 and 150
    // ms. The odd last count leaves the filter cleared.
    after("flash", 50, [this, flash] { flash(timer("flash") && timer("flash")->count % 2 == 0); }, 3);
}

void EatingHUD::vibrate(double ms) {
    const double x0 = group->x, y0 = group->y;
    const int steps = static_cast<int>(ms / 10);
    // A repeat count of 0 would run until cancelled, as the clocks in startGame do, so times under
    // 10 ms are dropped.
    if (steps < 1) return;
    after("vibrate", 10, [this, x0, y0, steps] {
        if (timer("vibrate") && timer("vibrate")->count >= steps) {
            group->x = x0;
            group->y = y0;
            return;
        }
        const double a = static_cast<double>(platform::rng().random(1, 360)) * M_PI / 180;
        group->x = x0 + 10 * std::cos(a);
        group->y = y0 + 10 * std::sin(a);
    }, steps);
}

// ---- the two answers of the play-again question, and the replay

void EatingHUD::clearEatingContest() {
    removeListeners();
    scene.dispatchEvent("displayHUD", {{"mode", scene.type == Fields::SceneKind::Places ? "places" : "default"}});
    if (contest_.MiniGame) contest_.MiniGame->hide();
}

void EatingHUD::resumeEatingContest() {
    restart();
    group->isVisible = true;
}

void EatingHUD::restart() {
    touchArea_->onTouch = nullptr;
    // reset has to come first, because it cancels every timer and would stop the new countdown
    // too.
    reset();
    startOpeningCountDown();
    group->isVisible = true;
}

void EatingHUD::reset() {
    // Left running, a timer of the old round would reach into the new one: "drink", for one, would
    // set isDrinking on a player who has only just started.
    for (auto& [name, t] : timers_) platform::timers().cancel(t);
    timers_.clear();
    champion().setHeat(0);
    heatTarget = heatShown = 0;
    stomachBar.counter = 0;
    stomachBar.clearFlags();
    newFood(opponentPlate, 1);
    newFood(zaredPlate, 1);
    for (auto& pile : piles_) {
        for (auto& p : pile) p.group->removeSelf();
        pile.clear();
    }
    for (auto& s : {spectator.man1, spectator.man2, spectator.jameel, spectator.girl2}) {
        s->timeScale = 1;
        s->pause();
    }
    for (Eater* e : {&zared(), &champion()}) {
        e->playSequence("idle");
        e->setSmokeAlpha(0);
    }
    fire_sprite_->isVisible = false;
    explosion_->isVisible = false;
    zaredScore = opponentScore = 0;
    secondsLeft = EATING_DURATION;
    timeText_->text = std::to_string(secondsLeft);
    result.clear();
    isFinish = false;
    updateScores();
}

} // namespace Script::Game::HUDParts::MiniGames
