// The hero is surrounded and struck down by Jafar; a voice answers, Ziv
// becomes his first djinn, the lessons teach gathering souls and summoning,
// and Ziv's barrage beats the soldiers. Then, at noon in Tariq, the two talk.
#include "Script/Game/CreatureHandle.h"
#include "Script/Game/Events/EventList.h"
#include "Script/Game/Events/Tutorial.h"
#include "Script/Scene.h"
#include "Script/Tools/Utils.h"
#include "Text/Dictionary.h"
#include "Text/DjinnList.h"

namespace Script::Game::Events {

namespace {

// The talk draws on three sets of lines, switched by setCurrentEvent: Tutorial-Wanted for the
// opening, Tutorial-Djinn from beat 3, and Tutorial-Djinn-End from beat 17. Keys repeat between
// the sets, so moving a line across a switch changes what is said: zared3 is spoken in beats 2, 5
// and 18 and is a different entry each time.
class TutorialDjinnEvent final : public Event {
public:
    using Event::Event;
    CreatureHandle jafar;
    // Slot 0 stays empty. 1 to 3 come from the hero's left, 4 and 5 stand with Jafar on the right,
    // and 6 and 7 are the fallen whose souls are gathered in beat 10.
    CreatureHandle guards[8]; // 1-based like the scene's swordmen

    // This hides the base method of the same name, so the call inside must be qualified with Event
    // to reach the one that takes an expression and the extra list.
    void hero(const std::string& key, const std::string& side = "left") {
        Event::hero(key, "default", side, {"dagger"});
    }
    void jafarSays(const std::string& key) { ally("jafar", key, "default", "right"); }
    // Ziv has no name yet: a voice in the dark.
    void voice(const std::string& key, const std::string& side = "left") {
        showDialog(portrait("ziv", "default"), Text::D().name("???"), line(key), side);
    }
    // The same portrait as voice, now under his own name; used from beat 18 on, after the pact.
    void ziv(const std::string& key) { showDialog(portrait("ziv", "default"), "/d[ziv]", line(key), "left"); }

    void initializeEvent() override {
        setCurrentEvent("Tutorial-Wanted");
        setBackground("Tutorial-soul", Fields::SceneKind::Battle, "2");
        changeSprite(player(), "Battle");
        setPosition(player(), 1476, 376);
        stage.cameraChase(nullptr);
        jafar = addEnemy("2", "jafar", 1788, 376);
        const double at[7][2] = {{1100, 376}, {1100, 332}, {1030, 436}, {1788, 332},
                                 {1788, 436}, {1460, 310}, {1600, 460}};
        // Row i goes to slot i + 1, so the seven rows fill slots 1 to 7; the last two rows are the
        // fallen.
        for (int i = 0; i < 7; ++i) guards[i + 1] = addEnemy("2", "swordman", at[i][0], at[i][1]);
        Event::initializeEvent();
    }

