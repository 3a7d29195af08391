/*
 * Supplies the rules that switch an avatar between resting and following, plus plain defaults for
 * the hooks a kind may override. One distance test serves both switches and also steers and brakes
 * the avatar, so evaluating a condition changes its motion.
 */
#include "Script/Game/Creatures/Avatars/DefaultState.h"

#include <cmath>

#include "Script/Game/Creatures/Avatars/player/SpecialState.h"

namespace Script::Game::Creatures::Avatars {

std::unique_ptr<DefaultState> DefaultState::make(const std::string& kind) {
    if (kind == "player") return std::make_unique<player::SpecialState>();
    return std::make_unique<DefaultState>();
}

// The lambdas capture `this`, so this object must outlive the machine built from the options.
// "waiting" appears in no event: it is entered and left only by direct state changes.
DefaultState::Machine::Options DefaultState::options() {
    Machine::Options o;
    o.initial = initial;
    o.events = {{"awaytarget", {"idle"}, "follow"}, {"neartarget", {"follow"}, "idle"}};
    o.conditions["awaytarget"] = [this](Avatar* a) { return !nearTarget(*a); };
    o.conditions["neartarget"] = [this](Avatar* a) { return nearTarget(*a); };
    o.callbacks["onidle"] = [this](const Machine::Transition& t) {
        onidle(*t.creature);
        return true;
    };
    o.callbacks["onfollow"] = [this](const Machine::Transition& t) {
        onfollow(*t.creature);
        return true;
    };
    o.callbacks["onwaiting"] = [this](const Machine::Transition& t) {
        onwaiting(*t.creature);
        return true;
    };
    o.frames["idle"] = [](Avatar*, const platform::FrameEvent&) {};
    o.frames["follow"] = [this](Avatar* a, const platform::FrameEvent&) { follow(*a); };
    o.frames["waiting"] = [](Avatar*, const platform::FrameEvent&) {};
    return o;
}

void DefaultState::onwaiting(Avatar& avatar) { avatar.stopMove(true); }

// No target counts as near, which lets a following avatar come to rest.
bool DefaultState::nearTarget(Avatar& a) {
    Creature* target = a.selectedTarget;
    if (!target) return true;
    const Steering::Vector point(target->getX() + followX, target->getY() + followY);
    a.setTarget(point.x, point.y);
    const double dx = point.x - a.getX(), dy = point.y - a.getY();
    const double d = std::sqrt(dx * dx + dy * dy);
    const double s = a.velocity.magnitude();
    // For a standing target, speed 150 at distance 60 is damped to 142.5, and speed 300 at
    // distance 150 is capped at 250. Near needs both isOnTarget and a distance under 20.
    if (target->velocity.x == 0 && target->velocity.y == 0) {
        if ((d < 100 && s > 120) || d < 50) {
            a.velocity.mul(0.95);
        } else if (s > d + 100) {
            a.velocity.normalize().mul(d + 100);
        }
        return a.isOnTarget(point) && d < 20;
    }
    // A moving target is never near, so the avatar goes on following and takes over the target's
    // velocity once it has caught up.
    if (a.isOnTarget(point)) a.velocity = target->velocity;
    return false;
}

void DefaultState::resetAvatar(Avatar& avatar, const AvatarPlace& config) { avatar.setPosition(config.x, config.y); }

} // namespace Script::Game::Creatures::Avatars
