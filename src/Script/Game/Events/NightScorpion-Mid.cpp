// Halfway across the yard Ziv feels that the shaman's wards are broken.
#include "Script/Game/Creature.h"
#include "Script/Game/Creatures/Avatar.h"
#include "Script/Game/Creatures/Avatars/DefaultState.h"
#include "Script/Game/Events/EventList.h"

namespace Script::Game::Events {

namespace {

class NightScorpionMidEvent final : public Event {
public:
    using Event::Event;

    void initializeEvent() override {
        setCurrentEvent("Night-Scorpion");
        Event::initializeEvent();
    }

    void onEvent() override {
        setBeat(1, "a pause");
        startAnimation(player(), "stand", true);
        // The orbs the avatar was drawing in are left where they are: its suction ends with the talk.
        if (auto* avatar = dynamic_cast<Creatures::Avatar*>(stage.avatar()); avatar && avatar->states)
            avatar->states->summonEnded(*avatar);
        wait(800);

        setBeat(2, "Ziv");
        djinn("ziv", "ziv1", "serious", "right");
        armed("zared3", "troubled");
        armed("zared4", "serious");
        wait(800);
        Event::onEvent();
    }
};

} // namespace

const EventModule NightScorpionMid{"NightScorpion-Mid", false, nullptr, &makeEvent<NightScorpionMidEvent>};

} // namespace Script::Game::Events
