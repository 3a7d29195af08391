// Ziv's voice in the hero's ear while a lady of the market catches his eye.
#include "Script/Game/Events/EventList.h"
#include "Script/Game/Events/ZivVoice.h"

namespace Script::Game::Events {

namespace {

class ZivMarketEvent final : public ZivVoice {
public:
    using ZivVoice::ZivVoice;

    void initializeEvent() override {
        setCurrentEvent("Ziv-Market");
        ZivVoice::initializeEvent();
    }
    // The lady who stops the hero, facing him.
    void castActors() override { getNPC("woman-2", cast("Lady", "freeze", 215, 150, nlohmann::json{"left", "front"})); }

    void onEvent() override {
        setBeat(1, "the lady");
        ziv("ziv1", "cocky");
        armed("zared1", "confuse");
        named("pretty-lady", "girl1");
        armed("zared2", "shy");
        armed("zared3", "shy");
        named("pretty-lady", "girl2");
        armed("zared4", "confuse");
        armed("zared5", "shy");
        ziv("ziv2", "cocky");
        ziv("ziv3", "cocky");
        ziv("ziv4", "default");
        ziv("ziv5", "cocky");
        ziv("ziv6", "default");
        wait(100);
        Event::onEvent();
    }
};

} // namespace

const EventModule ZivMarket{"Ziv-Market", true, nullptr, &makeEvent<ZivMarketEvent>};

} // namespace Script::Game::Events
