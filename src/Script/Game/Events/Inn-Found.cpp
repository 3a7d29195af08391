// Deep in the wolves' den a man's voice calls out of the dark: Farzin, the
// inn-keeper's husband, trapped beyond the pack. The hero draws his blade.
#include "Script/Game/CreatureHandle.h"
#include "Script/Game/Events/EventList.h"

namespace Script::Game::Events {

namespace {

// Plays a talk with a voice in the dark, ending with the hero's weapon drawn. Dunia is the one
// figure cast; the voice has no creature behind it, and the camera and the hero's turns give it a
// direction. initializeEvent has to store Dunia's handle before onEvent moves it, and finishEvent
// rebuilds the same background.
class InnFoundEvent final : public Event {
public:
    using Event::Event;
    CreatureHandle dunia;

    void initializeEvent() override {
        stage.changePeriod(stage.noonOrNightPeriod(), true);
        stage.fadeOutMusic(2000);
        // The name is the one InnFightEvent sets, not this module's own. The two scenes share one
        // run of keys, this one using "farzin1" to "farzin8" and "zared1" to "zared6".
        setCurrentEvent("Inn-Fight");
        setBackground("DungeonWolf", Fields::SceneKind::Battle, "4");
        changeSprite(player(), "City");
        setPosition(player(), 4365, 2180);
        stage.setAvatarVisible(false);
        stage.cameraSetPosition(4365, 2180);
        stage.cameraChase(nullptr);
        dunia = getNPC("dunia-city", cast("Dunia", "return", 4300, 2222));
        Event::initializeEvent();
    }

    // Farzin is never seen here: his voice comes out of the dark.
    void farzin(const std::string& key) { named("farzin", key); }
    void loop(Creature* c, const std::string& state) { startAnimation(c, state, true, false); }

    void onEvent() override {
        setBeat(1, "into the den");
        loop(dunia, "walk-right");
        dragTo(dunia, 4530, 2222, 100, false);
        walkTo(player(), 4600, 2180);
        loop(dunia, "idle-upright");

        setBeat(2, "a voice");
        farzin("farzin1");
        armed("zared1", "shock");
        setHeading(player(), "upright");
        wait(500);
        setHeading(player(), "downright");
        // Nobody is cast at 4717, 2007; the pan shows the dark place the voice comes from.
        stage.cameraPan(4717, 2007, 100, false);
        wait(500);
        farzin("farzin2");

        setBeat(3, "Farzin");
        setHeading(player(), "upright");
        // The way up lowers y from 2222 to 2112, and the loop is changed to match before the drag.
        loop(dunia, "walk-up");
        dragTo(dunia, 4530, 2112, 100, false);
        walkTo(player(), 4685, 2100);
        loop(dunia, "idle-upright");
        wait(1000);
        farzin("farzin3");
        wait(500);
        duniaSays("dunia1", "shock");
        setHeading(player(), "downleft");
        armed("zared2", "serious");
        setHeading(player(), "upright");
        wait(1000);
        armed("zared3", "serious");
        farzin("farzin4");
        armed("zared4", "confuse");
        wait(1000);
        duniaSays("dunia2", "troubled");
        farzin("farzin5");
        farzin("farzin6");
        armed("zared5", "serious");
        farzin("farzin7");
        setHeading(player(), "right");
        armed("zared6", "shout");
        farzin("farzin8");

        setBeat(4, "the blade");
        // Returns from the voice to 4685, 2100, where the player has stood since the walk in beat
        // 3, so the drawing of the weapon is in view.
        stage.cameraPan(4685, 2100, 100, false);
        wait(1000);
        drawWeapon(player());

        setBeat(5, "the pack");
        wait(100);
        Event::onEvent();
    }

    void finishEvent() override {
        // The player is set down at 4666, 2160, a little off the 4685, 2100 where the scene ends.
        rebuildAt("DungeonWolf", Fields::SceneKind::Battle, "4", 4666, 2160, "exclude-prior");
        Event::finishEvent();
    }
};

} // namespace

const EventModule InnFound{"Inn-Found", true, nullptr, &makeEvent<InnFoundEvent>};

} // namespace Script::Game::Events
