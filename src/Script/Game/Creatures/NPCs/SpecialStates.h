#pragma once
// The NPC kinds with a behaviour of their own.
#include <memory>
#include <vector>

#include <string>

#include "Script/Game/Creatures/NPCs/DefaultState.h"

namespace Script::Game::Creatures::NPCs {

// What tests and the probe read of a musician.
class BandState : public DefaultState {
public:
    std::string type;
    bool alter = false;
    int decisions = 0;
};

// What tests read of Hamid's kick.
class HamidState : public DefaultState {
public:
    std::vector<double> landings; // the rock's x at each landing
    int dusts = 0;
    bool hasRock = false, hasEmoji = false;
};

// What tests read of the Golem's double.
class GolemState : public DefaultState {
public:
    int used = 0;                    // effect sprites in play
    std::vector<std::string> shown;  // effect sequences shown, in order
};

// What tests read of the smoker.
class SmokerState : public DefaultState {
public:
    std::string smokeSequence;
    int smokeFrame = 0, puffCount = 0;
};

} // namespace Script::Game::Creatures::NPCs

namespace Script::Game::Creatures::NPCs::lizard {
std::unique_ptr<DefaultState> makeSpecialState();
}

namespace Script::Game::Creatures::NPCs::band {
std::unique_ptr<DefaultState> makeSpecialState();
}

namespace Script::Game::Creatures::NPCs::hamid {
std::unique_ptr<DefaultState> makeSpecialState();
}

namespace Script::Game::Creatures::NPCs::smoker {
std::unique_ptr<DefaultState> makeSpecialState();
}

namespace Script::Game::Creatures::NPCs::golem {
std::unique_ptr<DefaultState> makeSpecialState();
}

// The kinds whose alias names a pose.
namespace Script::Game::Creatures::NPCs::aliaspose {
std::unique_ptr<DefaultState> kid5();
std::unique_ptr<DefaultState> kid6();
std::unique_ptr<DefaultState> kid7();
std::unique_ptr<DefaultState> soldierStand();
std::unique_ptr<DefaultState> soldierCorpse();
}
