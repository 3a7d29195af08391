// The friends split: Jameel draws the soldiers away, and the hero, alone in
// the next section, watches the old man Raees blast a squad with an unseen
// power before the rest corner him.
#include "Script/Game/CreatureHandle.h"
#include "Script/Game/Events/EventList.h"
#include "Script/Game/Events/Tutorial.h"
#include "Script/Scene.h"

namespace Script::Game::Events {

namespace {

// Where Raees stands. The camera pans, the blast and the blow that knocks him back all aim at this
// point, so moving him means checking the fixed coordinates of the guards around him too.
constexpr double kRaeesX = 773, kRaeesY = 1380;

// One event covers two sections: beats 1 to 3 play in section "4", the rest in section "5". The
// whole cast is made at the start, so the handles for the second half are already filled when the
// section changes in beat 4.
class TutorialSplitDaggerEvent final : public Event {
public:
    using Event::Event;
    CreatureHandle jameel;
    CreatureHandle raees;
    CreatureHandle ziv;
    // Slot 0 stays empty, hence 12 slots for 11 guards. 1 to 3 chase Jameel, 4 to 7 and 10 to 11
    // stand around Raees, 8 and 9 come in at the end to corner the hero.
    CreatureHandle guards[12]; // 1-based like the scene's swordmen

    void initializeEvent() override {
        setCurrentEvent("Tutorial-Split");
        setBackground("Tutorial", Fields::SceneKind::Battle, "4");
        changeSprite(player(), "City");
        setPosition(player(), 1331, 530);
        stage.changePeriod(stage.noonOrNightPeriod(), true);
        stage.cameraSetPosition(1331, 530);
        stage.cameraChase(nullptr);
        // Jameel leaves the party before the NPC of the same name is made, as the scene moves him
        // through that NPC's handle.
        removeParty("jameel");
        auto npc = [this](const char* name, const char* alias, double x, double y) {
            return getNPC(name, {{"alias", alias}, {"heading", "left"}, {"flip", "freeze"}, {"x", x}, {"y", y}});
        };
        jameel = npc("jameel", "Jameel", 1355, 499);
        raees = npc("raees", "Raees", kRaeesX, kRaeesY);
        ziv = npc("invi-ziv", "Ziv", 1785, 1393);
        // The handle is dereferenced here, so an empty one has to be ruled out first.
        if (ziv) stage.moveToTopLayer(*ziv);
        const double at[11][2] = {{1220, 606}, {1180, 606}, {1220, 634}, {930, 1374}, {888, 1400}, {950, 1435},
                                  {1143, 1219}, {153, 1489}, {163, 1500}, {580, 1380}, {595, 1420}};
        // Row i fills guards[i + 1]: row 0 becomes guard 1 of type "4", while row 3, at 930, 1374,
        // becomes guard 4 of type "5". A new row needs a larger array and a new loop bound.
        for (int i = 0; i < 11; ++i) guards[i + 1] = addEnemy(i < 3 ? "4" : "5", "swordman", at[i][0], at[i][1]);
        Event::initializeEvent();
    }

