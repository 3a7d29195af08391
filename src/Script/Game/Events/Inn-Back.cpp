// The pack beaten, Farzin and Munnah tell the hero where Jameel went and hurry
// home. Far off in the hunter's caves Jameel bargains with veiled men; that night
// in the oasis Dunia asks Ziv what the hero means to him. Then the oasis at noon.
#include "Script/Game/CreatureHandle.h"
#include "Script/Game/Creatures/NPCParted.h"
#include "Script/Game/Events/EventList.h"
#include "Text/Dictionary.h"

namespace Script::Game::Events {

namespace {

// Strings three scenes in three places into one event: the couple's farewell, the bargain in the
// caves, and the night in the oasis. onEvent plays the first itself and then calls one method for
// each of the others, in story order. Each of those goes to black, switches the section its lines
// are read from, builds a new background and casts its own figures. The dunia handle is shared and
// is filled again for the oasis. finishEvent turns the night back to noon and rebuilds the oasis
// for play.
class InnBackEvent final : public Event {
public:
    using Event::Event;
    CreatureHandle dunia, farzin, munnah;

    void initializeEvent() override {
        setCurrentEvent("Inn-Back");
        stage.playMusic("emo_light", 2000);
        setBackground("DungeonWolf", Fields::SceneKind::Battle, "7");
        changeSprite(player(), "Battle");
        setPosition(player(), 4680, 3800);
        setHeading(player(), "downleft");
        stage.setAvatarVisible(false);
        stage.cameraSetPosition(4680, 3800);
        stage.cameraChase(nullptr);
        dunia = getNPC("dunia", cast("Dunia", "return", 4620, 3820));
        farzin = getNPC("farzin", cast("Farzin-wolf", "return", 4720, 3856));
        munnah = getNPC("munnah", cast("Lady-wolf", "return", 4777, 3856));
        setHeading(munnah, "left");
        Event::initializeEvent();
    }

    void loop(Creature* c, const std::string& state) { startAnimation(c, state, true, false); }
    void farzinSays(const std::string& key) { named("farzin", key); }
    // Munnah speaks without a portrait, and her name is taken from the dictionary.
    void munnahSays(const std::string& key) { showDialog(nullptr, Text::D().name("munnah"), line(key), "left", true); }
    void ziv(const std::string& key, const std::string& expression = "default") { djinn("ziv", key, expression); }
    void jameel(const std::string& key) { ally("jameel", key, "serious", "left"); }

    void onEvent() override {
        CreatureHandle avatar = stage.avatar();

        setBeat(1, "the couple");
        loop(farzin, "idle-right");
        sheatheWeapon(player());
        setHeading(player(), "downright");
        farzinSays("farzin1");
        munnahSays("lady1");
        loop(munnah, "cry");
        munnahSays("lady2");
        munnahSays("lady3");
        duniaSays("dunia1", "happy");
        loop(farzin, "idle");
        farzinSays("farzin2");
        armed("zared1", "default");
        setHeading(farzin, "left");
        loop(farzin, "idle-up");
        farzinSays("farzin3");
        armed("zared2", "serious");
        farzinSays("farzin4");
        farzinSays("farzin5");
        duniaSays("dunia2", "troubled");
        farzinSays("farzin6");
        farzinSays("farzin7");
        wait(1000);

        setBeat(2, "where Jameel went");
        armed("zared3", "serious");
        setHeading(farzin, "right");
        loop(farzin, "idle-right");
        loop(munnah, "idle");
        munnahSays("lady4");
        duniaSays("dunia3", "default");
        setHeading(farzin, "left");
        loop(farzin, "idle-up");
        farzinSays("farzin8");
        munnahSays("lady5");
        duniaSays("dunia4", "troubled");
        setHeading(player(), "downleft");
        armed("zared4", "confuse");
        setHeading(player(), "downright");
        armed("zared5", "serious");
        farzinSays("farzin9");
        setHeading(farzin, "right");
        loop(farzin, "idle-right");
        munnahSays("lady6");
        setHeading(player(), "downleft");
        armed("zared6", "default");

        setBeat(3, "they hurry home");
        setHeading(munnah, "right");
        loop(munnah, "run");
        // Both run to the same point off to the right, Munnah 573 from 4777 and Farzin 630 from
        // 4720. He starts half a second later, so they leave one after the other.
        dragTo(munnah, 5350, 3856, 100, false);
        wait(500);
        loop(farzin, "run");
        dragTo(farzin, 5350, 3856, 100, false);
        wait(2000);
        stage.fadeOutMusic(2000);
        setHeading(player(), "downleft");
        duniaSays("dunia5", "troubled");

        setBeat(4, "Ziv");
        // Ziv joins only now; the avatar was hidden when the scene was set up and may be missing
        // altogether.
        if (avatar) {
            stage.setAvatarVisible(true);
            setPosition(avatar, 4700, 3820);
            setHeading(avatar, "left");
            startAnimation(avatar, "show-event");
            loop(avatar, "idle");
        }
        armed("zared7", "default");
        duniaSays("dunia6", "default");
        armed("zared8", "confuse");
        ziv("ziv1");
        duniaSays("dunia7", "troubled");
        duniaSays("dunia8", "troubled");
        armed("zared9", "serious");
        ziv("ziv2");
        duniaSays("dunia9", "default");
        armed("zared10", "default");
        armed("zared11", "serious");

        // The order matters, because each call leaves its own background and section behind: after
        // the caves the oasis starts from their view, and finishEvent expects the night to be
        // last.
        meanwhileInTheCaves();
        thatNightInTheOasis();
        Event::onEvent();
    }

