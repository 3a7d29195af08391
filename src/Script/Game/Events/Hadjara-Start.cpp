// The road to Hadjara: Lila finds the hero in New Rabab's night and leads him
// into the frozen tunnel, where Siraj lights their way east; they come out at
// noon in Hadjara's countryside and she runs on ahead. The town enters the Book.
#include "Script/Game/CreatureHandle.h"
#include "Script/Game/Events/HadjaraScene.h"
#include "Text/Dictionary.h"

namespace Script::Game::Events {

namespace {

// New Rabab's square, where the hero stands awake at night.
constexpr double kTownX = 1700, kTownY = 1000;
constexpr double kPanY = 1090; // the short pan south ends here
// The tunnel's first stretch (drawn far off, at half size) and Siraj's hiding spot.
constexpr double kTunnelX = 220, kTunnelY = 410, kSirajX = 700;
// The long passage east.
constexpr double kPassX = 300, kPassY = 880;
// The countryside below the ledge, where the tunnel comes out.
constexpr double kFieldX = 1500, kFieldY = 700;
constexpr double kLilaFieldX = kFieldX - 40; // where Lila first stands there: the scene leaves the hero there

// Runs four stretches in order, each in its own setting: the town at night, the tunnel's start,
// the long passage and the countryside at noon. The lila handle is filled again after every change
// of background, and siraj in both tunnel stretches, since each setting casts its own figures. The
// hero is carried through all four, so whatever one stretch does to his sprite or scale has to be
// undone by a later one.
class HadjaraStartEvent final : public HadjaraScene {
public:
    using HadjaraScene::HadjaraScene;
    CreatureHandle lila;
    CreatureHandle siraj;

    // The period is given to the stage and again to the background, both as "night"; tunnelEntry()
    // and countryside() pair them the same way, and the two should be changed together.
    void initializeEvent() override {
        useSection("Hadjara-Start");
        stage.changePeriod("night", true);
        stage.playMusic("emo_light", 2000);
        setBackground("new-rabab", Fields::SceneKind::City, "1", std::nullopt, std::nullopt, "night");
        changeSprite(player(), "City");
        setPosition(player(), kTownX, kTownY);
        setHeading(player(), "downleft");
        stage.setAvatarVisible(false);
        stage.cameraSetPosition(kTownX, kTownY);
        wait(1000);
        Event::initializeEvent();
    }

    void onEvent() override {
        newRabab();
        tunnelEntry();
        passage();
        countryside();
        Event::onEvent();
    }

