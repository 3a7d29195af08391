#pragma once
// A room of the wall where two riders bar the way: the hero and Jameel come
// in, the riders turn to face them as the lines go, and the fight goes on in
// that room.
#include <string>

#include "Script/Game/CreatureHandle.h"
#include "Script/Game/Events/SiegeScene.h"

namespace Script::Game::Events {

struct RidersRoomSetting {
    const char* section;
    double heroX, heroY, cameraX, cameraY;
    double riders[2][2];
    // The lines in order: the hero's first, then Jameel's, then a guard's, each given or empty.
    const char* hero;
    const char* jameel;
    const char* guard;
};

template <const RidersRoomSetting& S>
class RidersRoom final : public SiegeScene {
public:
    using SiegeScene::SiegeScene;

    void initializeEvent() override {
        stageSiege("DungeonWall", S.section);
        heroAt("Battle", "right", S.heroX, S.heroY);
        stage.cameraSetPosition(S.cameraX, S.cameraY);
        Event::initializeEvent();
    }

    void onEvent() override {
        setBeat(1, "the riders");
        loop(jameelAt(S.heroX - 45, S.heroY + 20), "idle");
        CreatureHandle riders[2];
        for (int i = 0; i < 2; ++i) {
            riders[i] = addEnemy(S.section, "cavalry", S.riders[i][0], S.riders[i][1], 5, 5);
            setHeading(riders[i], "right");
        }
        armed(S.hero, "serious");
        for (Creature* r : riders) setHeading(r, "left");
        jameel(S.jameel);
        if (*S.guard) guard(S.guard);
        wait(600);
        Event::onEvent();
    }

    void finishEvent() override {
        resumeOn("DungeonWall", S.section, S.heroX, S.heroY, S.heroX - 45, S.heroY + 10);
        Event::finishEvent();
    }
};

} // namespace Script::Game::Events
