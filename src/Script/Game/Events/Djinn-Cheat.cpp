// A stranger in the street knows more about sealed djinn than he should: the
// guide introduces himself, and from now on he hints at the djinn quests.
#include "Script/Game/Creature.h"
#include "Script/Game/Events/EventList.h"

namespace Script::Game::Events {

namespace {

class DjinnCheatEvent final : public Event {
public:
    using Event::Event;
    Creature* guide = nullptr;

    void initializeEvent() override {
        setCurrentEvent("side-quest-guide", kSideQuests);
        guide = getNPC("Djinn-Cheat");
        Event::initializeEvent();
    }

    void onEvent() override {
        setBeat(1, "the stranger");
        stage.fadeOutToBlack(1000, true);
        setPosition(player(), 900, 910);
        setHeading(player(), "downright");
        stage.fadeInFromBlack(1000, false);
        walkTo(player(), 960, 920);
        startAnimation(guide, "talk", true, false);
        named("informant", "jareth1");
        startAnimation(guide, "idle", true, false);
        setHeading(player(), "upright");
        armed("zared1", "shock");

        setBeat(2, "his name");
        named("jareth", "jareth2");
        startAnimation(guide, "talk", true, false);
        named("jareth", "jareth3");
        startAnimation(guide, "idle", true, false);
        Event::onEvent();
    }
};

} // namespace

const EventModule DjinnCheat{"Djinn-Cheat", false, nullptr, &makeEvent<DjinnCheatEvent>};

} // namespace Script::Game::Events
