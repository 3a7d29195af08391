// The night after the shaman's house: the hero wakes in his room to Kareem,
// who saw the exotic-goods merchant carry a scorpion's cage through the
// quarter that evening.
#include "Script/Game/CreatureHandle.h"
#include "Script/Game/Events/EventList.h"

namespace Script::Game::Events {

namespace {

// Plays a night talk in the player's room: a voice over a black screen, the waking, then the
// conversation with Kareem standing still at 1474, 234. onEvent walks the player over to him,
// through the talk and out of the room, and leaves the last line to Kareem alone. finishEvent
// rebuilds the quarter in another section than the one played in, so the game resumes outside.
class ScorpionClueEvent final : public Event {
public:
    using Event::Event;
    CreatureHandle kareem;

    void initializeEvent() override {
        setCurrentEvent("Scorpion-Clue");
        setBackground("tariq-residential", Fields::SceneKind::City, "2");
        changeSprite(player(), "City");
        setPosition(player(), 1248, 214);
        setHeading(player(), "downleft");
        stage.cameraSetPosition(1248, 214);
        stage.cameraChase(nullptr);
        stage.setAvatarVisible(false);
        stage.changePeriod(stage.noonOrNightPeriod(), true);
        kareem = getNPC("kareem", cast("Kareem", "freeze", 1474, 234, {"left", "front"}));
        setHeading(kareem, "left");
        Event::initializeEvent();
    }

    void kareemSays(const std::string& key, const std::string& expression = "default") {
        ally("kareem", key, expression, "right");
    }

    void onEvent() override {
        setBeat(1, "a voice in the dark");
        stage.fadeOutToBlack(100, true);
        // These two lines call ally directly because kareemSays has the right side built in, and
        // the voice in the dark is shown on the left. The later lines go through the helper.
        ally("kareem", "kareem1", "worried", "left");
        ally("kareem", "kareem2", "worried", "left");

        setBeat(2, "awake");
        stage.fadeInFromBlack(1000, true);
        startAnimation(player(), "idle-event");
        startAnimation(player(), "stand", true);

        setBeat(3, "Kareem");
        armed("zared1", "tired", "right");
        setHeading(player(), "downright");
        walkTo(player(), 1428, 269);
        setHeading(player(), "upright");

        setBeat(4, "what Kareem saw");
        armed("zared2", "default", "right");
        kareemSays("kareem3", "worried");
        kareemSays("kareem4", "worried");
        armed("zared3", "serious", "right");
        kareemSays("kareem5");
        kareemSays("kareem6", "serious");
        kareemSays("kareem7", "serious");
        armed("zared4", "shock", "right");
        armed("zared5", "serious", "right");
        kareemSays("kareem8");
        armed("zared6", "serious", "right");
        kareemSays("kareem9", "worried");
        kareemSays("kareem10", "serious");
        armed("zared7", "mad", "right");
        armed("zared8", "serious", "right");
        kareemSays("kareem11", "worried");
        kareemSays("kareem12");

        setBeat(5, "out at dawn");
        setHeading(player(), "downright");
        armed("zared9", "serious", "right");
        kareemSays("kareem13", "worried");

        setBeat(6, "gone");
        walkTo(player(), 1483, 302);
        // The position is read through the handle, so an empty one is skipped and the camera
        // stays. The pan comes before the player walks off, which leaves Kareem in view for his
        // last line.
        if (kareem) stage.cameraPan(kareem->getX(), kareem->getY(), 80, false);
        setHeading(kareem, "right");
        walkTo(player(), 1500, 362);
        // After his walk to 1500, 362 the player is put at y 14, away from the spot he walked to,
        // so kareem14 is spoken after he has gone.
        setPosition(player(), 1446, 14);
        kareemSays("kareem14", "sad");
        Event::onEvent();
    }

    void finishEvent() override {
        // Section 1 has its own coordinates: 191, 336 is unrelated to the positions used in
        // section 2 above, and has to be changed together with the section.
        rebuildAt("tariq-residential", Fields::SceneKind::City, "1", 191, 336);
        Event::finishEvent();
    }
};

} // namespace

const EventModule ScorpionClue{"Scorpion-Clue", true, nullptr, &makeEvent<ScorpionClueEvent>};

} // namespace Script::Game::Events
