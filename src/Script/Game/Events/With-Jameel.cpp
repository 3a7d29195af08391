// The bet taken, a second word with Jameel takes the two of them to the scorpion
// nest: no scene, only the fades, and the hero starts its first room with Jameel.
#include "Script/Game/Events/EventList.h"

namespace Script::Game::Events {

namespace {

class WithJameelEvent final : public Event {
public:
    using Event::Event;

    // Jameel stands in the square with his bet from early on: his talk only leads to the nest once it is taken.
    static bool check(EventClass& cls, Fields::World& world) {
        cls.onQuest = "coop-jameel";
        return cls.baseCheck(world);
    }

    void finishEvent() override {
        reset();
        stage.rebuildField({"DungeonCoop", Fields::SceneKind::Battle, std::string("1"), "exclude-prior"});
        addParty("jameel");
        Event::finishEvent();
    }
};

} // namespace

const EventModule WithJameel{"With-Jameel", true, &WithJameelEvent::check, &makeEvent<WithJameelEvent>};

} // namespace Script::Game::Events
