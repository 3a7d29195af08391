// In the storeroom Behran gives Ziv back for good and tells why he took him;
// in the hall above his informant shows the hero the road to the lion's cave.
#include "Script/Game/CreatureHandle.h"
#include "Script/Game/Events/EventList.h"
#include "Script/Game/Events/ZivScene.h"
#include "Script/Scene.h"

namespace Script::Game::Events {

namespace {

// Plays one long talk in two rooms of the hideout, joined by a black screen. initializeEvent gives
// the djinn back through backInTheHideout and places both men for the storeroom. Halfway through,
// onEvent rereads the map as section 3 and fetches both men again, so the later beats act on the
// hall's actors. The handles are members because both methods use them. The last beat opens
// DungeonAslan, and finishEvent rebuilds the hideout at section 2, which is neither room of the
// talk.
class ZivEndEvent final : public ZivScene {
public:
    using ZivScene::ZivScene;
    CreatureHandle behran, info;

    void initializeEvent() override {
        setCurrentEvent("Ziv-End");
        // Clears the missing state and stages the room before anything else, since the actors and
        // the camera below belong to that map.
        backInTheHideout("8", 1975, 4436, "upright");
        stage.cameraSetPosition(1975, 4436);
        behran = getNPC("behran", cast("Behran", "return", 2065, 4320, "left"));
        // Starts some 1900 above the hero in y (2534 against 4436), so he is far from the
        // storeroom talk until beat 5 moves him in.
        info = getNPC("rebel-9", cast("Info", "return", 1580, 2534, "right"));
        setHeading(info, "back");
        Event::initializeEvent();
    }

    void boss(const std::string& key) { named("behran", key); }
    void informant(const std::string& key) { named("informant", key); }

