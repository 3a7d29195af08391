// After the final battle: the beaten djinn is dragged back and falls, the
// palace guard pours into the throne room, the guards and the rebels face off
// in the park until the guards run, and Jafar speaks to the soldiers and the
// rebels at the palace front, then with Balir alone.
#include "Script/Game/CreatureHandle.h"
#include "Script/Game/Events/EventList.h"
#include "Script/Game/Events/SiegeScene.h"
#include "Script/Scene.h"

namespace Script::Game::Events {

namespace {

// Plays the scene as four acts that onEvent calls in a fixed order, the first three closing on
// black so that the next can set its stage unseen. Small helpers turn a key, an expression and a
// side into a spoken line, and runs of numbered keys are built in loops. Each act makes its own
// cast and drops the handles at its end, except guardsIn_, which the first act fills and the
// second sets running. finishEvent then unlocks characters, puts the hero in the park at the
// constants below and saves.
constexpr double kParkX = 2400, kParkY = 595; // left of the palace's door in the park

class AfterBattleEvent final : public SiegeScene {
public:
    using SiegeScene::SiegeScene;

    void initializeEvent() override {
        setCurrentEvent("after-battle", 3);
        stage.changePeriod("noon", true);
        setBackground("Throne-Room", Fields::SceneKind::Battle, "1");
        heroAt("Battle", "right", 1950, 430);
        stage.setAvatarVisible(false);
        stage.cameraChase(nullptr);
        wait(1000);
        Event::initializeEvent();
    }

    void boss(const std::string& key) { named("final-boss", key, portrait("boss2", "confuse")); }
    void jafar(const std::string& key, const std::string& expression, const std::string& side) {
        ally("jafar", key, expression, side);
    }
    void dunia(const std::string& key, const std::string& expression, const std::string& side) {
        showDialog(portrait("dunia", expression), "/a[dunia]", line(key), side, true);
    }
    // Both ends are included: guards("guard", 3, 5) speaks guard3, guard4 and guard5. A single
    // line is asked for with equal bounds, and a from above to says nothing.
    void guards(const std::string& name, int from, int to) {
        for (int i = from; i <= to; ++i) named(name, "guard" + std::to_string(i));
    }
    // Both ends count here too, so jafars(6, 9, ...) speaks four lines. They share one expression
    // and side; a change of tone or a gesture in between needs a new call.
    void jafars(int from, int to, const std::string& expression, const std::string& side) {
        for (int i = from; i <= to; ++i) jafar("jafar" + std::to_string(i), expression, side);
    }

    // The order is binding: thePalaceGuard reads guardsIn_ at 0 to 2, so theBossesEnd must have
    // filled it, and it plays on in the throne room that initializeEvent built. The base onEvent
    // comes after the last act.
    void onEvent() override {
        theBossesEnd();
        thePalaceGuard();
        theStandoff();
        theGathering();
        Event::onEvent();
    }

    void theBossesEnd() {
        setBeat(1, "the boss's end");
        loop(getNPC("sultan", cast("Sultan", "return", 2150, 150)), "sit");
        CreatureHandle foe = getNPC("final-boss", cast("final-boss", "return", 2200, 420));
        setHeading(foe, "left");
        boss("djinn1");
        boss("djinn2");
        // This shake runs on under the next lines and is ended by cameraShake(0) once the screen
        // is white.
        stage.cameraShake(60000);
        boss("djinn3");
        // The avatar was hidden in initializeEvent and may be null. Without one its appearance is
        // skipped, but ziv1 is still spoken.
        if (Creature* ziv = stage.avatar()) {
            stage.setAvatarVisible(true);
            setPosition(ziv, 1910, 400);
            setHeading(ziv, "right");
            startAnimation(ziv, "show-event");
            loop(ziv, "idle");
        }
        djinn("ziv", "ziv1", "shock");
        stage.fadeOut("white", 60, true);
        wait(1000);
        stage.cameraShake(0);
        // Emptied first so that indexes 0 to 2 are this run's soldiers. They are added behind the
        // white at x 1560, at heights 380, 440 and 500, and stand there until thePalaceGuard.
        guardsIn_.clear();
        for (int i = 0; i < 3; ++i) guardsIn_.push_back(addEnemy("1", "swordman", 1560, 380 + 60 * i, 5, 5));
        stage.fadeIn("white", 1000, false);
        startAnimation(foe, "push", false, false);
        // The view goes with the boss pushed back, so his end is seen, not played past the screen's edge.
        stage.cameraPan(2200, 430, 60, false);
        dragTo(foe, 2400, 420, 60);
        loop(foe, "tired");
        wait(1500);
        loop(foe, "idle");
        wait(500);
        stage.fadeOutToBlack(60, true);
        // Hidden once black has fallen, so he does not vanish in view. The next act builds no new
        // background, so without this he would still be standing in the room.
        setVisible(foe, false);
    }

