// The hero sleeps in the encampment; soldiers' voices in the dark, the ground
// shakes, and he runs out into the raid.
#include "Script/Game/CreatureHandle.h"
#include "Script/Game/Events/EventList.h"
#include "Text/Dictionary.h"

namespace Script::Game::Events {

namespace {

// Opens on a black screen, plays voices over it, fades the field in for the waking hero and hands
// over to a battle field. The setup does the fade to black and onEvent lifts it only in beat 4, so
// the two methods depend on each other. The static check ties the event to Azalea-Meet.
class AzaleaQuestEvent final : public Event {
public:
    using Event::Event;

    static bool check(EventClass& cls, Fields::World& world) {
        // The list is assigned before baseCheck is called and replaced whole on each call, so
        // repeated checks don't pile up duplicates.
        cls.dependencies = {"Azalea-Meet"};
        return cls.baseCheck(world);
    }

    void initializeEvent() override {
        setCurrentEvent("Azalea-Quest");
        setBackground("encampment", Fields::SceneKind::City, "3");
        changeSprite(player(), "City");
        setPosition(player(), 2637, 1676);
        stage.cameraSetPosition(2637, 1676);
        CreatureHandle avatar = stage.avatar();
        setHeading(avatar, "right");
        stage.setAvatarVisible(false);
        setHeading(player(), "downright");
        stage.cameraChase(nullptr);
        // The field stays black under the voices.
        stage.fadeOut("black", 50, true);
        stage.changePeriod("night", true);
        Event::initializeEvent();
    }

    void onEvent() override {
        setBeat(1, "asleep");
        showDialog(nullptr, "/p", line("zared0")); // in the dark: no portrait
        wait(2000);

        setBeat(2, "later");
        showTransitionText(Text::D().longText("TransitionText3"), 1000, 3000);

        setBeat(3, "voices");
        stage.playMusic("emo_tense", 2000);
        named("soldier", "guard1");
        named("man-voice", "man1");

        setBeat(4, "he wakes");
        // Counterpart of the fadeOut in initializeEvent; without it the raid would play unseen.
        stage.fadeIn("black", 1000, true);
        startAnimation(player(), "idle-event");
        startAnimation(player(), "stand", true);

        setBeat(5, "the raid");
        named("soldier", "guard2");
        named("man-voice", "man2");
        stage.cameraShake(500);
        wait(400);
        armed("zared1", "shock");

        setBeat(6, "he runs out");
        // From 2637, 1676 this takes him 145 to the right and 89 down.
        runTo(player(), 2782, 1765, false);
        wait(200);
        Event::onEvent();
    }

    void finishEvent() override {
        // Moves from the City field to a Battle one, so the coordinates belong to "Camp-Battle"
        // and have no relation to the run above.
        rebuildAt("Camp-Battle", Fields::SceneKind::Battle, "1", 2577, 368, "exclude-prior");
        Event::finishEvent();
    }
};

} // namespace

const EventModule AzaleaQuest{"Azalea-Quest", true, &AzaleaQuestEvent::check, &makeEvent<AzaleaQuestEvent>};

} // namespace Script::Game::Events
