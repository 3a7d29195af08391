// The trial of darkness's crossing: from the drowned hall the hero climbs out
// through the window and swims the black water to the far bank, stroke by
// stroke. It plays on every firing of its trigger.
#include "Script/Game/Events/HadjaraScene.h"

namespace Script::Game::Events {

namespace {

constexpr double kWindowX = 2545, kWindowY = 1930;
// The far side: where the swim starts, the line its strokes follow, and where it ends.
constexpr double kStartX = 3110, kStartY = 965;
constexpr double kSwimY = 1050, kSwimEndX = 3520;

class HadjaraSwimRecurrentEvent final : public HadjaraScene {
public:
    using HadjaraScene::HadjaraScene;

    void initializeEvent() override {
        useSection("Hadjara-Swim");
        stage.changePeriod(stage.noonOrNightPeriod(), true);
        setBackground("DungeonDarkness", Fields::SceneKind::Battle, "4");
        changeSprite(player(), "City");
        setPosition(player(), kWindowX, kWindowY);
        setHeading(player(), "up");
        stage.setAvatarVisible(false);
        stage.cameraSetPosition(kWindowX, kWindowY);
        wait(1000);
        Event::initializeEvent();
    }

    // A stroke's cut: the back cover black at once, then cleared.
    void cut(double ms) { stage.fadeIn("black", ms, false); }
    void stroke(const std::string& swim, double dx, double dy) {
        setPosition(player(), player() ? player()->getX() + dx : 0, player() ? player()->getY() + dy : 0);
        cut(700);
        loops(player(), swim);
        wait(2000);
    }

    void onEvent() override {
        setBeat(1, "the window");
        wait(1000);
        armed("zared1", "shock", "right");

        setBeat(2, "through it");
        heroShadow(false);
        changeSprite(player(), "Event-NewRabab");
        setHeading(player(), "right");
        startAnimation(player(), "climb-window");
        setPosition(player(), kWindowX, kWindowY + 2000); // gone through
        wait(800);
        stage.fadeOut("black", 1000, true);

        setBeat(3, "the far side");
        setBackground("DungeonDarkness", Fields::SceneKind::Battle, "5", std::nullopt, "pintu1");
        wait(1000);
        setPosition(player(), kStartX, kStartY);
        stage.setAvatarVisible(false);
        changeSprite(player(), "Event-NewRabab");
        stage.cameraSetPosition(kStartX + 40, kStartY + 40);
        if (player()) stage.moveToLayer(*player(), "upper");
        stage.fadeIn("black", 1000, false);

        setBeat(4, "the strokes");
        wait(200);
        startAnimation(player(), "swim1");
        stroke("swim2", 90, 85);
        stage.cameraChase(player());
        stroke("swim3", 50, 0);
        setFigureScale(player(), 0.8);
        stroke("swim4", 50, 0);

        setBeat(5, "the bank");
        stage.fadeOut("black", 200, true);
        setFigureScale(player(), 1);
        setPosition(player(), kSwimEndX, kSwimY);
        wait(700);
        loops(player(), "swim5");
        stage.fadeIn("black", 1000, true);
        wait(1200);
        Event::onEvent();
    }

    void finishEvent() override {
        rebuildAt("DungeonDarkness", Fields::SceneKind::Battle, "5", kSwimEndX + 20, kSwimY, "exclude-prior-enemy");
        heroShadow(true);
        Event::finishEvent();
    }
};

} // namespace

const EventModule HadjaraSwimRecurrent{"Hadjara-Swim-Recurrent", true, nullptr, &makeEvent<HadjaraSwimRecurrentEvent>};

} // namespace Script::Game::Events
