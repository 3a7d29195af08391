#include "Script/Game/HUD/MiniGame.h"

#include "Script/Game/HUD/MiniGames/Auction.h"
#include "Script/Scene.h"
#include "Text/MiniGameList.h"

namespace Script::Game::HUDParts {

MiniGame::~MiniGame() {
    for (auto& [event, id] : listeners_) scene.removeEventListener(event, id);
}

void MiniGame::initialize() {
    name = kName;
    Auction = std::make_shared<MiniGames::Auction>();
    insert(Auction);
    Auction->initialize(*this);
    auto listen = [this](const char* event, std::function<void(json&)> fn) {
        listeners_.emplace_back(event, scene.addEventListener(event, std::move(fn)));
    };
    listen("getBeforeMiniGameDialog", [this](json& e) { getBeforeMiniGameDialog(e); });
    listen("startAuction", [this](json&) { Auction->startAuction(); });
    listen("exitAuction", [this](json&) { Auction->exitAuction(); });
    hide();
}

MiniGame::json MiniGame::getBeforeMiniGameDialog(json& event) {
    const std::string alias = event.value("npc", std::string());
    const json* record = Text::MiniGameList::instance().getMiniGame(alias);
    if (!record) return nullptr;
    const std::string game = record->value("name", std::string());
    if (game == "auction") event["dialog"] = Auction->getBeforeMiniGameDialog(*record);
    return event.value("dialog", json());
}

void MiniGame::save(nlohmann::ordered_json& savedHUD) const {
    Auction->save(savedHUD);
    savedHUD["EatingContest"] = nlohmann::ordered_json::object();
}

void MiniGame::load(const nlohmann::ordered_json& loadedHUD) { Auction->load(loadedHUD); }

void MiniGame::enterFrame(const platform::FrameEvent& event) { Auction->enterFrame(event); }

void MiniGame::pause() { Auction->pause(); }

void MiniGame::resume() { Auction->resume(); }

MiniGame::json MiniGame::probe() const { return {{"isVisible", isVisible}, {"Auction", Auction ? Auction->probe() : json()}}; }

} // namespace Script::Game::HUDParts
