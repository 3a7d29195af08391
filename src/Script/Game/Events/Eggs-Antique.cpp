// Goltas, asked about the egg, has had no such offer and would not touch a
// living thing; he points the hero to the peddler of rare goods.
#include "Script/Game/Creature.h"
#include "Script/Game/Events/EventList.h"

namespace Script::Game::Events {

namespace {

class EggsAntiqueEvent final : public Event {
public:
    using Event::Event;

    void initializeEvent() override {
        setCurrentEvent("Eggs-Antique");
        Event::initializeEvent();
    }

    void onEvent() override {
        stage.fadeOut("black", 1000, true);
        setPosition(player(), 1411, 564);
        setHeading(player(), "upright");
        stage.setAvatarVisible(false);
        stage.fadeIn("black", 1000, false);
        wait(500);

        setBeat(1, "the old trader");
        for (const char* key : {"goltas1", "zared1", "goltas2", "zared2", "goltas3", "zared3"}) {
            if (key[0] == 'z') armed(key, "serious", "right");
            else named("goltas", key);
        }

        setBeat(2, "on his way");
        stage.fadeOut("black", 1000, true);
        stage.setAvatarVisible(true);
        wait(800);
        stage.fadeIn("black", 1000, true);
        Event::onEvent();
    }
};

} // namespace

const EventModule EggsAntique{"Eggs-Antique", false, nullptr, &makeEvent<EggsAntiqueEvent>};

} // namespace Script::Game::Events
