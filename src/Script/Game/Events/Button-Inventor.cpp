// The inventor's house: under a loose board in the snow the hero presses a hidden button, a
// voice answers from nowhere and the house rumbles; when it settles the secret
// door stands where the wall was.
#include "Script/Game/Events/HadjaraScene.h"
#include "Script/Scene.h"

namespace Script::Game::Events {

namespace {

constexpr double kHeroX = 262, kHeroY = 636;

class ButtonInventorEvent final : public HadjaraScene {
public:
    using HadjaraScene::HadjaraScene;

    void initializeEvent() override {
        useSection("Button-Inventor");
        scene.dispatchEvent("displayHUD", {{"mode", "hide"}});
        stage.changePeriod(stage.noonOrNightPeriod(), true);
        setBackground("hadjara-inventor", Fields::SceneKind::City, "1");
        changeSprite(player(), "City");
        setPosition(player(), kHeroX, kHeroY);
        setHeading(player(), "right");
        stage.setAvatarVisible(false);
        stage.cameraSetPosition(kHeroX, kHeroY);
        // The stage already shows the house after the button: its door stays out of view until the end.
        stage.setObjectAlpha("inv-pintu-rahasia", 0);
        wait(1000);
        stage.cameraChase(player());
        Event::initializeEvent();
    }

    void onEvent() override {
        setBeat(1, "click");
        zivComesOut(kHeroX - 54, kHeroY - 4, "right");
        zivSays("ziv1", "annoyed");
        setHeading(player(), "left");
        wait(400);
        setHeading(player(), "right");
        armed("zared1", "serious");
        wait(600);

        setBeat(2, "a voice");
        named("???", "button1");

        setBeat(3, "the house rumbles");
        for (const char* way : {"downleft", "downright", "left"}) {
            stage.cameraShake(300);
            setHeading(player(), way);
            wait(300);
        }
        armed("zared2", "shock");
        stage.cameraShake(1000);
        wait(800);
        Event::onEvent();
    }

    void finishEvent() override {
        reset();
        stage.vibrateDevice();
        rebuildAt("hadjara-inventor", Fields::SceneKind::City, "1", kHeroX, kHeroY);
        Event::finishEvent();
    }
};

} // namespace

const EventModule ButtonInventor{"Button-Inventor", true, nullptr, &makeEvent<ButtonInventorEvent>};

} // namespace Script::Game::Events
