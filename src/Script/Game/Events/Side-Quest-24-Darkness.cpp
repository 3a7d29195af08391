// The dark ruins cleared while the engineer's machine waits for its storm:
// the hero and Ziv look about the last hall for a sign of it, find none, and
// leave for the world map.
#include "Script/Game/CreatureHandle.h"
#include "Script/Game/Events/EventList.h"

namespace Script::Game::Events {

namespace {

class SideQuest24DarknessEvent final : public Event {
public:
    using Event::Event;

    void initializeEvent() override {
        sideQuestScene("side-quest-24", "DungeonDarkness", "9", 4321, 2182, "downright");
        stage.cameraSetPosition(4321, 2182);
        wait(1000);
        Event::initializeEvent();
    }

    void onEvent() override {
        setBeat(1, "looking about");
        changeSprite(player(), "Battle");
        setHeading(player(), "downright");
        CreatureHandle ziv = showSoul(4280, 2160, "right");
        sheatheWeapon(player());
        for (int i = 0; i < 4; ++i) {
            wait(1500);
            setHeading(ziv, i % 2 ? "right" : "left");
            setHeading(player(), i % 2 ? "downright" : "downleft");
        }

        setBeat(2, "not here");
        armed("zared6", "troubled");
        hideSoul();
        walkTo(player(), 4132, 2016, false);
        Event::onEvent();
    }

    void finishEvent() override {
        leaveForWorldMap("DungeonDarkness");
        Event::finishEvent();
    }
};

} // namespace

const EventModule SideQuest24Darkness{"Side-Quest-24-Darkness", true, nullptr, &makeEvent<SideQuest24DarknessEvent>};

} // namespace Script::Game::Events
