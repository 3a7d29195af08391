// The hero meets Dunia in the upper streets of Tariq; the healer Sanaz comes
// by, and the hero shows her the dagger.
#include "Script/Game/CreatureHandle.h"
#include "Script/Game/Events/EventList.h"

namespace Script::Game::Events {

namespace {

// Stages a three-way meeting on a street section it loads itself, with Dunia and Sanaz cast at
// fixed spots and their handles kept for the later beats. onEvent works like a marked floor plan:
// each walk, drag and camera pan uses coordinates chosen against where the previous beat left the
// others. finishEvent then unlocks Dunia and rebuilds the section around the hero's last position.
// Moving one figure therefore means checking the spots and headings of the others, and the rebuild
// point too.
class DuniaShamanEvent final : public Event {
public:
    using Event::Event;
    CreatureHandle dunia;
    CreatureHandle sanaz;

    void initializeEvent() override {
        setCurrentEvent("Dunia-Shaman");
        setBackground("tariq", Fields::SceneKind::City, "2");
        changeSprite(player(), "City");
        setPosition(player(), 1894, 903);
        stage.cameraSetPosition(2253, 888);
        stage.cameraChase(nullptr);
        stage.changePeriod(stage.noonOrNightPeriod(), true);
        dunia = getNPC("dunia", cast("Dunia", "freeze", 1720, 710));
        sanaz = getNPC("sanaz", cast("Sanaz", "freeze", 1888, 1110));
        setHeading(dunia, "left");
        setHeading(player(), "upleft");
        // The view stays where it was put while the two talk.
        stage.cameraSetPosition(2253, 888);
        Event::initializeEvent();
    }

    // Declared in this class, the name is found before any duniaSays from an outer scope, so the
    // lines here go through ally with the side fixed to "left".
    void duniaSays(const std::string& key, const std::string& expression) { ally("dunia", key, expression, "left"); }
    void shaman(const std::string& key) { named("sanaz", key); }

    void onEvent() override {
        setBeat(1, "a familiar face");
        wait(1000);
        // The view was set at 2253, 888, well to the right of everyone, and now travels to within
        // 8 units of Dunia at 1720, 710.
        stage.cameraPan(1712, 706, 100, false);
        armed("zared1");

        setBeat(2, "closer");
        setHeading(dunia, "right");
        // Stops 46 units right of Dunia and 22 below her, which is why she has just been turned to
        // the right.
        walkTo(player(), 1766, 732);

        setBeat(3, "Dunia");
        duniaSays("dunia1", "happy");
        armed("zared2", "light");
        duniaSays("dunia2", "default");
        armed("zared3");
        duniaSays("dunia3", "happy");
        armed("zared4", "light");

        setBeat(4, "her worry");
        setHeading(dunia, "left");
        wait(200);
        duniaSays("dunia4", "troubled");
        armed("zared5", "troubled");

        setBeat(5, "shy");
        setHeading(dunia, "right");
        wait(800);
        duniaSays("dunia5", "shy");
        armed("zared6");
        duniaSays("dunia6", "shy");
        wait(1000);

        setBeat(6, "Sanaz arrives");
        stage.cameraPan(1888, 888, 60, false);
        setHeading(sanaz, "left");
        startAnimation(sanaz, "walkBack", true);
        // Sanaz was cast at 1888, 1110, so this brings her 222 units straight up. The walking
        // animation has to be started separately before the drag and replaced by "back" after it.
        dragTo(sanaz, 1888, 888, 60);
        startAnimation(sanaz, "back", true);
        // The position is read through the handle, so an empty one has to be ruled out first; the
        // pan is then simply left out.
        if (sanaz) stage.cameraPan(sanaz->getX(), sanaz->getY(), 100, false);
        wait(800);

        setBeat(7, "the healer");
        shaman("shaman1");
        shaman("shaman2");
        setHeading(player(), "downright");
        duniaSays("dunia7", "happy");

        setBeat(8, "to Sanaz");
        // Puts him 38 units above Sanaz at 1888, 888, so "down" turns him to face her. Her later
        // step to y 865 narrows the gap to 15.
        walkTo(player(), 1888, 850);
        setHeading(player(), "down");
        armed("zared7");
        shaman("shaman3");

        setBeat(9, "the dagger shown");
        setHeading(player(), "downright");
        startAnimation(player(), "show-dagger");
        startAnimation(player(), "hold-dagger", true);
        armed("zared8", "serious");

        setBeat(10, "a closer look");
        startAnimation(sanaz, "walkBack", true);
        dragTo(sanaz, 1888, 865, 60);
        startAnimation(sanaz, "back", true);
        wait(1000);
        shaman("shaman4");

        setBeat(11, "her advice");
        // Ends the dagger pose begun in beat 9; without this and the "stand" below, no call here
        // would take him out of "hold-dagger" for the rest of the talk.
        startAnimation(player(), "put-dagger");
        setHeading(player(), "down");
        startAnimation(player(), "stand", true);
        shaman("shaman5");
        shaman("shaman6");
        armed("zared9", "light");
        shaman("shaman7");

        setBeat(12, "goodbye for now");
        setHeading(player(), "upleft");
        armed("zared10", "light");
        duniaSays("dunia8", "happy");
        wait(100);
        Event::onEvent();
    }

    void finishEvent() override {
        unlockChar("dunia");
        // The same spot where his last walk ended, so he does not jump when the section is
        // rebuilt.
        rebuildAt("tariq", Fields::SceneKind::City, "2", 1888, 850);
        Event::finishEvent();
    }
};

} // namespace

const EventModule DuniaShaman{"Dunia-Shaman", true, nullptr, &makeEvent<DuniaShamanEvent>};

} // namespace Script::Game::Events