    // The hero holds the square at 1700, 1000 for two beats, then moves south to y 1090. From
    // there on the places of Ziv and Lila are reckoned from kPanY, not from kTownY.
    void newRabab() {
        setBeat(1, "awake at night");
        wait(3000);
        startAnimation(player(), "idle-event");
        loops(player(), "stand");
        armed("zared3_0", "confuse");
        wait(3000);
        setHeading(player(), "upleft");
        wait(1000);
        setHeading(player(), "downleft");
        wait(3000);
        armed("zared3_1", "confuse");

        setBeat(2, "Ziv teases");
        zivComesOut(kTownX + 50, kTownY, "left");
        zivSays("ziv0_0", "tease");
        setHeading(player(), "right");
        armed("zared3_2", "serious");
        setHeading(player(), "downleft");
        wait(2000);
        armed("zared3_5", "serious");
        setHeading(player(), "down");
        wait(1000);

        setBeat(3, "a few steps south");
        stage.cameraPan(kTownX, kPanY, 80, false);
        // The walk aims 10 beyond the end of the pan, at 1100, and the next line puts him at 1090
        // exactly, the height that later places are counted from.
        walkTo(player(), kTownX, kPanY + 10);
        setPosition(player(), kTownX, kPanY);
        setHeading(player(), "downleft");
        wait(2000);
        CreatureHandle ziv = stage.avatar();
        // Ziv was left beside the hero's old place, so he is hidden, moved to 1750, 1090 and shown
        // again, in that order, to keep the jump from being seen as a slide.
        startAnimation(ziv, "hide-event");
        setPosition(ziv, kTownX + 50, kPanY);
        wait(100);
        startAnimation(ziv, "show-event");
        loops(ziv, "idle");
        zivSays("ziv0_1", "tease");
        setHeading(player(), "downright");
        armed("zared3_3", "annoyed");
        armed("zared3_4", "annoyed");
        setHeading(player(), "downleft");
        wait(1000);

        setBeat(4, "Lila comes");
        // Lila comes in from the upper left by stages: 1540, 980, then 1620, 1040, then 1640,
        // 1050, and after her first lines to 1700, 1040, straight above the hero. His heading
        // turns from "upleft" to "up" to match.
        lila = getNPC("lila", cast("Lila", "freeze", kTownX - 160, kPanY - 110));
        setHeading(lila, "right");
        loops(lila, "walk-downlefthoody");
        dragTo(lila, kTownX - 80, kPanY - 50, 80);
        wait(100);
        dragTo(lila, kTownX - 60, kPanY - 40, 80, false);
        setHeading(lila, "right");
        loops(lila, "stand-downlefthoody");
        setHeading(player(), "upleft");
        wait(1000);
        armed("zared3", "shock");
        lilaSays("lila9", "default");
        lilaSays("lila10", "default");
        loops(lila, "walk-downlefthoody");
        dragTo(lila, kTownX, kPanY - 50, 80);
        startAnimation(lila, "stand-downlefthoody");
        setHeading(player(), "up");
        armed("zared4", "shock");
        lilaSays("lila11", "serious");

        setBeat(5, "into the night");
        loops(lila, "walk-downlefthoody");
        dragTo(lila, kTownX + 300, kPanY - 50, 80, false);
        setHeading(player(), "upright");
        stage.fadeOutToBlack(1000, true);
        wait(1000);
        // The text is shown over the black left by the fade, before the tunnel is set up.
        showTransitionText(Text::D().longText("TransitionText13"), 1000, 3000);
    }

    // Lila and the hero walk east to where Siraj already stands unseen at x 700. Everything here
    // is at half size.
    void tunnelEntry() {
        setBeat(6, "the frozen tunnel");
        stage.changePeriod("night", true);
        setBackground("frozen-tunnel", Fields::SceneKind::Battle, "1", std::nullopt, std::nullopt, "night");
        setPosition(player(), kTunnelX, kTunnelY);
        lila = getNPC("lila", cast("Lila", "freeze", kTunnelX + 30, kTunnelY - 20));
        siraj = getNPC("avatar", cast("Siraj", "freeze", kSirajX, kTunnelY - 10));
        // Siraj is cast at the start but kept hidden until beat 8, so he only has to be made
        // visible when he is called.
        setVisible(siraj, false);
        stage.setAvatarVisible(false);
        stage.cameraSetPosition(kTunnelX, kTunnelY);
        stage.cameraChase(player());
        // The list's type is written out because it mixes a plain pointer with handles, and a bare
        // braced list of different types can't be deduced in a range for. The hero keeps this
        // scale past the end of the stretch, and passage() sets it back to 1.
        for (Creature* c : std::initializer_list<Creature*>{player(), lila, siraj}) setFigureScale(c, 0.5);
        startAnimation(lila, "stand-lefthoody");
        setHeading(lila, "right");
        wait(10);
        stage.fadeInFromBlack(1000, true);
        startAnimation(lila, "stand-lefthoody");
        wait(100);

        setBeat(7, "east in the dark");
        loops(lila, "walk-righthoody");
        // Lila stops at 760 and the hero at 640, which leaves Siraj's spot at 700 midway between
        // them.
        dragTo(lila, kSirajX + 60, kTunnelY - 20, 50, false);
        loops(player(), "walk");
        dragTo(player(), kSirajX - 60, kTunnelY, 50);
        startAnimation(lila, "stand-lefthoody");
        wait(1000);

        setBeat(8, "Siraj called out");
        // The animation that follows belongs to the "Battle" sprite, so the change comes first;
        // "City" is put back once he stands idle again, before the walk on.
        changeSprite(player(), "Battle");
        startAnimation(player(), "suck-soul-event");
        wait(200);
        // A quick white flash out and a slow one back in frame the hero's line, and Siraj is made
        // visible after them with his own "siraj-show".
        stage.fadeOut("white", 100, false);
        armed("zared5_0");
        stage.fadeIn("white", 1000, true);
        setVisible(siraj, true);
        startAnimation(siraj, "siraj-show");
        loops(siraj, "siraj-idle");
        loops(player(), "stand");
        wait(800);
        setHeading(player(), "downright");
        startAnimation(player(), "idle");
        changeSprite(player(), "City");
        setHeading(player(), "right");
        loops(player(), "stand");

        // The three set off together with Lila in front: she heads for 960, Siraj for 940 and the
        // hero for 900, and the picture goes black while they walk.
        loops(lila, "walk-righthoody");
        dragTo(lila, kSirajX + 260, kTunnelY - 20, 50, false);
        dragTo(siraj, kSirajX + 240, kTunnelY - 10, 50, false);
        loops(player(), "walk");
        dragTo(player(), kSirajX + 200, kTunnelY, 50, false);
        stage.fadeOutToBlack(1000, true);
        wait(1000);
    }

