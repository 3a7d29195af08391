// In the highland's last hollow the djinn arxa wakes in a rage: its roar fells
// Jameel and the wolves at its side, and ziv comes out for the fight.
#include "Script/Game/CreatureHandle.h"
#include "Script/Game/Events/EventList.h"

namespace Script::Game::Events {

namespace {

// Stages the roar that fells Jameel and the wolves, then hands the room back for the fight.
// initializeEvent places Jameel as an NPC but the arxa and its wolves as enemies, and keeps
// handles to them for onEvent. The script hides the change from standing to fallen figures behind
// a white fade, and brings the avatar into view only afterwards. finishEvent rebuilds the same
// room around the hero's last position.
class HighlandDjinnEvent final : public Event {
public:
    using Event::Event;
    CreatureHandle jameel, arxa;
    CreatureHandle wolves[3];

    void initializeEvent() override {
        setCurrentEvent("Highland-Djinn");
        stage.fadeOutMusic(2000);
        setBackground("DungeonArxa", Fields::SceneKind::Battle, "13");
        changeSprite(player(), "Battle");
        setPosition(player(), 2900, 4370);
        setHeading(player(), "right");
        stage.setAvatarVisible(false);
        stage.cameraSetPosition(2900, 4370);
        stage.cameraChase(nullptr);
        jameel = getNPC("jameel", cast("Jameel", "freeze", 3509, 4279, "left"));
        setHeading(jameel, "left");
        loop(jameel, "angry");
        arxa = addEnemy("13", "arxa", 3368, 4254, 5, 5);
        // Two wolves stand to the left of the arxa's 3368, at 3335 and 3279, and one to the right
        // at 3457.
        const double at[3][2] = {{3335, 4186}, {3279, 4234}, {3457, 4312}};
        for (int i = 0; i < 3; ++i) wolves[i] = addEnemy("13", "wolf", at[i][0], at[i][1], 5, 5);
        Event::initializeEvent();
    }

    void loop(Creature* c, const std::string& state) { startAnimation(c, state, true, false); }
    void ziv(const std::string& key, const std::string& expression) { djinn("ziv", key, expression); }

    void onEvent() override {
        setBeat(1, "Jameel before the djinn");
        runTo(player(), 3050, 4370);
        setHeading(player(), "upright");
        armed("zared1", "shout");
        stage.cameraPan(3368, 4254, 100, false);
        wait(2000);

        setBeat(2, "the roar");
        loop(arxa, "roar-event");
        wait(400);
        // The white must cover the view before the figures change: the arxa goes back to idle, and
        // Jameel and the wolves start to fall, before the fade-in shows them.
        stage.fadeOut("white", 100, true);
        loop(arxa, "idle");
        startAnimation(jameel, "die", false, false);
        dragTo(jameel, 3580, 4279, 100, false);
        for (Creature* w : wolves) startAnimation(w, "die", false, false);
        stage.fadeIn("white", 800, true);
        stage.cameraPan(3050, 4370, 100, false);
        // Felled by the roar: no loot, and they fade away as the dead do.
        for (Creature* w : wolves)
            if (w) stage.kill(*w);
        wait(1000);

        setBeat(3, "ziv comes out");
        armed("zared2", "shock");
        runTo(player(), 3138, 4301);
        // The avatar may be absent, so showing, placing and animating it all stay inside the
        // check.
        if (Creature* avatar = stage.avatar()) {
            stage.setAvatarVisible(true);
            setPosition(avatar, 3050, 4350);
            setHeading(avatar, "right");
            startAnimation(avatar, "show-event");
            loop(avatar, "idle");
        }
        ziv("ziv1", "serious");
        setHeading(player(), "downleft");
        armed("zared3", "shock");
        ziv("ziv2", "serious");
        setHeading(player(), "upright");
        armed("zared4", "shout");
        Event::onEvent();
    }

    void finishEvent() override {
        // These are the coordinates the hero ran to in the third beat, so he does not jump when
        // the room is rebuilt.
        rebuildAt("DungeonArxa", Fields::SceneKind::Battle, "13", 3138, 4301, "exclude-prior");
        Event::finishEvent();
    }
};

} // namespace

const EventModule HighlandDjinn{"Highland-Djinn", true, nullptr, &makeEvent<HighlandDjinnEvent>};

} // namespace Script::Game::Events
