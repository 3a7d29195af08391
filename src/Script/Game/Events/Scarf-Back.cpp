// The shaman beaten, the hero and ziv look over the den for Masha's brother
// and set off back with the scarf.
#include "Script/Game/CreatureHandle.h"
#include "Script/Game/Events/EventList.h"

namespace Script::Game::Events {

namespace {

// Plays the talk after the fight in four beats in the snake dungeon, with the player in his battle
// sprite and the avatar beside him. The event becomes due through check, which names Brother-Scarf
// as its dependency. Unlike a scene that rebuilds its room, finishEvent leaves the dungeon for the
// world map, so the positions set here matter for the scene alone.
class ScarfBackEvent final : public Event {
public:
    using Event::Event;

    static bool check(EventClass& cls, Fields::World& world) {
        // The dependency has to be in place before baseCheck, which is called on the same class
        // record.
        cls.dependencies = {"Brother-Scarf"};
        return cls.baseCheck(world);
    }

    void initializeEvent() override {
        // The lines belong to Brother-Scarf and go on in its numbering, from ziv7 and zared9, so
        // that name is set instead of the event's own.
        setCurrentEvent("Brother-Scarf");
        // The period is read before the background changes and applied after it, so the scene
        // keeps the time of day it was entered with.
        const std::string period = stage.noonOrNightPeriod();
        setBackground("DungeonSnake", Fields::SceneKind::Battle, "7");
        changeSprite(player(), "Battle");
        setPosition(player(), 735, 3586);
        setHeading(player(), "downright");
        CreatureHandle avatar = stage.avatar();
        setPosition(avatar, 700, 3600);
        setHeading(avatar, "right");
        stage.changePeriod(period, true);
        stage.cameraSetPosition(710, 3600);
        Event::initializeEvent();
    }

    void ziv(const std::string& key, const std::string& expression) { djinn("ziv", key, expression); }

    void onEvent() override {
        setBeat(1, "after the fight");
        sheatheWeapon(player());
        setHeading(player(), "downright");

        setBeat(2, "where is he");
        ziv("ziv7", "cocky");
        setHeading(player(), "downleft");
        armed("zared9", "troubled");
        ziv("ziv8", "annoyed");
        armed("zared10", "serious");
        ziv("ziv9", "default");
        armed("zared11", "troubled");
        armed("zared12", "serious");
        ziv("ziv10", "annoyed");
        setHeading(stage.avatar(), "left");
        armed("zared13", "confuse");
        ziv("ziv11", "default");

        setBeat(3, "a last look");
        setHeading(player(), "left");
        walkTo(player(), 600, 3586);
        setHeading(player(), "upleft");
        wait(800);
        setHeading(player(), "downleft");
        wait(800);
        setHeading(player(), "right");

        setBeat(4, "back to Tariq");
        armed("zared14", "troubled");
        ziv("ziv12", "default");
        armed("zared15", "serious");
        armed("zared16", "light");
        ziv("ziv13", "laugh");
        wait(100);
        Event::onEvent();
    }

    void finishEvent() override {
        leaveForWorldMap("DungeonSnake");
        Event::finishEvent();
    }
};

} // namespace

const EventModule ScarfBack{"Scarf-Back", true, &ScarfBackEvent::check, &makeEvent<ScarfBackEvent>};

} // namespace Script::Game::Events
