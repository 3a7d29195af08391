// Back in Tariq, while Sanaz talks with him, the hero finds Ziv gone; that
// night Behran and a stranger settle their bargain in the hideout, and in its
// storeroom Ziv waits alone. The djinn stay missing until he wins them back.
#include "Script/Game/CreatureHandle.h"
#include "Script/Game/Events/EventList.h"
#include "Script/Game/Events/ZivScene.h"

namespace Script::Game::Events {

namespace {

// Plays four places in one event: a street in tariq, a room of the hideout by night, its
// storeroom, and the restaurant where play goes on. onEvent swaps the maps itself, each time under
// a black screen, and changes the current event's name for each part. The actors of the later
// rooms are locals, as nothing outside onEvent needs them. The beats end on black, and finishEvent
// lifts it, marks the djinn missing and builds the restaurant.
class ZivStolenEvent final : public ZivScene {
public:
    using ZivScene::ZivScene;

    static bool startsAfterTheQueen(EventClass& cls, Fields::World& world) {
        // Set before baseCheck, which is handed the same cls, so that the base test can see the
        // dependency.
        cls.dependencies = {"QueenFlies-End"};
        return cls.baseCheck(world);
    }

    void initializeEvent() override {
        setCurrentEvent("Ziv-Stolen");
        // Staged by hand, because ZivScene's helpers set up the hideout only.
        setBackground("tariq", Fields::SceneKind::City, "1");
        stage.changePeriod(stage.noonOrNightPeriod(), true);
        changeSprite(player(), "City");
        setPosition(player(), 530, 755);
        setHeading(player(), "upleft");
        stage.cameraSetPosition(530, 755);
        stage.setAvatarVisible(false);
        getNPC("sanaz", cast("Sanaz", "freeze", 454, 688, "right"));
        getNPC("swordman", cast("Guard", "freeze", 562, 690, "right"));
        getNPC("swordman", cast("Guard", "freeze", 420, 770, "right"));
        Event::initializeEvent();
    }

