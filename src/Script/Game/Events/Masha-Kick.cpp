// In the town square the mayor kicks the girl Masha and walks off when the
// hero shouts at him; at noon Masha tells the hero her brother is missing.
#include "Script/Game/CreatureHandle.h"
#include "Script/Game/Creatures/Component/Stats.h"
#include "Script/Game/Events/EventList.h"
#include "Script/Game/Events/TariqScene.h"

namespace Script::Game::Events {

namespace {

// Plays a two-part scene on the shared square that TariqScene stages: first the quarrel with the
// mayor, then, behind a black screen, a jump to noon in another corner of town. The setup creates
// the whole cast at once, including Achmed and Dunia, who stand far to the right and matter only
// after the jump. The beats reuse those handles, so the setup has to come first. Poses are looped
// by hand around the moves, since a drag is given only a target and a speed.
class MashaKickEvent final : public TariqScene {
public:
    using TariqScene::TariqScene;
    CreatureHandle guard1;
    CreatureHandle masha;
    CreatureHandle achmed;
    CreatureHandle dunia;

    // Names the quest that has to be finished, then leaves the verdict to baseCheck, which
    // therefore has to come second.
    static bool check(EventClass& cls, Fields::World& world) {
        cls.finishQuest = "ghost-at-tariq";
        return cls.baseCheck(world);
    }

    void initializeEvent() override {
        setCurrentEvent("Masha-Kick");
        stageTheSquare();
        stage.changePeriod(stage.noonOrNightPeriod(), true);
        stage.playMusic("emo_sultanate_theme", 1000);
        // The town's standing soldier, posed as a swordsman.
        guard1 = getNPC("soldier-stand", cast("Guard", "freeze", 560, 696));
        // A local is enough here, as no beat moves this guard again; the first one is a field
        // because he steps forward in beat 3.
        CreatureHandle guard2 = getNPC("soldier-stand", cast("Guard", "freeze", 420, 770));
        for (Creature* g : {guard1, guard2}) shows(g, "swordman");
        masha = getNPC("masha", cast("girl", "freeze", 634, 757)); // her name not yet told
        achmed = getNPC("achmed", cast("Achmed", "freeze", 2120, 737));
        dunia = getNPC("dunia-city", cast("Dunia", "freeze", 2056, 719));
        mayor = addEnemy("1", "mayor", 941, 788, 10, 10);
        // His djinn stays out of sight for the whole scene.
        fuj("invisible");
        Event::initializeEvent();
    }

    // Fixes the expression and the side, so ziv's lines in beat 10 need only their key.
    void ziv(const std::string& key) { djinn("ziv", key, "annoyed", "right"); }
    void shows(Creature* c, const std::string& state) { startAnimation(c, state, true); }
    // Loops the walking pose, drags her, and then loops the standing pose. The order matters:
    // without the first call she would glide in her old pose, and without the last she would keep
    // walking on the spot.
    void mashaSlides(const std::string& walk, double x, double y, double speed, const std::string& stand) {
        shows(masha, walk);
        dragTo(masha, x, y, speed);
        shows(masha, stand);
    }

