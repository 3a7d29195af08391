#pragma once
// The black market's auction: the host names the auction item up, the player
// bids in steps of its starting price against four bidders of the game, and
// the auctioneer counts to three. An auction item goes once, to whoever gets
// it; a won one goes into the bag and its price is paid in gold.
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Script/Game/HUD/MiniGames/AuctionParticipant.h"
#include "Text/AuctionList.h"
#include "platform/Display.h"
#include "platform/Runtime.h"
#include "platform/Timers.h"

namespace Script::Game::HUDParts {
class MiniGame;
}

namespace Script::Game::HUDParts::MiniGames {

class Auction : public platform::Group {
public:
    using json = nlohmann::json;
    static constexpr std::array<double, 3> PRICE_INCREMENT{0.01, 0.1, 0.5};
    static const std::array<std::vector<double>, 10> BLINK_DURATIONS;

    ~Auction() override;
    void initialize(MiniGame& miniGame);
    void save(nlohmann::ordered_json& savedHUD) const;
    void load(const nlohmann::ordered_json& loadedHUD);
    json getBeforeMiniGameDialog(const json& record);
    json* getAuctionItem();
    void startAuction();
    void bid(const json& event);
    void fold();
    void auctionLoop();
    void afterPlayerAnswer();
    void exitAuction();
    void enterFrame(const platform::FrameEvent& event);
    void pause();
    void resume();

    // The bid options for a price: "fold" first, then the affordable steps, then
    // all the gold when it lies above the last of them.
    static std::vector<std::string> bidOptions(double price, double startingPrice, double gold, const std::string& foldWord);

    json probe() const;

    MiniGame* host = nullptr; // the mini-game host
    std::unique_ptr<Text::AuctionList> list;
    json* item = nullptr; // the current auction item, a row of the list
    bool isGetTheItem = false;
    std::vector<AuctionParticipant> participants;
    std::shared_ptr<platform::Group> background;
    std::shared_ptr<platform::Sprite> zared, jameel;
    std::vector<std::shared_ptr<platform::Image>> eyes;
    std::array<double, 10> blinkTimes{};
    std::array<int, 10> blinkIndices{};
    platform::TimerHandle zaredThinkTimer, jameelBeltTimer;
    std::string step = "idle"; // where the auction run stands (the probe shows it)
    json bids = json::array(); // this auction's bids in order: {by ("/p" or a bidder's row), price}

private:
    void listenToBids(bool on);
    void showDialog(json content, std::function<void()> then);
    json hostLine(const std::string& text) const;
    json auctioneerLine(const std::string& text) const;
    void bidderTurn();
    void nextStep();
    void buildScene();
    void resetEyes();
    void startZaredIdle(bool withTimer);
    void startJameelIdle(bool withTimer);
    void figures(const std::string& sequence);
    void startTask();
    void endTask();
    void playerReturns();

    int bidListener_ = 0, foldListener_ = 0;
    int bidder_ = 1, count_ = 0;
    bool someoneBid_ = false;
    std::weak_ptr<int> life() const { return life_; }
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

} // namespace Script::Game::HUDParts::MiniGames
