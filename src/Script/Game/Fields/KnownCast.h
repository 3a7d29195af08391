#pragma once
// A display object as T, or null, found where its class keeps it: each class's T lies at the
// same place in every object of it, learnt by one cast a class. The walks of every frame (the
// sorter, the see-through) pass a crowd's creatures each time, and a cast to T searches the
// class's bases at every ask. Used on the game's own thread.
#include <cstddef>
#include <typeinfo>
#include <vector>

#include "platform/Display.h"

namespace Script::Game::Fields {

// Where each class met so far keeps its T: a list of its own for each T, made before the
// game runs, so an ask passes no guard of a first use.
struct KnownAt {
    const std::type_info* kind;
    std::ptrdiff_t at; // from the display object to its T
    bool has;
};
template <class T>
inline std::vector<KnownAt> knownClasses;

template <class T>
const T* knownCast(const platform::DisplayObject& o) {
    auto& known = knownClasses<T>;
    const std::type_info* kind = &typeid(o);
    const char* self = reinterpret_cast<const char*>(&o);
    for (const auto& k : known)
        if (k.kind == kind) return k.has ? reinterpret_cast<const T*>(self + k.at) : nullptr;
    const auto* t = dynamic_cast<const T*>(&o);
    known.push_back({kind, t ? reinterpret_cast<const char*>(t) - self : 0, t != nullptr});
    return t;
}

} // namespace Script::Game::Fields
