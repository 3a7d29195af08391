// The ledge above Hadjara's countryside: the hero climbs after Lila, she
// jumps, and he is left alone at the top.
#include "Script/Game/CreatureHandle.h"
#include "Script/Game/Events/HadjaraScene.h"

namespace Script::Game::Events {

namespace {

constexpr double kFootX = 630, kFootY = 720; // the foot of the ledge
constexpr double kTopX = 650, kTopY = 650;   // where the climb leaves the hero

// Moves the hero and Lila by turns up the ledge, from 630, 790 to the top near 650, 650. The hero
// has two sprites: "City" for standing and walking, "Event-NewRabab" for the climbing animations.
// Each change of sprite comes before the animation that belongs to it, and that order has to be
// kept.
class HadjaraStart2Event final : public HadjaraScene {
public:
    using HadjaraScene::HadjaraScene;
    CreatureHandle lila;

    void initializeEvent() override {
        // The lines come from the section of the scene before this one, and the keys carry on from
        // it: that scene ends with "lila28" and "zared30", this one uses "lila29", "zared30_1" and
        // "zared31".
        useSection("Hadjara-Start");
        // The scene plays at the period it finds, noon or night.
        const std::string period = stage.noonOrNightPeriod();
        // One value goes both to the stage and to the background, so the two can't disagree about
        // the time of day.
        stage.changePeriod(period, true);
        setBackground("hadjara-rural", Fields::SceneKind::City, "1", std::nullopt, std::nullopt, period);
        changeSprite(player(), "City");
        setPosition(player(), kFootX, 790);
        setHeading(player(), "up");
        stage.setAvatarVisible(false);
        // The camera stands at y 560, 230 above the hero, to show the slope he is about to climb.
        // It follows him only from beat 3 on.
        stage.cameraSetPosition(kFootX, 790 - 230);
        wait(1000);
        Event::initializeEvent();
    }

    void onEvent() override {
        setBeat(1, "Lila waits up the slope");
        lila = getNPC("lila", cast("Lila", "freeze", kFootX + 60, 740));
        setHeading(lila, "left");
        startAnimation(lila, "stand-downlefthoody", true, false);
        wait(2000);

        setBeat(2, "to the foot of the ledge");
        walkTo(player(), kFootX, kFootY);
        setHeading(lila, "left");
        startAnimation(lila, "stand-downlefthoody", true, false);

        setBeat(3, "the climb");
        changeSprite(player(), "Event-NewRabab");
        setHeading(player(), "up");
        startAnimation(player(), "preclimb-a", true, false);
        wait(1200);
        changeSprite(player(), "City");
        setHeading(player(), "upright");
        startAnimation(player(), "stand", true, false);
        setHeading(player(), "up");
        // The first short climb ends here at y 700, 20 above the foot, and the longer ones start
        // from it.
        walkTo(player(), kFootX, kFootY - 20);
        stage.cameraChase(player());
        changeSprite(player(), "Event-NewRabab");
        startAnimation(player(), "climb-a");
        changeSprite(player(), "City");
        setHeading(player(), "downright");
        startAnimation(player(), "stand", true, false);
        wait(1000);

        setBeat(4, "Lila follows him up");
        // Lila comes to 640, 725, close below the hero, before she is taken out of view for his
        // second climb.
        dragTo(lila, kFootX + 10, kFootY + 5, 50);
        changeSprite(player(), "Event-NewRabab");
        setHeading(player(), "down");
        setPosition(lila, 2000, kTopY); // out of view while he climbs
        startAnimation(player(), "climb-b");
        // The climb is drawn by the animation, and the hero's position is then set to the top by
        // hand. The sprite goes back to "City" next, ready for the walk to Lila.
        setPosition(player(), kTopX, kTopY);
        changeSprite(player(), "City");
        startAnimation(player(), "stand", true, false);
        setHeading(player(), "upright");
        setPosition(lila, kTopX + 40, kTopY - 10);
        wait(300);
        setHeading(lila, "right");
        startAnimation(lila, "walk-uplefthoody", true, false);
        dragTo(lila, kTopX + 80, kTopY - 40, 50);
        setHeading(lila, "left");
        startAnimation(lila, "stand-downlefthoody", true, false);
        wait(1000);
        // Ends at 700, 625, just short of Lila at 730, 610. finishEvent() works out the same
        // point, so a change here has to be made there too.
        walkTo(player(), kTopX + 50, kTopY - 25);
        setHeading(player(), "right");
        setHeading(lila, "left");
        startAnimation(lila, "stand-downlefthoody", true, false);

        setBeat(5, "where to");
        armed("zared30_1", "confuse");
        startAnimation(lila, "stand-downhoody", true, false);
        lilaSays("lila29", "default", "right");

        setBeat(6, "the jump");
        setHeading(player(), "down");
        // Lila is moved to x 2000 while the picture is black, so she is simply gone when it
        // clears.
        stage.fadeOutToBlack(1000, true);
        wait(2000);
        // This build carries no films: the jump is skipped, as a build without them does.
        setPosition(lila, 2000, kTopY);
        stage.fadeInFromBlack(1000, true);
        wait(1000);

        setBeat(7, "alone at the top");
        // Four headings with a wait of 600 after each, 2400 in all, before he settles facing
        // right.
        for (const char* way : {"right", "upright", "downright", "left"}) {
            setHeading(player(), way);
            wait(600);
        }
        setHeading(player(), "right");
        armed("zared31", "confuse");
        Event::onEvent();
    }

    void finishEvent() override {
        rebuildAt("hadjara-rural", Fields::SceneKind::City, "1", kTopX + 50, kTopY - 25);
        Event::finishEvent();
    }
};

} // namespace

const EventModule HadjaraStart2{"Hadjara-Start-2", true, nullptr, &makeEvent<HadjaraStart2Event>};

} // namespace Script::Game::Events
