// The inventor's workshop: the old man takes the hero through to his back room
// and tells what he built for the cardinal; Ziv speaks up, the hero slips out
// just before the cardinal walks in with two soldiers, and from the street the
// hero sees them posted at the inventor's door.
#include "Script/Game/CreatureHandle.h"
#include "Script/Game/Events/HadjaraScene.h"

namespace Script::Game::Events {

namespace {

// The house serves twice under this one name: initializeEvent() stages its section "3" for the
// workshop, and backRoom() loads section "2" for the rest of the talk.
constexpr const char* kHouse = "hadjara-inventor";
// The workshop, the back room and its door, the street outside.
constexpr double kShopX = 1657, kShopY = 941, kShopCamX = 1602, kShopCamY = 1014;
// The inventor's three places are reckoned from this x: he comes in at 1660 - 30 = 1630, follows
// to 1800 and talks from 1610. Changing kRoomX shifts them all, while the door stays at 1900
// because its numbers are absolute.
constexpr double kRoomX = 1660, kRoomY = 325;
// Two heights on one x: kDoorY is the doorway itself and kDoorFootY the floor before it, so a
// figure going out or coming in moves straight up or down between 150 and 300.
constexpr double kDoorX = 1900, kDoorY = 150, kDoorFootY = 300;
constexpr double kOffStageX = 333, kOffStageY = 40;
// The camera first right of him and up toward the house; its pans go toward him only as far as
// keeps the two soldiers at the door in view above him, the door being his street's head.
constexpr double kStreetX = 340, kStreetY = 520, kStreetCamX = 380, kStreetCamY = 340, kStreetViewY = 445;
// The guard posts either side of the inventor's door, as the quarter's map has them.
constexpr double kPostLeftX = 255, kPostRightX = 345, kPostY = 338;
// The pace given to the inventor's drags and to the hero's first one; the cardinal's entrance and
// the hero's small step in talk() carry their own figures.
constexpr double kWalk = 80;
// The inventor in the back room: where he comes in, where he follows the hero to, where he talks from.
constexpr double kInventorIn = kRoomX - 30, kInventorUp = kInventorIn + 170, kInventorHome = kInventorUp - 190;

// Plays the visit as five stretches called in turn by onEvent(), over three settings: workshop,
// back room and street. Each stretch takes up the figures where the last one left them, so the
// stretches can't be reordered or run alone. The inventor's handle is filled by workshop() and
// filled again by backRoom() once the new background is set; the cardinal's is filled once, in
// workshop(), and waits until zivAndTheDoor().
class HadjaraInventorEvent final : public HadjaraScene {
public:
    using HadjaraScene::HadjaraScene;
    CreatureHandle inventor;
    CreatureHandle cardinal;

    // The town, the hero's place and the camera are set before the base class's initializeEvent()
    // is called, so that call comes last.
    void initializeEvent() override {
        stage.playMusic("emo_mysterious", 2000);
        stageTown("Hadjara-Inventor", kHouse, "3", kShopX, kShopY, "downleft", kShopCamX, kShopCamY);
        stage.cameraChase(player());
        Event::initializeEvent();
    }

    void says(const std::string& key) { named("inventor", key); }
    // Leaves the inventor in "glass-loop" after the line is spoken, so each call needs a later
    // glassesOff() to bring him back to "stand-left". Other talk may come between: the hero
    // answers "invent17" before the glasses come off.
    void glasses(const std::string& key) {
        setHeading(inventor, "right");
        startAnimation(inventor, "glass-on");
        loops(inventor, "glass-loop");
        says(key);
    }
    void glassesOff() {
        setHeading(inventor, "right");
        startAnimation(inventor, "glass-off");
        loops(inventor, "stand-left");
    }
    // Used for the pair in the room and again for the pair in the street under the same aliases,
    // "Man1" and "Man2"; only the position differs.
    Creature* soldier(const char* alias, double x, double y) {
        return getNPC("swordman", cast(alias, "freeze", x, y, nlohmann::json{"left", "front"}));
    }
    // With no player the room's own x stands in, so the sums built on it still give a place inside
    // the back room.
    double heroX() const { return player() ? player()->getX() : kRoomX; }
    // The step counts from where the hero is at the moment of the call, and his y is always the
    // room's 325. After a call with waited false, talk goes on while he walks, so a later step
    // taken too soon would start from a point partway along.
    void heroWalks(double dx, bool waited = true) { walkTo(player(), heroX() + dx, kRoomY, waited); }

