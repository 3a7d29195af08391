// In the eighth dune the great sandman rises out of the sand in front of the
// hero; he draws his dagger and ziv comes out beside him. The fight itself is
// the room's own, spawned when the room is rebuilt.
#include "Script/Game/CreatureHandle.h"
#include "Script/Game/Events/EventList.h"

namespace Script::Game::Events {

namespace {

constexpr double kSpotX = 2440, kSpotY = 2600;

class GreatSandmanMeetingEvent final : public Event {
public:
    using Event::Event;

    void initializeEvent() override {
        setCurrentEvent("GreatSandman-Meeting", 2);
        stage.fadeOutMusic(2000);
        stage.changePeriod(stage.noonOrNightPeriod(), true);
        setBackground("DungeonSandman", Fields::SceneKind::Battle, "8");
        changeSprite(player(), "City");
        setPosition(player(), kSpotX, kSpotY);
        setHeading(player(), "left");
        stage.cameraSetPosition(kSpotX, kSpotY);
        stage.setAvatarVisible(false);
        Event::initializeEvent();
    }

    void onEvent() override {
        setBeat(1, "the sand rises");
        // Added while the scene runs, it only acts out what it is told.
        CreatureHandle sandman = addEnemy("8", "great-sandman", kSpotX - 420, kSpotY, 5, 5);
        walkTo(player(), kSpotX - 63, kSpotY);
        if (sandman) stage.cameraPan(sandman->getX(), sandman->getY(), 100, false);
        wait(800);
        startAnimation(sandman, "show-event", false, false);
        stage.cameraShake(300);
        wait(600);
        startAnimation(sandman, "attack-event");
        startAnimation(sandman, "idle", true);
        stage.cameraPan(kSpotX - 63, kSpotY, 100, false);
        wait(800);

        setBeat(2, "the hero draws");
        drawWeapon(player());
        armed("zared1", "shock");
        armed("zared2", "shock");
        showSoul(kSpotX - 63 + 23, kSpotY - 50, "left");
        djinn("ziv", "ziv1", "lila");
        armed("zared3", "tired");
        armed("zared4", "tired");
        wait(100);
        Event::onEvent();
    }

    void finishEvent() override {
        reset();
        rebuildAt("DungeonSandman", Fields::SceneKind::Battle, "8", kSpotX, kSpotY, "exclude-prior");
        Event::finishEvent();
    }
};

} // namespace

const EventModule GreatSandmanMeeting{"GreatSandman-Meeting", true, nullptr, &makeEvent<GreatSandmanMeetingEvent>};

} // namespace Script::Game::Events
