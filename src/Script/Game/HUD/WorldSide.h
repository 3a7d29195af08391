#pragma once
// What the HUD answers the world's creatures: tutorial states, summon mode and
// the layer behind the HUD, and the status icons of the player and ally panels.
#include "Script/Game/Fields/World.h"

namespace Script::Game { class HUD; }

namespace Script::Game::HUDParts {

class StatusIcons;

class WorldSide final : public Fields::HudSide {
public:
    explicit WorldSide(HUD& root) : root_(root) {}
    bool tutorialState(const std::string& id) const override;
    bool isStatusIconAvailable(const std::string& statusName) const override;
    void showStatusIcon(Creature& wearer, const std::string& statusName) override;
    void hideStatusIcon(Creature& wearer, const std::string& statusName) override;
    void blinkStatusIcon(const std::string& statusName, double durationMs) override;
    void pauseStatusBlink() override;
    void resumeStatusBlink() override;
    bool isSummoning() const override;
    void closeSummonPad() override;
    void djinnSummonStarted() override;
    void djinnSummonEnding() override;
    void refreshSummonButton() override;
    platform::Group* behindHUD() override;
    std::optional<StickState> stick() const override;
    void startTutorial(const std::string& step) override;
    void endTutorial(const std::string& step) override;

private:
    StatusIcons* rowOf(Creature& wearer) const;
    HUD& root_;
};

} // namespace Script::Game::HUDParts
