// The great sandman falls apart into the desert; the hero wakes in the last
// dune, half buried, and ziv tells him what he saw while he was out.
#include "Script/Game/Events/EventList.h"

namespace Script::Game::Events {

namespace {

constexpr double kSpotX = 640, kSpotY = 3750;

class GreatSandmanEndEvent final : public Event {
public:
    using Event::Event;

    void initializeEvent() override {
        setCurrentEvent("GreatSandman-End", 2);
        stage.fadeOutMusic(2000);
        stage.changePeriod(stage.noonOrNightPeriod(), true);
        setBackground("DungeonSandman", Fields::SceneKind::Battle, "10");
        changeSprite(player(), "Event-NewRabab");
        setPosition(player(), kSpotX, kSpotY);
        setHeading(player(), "down");
        stage.cameraSetPosition(kSpotX, kSpotY);
        stage.cameraChase(nullptr);
        stage.setAvatarVisible(false);
        wait(1000);
        Event::initializeEvent();
    }

    void onEvent() override {
        setBeat(1, "the sandman's death");
        stage.fadeOut("black", 80, true);
        // The death plays over the black screen; a white flash ends it.
        wait(3000);
        stage.fadeIn("white", 1000, false);
        wait(200);

        setBeat(2, "the hero wakes");
        startAnimation(player(), "sleep");
        wait(1000);
        startAnimation(player(), "roll");
        changeSprite(player(), "City");
        setHeading(player(), "down");
        startAnimation(player(), "stand", true);
        stage.playMusic("emo_mysterious", 2000);
        wait(1500);
        setHeading(player(), "upleft");
        wait(800);
        setHeading(player(), "downright");
        wait(800);
        setHeading(player(), "upright");
        armed("zared2", "serious");

        setBeat(3, "ziv saw it");
        showSoul(kSpotX - 201, kSpotY - 17, "right");
        setHeading(player(), "upleft");
        djinn("ziv", "ziv2", "serious");
        armed("zared3", "serious");
        djinn("ziv", "ziv3", "serious");
        wait(100);
        Event::onEvent();
    }

    void finishEvent() override {
        reset();
        rebuildAt("DungeonSandman", Fields::SceneKind::Battle, "10", kSpotX + 180, kSpotY, "exclude-prior");
        Event::finishEvent();
    }
};

} // namespace

const EventModule GreatSandmanEnd{"GreatSandman-End", true, nullptr, &makeEvent<GreatSandmanEndEvent>};

} // namespace Script::Game::Events
