// At the oasis the hero finds the way down to the golem's cave, and he and
// Dunia run in after the veiled men.
#include "Script/Game/CreatureHandle.h"
#include "Script/Game/Events/EventList.h"
#include "Script/Game/Events/GolemScene.h"

namespace Script::Game::Events {

namespace {

// Plays a two-beat scene at the oasis and passes the hero on to the cave. initializeEvent sets the
// field, hero, hour and music, onEvent plays the run and the talk, and finishEvent resets the
// scene and builds the battle field he arrives in. Each override ends with its Event base call.
class GolemDjinnEvent final : public GolemScene {
public:
    using GolemScene::GolemScene;

    void initializeEvent() override {
        setCurrentEvent("Golem-Djinn");
        setBackground("zuhal-oasis", Fields::SceneKind::City, "1");
        changeSprite(player(), "City");
        setPosition(player(), 626, 193);
        setHeading(player(), "downright");
        stage.cameraSetPosition(934, 392);
        stage.setAvatarVisible(false);
        stage.changePeriod(stage.noonOrNightPeriod(), true);
        stage.playMusic("emo_mysterious", 2000);
        Event::initializeEvent();
    }

    void onEvent() override {
        setBeat(1, "the way down");
        runTo(player(), 934, 391);
        armed("zared1", "serious");
        armed("zared2", "serious");
        setHeading(player(), "upleft");
        armed("zared3", "shout");

        setBeat(2, "after them");
        CreatureHandle dunia = getNPC("dunia", cast("Dunia", "return", 626, 193, "right"));
        setHeading(player(), "downright");
        // Given false, the run is not waited for: Dunia sets out 100 ms later for the same point,
        // and the two are seen running together.
        runTo(player(), 1309, 723, false);
        wait(100);
        loop(dunia, "battle-run");
        dragTo(dunia, 1309, 723, 120, false);
        wait(1000);
        Event::onEvent();
    }

    void finishEvent() override {
        reset();
        stage.rebuildField({"DungeonOasis", Fields::SceneKind::Battle, "1", ""});
        Event::finishEvent();
    }
};

} // namespace

// The start check makes Aslan-Meet a dependency before asking baseCheck.
const EventModule GolemDjinn{"Golem-Djinn", true, &GolemScene::startsAfterTheLion, &makeEvent<GolemDjinnEvent>};

} // namespace Script::Game::Events
