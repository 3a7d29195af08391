#pragma once
// What the scenes of the golem's cave share: its room below the oasis staged
// at the hour of the field under the cave's theme, the hero kept where the
// scene wants him, and the white flash of a blow.
#include <string>

#include "Script/Game/Events/ZivScene.h"

namespace Script::Game::Events {

class GolemScene : public ZivScene {
public:
    using ZivScene::ZivScene;

    static bool startsAfterTheLion(EventClass& cls, Fields::World& world) {
        cls.dependencies = {"Aslan-Meet"};
        return cls.baseCheck(world);
    }

protected:
    // The golem's room, the hero in `sprite` at (x, y), the camera at (cameraX, cameraY).
    void stageTheGolemsRoom(const char* sprite, double x, double y, const char* heading, double cameraX, double cameraY) {
        setBackground("DungeonOasis3", Fields::SceneKind::Battle, "1");
        changeSprite(player(), sprite);
        setPosition(player(), x, y);
        setHeading(player(), heading);
        stage.cameraSetPosition(cameraX, cameraY);
        stage.setAvatarVisible(false);
        stage.changePeriod(stage.noonOrNightPeriod(), true);
        stage.playMusic("emo_mysterious", 2000);
    }
    void flash(double in, double out) {
        stage.fadeOut("white", in, true);
        stage.fadeIn("white", out, true);
    }
    void jameelSays(const std::string& key, const std::string& expression = "serious") { ally("jameel", key, expression, "left"); }
};

} // namespace Script::Game::Events
