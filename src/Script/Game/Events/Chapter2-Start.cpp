// Chapter 2 opens: in Tariq's ruined market the hero collapses; he comes to in
// the rebels' hall of New Rabab, where Balir, Behran and Lila take him in. The
// town then opens on the world map and in the Book.
#include "Script/Game/CreatureHandle.h"
#include "Script/Game/Events/EventList.h"
#include "Script/Scene.h"
#include "Text/Dictionary.h"

namespace Script::Game::Events {

namespace {

// The hall's floor in front of Balir's seat, where the scene leaves the hero.
constexpr double kFloorX = 2537, kFloorY = 725;
// Where the group comes in, at the left of the floor.
constexpr double kEntryX = 2300, kEntryY = 600;

// The scene runs in two places under two section names, Tariq-Destroy for the market and
// Rebel-Join for the hall. onEvent drives the beats and hands the hall's movement to castTheHall,
// comeIn and lilaComesDown, which have to run in that order: the first fills the handles, the
// second brings the group onto the floor, the third moves Lila among figures already standing
// there. finishEvent opens the town and rebuilds the hall for play.
class Chapter2StartEvent final : public Event {
public:
    using Event::Event;
    // These are members because castTheHall fills them and the other methods go on using them.
    // Jameel and Dunia are filled twice, first in the market and again in the hall, so after beat
    // 5 their handles mean the hall's figures.
    CreatureHandle balir;
    CreatureHandle behran;
    CreatureHandle lila;
    CreatureHandle jameel;
    CreatureHandle dunia;
    CreatureHandle watcher; // the rebel who turns to watch Lila come down

    void initializeEvent() override {
        setCurrentEvent("Tariq-Destroy");
        stage.changePeriod(stage.noonOrNightPeriod(), true);
        stage.playMusic("emo_sultanate_theme", 2000);
        setBackground("tariq-market2", Fields::SceneKind::City, "1");
        changeSprite(player(), "City");
        setPosition(player(), 292, 617.5);
        setHeading(player(), "upright");
        stage.setAvatarVisible(false);
        // The camera looks ahead of the hero, 68 to the right and 57.5 above him, towards the spot
        // at 500, 430 where he walks in beat 1.
        stage.cameraSetPosition(360, 560);
        Event::initializeEvent();
    }

    void balirSays(const std::string& key) { named("balir", key, portrait("balir", "serious")); }
    void behranSays(const std::string& key) { named("behran", key, portrait("behran", "serious")); }
    // Balir and Behran speak through named, which takes the key itself. This one calls showDialog
    // directly, so the key has to go through line first, and her portrait stays on the default
    // mood for each line.
    void lilaSays(const std::string& key) { showDialog(portrait("lila", "default"), "/a[lila]", line(key), "left", true); }
    void guardSays(const std::string& key) { named("rebel", key); }
    // The third argument makes the animation repeat until another replaces it. Animations meant to
    // play once, such as half-die, call startAnimation without it.
    void loops(Creature* c, const std::string& state) { startAnimation(c, state, true); }