    void onEvent() override {
        setBeat(1, "the fallen");
        // The two bodies and the light filter are put in place under the black, so that the
        // picture opens on men already down.
        stage.fadeOut("black", 100, true);
        stage.showObject({{"name", "tut-soul-filter"}, {"kind", "random-object"}, {"folder", "compositing"},
                          {"layer", "topPar"}, {"blendMode", "screen"}, {"x", 1024}, {"y", 148},
                          {"width", 768}, {"height", 440}});
        startAnimation(guards[6], "die");
        setHeading(guards[7], "left");
        startAnimation(guards[7], "die");
        startAnimation(jafar, "stand", true);
        stage.fadeIn("black", 1000, true);
        stage.playMusic("emo_sultanate_theme", 2000);
        stage.cameraSetPosition(1476, 376);
        stage.cameraChase(nullptr);

        setBeat(2, "surrounded");
        hero("zared3");
        setHeading(player(), "downright");
        sheatheWeapon(player());
        walkTo(player(), 1330, 376);
        runTo(guards[1], 1200, 376, false);
        runTo(guards[2], 1200, 332, false);
        runTo(guards[3], 1200, 436, false);
        wait(200);
        dragTo(player(), 1350, 376, 200);
        setHeading(player(), "right");
        runTo(guards[4], 1540, 332, false);
        runTo(guards[5], 1500, 436);

        setBeat(3, "no way out");
        // From here the keys are read from this event's own lines; the one line before it still
        // belonged to Tutorial-Wanted.
        setCurrentEvent("Tutorial-Djinn");
        wait(900);
        lookAround({"upright", "up", "upleft", "left"});
        wait(1000);
        lookAround({"downleft", "down", "downright", "right"});
        hero("zared1");

        setBeat(4, "Jafar");
        startAnimation(guards[1], "attack");
        startAnimation(guards[1], "idle", true);
        setHeading(player(), "left");
        named("guard", "guard1");
        drawWeapon(player());
        hero("zared2");
        jafarSays("jafar1");

        setBeat(5, "the challenge");
        stage.cameraPan(1400, 376, 60, false);
        dragTo(player(), 1310, 376, 200, false);
        setHeading(player(), "right");
        walkTo(jafar, 1520, 376);
        startAnimation(jafar, "stand", true);
        named("guard", "guard2");
        jafarSays("jafar2");
        hero("zared3");
        jafarSays("jafar3");
        jafarSays("jafar4");
        startAnimation(jafar, "draw-weapon");
        startAnimation(jafar, "idle", true);
        wait(1500);

        setBeat(6, "struck down");
        dragTo(player(), 1290, 376, 300, false);
        hero("zared4");
        runTo(player(), 1480, 376, false);
        wait(300);
        startAnimation(jafar, "attack-1");
        // The white flash covers the moment of the blow: the hit and the push back from Jafar
        // start under it, and it clears over the next second.
        stage.fadeOut("white", 60, false);
        stage.cameraChase(nullptr);
        startAnimation(player(), "hit");
        dragTo(player(), 1360, 376, 400, false);
        stage.playSound("flash");
        stage.playSound("critical-attack");
        stage.fadeIn("white", 1000, false);
        startAnimation(jafar, "idle", true);
        wait(400);

        setBeat(7, "fallen");
        // Sets him exactly on the end point of the push, wherever the drag had got to after the
        // short wait. Beat 11 falls back on the same 1360, 376.
        setPosition(player(), 1360, 376);
        startAnimation(player(), "half-die");
        hero("zared5");
        wait(3000);
        stage.fadeOutMusic(2000);

        setBeat(8, "a voice");
        voice("ziv1");
        startAnimation(player(), "half-side", false, false);
        hero("zared6");
        startAnimation(jafar, "standby");
        startAnimation(jafar, "idle", true);
        jafarSays("jafar5");

        setBeat(9, "the pact");
        unlockDjinn("ziv");
        // Taken after the unlock and kept, because beat 16 turns and hides this same figure. Beat
        // 17 asks the stage for the avatar again once the map has changed.
        CreatureHandle avatar = stage.avatar();
        stage.setAvatarVisible(false);
        wait(100);
        stage.setAvatarVisible(true);
        startAnimation(avatar, "show");
        startAnimation(avatar, "idle", true);
        voice("ziv2");
        voice("ziv3");
        hero("zared7");
        voice("ziv4");
        hero("zared8");

        setBeat(10, "souls of the fallen");
        stage.cameraPan(1400, 376, 100, false);
        voice("ziv5", "right");
        firstFrame(player());
        // The kill takes a reference, so an empty handle has to be skipped before it is followed.
        for (int i : {6, 7})
            if (guards[i]) stage.kill(*guards[i]);
        wait(4000);
        voice("ziv6");
        voice("ziv7");

        setBeat(11, "back on his feet");
        // Without a player the pan still has a target, the spot where he fell.
        stage.cameraPan(player() ? player()->getX() : 1360, player() ? player()->getY() : 376, 100, false);
        startAnimation(player(), "half-life");
        setPosition(player(), 1378, 376);
        startAnimation(player(), "stand", true);
        wait(2000);

        setBeat(12, "the orb lesson");
        startTutorial(world, "suck-orbs");
        // The scene stands still here until the lesson sends its signal, whose name is the
        // lesson's name with tutorial- in front.
        Tools::Utils::waitSignal("tutorial-suck-orbs");
        // Sets the soul to the price of Ziv's first summon, so the summon lesson starts from that
        // amount whatever the orbs gave.
        stage.setSoul(zivFirstSummonCost());
        wait(2000);
        hero("zared9");
        voice("ziv8");

        setBeat(13, "the summon lesson");
        stage.cameraChase(nullptr);
        wait(1000);
        nlohmann::json targets = nlohmann::json::array();
        // Two rounds over six targets give twelve entries, with Jafar fifth and guard 5 last in
        // each round. A missing creature is entered as -1 rather than left out, so the later
        // entries keep their places.
        for (int round = 0; round < 2; ++round)
            for (Creature* c : {guards[1], guards[2], guards[3], guards[4], jafar, guards[5]})
                targets.push_back(c ? c->id : -1);
        summonTutorial({{"targets", targets}, {"soulAttack", 18}});

        setBeat(14, "the barrage");
        wait(500);
        for (int i = 1; i <= 5; ++i) startAnimation(guards[i], "die", false, false);
        // Jafar falls with the others but is not in the kill loop below, since he still speaks in
        // beat 15 and is unlocked in finishEvent.
        startAnimation(jafar, "die", false, false);
        wait(1000);
        // Stops at 5 because 6 and 7 were already killed in beat 10.
        for (int i = 1; i <= 5; ++i)
            if (guards[i]) stage.kill(*guards[i]);
        wait(3000);

        setBeat(15, "Jafar withdraws");
        jafarSays("jafar6");
        wait(1000);
        named("guard", "guard3");
        wait(400);
        voice("ziv9");
        hero("zared10");

        setBeat(16, "escape");
        runTo(player(), 1030, 376, false);
        setHeading(avatar, "right");
        wait(200);
        startAnimation(avatar, "hide-event");
        stage.setAvatarVisible(false);
        stage.fadeOut("black", 1000, true);
        // The name must match the one given to showObject in beat 1. The filter goes after the
        // fade, so its removal is not seen.
        stage.removeObject("tut-soul-filter");

        setBeat(17, "Tariq at noon");
        // Switched before the talk, as beat 18 starts again from zared1 and ziv1.
        setCurrentEvent("Tutorial-Djinn-End");
        setBackground("tariq-residential", Fields::SceneKind::City, "2", std::nullopt, std::nullopt, "noon");
        setPosition(player(), 1373, 278);
        setHeading(player(), "upleft");
        stage.setAvatarVisible(true);
        setPosition(stage.avatar(), 1347, 228);
        stage.fadeInMusic();
        stage.playMusic("emo_light", 2000);
        stage.fadeIn("black", 1000, true);

        setBeat(18, "the djinn and the hero");
        // The order is written out because the two do not strictly take turns: ziv4 is followed by
        // ziv5, and the hero closes with three lines running. The line ziv10 is kept out of the
        // list so that he can turn right before it.
        for (const char* key : {"zared1", "ziv1", "zared2", "ziv2", "zared3", "ziv3", "zared4", "ziv4", "ziv5",
                                "zared5", "ziv6", "zared6", "ziv7", "zared7", "ziv8", "ziv9", "zared8", "zared9",
                                "zared10"}) {
            // The start of the key picks the speaker, so a key with any other beginning would be
            // spoken by Ziv.
            if (std::string_view(key).starts_with("zared")) hero(key, "right");
            else ziv(key);
        }
        setHeading(player(), "right");
        ziv("ziv10");
        wait(1000);
        Event::onEvent();
    }

