// A young man of New Rabab tells the hero that nobody here asks where he
// comes from. Played where the hero meets him.
#include "Script/Game/Events/EventList.h"
#include "Script/Game/Events/InlineTalk.h"

namespace Script::Game::Events {

namespace {

class EasyOneEvent final : public InlineTalk {
public:
    EasyOneEvent(Fields::World& world, EventClass& cls) : InlineTalk(world, cls, "Easy-One") {}

    void onEvent() override {
        setBeat(1, "the young man");
        say({{"zared1", "hero", "light"}, {"man1", "young-man"}, {"zared2", "hero", "confuse"},
             {"zared3", "hero", "confuse"}, {"man2", "young-man"}, {"zared4", "hero", "light"}});
        setHeading(player(), "down");
        say({"zared5", "hero", "light"});
        wait(100);
        Event::onEvent();
    }
};

} // namespace

const EventModule EasyOne{"Easy-One", false, nullptr, &makeEvent<EasyOneEvent>};

} // namespace Script::Game::Events