    void onEvent() override {
        setBeat(1, "the ruined market");
        jameel = getNPC("jameel", cast("Jameel", "freeze", 620, 330, "left"));
        dunia = getNPC("dunia-city", cast("Dunia", "freeze", 380, 330, "left"));
        loops(dunia, "idle-upright");
        setHeading(dunia, "left");
        loops(jameel, "angry");
        showAreaName();
        walkTo(player(), 500, 430);

        setBeat(2, "he looks around");
        // The wait stands before the turn, so he holds his old heading for 1200 each time. The
        // last heading, right, gets its own pause of 1500 after the loop, which makes 5100 in all.
        for (const char* way : {"upleft", "up", "right"}) {
            wait(1200);
            setHeading(player(), way);
        }
        wait(1500);

        setBeat(3, "he collapses");
        // The collapse is played on the Battle sprite, so the change has to come before the
        // animation. Beat 4 puts the City sprite back once the hall is set.
        changeSprite(player(), "Battle");
        startAnimation(player(), "half-die");
        wait(1000);
        armed("zared2", "troubled");
        wait(1000);
        stage.fadeOutToBlack(1000, true);
        // The market takes its period from noonOrNightPeriod, but the hall plays at noon whichever
        // that gave. The change is made after the fade so that the light does not jump in view.
        stage.changePeriod("noon", true);

        setBeat(4, "the rebels' hall");
        setBackground("rebellion-HQ", Fields::SceneKind::City, "2", std::nullopt, std::nullopt, "noon");
        changeSprite(player(), "City");
        wait(1000);
        stage.playMusic("emo_light", 2000);
        showTransitionText(Text::D().longText("TransitionText11"), 1000, 3000);
        // Black is asked for again, with a length of 1, once the transition text is done. It
        // covers the casting of the hall and the first three lines, which are heard as voices,
        // until beat 6 fades in.
        stage.fadeOutToBlack(1, true);

        setBeat(5, "voices in the dark");
        // The switch has to come before the hall's first line. The key zared2, for one, is spoken
        // in beat 3 under the old section and in beat 9 under this one.
        setCurrentEvent("Rebel-Join", 2);
        castTheHall();
        wait(1000);
        // The hero has no place in the hall until comeIn sets him at the entry, so the camera is
        // placed by hand. Its y of 480 lies between Balir's seat at 330 and the floor at 725.
        stage.cameraSetPosition(kFloorX, 480);
        guardSays("guard1");
        balirSays("balir1");
        guardSays("guard2");

        setBeat(6, "the group comes in");
        loops(balir, "idle-downleft");
        stage.fadeInFromBlack(1000, true);
        comeIn();
        loops(balir, "swag");

        setBeat(7, "Tariq's fate");
        balirSays("balir2");
        balirSays("balir3");
        behranSays("behran1");
        loops(balir, "idle");
        balirSays("balir4");
        loops(balir, "idle-downleft");
        wait(1000);
        loops(balir, "idle");
        balirSays("balir5");
        stage.cameraShake(100);
        behranSays("behran2");
        loops(balir, "swag");
        balirSays("balir6");
        lilaSays("lila1");

        setBeat(8, "Lila comes down");
        lilaComesDown();
        for (const char* k : {"behran2_1", "behran2_2"}) behranSays(k);
        lilaSays("lila2_1");
        behranSays("behran2_3");
        lilaSays("lila2_2");

        setBeat(9, "the one with the dagger");
        lilaSays("lila3");
        behranSays("behran3");
        behranSays("behran4");
        lilaSays("lila4");
        armed("zared1", "shock");
        armed("zared2", "serious");
        lilaSays("lila5");
        lilaSays("lila6");
        behranSays("behran5");
        behranSays("behran6");
        loops(balir, "swag");
        balirSays("balir8");
        loops(behran, "idle-up");
        behranSays("behran7");
        loops(behran, "idle-right");
        behranSays("behran8");
        wait(1000);
        // The first animation plays once and leads into the second, which then repeats under her
        // line.
        startAnimation(lila, "idle-downleft1");
        loops(lila, "idle-downleft2");
        lilaSays("lila7");

        setBeat(10, "the invitation");
        loops(balir, "idle-downleft");
        for (const char* k : {"balir9", "balir10", "balir11"}) balirSays(k);
        lilaSays("lila8_1");
        armed("zared3", "shock");
        loops(lila, "stand-downleft");
        lilaSays("lila8_2");
        lilaSays("lila8_3");
        armed("zared4", "confuse");
        lilaSays("lila8_4");
        armed("zared5", "serious");
        for (const char* k : {"lila8_5", "lila8_6", "lila8_7", "lila8_8"}) lilaSays(k);
        behranSays("behran8_1");
        loops(balir, "idle");
        balirSays("balir12_1");
        loops(balir, "idle-downleft");
        for (const char* k : {"balir12_2", "balir12", "balir13"}) balirSays(k);
        lilaSays("lila8");

        setBeat(11, "the first errand");
        // The step is measured from where Behran stands, so the handle is tested before it is
        // read. comeIn left him at 2620, 520, which makes the target 2590, 520.
        if (behran) dragTo(behran, behran->getX() - 30, behran->getY(), 100, false);
        behranSays("behran9");
        loops(balir, "swag");
        loops(behran, "idle-up");
        balirSays("balir14");
        lilaSays("lila9");
        lilaSays("lila10");
        loops(balir, "idle-downleft");
        balirSays("balir15");
        lilaSays("lila11");
        setHeading(balir, "right");
        loops(balir, "idle-upleft");
        for (const char* k : {"balir16", "balir17", "balir18"}) balirSays(k);
        stage.cameraShake(100);
        guardSays("guard3");
        loops(balir, "idle");
        balirSays("balir19");
        Event::onEvent();
    }

