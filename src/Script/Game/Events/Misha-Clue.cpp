// The children freed from the shaman's den are home: by the south gate their
// families weep and hug them, and Masha thanks the hero for Misha. At noon in
// the residential quarter Azalea wakes in the dagger, and she and Ziv teach
// him, in the pause menu, to wake a djinn and pick the skill it trains.
#include "Script/Game/CreatureHandle.h"
#include "Script/Game/Creatures/Player.h"
#include "Script/Game/Creatures/Players/DjinnHandler.h"
#include "Script/Game/Creatures/NPCParted.h"
#include "Script/Game/Events/EventList.h"
#include "Script/Game/Events/Tutorial.h"
#include "Script/Scene.h"
#include "Script/Tools/Utils.h"
#include "Text/Dictionary.h"

namespace Script::Game::Events {

namespace {

// One scene in two places. Beats 1 to 3 play at the gate that initializeEvent builds, beat 4
// changes the background behind black, and beats 5 to 11 play in the residential quarter. Actors
// that onEvent moves or animates are held as members; the other townsfolk are placed once and left
// as they are.
class MishaClueEvent final : public Event {
public:
    using Event::Event;
    // The first handle stays unset until beat 5 creates Azalea on the second background, so
    // nothing before that may use it. The other five are filled in initializeEvent.
    CreatureHandle azalea, runner, father, merchant, hugging, masha;

    // The list is assigned, not appended to, so repeated calls leave a single entry. It has to be
    // set before baseCheck runs.
    static bool check(EventClass& cls, Fields::World& world) {
        cls.dependencies = {"Azalea-End"};
        return cls.baseCheck(world);
    }

    // The lesson wakes Azalea from her card, so she starts out of the slots.
    void preEvent() override {
        // The cast gives null when there is no player or it is of another type, and the handler
        // may be null too; then nothing changes. Without this step the activate-djinn lesson could
        // begin with Azalea already active.
        if (auto* hero = dynamic_cast<Creatures::Player*>(player()))
            if (hero->DjinnHandler && hero->DjinnHandler->isActive("azalea")) hero->DjinnHandler->setActive("azalea", false);
        Event::preEvent();
    }

    void initializeEvent() override {
        setCurrentEvent("Misha-Clue");
        stage.changePeriod(stage.noonOrNightPeriod(), true);
        setBackground("tariq", Fields::SceneKind::City, "1");
        changeSprite(player(), "City");
        setPosition(player(), 1214, 1050);
        setHeading(player(), "upleft");
        stage.cameraSetPosition(1214, 1050);
        // The camera starts on the hero's own point with nobody to follow; beat 1 then hands it to
        // the runner.
        stage.cameraChase(nullptr);
        stage.setAvatarVisible(false);
        setHeading(getNPC("crying-npc-2", cast("Mother", "freeze", 831, 750, "right")), "left");
        startAnimation(getNPC("kid-7", cast("Kid", "freeze", 820, 749, "left")), "sob", true, false);
        sobbing(getNPC("kid-6", cast("Kid", "freeze", 860, 812, "left")), "sob");
        // Starts 396 to the right of and 227 below 680, 840, the point beat 1 drags it to.
        runner = getNPC("kid-5", cast("Kid", "freeze", 1076, 1067, "left"));
        sobbing(runner, "sob-run");
        father = getNPC("crying-npc-3", cast("Father", "freeze", 840, 810, "right"));
        startAnimation(father, "idle", true, false);
        merchant = getNPC("merchant-1", cast("Father", "freeze", 673, 833, "right"));
        // Far off until it takes the merchant's place.
        hugging = getNPC("crying-npc-1", cast("Father", "freeze", 2673, 2833, "right"));
        CreatureHandle back = getNPC("merchant-2", cast("Father", "freeze", 727, 777, "right"));
        // Heads can be set just on the parted kind of NPC. If the cast fails, this one keeps the
        // heads it was made with.
        if (auto* parted = dynamic_cast<Creatures::NPCParted*>(back.get())) parted->setHeads({{"parts", "back"}});
        setHeading(back, "left");
        getNPC("woman-2", cast("Mother", "freeze", 700, 750, "right"));
        getNPC("beggar-1", cast("Mother", "freeze", 656, 704, "right"));
        getNPC("beggar-4", cast("Father", "freeze", 770, 696, "right"));
        masha = getNPC("masha", cast("Masha", "return", 784, 822, "right"));
        startAnimation(masha, "stand-downleft", true, false);
        getNPC("misha", cast("Misha", "return", 754, 832, "right"));
        Event::initializeEvent();
    }

