#pragma once
// What the scenes of the lion's cave share: a room of the cave in the hero's
// battle gear at the hour of the field, Ziv hopping in and out of sight, and
// the cave handed back from a room with the rooms behind it left out.
#include <string>

#include "Script/Game/Events/EventVideo.h"
#include "Script/Game/Events/ZivScene.h"
#include "Script/Scene.h"

namespace Script::Game::Events {

class AslanScene : public ZivScene {
public:
    using ZivScene::ZivScene;

protected:
    void stageTheCave(const std::string& section, double x, double y) {
        setBackground("DungeonAslan", Fields::SceneKind::Battle, section);
        changeSprite(player(), "Battle");
        setPosition(player(), x, y);
        stage.setAvatarVisible(false);
    }
    void handBackTheCave(const std::string& section, double x, double y) {
        rebuildAt("DungeonAslan", Fields::SceneKind::Battle, section, x, y, "exclude-prior");
    }
    void loadAndPlayVideo(const std::string& file) { playVideoStandIn(cls.name, file); }
    // Ziv gone from sight where he stands.
    void zivVanishes(Creature* soul) {
        startAnimation(soul, "hide-event");
        setVisible(soul, false);
    }
    void zivAppears(Creature* soul, double x, double y, const char* heading) {
        setPosition(soul, x, y);
        setHeading(soul, heading);
        setVisible(soul, true);
        startAnimation(soul, "show-event");
        loop(soul, "idle");
    }
    void duniaRight(const std::string& key, const std::string& expression = "default") {
        duniaSays(key, expression, "right");
    }
};

} // namespace Script::Game::Events
