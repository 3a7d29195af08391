// Inside the shaman's house the hero finds Achmed dead among the scorpions,
// the king scorpion over him.
#include "Script/Game/CreatureHandle.h"
#include "Script/Game/Events/EventList.h"

namespace Script::Game::Events {

namespace {

// The hero runs to the middle of the room and turns on the spot while the camera circles him. The
// enemies just strike poses here.
class NightScorpionShamanEvent final : public Event {
public:
    using Event::Event;
    CreatureHandle king;
    // Indexed in the order of the table in initializeEvent. Only the first two are animated later,
    // so reordering that table changes which scorpion strikes in beats 2 and 4.
    CreatureHandle scorpions[4];

    void initializeEvent() override {
        setCurrentEvent("Night-Scorpion");
        setBackground("DungeonShaman", Fields::SceneKind::Battle, "2");
        changeSprite(player(), "Battle");
        setPosition(player(), 1889, 1021);
        setHeading(player(), "up");
        stage.cameraChase(nullptr);
        stage.setAvatarVisible(false);
        stage.changePeriod(stage.noonOrNightPeriod(), true);
        // The camera waits where the hero will stop; he starts 174 below it and runs up into view.
        stage.cameraSetPosition(1880, 847);
        CreatureHandle achmed = getNPC("achmed", cast("Achmed", "return", 2103, 737, "right"));
        setHeading(achmed, "left");
        king = addEnemy("2", "king-scorpion", 1762, 793, 5, 5);
        const double at[4][2] = {{1789, 685}, {1974, 708}, {2038, 664}, {1908, 788}};
        for (int i = 0; i < 4; ++i) scorpions[i] = addEnemy("2", "night-scorpion", at[i][0], at[i][1], 5, 5);
        setHeading(scorpions[0], "left");
        Event::initializeEvent();
    }

    // The idle afterwards returns the creature to a resting state; without it, the attack would be
    // the last animation it was given.
    void attackOnce(Creature* c) {
        startAnimation(c, "attack");
        startAnimation(c, "idle", true);
    }

    void onEvent() override {
        setBeat(1, "the house");
        runTo(player(), 1880, 847);
        // The pans trace a rectangle around the hero at 1880, 847: right, up to 652, across to x
        // 1699, down to 847, then back to him in beat 4. His headings turn the same way, from
        // right through up to left.
        stage.cameraPan(2136, 847, 100, false);
        setHeading(player(), "right");
        wait(1000);

        setBeat(2, "the brood");
        stage.cameraPan(2136, 652, 100, false);
        setHeading(player(), "upright");
        attackOnce(scorpions[1]);
        wait(800);

        setBeat(3, "all around");
        stage.cameraPan(1699, 652, 100, false);
        setHeading(player(), "up");
        wait(800);
        stage.cameraPan(1699, 847, 100, false);
        setHeading(player(), "upleft");
        wait(800);

        setBeat(4, "Achmed");
        // Reading the position needs a player, so the pan is skipped when there is none.
        if (player()) stage.cameraPan(player()->getX(), player()->getY(), 100, false);
        setHeading(player(), "left");
        attackOnce(scorpions[0]);
        armed("zared4a", "shock");

        setBeat(5, "the king");
        CreatureHandle avatar = stage.avatar();
        stage.setAvatarVisible(true);
        setPosition(avatar, 1900, 877);
        setHeading(avatar, "left");
        startAnimation(avatar, "show-event");
        startAnimation(avatar, "idle", true);
        djinn("ziv", "ziv1a", "serious", "right");
        setHeading(player(), "upright");
        armed("zared5", "mad");
        setHeading(player(), "left");
        // The king stands at 1762, 793, which is 118 to the left of the hero and 54 above, so the
        // hero is turned left before it strikes.
        attackOnce(king);
        djinn("ziv", "ziv2", "serious", "right");
        Event::onEvent();
    }

    void finishEvent() override {
        // The point has to match the runTo in beat 1, or the hero would jump when the room is
        // rebuilt.
        rebuildAt("DungeonShaman", Fields::SceneKind::Battle, "2", 1880, 847, "exclude-prior");
        Event::finishEvent();
    }
};

} // namespace

const EventModule NightScorpionShaman{"NightScorpion-Shaman", true, nullptr, &makeEvent<NightScorpionShamanEvent>};

} // namespace Script::Game::Events
