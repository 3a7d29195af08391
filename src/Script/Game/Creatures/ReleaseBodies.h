#pragma once
// A creature's shadow and hit bodies leave the physics world with it, and
// its display groups stop pointing at them.
#include "platform/Physics.h"
#include "Script/Game/Creature.h"

namespace Script::Game::Creatures {

inline void releaseBodies(Creature& c, platform::BodyPtr& shadow, platform::BodyPtr& hit) {
    for (auto* b : {&shadow, &hit})
        if (*b) {
            if (!(*b)->isRemoved()) platform::physics().removeBody(*b);
            b->reset();
        }
    c.group->physicsBody.reset();
    c.body->physicsBody.reset();
}

} // namespace Script::Game::Creatures
