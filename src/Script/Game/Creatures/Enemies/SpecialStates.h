/*
 * Declares one makeSpecialState() per enemy kind, each in a namespace of its own, so that the same
 * function name can serve them all without clashing.
 */
#pragma once
// The factories of the enemy kinds that fight in their own way (Enemies/<kind>/SpecialState.cpp).
#include <memory>
#include <string>

namespace Script::Game::Creatures::Enemies {

// A forward declaration is enough to name the unique_ptr in a signature; code that destroys the
// returned object needs the full class.
class DefaultState;

// Each namespace listed below needs a matching definition wherever its factory is used, or the
// link fails.
#define MIRAGE_ENEMY_KIND(ns) \
    namespace ns { \
    std::unique_ptr<DefaultState> makeSpecialState(const std::string& kind); \
    }
MIRAGE_ENEMY_KIND(archer)
MIRAGE_ENEMY_KIND(scorpion)
MIRAGE_ENEMY_KIND(king_scorpion)
MIRAGE_ENEMY_KIND(old_snake)
MIRAGE_ENEMY_KIND(pikeman)
MIRAGE_ENEMY_KIND(ghost)
MIRAGE_ENEMY_KIND(cavalry)
MIRAGE_ENEMY_KIND(rider)
MIRAGE_ENEMY_KIND(mummy)
MIRAGE_ENEMY_KIND(mummy_osiris)
MIRAGE_ENEMY_KIND(gargoyle)
MIRAGE_ENEMY_KIND(shaman)
MIRAGE_ENEMY_KIND(flies)
MIRAGE_ENEMY_KIND(swarm)
MIRAGE_ENEMY_KIND(toad)
MIRAGE_ENEMY_KIND(djinn)
MIRAGE_ENEMY_KIND(arxa)
MIRAGE_ENEMY_KIND(alev)
MIRAGE_ENEMY_KIND(final_boss)
MIRAGE_ENEMY_KIND(final_boss_clone)
MIRAGE_ENEMY_KIND(mysteryman)
MIRAGE_ENEMY_KIND(ayn)
MIRAGE_ENEMY_KIND(ayn_arrow)
MIRAGE_ENEMY_KIND(kardinal)
MIRAGE_ENEMY_KIND(armadillo)
MIRAGE_ENEMY_KIND(baby_dillo)
MIRAGE_ENEMY_KIND(mayor)
MIRAGE_ENEMY_KIND(hashiba)
MIRAGE_ENEMY_KIND(golem)
MIRAGE_ENEMY_KIND(great_sandman)
MIRAGE_ENEMY_KIND(circus)
#undef MIRAGE_ENEMY_KIND

} // namespace Script::Game::Creatures::Enemies
