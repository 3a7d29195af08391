// Deep in the cave the lion djinn wakes; he tries the hero and Dunia, finds
// them true and goes into the dagger. Back in the cave's first hall, after the
// lion's memory plays, the three talk of what comes next.
#include "Script/Game/CreatureHandle.h"
#include "Script/Game/Events/AslanScene.h"
#include "Script/Game/Events/EventList.h"
#include "Script/Scene.h"

namespace Script::Game::Events {

namespace {

// Runs three stagings in one event: room 7 where Ziv leads the way, room 8 where the lion wakes
// and is captured, and room 2 where the talk after the memory is held. Each move between rooms
// happens behind a black screen, and figures are placed or cast again for the new room before the
// picture returns. The aslan and dunia handles are shared by the later beats and refilled for room
// 2. The unlocking of the djinn is left to finishEvent.
class AslanMeetEvent final : public AslanScene {
public:
    using AslanScene::AslanScene;
    // Neither is cast in initializeEvent. The lion is first set in beat 4 and Dunia in beat 6, so
    // earlier beats must not use them; beat 9 then points both at new figures.
    CreatureHandle aslan, dunia;

    void initializeEvent() override {
        setCurrentEvent("Aslan-Meet");
        stageTheCave("7", 227, 2153);
        // Has to follow stageTheCave, which puts the hero in his Battle sprite; the other way
        // round, that helper would undo this one.
        changeSprite(player(), "City");
        setHeading(player(), "right");
        stage.cameraSetPosition(227, 2153);
        stage.cameraChase(nullptr);
        stage.changePeriod(stage.noonOrNightPeriod(), true);
        stage.playMusic("emo_light", 2000);
        Event::initializeEvent();
    }

    void lion(const std::string& key) { showDialog(nullptr, "/d[aslan]", line(key)); }
    void stranger(const std::string& key) { showDialog(nullptr, Text::D().name("???"), line(key)); }