    void onEvent() override {
        setBeat(1, "the square");
        setHeading(masha, "left");
        shows(masha, "stand-upleft");
        stage.cameraChase(nullptr);
        walkTo(player(), 307, 851);
        stage.cameraPan(461, 757, 100, false);
        wait(2000);

        setBeat(2, "the girl and the guards");
        // The pose has to suit the direction, which nothing here works out. From 634, 757 to 573,
        // 710 she goes 61 left and 47 up, hence "walk-upleft"; the next slide goes 103 left and 90
        // down, hence "walk-downleft".
        mashaSlides("walk-upleft", 573, 710, 100, "stand-upleft");
        named("girl", "masha1");
        shows(masha, "stand-downleft");
        named("guard", "guard1", nullptr, "right");
        mashaSlides("walk-downleft", 470, 800, 100, "stand-upleft");
        named("girl", "masha2");
        named("guard", "otherGuard1", nullptr, "right");
        named("guard", "otherGuard2", nullptr, "right");
        named("girl", "masha3");

        setBeat(3, "the mayor");
        walkTo(mayor, 582, 768);
        shows(mayor, "stand");
        setHeading(masha, "right");
        shows(masha, "stand-left");
        named("mayor", "mayor1", nullptr, "right");
        wait(1000);
        walkTo(guard1, 580, 710);
        named("guard", "guard2");
        shows(mayor, "stand-downleft");
        named("mayor", "mayor2", nullptr, "right");
        shows(masha, "walk-left");
        dragTo(masha, 575, 780, 120);
        // Sets her exactly on the drag's target before the standing pose starts, so the mayor's
        // scene does not depend on where the drag stopped.
        setPosition(masha, 575, 780);
        shows(masha, "stand-upleft");
        named("girl", "masha4");
        startAnimation(mayor, "laugh", false, false);
        named("mayor", "mayor3", nullptr, "right");
        shows(mayor, "stand-downleft");
        wait(500);
        shows(masha, "sob");
        named("girl", "masha5");
        named("mayor", "mayor4", nullptr, "right");
        wait(200);

        setBeat(4, "the kick");
        setHeading(mayor, "right");
        // Her "kicked" animation is started directly after the kick, with no wait between, so that
        // the blow and her reaction belong together. She then loops "idle" on the ground until
        // "wake" in beat 7.
        startAnimation(mayor, "kick", false, false);
        startAnimation(masha, "kicked");
        shows(masha, "idle");
        setHeading(mayor, "left");
        shows(mayor, "stand-downleft");
        runTo(player(), 460, 844);
        armed("zared1", "shout");

        setBeat(5, "the mayor answers");
        startAnimation(mayor, "pocket", false, false);
        named("mayor", "mayor5");
        startAnimation(mayor, "hit");
        shows(mayor, "stand");
        setHeading(mayor, "right");
        wait(800);
        setHeading(mayor, "left");
        wait(700);
        setHeading(mayor, "right");
        named("mayor", "mayor6", nullptr, "right");
        // The pose says "downleft" although he moves from 582, 768 to 873, 834, right and down.
        // The directional poses in this scene are named for the left side only, and his heading
        // was set to the right just before.
        shows(mayor, "walk-downleft");
        dragTo(mayor, 873, 834, 120);
        setHeading(player(), "right");
        startAnimation(mayor, "hit");
        shows(mayor, "idle");
        // Reading his position goes through the handle, so it is tested first, as it is again in
        // beat 6.
        if (mayor) stage.cameraPan(mayor->getX(), mayor->getY(), 100, false);
        runTo(player(), 700, 844);
        named("mayor", "mayor7", nullptr, "right");
        armed("zared2", "shout");

        setBeat(6, "his warning");
        shows(mayor, "stand");
        setHeading(mayor, "left");
        named("mayor", "mayor8");
        named("mayor", "mayor9");
        startAnimation(mayor, "laugh");
        shows(mayor, "stand");
        if (mayor) stage.cameraSetPosition(mayor->getX(), mayor->getY());
        walkTo(mayor, 658, 761, false);
        wait(1000);
        setHeading(player(), "upright");
        wait(750);
        setHeading(player(), "up");
        shows(mayor, "stand");
        named("mayor", "mayor10");

        setBeat(7, "he walks off");
        walkTo(mayor, 193, 600, false);
        setHeading(player(), "upleft");
        wait(3000);
        // After three seconds he is put on the end point of his walk, so he is out of the way at
        // 193, 600 even if the walk has not finished.
        setPosition(mayor, 193, 600);
        setHeading(player(), "left");
        if (player()) stage.cameraPan(player()->getX(), player()->getY(), 150, true);
        stage.cameraChase(nullptr);
        walkTo(player(), 550, 844, false);
        armed("zared3", "serious");
        startAnimation(masha, "wake");
        setHeading(player(), "upleft");
        stage.fadeOut("black", 1000, true);

        setBeat(8, "at noon");
        // Everything from here to the fade-in happens under the black screen. The period is given
        // as "noon" outright, unlike in the setup, so the second part plays by day even when the
        // first was at night.
        setBackground("tariq", Fields::SceneKind::City, "2", std::nullopt, std::string("pintu1"), "noon");
        setPosition(masha, 1951, 898);
        CreatureHandle avatar = stage.avatar();
        stage.setAvatarVisible(true);
        setPosition(avatar, 1916, 885);
        setHeading(avatar, "right");
        setHeading(masha, "left");
        // The hero stands 25 left of Masha and 33 above her, so he looks "downright" to her. Ziv
        // is 20 below the hero, which is why he turns "down" for ziv's lines in beat 10.
        setPosition(player(), 1926, 865);
        stage.cameraSetPosition(1926, 865);
        stage.cameraChase(nullptr);
        setHeading(player(), "downright");
        // Achmed at x 2120 looks left and Dunia at x 2056 looks right, so the two face each other
        // in the background.
        setHeading(achmed, "left");
        shows(masha, "stand-upleft");
        setHeading(dunia, "right");
        stage.fadeIn("black", 1000, true);

        setBeat(9, "Masha's brother");
        armed("zared4", "light");
        // Her lines now use the speaker "masha"; before the jump they used "girl".
        named("masha", "masha6");
        armed("zared5", "light");
        named("masha", "masha7");
        armed("zared6", "confuse");
        named("masha", "masha8");
        armed("zared7", "serious");
        armed("zared8", "serious");
        named("masha", "masha9");
        armed("zared9", "light");
        named("masha", "masha10");
        armed("zared10");

        setBeat(10, "ziv grumbles");
        setHeading(player(), "down");
        ziv("ziv1");
        armed("zared11", "troubled");
        ziv("ziv2");
        armed("zared12", "troubled");
        armed("zared13", "serious");
        ziv("ziv3");
        armed("zared14", "light");
        wait(100);

        setBeat(11, "the end");
        Event::onEvent();
    }

    void finishEvent() override {
        // The same point as in beat 8, where the hero stays for the rest of the talk, so he does
        // not shift when play resumes.
        rebuildAt("tariq", Fields::SceneKind::City, "2", 1926, 865);
        Event::finishEvent();
    }
};

} // namespace

const EventModule MashaKick{"Masha-Kick", true, &MashaKickEvent::check, &makeEvent<MashaKickEvent>};

} // namespace Script::Game::Events