    // One stretch of the passage: Lila and Siraj go ahead, the hero follows.
    void aheadBy(double dx) {
        loops(lila, "walk-righthoody");
        if (lila) dragTo(lila, lila->getX() + dx, lila->getY(), 100, false);
        if (siraj) dragTo(siraj, siraj->getX() + dx, siraj->getY(), 100, false);
        // The hero's goal is taken from Lila's x as it is when this line runs, so it counts on her
        // drag having only just begun. On the first call she leaves 330 for 730 and he walks to
        // 670, 60 behind her. Were her drag waited for, he would be sent 400 too far. Without Lila
        // he stays where he is.
        if (lila) walkTo(player(), lila->getX() + dx - 60, kPassY);
    }

    // These three wrappers fix the side to "right" for the talk in the passage, so a line there
    // needs just its key and, for the hero and Lila, an expression.
    void sirajSays(const std::string& key) { named("siraj", key, portrait("siraj", "default"), "right"); }
    void zaredSays(const std::string& key, const std::string& expression) { armed(key, expression, "right"); }
    void lilaTalks(const std::string& key, const std::string& expression) { lilaSays(key, expression, "right"); }

    // Lila leads in stretches of 400 and the hero stops 60 behind each time: she goes from 330 to
    // 730, 1130, 1530, 1930 and at last towards 2330. A change to the first place or to one
    // stretch carries through to all the later ones.
    void passage() {
        setBeat(9, "the long passage");
        setBackground("frozen-tunnel", Fields::SceneKind::Battle, "2", std::string("1"), std::string("pintu1"));
        setPosition(player(), kPassX, kPassY);
        // Takes back the half size from tunnelEntry(). Lila and Siraj are cast anew just below and
        // are given no scale.
        setFigureScale(player(), 1);
        lila = getNPC("lila", cast("Lila", "freeze", kPassX + 30, kPassY - 20));
        siraj = getNPC("avatar", cast("Siraj", "freeze", kPassX + 120, kPassY - 30));
        stage.cameraSetPosition(kPassX, kPassY);
        stage.cameraChase(player());
        setHeading(lila, "right");
        startAnimation(lila, "stand-lefthoody");
        wait(10);
        stage.fadeInFromBlack(1000, true);

        setBeat(10, "where the tunnel leads");
        aheadBy(400);
        setHeading(lila, "right");
        loops(lila, "stand-left");
        sirajSays("siraj2");
        setHeading(player(), "upright");
        zaredSays("zared5", "confuse");
        setHeading(lila, "left");
        loops(lila, "stand-downlefthoody");
        lilaTalks("lila12", "serious");
        zaredSays("zared6", "confuse");
        zaredSays("zared7", "confuse");
        lilaTalks("lila13", "serious");
        // Ziv comes out 40 to the left of the hero, wherever the walk has brought him, or at the
        // passage's start if there is no player.
        zivComesOut(player() ? player()->getX() - 40 : kPassX, kPassY, "right");
        zivSays("ziv0_2", "cocky", "right");
        setHeading(lila, "right");
        setHeading(player(), "left");
        zaredSays("zared8", "annoyed");
        zivGoesBack();
        wait(700);

        setBeat(11, "the cold and the temple");
        setHeading(player(), "right");
        aheadBy(400);
        stage.cameraShake(200);
        wait(300);
        setHeading(lila, "right");
        loops(lila, "stand-lefthoody");
        lilaTalks("lila16", "default");
        sirajSays("siraj3");
        zaredSays("zared13", "confuse");
        zaredSays("zared14", "confuse");
        sirajSays("siraj4");
        setHeading(lila, "left");
        loops(lila, "stand-downlefthoody");
        lilaTalks("lila17", "default");
        setHeading(player(), "upright");
        zaredSays("zared15", "serious");
        setHeading(lila, "right");
        loops(lila, "stand-lefthoody");
        lilaTalks("lila18", "happy");
        startAnimation(player(), "idle");
        loops(player(), "stand");
        zaredSays("zared16", "annoyed");
        zaredSays("zared17", "annoyed");
        wait(800);
        setHeading(lila, "left");
        loops(lila, "stand-downlefthoody");
        lilaTalks("lila19", "happy");
        setHeading(lila, "right");
        lilaTalks("lila20", "happy");

        setBeat(12, "Lila hurries on");
        setHeading(lila, "right");
        if (siraj) dragTo(siraj, siraj->getX() + 400, siraj->getY(), 100, false);
        wait(10);
        startAnimation(lila, "stand-lefthoody");
        loops(lila, "walk-righthoody");
        // Her goal is worked out once, before the drag begins, because her x changes while she
        // moves and the rest of the stretch is measured from this number. From 1130 it gives 1530;
        // with no Lila it falls back to 300.
        const double lilaX = lila ? lila->getX() + 400 : kPassX;
        dragTo(lila, lilaX, kPassY - 20, 100, false);
        setHeading(player(), "right");
        zaredSays("zared18", "annoyed");
        wait(1000);
        loops(lila, "stand-lefthoody");
        // Puts her on the goal whatever part of the drag is done, so the hero's walk to lilaX - 60
        // ends the right distance from her.
        setPosition(lila, lilaX, kPassY - 20);
        walkTo(player(), lilaX - 60, kPassY);
        lilaTalks("lila21", "happy");
        sirajSays("siraj5");
        zaredSays("zared19", "tired");
        lilaTalks("lila22", "happy");

        setBeat(13, "light ahead");
        loops(lila, "walk-righthoody");
        dragTo(lila, lilaX + 400, kPassY - 20, 100, false);
        // Siraj is sent to 6800, far past Lila's last goal of 2330, so he goes on ahead and
        // doesn't stop with the other two.
        dragTo(siraj, 6800, kPassY - 30, 100, false);
        walkTo(player(), lilaX + 340, kPassY);
        setHeading(lila, "right");
        setPosition(lila, lilaX + 400, kPassY - 20);
        loops(lila, "stand-lefthoody");
        lilaTalks("lila23", "happy");
        setHeading(player(), "right");
        lilaTalks("lila24", "happy");
        loops(lila, "walk-righthoody");
        dragTo(lila, lilaX + 800, kPassY - 20, 100, false);
        walkTo(player(), lilaX + 740, kPassY, false);
        // The passage goes out on white and countryside() comes back in from white, so both need
        // the same colour.
        stage.fadeOut("white", 3000, false);
        wait(2000);
    }

