// Weeks after the mayor's fall Sanaz, now the town's shaman and its mayor,
// stops the hero in the square; how she greets him depends on whether he
// was the one who cut her loose in the mansion.
#include "Script/Game/CreatureHandle.h"
#include "Script/Game/Events/EventList.h"

namespace Script::Game::Events {

namespace {

// Stages the meeting with Sanaz in the town square, with one branch in the talk. initializeEvent
// sets up the whole picture: field, hero, camera, time of day, Sanaz and two guards. onEvent then
// plays five beats, and in the third asks whether "Mayor-Sanaz" has started to choose how she
// speaks of the mansion. finishEvent rebuilds the same field around the spot where the hero's last
// walk ends.
class ShamanMayorEvent final : public Event {
public:
    using Event::Event;
    CreatureHandle sanaz;

    void initializeEvent() override {
        setCurrentEvent("Shaman-Mayor");
        // The field is set before the hero and the other figures are placed on it. The camera gets
        // the hero's own coordinates, 530, 755, so the scene opens centred on him.
        setBackground("tariq", Fields::SceneKind::City, "1");
        changeSprite(player(), "City");
        setPosition(player(), 530, 755);
        setHeading(player(), "upleft");
        stage.cameraSetPosition(530, 755);
        stage.setAvatarVisible(false);
        stage.changePeriod(stage.noonOrNightPeriod(), true);
        // Only this handle is kept, since onEvent turns Sanaz later; the two guards are placed and
        // not touched again.
        sanaz = getNPC("sanaz", cast("Sanaz-mayor", "return", 454, 688));
        getNPC("swordman", cast("Guard", "freeze", 560, 696, {"left", "front"}));
        getNPC("swordman", cast("Guard", "freeze", 420, 770, {"left", "front"}));
        Event::initializeEvent();
    }

    void sanazSays(const std::string& key) { named("sanaz", key); }

    void onEvent() override {
        setBeat(1, "the new mayor");
        // hasStarted asks only that the other event began, not how it ended.
        const bool rescued = world.hasStarted("Mayor-Sanaz");
        armed("zared1", "shock");
        sanazSays("shaman1");
        sanazSays("shaman2");
        armed("zared2", "confuse");
        sanazSays("shaman3");
        armed("zared3", "shock");
        sanazSays("shaman4");
        sanazSays("shaman5");

        setBeat(2, "pulled aside");
        dragTo(player(), 545, 770, 100, false);
        armed("zared4", "confuse");
        armed("zared5", "default");
        sanazSays("shaman6");
        sanazSays("shaman7");
        sanazSays("shaman8");

        setBeat(3, "the mansion");
        // If it has started, one line plays, "shaman9_1". If not, four do: "shaman9_2",
        // "zared5_1", "shaman9_3" and "zared5_2". Both ways meet again at "shaman10", so later
        // lines must fit either.
        if (rescued) {
            sanazSays("shaman9_1");
        } else {
            sanazSays("shaman9_2");
            armed("zared5_1", "confuse");
            sanazSays("shaman9_3");
            armed("zared5_2", "light");
        }

        setBeat(4, "the town's shaman");
        sanazSays("shaman10");
        setHeading(player(), "left");
        armed("zared6", "default");
        sanazSays("shaman11");
        armed("zared7", "serious");
        sanazSays("shaman12");
        sanazSays("shaman13");
        wait(1000);
        armed("zared8", "troubled");
        setHeading(player(), "upleft");
        armed("zared9", "serious");
        sanazSays("shaman14");
        armed("zared10", "serious");
        sanazSays("shaman15");

        setBeat(5, "a bed in the shaman's house");
        // This spot is the same 525, 750 that finishEvent hands to rebuildAt; change one without
        // the other and the hero jumps when the scene ends.
        walkTo(player(), 525, 750, false);
        armed("zared11", "light");
        startAnimation(player(), "idle");
        startAnimation(player(), "stand", true);
        armed("zared12", "default");
        sanazSays("shaman16");
        sanazSays("shaman17");
        armed("zared13", "confuse");
        sanazSays("shaman18");
        setHeading(sanaz, "left");
        sanazSays("shaman19");
        wait(1000);
        armed("zared14", "light");
        setHeading(sanaz, "right");
        sanazSays("shaman20");
        armed("zared15", "light");
        sanazSays("shaman21");
        setHeading(player(), "downright");
        armed("zared16", "default");
        wait(800);
        Event::onEvent();
    }

    void finishEvent() override {
        rebuildAt("tariq", Fields::SceneKind::City, "1", 525, 750);
        Event::finishEvent();
    }
};

} // namespace

const EventModule ShamanMayor{"Shaman-Mayor", true, nullptr, &makeEvent<ShamanMayorEvent>};

} // namespace Script::Game::Events