    void sobbing(Creature* c, const std::string& state) {
        setHeading(c, "left");
        startAnimation(c, state, true, false);
    }
    // The order matters: the state named second is the one the creature is left in. In beat 3 the
    // father goes from sob to pat, then through transition to idle, then from sob to pat again, so
    // he ends the gate scene patting.
    void loop(Creature* c, const std::string& once, const std::string& then) {
        startAnimation(c, once);
        startAnimation(c, then, true, false);
    }
    void lea(const std::string& key) { djinn("azalea", key); }
    void ziv(const std::string& key, const std::string& expression = "default", const std::string& side = "left") {
        djinn("ziv", key, expression, side);
    }
    // A lesson step: started, its signal awaited, ended.
    void lesson(const std::string& step, const std::string& signal, const char* zivKey = nullptr) {
        // The step is started before Ziv speaks, and the signal is awaited after his line. A null
        // zivKey skips the line. The signal name has to match the one the pause menu's action
        // raises, since the step is ended after that wait.
        startTutorial(world, step);
        if (zivKey) ziv(zivKey, "default", "right");
        Tools::Utils::waitSignal(signal);
        endTutorial(world, step);
    }

    void onEvent() override {
        // Fetched once and used from beat 7 on, for the figure placed when Ziv comes out. It is a
        // different creature from the one in azalea.
        CreatureHandle avatar = stage.avatar();

        setBeat(1, "the running child");
        stage.cameraChase(runner);
        dragTo(runner, 680, 840, 100);
        // Sets the very point the drag aimed for, so the sobbing pose starts exactly there.
        setPosition(runner, 680, 840);
        startAnimation(runner, "sob", true, false);
        // The merchant leaves 673, 833 before the hugging father is put on that same point, so the
        // two never stand there together. Change the coordinates here and in initializeEvent as
        // one.
        setPosition(merchant, 2000, 2000);
        setPosition(hugging, 673, 833);
        startAnimation(hugging, "hug", true, false);
        walkTo(player(), 874, 866, false);
        stage.cameraPan(896, 800, 60, false);

        setBeat(2, "an old man");
        named("old-man", "majed1");
        wait(1000);
        setHeading(player(), "up");
        setHeading(player(), "upleft");

        setBeat(3, "Masha and Misha");
        named("masha", "masha1");
        loop(father, "sob", "pat");
        setHeading(masha, "left");
        named("masha", "masha2");
        loop(father, "transition", "idle");
        setHeading(masha, "right");
        named("misha", "misha1");
        loop(father, "sob", "pat");

        setBeat(4, "noon in the quarter");
        // The screen goes black before the period and background change, and fades in again in
        // beat 5 once the hero and Azalea are in place, so the move between the two areas isn't
        // seen.
        stage.fadeOut("black", 1000, true);
        // From here the current event has another name, though the module is still registered as
        // Misha-Clue.
        setCurrentEvent("Azalea-Wakeup");
        stage.changePeriod("noon", true);
        setBackground("tariq-residential", Fields::SceneKind::City, "2", std::nullopt, std::nullopt, "noon");
        wait(4000);
        showTransitionText(Text::D().longText("TransitionText1"), 1000, 3000);

        setBeat(5, "Azalea wakes");
        setPosition(player(), 1253, 220);
        setHeading(player(), "downright");
        // Azalea's NPC is registered under the name "avatar", yet it is not what stage.avatar()
        // gave above. Keep the two handles apart.
        azalea = getNPC("avatar", cast("Azalea", "return", 1183, 220, "left"));
        stage.cameraChase(nullptr);
        stage.fadeIn("black", 1000, true);
        showAreaName();
        loop(player(), "idle-event", "stand");

        setBeat(6, "Azalea and the hero");
        lea("lea1");
        setHeading(player(), "left");
        for (const char* key : {"zared1", "lea2", "zared2", "lea3"}) says(key);
        setHeading(player(), "downleft");
        for (const char* key : {"zared3", "lea4", "lea5"}) says(key);
        setHeading(player(), "left");
        for (const char* key : {"zared4", "zared5", "lea6", "lea7"}) says(key);
        // Brings her 37 closer, from x 1183 to 1220, which leaves 33 between her and the hero at
        // 1253.
        dragTo(azalea, 1220, 220, 100, false);
        lea("lea8");

        setBeat(7, "Ziv comes out");
        stage.setAvatarVisible(true);
        setPosition(avatar, 1308, 186);
        setHeading(avatar, "left");
        loop(avatar, "show-event", "idle");
        ziv("ziv1", "annoyed");
        setHeading(player(), "upright");
        for (const char* key : {"lea9", "zared6", "ziv2", "ziv2_1", "ziv2_2"}) says(key);

        setBeat(8, "the djinn lesson");
        // The steps follow the player's path through the menu: enter the pause, open the djinn
        // tab, wake a djinn, move to Ziv, train, move to Ziv again, close. Each one holds the
        // scene until its signal, so a step placed out of this order would wait for something the
        // player can't yet do.
        lesson("train-djinn", "enter-pause");
        lesson("menu-djinn", "djinn-tab");
        wait(250);
        lesson("activate-djinn", "djinn-activate", "ziv2_3");
        ziv("ziv2_40", "default", "right");
        // This step runs twice with the same signal, before and after the training. The first time
        // Ziv's line comes ahead of the step, the second time inside it.
        lesson("djinn-ziv", "move-to-ziv");
        lesson("skill-djinn-ziv", "djinn-train", "ziv2_4");
        lesson("djinn-ziv", "move-to-ziv", "ziv2_5");
        lesson("close-pause", "press-close");

        setBeat(9, "Azalea goes in");
        lea("lea10");
        startAnimation(azalea, "azalea-hide");
        // She is hidden, not removed, because beat 11 moves and shows the same creature again.
        setVisible(azalea, false);
        setHeading(player(), "right");
        walkTo(player(), 1375, 220, false);
        ziv("ziv3", "cocky");
        setHeading(player(), "upleft");
        armed("zared7", "confuse");

        setBeat(10, "Ziv moves on");
        startAnimation(avatar, "hide-event");
        wait(40);
        // Ziv changes place between his hide and show animations. The hero has just walked from x
        // 1253 to 1375, past Ziv at 1308, so Ziv reappears ahead of him at 1405.
        setPosition(avatar, 1405, 215);
        loop(avatar, "show-event", "idle");
        setHeading(avatar, "left");
        ziv("ziv4", "serious");
        setHeading(player(), "right");
        armed("zared8", "default");

        setBeat(11, "the three of them");
        // Placed and turned while still hidden, so she isn't seen to jump. At x 1300 she is 75 to
        // the left of the hero and Ziv is 30 to his right, which is why the hero turns left for
        // her and right for Ziv.
        setPosition(azalea, 1300, 220);
        setHeading(azalea, "right");
        setVisible(azalea, true);
        loop(azalea, "azalea-show", "azalea-idle");
        lea("lea11");
        setHeading(player(), "left");
        armed("zared9", "light");
        setHeading(player(), "right");
        for (const char* key : {"ziv5", "zared10", "ziv6", "zared11", "lea12", "zared12"}) says(key);
        setHeading(player(), "downright");
        armed("zared13", "light");
        wait(100);
        Event::onEvent();
    }

    // A line by the key's speaker: the hero, Azalea or Ziv.
    void says(const std::string& key) {
        // The prefix picks the speaker, and a key with neither prefix goes to Ziv, as "ziv2_1"
        // does. Lines sent this way use the default expression and side; one that needs its own,
        // such as "ziv1" with "annoyed", calls the speaker's helper directly.
        if (key.starts_with("zared")) armed(key);
        else if (key.starts_with("lea")) lea(key);
        else ziv(key);
    }

    void finishEvent() override {
        reset();
        // The same point the hero walked to in beat 9, so he stays where the talk left him. Move
        // both together.
        rebuildAt("tariq-residential", Fields::SceneKind::City, "2", 1375, 220);
        Event::finishEvent();
    }
};

} // namespace

const EventModule MishaClue{"Misha-Clue", true, &MishaClueEvent::check, &makeEvent<MishaClueEvent>};

} // namespace Script::Game::Events
