// The ghosts laid, the girl asks the hero for help and fades into the light;
// next noon he is back in the quarter.
#include "Script/Game/CreatureHandle.h"
#include "Script/Game/Events/EventList.h"

namespace Script::Game::Events {

namespace {

// Plays a farewell in two white flashes, the second hiding the start of the girl's fading.
// initializeEvent sets the hero, the avatar and the girl close together; onEvent works from those
// places, fetching the avatar afresh and using the stored girl. finishEvent then moves the hero to
// another map by day.
class GhostEndEvent final : public Event {
public:
    using Event::Event;
    CreatureHandle girl;

    void initializeEvent() override {
        setCurrentEvent("Ghost-End");
        setBackground("Dungeon-Tariq-Ghost", Fields::SceneKind::Battle, "1");
        changeSprite(player(), "Battle");
        setPosition(player(), 540, 323);
        setHeading(player(), "downleft");
        CreatureHandle avatar = stage.avatar();
        setPosition(avatar, 566, 335);
        setHeading(avatar, "left");
        stage.cameraSetPosition(540, 323);
        stage.cameraChase(nullptr);
        wait(1000);
        girl = getNPC("kid-5", cast("Girl", "freeze", 492, 319));
        setHeading(girl, "left");
        Event::initializeEvent();
    }

    void ziv(const std::string& key, const std::string& expression) { djinn("ziv", key, expression); }

    void onEvent() override {
        CreatureHandle avatar = stage.avatar();
        setBeat(1, "the girl again");
        stage.playMusic("emo_mysterious", 1000);
        sheatheWeapon(player());
        setHeading(player(), "left");

        setBeat(2, "the talk");
        armed("zared1", "light");
        armed("zared2", "light");
        ziv("ziv1", "annoyed");
        setHeading(player(), "downright");
        armed("zared3");
        setHeading(player(), "left");
        named("girl", "girl1");

        setBeat(3, "the first flash");
        stage.fadeOut("white", 60, true);
        stage.playSound("light");
        stage.fadeIn("white", 600, false);
        wait(100);
        // The hero stands at x 540 and the avatar at 566, so right and left turn them to face each
        // other. The pair of turns after the wait sets them back to back, as if looking about.
        setHeading(player(), "right");
        setHeading(avatar, "left");
        wait(300);
        setHeading(player(), "left");
        setHeading(avatar, "right");
        wait(1000);

        setBeat(4, "she vanishes");
        stage.fadeOut("white", 60, true);
        // Her rise from y 319 to 109 is started while the screen is white. Her fade is given 2000,
        // twice the 1000 the white takes to clear.
        dragTo(girl, 492, 109, 20, false);
        fadeFigure(girl, 0, 2000);
        stage.playSound("light");
        stage.fadeIn("white", 1000, true);
        setHeading(avatar, "left");
        // He was last turned left, so the move from x 540 to 580 takes him backwards, away from
        // where she stood.
        dragTo(player(), 580, 323, 100, false);

        setBeat(5, "gone");
        armed("zared4", "shock");
        armed("zared5", "shock");
        setHeading(player(), "down");
        ziv("ziv2", "laugh");
        armed("zared6", "troubled");
        wait(100);

        setBeat(6, "the end");
        Event::onEvent();
    }

    void finishEvent() override {
        reset();
        // Noon is set before the rebuild, so the quarter is built for the day and not for the hour
        // the scene was played at.
        stage.changePeriod("noon", true);
        rebuildAt("tariq-residential", Fields::SceneKind::City, "2", 1395, 270);
        Event::finishEvent();
    }
};

} // namespace

const EventModule GhostEnd{"Ghost-End", true, nullptr, &makeEvent<GhostEndEvent>};

} // namespace Script::Game::Events
