// Once alev's quest is over, the first time the hero leaves the headquarters'
// back room the room is entered again without Jameel: he has gone back to
// his men on the line. No scene, only the way through behind black.
#include "Script/Game/Events/EventList.h"
#include "platform/Log.h"

namespace Script::Game::Events {

namespace {

class SideQuest233Event final : public Event {
public:
    using Event::Event;

    // Only after the release, and once the quest is no longer under way.
    static bool check(EventClass& cls, Fields::World& world) {
        cls.onQuest = "side-quest-23";
        return !cls.baseCheck(world) && world.hasStarted("Side-Quest-23-2");
    }

    void finishEvent() override {
        const std::string to = cls.splitTele.is_string() ? cls.splitTele.get<std::string>() : "";
        if (to == "hadjara") {
            rebuildAt("hadjara-residential", Fields::SceneKind::City, "1", 697, 538);
        } else {
            if (to != "rebellion-HQ")
                platform::log().warning("Side-Quest-23-3: the door named no known way through; the headquarters' hall is entered");
            rebuildAt("rebellion-HQ", Fields::SceneKind::City, "2", 2355, 457);
        }
        Event::finishEvent();
    }
};

} // namespace

const EventModule SideQuest23_3{"Side-Quest-23-3", true, &SideQuest233Event::check, &makeEvent<SideQuest233Event>};

} // namespace Script::Game::Events
