// Outside the inventor's house, with the guards gone from his door, the hero and
// Lila read what that means and go in for the old man together.
#include "Script/Game/CreatureHandle.h"
#include "Script/Game/Events/EventList.h"
#include "Script/Game/Events/InlineTalk.h"

namespace Script::Game::Events {

namespace {

class HadjaraIntoCaptureEvent final : public InlineTalk {
public:
    HadjaraIntoCaptureEvent(Fields::World& world, EventClass& cls) : InlineTalk(world, cls, "Hadjara-Capture") {}

    void onEvent() override {
        setBeat(1, "no guards at the door");
        // Lila at his side by the door, as they go in together.
        if (Creature* hero = player()) {
            CreatureHandle lila = getNPC("lila", cast("Lila", "freeze", hero->getX() + 45, hero->getY() + 10, nlohmann::json{"left", "front"}));
            startAnimation(lila, "stand-downlefthoody", true);
        }
        wait(800);
        armed("zared1", "serious");
        lilaSays("lila1");
        armed("zared2", "serious");
        lilaSays("lila2");
        lilaSays("lila3");
        wait(800);
        Event::onEvent();
    }
};

} // namespace

const EventModule HadjaraIntoCapture{"Hadjara-Into-Capture", false, nullptr, &makeEvent<HadjaraIntoCaptureEvent>};

} // namespace Script::Game::Events
