// The deep hall cleared, Hethie thanks the hero among the wounded she came
// for. The clear's trigger waits for the hall's first scene; the quest is
// already done by then, so there is no quest test.
#include "Script/Game/CreatureHandle.h"
#include "Script/Game/Events/EventList.h"
#include "Text/Dictionary.h"

namespace Script::Game::Events {

namespace {

class SideQuest372Event final : public Event {
public:
    using Event::Event;
    CreatureHandle hethie;

    void initializeEvent() override {
        sideQuestScene("side-quest-37", "DungeonDeath", "11", 1950, 3430, "right");
        hethie = getNPC("woman-4", cast("Woman", "freeze", 1988, 3409, {"left", "front"}));
        wait(1000);
        Event::initializeEvent();
    }

    void hethieSays(const std::string& key) { showDialog(nullptr, Text::D().name("hethie"), line(key), "left", true); }

    void onEvent() override {
        setBeat(1, "thanks");
        hethieSays("woman10");
        armed("zared8", "default");
        hethieSays("woman11");
        armed("zared9", "default");
        hethieSays("woman12");
        wait(100);
        Event::onEvent();
    }

    void finishEvent() override {
        leaveForWorldMap("DungeonDeath");
        Event::finishEvent();
    }
};

} // namespace

const EventModule SideQuest37_2{"Side-Quest-37-2", true, nullptr, &makeEvent<SideQuest372Event>};

} // namespace Script::Game::Events
