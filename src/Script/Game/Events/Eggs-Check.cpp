// At the mouth of the rocs' nest Ziv sniffs the thief's djinn inside and warns
// of what hatches from such eggs.
#include "Script/Game/CreatureHandle.h"
#include "Script/Game/Events/EventList.h"

namespace Script::Game::Events {

namespace {

// Walks the hero a few steps in from the left edge of the nest's first section and has him talk
// with Ziv there. The section is a battle scene, but he wears his "City" sprite. initializeEvent
// fetches the avatar and turns it while it is hidden, and onEvent shows it once the walk is over.
// finishEvent rebuilds the section at the walk's end point.
class EggsCheckEvent final : public Event {
public:
    using Event::Event;
    CreatureHandle avatar;

    void initializeEvent() override {
        setCurrentEvent("Eggs-Check");
        stage.fadeOutMusic(2000);
        setBackground("DungeonEgg", Fields::SceneKind::Battle, "1");
        changeSprite(player(), "City");
        setPosition(player(), 5, 545);
        avatar = stage.avatar();
        setHeading(avatar, "right");
        stage.setAvatarVisible(false);
        stage.changePeriod(stage.noonOrNightPeriod(), true);
        stage.cameraSetPosition(5, 545);
        Event::initializeEvent();
    }

    void ziv(const std::string& key, const std::string& expression) { djinn("ziv", key, expression, "right"); }

    void onEvent() override {
        wait(1000);
        setBeat(1, "the nest's mouth");
        walkTo(player(), 130, 545);
        stage.setAvatarVisible(true);
        // 10 units right of the hero's stopping place at 130, 545 and 30 below it.
        setPosition(avatar, 140, 575);
        startAnimation(avatar, "show-event");
        startAnimation(avatar, "idle", true);
        armed("zared1", "serious");
        ziv("ziv1", "serious");
        armed("zared2", "confuse");
        ziv("ziv2", "cocky");
        armed("zared3", "serious");
        Event::onEvent();
    }

    void finishEvent() override {
        // Must follow any change to the walk in onEvent, or he would jump when the section is
        // rebuilt.
        rebuildAt("DungeonEgg", Fields::SceneKind::Battle, "1", 130, 545);
        Event::finishEvent();
    }
};

} // namespace

const EventModule EggsCheck{"Eggs-Check", true, nullptr, &makeEvent<EggsCheckEvent>};

} // namespace Script::Game::Events