    void onEvent() override {
        setBeat(1, "running");
        stage.cameraChase(nullptr);
        runTo(jameel, 1486, 461, false);
        runTo(player(), 1470, 530);
        startAnimation(jameel, "down", true);

        setBeat(2, "the plan");
        ally("jameel", "jameel1");
        setHeading(player(), "upright");
        hero("zared1");
        ally("jameel", "jameel2");
        hero("zared2");
        setHeading(player(), "downright");
        ally("jameel", "jameel3");

        setBeat(3, "the split");
        stage.cameraPan(1470, 544, 100, false);
        runTo(jameel, 1886, 209, false);
        runTo(player(), 1756, 790);
        // All three guards end close to Jameel's goal at 1886, 209, while the hero's run takes him
        // to 1756, 790, away from them.
        runTo(guards[3], 1894, 253, false);
        runTo(guards[1], 1894, 223, false);
        runTo(guards[2], 1864, 223);
        wait(100);

        setBeat(4, "alone");
        // The line keys zared1, zared2 and guard1 onward belong to the second half from here.
        // zared1 and zared2 were already used in beat 2, so the event name has to change before
        // they come up again.
        setCurrentEvent("Tutorial-Dagger");
        // The section, the period and the hero's place all change under black; the picture returns
        // in beat 5, once Raees and the guards near him have been posed.
        stage.fadeOut("black", 1000, true);
        changeSection("5", "pintu1");
        stage.changePeriod("night", true);
        setPosition(player(), 161, 1531);
        stage.cameraSetPosition(300, 1050);
        setHeading(player(), "upright");
        wait(3000);

        setBeat(5, "the old man");
        startAnimation(raees, "stand", true);
        for (int i = 4; i <= 7; ++i) setHeading(guards[i], "left");
        stage.fadeIn("black", 1000, true);
        showAreaName();
        stage.fadeOutMusic(2000);
        wait(800);

        setBeat(6, "the survey");
        stage.cameraPan(1050, 1050, 25, false);
        wait(3200);
        stage.cameraPan(1050, 1460, 25, false);
        wait(2600);
        stage.cameraPan(kRaeesX, kRaeesY, 25, false);

        setBeat(7, "surrounded");
        named("guard", "guard1");
        named("old-man", "oldman1", raeesPortrait(), "right");
        wait(500);

        setBeat(8, "the hero hides");
        // Pans back to the hero from the old man. If there is no player, the camera falls back to
        // 161, 1531, the spot he was given in beat 4.
        stage.cameraPan(player() ? player()->getX() : 161, player() ? player()->getY() : 1531, 100, false);
        setHeading(player(), "upright");
        runTo(player(), 362, 1441);
        dragTo(player(), 308, 1340, 300, false);
        hero("zared1");
        stage.cameraPan(kRaeesX, kRaeesY, 100, false);
        wait(300);
        named("guard", "guard2");

        setBeat(9, "the charge");
        // The charge comes from both sides of Raees at x 773: guards 4 and 6 stop at 842 on his
        // right, 10 and 11 at 680 and 695 on his left.
        runTo(guards[4], 842, 1374, false);
        runTo(guards[6], 842, 1435, false);
        runTo(guards[10], 680, 1380, false);
        runTo(guards[11], 695, 1420);

        setBeat(10, "the blast");
        startAnimation(raees, "summon", true);
        stage.playSound("flash");
        stage.vibrateDevice();
        stage.fadeOut("white", 60, false);
        stage.cameraSetPosition(kRaeesX, kRaeesY);
        stage.cameraShake(80);
        // Each guard is thrown away from Raees on the side he stood: guard 4 goes from 842 to
        // 1200, guard 10 from 680 to 377. Guard 7 is missing from the list because he has to be on
        // his feet for beat 13.
        const struct { int guard; double x, y, speed; } flung[] = {
            {4, 1200, 1374, 200}, {5, 1000, 1400, 200}, {6, 1200, 1435, 200}, {10, 377, 1380, 300}, {11, 340, 1420, 300}};
        for (const auto& f : flung) {
            startAnimation(guards[f.guard], "hit");
            dragTo(guards[f.guard], f.x, f.y, f.speed, false);
        }
        stage.fadeIn("white", 100, false);
        // Ziv is brought in from x 1785 to stand beside Raees for the blast, and sent back out to
        // 1790 behind the second white flash in beat 11.
        setPosition(ziv, 795, 1393);
        wait(200);
        for (int i : {5, 10, 11}) startAnimation(guards[i], "die");

        setBeat(11, "the light");
        hero("zared2");
        stage.playSound("light");
        stage.fadeOut("white", 60, true);
        setPosition(ziv, 1790, 1393);
        startAnimation(raees, "summon");
        stage.fadeIn("white", 400, false);
        wait(50);
        startAnimation(raees, "stand", true);

        setBeat(12, "the hero comes out");
        stage.cameraPan(650, 1393, 300, false);
        setHeading(player(), "upright");
        runTo(player(), 630, 1377);
        setHeading(player(), "right");
        hero("zared3");
        setHeading(raees, "left");
        // A slow step of 10 to the right of his usual spot; the blow in beat 14 drags him back to
        // it at speed 200.
        dragTo(raees, 783, 1380, 10, false);
        named("old-man", "oldman2", raeesPortrait(), "right");

        setBeat(13, "weapon drawn");
        runTo(guards[7], 833, 1400);
        drawWeapon(player());
        hero("zared4");

        setBeat(14, "the old man is struck");
        startAnimation(guards[7], "attack");
        stage.fadeOut("white", 60, false);
        stage.playSound("critical-attack");
        startAnimation(guards[7], "idle", true);
        stage.fadeIn("white", 100, false);
        dragTo(raees, kRaeesX, kRaeesY, 200, false);
        startAnimation(raees, "hitted");
        startAnimation(raees, "idle", true);
        wait(1000);

        setBeat(15, "cornered");
        // Two legs, so that guard 7 passes below Raees at y 1423 on his way to the hero instead of
        // running through him.
        runTo(guards[7], 758, 1423);
        wait(20);
        runTo(guards[7], 700, 1423);
        dragTo(player(), 580, 1377, 200);
        // These two come from the far left and stop at x 479 and 446, while guard 7 stands at 700,
        // so the hero at 580 has soldiers on both sides.
        runTo(guards[8], 479, 1412, false);
        runTo(guards[9], 446, 1461);
        for (const char* h : {"downright", "down", "downleft"}) {
            setHeading(player(), h);
            wait(50);
        }
        named("guard", "guard3");
        named("guard", "guard4");
        wait(100);
        Event::onEvent();
    }

    // Shared by both of his lines, so the two extra portrait parts can't differ between them.
    static nlohmann::json raeesPortrait() {
        return portrait("raees", "default", {"raees-dagger-of-djinn", "raees-sword-cover"});
    }

    void finishEvent() override {
        reset();
        // Section "5", where the scene ends, not the "4" that initializeEvent staged.
        stage.rebuildField({"Tutorial", Fields::SceneKind::Battle, std::string("5"), "exclude-prior"});
        tutorialSentinel();
        Event::finishEvent();
    }

    void tutorialSentinel() {
        // Where the drag in beat 15 leaves him, so the fight opens with the hero in the same
        // place.
        setPosition(player(), 580, 1377);
        stage.cameraSetPosition(580, 1377);
        stage.cameraChase(nullptr);
    }

    void postEvent() override {
        // The achievement name sits inside a nested params object, not at the top level of the
        // event data.
        scene.dispatchEvent("achievementEvent", {{"params", {{"achievementName", "STY_1_CLEAR_TUTORIAL"}}}});
        Event::postEvent();
    }
};

} // namespace

// Registered under a name of its own, which differs from both names passed to setCurrentEvent
// during the scene.
const EventModule TutorialSplitTutorialDagger{"Tutorial-Split-Tutorial-Dagger", true, nullptr,
                                              &makeEvent<TutorialSplitDaggerEvent>};

} // namespace Script::Game::Events
