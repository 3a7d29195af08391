// The raid beaten, the hero breaks the artefact that bound Azalea; she chooses to
// walk with him, and at the palace the Sultan hears of Jafar's failure.
#include "Script/Game/CreatureHandle.h"
#include "Script/Game/Events/EventList.h"
#include "Text/Dictionary.h"

namespace Script::Game::Events {

namespace {

// Plays the freeing of Azalea at night in the camp, then the palace talk, and ends on the world
// map. Two figures stand for Azalea: bound is seen first and fades when the artefact breaks, while
// azalea is hidden from the start and shown once Ziba has spoken. initializeEvent casts them with
// Ziba and the two guards, and onEvent relies on all of those handles. The palace part changes the
// event name and is told in dialogue over a black screen.
class AzaleaEndEvent final : public Event {
public:
    using Event::Event;
    CreatureHandle ziba;
    CreatureHandle azalea;
    CreatureHandle bound; // her figure at the artefact
    CreatureHandle guards[2];

    void initializeEvent() override {
        setCurrentEvent("Azalea-End");
        setBackground("encampment", Fields::SceneKind::City, "5");
        changeSprite(player(), "Battle");
        setPosition(player(), 2578, 3565);
        setHeading(player(), "right");
        stage.cameraSetPosition(2558, 3580);
        CreatureHandle avatar = stage.avatar();
        setPosition(avatar, 2560, 3585);
        setHeading(avatar, "right");
        stage.cameraChase(nullptr);
        stage.changePeriod("night", true);
        stage.playMusic("emo_light", 2000);
        ziba = getNPC("ziba", cast("Ziba", "return", 2474, 3565));
        // This figure and the bound one share the key "avatar" and the cast name Azalea, so only
        // the two handles tell them apart. It is hidden at once, or both would stand in the
        // picture together.
        azalea = getNPC("avatar", cast("Azalea", "return", 2555, 3535));
        setVisible(azalea, false);
        bound = getNPC("avatar", cast("Azalea", "return", 2658, 3565, {"left", "front"}));
        guards[0] = addEnemy("5", "swordman", 2706, 3581, 5, 5);
        guards[1] = addEnemy("5", "swordman", 2800, 3600, 5, 5);
        Event::initializeEvent();
    }

    // Used for poses that are held, such as idle, stand or hold-dagger. Movements that play
    // through once, such as show-dagger or azalea-hide, call startAnimation without the third
    // argument.
    void shows(Creature* c, const std::string& state) { startAnimation(c, state, true); }
    void says(const std::string& key) { named("ziba", key); }
    void lea(const std::string& key) { djinn("azalea", key); }
    void ziv(const std::string& key, const std::string& expression) { djinn("ziv", key, expression); }

