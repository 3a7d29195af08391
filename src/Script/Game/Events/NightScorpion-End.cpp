// The brood beaten, the hero kneels by Achmed; Ziv finds the thief's djinn's
// smell on the broken wards, and the hero goes home at dawn.
#include "Script/Game/CreatureHandle.h"
#include "Script/Game/Events/EventList.h"

namespace Script::Game::Events {

namespace {

// Plays in the room of NightScorpion-Shaman, with the hero changing from his battle sprite to his
// city one at the start of onEvent, and ends by moving him to the residential quarter without a
// walk.
class NightScorpionEndEvent final : public Event {
public:
    using Event::Event;

    void initializeEvent() override {
        setCurrentEvent("Night-Scorpion");
        setBackground("DungeonShaman", Fields::SceneKind::Battle, "2");
        changeSprite(player(), "Battle");
        setPosition(player(), 1952, 653);
        stage.cameraSetPosition(1952, 723);
        setHeading(player(), "downright");
        stage.setAvatarVisible(false);
        stage.changePeriod(stage.noonOrNightPeriod(), true);
        stage.playMusic("emo_mysterious", 2000);
        // Same cast, point and heading as in NightScorpion-Shaman. They must agree, or the body
        // would shift between the two scenes.
        CreatureHandle achmed = getNPC("achmed", cast("Achmed", "return", 2103, 737, "right"));
        setHeading(achmed, "left");
        startAnimation(achmed, "dead", true);
        Event::initializeEvent();
    }

    void ziv(const std::string& key) { djinn("ziv", key, "serious", "right"); }

    void onEvent() override {
        setBeat(1, "after the fight");
        // The idle is started on the battle sprite and the stand on the city one, so the sprite
        // change has to stay between them.
        startAnimation(player(), "idle");
        changeSprite(player(), "City");
        setHeading(player(), "downright");
        startAnimation(player(), "stand", true);
        wait(1000);
        armed("zared7", "sad", "right");

        setBeat(2, "by Achmed");
        CreatureHandle avatar = stage.avatar();
        stage.setAvatarVisible(true);
        // Ziv appears 97 to the left of the hero at x 1952. The hero's two walks, to 1912 and
        // 1890, narrow that to 57 and then 35.
        setPosition(avatar, 1855, 665);
        setHeading(avatar, "right");
        startAnimation(avatar, "show-event");
        startAnimation(avatar, "idle", true);
        ziv("ziv2a");
        armed("zared8", "sad");
        setHeading(player(), "downleft");
        walkTo(player(), 1912, 671);
        armed("zared9", "serious");
        ziv("ziv3");
        wait(1000);
        armed("zared10", "mad");
        armed("zared11", "serious");

        setBeat(3, "home");
        // The position is read through the pointer, so a missing player skips the pan. The camera
        // was set 70 below the hero at the start; this brings it onto him.
        if (player()) stage.cameraPan(player()->getX(), player()->getY(), 100, false);
        setHeading(player(), "downleft");
        armed("zared12", "serious");
        setHeading(player(), "left");
        walkTo(player(), 1890, 671);
        armed("zared13", "sad");
        armed("zared14", "serious");
        wait(800);
        Event::onEvent();
    }

    void finishEvent() override {
        // The period is changed first, so the quarter is rebuilt with noon already set.
        stage.changePeriod("noon", true);
        rebuildAt("tariq-residential", Fields::SceneKind::City, "2", 1315, 213);
        Event::finishEvent();
    }
};

} // namespace

const EventModule NightScorpionEnd{"NightScorpion-End", true, nullptr, &makeEvent<NightScorpionEndEvent>};

} // namespace Script::Game::Events
