#pragma once
// The restaurant's eating contest: the champion's pre-contest dialog, the
// start (cover, a fresh screen, uncover) and the play-again question after
// a loss. The round itself, its result and the contest's end belong to the
// screen.
#include <memory>

#include <nlohmann/json.hpp>

#include "Script/Game/HUD/MiniGames/EatingHUD.h"
#include "platform/Display.h"

namespace Script::Game::HUDParts {
class MiniGame;
}

namespace Script::Game::HUDParts::MiniGames {

class EatingContest : public platform::Group {
public:
    using json = nlohmann::json;

    void initialize(HUDParts::MiniGame& host);
    void save(nlohmann::ordered_json& savedHUD) const;
    void load(const nlohmann::ordered_json& loadedHUD);
    void startEatingContest();
    json getBeforeMiniGameDialog(const json& record) const;
    void askToPlayAgain();
    void pause();
    void resume();
    json probe() const;

    HUDParts::MiniGame* MiniGame = nullptr; // the host
    std::unique_ptr<EatingHUD> EatingHUDInstance;

private:
    void startTask();
    void prepareScene();
    std::weak_ptr<int> life() const { return life_; }
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

} // namespace Script::Game::HUDParts::MiniGames
