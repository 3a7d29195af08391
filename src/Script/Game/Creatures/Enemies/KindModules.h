#pragma once
// Which behaviour each enemy kind fights with: the forty kinds that have a
// module of their own, the kinds that run the default behaviour unchanged,
// and the fallback for a kind the game does not know.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Script::Game::Creatures::Enemies {

class DefaultState;

// Builds a kind's behaviour; null when the kind's own data cannot carry it
// (the factory has said why in the log), and the enemy then fights with the default.
using KindFactory = std::unique_ptr<DefaultState> (*)(const std::string& kind);

struct KindModule {
    std::string_view kind;
    KindFactory make; // null: the kind's module keeps the default behaviour for now
};

// The forty kind modules, by kind name.
const std::vector<KindModule>& kindModules();
const KindModule* kindModule(const std::string& kind);
// Kinds with stats of their own but no module: they fight with the default behaviour, said nowhere.
bool runsDefaultBehaviour(const std::string& kind);

} // namespace Script::Game::Creatures::Enemies
