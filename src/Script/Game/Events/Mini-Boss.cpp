// In the bar a young man tells of the swarm's leader in the hollow east of
// town and a lively guy laughs at him, until both look at the hero. The
// swarm's quest follows; the fight is the hollow's.
#include "Script/Game/CreatureHandle.h"
#include "Script/Game/Events/EventList.h"

namespace Script::Game::Events {

namespace {

// Where the hero stands in the bar's back room, and where the scene leaves him.
constexpr double kHeroX = 980, kHeroY = 1360;

class MiniBossEvent final : public Event {
public:
    using Event::Event;

    void initializeEvent() override {
        setCurrentEvent("Mini-Boss", 2);
        stage.changePeriod(stage.noonOrNightPeriod(), true);
        setBackground("new-rabab-bar", Fields::SceneKind::City, "2");
        changeSprite(player(), "City");
        setPosition(player(), kHeroX, kHeroY);
        setHeading(player(), "downright");
        stage.setAvatarVisible(false);
        stage.cameraSetPosition(1008, 1381);
        wait(1000);
        Event::initializeEvent();
    }

    void youngMan(const std::string& key) { named("young-man", key); }
    void livelyGuy(const std::string& key) { named("lively-guy", key); }

    void onEvent() override {
        setBeat(1, "the swarm's tale");
        getNPC("rebel-6", cast("man", "freeze", kHeroX + 70, kHeroY, nlohmann::json{"left", "front"}));
        CreatureHandle second = getNPC("rebel-4", cast("man", "freeze", kHeroX + 40, kHeroY + 40, nlohmann::json{"right", "back"}));
        youngMan("manA1");
        livelyGuy("manB1");
        livelyGuy("manB2");
        youngMan("manA2");
        youngMan("manA3");
        livelyGuy("manB3");
        livelyGuy("manB4");

        setBeat(2, "the new one");
        setHeading(second, "left");
        armed("zared1", "confuse");
        for (const char* k : {"manA4", "manA5", "manA6", "manA7", "manA8"}) youngMan(k);
        wait(1000);
        Event::onEvent();
    }

    void finishEvent() override {
        reset();
        rebuildAt("new-rabab-bar", Fields::SceneKind::City, "2", kHeroX, kHeroY);
        Event::finishEvent();
    }
};

} // namespace

const EventModule MiniBoss{"Mini-Boss", true, nullptr, &makeEvent<MiniBossEvent>};

} // namespace Script::Game::Events
