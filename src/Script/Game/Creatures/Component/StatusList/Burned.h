#pragma once
// "burned": a series of non-fatal ticks of 3.5 % of full HP every 1250 ms,
// and 15 % more attack. A re-burn keeps the pending tick and renews the rest.
#include "Script/Game/Creatures/Component/StatusList/StatusItem.h"

namespace Script::Game::Creatures::Component::StatusList {

class Burned : public StatusItem {
public:
    using StatusItem::StatusItem;
    static constexpr double TICK_MS = 1250;
    bool activate(Creature& creature, const json& params) override;
    void tick();

    platform::TimerHandle burnTimer, lastPostponedBurnTimer;
    double decreasePercentage = 0.035;

private:
    void startSeries(int count);
};

// Milliseconds until a running timer fires next; none when it is not running.
std::optional<double> timeLeft(const platform::TimerHandle& t);

} // namespace Script::Game::Creatures::Component::StatusList
