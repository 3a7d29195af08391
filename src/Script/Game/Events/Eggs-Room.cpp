// The night after the eggs' clue, in the hero's room: he cannot sleep for the
// thief, Azalea tells him to rest, and Ziv comes out to plan the night's watch.
#include "Script/Game/CreatureHandle.h"
#include "Script/Game/Events/EventList.h"

namespace Script::Game::Events {

namespace {

// Plays a short night scene in the hero's room and then rebuilds the district around him. check
// ties it to the quest "see-egg", initializeEvent builds the night map and keeps the avatar's
// handle, and onEvent brings that avatar out for the last beat. The handle is therefore valid for
// the beats once set-up has run.
class EggsRoomEvent final : public Event {
public:
    using Event::Event;
    CreatureHandle avatar;

    static bool check(EventClass& cls, Fields::World& world) {
        cls.onQuest = "see-egg";
        return cls.baseCheck(world);
    }

    void initializeEvent() override {
        setCurrentEvent("Eggs-Room");
        stage.changePeriod("night", true);
        // Night is given to the background as well as to changePeriod, so map and period have to
        // be changed together.
        setBackground("tariq-residential", Fields::SceneKind::City, "2", std::nullopt, std::nullopt, "night");
        changeSprite(player(), "City");
        setPosition(player(), 1272, 193);
        stage.cameraSetPosition(1272, 193);
        stage.cameraChase(nullptr);
        avatar = stage.avatar();
        stage.setAvatarVisible(false);
        setHeading(player(), "downleft");
        Event::initializeEvent();
    }

    void ziv(const std::string& key, const std::string& expression) { djinn("ziv", key, expression, "right"); }

    void onEvent() override {
        setBeat(1, "awake");
        djinn("azalea", "lea1");
        startAnimation(player(), "idle-event");
        startAnimation(player(), "stand", true);
        armed("zared1", "tired");

        setBeat(2, "to the window");
        walkTo(player(), 1400, 275);
        armed("zared2", "serious");

        setBeat(3, "Ziv's plan");
        stage.setAvatarVisible(true);
        // Places the avatar 57 to the left of the hero, who stopped at 1400, 275; it faces right
        // and he then turns left, so they look at each other.
        setPosition(avatar, 1343, 250);
        setHeading(avatar, "right");
        startAnimation(avatar, "show-event");
        startAnimation(avatar, "idle", true);
        setHeading(player(), "left");
        wait(800);
        armed("zared3", "confuse");
        ziv("ziv1", "cocky");
        ziv("ziv2", "cocky");
        armed("zared4", "serious");
        Event::onEvent();
    }

    void finishEvent() override {
        // The hero is set down at 1425, 270, a little to the right of where the scene left him;
        // the rebuild comes before the base class finishes the event.
        rebuildAt("tariq-residential", Fields::SceneKind::City, "2", 1425, 270);
        Event::finishEvent();
    }
};

} // namespace

const EventModule EggsRoom{"Eggs-Room", true, &EggsRoomEvent::check, &makeEvent<EggsRoomEvent>};

} // namespace Script::Game::Events
