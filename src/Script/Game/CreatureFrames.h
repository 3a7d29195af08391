#pragma once
// The frame step of a list of creatures (`Creature::staticEnterFrame` of each,
// in the list's order). A creature's step reads a chain of blocks: the
// creature, its status container, the list of the items on, the items, their
// effects, the effects' skeletons and the pictures those place. Waited for one
// by one, that chain was most of a crowd's step; the walk asks the memory for
// each link some creatures ahead, so the links of several are on their way at
// once. Only pointers are read ahead and nothing is changed: the steps and
// their order are those of a plain walk.
#include <cstddef>

#include "Script/Game/Creature.h"
#include "Script/Game/Creatures/Component/Status.h"

namespace Script::Game {

// `creatures`: a vector of pointers of any kind to creatures. A step must not
// add to the list or take from it.
template <class List> void staticEnterFrameAll(const List& creatures, double timeMs) {
    const size_t n = creatures.size();
    auto at = [&](size_t i) -> const Creature& { return *creatures[i]; };
    for (size_t i = 0; i < n; ++i) {
        if (i + 7 < n) {
            const Creature& c = at(i + 7);
            __builtin_prefetch(&c);
            __builtin_prefetch(&c.status);
            __builtin_prefetch(&c.onTarget);
            __builtin_prefetch(&c.projectiles);
            __builtin_prefetch(&c.group);
        }
        if (i + 6 < n) {
            const Creature& c = at(i + 6);
            __builtin_prefetch(c.status.get());
            if (c.group) __builtin_prefetch(&c.group->x);
            if (c.body) __builtin_prefetch(&c.body->x);
        }
        auto status = [&](size_t ahead) -> const Creatures::Component::Status* {
            return i + ahead < n ? at(i + ahead).status.get() : nullptr;
        };
        if (const auto* s = status(5)) s->prefetchList();
        if (const auto* s = status(4)) s->prefetchFrame();
        if (const auto* s = status(3)) s->prefetchEffects();
        if (const auto* s = status(2)) s->prefetchRigs();
        if (const auto* s = status(1)) s->prefetchShown();
        if (const auto* s = status(0)) s->prefetchMade();
        creatures[i]->staticEnterFrame(timeMs);
    }
}

} // namespace Script::Game