    void thePalaceGuard() {
        setBeat(2, "the palace guard");
        getNPC("balir", cast("Balir", "return", 2250, 520));
        getNPC("jafar", cast("Jafar", "return", 2300, 400));
        getNPC("manasseh", cast("Manasseh-laying", "return", 2300, 300));
        // The view waits on the left, where the guard runs in, and goes back to the middle
        // once the room is full: the guards who speak are seen.
        stage.cameraSetPosition(1850, 430);
        wait(4000);
        stage.fadeInFromBlack(1000, false);
        // Each soldier keeps the height he was added at and runs straight from 1560 to 1800. The
        // loop bound must match the number added in theBossesEnd.
        for (int i = 0; i < 3; ++i) runTo(guardsIn_[static_cast<size_t>(i)], 1800, 380 + 60 * i, false);
        guards("guard", 1, 1);
        stage.cameraShake(200);
        for (int i = 0; i < 6; ++i) {
            // The index picks the side and the remainder the height: i = 1 stands at 1700, 440 and
            // i = 4 at 2400, 440. Only the three on the right are turned left, towards the middle.
            CreatureHandle g = addEnemy("1", "swordman", i < 3 ? 1700 : 2400, 380 + 60 * (i % 3), 5, 5);
            if (i >= 3) setHeading(g, "left");
        }
        guards("guard", 2, 2);
        // The lines go on as the view nears the middle, where the guards on the right stand.
        stage.cameraPan(2150, 420, 100, false);
        wait(3200);
        guards("guard", 3, 5);
        stage.cameraShake(300);
        jafar("jafar1", "angry", "right");
        guards("guard", 6, 7);
        jafar("jafar2", "serious", "right");
        jafar("jafar3", "shout", "right");
        jafar("jafar4", "angry", "right");
        jafar("jafar5", "serious", "right");
        guards("guard", 8, 8);
        stage.fadeOutToBlack(1000, true);
    }

    void theStandoff() {
        setBeat(3, "the standoff in the park");
        setBackground("palace-park-noon", Fields::SceneKind::City, "1", std::nullopt, std::nullopt, "noon");
        // theBossesEnd may have made the avatar visible, so it is hidden again for this set.
        stage.setAvatarVisible(false);
        std::vector<CreatureHandle> rebels;
        for (int i = 0; i < 4; ++i) {
            // The remainder staggers the rebels in two columns: i = 3 stands at 2000 + 50 = 2050
            // and 520 + 180 = 700.
            rebels.push_back(getNPC("rebel-army", cast("Rebel", "return", 2000 + 50 * (i % 2), 520 + 60 * i)));
            setHeading(rebels.back(), "left");
        }
        CreatureHandle duniaNpc = getNPC("dunia", cast("Dunia", "return", 2150, 560));
        CreatureHandle jameelNpc = getNPC("jameel", cast("Jameel", "return", 2150, 500));
        CreatureHandle lilaNpc = getNPC("lila", cast("Lila", "return", 2150, 620));
        for (Creature* c : {duniaNpc, jameelNpc, lilaNpc}) setHeading(c, "left");
        std::vector<CreatureHandle> parkGuards;
        for (int i = 0; i < 3; ++i) parkGuards.push_back(getNPC("swordman", cast("Guard", "return", 1850, 500 + 60 * i)));
        // This line and the two after it are spoken over black, before the park fades in.
        guards("guard", 9, 9);
        dunia("dunia1", "worried", "left");
        lila("lila1", "mad");
        stage.fadeInFromBlack(1000, true);
        lila("lila2", "serious");
        guards("guard", 10, 11);
        dunia("dunia2", "serious", "left");
        guards("guard", 12, 12);
        dunia("dunia3", "troubled", "left");
        jameel("jameel1", "default");
        jameel("jameel2", "serious");
        dunia("dunia4", "serious", "left");
        jameel("jameel3", "light");
        lila("lila3", "mad");
        guards("guard", 13, 14);
        lila("lila4", "serious");

        setBeat(4, "the guards run");
        for (int i = 0; i < 3; ++i) walkTo(parkGuards[static_cast<size_t>(i)], 1900, 500 + 60 * i, false);
        setHeading(parkGuards[0], "right");
        setHeading(parkGuards[1], "left");
        guards("guard", 15, 20);
        startAnimation(parkGuards[0], "attack", false, false);
        guards("guard", 21, 27);
        loop(jameelNpc, "angry");
        guards("guard", 28, 29);
        for (int i = 0; i < 3; ++i) runTo(parkGuards[static_cast<size_t>(i)], 2800, 500 + 60 * i, false);
        for (size_t i = 0; i < rebels.size(); ++i) {
            // The rebels are moved by dragTo and not by runTo, so their run loop is started by
            // hand. They stop at 2700, behind the guards who make for 2800, and each keeps his own
            // height.
            loop(rebels[i], "run");
            dragTo(rebels[i], 2700, 520 + 60.0 * static_cast<double>(i), 160, false);
        }
        walkTo(jameelNpc, 2500, 500, false);
        walkTo(lilaNpc, 2500, 620, false);
        loop(duniaNpc, "battle-idle");
        stage.fadeOutToBlack(1000, true);
    }