    // The inventor starts at 1567, 981, crosses to 1667, 981 for his second and third lines, then
    // heads up to 1627, 941 as the picture goes black.
    void workshop() {
        setBeat(1, "the workshop");
        inventor = getNPC("inventor", cast("Inventor", "freeze", kShopX - 90, kShopY + 40, nlohmann::json{"left", "front"}));
        cardinal = addEnemy("1", "kardinal", 190, 20, 5, 5);
        // stats is tested as well as the handle, since the cardinal may be missing or may come
        // without stats.
        if (cardinal && cardinal->stats) cardinal->stats->setOther("zimaOnEvent", "invisible");
        if (cardinal) stage.moveToLayer(*cardinal, "sorted");
        wait(1000);
        loops(inventor, "idle");
        setHeading(inventor, "left");
        wait(1500);
        loops(inventor, "stand-left");
        wait(700);
        setHeading(inventor, "right");
        says("invent1");
        // The loop's name doesn't give the direction of travel: this "walk-left" goes with a drag
        // from x 1567 to 1667, after the heading was set to "right".
        loops(inventor, "walk-left");
        dragTo(inventor, kShopX - 90 + 100, kShopY + 40, kWalk);
        loops(inventor, "stand-upleft");
        says("invent2");
        says("invent3");
        loops(inventor, "walk-upleft");
        dragTo(inventor, kShopX - 30, kShopY, kWalk, false);
        stage.fadeOutToBlack(1000, true);
        // The weather is cleared before the move to the back room, and street() turns the
        // snowstorm on when the scene goes outdoors.
        stage.weather(std::nullopt);
        wait(1000);
    }

    // Hero and inventor move off together: the hero's drag to 1835 doesn't hold up the script, and
    // the inventor sets out after a wait of 100 for 1800, which leaves him 35 short of the hero.
    void backRoom() {
        setBeat(2, "the back room");
        setBackground(kHouse, Fields::SceneKind::City, "2", std::nullopt, std::string("pintu1"));
        inventor = getNPC("inventor", cast("Inventor", "freeze", kInventorIn, kRoomY));
        setPosition(player(), kRoomX, kRoomY);
        stage.cameraChase(player());
        stage.setAvatarVisible(false);
        setHeading(player(), "left");
        stage.fadeInFromBlack(1000, false);
        wait(500);
        loops(player(), "walk");
        dragTo(player(), kRoomX + 175, kRoomY, kWalk, false);
        wait(100);
        loops(inventor, "walk-left");
        dragTo(inventor, kInventorUp, kRoomY, kWalk);
        loops(inventor, "stand-left");
        wait(600);
    }

    // The hero's place is the running sum of his steps. From 1835 he goes to 1840, 1720, 1680,
    // 1760, 1700 and 1650, provided each walk is done before the next begins. Changing one step
    // shifts all the later ones and also the spot where Ziv appears, which zivAndTheDoor() takes
    // from heroX(). The inventor stays at 1610 from "invent5" on, so the last step still leaves 40
    // between them.
    void talk() {
        setBeat(3, "what he built");
        armed("zared1", "serious", "right");
        wait(400);
        setHeading(inventor, "left");
        says("invent4");
        loops(inventor, "walk-left");
        dragTo(inventor, kInventorHome, kRoomY, kWalk, false);
        says("invent5");
        loops(inventor, "stand-left");
        wait(2000);
        loops(inventor, "idle-downleft");
        wait(2000);
        loops(inventor, "stand-left");
        setHeading(inventor, "right");
        says("invent6");
        armed("zared2", "shock", "right");
        says("invent7");
        dragTo(player(), heroX() + 5, kRoomY, 100);
        says("invent8");
        says("invent9");
        heroWalks(-120);
        armed("zared3", "shock");
        glasses("invent10");
        glassesOff();
        armed("zared4", "serious");

        setBeat(4, "the storm and the gas");
        setHeading(inventor, "left");
        loops(inventor, "idle-downleft");
        says("invent11");
        loops(inventor, "stand-left");
        wait(1000);
        setHeading(inventor, "right");
        says("invent12");
        armed("zared5", "confuse");
        setHeading(player(), "right");
        wait(1200);
        setHeading(player(), "left");
        armed("zared6", "serious");
        loops(inventor, "idle-downleft");
        says("invent13");
        armed("zared7", "shock");
        wait(300);
        setHeading(inventor, "right");
        loops(inventor, "stand-left");
        says("invent14");
        armed("zared8", "shock");
        loops(inventor, "idle-downleft");
        says("invent15");
        heroWalks(-40, false);
        loops(inventor, "stand-left");
        armed("zared9", "serious");
        says("invent16");
        setHeading(player(), "right");
        armed("zared10", "light");

        setBeat(5, "what he asks");
        heroWalks(80);
        glasses("invent17");
        setHeading(player(), "left");
        armed("zared11", "shock");
        glassesOff();
        says("invent18");
        armed("zared12", "confuse");
        armed("zared13", "confuse");
        setHeading(inventor, "left");
        says("invent19");
        heroWalks(-60, false);
        armed("zared14", "serious");
        loops(inventor, "idle-downleft");
        wait(800);
        setHeading(inventor, "right");
        loops(inventor, "stand-left");
        says("invent20");
        armed("zared15", "serious");
        loops(inventor, "idle-downleft");
        wait(2000);
        heroWalks(-50, false);
        armed("zared16", "serious");
        loops(inventor, "stand-left");
        says("invent21");
        armed("zared17", "confuse");
        setHeading(inventor, "left");
        loops(inventor, "idle-downleft");
        wait(1000);
    }