    // Balir at his seat with his rebels, the group out of sight to the left, Lila up in the rafters.
    void castTheHall() {
        balir = getNPC("balir", cast("Balir", "freeze", 2800, 330, "left"));
        watcher = getNPC("rebel-6", cast("NPC1", "freeze", 2460, 260, "left"));
        CreatureHandle seated = getNPC("rebel-sit-2", cast("NPC2", "freeze", 2870, 360, "left"));
        getNPC("rebel-8", cast("NPC3", "freeze", 2880, 430));
        getNPC("rebel-3", cast("NPC4", "freeze", 2820, 250, nlohmann::json{"left", "front"}));
        getNPC("rebel-4", cast("NPC5", "freeze", 2960, 420, nlohmann::json{"left", "front"}));
        // Behran, Jameel and Dunia wait at x 2200, 100 to the left of the entry. comeIn moves each
        // to kEntryX at his or her turn, so they appear one after another and not as a crowd.
        behran = getNPC("behran", cast("Behran", "freeze", 2200, kEntryY, "left"));
        jameel = getNPC("jameel", cast("Jameel", "freeze", 2200, kEntryY, "left"));
        dunia = getNPC("dunia-city", cast("Dunia", "freeze", 2200, kEntryY, "left"));
        lila = getNPC("lila", cast("Lila", "freeze", 2420, 170, "left"));
        setHeading(balir, "left");
        setHeading(seated, "left");
        // moveToTopLayer is given the creature itself and not the handle, so an empty handle must
        // not reach it.
        if (seated) stage.moveToTopLayer(*seated);
        stage.showObject({{"name", "reb2-rakbuku01"}, {"kind", "random-object"}, {"layer", "upper"},
                          {"x", 2890}, {"y", 210}, {"width", 210}, {"height", 109}});
        stage.showObject({{"name", "reb2-bantal"}, {"kind", "random-object"}, {"layer", "upper"},
                          {"x", 2800}, {"y", 360}, {"width", 72}, {"height", 40}});
    }

    // The figures that are dragged get a repeating walk before the drag and an idle pose after it,
    // since the walk would otherwise go on while they stand. The hero uses walkTo and needs only a
    // heading. They end spread round the floor: Behran at 2620, 520, the hero at 2520, 600, Jameel
    // at 2620, 640 and Dunia at 2440, 600.
    void comeIn() {
        setPosition(behran, kEntryX, kEntryY);
        loops(behran, "walk-right");
        // Behran comes in two legs, 150 straight to the right and then 170 right and 80 up, with
        // the walk changed between them to suit the new direction.
        dragTo(behran, 2450, kEntryY, 60);
        wait(10);
        loops(behran, "walk");
        dragTo(behran, 2620, 520, 60);
        loops(behran, "idle-up");
        loops(balir, "idle");
        setPosition(player(), kEntryX, kEntryY);
        walkTo(player(), 2520, 600);
        setHeading(player(), "upright");
        setPosition(jameel, kEntryX, kEntryY);
        loops(jameel, "walk-front-left");
        dragTo(jameel, 2620, 640, 100);
        loops(jameel, "city-idle-up");
        setPosition(dunia, kEntryX, kEntryY);
        loops(dunia, "walk-right");
        dragTo(dunia, 2440, kEntryY, 100);
        loops(dunia, "idle-upright");
    }

    // Lila goes from 2420, 170 to the floor in three legs. The first two lead down and to the
    // left, the third down and to the right, which is why she is turned right before it. The
    // watcher, Balir and Behran are turned between the legs so that they seem to follow her.
    void lilaComesDown() {
        setHeading(watcher, "left");
        setHeading(watcher, "back");
        setHeading(player(), "upleft");
        loops(balir, "idle-upleft");
        if (lila) stage.cameraPan(lila->getX(), lila->getY(), 100, false);
        wait(1000);
        // The pan before this brings the camera to her first, so the chase does not begin with a
        // jump. No later line of onEvent gives the camera to anyone else.
        stage.cameraChase(lila);
        setHeading(lila, "left");
        loops(lila, "walk-downleft");
        dragTo(lila, 2360, 280, 80);
        wait(10);
        dragTo(lila, 2320, 400, 80);
        setHeading(lila, "right");
        setHeading(watcher, "front");
        loops(balir, "idle-downleft");
        wait(10);
        dragTo(lila, 2460, 540, 80);
        setHeading(behran, "left");
        loops(behran, "idle-right");
        setHeading(watcher, "right");
        loops(lila, "stand-downleft");
    }

    void finishEvent() override {
        reset();
        // The stage and the scene are each told of the town, under the same id. A change of the id
        // has to be made in both calls.
        stage.unlockTown("new-rabab");
        scene.dispatchEvent("openPlace", {{"place", "new-rabab"}});
        stage.changePeriod("noon", true);
        // During the talk the hero stood at 2520, 600, where comeIn walked him. Play resumes at
        // 2537, 725, further down the floor and clear of the group's places.
        rebuildAt("rebellion-HQ", Fields::SceneKind::City, "2", kFloorX, kFloorY);
        Event::finishEvent();
    }
};

} // namespace

const EventModule Chapter2Start{"Chapter2-Start", true, nullptr, &makeEvent<Chapter2StartEvent>};

} // namespace Script::Game::Events