    void theGathering() {
        setBeat(5, "the gathering");
        setBackground("palace-front", Fields::SceneKind::City, "2", std::nullopt, std::nullopt, "noon");
        stage.setAvatarVisible(false);
        heroAt("City", "down", 1150, 930);
        stage.cameraSetPosition(1100, 960);
        CreatureHandle balirNpc = getNPC("balir", cast("Balir", "return", 1300, 930));
        CreatureHandle jafarNpc = getNPC("jafar", cast("Jafar", "return", 1200, 920));
        loop(jafarNpc, "sit-loop");
        CreatureHandle lilaNpc = getNPC("lila", cast("Lila", "return", 1100, 1100));
        CreatureHandle jameelNpc = getNPC("jameel", cast("Jameel", "return", 1200, 1100));
        CreatureHandle duniaNpc = getNPC("dunia-city", cast("Dunia", "return", 1300, 1100));
        // Balir's men beside him: theirs is the voice that asks him about the peace.
        for (int i = 0; i < 2; ++i) setHeading(getNPC("rebel-army", cast("Rebel", "return", 1400 + 40 * i, 960 + 50 * i)), "left");
        std::vector<CreatureHandle> soldiers;
        for (int i = 0; i < 12; ++i) {
            // Two rows of six: i = 7 is column 1 of row 1, at 1040 + 56 = 1096 and 1130 + 30 =
            // 1160. These twelve take indexes 0 to 11 of soldiers, which beat 8 relies on.
            soldiers.push_back(getNPC("soldier-stand", cast("NPC", "return", 1040 + 56 * (i % 6), 1130 + 30 * (i / 6))));
            setHeading(soldiers.back(), "left");
        }
        const char* looks[3] = {"swordman-1", "archer-1", "rider-1"};
        for (int i = 0; i < 18; ++i) {
            // Of these eighteen, i from 0 to 6 gets swordman-1, 7 to 11 archer-1 and 12 to 17
            // rider-1. The rows hold nine, so i = 12 is column 3 of row 1, at 1145, 850.
            const char* look = looks[i < 7 ? 0 : (i < 12 ? 1 : 2)];
            soldiers.push_back(getNPC("soldier-stand", cast(look, "return", 1040 + 35 * (i % 9), 800 + 50 * (i / 9))));
        }
        stage.fadeInFromBlack(3000, true);

        setBeat(6, "Jafar's address");
        jameel("jameel4", "serious");
        lila("lila5", "serious");
        dunia("dunia5", "serious", "right");
        jameel("jameel5", "light");
        dunia("dunia6", "shock", "right");
        stage.cameraShake(200);
        // Two voices take turns by parity: guard30 is guard-a, guard31 is guard-b. The second
        // shake comes just before guard46 is spoken.
        for (int i = 30; i <= 56; ++i) {
            if (i == 46) stage.cameraShake(200);
            named(i % 2 == 0 ? "guard-a" : "guard-b", "guard" + std::to_string(i));
        }
        wait(3000);
        jafars(6, 9, "serious", "left");
        loop(balirNpc, "swag");
        jafars(10, 11, "serious", "left");
        // He has been in sit-loop since the set was built; sit-end brings him up before idle takes
        // over. The lines are split at jafar11 so that he rises between two of them.
        startAnimation(jafarNpc, "sit-end");
        loop(jafarNpc, "idle");
        jafars(12, 16, "serious", "left");
        stage.cameraShake(200);
        jafars(17, 18, "shout", "left");
        wait(3000);
        jafars(19, 38, "serious", "left");
        startAnimation(jafarNpc, "raise-start");
        loop(jafarNpc, "raise-loop");
        stage.cameraShake(200);
        jafar("jafar39", "shout", "left");
        named("guard", "guard57");
        stage.cameraShake(200);
        named("guard", "guard58");
        rebel("rebel1");

        setBeat(7, "Balir and the rebels");
        walkTo(balirNpc, 1300, 990);
        balir("balir7", "right");
        rebel("rebel2");
        rebel("rebel3");
        loop(balirNpc, "swag");
        balir("balir8", "right");
        balir("balir9", "right");
        rebel("rebel4");
        stage.cameraShake(300);
        balir("balir10", "right");
        rebel("rebel5");
        rebel("rebel6");

        setBeat(8, "Jafar and Balir alone");
        stage.fadeOut("white", 1000, true);
        // The element type is spelled out because a bare braced list must hold a single type; this
        // way the result of player() and the handles can stand together as Creature pointers.
        for (Creature* c : std::initializer_list<Creature*>{player(), lilaNpc, jameelNpc, duniaNpc}) setVisible(c, false);
        // Indexes 0, 1 and 12 to 17 stay: two of the first twelve and the first six swordman-1.
        // The other twenty-two are hidden behind the white. Changing the order or the counts of
        // the loops that fill soldiers changes who remains. The two rebels beside Balir are not in
        // the list and are left as they are.
        for (size_t i = 0; i < soldiers.size(); ++i)
            if (!(i < 2 || (i >= 12 && i < 18))) setVisible(soldiers[i], false);
        stage.fadeIn("white", 1000, true);
        const char* talk[] = {"jafar40", "balir11", "jafar41", "balir12", "balir13", "jafar42", "jafar43",
                              "balir14", "jafar44", "balir15", "jafar45", "balir16", "jafar46", "balir17",
                              "balir18", "balir19", "jafar47", "balir20", "jafar48"};
        for (const char* key : talk) {
            // The first letter of the key picks the speaker: jafar40 goes to jafar, and a key that
            // does not begin with j goes to balir. A third speaker would need a branch of his own.
            if (key[0] == 'j') jafar(key, "default", "left");
            else balir(key, "left");
        }
        // The walk is not waited for, so the act ends while Balir is leaving downwards from 1300,
        // 990, where beat 7 brought him.
        walkTo(balirNpc, 1300, 1700, false);
    }

    void finishEvent() override {
        reset();
        for (const char* c : {"balir", "lila", "manase", "mysteryman", "veiledman", "jafar"}) unlockChar(c);
        // The scene ended at the palace front, so the hero is moved to the park before the save
        // below; the slot then holds this place.
        rebuildAt("palace-park-noon", Fields::SceneKind::City, "1", kParkX, kParkY);
        Event::finishEvent();
        // The park refuses a save by hand and the ending leaves only a load: this is the
        // slot after the final battle that the ending's load page leads back to. The siege's
        // last task is this scene, handed in first so that the slot holds the quest done.
        scene.dispatchEvent("taskQuestTrigger", {{"category", "event"}, {"eventName", "After-Battle-Recurrent"}});
        autoSave();
    }

private:
    // The three soldiers added at the end of theBossesEnd. They are a member because
    // thePalaceGuard has to move the same creatures.
    std::vector<CreatureHandle> guardsIn_;
};

} // namespace

const EventModule AfterBattleRecurrent{"After-Battle-Recurrent", true, nullptr, &makeEvent<AfterBattleEvent>};

} // namespace Script::Game::Events
