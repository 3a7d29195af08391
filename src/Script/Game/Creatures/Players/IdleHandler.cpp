/*
 * Control runs from a one-shot random wait to a scene check, then to a choice by heading that
 * installs a frame listener and sets the player's state. From there the sprite's own events drive
 * the idle: the listener jumps back to earlier frames, freezes a frame for a while or moves the
 * juggled weapon, and most idles finish by putting the player back in "stand". Stopping cancels
 * the pending work and gives the player a freshly created sprite listener. The timers and
 * listeners keep raw pointers to this handler and the player, so both must outlive them.
 */
#include "Script/Game/Creatures/Players/IdleHandler.h"

#include "platform/Random.h"
#include "Script/Game/Creatures/Component/DisplayEffect.h"
#include "Script/Game/Creatures/Player.h"
#include "Script/Game/Creatures/Players/SpriteHandler.h"

namespace Script::Game::Creatures::Players {

using platform::SpriteEvent;

// Cancels only what could still call back into this object; the player is not reachable here, so
// restoring his listener is left to stop().
IdleHandler::~IdleHandler() {
    if (idleTimer) platform::timers().cancel(idleTimer);
    if (timer) platform::timers().cancel(timer);
    if (transition) platform::transitions().cancel(transition);
}

void IdleHandler::start(Player& player) {
    // Clears an earlier wait or a running idle first, so repeated calls never leave two waits
    // pending.
    stop(player);
    long wait = platform::rng().random(WAIT_MIN, WAIT_MAX);
    Player* p = &player;
    idleTimer = platform::timers().performWithDelay(
        static_cast<double>(wait),
        [this, p](const platform::TimerEvent&) {
            // Dropped before begin() so that isWaiting() is already false when the idle starts.
            idleTimer.reset();
            begin(*p);
        },
        1, life_);
}

void IdleHandler::begin(Player& player) {
    // The wait is used up by now, so an event or another kind of scene means no idle until start()
    // is called again.
    if (player.isOnEvent) return;
    auto kind = player.world.sceneKind();
    if (kind == Fields::SceneKind::City) townIdle(player);
    else if (kind == Fields::SceneKind::Battle) battleIdle(player);
}

void IdleHandler::install(Player& player, std::function<void(const SpriteEvent&)> listener) {
    // Copied before the move below; in the other order current would be empty and isPlaying()
    // would report false.
    current = listener;
    player.spriteListener = std::move(listener);
}

// Freezes the sprite on its present frame for ms milliseconds. The handle sits in timer, which
// lets stop() and pause() reach the hold.
void IdleHandler::holdFor(Player& player, double ms) {
    if (!player.sprite) return;
    player.sprite->pause();
    Player* p = &player;
    timer = platform::timers().performWithDelay(
        ms,
        [this, p](const platform::TimerEvent&) {
            timer.reset();
            if (p->sprite) p->sprite->play();
        },
        1, life_);
}

void IdleHandler::townIdle(Player& player) {
    Player* p = &player;
    const std::string h = player.SpriteHandler->heading();
    // Loops back from `at` to `back` while holds are left, or for ever without a hold.
    auto loop = [this, p](int at, int back, bool counted) {
        return [this, p, at, back, counted](const SpriteEvent& e) {
            // With hold at 2, a counted loop(10, 8) jumps from frame 10 to 8 twice, bringing hold
            // to 0; the third arrival passes through and the sequence runs on to "ended".
            if (e.phase == "next" && e.frame == at && (!counted || (hold && *hold > 0))) {
                if (counted) --*hold;
                p->sprite->setFrame(back);
            } else if (e.phase == "ended") {
                restart(*p);
            }
        };
    };
    if (h == "up") {
        if (platform::rng().random(1, 100) <= 90) {
            hold = static_cast<int>(platform::rng().random(1, 6));
            // The listener goes in before setState, so an event raised during that call already
            // reaches it.
            install(player, loop(10, 8, true));
            player.setState("idle-dirty");
        } else {
            install(player, [this, p](const SpriteEvent& e) {
                if (e.phase == "next" && e.frame == 5) holdFor(*p, static_cast<double>(platform::rng().random(200, 400)));
                else if (e.phase == "ended") restart(*p);
            });
            player.setState("idle");
        }
    } else if (h == "upleft") {
        hold = static_cast<int>(platform::rng().random(1, 4));
        install(player, loop(10, 4, true));
        player.setState("idle");
    } else if (h == "left") {
        install(player, [this, p](const SpriteEvent& e) {
            if (e.phase == "next" && e.frame == 14) holdFor(*p, 800);
            else if (e.phase == "ended") restart(*p);
        });
        player.setState("idle");
    } else if (h == "downleft") {
        hold = static_cast<int>(platform::rng().random(1, 10));
        install(player, loop(10, 8, true));
        player.setState("idle");
    } else if (h == "down") {
        // Uncounted, so frames 5 to 8 repeat until stop() takes the listener away.
        install(player, loop(8, 5, false));
        player.setState("idle");
    }
}

void IdleHandler::moveWeapon(double x, double y, double ms, const char* easing) {
    if (!weapon || !weapon->group) return;
    // Two transitions on the same group would both write its position, so the earlier one gives
    // way.
    if (transition) platform::transitions().cancel(transition);
    platform::TransitionParams t;
    t.to = {{"x", x}, {"y", y}, {"alpha", 1}};
    t.time = ms;
    t.easing = easing;
    transition = platform::transitions().to(weapon->group, t);
}

void IdleHandler::battleIdle(Player& player) {
    Player* p = &player;
    const std::string h = player.SpriteHandler->heading();
    if (h == "upleft") {
        install(player, [this, p](const SpriteEvent& e) {
            if (e.phase == "began") {
                Component::EffectConfig c;
                c.x = 0;
                c.y = -90;
                // Created invisible; the first moveWeapon, at frame 3, fades it in while lifting
                // it from y -90 to -95.
                c.alpha = 0;
                weapon = p->displayEffect("juggle", c);
            } else if (e.frame == 3 && e.phase == "next") {
                moveWeapon(-3, -95, 50, "outQuad");
            } else if (e.frame == 5 && e.phase == "next") {
                moveWeapon(-12, -25, 405, "inExpo");
            } else if (e.frame == 6 && e.phase == "next") {
                // The 405 ms drop begun at frame 5 runs on while the sprite stands still here.
                holdFor(*p, 250);
            } else if (e.frame == 7 && e.phase == "next") {
                if (weapon) p->removeEffect(*weapon);
                weapon.reset();
            } else if (e.phase == "ended") {
                restart(*p);
            }
        });
        player.setState("idle");
    } else if (h == "left") {
        install(player, [this, p](const SpriteEvent& e) {
            if (e.phase == "ended") restart(*p);
        });
        player.setState("idle");
    } else if (h == "downleft") {
        install(player, [p](const SpriteEvent& e) {
            // Has no "ended" branch: frames 7 to 10 cycle until stop() is called.
            if (e.phase == "next" && e.frame == 10) p->sprite->setFrame(7);
        });
        player.setState("idle");
    }
}

void IdleHandler::restart(Player& player) { player.setState("stand"); }

void IdleHandler::stop(Player& player) {
    if (idleTimer) platform::timers().cancel(idleTimer);
    idleTimer.reset();
    if (timer) platform::timers().cancel(timer);
    timer.reset();
    if (weapon) {
        if (transition) platform::transitions().cancel(transition);
        player.removeEffect(*weapon);
        weapon.reset();
    }
    transition.reset();
    // True only while an idle owns the listener; stopping during the mere wait leaves the player's
    // listener alone.
    if (current) {
        current = nullptr;
        player.spriteListener = player.createSpriteListener();
        // A hold cancelled above can no longer wake the sprite, so it is set playing here unless
        // its sequence has already ended.
        if (player.sprite && !player.sprite->isPlaying() && !player.isSequenceEnded) player.sprite->play();
    }
    hold.reset();
}

// Suspends the wait, the frame hold and the weapon's move, but not the sprite's own playback.
void IdleHandler::pause() {
    if (idleTimer) platform::timers().pause(idleTimer);
    if (timer) platform::timers().pause(timer);
    if (transition) platform::transitions().pause(transition);
}

void IdleHandler::resume() {
    if (idleTimer) platform::timers().resume(idleTimer);
    if (timer) platform::timers().resume(timer);
    if (transition) platform::transitions().resume(transition);
}

} // namespace Script::Game::Creatures::Players
