/*
 * Declares one factory function per special djinn, each in its own namespace, so that they can
 * share the name makeSpecialState.
 */
#pragma once
// The attacks of the djinn, one state per djinn folder (Djinns/<name>/SpecialState.cpp).
#include <memory>

#include "Script/Game/Creatures/Djinns/DefaultState.h"

namespace Script::Game::Creatures::Djinns {

// The id becomes a namespace name, so it must be a valid identifier. A line here only declares;
// the factory is reached by name once the state table lists it.
#define MIRAGE_DJINN_STATE(id) \
    namespace id { \
    std::unique_ptr<DefaultState> makeSpecialState(Djinn& djinn); \
    }
MIRAGE_DJINN_STATE(alev)
MIRAGE_DJINN_STATE(arxa)
MIRAGE_DJINN_STATE(aslan)
MIRAGE_DJINN_STATE(ayn)
MIRAGE_DJINN_STATE(azalea)
MIRAGE_DJINN_STATE(estel)
MIRAGE_DJINN_STATE(fuj)
MIRAGE_DJINN_STATE(hashiba)
MIRAGE_DJINN_STATE(izliv)
MIRAGE_DJINN_STATE(levant)
MIRAGE_DJINN_STATE(odgovor)
MIRAGE_DJINN_STATE(shiqq)
MIRAGE_DJINN_STATE(siraj)
MIRAGE_DJINN_STATE(temiz)
MIRAGE_DJINN_STATE(torbar)
MIRAGE_DJINN_STATE(usta)
MIRAGE_DJINN_STATE(vabette)
MIRAGE_DJINN_STATE(vazdiin)
MIRAGE_DJINN_STATE(zelen)
MIRAGE_DJINN_STATE(zima)
MIRAGE_DJINN_STATE(ziv)
#undef MIRAGE_DJINN_STATE

} // namespace Script::Game::Creatures::Djinns
