// The tower's top room: four archers hold the stairs and talk among themselves
// until the hero runs up at them; the fight goes on in that room.
#include "Script/Game/CreatureHandle.h"
#include "Script/Game/Events/EventList.h"
#include "Script/Game/Events/SiegeScene.h"

namespace Script::Game::Events {

namespace {

// Puts four archers in the tower's room "4", lets them talk, and sends the hero running up at
// them. openSiege prepares the room, onEvent adds the archers as enemies and plays the two beats,
// and finishEvent resumes in that same room.
class ShammasInvasion5Event final : public SiegeScene {
public:
    using SiegeScene::SiegeScene;

    void initializeEvent() override {
        openSiege("DungeonTower", "4", {"Battle", "up", 1514, 1447, 1176, 1000});
    }

    void onEvent() override {
        setBeat(1, "the archers");
        const double at[4][2] = {{1060, 960}, {1130, 930}, {1220, 930}, {1290, 960}};
        CreatureHandle archers[4];
        for (int i = 0; i < 4; ++i) {
            archers[i] = addEnemy("4", "archer", at[i][0], at[i][1], 5, 5);
            setHeading(archers[i], "down");
        }
        // The archers talk in pairs: 0 at x 1060 turns right to 1 at 1130, who turns left to him,
        // and 2 and 3 do the same. The headings depend on the order of the table above.
        setHeading(archers[0], "right");
        setHeading(archers[1], "left");
        guard("archer1");
        guard("archer2");
        setHeading(archers[2], "right");
        setHeading(archers[3], "left");
        guard("archer3");

        setBeat(2, "the hero comes");
        stage.cameraPan(1176, 1300, 100, false);
        runTo(player(), 1176, 1200, false);
        // All four break off and face down again, towards the hero coming from below.
        for (Creature* a : archers) setHeading(a, "down");
        guard("archer4");
        wait(600);
        Event::onEvent();
    }

    void finishEvent() override {
        resumeOn("DungeonTower", "4", 1175, 1384, 1215, 1384);
        Event::finishEvent();
    }
};

} // namespace

const EventModule ShammasInvasion5Recurrent{"Shammas-Invasion-5-Recurrent", true, nullptr,
                                            &makeEvent<ShammasInvasion5Event>};

} // namespace Script::Game::Events
