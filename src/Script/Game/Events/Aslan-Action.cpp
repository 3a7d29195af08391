// The talk of the lion's first hall on its own, Dunia and Ziv with the hero.
#include "Script/Game/Events/EventList.h"
#include "Script/Game/Events/ZivVoice.h"

namespace Script::Game::Events {

namespace {

class AslanActionEvent final : public ZivVoice {
public:
    using ZivVoice::ZivVoice;

    void initializeEvent() override {
        setCurrentEvent("Aslan-Action");
        ZivVoice::initializeEvent();
    }

    void onEvent() override {
        setBeat(1, "what comes next");
        duniaSays("dunia1", "light");
        armed("zared1", "light");
        duniaSays("dunia2", "serious");
        for (const char* key : {"zared2", "zared3", "zared4"}) armed(key, "serious");
        ziv("ziv1", "cocky");
        armed("zared5", "confuse");
        armed("zared6", "serious");
        armed("zared7", "light");
        Event::onEvent();
    }
};

} // namespace

const EventModule AslanAction{"Aslan-Action", true, nullptr, &makeEvent<AslanActionEvent>};

} // namespace Script::Game::Events