    void onEvent() override {
        setBeat(1, "the deep hall");
        walkTo(player(), 353, 2153);
        setHeading(player(), "left");
        wait(800);
        setHeading(player(), "right");
        walkTo(player(), 553, 2153, false);
        armed("zared1", "serious");
        wait(1000);
        setHeading(player(), "left");
        armed("zared2", "confuse");
        setHeading(player(), "right");

        setBeat(2, "ziv leads");
        CreatureHandle soul = showSoul(620, 2141, "left");
        ziv("ziv1", "serious");
        armed("zared3", "serious");
        setHeading(soul, "right");
        dragTo(soul, 900, 2141, 100, false);
        wait(800);
        walkTo(player(), 900, 2141, false);
        // The black screen covers the change of section and the new positions, and is lifted only
        // once both figures and the camera are in place.
        stage.fadeOut("black", 1000, true);

        setBeat(3, "the lion's hall");
        changeSection("8", "pintu1");
        wait(1000);
        setPosition(soul, 1895, 2290);
        setPosition(player(), 1830, 2270);
        // The camera waits at the hero's goal, not at his start: he comes in from 1830 and walks
        // 270 to reach it.
        stage.cameraSetPosition(2100, 2270);
        stage.fadeIn("black", 1000, false);
        dragTo(soul, 2125, 2290, 100, false);
        walkTo(player(), 2100, 2270);

        setBeat(4, "a voice");
        stranger("aslan1");
        setHeading(player(), "left");
        wait(800);
        setHeading(player(), "right");
        stage.fadeOut("white", 60, true);
        stage.fadeIn("white", 600, true);
        stage.fadeOut("white", 60, true);
        // The lion is cast while the second flash holds the screen white, so he is simply there
        // when it clears. Cast after the fade in, he would pop into an open picture.
        aslan = getNPC("aslan", cast("Aslan", "return", 2211, 2290, "right"));
        setHeading(aslan, "left");
        stage.fadeIn("white", 600, true);

        setBeat(5, "the lion");
        ziv("ziv2", "shock");
        lion("aslan2");
        lion("aslan3");
        ziv("ziv3", "serious");
        lion("aslan4");
        lion("aslan5");
        ziv("ziv4", "annoyed");
        lion("aslan6");
        lion("aslan7");
        armed("zared4", "serious");
        lion("aslan8");
        ziv("ziv5", "serious");
        setHeading(aslan, "right");
        lion("aslan9");
        setHeading(player(), "downright");
        armed("zared5", "troubled");
        armed("zared6", "serious");
        setHeading(aslan, "left");
        setHeading(player(), "right");
        lion("aslan10");
        setHeading(soul, "left");
        ziv("ziv6", "serious");
        setHeading(player(), "downright");
        armed("zared7", "confuse");
        ziv("ziv7", "cocky");
        setHeading(player(), "left");
        // Dunia shouts before she has a figure; the next beat casts her at 1745, behind the hero,
        // and runs her in.
        duniaSays("dunia1", "shout");

        setBeat(6, "dunia");
        dunia = getNPC("dunia", cast("Dunia", "return", 1745, 2290, "right"));
        lift(dunia);
        // The running loop is set before the drag and the standing loop after it; swapped, she
        // would slide in while standing.
        loop(dunia, "battle-run");
        dragTo(dunia, 1994, 2290, 100);
        loop(dunia, "battle-stand");
        armed("zared8", "shock");
        setHeading(player(), "downright");
        armed("zared9", "serious");
        setHeading(player(), "left");
        duniaSays("dunia2", "serious");
        startAnimation(dunia, "battle-idle");
        loop(dunia, "battle-stand");
        duniaSays("dunia3", "troubled");
        armed("zared10", "serious");
        setHeading(dunia, "left");
        duniaSays("dunia4", "sad");
        setHeading(player(), "right");
        armed("zared11", "serious");
        setHeading(dunia, "right");
        startAnimation(dunia, "battle-idle");
        loop(dunia, "battle-stand");
        duniaSays("dunia5", "serious");
        duniaSays("dunia6", "serious");
        setHeading(soul, "right");
        lion("aslan11");
        armed("zared12", "serious");
        ziv("ziv8", "serious");
        ziv("ziv9", "cocky");
        lion("aslan12");
        armed("zared13", "serious");
        setHeading(player(), "left");
        armed("zared14", "light");
        duniaSays("dunia7", "light");
        armed("zared15", "serious");
        armed("zared16", "serious");
        setHeading(player(), "right");

        setBeat(7, "the lion's choice");
        loop(dunia, "battle-run");
        dragTo(dunia, 2020, 2290, 100);
        loop(dunia, "battle-stand");
        duniaSays("dunia8", "serious");
        dragTo(aslan, 2240, 2290, 100);
        wait(500);
        setHeading(aslan, "right");
        for (const char* key : {"dunia9", "dunia10", "dunia11"}) duniaSays(key, "serious");
        armed("zared17", "serious");
        armed("zared18", "serious");
        setHeading(aslan, "left");

        setBeat(8, "into the dagger");
        // The test keeps getX and getY from being called on a null hero. With him at (2100, 2270)
        // the capture is placed at (2180, 2270), between him and the lion, who has drawn back to
        // 2240.
        if (Creature* hero = player()) captureDjinn("aslan", hero->getX() + 80, hero->getY());
        fadeFigure(aslan, 0, 1000);
        wait(500);
        duniaSays("dunia12", "light");
        setHeading(player(), "downright");
        sheatheWeapon(player());
        setHeading(player(), "downright");
        armed("zared19", "light");
        setHeading(soul, "left");
        ziv("ziv10", "cocky");
        armed("zared20", "light");
        stage.fadeOut("black", 1000, true);

        setBeat(9, "the first hall");
        // Keys such as dunia1, zared1 and ziv1 were already spoken under Aslan-Meet and are used
        // again in beat 11, so the name has to change before then. Beat 11 says the same keys in
        // the same order, with the same expressions, as the Aslan-Action event does on its own.
        setCurrentEvent("Aslan-Action");
        // Another field is set for a moment before the cave comes back as room 2. The screen has
        // been black since the end of beat 8 and stays so until beat 10, so this stop does not
        // show.
        setBackground("black-market", Fields::SceneKind::City, "1");
        wait(200);
        setBackground("DungeonAslan", Fields::SceneKind::Battle, "2");
        wait(1000);
        setPosition(player(), 1741, 570);
        setHeading(player(), "up");
        stage.setAvatarVisible(false);
        // The handle now holds a new figure under the key dunia-city, no longer the one from room
        // 8. The lion below is cast again likewise, since his earlier figure was faded to 0.
        dunia = getNPC("dunia-city", cast("Dunia", "return", 1902, 477, "right"));
        setHeading(dunia, "left");
        loop(dunia, "idle-upright");
        aslan = getNPC("aslan", cast("Aslan", "return", 1592, 483, "right"));
        stage.cameraSetPosition(1726, 450);

        setBeat(10, "the lion's memory");
        // Only the exact answer "night" picks the night film; any other period gets the noon one.
        // It plays before the fade in, so the hall is first seen when the film is over.
        loadAndPlayVideo(stage.noonOrNightPeriod() == "night" ? "aslan-night.mp4" : "aslan-noon.mp4");
        wait(500);
        loop(aslan, "idle");
        lift(aslan);
        stage.fadeIn("black", 1000, true);
        wait(1000);

        setBeat(11, "what comes next");
        duniaRight("dunia1", "light");
        setHeading(player(), "right");
        hero("zared1", "light", "right", {"dagger"});
        duniaRight("dunia2", "serious");
        setHeading(player(), "left");
        for (const char* key : {"zared2", "zared3", "zared4"}) hero(key, "serious", "right", {"dagger"});
        // The local soul handle from room 7 is given a new figure, 41 to the left of the hero.
        soul = showSoul(1700, 560, "right");
        ziv("ziv1", "cocky", "right");
        setHeading(player(), "downleft");
        hero("zared5", "confuse", "right", {"dagger"});
        hero("zared6", "serious", "right", {"dagger"});
        setHeading(player(), "left");
        hero("zared7", "light", "right", {"dagger"});
        Event::onEvent();
    }

    void finishEvent() override {
        // The unlock is handed over as a callback, so leaveForWorldMap decides when it runs; it is
        // not done at this line.
        leaveForWorldMap("DungeonAslan", [this] { unlockDjinn("aslan"); });
        Event::finishEvent();
    }
};

} // namespace

const EventModule AslanMeet{"Aslan-Meet", true, nullptr, &makeEvent<AslanMeetEvent>};

} // namespace Script::Game::Events
