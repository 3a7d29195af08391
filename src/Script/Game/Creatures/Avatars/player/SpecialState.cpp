/*
 * Drives the companion's bob, its following and its scripted sequences. The bob is a tween on a
 * hidden rectangle whose y is added to the sprite's height. Following steers to a point beside the
 * parent and starts a delayed jump when the avatar lags too far. The longer sequences form a
 * chain: the end event of one sprite sequence sets the next state, while "waiting" keeps the
 * follow machine out of the way, and the end of "show" returns to idling. Tweens and the jump
 * timer share one clock, which pauses, resumes and is cancelled with the avatar.
 */
#include "Script/Game/Creatures/Avatars/player/SpecialState.h"

#include <cmath>

#include "platform/Physics.h"
#include "platform/Random.h"
#include "Script/Game/Creatures/Component/DisplayEffect.h"
#include "Script/Game/Fields/World.h"
#include "Script/Scene.h"

namespace Script::Game::Creatures::Avatars::player {

using Component::DisplayEffect;
using Component::EffectConfig;

// The rectangle has no parent and is not meant to be seen; it exists so that a tween has a y to
// animate.
SpecialState::SpecialState() {
    bob_ = platform::newRect(nullptr, 0, 0, 1, 1);
    bob_->alpha = 0;
    bob_->isVisible = false;
}

DefaultState::Machine::Options SpecialState::options() {
    Machine::Options o = DefaultState::options();
    // Leaving "follow" ends the wait for a jump back: a timer left running
    // would fire in the middle of a suction or a summon.
    o.callbacks["onleavefollow"] = [this](const Machine::Transition&) {
        cancelTeleport();
        return true;
    };
    return o;
}

double SpecialState::bobOffset() const { return bob_ ? bob_->y : 0; }

// ---- placement --------------------------------------------------------------------------

void SpecialState::resetAvatar(Avatar& avatar, const AvatarPlace& config) {
    Creature* parent = config.parent;
    Creature* keep = avatar.selectedTarget;
    // followOffset() reads selectedTarget, which still holds the previous parent while the avatar
    // is being reset, so the new one is lent for this call and the old one put back.
    avatar.selectedTarget = parent;
    const auto off = parent ? avatar.followOffset() : Steering::Vector(0, 0);
    avatar.selectedTarget = keep;
    double x = config.x + off.x, y = config.y + off.y;
    // Never inside a wall: stop where the first body lies between.
    auto hits = platform::physics().rayCast(config.x, config.y, x, y);
    for (auto& h : hits) {
        // The avatar's own bodies may lie on the ray and must not count as a wall.
        if (h.body && (h.body == avatar.shadowBody.get() || h.body == avatar.hitBody.get())) continue;
        // The ray starts at the parent's place, so a hit on the parent's own group is passed over
        // too; otherwise the avatar could stop right on the parent.
        if (parent && h.body && h.body->display() && h.body->display()->parent() && h.body->display() == parent->group.get())
            continue;
        x = h.position.x;
        y = h.position.y;
        break;
    }
    avatar.setPosition(x, y);
}

void SpecialState::placeBesidePlayer(Avatar& avatar) {
    if (Creature* p = avatar.selectedTarget) {
        const auto off = avatar.followOffset();
        avatar.setPosition(p->getX() + off.x, p->getY() + off.y);
        // The picture and the physics body are moved together, so neither is left at the old
        // place.
        if (avatar.shadowBody && !avatar.shadowBody->isRemoved()) avatar.shadowBody->setPosition(avatar.getX(), avatar.getY());
    }
}

void SpecialState::faceAsPlayer(Avatar& avatar) {
    Creature* p = avatar.selectedTarget;
    if (!p) return;
    if (p->isHeadingLeft) avatar.headingLeft();
    else avatar.headingRight();
}

StateConfig SpecialState::getSetStateConfig(Avatar& avatar, const StateConfig& config) {
    StateConfig c = config;
    // Filled in only when the caller gave no height, so a change of sequence does not make the
    // sprite jump out of its bob.
    if (!c.y && avatar.sprite) c.y = avatar.sprite->y;
    return c;
}

// ---- the bob ------------------------------------------------------------------------------

void SpecialState::show(Avatar& avatar, const AvatarPlace&) {
    avatar_ = &avatar;
    if (avatar.sprite) avatar.sprite->xScale = avatar.sprite->yScale = Creature::SPRITE_SCALE;
    bob_->y = 0;
    bobUp();
}

void SpecialState::bobUp() { bobTo(static_cast<double>(looks_.random(MIN_DELTA, MAX_DELTA)), true); }

// Starts a leg towards `target`; `thenDown` tells the sign of the leg after it. From 0 the first
// leg to 5 takes 5 * 50 = 250, then each full swing between 5 and -5 takes 10 * 50 = 500. Any
// running bob or glide is cancelled first, so two tweens never pull at once.
void SpecialState::bobTo(double target, bool thenDown) {
    cancelTweens();
    bobThenDown_ = thenDown;
    bobTween_ = clock_.tween(bob_, {{"y", target}}, bobTime(target), 0, "outQuad", [this](platform::DisplayObject*) {
        // Each leg runs the same transition again: the bob loops without the heap.
        const double next = (bobThenDown_ ? -1.0 : 1.0) * static_cast<double>(looks_.random(MIN_DELTA, MAX_DELTA));
        bobThenDown_ = !bobThenDown_;
        clock_.cancel(bladeTween_);
        clock_.again(bobTween_, next, bobTime(next));
    });
}

// Time grows with distance, so a long leg and a short one have the same average speed.
double SpecialState::bobTime(double target) const { return std::abs(bob_->y - target) * 50; }

void SpecialState::applyBob(Avatar& avatar) {
    // The height is worked out afresh from the sheet's offset, so repeated calls in one frame do
    // not add up: offset -40 with a bob of 3 gives -37 each time.
    if (avatar.sprite && avatar.sheet) avatar.sprite->y = avatar.sheet->offsetY(avatar.getState()) + bob_->y;
}

void SpecialState::cancelTweens() {
    clock_.cancel(bobTween_);
    clock_.cancel(bladeTween_);
}

void SpecialState::cancelTeleport() { clock_.cancel(teleportTimer_); }

void SpecialState::enterFrame(Avatar& avatar, const platform::FrameEvent&) {
    if (bobTween_) applyBob(avatar);
    // The glide to the blade moves the picture; the body goes with it.
    if (bladeTween_ && avatar.shadowBody && !avatar.shadowBody->isRemoved())
        avatar.shadowBody->setPosition(avatar.getX(), avatar.getY());
}

// ---- the follow machine ---------------------------------------------------------------------

void SpecialState::onidle(Avatar& avatar) {
    avatar.stopMove(true);
    faceAsPlayer(avatar);
    // Drops an effect left over from a suction or summon that was cut short.
    releaseSuckEffect(avatar);
}

void SpecialState::onfollow(Avatar& avatar) {
    const auto off = avatar.followOffset();
    // nearTarget() works from this stored offset, which is renewed on entering "follow", while
    // follow() asks for a fresh one each frame.
    followX = off.x;
    followY = off.y;
    avatar.stopMove(true);
    releaseSuckEffect(avatar);
}

void SpecialState::follow(Avatar& avatar) {
    Creature* p = avatar.selectedTarget;
    if (!p) return;
    const auto off = avatar.followOffset();
    avatar.setTarget(p->getX() + off.x, p->getY() + off.y);
    avatar.walk();
    const double dx = std::abs(avatar.getX() - p->getX()), dy = std::abs(avatar.getY() - p->getY());
    // The lag is measured to the parent itself and on each axis alone: dx 95 with dy 10 starts the
    // timer, and it is cancelled only when both are back at 90 or less. The handle test keeps
    // later frames from starting a second timer.
    if ((dx > AWAY_FROM_PLAYER || dy > AWAY_FROM_PLAYER) && !teleportTimer_) {
        Avatar* a = &avatar;
        teleportTimer_ = clock_.after(TELEPORT_DELAY, [this, a](const platform::TimerEvent&) {
            // Cleared before the jump, so the pending test reads false and a later lag can start a
            // new wait.
            teleportTimer_.reset();
            teleport(*a);
        });
    } else if (dx <= AWAY_FROM_PLAYER && dy <= AWAY_FROM_PLAYER && teleportTimer_) {
        cancelTeleport();
    }
}

// Only starts the jump. The end event of "hide-collision" moves the avatar beside the parent and
// plays "show", whose end lets the machine go back to "idle".
void SpecialState::teleport(Avatar& avatar) {
    avatar.fsm->changeAtNextFrame("waiting");
    avatar.setState("hide-collision");
    if (avatar.sprite) avatar.sprite->play();
}

// ---- the suck effect --------------------------------------------------------------------------

void SpecialState::releaseSuckEffect(Avatar& avatar) {
    if (!suckEffect) return;
    // `suckEffect` is emptied before the removal, so an event sent by the effect meanwhile finds
    // nothing to act on, and the local pointer keeps the effect alive until the call returns.
    auto e = std::move(suckEffect);
    suckEffect.reset();
    avatar.removeEffect(*e);
}

void SpecialState::endSuckEffect() {
    if (suckEffect) suckEffect->setState("end");
}

// The effect moves from "start" to "loop" by itself and stays there until endSuckEffect() sets
// "end"; the end of that sequence releases it.
void SpecialState::newSuckEffect(Avatar& avatar) {
    releaseSuckEffect(avatar);
    EffectConfig c;
    c.y = avatar.sprite ? avatar.sprite->y : 0;
    c.sequence = "start";
    c.blendMode = platform::BlendMode::Screen;
    Avatar* a = &avatar;
    c.listener = [this, a](const platform::SpriteEvent& e) {
        if (e.phase != "ended" || !suckEffect) return;
        if (e.sequence == "start") {
            suckEffect->setState("loop");
        } else if (e.sequence == "end") {
            releaseSuckEffect(*a);
        }
    };
    suckEffect = avatar.displayEffect("absorb-cast", c);
}

// ---- sprite events ------------------------------------------------------------------------------

void SpecialState::moveAfterCrawl(Avatar& avatar) {
    // Shifts the avatar 34 against its heading: from x 200 it goes to 234 when heading left and to
    // 166 when heading right.
    avatar.setPosition(avatar.getX() + (avatar.isHeadingLeft ? MOVE_AFTER_CRAWL : -MOVE_AFTER_CRAWL), avatar.getY());
    if (avatar.shadowBody && !avatar.shadowBody->isRemoved()) avatar.shadowBody->setPosition(avatar.getX(), avatar.getY());
}

void SpecialState::crawlToBlade(Avatar& avatar) {
    cancelTweens();
    faceAsPlayer(avatar);
    Creature* p = avatar.selectedTarget;
    if (!p) return;
    // The glide covers only 35 - 34 = 1 of the blade offset, since moveAfterCrawl() adds the other
    // 34 later. With the parent at x 200 facing left the glide ends at 201 and the shift brings it
    // to 235. This relies on faceAsPlayer() having matched the headings.
    const double step = BLADE_OFFSET_X - MOVE_AFTER_CRAWL;
    const double tx = p->isHeadingLeft ? p->getX() + step : p->getX() - step;
    // The sprite's own height is taken off so that the sprite, not the group, reaches the blade:
    // parent y 300 and sprite y -40 put the group at 294 and the sprite at 254, which is 300 - 46.
    const double ty = p->getY() + BLADE_OFFSET_Y - (avatar.sprite ? avatar.sprite->y : 0);
    bladeTween_ = clock_.tween(avatar.group, {{"x", tx}, {"y", ty}}, MOVE_WHEN_CRAWL);
}

void SpecialState::spriteEvent(Avatar& avatar, const platform::SpriteEvent& event) {
    avatar_ = &avatar;
    auto* s = avatar.sprite.get();
    if (!s) return;
    // The branches follow the avatar's state rather than the event's sequence name.
    const std::string seq = avatar.getState();
    const bool began = event.phase == "began", ended = event.phase == "ended";
    if (seq == "idle" || seq == "walk") {
        // One pass in four winks. Without a wink the frames run on from 7 to 8 and go from 11 back
        // to 1; with one, frame 8 leaps to 12.
        if (event.frame == 2) isWink = looks_.random(1, 100) <= 25;
        if (event.frame == 7 && !isWink) {
            s->setFrame(8);
            s->play();
        } else if (event.frame == 8 && isWink) {
            s->setFrame(12);
            s->play();
        } else if (event.frame == 11 && !isWink) {
            s->setFrame(1);
            s->play();
        }
        return;
    }
    applyBob(avatar);
    auto alphaBoth = [&](double a) {
        s->alpha = a;
        if (avatar.shadow) avatar.shadow->alpha = a;
    };
    if (seq == "crawl-soul" || seq == "crawl-summon") {
        if (began) crawlToBlade(avatar);
        if (ended) {
            cancelTweens();
            if (seq == "crawl-soul") {
                avatar.setState("start-sucking");
                s->play();
                // Notes that the shift after the crawl is already done, so "hide-soul" does not
                // make it a second time.
                isSuckStart = true;
                moveAfterCrawl(avatar);
            } else {
                avatar.setState("hide-summon");
                s->play();
            }
        }
    } else if (seq == "start-sucking") {
        if (began) {
            avatar.world.playSound("sucking");
            newSuckEffect(avatar);
        }
        if (ended) {
            avatar.setState("sucking");
            s->play();
        }
    } else if (seq == "sucking") {
        if (began)
            scene.dispatchEvent("startSuckOrbs", {{"targetX", avatar.getSuckX()}, {"targetY", avatar.getY() + s->y}});
        // One event in four dims the picture to between 0.6 and 0.8, for example 0.7 for a draw of
        // 0.5; the others show it in full.
        const double a = looks_.random(1, 100) <= 25 ? 0.6 + 0.2 * looks_.random() : 1;
        alphaBoth(a);
        // Tested on every sprite event of this state, so the stop can be sent more than once. This
        // branch sets no next state itself.
        if (avatar.world.battle().soulOrbsLeft() == 0) {
            scene.dispatchEvent("stopSuckOrbs");
            if (avatar.world.hud().tutorialState("ontutorial-orb")) avatar.world.hud().endTutorial("suck-orbs");
        }
    } else if (seq == "burping") {
        if (began) {
            endSuckEffect();
            // The flicker of "sucking" may have left the picture dimmed.
            alphaBoth(1);
        }
        if (event.frame == 5 && event.phase == "next") {
            EffectConfig c;
            c.x = s->x + BURPASH_OFFSET_X;
            c.y = s->y + BURPASH_OFFSET_Y;
            avatar.displayEffect("ziv-burpash", c);
        }
        if (ended) {
            avatar.setState("hide-soul");
            s->play();
        }
    } else if (seq == "hide-soul") {
        if (began) {
            endSuckEffect();
            cancelTweens();
            // A "hide-soul" reached without a finished "crawl-soul" has not been shifted yet, so
            // it is done here.
            if (!isSuckStart) moveAfterCrawl(avatar);
            isSuckStart = false;
        }
        if (ended) {
            avatar.setState("show");
            s->play();
        }
    } else if (seq == "hide-summon") {
        if (began) moveAfterCrawl(avatar);
        if (ended) {
            // The avatar stays unseen with its effect running until summonEnded() plays "show",
            // which restores the alpha.
            alphaBoth(0);
            newSuckEffect(avatar);
        }
    } else if (seq == "hide-collision") {
        if (ended) {
            placeBesidePlayer(avatar);
            bobUp();
            avatar.setState("show");
            s->play();
        }
    } else if (seq == "show") {
        alphaBoth(1);
        if (began) avatar.world.playSound("avatar-show");
        if (ended) {
            placeBesidePlayer(avatar);
            bobUp();
            // A state already lined up in nextState takes precedence over idling.
            if (!avatar.nextState) {
                avatar.setState("idle");
                s->play();
            }
            // Crawls and jumps left the machine in "waiting". During a scene it stays there until
            // setOnEvent(false) releases it.
            if (!avatar.isOnEvent) avatar.fsm->changeAtNextFrame("idle");
        }
    }
}

void SpecialState::remove() {
    // Done first: the pending callbacks hold raw pointers to this object and to the avatar.
    clock_.cancelAll();
    bobTween_.reset();
    bladeTween_.reset();
    teleportTimer_.reset();
    isWink = isSuckStart = false;
    suckEffect.reset();
    DefaultState::remove();
}

} // namespace Script::Game::Creatures::Avatars::player