    // Pauses between headings, not before the first or after the last: four headings take three
    // waits of 100. An empty list does nothing.
    void lookAround(std::initializer_list<const char*> headings) {
        bool first = true;
        for (const char* h : headings) {
            if (!first) wait(100);
            first = false;
            setHeading(player(), h);
        }
    }

    static double zivFirstSummonCost() {
        const auto* row = Text::DjinnList::instance().row("ziv");
        // Without a row for Ziv the cost is 0, and beat 12 then sets the soul to 0.
        return row ? row->firstSummonCost() : 0;
    }

    // The summon lesson, again from the button as often as the player cancels.
    void summonTutorial(const nlohmann::json& record) {
        // The body runs at least once, and the cancel flag is read after the second signal. On a
        // cancel both lessons start over.
        do {
            startTutorial(world, "summon-button");
            Tools::Utils::waitSignal("tutorial-summon-button");
            // Handed over after the button lesson and before the summon lesson, and again on each
            // new round, so every try gets the same targets.
            world.hud().setTutorialValue("ontutorial-summon-target", record);
            startTutorial(world, "summon-djinn");
            Tools::Utils::waitSignal("tutorial-summon-djinn");
        } while (world.hud().summonTutorialCancelled());
    }

    void finishEvent() override {
        // Clears the scene before the field is built anew, the same order the portal's teleport
        // keeps.
        reset();
        unlockChar("jafar");
        stage.rebuildField({"tariq-residential", Fields::SceneKind::City, std::string("2"), ""});
        // The same room as in the closing talk, with the hero 20 units further up than the 278 he
        // stood at there.
        setPosition(player(), 1373, 258);
        world.hud().showInfo(Text::D().longText("PauseMenu4"));
        Event::finishEvent();
    }

    // The achievement is reported here, apart from the scene's beats, and before the base class
    // does its own closing work.
    void postEvent() override {
        scene.dispatchEvent("achievementEvent", {{"params", {{"achievementName", "STY_2_GET_ZIV"}}}});
        Event::postEvent();
    }
};

} // namespace

const EventModule TutorialDjinn{"Tutorial-Djinn", true, nullptr, &makeEvent<TutorialDjinnEvent>};

} // namespace Script::Game::Events
