#pragma once
// The mini-game host inside the HUD: holds the games, routes the scene events
// that start and end them, answers the NPC talk's request for a pre-game
// dialog, carries their state in the HUD save record and ticks them. While
// it is visible a game is on screen: closing a dialog then neither brings the
// HUD back nor ends the conversation, and the action indicator stays away.
#include <memory>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/Display.h"
#include "platform/Runtime.h"

namespace Script::Game::HUDParts {

namespace MiniGames {
class Auction;
class CamelRace;
class EatingContest;
}

class MiniGame : public platform::Group {
public:
    using json = nlohmann::json;
    static constexpr const char* kName = "MiniGame";
    ~MiniGame() override;

    std::shared_ptr<MiniGames::Auction> Auction;
    std::shared_ptr<MiniGames::CamelRace> CamelRace;
    std::shared_ptr<MiniGames::EatingContest> EatingContest;

    void initialize();
    // {npc}: writes the pre-game lines into `dialog` and returns them.
    json getBeforeMiniGameDialog(json& event);
    void save(nlohmann::ordered_json& savedHUD) const;
    void load(const nlohmann::ordered_json& loadedHUD);
    void enterFrame(const platform::FrameEvent& event);
    void show() { isVisible = true; }
    void hide() { isVisible = false; }
    void pause();
    void resume();

    json probe() const;

private:
    std::vector<std::pair<const char*, int>> listeners_;
};

} // namespace Script::Game::HUDParts
