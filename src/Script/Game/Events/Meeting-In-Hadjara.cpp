// The rebels' council at noon in the inventor's house, the hero listening;
// afterwards zelen is his, and he sets out over the world map.
#include "Script/Game/Events/EventList.h"
#include "Script/Game/Events/InventorMeeting.h"

namespace Script::Game::Events {

namespace {

class MeetingInHadjaraEvent final : public InventorMeeting {
public:
    MeetingInHadjaraEvent(Fields::World& world, EventClass& cls) : InventorMeeting(world, cls, false) {}

    void initializeEvent() override {
        stageHouse();
        wait(2000);
        Event::initializeEvent();
    }

    void onEvent() override {
        castCouncil();
        council(1);
        wait(600);
        Event::onEvent();
    }

    void finishEvent() override {
        unlockDjinn("zelen");
        leaveForWorldMap("DungeonHamid");
        Event::finishEvent();
    }
};

} // namespace

const EventModule MeetingInHadjara{"Meeting-In-Hadjara", true, nullptr, &makeEvent<MeetingInHadjaraEvent>};

} // namespace Script::Game::Events
