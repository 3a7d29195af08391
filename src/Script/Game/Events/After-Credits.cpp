// After the credits: below Hamid's old house the hero and Lila talk of what
// comes now; zelen is the hero's from here, and play goes on on the world map.
#include "Script/Game/Events/EventList.h"

namespace Script::Game::Events {

namespace {

class AfterCreditsEvent final : public Event {
public:
    using Event::Event;

    void initializeEvent() override {
        setCurrentEvent("after-credits", 3);
        const std::string period = stage.noonOrNightPeriod();
        stage.changePeriod(period, true);
        setBackground("DungeonHamid", Fields::SceneKind::Battle, "6", std::nullopt, std::nullopt, period);
        changeSprite(player(), "City");
        setHeading(player(), "upright");
        setPosition(player(), 5400, 2400);
        stage.setAvatarVisible(false);
        stage.cameraChase(nullptr);
        stage.cameraSetPosition(5470, 2400);
        wait(1000);
        Event::initializeEvent();
    }

    void heroSays(const std::string& key, const std::string& expression) { armed(key, expression); }
    void lilaSays(const std::string& key) { showDialog(portrait("lila", "default"), "/a[lila]", line(key), "left", true); }

    void onEvent() override {
        setBeat(1, "the hero and Lila");
        const std::pair<const char*, const char*> talk[] = {
            {"zared1", "light"},    {"lila1", ""}, {"zared2", "light"},    {"lila2", ""},
            {"zared3", "light"},    {"lila3", ""}, {"zared4", "shock"},    {"lila4", ""},
            {"zared5", "confuse"},  {"lila5", ""}, {"zared6", "troubled"}, {"zared7", "troubled"},
            {"lila6", ""}};
        for (const auto& [key, expression] : talk) {
            if (key[0] == 'z') heroSays(key, expression);
            else lilaSays(key);
        }
        wait(600);
        Event::onEvent();
    }

    void finishEvent() override {
        reset();
        unlockDjinn("zelen");
        closeOnMap({{"target", "Dulshara"}, {"type", "Places"}, {"lastScene", "DungeonHamid"}});
        Event::finishEvent();
    }
};

} // namespace

const EventModule AfterCredits{"After-Credits", true, nullptr, &makeEvent<AfterCreditsEvent>};

} // namespace Script::Game::Events
