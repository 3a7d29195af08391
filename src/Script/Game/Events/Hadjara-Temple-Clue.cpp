// Back in town after the trial of silence, Lila meets the hero: the dagger
// stirs, shows him the temple as it once was, and she tells him of tomorrow's
// ceremony on the temple grounds before she slips away.
#include "Script/Game/CreatureHandle.h"
#include "Script/Game/Events/HadjaraScene.h"

namespace Script::Game::Events {

namespace {

constexpr double kHeroX = 1799, kHeroY = 1190;
// Where the scene leaves him, the meeting spot.
constexpr double kLeftX = 1800, kLeftY = 1200;

class HadjaraTempleClueEvent final : public HadjaraScene {
public:
    using HadjaraScene::HadjaraScene;
    CreatureHandle lila;

    void initializeEvent() override {
        stageTown("Hadjara-Temple-Clue", "hadjara", "2", kHeroX, kHeroY, "left", kHeroX, kHeroY);
        stage.cameraChase(player());
        Event::initializeEvent();
    }

    void lilaFidgets() {
        startAnimation(lila, "idle-downlefthoody1");
        loops(lila, "idle-downlefthoody2");
    }

    void onEvent() override {
        setBeat(1, "Lila finds him");
        lila = getNPC("lila", cast("Lila", "freeze", kHeroX - 60, kHeroY, nlohmann::json{"left", "front"}));
        setHeading(lila, "left");
        lilaFidgets();
        setHeading(lila, "right");
        loops(lila, "stand-downlefthoody");
        lilaSays("lila1", "default");

        setBeat(2, "the dagger stirs");
        setHeading(player(), "downleft");
        startAnimation(player(), "show-dagger");
        loops(player(), "hold-dagger");
        armed("zared1", "light");
        lilaSays("lila2", "default");

        setBeat(3, "put away");
        startAnimation(player(), "put-dagger");
        loops(player(), "stand");
        setHeading(player(), "left");
        armed("zared2", "light");
        armed("zared3");

        setBeat(4, "the ceremony");
        lilaFidgets();
        lilaSays("lila3", "default");
        setHeading(lila, "right");
        loops(lila, "stand-downlefthoody");
        lilaSays("lila4", "default");
        lilaSays("lila5", "default");

        setBeat(5, "the temple on the hill");
        setHeading(lila, "right");
        loops(lila, "stand-uplefthoody");
        setHeading(player(), "upright");
        stage.cameraPan(kHeroX + 200, kHeroY - 300, 10, false);
        stage.fadeOut("black", 1000, true);

        // No video player in this build: the vision of the old temple is skipped, as where none can play.
        setBeat(6, "the vision");
        stage.cameraSetPosition(kHeroX, kHeroY);
        stage.fadeIn("black", 1000, false);

        setBeat(7, "what the dagger showed");
        setHeading(player(), "left");
        armed("zared4", "shock");
        setHeading(lila, "right");
        loops(lila, "stand-uplefthoody");
        lilaSays("lila6", "default");
        lilaSays("lila7", "default");
        armed("zared5", "confuse");
        lilaSays("lila8", "happy");
        lilaSays("lila9", "happy");

        setBeat(8, "she slips away");
        setHeading(lila, "right");
        loops(lila, "walk-uplefthoody");
        dragTo(lila, kHeroX + 300, kHeroY - 300, 80, false);
        setHeading(player(), "up");
        wait(1000);
        Event::onEvent();
    }

    void finishEvent() override {
        rebuildAt("hadjara", Fields::SceneKind::City, "2", kLeftX, kLeftY);
        Event::finishEvent();
    }
};

} // namespace

const EventModule HadjaraTempleClue{"Hadjara-Temple-Clue", true, nullptr, &makeEvent<HadjaraTempleClueEvent>};

} // namespace Script::Game::Events
