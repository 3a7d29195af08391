/*
 * Opens the eating contest and asks for another round. startEatingContest() goes through a timer
 * and a coroutine to startTask(), which fades the world to black unless a cover already hides it,
 * has prepareScene() put up a new EatingHUD on the main thread, and fades back in. The deferred
 * steps test a weak life token and do nothing once the contest is gone. Pause, resume and probe
 * are passed on to the screen while there is one.
 */
#include "Script/Game/HUD/MiniGames/EatingContest.h"

#include "Script/Game/Creature.h"
#include "Script/Game/Event.h"
#include "Script/Game/Field.h"
#include "Script/Game/HUD/MiniGame.h"
#include "Script/Scene.h"
#include "Script/Tools/Utils.h"
#include "Text/Dictionary.h"
#include "Text/MiniGameList.h"
#include "platform/Log.h"
#include "platform/Timers.h"

namespace Script::Game::HUDParts::MiniGames {

using json = nlohmann::json;
using ojson = nlohmann::ordered_json;

void EatingContest::initialize(HUDParts::MiniGame& host) {
    MiniGame = &host;
    name = "EatingContest";
}

// Nothing of a contest outlives it: the record stays empty.
void EatingContest::save(ojson& savedHUD) const { savedHUD["EatingContest"] = ojson::object(); }

void EatingContest::load(const ojson& loadedHUD) {
    // A missing record passes silently and one of the wrong type is logged; in neither case is
    // anything read from it.
    if (loadedHUD.contains("EatingContest") && !loadedHUD["EatingContest"].is_object())
        platform::log().warning("HUD record: \"EatingContest\" is not a record; the contest starts fresh");
}

json EatingContest::getBeforeMiniGameDialog(const json& record) const {
    // The introduction comes before the question, and a key the record lacks adds no lines. The
    // record must be a JSON object, as value() throws on other types.
    json lines = json::array();
    for (const char* key : {"beforeMiniGame", "askPlayer1"})
        for (auto& l : record.value(key, json::array())) lines.push_back(l);
    return lines;
}

// The dialog box closes its dialog after the hook: the start waits for that.
void EatingContest::startEatingContest() {
    std::weak_ptr<int> alive = life();
    platform::timers().performWithDelay(1, [this, alive](const platform::TimerEvent&) {
        if (alive.lock()) Tools::Utils::runCoroutine([this, alive] {
            if (alive.lock()) startTask();
        });
    });
}

void EatingContest::startTask() {
    std::weak_ptr<int> alive = life();
    Fields::World* world = scene.Field ? &scene.Field->world() : nullptr;
    // One fully opaque cover, behind or in front, is enough to hide the swap, so both fades are
    // left out. At an alpha of 0.9 they still run.
    const bool covered = (scene.backScene && scene.backScene->alpha >= 1) || (scene.frontScene && scene.frontScene->alpha >= 1);
    if (!covered && world) {
        world->stage().fadeOutToBlack(1000, true);
        Tools::Utils::wait(100);
    }
    // The contest can be destroyed during the wait, so the token is tested again before a member
    // is used.
    if (!alive.lock()) return;
    Tools::Utils::runInMainThread([this, alive] {
        if (alive.lock()) prepareScene();
    }, true);
    if (!covered && world) {
        world->stage().fadeInFromBlack(1000, true);
        Tools::Utils::wait(100);
    }
}

void EatingContest::prepareScene() {
    if (EatingHUDInstance) EatingHUDInstance->removeAll();
    // The old screen must be gone before the new one is constructed. Assigning straight over it
    // would build the new one while the old still existed.
    EatingHUDInstance.reset();
    EatingHUDInstance = std::make_unique<EatingHUD>(*this, *this);
    if (scene.Field)
        if (Creature* hero = scene.Field->world().player()) {
            Event::setHeading(hero, "left");
            hero->setState("stand");
        }
    scene.dispatchEvent("displayHUD", {{"mode", "hide"}});
    scene.dispatchEvent("displayActionIndicator", {{"mode", "hide"}});
    const bool golemEnd = scene.Field && scene.Field->EventManager && scene.Field->EventManager->hasStarted("Golem-End");
    EatingHUDInstance->spectator.jameel->isVisible = golemEnd;
    if (MiniGame) MiniGame->show();
}

void EatingContest::askToPlayAgain() {
    json content = json::array();
    content.push_back({{"name", Text::D().name("champion")}, {"isFemale", true}, {"text", Text::D().longOf("EatingContest3")}});
    // Without this record the dialog holds the champion's line alone.
    if (const json* record = Text::MiniGameList::instance().getMiniGameByName("eating-contest"))
        for (auto& l : record->value("askToPlayAgain", json::array())) content.push_back(l);
    scene.dispatchEvent("showDialog", {{"content", content}});
}

void EatingContest::pause() {
    if (EatingHUDInstance) EatingHUDInstance->pause();
}

void EatingContest::resume() {
    if (EatingHUDInstance) EatingHUDInstance->resume();
}

json EatingContest::probe() const { return EatingHUDInstance ? json{{"screen", EatingHUDInstance->probe()}} : json::object(); }

} // namespace Script::Game::HUDParts::MiniGames
