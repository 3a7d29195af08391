// The armadillo is beaten; Achmed lies still, and ziv shows himself to talk
// it over before the hero carries the stranger back over the desert.
#include "Script/Game/CreatureHandle.h"
#include "Script/Game/Events/EventList.h"

namespace Script::Game::Events {

namespace {

// Lays out the end of the fight in section 6 of DungeonDillo, plays one talk and leaves for the
// world map. No handle is kept in the object: initializeEvent and onEvent each ask the stage for
// the avatar, which is hidden while the set is built and shown in beat 2.
class ArmadilloMeetingEndEvent final : public Event {
public:
    using Event::Event;

    void initializeEvent() override {
        // The section's name in the chapter's table has one "l".
        setCurrentEvent("Armadilo-Meeting-End");
        stage.fadeOutMusic(2000);
        setBackground("DungeonDillo", Fields::SceneKind::Battle, "6");
        changeSprite(player(), "Battle");
        setPosition(player(), 2053, 3572);
        CreatureHandle avatar = stage.avatar();
        setHeading(avatar, "right");
        stage.setAvatarVisible(false);
        setHeading(player(), "downright");
        stage.cameraSetPosition(2053, 3572);
        stage.changePeriod(stage.noonOrNightPeriod(), true);
        CreatureHandle achmed = getNPC("achmed", cast("Achmed", "freeze", 2015, 3557));
        startAnimation(achmed, "die", true);
        Event::initializeEvent();
    }

    void onEvent() override {
        CreatureHandle avatar = stage.avatar();
        setBeat(1, "the fight is over");
        sheatheWeapon(player());

        setBeat(2, "ziv comes out");
        stage.setAvatarVisible(true);
        setPosition(avatar, 2079, 3553);
        startAnimation(avatar, "show-event");
        startAnimation(avatar, "idle", true);
        setHeading(avatar, "left");
        // Achmed lies at 2015, 3557, left of and above the hero at 2053, 3572, so upleft makes the
        // hero look at him first.
        setHeading(player(), "upleft");

        setBeat(3, "what now");
        armed("zared1", "serious");
        // Ziv stands 26 to the right of the hero and 19 above him, so upright turns the hero from
        // Achmed to ziv before ziv answers.
        setHeading(player(), "upright");
        djinn("ziv", "ziv1", "annoyed");
        armed("zared2", "serious");
        djinn("ziv", "ziv2", "annoyed");
        armed("zared3", "serious");
        armed("zared4", "serious");
        djinn("ziv", "ziv3", "laugh");
        djinn("ziv", "ziv4", "laugh");
        wait(100);
        Event::onEvent();
    }

    void finishEvent() override {
        // The hero goes out to the world map, so no section is rebuilt here. This comes before the
        // base finish.
        leaveForWorldMap("DungeonDillo");
        Event::finishEvent();
    }
};

} // namespace

const EventModule ArmadilloMeetingEnd{"Armadillo-Meeting-End", true, nullptr, &makeEvent<ArmadilloMeetingEndEvent>};

} // namespace Script::Game::Events
