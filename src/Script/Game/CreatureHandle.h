#pragma once
// A hold on a creature that the holder does not own (a story scene's actors):
// the field may free the creature at any time (a new game, a slot loaded), and
// the handle then reads as empty instead of pointing at freed memory.
#include <memory>

#include "Script/Game/Creature.h"

namespace Script::Game {

class CreatureHandle {
public:
    CreatureHandle() = default;
    CreatureHandle(Creature* c) { *this = c; }
    CreatureHandle& operator=(Creature* c) {
        creature_ = c;
        life_ = c ? c->lifeToken() : std::weak_ptr<const int>();
        return *this;
    }
    // The creature, or null once it is freed.
    Creature* get() const { return life_.expired() ? nullptr : creature_; }
    operator Creature*() const { return get(); }
    Creature* operator->() const { return get(); }
    Creature& operator*() const { return *get(); }

private:
    Creature* creature_ = nullptr;
    std::weak_ptr<const int> life_;
};

} // namespace Script::Game
