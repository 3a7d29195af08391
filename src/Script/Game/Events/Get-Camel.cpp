// In the camp the camel that dragged the hero out of the storm is given to him;
// he names it, and it licks his face.
#include "Script/Game/CreatureHandle.h"
#include "Script/Game/Events/EventList.h"

namespace Script::Game::Events {

namespace {

// The hero's spot by the camp's fire, where the scene leaves him.
constexpr double kSpotX = 1600, kSpotY = 600;

class GetCamelEvent final : public Event {
public:
    using Event::Event;

    void initializeEvent() override {
        setCurrentEvent("Get-Camel", 2);
        stage.changePeriod(stage.noonOrNightPeriod(), true);
        setBackground("alliance-camp", Fields::SceneKind::City, "1");
        changeSprite(player(), "City");
        setPosition(player(), kSpotX, kSpotY);
        setHeading(player(), "upright");
        stage.setAvatarVisible(false);
        stage.cameraSetPosition(kSpotX, kSpotY);
        stage.cameraChase(nullptr);
        wait(1000);
        Event::initializeEvent();
    }

    void onEvent() override {
        setBeat(1, "the camel");
        CreatureHandle camel = getNPC("zared-camel", cast("Saadi", "freeze", kSpotX + 61, kSpotY - 18));
        getNPC("rebel-14", cast("NPC", "return", kSpotX + 133, kSpotY + 14, nlohmann::json{"left", "back"}));
        hero("zared1", "light");
        hero("zared2");
        setHeading(player(), "right");
        named("rebel", "man1");

        setBeat(2, "its name");
        stage.setCamelName(askName("NameInput2", "default-camel"));
        setHeading(player(), "upright");
        hero("zared3", "light");
        startAnimation(camel, "lick", true, false);
        changeSprite(player(), "Event-NewRabab");
        setHeading(player(), "right");
        startAnimation(player(), "licked", true, false);
        wait(1000);
        Event::onEvent();
    }

    void finishEvent() override {
        reset();
        wait(1000);
        rebuildAt("alliance-camp", Fields::SceneKind::City, "1", kSpotX, kSpotY);
        Event::finishEvent();
    }
};

} // namespace

const EventModule GetCamel{"Get-Camel", true, nullptr, &makeEvent<GetCamelEvent>};

} // namespace Script::Game::Events
