// Running after Dunia up the highland, the hero is caught by a rockslide and
// comes to in the room below with her kneeling beside him.
#include "Script/Game/CreatureHandle.h"
#include "Script/Game/Events/EventList.h"

namespace Script::Game::Events {

namespace {

// Carries the hero and Dunia from one room to the next within a single script. The first three
// beats run in the upper room, a white cover hides the change of section, and the last three play
// in the room below. The Dunia handle is used on both sides of that change. finishEvent then
// rebuilds the lower room where the hero ended.
class HighlandSplitEvent final : public Event {
public:
    using Event::Event;
    CreatureHandle dunia;

    void initializeEvent() override {
        setCurrentEvent("Highland-Split");
        setBackground("DungeonArxa", Fields::SceneKind::Battle, "6");
        changeSprite(player(), "Battle");
        setPosition(player(), 3777, 1917);
        setHeading(player(), "upleft");
        stage.setAvatarVisible(false);
        stage.cameraSetPosition(3777, 1917);
        stage.cameraChase(nullptr);
        dunia = getNPC("dunia", cast("Dunia", "freeze", 3727, 1917, "left"));
        setHeading(dunia, "left");
        Event::initializeEvent();
    }

    void loop(Creature* c, const std::string& state) { startAnimation(c, state, true, false); }

    void onEvent() override {
        setBeat(1, "after Dunia");
        loop(dunia, "battle-run");
        // Dunia stops at 3460 and the hero at 3520, so he stays 60 behind her; on the second run,
        // to 3352 and 3422, the gap is 70.
        dragTo(dunia, 3460, 1780, 160, false);
        runTo(player(), 3520, 1780);
        startAnimation(player(), "hit", false, false);
        stage.cameraShake(200);
        wait(200);
        loop(player(), "stand");
        setHeading(player(), "left");
        wait(800);
        loop(dunia, "battle-stand");
        setHeading(dunia, "right");

        setBeat(2, "a voice above");
        armed("zared1", "serious");
        duniaSays("dunia1", "shock");
        wait(1000);

        setBeat(3, "the rockslide");
        setHeading(player(), "upleft");
        setHeading(dunia, "left");
        loop(dunia, "battle-run");
        dragTo(dunia, 3352, 1708, 100, false);
        wait(300);
        runTo(player(), 3422, 1708);
        stage.cameraShake(500);
        wait(300);
        stage.vibrateDevice();
        // The white must be complete before the section changes. It stays up through Dunia's cry
        // and the placing of both figures, and lifts only once the new room is ready.
        stage.fadeOut("white", 200, true);
        loop(dunia, "battle-stand");
        duniaSays("dunia2", "shock");
        wait(1500);

        setBeat(4, "the room below");
        changeSection("7", "pintu1");
        stage.setAvatarVisible(true); // the door of the room below shows ziv beside him again
        // From here on the coordinates belong to section 7, so these placements have to follow
        // changeSection.
        setPosition(player(), 4820, 1970);
        setHeading(player(), "left");
        startAnimation(player(), "die", false, false);
        // The view opens near Dunia at 4702, 1694 and only later pans down to the hero lying at
        // 4820, 1970.
        stage.cameraSetPosition(4853, 1709);
        setPosition(dunia, 4702, 1694);
        setHeading(dunia, "right");
        // The long fade is not waited for, so the shaking, Dunia's line and the pan all happen
        // while the white is still thinning.
        stage.fadeIn("white", 10000, false);
        stage.cameraShake(1500);
        duniaSays("dunia3", "troubled");
        wait(2000);
        stage.cameraPan(4820, 1970, 30, false);
        wait(3000);

        setBeat(5, "he comes to");
        startAnimation(player(), "half-life");
        setPosition(player(), 4802, 1970);
        loop(player(), "stand");
        wait(800);
        setHeading(player(), "right");
        wait(800);
        setHeading(player(), "left");
        wait(1400);
        setHeading(player(), "downleft");
        sheatheWeapon(player());
        setHeading(player(), "downleft");
        wait(2000);
        setHeading(player(), "upright");
        stage.cameraChase(nullptr);
        walkTo(player(), 4650, 1870);
        setHeading(player(), "up");
        armed("zared2", "confuse");

        setBeat(6, "on together");
        loop(dunia, "battle-run");
        dragTo(dunia, 4722, 1759, 100);
        setHeading(dunia, "left");
        loop(dunia, "battle-stand");
        duniaSays("dunia4", "troubled");
        armed("zared3", "default");
        Event::onEvent();
    }

    void finishEvent() override {
        // The hero's last walk ended at 4650, 1870; a change to either pair of numbers needs the
        // same change in the other.
        rebuildAt("DungeonArxa", Fields::SceneKind::Battle, "7", 4650, 1870, "exclude-prior");
        Event::finishEvent();
    }
};

} // namespace

const EventModule HighlandSplit{"Highland-Split", true, nullptr, &makeEvent<HighlandSplitEvent>};

} // namespace Script::Game::Events
