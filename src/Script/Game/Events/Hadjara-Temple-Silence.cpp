// The bottom of the silent ruins: the hero comes to after the fall and he and
// Ziv work out what the trial of silence asked of him; then out to the world map.
#include "Script/Game/CreatureHandle.h"
#include "Script/Game/Events/HadjaraScene.h"

namespace Script::Game::Events {

namespace {

constexpr double kHeroX = 2440, kHeroY = 2370;

class HadjaraTempleSilenceEvent final : public HadjaraScene {
public:
    using HadjaraScene::HadjaraScene;

    void initializeEvent() override {
        useSection("Hadjara-Temple-Silence");
        stage.changePeriod(stage.noonOrNightPeriod(), true);
        setBackground("DungeonSilence", Fields::SceneKind::Battle, "6");
        changeSprite(player(), "City");
        setPosition(player(), kHeroX, kHeroY);
        setHeading(player(), "up");
        stage.setAvatarVisible(true);
        stage.cameraSetPosition(kHeroX, kHeroY - 700);
        wait(1000);
        Event::initializeEvent();
    }

    // The camera's one pan down to the hero, its speed raised line by line.
    void panDown(double speed) { stage.cameraPan(kHeroX, kHeroY, speed, false); }

    void onEvent() override {
        setBeat(1, "far below");
        wait(5000);
        CreatureHandle ziv = stage.avatar();
        setHeading(ziv, "left");
        setPosition(ziv, kHeroX + 40, kHeroY);
        panDown(5);
        wait(1000);
        panDown(8);

        setBeat(2, "not a sound");
        armed("zared1", "shock");
        panDown(10);
        wait(600);
        zivSays("ziv1", "confuse");
        panDown(12);
        wait(1000);
        armed("zared2", "confuse");
        panDown(14);
        zivSays("ziv2", "serious");
        panDown(16);
        armed("zared3", "annoyed");

        setBeat(3, "a few steps");
        wait(1000);
        walkTo(player(), kHeroX, kHeroY - 40);
        armed("zared4", "confuse");

        setBeat(4, "Ziv looks round");
        zivGoesBack();
        zivComesOut(kHeroX - 50, kHeroY - 80, "right");
        wait(1000);
        zivGoesBack();
        zivComesOut(kHeroX + 50, kHeroY - 80, "left");
        zivSays("ziv3", "confuse");

        setBeat(5, "what silence taught");
        setHeading(player(), "upright");
        armed("zared5", "light");
        setHeading(player(), "up");
        zivSays("ziv4", "serious");
        armed("zared6", "light");
        wait(800);
        Event::onEvent();
    }

    void finishEvent() override {
        leaveForWorldMap("DungeonSilence");
        Event::finishEvent();
    }
};

} // namespace

const EventModule HadjaraTempleSilence{"Hadjara-Temple-Silence", true, nullptr, &makeEvent<HadjaraTempleSilenceEvent>};

} // namespace Script::Game::Events
