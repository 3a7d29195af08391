/*
 * Builds the three mini-games as children of one group and connects them to scene events. The
 * events start and end the games, and pause, resume, save and load are passed on to each game in
 * turn. The group starts hidden, and a game shows it through the host reference it receives in
 * initialize.
 */
#include "Script/Game/HUD/MiniGame.h"

#include "Script/Game/HUD/MiniGames/Auction.h"
#include "Script/Game/HUD/MiniGames/CamelRace.h"
#include "Script/Game/HUD/MiniGames/EatingContest.h"
#include "Script/Scene.h"
#include "Text/MiniGameList.h"

namespace Script::Game::HUDParts {

// The callbacks capture this, so they must be gone from the scene before the object is.
MiniGame::~MiniGame() {
    for (auto& [event, id] : listeners_) scene.removeEventListener(event, id);
}

// The games are made and initialized before any listener is added, because the callbacks use the
// game pointers without a test.
void MiniGame::initialize() {
    name = kName;
    Auction = std::make_shared<MiniGames::Auction>();
    CamelRace = std::make_shared<MiniGames::CamelRace>();
    EatingContest = std::make_shared<MiniGames::EatingContest>();
    insert(Auction);
    insert(CamelRace);
    insert(EatingContest);
    Auction->initialize(*this);
    CamelRace->initialize(*this);
    EatingContest->initialize(*this);
    // Only the event name's pointer is kept for the destructor, so pass string literals here, not
    // temporary strings.
    auto listen = [this](const char* event, std::function<void(json&)> fn) {
        listeners_.emplace_back(event, scene.addEventListener(event, std::move(fn)));
    };
    listen("getBeforeMiniGameDialog", [this](json& e) { getBeforeMiniGameDialog(e); });
    listen("startAuction", [this](json&) { Auction->startAuction(); });
    listen("exitAuction", [this](json&) { Auction->exitAuction(); });
    listen("startCamelRace", [this](json&) { CamelRace->startCamelRace(); });
    listen("exitCamelRace", [this](json&) { CamelRace->exitCamelRace(); });
    listen("startEatingContest", [this](json&) { EatingContest->startEatingContest(); });
    listen("exitEatingContest", [](json&) {}); // nothing sends it; the contest ends through its screen
    // A system suspend pauses the game: the games stand still with it.
    listen("pause", [this](json& e) {
        // A partial pause leaves the games running, and resume below skips the same kind, so the
        // two stay paired.
        if (!e.value("isPartial", false)) pause();
    });
    listen("resume", [this](json& e) {
        if (!e.value("isPartial", false)) resume();
    });
    hide();
}

// The answer goes back twice, in the event for the scene's sender and as the return value. An
// alias without a record gives null and leaves the event untouched. For a game with no branch
// here, the result is whatever dialog the event already held, or null.
MiniGame::json MiniGame::getBeforeMiniGameDialog(json& event) {
    const std::string alias = event.value("npc", std::string());
    const json* record = Text::MiniGameList::instance().getMiniGame(alias);
    if (!record) return nullptr;
    const std::string game = record->value("name", std::string());
    if (game == "auction") event["dialog"] = Auction->getBeforeMiniGameDialog(*record);
    else if (game == "eating-contest") event["dialog"] = EatingContest->getBeforeMiniGameDialog(*record);
    return event.value("dialog", json());
}

void MiniGame::save(nlohmann::ordered_json& savedHUD) const {
    Auction->save(savedHUD);
    CamelRace->save(savedHUD);
    EatingContest->save(savedHUD);
}

void MiniGame::load(const nlohmann::ordered_json& loadedHUD) {
    Auction->load(loadedHUD);
    CamelRace->load(loadedHUD);
    EatingContest->load(loadedHUD);
}

// EatingContest gets no frame ticks from here.
void MiniGame::enterFrame(const platform::FrameEvent& event) {
    Auction->enterFrame(event);
    CamelRace->enterFrame(event);
}

void MiniGame::pause() {
    Auction->pause();
    CamelRace->pause();
    EatingContest->pause();
}

void MiniGame::resume() {
    Auction->resume();
    CamelRace->resume();
    EatingContest->resume();
}

// Can be called before initialize: games not yet made are reported as null.
MiniGame::json MiniGame::probe() const { return {{"isVisible", isVisible}, {"Auction", Auction ? Auction->probe() : json()},
            {"CamelRace", CamelRace ? CamelRace->probe() : json()},
            {"EatingContest", EatingContest ? EatingContest->probe() : json()}}; }

} // namespace Script::Game::HUDParts