    void onEvent() override {
        CreatureHandle avatar = stage.avatar();
        setBeat(1, "the last guards");
        for (Creature* g : guards) setHeading(g, "left");
        setHeading(azalea, "left");
        shows(ziba, "idle-downright");

        setBeat(2, "the artefact");
        armed("zared0");

        setBeat(3, "it breaks");
        // The artefact stands at her bound figure, beside the hero.
        if (Creature* hero = player()) captureDjinn("azalea", hero->getX() + 80, hero->getY());

        setBeat(4, "her figure fades");
        fadeFigure(bound, 0, 1000);
        wait(500);
        shows(player(), "stand");

        setBeat(5, "the guards flee");
        named("guard-a", "guard1");
        named("guard-b", "guard2");
        setHeading(guards[0], "right");
        named("guard-a", "guard3");
        // Both guards leave to the right, the first from 2706 and the second from 2800, and the
        // wait below gives them time before the hero turns his back.
        runTo(guards[0], 3020, 3581, false);
        runTo(guards[1], 3080, 3600, false);
        wait(1200);

        setBeat(6, "the hero turns to Ziba");
        setHeading(player(), "downright");
        sheatheWeapon(player());
        setHeading(player(), "left");
        setHeading(avatar, "left");

        setBeat(7, "Ziba");
        says("ziba1");
        // The walk brings the hero from 2578 to 34 short of Ziba, who stands at 2474.
        walkTo(player(), 2508, 3565);
        armed("zared1", "troubled");
        armed("zared2", "troubled");
        says("ziba2");
        shows(ziba, "idle");
        for (const char* k : {"ziba3", "ziba4", "ziba5"}) says(k);

        setBeat(8, "Azalea free");
        // She is made visible before her entrance plays, or it would run unseen. In beat 12 the
        // order is reversed: the exit plays first and only then is she hidden.
        setVisible(azalea, true);
        startAnimation(azalea, "azalea-show");
        shows(azalea, "azalea-idle");
        lea("lea1");
        armed("zared3", "troubled");
        shows(ziba, "idle-downright");
        says("ziba6");
        says("ziba7");

        setBeat(9, "the dagger");
        setHeading(player(), "downleft");
        startAnimation(player(), "show-dagger");
        shows(player(), "hold-dagger");
        armed("zared4", "serious");
        says("ziba8");

        setBeat(10, "ziv laughs");
        setHeading(avatar, "right");
        dragTo(avatar, 2580, 3585, 100, false);
        ziv("ziv1", "laugh");
        setHeading(azalea, "right");
        startAnimation(player(), "put-dagger");
        setHeading(player(), "right");
        shows(player(), "stand");
        armed("zared5", "annoyed");
        lea("lea2");
        armed("zared6", "annoyed");

        setBeat(11, "she chooses him");
        setHeading(player(), "left");
        setHeading(azalea, "left");
        armed("zared7", "serious");
        says("ziba9");
        lea("lea3");
        says("ziba10");
        lea("lea4");

        setBeat(12, "two djinn");
        setHeading(avatar, "left");
        startAnimation(azalea, "azalea-hide");
        setVisible(azalea, false);
        wait(1000);
        setHeading(player(), "right");
        ziv("ziv2", "cocky");
        armed("zared8", "tired");
        setHeading(player(), "left");
        armed("zared9");
        says("ziba11");

        setBeat(13, "meanwhile");
        // The lines of the Sultan and Jafar belong to this second event name, so it is set before
        // the first of them is spoken.
        setCurrentEvent("Jafar-Failure");
        // No fade in follows in this method and no new background is set, so the transition text
        // and the whole palace talk run over the black.
        stage.fadeOut("black", 1000, true);
        stage.setAvatarVisible(false);
        stage.playMusic("emo_sultanate_theme", 2000);
        showTransitionText(Text::D().longText("TransitionText4"), 1000, 3000);

        setBeat(14, "the palace");
        auto sultan = [this](const char* key) { named("sultan", key); };
        // Jafar's side is fixed to the left here, so the calls below give only key and expression.
        auto jafar = [this](const char* key, const char* expression) { ally("jafar", key, expression, "left"); };
        sultan("sultan1");
        jafar("jafar1", "serious");
        sultan("sultan2");
        sultan("sultan3");
        jafar("jafar2", "serious");
        sultan("sultan4");
        jafar("jafar3", "sad");
        sultan("sultan5");
        sultan("sultan6");
        jafar("jafar4", "sad");

        setBeat(15, "the end");
        wait(100);
        Event::onEvent();
    }

    void finishEvent() override {
        // The map is left for under the name DungeonEvilShaman, though the scene played in the
        // encampment. Both unlocks sit in the callback and so happen together, when
        // leaveForWorldMap runs it.
        leaveForWorldMap("DungeonEvilShaman", [this] {
            unlockChar("ziba");
            unlockDjinn("azalea");
        });
        Event::finishEvent();
    }
};

} // namespace

const EventModule AzaleaEnd{"Azalea-End", true, nullptr, &makeEvent<AzaleaEndEvent>};

} // namespace Script::Game::Events