    void onEvent() override {
        setBeat(1, "a voice on black");
        // Covers the street just staged, so that behran0 is heard before anything is seen; the
        // fade-in below shows the street again.
        stage.fadeOut("black", 100, true);
        wait(3000);
        named("rough-man", "behran0");
        wait(1000);
        stage.fadeIn("black", 1000, true);

        setBeat(2, "sanaz");
        sanazSays("shaman1");
        hero("zared1", "default");
        sanazSays("shaman2");
        sanazSays("shaman3");
        sanazSays("shaman4");
        hero("zared2", "confuse");
        sanazSays("shaman5");
        hero("zared3", "default");
        hero("zared4", "confuse");
        sanazSays("shaman6");
        hero("zared5", "serious");

        setBeat(3, "where is ziv");
        stage.fadeOutMusic(2000);
        setHeading(player(), "right");
        // Lets go of any creature the camera follows before the hero walks 255 to the right, from
        // 530 to 785.
        stage.cameraChase(nullptr);
        walkTo(player(), 785, 755);
        setHeading(player(), "downright");
        hero("zared6", "confuse");
        setHeading(player(), "left");
        hero("zared7", "confuse");
        setHeading(player(), "downright");
        hero("zared8", "shock");
        setHeading(player(), "upright");
        wait(800);
        setHeading(player(), "downleft");
        wait(800);

        setBeat(4, "gone");
        stage.playMusic("emo_mysterious", 2000);
        setHeading(player(), "downright");
        hero("zared9", "shock");
        wait(1000);
        hero("zared10", "troubled");
        setHeading(player(), "down");
        hero("zared11", "serious");
        wait(800);

        setBeat(5, "the hideout by night");
        // The part that follows has keys of its own, so the name changes before its first line is
        // shown. It changes again for the storeroom.
        setCurrentEvent("Ziv-Behran");
        stage.fadeOut("black", 1000, true);
        // Night is forced here, whereas the street took its hour from noonOrNightPeriod.
        // finishEvent sets noon again, so the night does not outlast the scene.
        stage.changePeriod("night", true);
        setBackground("hideout", Fields::SceneKind::City, "3", std::nullopt, "pintu1");

        setBeat(6, "the bargain's room");
        CreatureHandle behran = getNPC("behran", cast("Behran", "return", 261, 1723, "right"));
        CreatureHandle man = getNPC("rebel-1", cast("man", "return", 302, 1759, {"left", "back"}));
        setHeading(man, "left");
        // The hero has no part in this talk: he is set 565 to the right of the camera's x of 295.
        setPosition(player(), 860, 1800);
        stage.cameraSetPosition(295, 1590);
        wait(1000);
        stage.fadeIn("black", 1000, true);
        stage.cameraPan(295, 1770, 40, false);
        wait(500);

        setBeat(7, "the bargain");
        named("dark-man", "man1");
        wait(300);
        named("rough-man", "behran1");
        wait(300);
        named("dark-man", "man2");
        stage.cameraShake(200);
        named("behran", "behran2");
        named("behran", "behran3");
        setHeading(behran, "left");
        wait(800);
        setHeading(behran, "right");
        named("behran", "behran4");
        wait(300);
        named("dark-man", "man3");
        wait(500);

        setBeat(8, "behran leaves");
        // Passes false, unlike the other fade-outs of this scene, and Behran's walk follows at
        // once.
        stage.fadeOut("black", 1000, false);
        loop(behran, "walk-down");
        dragTo(behran, 261, 1794, 100);
        // Moves him about 700 below the end of his walk, clear of the room.
        setPosition(behran, 250, 2500);

        setBeat(9, "the storeroom");
        setCurrentEvent("Ziv-Storage");
        wait(1000);
        // Done while the screen is black, since the reread passes through the black market's
        // square.
        rereadTheHideout("8", 200);
        wait(800);

        setBeat(10, "looking in");
        // Begins 145 above the spot where Ziv will appear and pans down to it, ending on the same
        // 2077, 4310 that zivShows gets.
        stage.cameraSetPosition(2077, 4165);
        stage.fadeIn("black", 1000, true);
        stage.cameraPan(2077, 4310, 40, false);
        wait(1000);

        setBeat(11, "ziv alone");
        CreatureHandle soul = zivShows(2077, 4310);
        wait(1000);
        ziv("ziv1", "serious");
        setHeading(soul, "left");
        wait(800);
        setHeading(soul, "right");
        ziv("ziv2", "troubled");
        setHeading(soul, "left");
        // Chases the figure before it is dragged 66 left and 32 down, so the camera goes along.
        stage.cameraChase(soul);
        dragTo(soul, 2011, 4342, 100);
        ziv("ziv3", "troubled");
        ziv("ziv4", "serious");
        ziv("ziv5", "troubled");
        setHeading(soul, "right");
        wait(2000);
        stage.cameraShake(300);
        ziv("ziv6", "shock");
        ziv("ziv7", "angry");
        setHeading(soul, "left");
        wait(2000);
        ziv("ziv8", "troubled");
        ziv("ziv9", "serious");
        setHeading(soul, "right");
        wait(2000);
        ziv("ziv10", "troubled");
        ziv("ziv11", "serious");

        setBeat(12, "the trail");
        stage.fadeOut("black", 1000, true);
        wait(1000);
        // The key zared1 was already used in beat 2, but under the name Ziv-Stolen; here the
        // current name is Ziv-Storage. The line is spoken on black, which is still down when the
        // beats end.
        hero("zared1", "serious");
        Event::onEvent();
    }

    void finishEvent() override {
        // Builds the next field through rebuildField, as With-Jameel does, and like there reset
        // comes first.
        reset();
        unlockChar("expert-hunter");
        // The state that lasts beyond this scene: Ziv-Found lifts it for its own length, and
        // Ziv-End lifts it without setting it again.
        setMissing(true);
        stage.changePeriod("noon", true);
        // Lifts the black left by the last beat. Without it nothing in this class would bring the
        // picture back.
        stage.fadeIn("black", 1000, false);
        stage.rebuildField({"restaurant", Fields::SceneKind::City, "1", ""});
        Event::finishEvent();
    }
};

} // namespace

const EventModule ZivStolen{"Ziv-Stolen", true, &ZivStolenEvent::startsAfterTheQueen, &makeEvent<ZivStolenEvent>};

} // namespace Script::Game::Events
