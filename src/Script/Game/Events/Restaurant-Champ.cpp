// A long meal in Zuhal's restaurant ends before the eating champion, who will
// tell what he saw of Jameel only to someone who out-eats him: the contest.
#include "Script/Game/CreatureHandle.h"
#include "Script/Game/Creatures/NPCParted.h"
#include "Script/Game/Events/EventList.h"
#include "Script/Game/Events/RestaurantScene.h"
#include "Script/Scene.h"

namespace Script::Game::Events {

namespace {

// Plays the end of the long meal as eleven beats that onEvent runs straight through, after
// initializeEvent has dressed the room and cast the figures. Changes of hour and seat are made
// while the screen is black, by moving figures already cast or by casting another set of diners.
// The champion's handle comes from RestaurantScene, whose champSays animates it, so it must be
// filled before his first line. finishEvent rebuilds the room around the player's last spot, and
// postEvent hands over to the eating contest.
class RestaurantChampEvent final : public RestaurantScene {
public:
    using RestaurantScene::RestaurantScene;
    // Dunia is played by two figures of one kind, one standing and one seated. The standing one
    // waits at y 1640, far below the camera's 613, and goes to y 6500 while the seated one eats.
    CreatureHandle dunia, duniaSeated, thin;
    std::vector<CreatureHandle> diners;

    void initializeEvent() override {
        setCurrentEvent("Restaurant-Champ");
        setBackground("restaurant", Fields::SceneKind::City, "1");
        changeSprite(player(), "City");
        setPosition(player(), 763, 613);
        setHeading(player(), "up");
        stage.setAvatarVisible(false);
        stage.cameraSetPosition(763, 613);
        stage.changePeriod("noon", true);
        dunia = getNPC("dunia-city", cast("Dunia", "return", 822, 1640));
        duniaSeated = getNPC("dunia-city", cast("Dunia-sit", "return", 242, 505));
        champ = getNPC("champion", cast("Champ", "return", 817, 428));
        thin = getNPC("man-2", cast("thin-man", "return", 900, 444, {"left", "front"}));
        diners = castDiners(kEarlyDiners);
        wait(1000);
        Event::initializeEvent();
    }

    void thinFaces(const char* side) {
        // With an empty handle, or a figure not built from parts, the cast yields null and the
        // heads stay as they are.
        if (auto* parted = dynamic_cast<Creatures::NPCParted*>(thin.get())) parted->setHeads({{"parts", side}});
    }
    // A moment of the meal passing behind black.
    void passes(double holdMs) {
        // Call this with the screen already black: it lifts the black, holds the view for holdMs
        // and closes it again, so the next lines can move figures unseen. With 2000, two seconds
        // lie between the two fades. The caller has to lift the last black itself, as beat 4 does.
        stage.fadeIn("black", 1000, true);
        wait(holdMs);
        stage.fadeOut("black", 1000, true);
    }