    // Jameel among the veiled men, deep in the hunter's caves.
    void meanwhileInTheCaves() {
        setBeat(5, "meanwhile");
        // Later keys are read from this section. Short keys such as ziv1 and dunia1 occur in both
        // Inn-Back and Dunia-Djinn, so a missing switch would bring up the wrong scene's lines.
        setCurrentEvent("Jameel-Veiledman");
        // The script waits for full black before the room is exchanged; the first line of the
        // bargain is still spoken under it, before the fade-in.
        stage.fadeOutToBlack(1000, true);
        wait(1000);
        stage.playMusic("emo_mysterious", 2000);
        showTransitionText(Text::D().longText("TransitionText8"), 1000, 3000);
        setBackground("DungeonFlies", Fields::SceneKind::Battle, "13", std::nullopt, std::nullopt, "noon");
        CreatureHandle jameelNpc = getNPC("jameel", cast("Jameel", "return", 4783, 755));
        // The flag marks the men who must face left, towards Jameel at 4783; the three with it
        // stand to his right, at 4870 and 4900.
        struct Man { const char* sheet; double x, y; bool turned; };
        const Man men[] = {{"veil-man-3", 4900, 775, true}, {"veil-man-2", 4900, 715, true}, {"veil-man-1", 4870, 745, true},
                           {"veil-man-4", 4750, 645, false}, {"veiled-man", 4400, 815, false}};
        CreatureHandle crowd[5];
        for (int i = 0; i < 5; ++i) {
            crowd[i] = getNPC(men[i].sheet, cast("Man", "return", men[i].x, men[i].y));
            if (men[i].turned) setHeading(crowd[i], "left");
        }
        // The names follow the numbers in the sheets, not the places in the array: third is
        // crowd[0] with veil-man-3, and first is crowd[2] with veil-man-1. Reordering the table
        // would give these handles to other men.
        CreatureHandle veiled = crowd[4], third = crowd[0], first = crowd[2];
        stage.cameraSetPosition(4834, 745);
        wait(1000);

        setBeat(6, "the bargain");
        named("young-man", "man1");
        stage.fadeInFromBlack(1000, true);
        named("big-guy", "guy1");
        named("ugly-guy", "male1");
        named("ugly-guy", "male2");
        jameel("jameel1");
        jameel("jameel2");
        named("big-guy", "guy2");
        named("big-guy", "guy3");
        named("young-man", "man2");
        stage.cameraShake(200);
        named("veil", "veil1");

        setBeat(7, "the veiled one");
        setHeading(jameelNpc, "left");
        // The veiled man comes from 4400 to 4760, just to the left of Jameel, who has been turned
        // that way beforehand.
        walkTo(veiled, 4760, 815);
        loop(jameelNpc, "down");
        named("veil", "veil2");
        setHeading(first, "right");
        // Only a figure made of separate parts can turn its head alone. For any other kind, or an
        // empty handle, the cast gives null and the step is skipped.
        if (auto* parted = dynamic_cast<Creatures::NPCParted*>(third.get())) parted->setHeads({{"parts", "back"}});
        named("big-guy", "guy4");
        wait(1000);
        named("veil", "veil3");
        named("veil", "veil4");
        loop(jameelNpc, "idle");
        named("veil", "veil5");
        loop(jameelNpc, "walk-front-left");
        // Jameel moves 113 left and 45 down, closer to the view, before his last line.
        dragTo(jameelNpc, 4670, 800, 100);
        loop(jameelNpc, "idle-downleft");
        wait(1000);
        jameel("jameel3");
        wait(1000);
    }

