// The bridge's foot: the man with the watch waits for the hero and Jameel,
// while on the bridge Balir's rebels hold against the palace's swordmen; back
// at the foot he draws his weapon, and the fight with him goes on in that room.
#include "Script/Game/CreatureHandle.h"
#include "Script/Game/Events/EventList.h"
#include "Script/Game/Events/SiegeScene.h"

namespace Script::Game::Events {

namespace {

constexpr double kHeroX = 640, kHeroY = 3320, kJameelX = 690, kJameelY = 3290; // Jameel beside him, not in his shadow
// The fight with the man with the watch starts from the spot it was balanced from, at the map's rebuild.
constexpr double kJameelFightX = 655;

class ShammasInvasion8Event final : public SiegeScene {
public:
    using SiegeScene::SiegeScene;

    void initializeEvent() override {
        openSiege("DungeonLever", "7", {"Battle", "right", 440, 3320, 620, 3320});
    }

    void mystery(const std::string& key) { named("masked-man", key); }
    Creature* mysteryMan(double x) {
        CreatureHandle m = addEnemy("7", "mysteryman", x, 3320, 10, 10);
        setHeading(m, "left");
        return m;
    }

    void onEvent() override {
        setBeat(1, "the bridge's foot");
        stage.fadeOutToBlack(60, true);
        CreatureHandle j = jameelAt(485, 3290);
        CreatureHandle man = mysteryMan(1150);
        stage.fadeInFromBlack(1000, true);
        startAnimation(j, "standby");
        runTo(j, kJameelX, kJameelY, false);
        runTo(player(), 620, 3320);
        jameel("jameel9");
        armed("zared11", "serious");
        armed("zared12", "troubled");
        stage.cameraPan(925, 3320, 100, false);
        loop(man, "city-walk");
        walkTo(man, 850, 3320);
        loop(man, "idle");
        armed("zared13", "shout", "right");
        stage.fadeOutToBlack(1000, true);

        setBeat(2, "the bridge");
        const Bridge bridge = stageTheBridge(400, {{310, 240}, {460, 340}, {290, 300}, {420, 170}},
                                             {{250, 240}, {520, 340}, {220, 300}, {800, 270}});
        CreatureHandle leader = bridge.balir;
        const auto& rebels = bridge.rebels;
        const auto& swords = bridge.swordmen;
        stage.fadeInFromBlack(1000, true);
        runTo(swords[3], 430, 270, false);
        for (int i = 0; i < 4; ++i) {
            startAnimation(swords[i], "attack", false, false);
            loop(rebels[i], "guard");
        }
        rebel("member7");
        rebel("member8");
        startAnimation(leader, "fight", false, false);
        wait(600);
        stage.fadeOut("white", 100, true);
        getNPC("soldier-corpse", cast("corpse-2", "return", 440, 280));
        if (swords[3]) stage.kill(*swords[3]);
        stage.fadeIn("white", 300, true);
        loop(leader, "talk");
        balir("balir11");
        stage.fadeOutToBlack(1000, true);

        setBeat(3, "the man with the watch");
        setBackground("DungeonLever", Fields::SceneKind::Battle, "7");
        stage.setAvatarVisible(false);
        heroAt("Battle", "right", kHeroX, kHeroY);
        stage.cameraSetPosition(750, 3320);
        jameelAt(kJameelX, kJameelY);
        man = mysteryMan(850);
        stage.fadeInFromBlack(1000, true);
        mystery("mystery1");
        mystery("mystery2");
        startAnimation(man, "draw-weapon-event");
        loop(man, "idle-event");
        mystery("mystery3");
        Event::onEvent();
    }

    void finishEvent() override {
        resumeOn("DungeonLever", "7", kHeroX, kHeroY, kJameelFightX, kJameelY);
        Event::finishEvent();
    }
};

} // namespace

const EventModule ShammasInvasion8Recurrent{"Shammas-Invasion-8-Recurrent", true, nullptr,
                                            &makeEvent<ShammasInvasion8Event>};

} // namespace Script::Game::Events
