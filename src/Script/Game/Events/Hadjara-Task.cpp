// In Hadjara's town Lila gives the hero his task: the temple's trials, the
// first of them in the silent ruins; the town goes on the world map.
#include "Script/Game/CreatureHandle.h"
#include "Script/Game/Events/HadjaraScene.h"
#include "Script/Scene.h"

namespace Script::Game::Events {

namespace {

// Inside the town, a few steps up from the door of the countryside.
constexpr double kHeroX = 2168, kHeroY = 1109;

class HadjaraTaskEvent final : public HadjaraScene {
public:
    using HadjaraScene::HadjaraScene;
    CreatureHandle lila;

    void initializeEvent() override {
        stageTown("Hadjara-Task", "hadjara", "2", kHeroX, kHeroY, "upright", kHeroX + 59, kHeroY - 21);
        Event::initializeEvent();
    }

    // Lila shifting her hood: the one gesture, then its held loop.
    void lilaFidgets() {
        startAnimation(lila, "idle-downlefthoody1");
        loops(lila, "idle-downlefthoody2");
    }

    void onEvent() override {
        setBeat(1, "Lila waits in town");
        lila = getNPC("lila", cast("Lila", "freeze", kHeroX + 60, kHeroY - 50));
        getNPC("man-5", cast("NPC-HDJ3", "return", kHeroX - 90, kHeroY - 70, nlohmann::json{"right", "back"}));
        getNPC("woman-rebel-8", cast("NPC-HdjStart7", "freeze", kHeroX - 190, kHeroY + 60));
        setHeading(lila, "left");
        loops(lila, "stand-downlefthoody");

        setBeat(2, "the teacher's silence");
        lilaSays("lila1", "default");
        armed("zared1", "confuse");
        loops(lila, "stand-downlefthoody");
        lilaSays("lila2", "default");

        setBeat(3, "the trials");
        lilaFidgets();
        lilaSays("lila3", "default");
        armed("zared2", "serious");
        lilaSays("lila4", "default");
        lilaSays("lila5", "default");
        armed("zared3", "shock");
        lilaSays("lila6", "default");

        setBeat(4, "alone");
        startAnimation(player(), "idle");
        loops(player(), "stand");
        armed("zared4", "shock");

        setBeat(5, "the silent ruins");
        setHeading(lila, "right");
        lilaFidgets();
        lilaSays("lila7", "serious");
        setHeading(lila, "left");
        loops(lila, "stand-downlefthoody");
        lilaSays("lila8", "serious");
        lilaSays("lila9", "serious");

        setBeat(6, "the town on the map");
        scene.dispatchEvent("openPlace", {{"place", "hadjara"}});
        wait(800);
        Event::onEvent();
    }

    void finishEvent() override {
        rebuildAt("hadjara", Fields::SceneKind::City, "2", kHeroX, kHeroY);
        Event::finishEvent();
    }
};

} // namespace

const EventModule HadjaraTask{"Hadjara-Task", true, nullptr, &makeEvent<HadjaraTaskEvent>};

} // namespace Script::Game::Events