    // Dunia and Ziv by the water at night.
    void thatNightInTheOasis() {
        setBeat(8, "that night");
        setCurrentEvent("Dunia-Djinn");
        stage.fadeOutToBlack(1000, true);
        setBackground("zuhal-oasis", Fields::SceneKind::City, "1", std::nullopt, std::nullopt, "noon");
        // The shared handle now points to the oasis figure, and every later step with dunia moves
        // this one instead of the Dunia of the first scene.
        dunia = getNPC("dunia-city", cast("Dunia-city", "return", 1434, 598));
        // The oasis is built at noon and turned to night while the black still covers it, so the
        // change is not seen.
        stage.changePeriod("night", true);
        wait(2000);
        stage.fadeOutMusic(2000);
        showTransitionText(Text::D().longText("TransitionText9"), 1000, 3000);
        setPosition(player(), 1391, 570);
        setHeading(player(), "downright");
        loop(dunia, "idle-upright");
        setHeading(dunia, "left");
        // The avatar is fetched again here, as the handle taken in onEvent is local to that
        // method.
        if (Creature* avatar = stage.avatar()) {
            setPosition(avatar, 1350, 598);
            setHeading(avatar, "right");
        }
        stage.fadeInFromBlack(1000, true);

        setBeat(9, "what he is to her");
        armed("zared1", "default");
        ziv("ziv1");
        duniaSays("dunia1", "default");
        duniaSays("dunia2", "troubled");
        armed("zared2", "confuse");
        ziv("ziv2");
        duniaSays("dunia3", "default");
        ziv("ziv3");
        armed("zared3", "default");
        duniaSays("dunia4", "troubled");
        duniaSays("dunia5", "default");
        armed("zared4", "default");
        ziv("ziv4");
        armed("zared5", "default");
        duniaSays("dunia6", "happy");
        wait(1000);
        duniaSays("dunia7", "default");

        setBeat(10, "goodnight");
        setHeading(dunia, "right");
        loop(dunia, "walk-right");
        dragTo(dunia, 1536, 598, 100, false);
        wait(1000);
        // The call needs a real creature, so the handle is tested before it is dereferenced. The
        // layer changes before she walks up and away.
        if (dunia) stage.moveToLayer(*dunia, "bottom");
        loop(dunia, "walk-up");
        dragTo(dunia, 1603, 553, 100);
        // Once her walk ends at 1603 she is set 526 further right on the same row, which takes her
        // away from the two who go on talking.
        setPosition(dunia, 2129, 553);
        ziv("ziv5");
        armed("zared6", "default");
        ziv("ziv6");
        setHeading(player(), "downleft");
        armed("zared7", "default");
        ziv("ziv7");
        armed("zared8", "default");
        wait(1000);
    }

    void finishEvent() override {
        // Noon is restored before the rebuild, so the night of the last scene does not carry over
        // into it. The hero then stands in section 2 of the oasis, not the section 1 of the talk.
        stage.changePeriod("noon", true);
        rebuildAt("zuhal-oasis", Fields::SceneKind::City, "2", 1010, 1602);
        Event::finishEvent();
    }
};

} // namespace

const EventModule InnBack{"Inn-Back", true, nullptr, &makeEvent<InnBackEvent>};

} // namespace Script::Game::Events
