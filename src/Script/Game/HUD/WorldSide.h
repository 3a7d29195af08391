#pragma once
// What the HUD answers the world's creatures: tutorial states, summon mode and
// the layer behind the HUD. Status icons belong to the player panel, which is
// not built yet: none is shown.
#include "Script/Game/Fields/World.h"

namespace Script::Game { class HUD; }

namespace Script::Game::HUDParts {

class WorldSide final : public Fields::HudSide {
public:
    explicit WorldSide(HUD& root) : root_(root) {}
    bool tutorialState(const std::string& id) const override;
    bool isStatusIconAvailable(const std::string&) const override { return false; }
    void showStatusIcon(Creature&, const std::string&) override {}
    void hideStatusIcon(Creature&, const std::string&) override {}
    void blinkStatusIcon(const std::string&, double) override {}
    void pauseStatusBlink() override {}
    void resumeStatusBlink() override {}
    bool isSummoning() const override;
    void closeSummonPad() override;
    platform::Group* behindHUD() override;
    std::optional<StickState> stick() const override;
    void startTutorial(const std::string& step) override;
    void endTutorial(const std::string& step) override;

private:
    HUD& root_;
};

} // namespace Script::Game::HUDParts
