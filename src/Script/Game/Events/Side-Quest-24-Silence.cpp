// The silent ruins cleared for the engineer's parts, the hero and Ziv search
// the temple hall for the storm that is meant to live in his machine, and
// find nothing but quiet; out to the world map.
#include "Script/Game/CreatureHandle.h"
#include "Script/Game/Events/EventList.h"

namespace Script::Game::Events {

namespace {

class SideQuest24SilenceEvent final : public Event {
public:
    using Event::Event;

    static bool check(EventClass& cls, Fields::World& world) {
        cls.onQuest = "side-quest-24";
        return cls.baseCheck(world);
    }

    void initializeEvent() override {
        sideQuestScene("side-quest-24", "DungeonSilence", "6", 2471, 2275, "upleft");
        stage.cameraSetPosition(2471, 2275);
        wait(1000);
        Event::initializeEvent();
    }

    void onEvent() override {
        setBeat(1, "the search");
        const double soulAt[][2] = {{2384, 2314}, {2522, 2314}, {2384, 2314}, {2384, 2314}};
        const double heroAt[][2] = {{2400, 2275}, {2400, 2230}, {2490, 2230}};
        for (int i = 0; i < 4; ++i) {
            CreatureHandle ziv = showSoul(soulAt[i][0], soulAt[i][1], "left");
            for (const char* side : {"left", "right", "left"}) {
                setHeading(ziv, side);
                wait(20);
            }
            wait(2000);
            if (i == 3) break;
            hideSoul();
            walkTo(player(), heroAt[i][0], heroAt[i][1], false);
        }

        setBeat(2, "nothing");
        armed("zared7", "confuse");
        djinn("ziv", "ziv3", "cocky");
        hideSoul();
        walkTo(player(), 2466, 2500, false);
        Event::onEvent();
    }

    void finishEvent() override {
        leaveForWorldMap("DungeonSilence");
        Event::finishEvent();
    }
};

} // namespace

const EventModule SideQuest24Silence{"Side-Quest-24-Silence", true, &SideQuest24SilenceEvent::check,
                                     &makeEvent<SideQuest24SilenceEvent>};

} // namespace Script::Game::Events
