// The inn-sleep sequence of the event base, which the beds' "sleep" hook runs, and the return from the auction.
#include "Script/Game/Creature.h"
#include "Script/Game/Event.h"
#include "Script/Game/HUD.h"
#include "Script/Game/HUD/MiniMap.h"
#include "Script/Game/HUD/RecentTask.h"
#include "Script/Scene.h"
#include "Script/Tools/Utils.h"

namespace Script::Game {

namespace {
// The map is rebuilt behind black without the loading screen; the hero stands at his place.
void wakeOn(Fields::World& world, const Event::SleepPlace& place) {
    auto& stage = world.stage();
    stage.changeMap({{"target", place.target},
                     {"section", place.section},
                     {"portal", place.portal},
                     {"portalID", place.portalID},
                     {"type", place.type},
                     {"hideMiniMap", true},
                     {"withoutLoadingScreen", true}});
    Tools::Utils::wait(1000);
    Tools::Utils::wait(2000);
    if (Creature* hero = world.player()) {
        Event::setPosition(hero, place.x, place.y);
        Event::setHeading(hero, "downright");
        hero->setState("idle-event");
        hero->nextState = NextState{"idle-event", "stand", false, nullptr};
    }
    if (scene.HUD && scene.HUD->MiniMap) scene.HUD->MiniMap->setVisibility(true);
    if (scene.HUD && scene.HUD->RecentTask) scene.HUD->RecentTask->setVisibility(true);
    stage.fadeInFromBlack(1000, false);
    scene.dispatchEvent("displayHUD", {{"mode", "default"}});
}
} // namespace

void Event::sleep(Fields::World& world, const SleepPlace& place) {
    auto& stage = world.stage();
    stage.fadeOutToBlack(1000, true);
    stage.resetCollisionHandler();
    scene.dispatchEvent("displayHUD", {{"mode", "hide"}});
    stage.changePeriod(place.period, true);
    wakeOn(world, place);
}

void Event::auctionFinish(Fields::World& world, const SleepPlace& place) {
    world.stage().resetCollisionHandler();
    scene.dispatchEvent("displayHUD", {{"mode", "hide"}});
    wakeOn(world, place);
}

} // namespace Script::Game
