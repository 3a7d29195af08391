// Where Jamal was taken Dunia stands alone: she and the hero talk it through.
// Jamal only sold the egg; whoever opened her father's wards is still free.
#include "Script/Game/CreatureHandle.h"
#include "Script/Game/Events/EventList.h"

namespace Script::Game::Events {

namespace {

// Plays a talk between the hero and Dunia as one fixed run of spoken lines, with no branch in it.
// initializeEvent finds her figure before the base class starts up, and the handle stays in dunia
// because onEvent turns her between lines. onEvent leaves the screen black when it hands over to
// the base class, and finishEvent counts on that: it rebuilds the field first and fades in
// afterwards.
class ScorpionShamanEvent final : public Event {
public:
    using Event::Event;
    CreatureHandle dunia;

    void initializeEvent() override {
        setCurrentEvent("Scorpion-Shaman");
        dunia = getNPC("Dunia-scorpion");
        Event::initializeEvent();
    }

    void onEvent() override {
        stage.fadeOutToBlack(1000, true);
        // The hero is moved and turned between the fade-out and the fade-in, so the jump to 800,
        // 800 isn't played as a walk.
        setPosition(player(), 800, 800);
        setHeading(player(), "upright");
        stage.setAvatarVisible(false);
        stage.fadeInFromBlack(1000, true);

        setBeat(1, "Dunia");
        armed("zared1", "troubled");
        duniaSays("dunia1", "troubled");
        armed("zared2", "serious");
        armed("zared3", "troubled");
        duniaSays("dunia2", "troubled");
        armed("zared4", "serious");
        duniaSays("dunia3", "worried");
        duniaSays("dunia4", "troubled");
        armed("zared5", "confuse");
        duniaSays("dunia5", "serious");
        armed("zared6", "serious");
        duniaSays("dunia6", "troubled");
        armed("zared7", "troubled");

        setBeat(2, "the wards");
        setHeading(dunia, "right");
        duniaSays("dunia7", "serious");
        armed("zared8", "serious");
        setHeading(dunia, "left");
        duniaSays("dunia8", "troubled");
        armed("zared9", "confuse");
        duniaSays("dunia9", "serious");

        setBeat(3, "tonight");
        startAnimation(player(), "idle");
        startAnimation(player(), "stand", true);
        armed("zared10", "serious");
        duniaSays("dunia10", "mad");
        armed("zared11", "shock");
        setHeading(dunia, "right");
        duniaSays("dunia11", "serious");
        setHeading(dunia, "left");

        setBeat(4, "a promise");
        stage.cameraShake(200);
        armed("zared12", "serious");
        duniaSays("dunia12", "happy");
        stage.fadeOutToBlack(1000, true);
        Event::onEvent();
    }

    void finishEvent() override {
        // The new place is built before the fade-in; the other way round, the player would see the
        // old field first. The base finishEvent comes last, once the scene is ready.
        rebuildAt("tariq-residential", Fields::SceneKind::City, "2", 1400, 220);
        stage.fadeInFromBlack(1000, false);
        Event::finishEvent();
    }
};

} // namespace

const EventModule ScorpionShaman{"Scorpion-Shaman", false, nullptr, &makeEvent<ScorpionShamanEvent>};

} // namespace Script::Game::Events