    void onEvent() override {
        CreatureHandle avatar = stage.avatar();
        setBeat(1, "a table");
        startAnimation(dunia, "walk-up", true, false);
        walkTo(player(), 763, 460, false);
        wait(500);
        setPosition(dunia, 800, 640);
        dragTo(dunia, 800, 500, 100);
        startAnimation(dunia, "idle-upright", true, false);
        setHeading(player(), "right");
        wait(1000);

        setBeat(2, "the meal");
        stage.fadeOut("black", 1000, true);
        wait(1000);
        setPosition(player(), 255, 480);
        // The standing Dunia leaves the picture and the seated one, cast at 242, 505, takes over
        // beside the player at 255, 480. These moves have to stay between the fadeOut above and
        // the fadeIn that opens passes, or the jump would show.
        setPosition(dunia, 248, 6500);
        setHeading(duniaSeated, "left");
        stage.setAvatarVisible(true);
        setPosition(avatar, 330, 454);
        setHeading(avatar, "left");
        stage.cameraSetPosition(310, 469);
        startAnimation(duniaSeated, "sit-eat", true, false);
        setHeading(player(), "left");
        startAnimation(player(), "eat-eat", true, false);
        passes(2000);
        wait(1000);

        setBeat(3, "hours go by");
        startAnimation(duniaSeated, "sit-sleepy", true, false);
        for (Creature* d : diners) setPosition(d, 0, 0);
        auto later = castDiners(kLateDiners);
        for (Creature* d : later)
            if (d && (d->name == "man-3" || d->name == "man-2")) stage.moveToTopLayer(*d);
        passes(2000);
        for (Creature* d : later) fadeFigure(d, 0, 100);
        wait(1000);
        // Calling front() on an empty vector is undefined, hence the test. The figure moved is the
        // man-2 seated at 410, 523, because castDiners keeps the order of its list.
        if (!later.empty()) setPosition(later.front(), 0, 0);

        setBeat(4, "stuffed");
        startAnimation(duniaSeated, "sit-sleep", true, false);
        passes(2000);
        wait(1000);
        startAnimation(player(), "eat-stuffed");
        startAnimation(player(), "eat-stuffed-loop", true, false);
        startAnimation(duniaSeated, "sit-talk", true, false);
        stage.fadeIn("black", 1000, true);
        thinFaces("back");

        setBeat(5, "full");
        armed("zared1", "tired");
        duniaSays("dunia1", "happy");
        armed("zared2", "tired");
        ziv("ziv1", "happy");
        ziv("ziv2", "cocky");
        armed("zared3", "annoyed");
        duniaSays("dunia2", "default");
        duniaSays("dunia3", "troubled");
        armed("zared4", "confuse");
        duniaSays("dunia4", "default");
        armed("zared5", "confuse");
        duniaSays("dunia5", "shy");
        armed("zared6", "light");
        armed("zared7", "confuse");
        armed("zared8", "serious");
        duniaSays("dunia6", "shock");
        thinSays("thin1");
        thinSays("thin2");

        setBeat(6, "the champion");
        stage.cameraPan(864, 455, 80, false);
        wait(1000);
        startAnimation(champ, "angry", true, false);
        champSays("champ1");
        thinSays("thin3");
        champSays("champ2");
        thinSays("thin4");

        setBeat(7, "to his table");
        setPosition(player(), 370, 537);
        setHeading(player(), "right");
        setPosition(dunia, 340, 542);
        setHeading(dunia, "right");
        startAnimation(dunia, "walk-right", true, false);
        // Dunia starts 30 units behind the player and her drag is issued before his walk. She
        // covers 407 units to his 430 and ends 53 to his left, so a change to one target means
        // checking the other.
        dragTo(dunia, 747, 542, 100, false);
        walkTo(player(), 800, 537);
        startAnimation(dunia, "idle-upright", true, false);
        setHeading(player(), "upright");
        setPosition(avatar, 708, 472);
        setHeading(avatar, "right");
        startAnimation(avatar, "show-event");
        startAnimation(avatar, "idle", true, false);
        thinFaces("front");

        setBeat(8, "the boast");
        armed("zared9", "serious");
        champSays("champ3", "serious");
        duniaSays("dunia7", "mad");
        champSays("champ4", "laugh");
        armed("zared10", "serious");
        // A state named with a line stays on after it: champ6 below names none, so the champion
        // goes on with the talk loop set here.
        champSays("champ5", "talk");
        armed("zared11", "serious");
        champSays("champ6");
        // finishEvent passes these same coordinates to rebuildAt; keep the two alike, or the
        // player jumps when the room is rebuilt.
        walkTo(player(), 810, 512);
        armed("zared12", "serious");
        champSays("champ7", "laugh");
        startAnimation(champ, "talk", true, false);
        setHeading(avatar, "left");
        ziv("ziv3", "cocky");
        setHeading(player(), "downleft");
        setHeading(avatar, "right");
        duniaSays("dunia8", "troubled");
        armed("zared13", "confuse");
        setHeading(player(), "upright");
        champSays("champ8", "laugh");

        setBeat(9, "the blade");
        setHeading(player(), "right");
        drawWeapon(player());
        setHeading(player(), "upright");
        armed("zared14", "shout");
        thinSays("thin5");
        champSays("champ9", "angry");
        champSays("champ10", "talk");
        armed("zared15", "serious");
        dragTo(avatar, 730, 472, 100, false);
        ziv("ziv4", "annoyed");
        champSays("champ11", "laugh");
        champSays("champ12");
        startAnimation(champ, "talk", true, false);
        armed("zared16", "confuse");
        ziv("ziv5", "cocky");

        setBeat(10, "the challenge");
        setHeading(player(), "downright");
        sheatheWeapon(player());
        setHeading(player(), "upright");
        armed("zared17", "troubled");
        duniaSays("dunia9", "shock");
        ziv("ziv6", "happy");
        setHeading(player(), "downleft");
        armed("zared18", "troubled");
        ziv("ziv7", "cocky");
        setHeading(player(), "left");
        armed("zared19", "tired");
        setHeading(player(), "upright");
        armed("zared20", "serious");

        setBeat(11, "the contest");
        wait(100);
        Event::onEvent();
    }

    void finishEvent() override {
        stage.changePeriod("noon", true);
        rebuildAt("restaurant", Fields::SceneKind::City, "1", 810, 512);
        Event::finishEvent();
    }

    // The contest starts over the rebuilt restaurant once the quests have heard of the meal
    // (the manager records the event as it tells them).
    void postEvent() override {
        Event::postEvent();
        // The order matters: quitEvent closes the finished scene before startEatingContest opens
        // the next thing.
        scene.dispatchEvent("quitEvent");
        scene.dispatchEvent("startEatingContest");
    }
};

} // namespace

const EventModule RestaurantChamp{"Restaurant-Champ", true, nullptr, &makeEvent<RestaurantChampEvent>};

} // namespace Script::Game::Events