    void onEvent() override {
        setBeat(1, "the storeroom");
        setHeading(behran, "left");
        loop(behran, "idle-up");
        walkTo(player(), 2065, 4360);
        setHeading(player(), "up");
        loop(behran, "idle-down");
        boss("behran1");

        setBeat(2, "the dagger");
        setHeading(player(), "downright");
        startAnimation(player(), "put-dagger");
        startAnimation(player(), "stand", true);
        setHeading(player(), "up");
        armed("zared1", "serious");

        setBeat(3, "ziv back");
        zivShows(2018, 4355);
        ziv("ziv1", "cocky");
        setHeading(player(), "left");
        armed("zared2", "shock");
        armed("zared3", "annoyed");
        boss("behran2");
        setHeading(player(), "up");
        boss("behran3");
        armed("zared4", "confuse");
        armed("zared5", "serious");
        boss("behran4");

        setBeat(4, "why");
        // A step back of 20, from 4360 to 4380, with no new heading, so he still faces up towards
        // Behran. The walkTo further down in this beat brings him back to 4360.
        dragTo(player(), 2065, 4380, 100, false);
        armed("zared6", "shock");
        boss("behran5");
        setHeading(player(), "upright");
        armed("zared7", "serious");
        boss("behran6");
        boss("behran7");
        setHeading(player(), "up");
        walkTo(player(), 2065, 4360);
        armed("zared8", "shock");
        boss("behran8");
        boss("behran9");
        stage.cameraShake(200);
        armed("zared9", "serious");
        armed("zared10", "shout");
        boss("behran10");
        boss("behran11");
        boss("behran12");
        armed("zared11", "annoyed");
        boss("behran13");
        setHeading(player(), "down");
        wait(1500);
        armed("zared12", "troubled");
        boss("behran14");
        boss("behran15");
        setHeading(player(), "up");
        armed("zared13", "serious");
        // Spoken in list order, with no answer from the hero in between.
        for (const char* key : {"behran16", "behran17", "behran18", "behran19", "behran20", "behran21"}) boss(key);
        armed("zared14", "shock");
        setHeading(player(), "down");
        wait(1000);

        setBeat(5, "the informant");
        // A jump, not a walk: he appears 4 above the hero's staging point in y, and the hero turns
        // downleft to him.
        setPosition(info, 1990, 4432);
        setHeading(player(), "downleft");
        informant("info1");
        stage.fadeOut("black", 1000, true);
        // Has to follow the fade-out, because the reread passes through the black market's square
        // and waits 800 there before the hall is set.
        rereadTheHideout("3", 800);
        stage.cameraChase(nullptr);
        wait(200);

        setBeat(6, "the hall");
        // The map has been replaced, so both men are fetched again. Assigning to the same members
        // makes boss's and the informant's later moves reach the new actors.
        behran = getNPC("behran", cast("Behran", "return", 228, 1627, "left"));
        setHeading(behran, "right");
        loop(behran, "idle-right");
        info = getNPC("rebel-9", cast("Info", "return", 300, 1616, "left"));
        setHeading(info, "left");
        // The hero is placed by hand as well, while the screen is black; the fade-in comes once
        // all three stand ready.
        setPosition(player(), 172, 1681);
        setHeading(player(), "upright");
        stage.fadeIn("black", 1000, true);

        setBeat(7, "a friend's house");
        boss("behran22");
        informant("info2");
        boss("behran23");
        armed("zared15", "confuse");
        loop(behran, "idle");
        setHeading(behran, "left");
        boss("behran24");
        armed("zared16", "serious");
        boss("behran25");
        boss("behran26");
        armed("zared17", "annoyed");
        boss("behran27");
        boss("behran28");
        loop(behran, "idle-right");
        setHeading(behran, "right");
        boss("behran29");
        loop(behran, "idle");
        setHeading(behran, "left");
        boss("behran30");

        setBeat(8, "behran goes");
        // Raised above the depth-sorted actors for his way out, and not put back, since he leaves
        // the hall for good.
        lift(behran);
        loop(behran, "walk-down");
        // The way out has three legs: 87 down from 1627 to 1714, 57 right to 285, then 86 down to
        // 1800. Each leg gets its own walk loop first, as dragTo is not told which one to show.
        dragTo(behran, 228, 1714, 80);
        loop(behran, "walk-right");
        setHeading(behran, "right");
        dragTo(behran, 285, 1714, 80);
        loop(behran, "walk-down");
        dragTo(behran, 285, 1800, 80);
        // Takes him 360 further down than his last step, so he does not stay standing at the end
        // of his path.
        setPosition(behran, 285, 2160);
        setHeading(player(), "upright");
        wait(1500);
        stage.cameraPan(250, 1618, 40, false);
        walkTo(player(), 264, 1650);

        setBeat(9, "the road");
        armed("zared18", "serious");
        informant("info3");
        informant("info4");
        armed("zared19", "serious");
        informant("info5");
        armed("zared20", "light");
        informant("info6");
        armed("zared21", "confuse");
        armed("zared22", "confuse");
        informant("info7");
        armed("zared23", "serious");
        armed("zared24", "troubled");
        for (const char* key : {"info8", "info9", "info10"}) informant(key);
        armed("zared25", "light");
        armed("zared26", "troubled");
        for (const char* key : {"info11", "info12", "info13"}) informant(key);
        armed("zared27", "light");
        informant("info14");
        armed("zared28", "troubled");
        informant("info15");
        armed("zared29", "serious");
        informant("info16");
        armed("zared30", "serious");

        setBeat(10, "the wrong way");
        setHeading(player(), "downleft");
        runTo(player(), 208, 1685, false);
        informant("info17");
        setHeading(player(), "upright");
        armed("zared31", "shy");
        stage.fadeOutMusic(2000);
        setHeading(player(), "downright");
        runTo(player(), 296, 1746);
        setHeading(player(), "downleft");
        runTo(player(), 236, 1789);
        // After running down to 1789 he is set at 1280, well above the 1618 the camera last panned
        // to. The informant then turns to the back and speaks after him.
        setPosition(player(), 275, 1280);
        wait(1500);
        setHeading(info, "back");
        informant("info18");
        // Raised here because finishEvent holds only the rebuild; it comes after the last line, so
        // the place opens when the road has been told.
        scene.dispatchEvent("openPlace", {{"place", "DungeonAslan"}});
        wait(100);
        Event::onEvent();
    }

    void finishEvent() override {
        rebuildAt("hideout", Fields::SceneKind::City, "2", 1870, 230);
        Event::finishEvent();
    }
};

} // namespace

const EventModule ZivEnd{"Ziv-End", true, nullptr, &makeEvent<ZivEndEvent>};

} // namespace Script::Game::Events
