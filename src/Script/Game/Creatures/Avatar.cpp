/*
 * Builds a companion creature from a dynamic shadow body and a kinematic hit body, and leaves most
 * decisions to a behaviour object and a state machine made from that object's options. The
 * constructor ends with the avatar parked, paused and hidden; show() wakes and places it, and
 * dispose() parks it again for later use. Each frame runs the machine, then the behaviour, then
 * the base creature, and sprite events also reach the behaviour first. remove() is final and drops
 * the machine before the behaviour, because the machine's callbacks point into the behaviour.
 */
#include "Script/Game/Creatures/Avatar.h"

#include <algorithm>

#include "platform/Log.h"
#include "Script/Game/Creatures/Avatars/DefaultState.h"
#include "Script/Game/Creatures/Component/DisplayEffect.h"
#include "Script/Game/Creatures/Players/SpriteHandler.h"
#include "Script/Game/Creatures/ReleaseBodies.h"
#include "Script/Game/Creatures/Player.h"
#include "Script/Game/Fields/World.h"

namespace Script::Game::Creatures {

AvatarAssets Avatar::getData(const std::string& name) {
    return {"Image/Avatar/" + name + "/" + name + "-avatar-shadow.png", "Image/Avatar/" + name + "/sprite.png",
            "Image.Avatar." + name + ".sprite", "Image.Avatar." + name + ".stats"};
}

Avatar::Avatar(const std::string& kind, Fields::World& w)
    : Creature(w, getData(kind).shadow, getData(kind).sprite, getData(kind).sheet, getData(kind).stats) {
    name = kind;
    // Both bodies keep the group index of their fixtures: the avatar never bumps the hero.
    if (auto b = world.battle().createBody(group, kind + "-avatar-shadow", "dynamic", 0)) {
        shadowBody = b;
        group->physicsBody = std::make_shared<Steering::PlatformBody>(b);
    }
    if (auto b = world.battle().createBody(body, kind + "-avatar-body", "kinematic", 0, shadowBody)) {
        hitBody = b;
        body->physicsBody = std::make_shared<Steering::PlatformBody>(b);
    }
    setType("avatar", "avatar");
    states = Avatars::DefaultState::make(kind);
    fsm = std::make_unique<Machine>(states->options());
    stats->reset();
    applyBoidVariables(stats->movementSpeed, stats->maxForce, shadowWidth, shadowHeight);
    radius = std::max(shadowWidth, shadowHeight) * 0.25;
    dispose();
}

Avatar::~Avatar() { remove(); }

void Avatar::show(const AvatarPlace& config) {
    // Parked avatars are paused: showing one takes up its sprite listener, timers and tweens.
    resume();
    reset(config);
    // Set only after reset(), so a behaviour that needs the new parent while placing the avatar
    // must take it from config.parent.
    selectedTarget = config.parent;
    states->show(*this, config);
}

void Avatar::reset(const AvatarPlace& config) {
    velocity.set(0, 0);
    if (shadowBody && !shadowBody->isRemoved()) shadowBody->setLinearVelocity(0, 0);
    // The flag keeps its value; the call is made to queue the machine state that goes with it and
    // to put the sprite back to "idle".
    setOnEvent(isOnEvent);
    states->resetAvatar(*this, config);
    // The effects are moved to a local first, so a dispose that reaches back into `effects` cannot
    // upset the loop.
    auto effs = std::move(effects);
    effects.clear();
    for (auto& [k, e] : effs) e->dispose();
    Creature::show({getX(), getY(), "idle"});
    if (sprite) sprite->play();
}

bool Avatar::walk() {
    const Steering::Vector f = moveToTarget();
    if (f.equals(Steering::Vector::ZERO())) return false;
    force.add(f);
    // Skipped when already walking, so the state is not set anew on every frame of a walk.
    if (!isState("walk")) Creature::setState("walk", states->getSetStateConfig(*this, {}));
    return true;
}

bool Avatar::setState(const std::string& state, const StateConfig& config) {
    return Creature::setState(state, states ? states->getSetStateConfig(*this, config) : config);
}

// The machine changes on the next frame while the sequence starts at once; "waiting" has no
// steering of its own, so the follow rules leave the crawl alone. Once remove() has dropped the
// machine this does nothing.
void Avatar::crawl(const std::string& sequence) {
    if (!fsm) return;
    fsm->changeAtNextFrame("waiting");
    playNow(sequence);
}

void Avatar::playNow(const std::string& sequence) {
    if (!fsm) return;
    setState(sequence);
    if (sprite) sprite->play();
}

void Avatar::summonEnded() {
    playNow("show");
    states->summonEnded(*this);
}

double Avatar::getSuckX() const { return getX(); }

// With y 300, no sheet and a bob of 5 this gives 300 - 41 + 5 = 264.
double Avatar::getSuckY() const { return getY() + (sheet ? sheet->offsetY("sucking") : -41) + bobOffset(); }

double Avatar::bobOffset() const { return states ? states->bobOffset() : 0; }

// A table entry of (40, -10) gives (40, -10) for a parent facing left and (-40, -10) for one
// facing right. A missing table or heading gives no offset, and without a parent the "left" entry
// is used unmirrored.
Steering::Vector Avatar::followOffset() const {
    const Creature* parent = selectedTarget;
    std::string heading = "left";
    if (auto* p = dynamic_cast<const Player*>(parent); p && p->SpriteHandler) heading = p->SpriteHandler->heading();
    const nlohmann::json& table = stats->other("position");
    double x = 0, y = 0;
    if (table.is_object())
        if (const auto at = table.find(heading); at != table.end() && at->is_object()) {
            x = at->value("x", 0.0);
            y = at->value("y", 0.0);
        }
    const bool left = parent ? parent->isHeadingLeft : true;
    return {left ? x : -x, y};
}

void Avatar::spriteEvent(const platform::SpriteEvent& event) {
    if (states) states->spriteEvent(*this, event);
    // Tested after the behaviour has run, since its handling of the event may have led to
    // remove().
    if (!removedAvatar_) Creature::spriteEvent(event);
}

void Avatar::setColorOverlay(double r, double g, double b, double a) {
    if (states) states->setColorOverlay(*this, r, g, b, a);
    Creature::setColorOverlay(r, g, b, a);
}

void Avatar::enterFrame(const platform::FrameEvent& event) {
    // The removed flag also guards the unchecked `fsm` and `states` below, which are null after
    // remove().
    if (removedAvatar_ || !group->isVisible) return;
    fsm->enterFrame(this, event);
    states->enterFrame(*this, event);
    Creature::enterFrame(event.time);
}

void Avatar::pause() {
    if (states) states->pause();
    if (sprite) sprite->onSprite = nullptr;
    Creature::pause();
}

void Avatar::resume() {
    if (states) states->resume();
    if (sprite) sprite->onSprite = spriteListener;
    Creature::resume();
}

void Avatar::dispose() {
    pause();
    group->isVisible = false;
    Creature::dispose();
}

void Avatar::remove() {
    if (removedAvatar_) return;
    removedAvatar_ = true;
    pause();
    if (states) states->remove();
    fsm.reset();
    releaseBodies(*this, shadowBody, hitBody);
    Creature::remove();
    states.reset();
}

void Avatar::setOnEvent(bool flag) {
    Creature::setOnEvent(flag);
    if (!fsm) return;
    // The end of a scene sends the machine to "idle", from where it can follow again; "waiting"
    // has no event leading out.
    fsm->changeAtNextFrame(flag ? "waiting" : "idle");
    Creature::setState("idle", states->getSetStateConfig(*this, {}));
}

} // namespace Script::Game::Creatures