    void countryside() {
        setBeat(14, "Hadjara's countryside");
        stage.changePeriod("noon", true);
        setBackground("hadjara-rural", Fields::SceneKind::City, "2", std::nullopt, std::nullopt, "noon");
        changeSprite(player(), "City");
        setPosition(player(), kFieldX, kFieldY);
        setHeading(player(), "up");
        // The camera starts 408 above the hero, at y 292, and later pans slowly down to him. The
        // waits of 4000 and 10000 hold back the talk meanwhile.
        stage.cameraSetPosition(kFieldX, kFieldY - 408);
        lila = getNPC("lila", cast("Lila", "freeze", kLilaFieldX, kFieldY, nlohmann::json{"left", "front"}));
        setHeading(lila, "right");
        loops(lila, "stand-uplefthoody");
        stage.setAvatarVisible(false);
        stage.fadeIn("white", 5000, false);
        wait(4000);
        stage.cameraPan(kFieldX, kFieldY, 20, false);
        wait(10000);

        setBeat(15, "Lila runs ahead");
        lilaSays("lila27", "happy");
        setHeading(player(), "left");
        setHeading(lila, "left");
        loops(lila, "walk-righthoody");
        dragTo(lila, kFieldX - 120, kFieldY, 100);
        setHeading(lila, "right");
        loops(lila, "stand-downlefthoody");
        lilaSays("lila28", "happy");
        loops(lila, "walk-uplefthoody");
        setHeading(lila, "left");
        // Lila runs off up the slope towards 1100, 450 while the hero goes a little way after her
        // to 1440, 690; neither move is waited for, so his lines begin while they are still
        // moving.
        dragTo(lila, kFieldX - 400, kFieldY - 250, 100, false);
        runTo(player(), kFieldX - 60, kFieldY - 10, false);
        armed("zared23", "shock");
        armed("zared24", "tired");
        setHeading(player(), "downleft");
        armed("zared25", "tired");

        setBeat(16, "Ziv has words");
        // The handle is kept because the talk turns Ziv about and gives him an animation of his
        // own, which needs the figure and not just his lines.
        CreatureHandle ziv = zivComesOut(kFieldX, kFieldY, "left");
        zivSays("ziv4", "cocky");
        setHeading(player(), "right");
        armed("zared26");
        zivSays("ziv5", "annoyed");
        // Played once, with the "idle" loop set right after it so that he has something to go on
        // with when it ends.
        startAnimation(ziv, "burping-event");
        loops(ziv, "idle");
        zivSays("ziv6", "annoyed");
        armed("zared27", "shock");
        setHeading(ziv, "right");
        zivSays("ziv7", "annoyed");
        armed("zared28", "confuse");
        setHeading(ziv, "left");
        zivSays("ziv8", "happy");
        zivSays("ziv9", "tease");
        armed("zared29", "light");
        setHeading(player(), "upright");
        startAnimation(player(), "idle");
        loops(player(), "stand");
        setHeading(player(), "right");
        armed("zared30", "light");
        zivSays("ziv10", "tease");
        wait(500);
    }

    void finishEvent() override {
        reset();
        // The town is unlocked here and not in onEvent(), next to the rebuild that puts the hero
        // at 1460, 700 in the countryside for play to go on.
        stage.unlockTown("hadjara");
        rebuildAt("hadjara-rural", Fields::SceneKind::City, "2", kLilaFieldX, kFieldY);
        Event::finishEvent();
    }
};

} // namespace

// The pointer to makeEvent is how the class gets built from outside, since its unnamed namespace
// hides its name from other files.
const EventModule HadjaraStart{"Hadjara-Start", true, nullptr, &makeEvent<HadjaraStartEvent>};

} // namespace Script::Game::Events
