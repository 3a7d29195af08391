// After the credits: below Hamid's old house the hero and Lila talk of what
// comes now; zelen is the hero's from here, and play goes on on the world map.
#include "Script/Game/Events/EventList.h"
#include "Script/Game/Events/HamidHallTalk.h"

namespace Script::Game::Events {

namespace {

class AfterCreditsEvent final : public HamidHallTalk {
public:
    using HamidHallTalk::HamidHallTalk;

    void initializeEvent() override { stageHall("after-credits"); }

    void onEvent() override {
        setBeat(1, "the hero and Lila");
        const std::pair<const char*, const char*> talk[] = {
            {"zared1", "light"},    {"lila1", ""}, {"zared2", "light"},    {"lila2", ""},
            {"zared3", "light"},    {"lila3", ""}, {"zared4", "shock"},    {"lila4", ""},
            {"zared5", "confuse"},  {"lila5", ""}, {"zared6", "troubled"}, {"zared7", "troubled"},
            {"lila6", ""}};
        for (const auto& [key, expression] : talk) {
            if (key[0] == 'z') armed(key, expression);
            else lilaSays(key);
        }
        wait(600);
        Event::onEvent();
    }

    void finishEvent() override { closeHall(); }
};

} // namespace

const EventModule AfterCredits{"After-Credits", true, nullptr, &makeEvent<AfterCreditsEvent>};

} // namespace Script::Game::Events