    // First empties the room of Ziv and the hero, then plays the entrance the hero doesn't see.
    // With the hero at 1650, Ziv comes out at 1750.
    void zivAndTheDoor() {
        setBeat(6, "Ziv speaks up");
        zivComesOut(heroX() + 100, kRoomY, "left");
        setHeading(player(), "right");
        zivSays("ziv1", "serious", "right");
        zivSays("ziv2", "serious", "right");
        armed("zared18", "serious", "right");
        armed("zared18_1", "serious");
        setHeading(player(), "right");
        wait(400);
        zivGoesBack();
        runTo(player(), kDoorX, kDoorFootY);
        wait(10);
        setHeading(player(), "upright");
        // The fade is started before the run up to the doorway, so the hero thins out on his way
        // through it. He stays at opacity 0 until street() brings him back.
        fadeFigure(player(), 0, 1000);
        runTo(player(), kDoorX, kDoorY);
        // He is parked far from the room for the rest of the beat. The camera has chased him since
        // backRoom(), so it's given a place of its own next: x (1900 + 1610) / 2 = 1755, y 225.
        setPosition(player(), kOffStageX, kOffStageY);

        setBeat(7, "the cardinal comes in");
        // The room from the inventor's place to the door, where the cardinal comes in.
        stage.cameraSetPosition((kDoorX + kInventorHome) / 2, kRoomY - 100);
        setHeading(inventor, "right");
        loops(inventor, "stand-left");
        wait(2000);
        loops(inventor, "walk-left");
        dragTo(inventor, kDoorX - 40, kDoorFootY, kWalk);
        loops(inventor, "idle-downleft");
        setHeading(inventor, "left");
        wait(2000);
        loops(inventor, "walk-left");
        dragTo(inventor, kInventorHome, kRoomY, kWalk);
        loops(inventor, "idle-downleft");
        setHeading(inventor, "right");
        wait(2000);
        // With no cardinal the entrance is passed over, and the soldiers still come in and the
        // fade still follows.
        if (cardinal) {
            setHeading(cardinal, "left");
            setPosition(cardinal, kDoorX, kDoorY);
            loops(cardinal, "city-walk");
            dragTo(cardinal, kDoorX, kDoorFootY, 200, false);
        }
        wait(200);
        soldier("Man1", kDoorX - 20, kDoorY);
        soldier("Man2", kDoorX + 20, kDoorY);
        if (cardinal) loops(cardinal, "stand");
        stage.fadeOutToBlack(1000, true);
        wait(1000);
    }

    // The figures are placed and the camera set while the picture is still black from the previous
    // stretch; the fade in comes after all of that.
    void street() {
        setBeat(8, "guards at the door");
        setBackground("hadjara-residential", Fields::SceneKind::City, "1");
        stage.weather("snowstorm");
        setPosition(player(), kStreetX, kStreetY);
        setHeading(player(), "right");
        CreatureHandle ziv = stage.avatar();
        stage.setAvatarVisible(true);
        setPosition(ziv, kStreetX - 40, kStreetY);
        setHeading(ziv, "right");
        stage.cameraSetPosition(kStreetCamX, kStreetCamY);
        soldier("Man1", kPostLeftX, kPostY);
        soldier("Man2", kPostRightX, kPostY);
        // Undoes the fade at the inventor's door, at once and before the picture returns; without
        // it the hero would stand in the street unseen.
        fadeFigure(player(), 1, 0);
        stage.fadeInFromBlack(1000, true);
        stage.cameraPan(kStreetX, kStreetViewY, 30, false);
        wait(1000);
        stage.cameraPan(kStreetX, kStreetViewY, 30, false);
        wait(1000);
        armed("zared19", "shock");
        showDialog(nullptr, "/d[fuj]", line("fuj1"), "left"); // Fuj speaks from the dagger, unseen
        setHeading(player(), "left");
        armed("zared20", "serious");
        zivSays("ziv3", "serious");
        wait(800);
    }

    void onEvent() override {
        workshop();
        backRoom();
        talk();
        zivAndTheDoor();
        street();
        Event::onEvent();
    }

    // Rebuilds the same town section at the same 340, 520 that street() used, so play goes on from
    // the spot where the scene left the hero.
    void finishEvent() override {
        reset();
        rebuildAt("hadjara-residential", Fields::SceneKind::City, "1", kStreetX, kStreetY);
        Event::finishEvent();
    }
};

} // namespace

// The class sits in an unnamed namespace, so code elsewhere can't name it and builds it through
// the makeEvent pointer held here.
const EventModule HadjaraInventor{"Hadjara-Inventor", true, nullptr, &makeEvent<HadjaraInventorEvent>};

} // namespace Script::Game::Events
