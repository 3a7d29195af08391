#pragma once
// The NPC kinds with a behaviour of their own.
#include <memory>
#include <vector>

#include <string>

#include "Script/Game/Creatures/NPCs/DefaultState.h"
#include "Script/Game/Creatures/NPCs/Shared.h"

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

// What tests read of Jameel.
class JameelState : public DefaultState {
public:
    std::vector<std::string> shown; // effects shown, in order
    const platform::Sprite* djinnSprite = nullptr;
    virtual bool fading() const = 0;
};

// A kind that hovers: its legs pause, resume and end with it.
class HoverState : public DefaultState {
public:
    HoverState(double amplitude, double msPerUnit) : hover(amplitude, msPerUnit) {}
    void pause() override { hover.pause(); }
    void resume() override { hover.resume(); }
    void remove() override {
        hover.stop();
        DefaultState::remove();
    }
    Hover hover;
};

// What tests read of the exotic merchant.
class ExoticState : public DefaultState {
public:
    bool tinted = false;
};

} // namespace Script::Game::Creatures::NPCs

namespace Script::Game::Creatures::NPCs::jameel {
std::unique_ptr<DefaultState> makeSpecialState();
}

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

namespace Script::Game::Creatures::NPCs::achmed {
std::unique_ptr<DefaultState> makeSpecialState();
}

namespace Script::Game::Creatures::NPCs::aslan {
std::unique_ptr<DefaultState> makeSpecialState();
std::unique_ptr<DefaultState> makeAyn();
}

namespace Script::Game::Creatures::NPCs::avatar {
std::unique_ptr<DefaultState> makeSpecialState();
}

namespace Script::Game::Creatures::NPCs::behran {
std::unique_ptr<DefaultState> makeSpecialState();
}

namespace Script::Game::Creatures::NPCs::champion {
std::unique_ptr<DefaultState> makeSpecialState();
}

namespace Script::Game::Creatures::NPCs::crying_npc_1 {
std::unique_ptr<DefaultState> makeSpecialState();
}

namespace Script::Game::Creatures::NPCs::dunia_city {
std::unique_ptr<DefaultState> makeSpecialState();
}

namespace Script::Game::Creatures::NPCs::exotic {
std::unique_ptr<DefaultState> makeSpecialState();
}

namespace Script::Game::Creatures::NPCs::final_boss {
std::unique_ptr<DefaultState> makeSpecialState();
}

namespace Script::Game::Creatures::NPCs::goltas {
std::unique_ptr<DefaultState> makeSpecialState();
}

namespace Script::Game::Creatures::NPCs::guru {
std::unique_ptr<DefaultState> makeSpecialState();
}

namespace Script::Game::Creatures::NPCs::hunter {
std::unique_ptr<DefaultState> makeSpecialState();
}

namespace Script::Game::Creatures::NPCs::invi_ziv {
std::unique_ptr<DefaultState> makeSpecialState();
}

namespace Script::Game::Creatures::NPCs::jareth {
std::unique_ptr<DefaultState> makeSpecialState();
}

namespace Script::Game::Creatures::NPCs::magdalene {
std::unique_ptr<DefaultState> makeSpecialState();
}

namespace Script::Game::Creatures::NPCs::misha {
std::unique_ptr<DefaultState> makeSpecialState();
}

namespace Script::Game::Creatures::NPCs::performer_1 {
std::unique_ptr<DefaultState> makeSpecialState();
}

namespace Script::Game::Creatures::NPCs::raees {
std::unique_ptr<DefaultState> makeSpecialState();
}

namespace Script::Game::Creatures::NPCs::rebel_army {
std::unique_ptr<DefaultState> makeSpecialState();
}

namespace Script::Game::Creatures::NPCs::sanaz {
std::unique_ptr<DefaultState> makeSpecialState();
}

namespace Script::Game::Creatures::NPCs::spy {
std::unique_ptr<DefaultState> makeSpecialState();
}

// The kinds whose alias names a pose and that do nothing more.
namespace Script::Game::Creatures::NPCs::aliaspose {
std::unique_ptr<DefaultState> kid5();
std::unique_ptr<DefaultState> kid6();
std::unique_ptr<DefaultState> kid7();
std::unique_ptr<DefaultState> soldierStand();
std::unique_ptr<DefaultState> soldierCorpse();
std::unique_ptr<DefaultState> balirSword();
std::unique_ptr<DefaultState> clothTenda();
std::unique_ptr<DefaultState> jafar();
std::unique_ptr<DefaultState> lila();
std::unique_ptr<DefaultState> manasseh();
std::unique_ptr<DefaultState> weaver();
std::unique_ptr<DefaultState> ziba();
}
