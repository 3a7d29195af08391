// A stranger in the street knows more about sealed djinn than he should: the
// guide introduces himself, and from now on he hints at the djinn quests.
#include "Script/Game/CreatureHandle.h"
#include "Script/Game/Events/EventList.h"

namespace Script::Game::Events {

namespace {

class DjinnCheatEvent final : public Event {
public:
    using Event::Event;
    CreatureHandle guide;

    void initializeEvent() override {
        setCurrentEvent("side-quest-guide", kSideQuests);
        guide = getNPC("Djinn-Cheat");
        Event::initializeEvent();
    }

    void onEvent() override {
        setBeat(1, "the stranger");
        // Behind black the hero is put a little way down and left of the guide,
        // then walks up to him.
        const double gx = guide ? guide->getX() : 0, gy = guide ? guide->getY() : 0;
        stage.fadeOutToBlack(1000, true);
        setPosition(player(), gx - 130, gy + 40);
        setHeading(player(), "downright");
        stage.fadeInFromBlack(1000, false);
        walkTo(player(), gx - 70, gy + 50);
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
