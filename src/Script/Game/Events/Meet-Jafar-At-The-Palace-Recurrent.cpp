// Before the throne, on black: the hero's one thought of what waits inside,
// and the throne room entered at night for the final battle.
#include "Script/Game/Events/EventList.h"

namespace Script::Game::Events {

namespace {

constexpr double kThroneStartX = 1600, kThroneStartY = 459.5; // the throne room's start

class MeetJafarEvent final : public Event {
public:
    using Event::Event;

    void initializeEvent() override {
        setCurrentEvent("In-Front-of-The-Throne", 3);
        stage.changePeriod("night", true);
        setBackground("DungeonHamid", Fields::SceneKind::Battle, "6", std::nullopt, std::nullopt, "night");
        changeSprite(player(), "City");
        setHeading(player(), "upright");
        setPosition(player(), 5400, 2400);
        stage.setAvatarVisible(false);
        stage.fadeOutToBlack(100, false); // the scene stays on black
        wait(1000);
        Event::initializeEvent();
    }

    void onEvent() override {
        armed("zared1", "troubled");
        wait(600);
        Event::onEvent();
    }

    void finishEvent() override {
        stage.fadeInFromBlack(1000, false);
        rebuildAt("Throne-Room", Fields::SceneKind::Battle, "1", kThroneStartX, kThroneStartY);
        Event::finishEvent();
    }
};

} // namespace

const EventModule MeetJafarAtThePalaceRecurrent{"Meet-Jafar-At-The-Palace-Recurrent", true, nullptr,
                                                &makeEvent<MeetJafarEvent>};

} // namespace Script::Game::Events
