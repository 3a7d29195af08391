#pragma once
// "hexed": the toad an enemy was turned into. When the hex runs out (or the
// toad dies) the real enemy comes back where the toad stood.
#include "Script/Game/Creatures/Component/StatusList/StatusItem.h"

namespace Script::Game::Creatures::Component::StatusList {

class Hexed : public StatusItem {
public:
    using StatusItem::StatusItem;
    bool activate(Creature& creature, const json& params) override;
    void deactivate() override;
    void clear() override;
    std::string getRealName() const;
    void hexAgain(double duration);

    json realData; // {enemyName, enemyLv, isDungeonBoss}, or null
    platform::TimerHandle returnTimer;
};

} // namespace Script::Game::Creatures::Component::StatusList
