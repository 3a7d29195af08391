/*
 * Chooses a gate's behaviour object by exact kind name, with the plain default for other names,
 * and looks up how long its hit sequence lasts.
 */
#include "Script/Game/Creatures/SummonGates/DefaultState.h"

#include "Script/Game/Creatures/SummonGate.h"
#include "Script/Game/Creatures/SummonGates/CompanionState.h"

namespace Script::Game::Creatures::SummonGates {

std::unique_ptr<DefaultState> DefaultState::make(const std::string& kind) {
    if (kind == "scorpion-pit") return std::make_unique<ScorpionPitState>();
    if (kind == "snake-pit") return std::make_unique<SnakePitState>();
    return std::make_unique<DefaultState>();
}

double DefaultState::getHitTime(SummonGate& gate) {
    // No sheet and no such sequence both give 0.
    if (!gate.sheet) return 0;
    const auto* seq = gate.sheet->getSequence("hit");
    return seq ? seq->time : 0;
}

} // namespace Script::Game::Creatures::SummonGates
