#pragma once
// Ziv's voice without his figure: the first room of the lion's den as a bare
// stage, the hero standing in it, and the close in Tariq's east street.
#include "Script/Game/Events/ZivScene.h"

namespace Script::Game::Events {

class ZivVoice : public ZivScene {
public:
    using ZivScene::ZivScene;

    void initializeEvent() override {
        setBackground("DungeonAslan", Fields::SceneKind::Battle, "1");
        stage.changePeriod(stage.noonOrNightPeriod(), true);
        changeSprite(player(), "Battle");
        setPosition(player(), 120, 150);
        setHeading(player(), "downright");
        stage.cameraSetPosition(120, 150);
        stage.cameraChase(nullptr);
        stage.setAvatarVisible(false);
        castActors();
        Event::initializeEvent();
    }

    // Who else stands in the room with the hero, before the black lifts.
    virtual void castActors() {}
    void finishEvent() override {
        rebuildAt("tariq", Fields::SceneKind::City, "2", 1677, 790);
        Event::finishEvent();
    }
};

} // namespace Script::Game::Events
