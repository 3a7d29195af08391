// At night the hero comes into the shaman's yard and finds it crawling with
// night scorpions, the brood of the king scorpion's egg.
#include "Script/Game/CreatureHandle.h"
#include "Script/Game/Events/EventList.h"

namespace Script::Game::Events {

namespace {

// The hero runs in from the right, one scorpion strikes, he speaks two lines, and the yard is
// rebuilt around the place where he stopped.
class NightScorpionStartEvent final : public Event {
public:
    using Event::Event;
    CreatureHandle scorpions[3];

    // Makes this scene wait on Eggs-End. Assigning the whole list keeps repeated calls from adding
    // the entry twice.
    static bool check(EventClass& cls, Fields::World& world) {
        cls.dependencies = {"Eggs-End"};
        return cls.baseCheck(world);
    }

    void initializeEvent() override {
        setCurrentEvent("Night-Scorpion");
        stage.changePeriod("night", true);
        stage.playMusic("emo_tense", 2000);
        // Night is given to the background as well as to changePeriod above, so the two must be
        // changed together.
        setBackground("DungeonShaman", Fields::SceneKind::Battle, "1", std::nullopt, std::nullopt, "night");
        changeSprite(player(), "Battle");
        setPosition(player(), 1215, 1029);
        stage.cameraSetPosition(1215, 1029);
        setHeading(player(), "upleft");
        stage.cameraChase(nullptr);
        stage.setAvatarVisible(false);
        const double at[3][2] = {{852, 857}, {856, 807}, {736, 828}};
        for (int i = 0; i < 3; ++i) scorpions[i] = addEnemy("1", "night-scorpion", at[i][0], at[i][1], 5, 5);
        Event::initializeEvent();
    }

    void onEvent() override {
        setBeat(1, "the yard");
        // He stops 100 to the right of and 69 below scorpions[0] at 852, 857, the nearest of the
        // three and the one that strikes.
        runTo(player(), 952, 926);
        startAnimation(scorpions[0], "attack");
        startAnimation(scorpions[0], "idle", true);

        setBeat(2, "scorpions");
        armed("zared1", "shock");
        armed("zared2", "serious");
        wait(800);
        Event::onEvent();
    }

    void finishEvent() override {
        // Matches the end of the run in beat 1, so the hero keeps his place.
        rebuildAt("DungeonShaman", Fields::SceneKind::Battle, "1", 952, 926);
        Event::finishEvent();
    }
};

} // namespace

// Of the NightScorpion scenes, this is the one that hands over a check; the others pass nullptr.
const EventModule NightScorpionStart{"NightScorpion-Start", true, &NightScorpionStartEvent::check,
                                     &makeEvent<NightScorpionStartEvent>};

} // namespace Script::Game::Events
